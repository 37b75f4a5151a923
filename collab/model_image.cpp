// The model image: the tower header and the object lists in image order, with the selection of
// what an upload or an answer carries and the parse-first reading of task loads and updates.
#include "collab/model_image.h"

#include "collab/image_records.h"
#include "collab/protocol.h"
#include "model/tower/tower_damage.h"
#include "model/base/client_mode.h"
#include "model/library/library_tables.h"
#include "model/tower/tower.h"
#include "platform/exceptions.h"

#include <algorithm>
#include <iterator>
#include <array>
#include <cstdio>
#include <memory>
#include <vector>

#include <unordered_set>

ImageLayout TaskLoadLayout()
{
    ImageLayout l;
    l.taskValue = l.header = l.taskLoadOrder = l.activeModule = l.supplementary = l.allSections = true;
    l.mask = 0xFFFFFFFFu;
    return l;
}

ImageLayout UpdateLayout(uint32_t chosenMask)
{
    ImageLayout l;
    l.taskValue = true;
    l.header = l.activeModule = (chosenMask & 0x80000000u) != 0;
    l.mask = chosenMask;
    return l;
}

uint32_t UploadSelectMask(int32_t userNo) { return UserBit(userNo) | kOpenOwnerBit; }

ImageLayout UploadLayout(int32_t userNo)
{
    ImageLayout l;
    l.header = userNo == 0;
    l.mask = UploadSelectMask(userNo);
    return l;
}

namespace {

constexpr size_t kMinRecordBytes = 4;

uint32_t AnyMask(const CPart& p) { return p.permission; }
uint32_t AnyMask(const CJgPart& a) { return a.permission | a.startPermission | a.endPermission; }

// Tower header, gauge table, modules and (received images) the active module and legs.
void ExchangeHeader(ImageContext& c, const ImageLayout& layout, JgZhunJuTable& gauges, ImageRead mode)
{
    CImageIO& io = c.io;
    CTower& t = c.tower;
    io.Text(t.m_sVersion, sizeof t.m_sVersion);
    io.Text(t.m_sPrjName, sizeof t.m_sPrjName);
    io.Text(t.m_sTaType, sizeof t.m_sTaType);
    if (layout.taskLoadOrder) {
        io.Text(t.m_sTaAlias, sizeof t.m_sTaAlias);
        io.Text(t.m_sTaStampNo, sizeof t.m_sTaStampNo);
    } else {
        io.Text(t.m_sTaStampNo, sizeof t.m_sTaStampNo);
        io.Text(t.m_sTaAlias, sizeof t.m_sTaAlias);
    }
    io.I32(t.m_nTaNum);
    io.Dbl(t.m_fMaxJgLength);
    io.U32(t.m_dwUsedLegWord);
    // Gauge table: a uint16 row count; rows beyond the library's 100 are read and dropped.
    uint16_t rows = gauges.rowCount;
    io.Word(rows);
    if (io.Loading() && size_t(rows) * 10 > size_t(io.Buffer().GetRemnantSize()))
        CImageIO::Cut("gauge rows");
    for (int i = 0; i < rows; ++i) {
        JgZhunJuRow row = i < kLibraryMaxRows ? gauges.rows[i] : JgZhunJuRow{};
        io.Word(row.wingWide);
        io.Word(row.g);
        io.Word(row.g1);
        io.Word(row.g2);
        io.Word(row.g3);
        if (io.Loading() && i < kLibraryMaxRows)
            gauges.rows[i] = row;
    }
    if (io.Loading())
        gauges.rowCount = uint16_t(std::min<int>(rows, kLibraryMaxRows));
    // Modules: the received ones replace every local module.
    if (io.Storing()) {
        io.Count(t.Module.GetNodeNum(), 0);
        for (CTowerModule& m : t.Module) {
            io.U32(m.handle);
            ExchangeModule(c, m);
        }
    } else {
        int32_t n = io.Count(0, 4 + 4 + 1 + 4 + 16 + 8);
        if (mode == ImageRead::Merge)
            t.Module.Empty();
        for (int32_t i = 0; i < n; ++i) {
            uint32_t h = uint32_t(io.ReadI32());
            CTowerModule* m = t.Module.AppendNode();
            t.Module.SetHandle(m, h);
            ExchangeModule(c, *m);
        }
    }
    if (layout.activeModule) {
        io.U32(t.m_hActiveModule);
        for (int16_t& leg : t.m_arrActiveQuadLegNo)
            io.Word(leg);
    }
}

// Writes a list with a placeholder count that is overwritten once the records are out.
template <class T, class Fn>
void WriteList(ImageContext& c, const ImageLayout& layout, CHandleList<T>& list, Fn exchange)
{
    CMemBuffer& buf = c.io.Buffer();
    int32_t at = buf.GetLength();
    buf.SeekPosition(at);
    buf.WriteInteger(0);
    int32_t n = 0;
    for (T& e : list) {
        if (!layout.allSections && (AnyMask(e) & layout.mask) == 0)
            continue;
        if (layout.only && !std::binary_search(layout.only->begin(), layout.only->end(), e.handle))
            continue;
        uint32_t h = e.handle;
        c.io.U32(h);
        exchange(e);
        ++n;
    }
    int32_t end = buf.GetLength();
    buf.SeekPosition(at);
    buf.WriteInteger(n);
    buf.SeekPosition(end);
}

// Reads a list: each record replaces the object of its handle or makes a new one, marked as
// received. Returns the objects of the chosen users that were not received (merge).
template <class T, class Fn>
void ReadList(ImageContext& c, const ImageLayout& layout, CHandleList<T>& list, Fn exchange,
              std::vector<uint32_t>* stale)
{
    for (T& e : list)
        e.syncMark = 0;
    int32_t n = c.io.Count(0, kMinRecordBytes);
    for (int32_t i = 0; i < n; ++i) {
        uint32_t h = uint32_t(c.io.ReadI32());
        if (h < kFirstHandle)
            CImageIO::Cut("handle");
        T* e = list.FromHandle(h);
        if (!e) {
            e = list.AppendNode();
            list.SetHandle(e, h);
        }
        e->syncMark = 1;
        exchange(*e);
    }
    if (stale)
        for (T& e : list)
            if (e.syncMark == 0 && (AnyMask(e) & layout.mask) != 0 &&
                (!layout.deletable || std::binary_search(layout.deletable->begin(), layout.deletable->end(), e.handle)))
                stale->push_back(e.handle);
}

// Every list in image order, in one direction.
template <class ListFn>
void EachList(CTower& t, ImageContext& c, const ImageLayout& layout, ListFn fn)
{
    fn(t.DatumPoint, [&](CDatumPoint& e) { ExchangeDatumPoint(c, e); });
    fn(t.DatumLine, [&](CDatumLine& e) { ExchangeDatumLine(c, e); });
    fn(t.DatumPlane, [&](CDatumPlane& e) { ExchangeDatumPlane(c, e); });
    fn(t.Node, [&](CNode& e) { ExchangeNode(c, e); });
    fn(t.Ls, [&](CLsPart& e) { ExchangeBolt(c, e); });
    fn(t.Jg, [&](CJgPart& e) { ExchangeAngle(c, e, false); });
    fn(t.GroupJg, [&](CGroupJgPart& e) { ExchangeAngle(c, e, true); });
    fn(t.HuoQuJg, [&](CHuoQuJgPart& e) { ExchangeBentAngle(c, e); });
    fn(t.Plank, [&](CPlankPart& e) { ExchangePlate(c, e); });
    fn(t.Joint, [&](CJoint& e) { ExchangeJoint(c, e); });
    fn(t.Foot, [&](CFootPlank& e) { ExchangeFoot(c, e); });
    if (layout.supplementary)
        fn(t.SupplementPart, [&](CSupplementPart& e) { ExchangeSupplementPart(c, e); });
}

// Cuts every pointer link to objects about to be deleted: end nodes of angles, bolt references,
// segments of bent angles and bend datum angles of plates. Handle links resolve through the
// tower and find nothing once the object is gone.
void CutLinks(CTower& t, const std::unordered_set<const void*>& gone)
{
    auto cutAngle = [&](CJgPart& a) {
        if (gone.count(a.startNode))
            a.startNode = nullptr;
        if (gone.count(a.endNode))
            a.endNode = nullptr;
        if (a.lsRefList)
            DeleteWhere(*a.lsRefList, [&](const CLsRef& r) { return gone.count(r.pLs) != 0; });
    };
    for (CJgPart& a : t.Jg)
        cutAngle(a);
    for (CGroupJgPart& a : t.GroupJg)
        cutAngle(a);
    for (CHuoQuJgPart& h : t.HuoQuJg)
        DeleteWhere(h.segList, [&](CJgPart* seg) { return gone.count(seg) != 0; });
    for (CPlankPart& p : t.Plank) {
        for (int i = 0; i < 2; ++i)
            if (gone.count(p.Bends().huoQuDatum[i].jg))
                p.EditBends().huoQuDatum[i].jg = nullptr;
        if (p.lsRefList)
            DeleteWhere(*p.lsRefList, [&](const CLsRef& r) { return gone.count(r.pLs) != 0; });
    }
}

// One pass over the bytes into the tower.
void ReadInto(CTower& t, CMemBuffer& buf, const ImageLayout& layout, ImageRead mode, int32_t& taskValue,
              JgZhunJuTable& gauges)
{
    CImageIO io(buf, false);
    ImageContext c{t, io, mode == ImageRead::Merge, layout.allSections, layout.mask, false};
    if (layout.taskValue)
        io.I32(taskValue);
    if (layout.header)
        ExchangeHeader(c, layout, gauges, mode);
    // Stale objects of the chosen users, by list, deleted after every list was read.
    struct Stale {
        std::vector<uint32_t> handles;
    };
    std::vector<Stale> stale;
    EachList(t, c, layout, [&](auto& list, auto exchange) {
        stale.emplace_back();
        ReadList(c, layout, list, exchange, mode == ImageRead::Merge ? &stale.back().handles : nullptr);
    });
    if (mode != ImageRead::Merge)
        return;
    std::unordered_set<const void*> gone;
    size_t k = 0;
    EachList(t, c, layout, [&](auto& list, auto) {
        for (uint32_t h : stale[k].handles)
            gone.insert(list.FromHandle(h));
        ++k;
    });
    if (gone.empty())
        return;
    CutLinks(t, gone);
    // A foot record deletes its plates when it goes; here it goes alone, its plates are the
    // business of their own owners.
    for (CFootPlank& f : t.Foot)
        if (gone.count(&f))
            f.plankList.Empty();
    EachList(t, c, layout, [&](auto& list, auto) {
        DeleteWhere(list, [&](const auto& e) { return gone.count(&e) != 0; });
    });
}

} // namespace

namespace {

std::array<uint32_t, 3> Masks(const CPart& p) { return {p.permission, p.permission, p.permission}; }
std::array<uint32_t, 3> Masks(const CJgPart& a) { return {a.permission, a.startPermission, a.endPermission}; }

// Whether an upload's record may stand for the object the tower holds under its handle: every
// mask the record changes, and every section it carries, must be one the uploader holds there.
template <class T>
bool MayReplace(const T& record, const T& held, uint32_t select)
{
    std::array<uint32_t, 3> now = Masks(held), sent = Masks(record);
    for (size_t i = 0; i < 3; ++i)
        if (((sent[i] & select) != 0 || sent[i] != now[i]) && (now[i] & select) == 0)
            return false;
    return true;
}

// The lists of two towers side by side, in image order.
template <class Fn>
void EachListPair(CTower& a, CTower& b, Fn fn)
{
    fn(a.DatumPoint, b.DatumPoint, "基准点");
    fn(a.DatumLine, b.DatumLine, "基准线");
    fn(a.DatumPlane, b.DatumPlane, "基准面");
    fn(a.Node, b.Node, "节点");
    fn(a.Ls, b.Ls, "螺栓");
    fn(a.Jg, b.Jg, "角钢");
    fn(a.GroupJg, b.GroupJg, "组合角钢");
    fn(a.HuoQuJg, b.HuoQuJg, "制弯角钢");
    fn(a.Plank, b.Plank, "钢板");
    fn(a.Joint, b.Joint, "接头");
    fn(a.Foot, b.Foot, "塔脚");
}

} // namespace

std::vector<uint32_t> ForeignRecords(CTower& tower, CTower& records, int32_t userNo, const HandleSet* held,
                                     uint32_t handleLimit)
{
    std::vector<uint32_t> foreign;
    const uint32_t select = UploadSelectMask(userNo);
    auto known = [&](uint32_t h) { return !held || std::binary_search(held->begin(), held->end(), h); };
    EachListPair(records, tower, [&](auto& sent, auto& list, const char*) {
        for (auto& r : sent) {
            auto* h = list.FromHandle(r.handle);
            // A new object is its uploader's alone: one in other users' names is refused.
            bool refused = h ? !MayReplace(r, *h, select)
                             : tower.FromHandle(r.handle) != nullptr || (AnyMask(r) & select) == 0 ||
                                   (AnyMask(r) & ~select) != 0 || r.handle >= handleLimit;
            if (refused)
                foreign.push_back(r.handle);
        }
        // What the upload leaves out of what its client held goes; only the owner of the object
        // itself (an angle: of its main section) may let it go.
        for (auto& h : list)
            if ((AnyMask(h) & select) != 0 && (h.permission & select) == 0 && !sent.FromHandle(h.handle) &&
                known(h.handle))
                foreign.push_back(h.handle);
    });
    return foreign;
}

std::vector<uint32_t> PartsLosingLinks(CTower& tower, CTower& records, int32_t userNo, const HandleSet* deletable)
{
    const uint32_t select = UploadSelectMask(userNo);
    std::unordered_set<const void*> gone;
    EachListPair(records, tower, [&](auto& sent, auto& list, const char*) {
        for (auto& h : list)
            if ((AnyMask(h) & select) != 0 && !sent.FromHandle(h.handle) &&
                (!deletable || std::binary_search(deletable->begin(), deletable->end(), h.handle)))
                gone.insert(&h);
    });
    std::vector<uint32_t> losing;
    if (gone.empty())
        return losing;
    auto held = [&](uint32_t mask) { return (mask & select) != 0; };
    auto refsLost = [&](const CLsRefList* refs, auto maskOfPlace) {
        if (refs)
            for (const CLsRef& r : *refs)
                if (r.pLs && gone.count(r.pLs) && !held(maskOfPlace(r.posFlag)))
                    return true;
        return false;
    };
    auto angle = [&](CJgPart& a) {
        if (gone.count(&a))
            return;
        auto maskOfPlace = [&](uint16_t place) {
            return place == LS_REF_START ? a.startPermission : place == LS_REF_END ? a.endPermission : a.permission;
        };
        if ((a.startNode && gone.count(a.startNode) && !held(a.startPermission)) ||
            (a.endNode && gone.count(a.endNode) && !held(a.endPermission)) || refsLost(a.lsRefList, maskOfPlace))
            losing.push_back(a.handle);
    };
    for (CJgPart& a : tower.Jg)
        angle(a);
    for (CGroupJgPart& a : tower.GroupJg)
        angle(a);
    for (CHuoQuJgPart& b : tower.HuoQuJg) {
        if (gone.count(&b) || held(b.permission))
            continue;
        for (CJgPart* seg : b.segList)
            if (gone.count(seg)) {
                losing.push_back(b.handle);
                break;
            }
    }
    for (CPlankPart& p : tower.Plank) {
        if (gone.count(&p) || held(p.permission))
            continue;
        bool lost = refsLost(p.lsRefList, [&](uint16_t) { return p.permission; });
        for (int i = 0; i < 2; ++i)
            lost = lost || (p.Bends().huoQuDatum[i].jg && gone.count(p.Bends().huoQuDatum[i].jg));
        if (lost)
            losing.push_back(p.handle);
    }
    std::sort(losing.begin(), losing.end());
    return losing;
}

HandleSet HandlesMeeting(CTower& tower, uint32_t sent, uint32_t select)
{
    HandleSet out;
    EachListPair(tower, tower, [&](auto& list, auto&, const char*) {
        for (auto& e : list)
            if ((AnyMask(e) & sent) != 0 && (AnyMask(e) & select) != 0)
                out.push_back(e.handle);
    });
    std::sort(out.begin(), out.end());
    out.erase(std::unique(out.begin(), out.end()), out.end());
    return out;
}

uint32_t HighestNewHandle(CTower& tower, CTower& records)
{
    uint32_t highest = 0;
    EachListPair(records, records, [&](auto& list, auto&, const char*) {
        for (auto& r : list)
            if (!tower.FromHandle(r.handle))
                highest = std::max(highest, r.handle);
    });
    return highest;
}

void EachRecord(CTower& tower, const ImageLayout& layout,
                const std::function<void(uint32_t handle, const char* bytes, size_t size)>& fn)
{
    CMemBuffer buf(ImageGrowthStep(tower));
    CImageIO io(buf, true);
    ImageContext c{tower, io, false, layout.allSections, layout.mask, false};
    struct Span {
        uint32_t handle;
        int32_t begin, end;
    };
    std::vector<Span> spans;
    EachList(tower, c, layout, [&](auto& list, auto exchange) {
        for (auto& e : list) {
            if (!layout.allSections && (AnyMask(e) & layout.mask) == 0)
                continue;
            int32_t begin = buf.GetLength();
            exchange(e);
            spans.push_back({e.handle, begin, buf.GetLength()});
        }
    });
    for (const Span& s : spans)
        fn(s.handle, buf.GetBufferPtr() + s.begin, size_t(s.end - s.begin));
}

std::map<uint32_t, std::string> RecordsByHandle(CTower& tower, const ImageLayout& layout)
{
    std::map<uint32_t, std::string> out;
    EachRecord(tower, layout, [&](uint32_t handle, const char* bytes, size_t size) { out[handle].assign(bytes, size); });
    return out;
}

HandleSet UniteHandles(const HandleSet& a, const HandleSet& b)
{
    HandleSet out;
    out.reserve(a.size() + b.size());
    std::set_union(a.begin(), a.end(), b.begin(), b.end(), std::back_inserter(out));
    return out;
}

std::string DescribeParts(CTower& tower, const std::vector<uint32_t>& handles)
{
    constexpr size_t kNamed = 20;
    std::string out;
    size_t named = 0;
    EachListPair(tower, tower, [&](auto& list, auto&, const char* kind) {
        for (uint32_t h : handles) {
            if (!list.FromHandle(h) || named == kNamed)
                continue;
            char text[48];
            std::snprintf(text, sizeof text, "%s%s0X%X", named ? "、" : "", kind, h);
            out += text;
            ++named;
        }
    });
    // Handles the tower does not hold: records that would take a handle of another kind.
    for (uint32_t h : handles) {
        if (tower.FromHandle(h) || named == kNamed)
            continue;
        char text[48];
        std::snprintf(text, sizeof text, "%s构件0X%X", named ? "、" : "", h);
        out += text;
        ++named;
    }
    if (handles.size() > named)
        out += "等" + std::to_string(handles.size()) + "个构件";
    return out;
}

void CheckImageBoltRefs(CTower& tower, const ImageLayout& layout)
{
    // The refusal names the part, so that the user can find and mend it.
    auto check = [&](auto& list) {
        for (auto& e : list)
            if ((layout.allSections || (AnyMask(e) & layout.mask) != 0) && e.lsRefList)
                for (const CLsRef& r : *e.lsRefList)
                    if (!r.pLs)
                        throw CPtrException(
                            FormatText("指针遭遇失败：%s引用的螺栓已不存在", DescribeParts(tower, {e.handle})));
    };
    check(tower.Jg);
    check(tower.GroupJg);
    check(tower.Plank);
}

int32_t ImageGrowthStep(CTower& tower)
{
    int64_t objects = int64_t(tower.DatumPoint.GetNodeNum()) + tower.DatumLine.GetNodeNum() +
                      tower.DatumPlane.GetNodeNum() + tower.Node.GetNodeNum() + tower.Ls.GetNodeNum() +
                      tower.Jg.GetNodeNum() + tower.GroupJg.GetNodeNum() + tower.HuoQuJg.GetNodeNum() +
                      tower.Plank.GetNodeNum() + tower.Joint.GetNodeNum() + tower.Foot.GetNodeNum() +
                      tower.SupplementPart.GetNodeNum();
    // About 512 bytes an object (an angle with its three sections takes more, a node less).
    return int32_t(std::clamp<int64_t>(objects * 512, 1 << 16, 1 << 28));
}

void WriteModelImage(CTower& tower, CMemBuffer& out, const ImageLayout& layout, int32_t taskValue, bool stripOpenBit)
{
    // A bolt reference without its bolt is a broken model: refused before anything is written
    // or any owner mask loses the open bit.
    CheckImageBoltRefs(tower, layout);
    CImageIO io(out, true);
    out.SeekPosition(out.GetLength());
    ImageContext c{tower, io, false, layout.allSections, layout.mask, stripOpenBit};
    if (layout.taskValue)
        io.I32(taskValue);
    if (layout.header)
        ExchangeHeader(c, layout, JgZhunJuTbl, ImageRead::Load);
    EachList(tower, c, layout, [&](auto& list, auto exchange) { WriteList(c, layout, list, exchange); });
}

bool ReadModelImage(CTower& tower, const char* bytes, size_t size, const ImageLayout& layout, ImageRead mode,
                    int32_t* taskValue, std::string* error, const ImageVetting& vet)
{
    if (size > size_t(INT32_MAX)) {
        if (error)
            *error = "模型数据过大";
        return false;
    }
    CMemBuffer buf(0);
    if (size)
        buf.Write(bytes, int32_t(size));
    int32_t value = taskValue ? *taskValue : 0;
    JgZhunJuTable gauges = JgZhunJuTbl;
    // The parse into a scratch tower, with no session (it asks the server for nothing) and as
    // the current tower (objects resolve their links through it).
    CClientSessionScope standalone(nullptr);
    auto scratch = std::make_unique<CTower>();
    CTower* previous = CTower::SetCurTower(scratch.get());
    bool ok = true;
    try {
        scratch->Empty();
        buf.SeekToBegin();
        ReadInto(*scratch, buf, layout, mode, value, gauges);
        // The records that the parts read their own way are held to the same numbers.
        if (const std::string damaged = FindDamagedPart(*scratch); !damaged.empty())
            throw ImageError("模型数据有误: " + damaged);
    } catch (const std::exception& e) {
        ok = false;
        if (error)
            *error = e.what();
    } catch (const CString& text) {
        ok = false;
        if (error)
            *error = text.Str();
    }
    // The scratch tower goes as the current tower: objects that take others with them when they
    // go (foot records their plates) must find those in the scratch tower, not in the model.
    auto dropScratch = [&] {
        CTower::SetCurTower(scratch.get());
        scratch.reset();
        CTower::SetCurTower(previous);
    };
    CTower::SetCurTower(previous);
    if (ok && vet && mode == ImageRead::Merge)
        ok = vet(*scratch);
    if (!ok) {
        dropScratch();
        return false;
    }
    if (mode == ImageRead::Load) {
        CTower::SetCurTower(&tower);
        tower.Empty();
        tower.SwapModel(*scratch);
        CTower::SetCurTower(previous);
        dropScratch();
    } else {
        // The image is sound: the same bytes now go into the model itself.
        dropScratch();
        buf.SeekToBegin();
        JgZhunJuTable again = JgZhunJuTbl;
        CTower::SetCurTower(&tower);
        try {
            ReadInto(tower, buf, layout, mode, value, again);
        } catch (const std::exception& e) {
            CTower::SetCurTower(previous);
            if (error)
                *error = e.what();
            return false;
        }
        CTower::SetCurTower(previous);
    }
    // A bolt record carries no anchor mark: the bolts of each foot's base plate get it again, as
    // the file reader gives it, so that a tower read here checks as its file does.
    CTower::SetCurTower(&tower);
    for (CFootPlank& foot : tower.Foot)
        foot.MarkAnchorBolts();
    CTower::SetCurTower(previous);
    if (layout.header)
        JgZhunJuTbl = gauges;
    if (taskValue && layout.taskValue)
        *taskValue = value;
    return true;
}
