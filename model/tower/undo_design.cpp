// Undo of the connection designs: images of the model before a design, the difference after it, and
// putting that difference back.
#include "model/tower/undo_design.h"

#include "model/base/record_hash.h"
#include "model/tower/made_segments.h"
#include "model/tower/tower.h"
#include "model/tower/tower_delete_support.h"
#include "model/tower/view_items.h"
#include "platform/archive.h"

#include <algorithm>
#include <cstdio>
#include <cstring>
#include <deque>
#include <functional>
#include <span>
#include <string>
#include <map>
#include <set>
#include <unordered_set>
#include <utility>
#include <vector>

using namespace vek::towerdel;

namespace {

using Bytes = std::vector<uint8_t>;

// The lists a design may touch, in the order their objects are put back: what an object names by
// handle while it is read (end nodes, bolts, segments, plates) is back before it.
enum Kind { kNode, kBolt, kJg, kGroup, kBent, kPlate, kJoint, kFoot, kKinds };

// The version text of the records while an image is written or read, put back afterwards.
class LayoutScope {
public:
    LayoutScope(CTower& tower, const char* version) : m_tower(tower)
    {
        std::memcpy(m_saved, tower.m_sVersion, sizeof m_saved);
        std::snprintf(tower.m_sVersion, sizeof tower.m_sVersion, "%s", version);
    }
    ~LayoutScope() { std::memcpy(m_tower.m_sVersion, m_saved, sizeof m_saved); }
    LayoutScope(const LayoutScope&) = delete;
    LayoutScope& operator=(const LayoutScope&) = delete;

private:
    CTower& m_tower;
    char m_saved[sizeof(CTower::m_sVersion)];
};

// The images of a record are written one after another into one buffer: an image of its own for
// each object (with an archive's room for a file, 4 KiB at least) made the heap hold a block per
// object of the tower, half a gigabyte at 20,000 angles, and imaging a large tower cost more than
// the design.
template <class T> void Write(CArchive& ar, T& object) { object.Serialize(ar); }

// An angle as kept: the whole object (ends by handle) and its bolt references by bolt handle.
struct SavedRef {
    uint32_t bolt = 0;
    CLsRef ref;
};
struct SavedJg {
    CUndoSavedJg copy;
    std::vector<SavedRef> refs;
    int32_t groupStyle = 0;
    double jgSpace = 0;
};

void Keep(SavedJg& saved, const CJgPart& jg)
{
    saved.copy.Save(jg);
    if (jg.lsRefList) {
        for (const CLsRef& ref : *jg.lsRefList) {
            if (ref.pLs)
                saved.refs.push_back({ ref.pLs->handle, ref });
        }
    }
}

// The image of an angle for the comparison: its record (a combined angle's own, which would drop
// its bolt references, is not written) and what the record leaves out. Returns where the record
// ends.
size_t WriteJg(CArchive& ar, CJgPart& jg)
{
    Write(ar, jg);
    const size_t record = size_t(ar.GetPosition());
    ar.Write(&jg.startLocked, sizeof jg.startLocked);
    ar.Write(&jg.endLocked, sizeof jg.endLocked);
    ar.Write(&jg.placeStyle, sizeof jg.placeStyle);
    if (jg.lsRefList) {
        for (const CLsRef& ref : *jg.lsRefList) {
            const uint32_t bolt = ref.pLs ? ref.pLs->handle : 0;
            ar.Write(&bolt, sizeof bolt);
            ar.Write(&ref.attr1, sizeof ref.attr1);
            ar.Write(&ref.posFlag, sizeof ref.posFlag);
        }
    }
    return record;
}

size_t WriteGroup(CArchive& ar, CGroupJgPart& g)
{
    const size_t record = WriteJg(ar, static_cast<CJgPart&>(g));
    ar.Write(&g.groupStyle, sizeof g.groupStyle);
    ar.Write(&g.jgSpace, sizeof g.jgSpace);
    return record;
}

// An object's record alone, where it ends.
size_t WritePlain(CArchive& ar, auto& object)
{
    Write(ar, object);
    return size_t(ar.GetPosition());
}

// Where the image of one object lies in its record's buffer; `index` is the place of its copy
// among the record's node or angle copies.
struct ImageAt {
    uint32_t handle = 0;
    uint32_t index = 0;
    size_t begin = 0;
    size_t end = 0;
};

// The tower's own stored fields that commands change (the current segment number, the legs in use,
// the active module and legs, the project texts), visited in one order for the image and for
// putting them back.
template <class F> void VisitTowerFields(CTower& t, F&& field)
{
    field(&t.m_fMaxJgLength, sizeof t.m_fMaxJgLength, false);
    field(&t.m_dwUsedLegWord, sizeof t.m_dwUsedLegWord, false);
    field(&t.m_nStoredA, sizeof t.m_nStoredA, false);
    field(&t.m_nSegNum, sizeof t.m_nSegNum, false);
    field(&t.m_hActiveModule, sizeof t.m_hActiveModule, false);
    field(t.m_arrActiveQuadLegNo, sizeof t.m_arrActiveQuadLegNo, false);
    field(&t.m_dwHeaderValue, sizeof t.m_dwHeaderValue, false);
    field(t.m_sPrjName, sizeof t.m_sPrjName, true);
    field(t.m_sTaType, sizeof t.m_sTaType, true);
    field(t.m_sTaAlias, sizeof t.m_sTaAlias, true);
    field(t.m_sTaStampNo, sizeof t.m_sTaStampNo, true);
    field(&t.m_nTaNum, sizeof t.m_nTaNum, false);
}

Bytes TowerFieldsImage(CTower& t)
{
    Bytes bytes;
    VisitTowerFields(t, [&bytes](void* p, size_t n, bool text) {
        const auto* b = static_cast<const uint8_t*>(p);
        // A text is its characters: what lies after its end is not part of the model (the file
        // keeps only the text), so storing the same text again is no change.
        const size_t used = text ? strnlen(static_cast<const char*>(p), n) : n;
        bytes.insert(bytes.end(), b, b + used);
        bytes.insert(bytes.end(), n - used, uint8_t(0));
    });
    return bytes;
}

void PutBackTowerFields(CTower& t, const Bytes& image)
{
    size_t at = 0;
    VisitTowerFields(t, [&](void* p, size_t n, bool) {
        if (at + n <= image.size())
            std::memcpy(p, image.data() + at, n);
        at += n;
    });
}

} // namespace

// The state of the tower's objects: the image of each for the comparison, and what is needed to
// put one back (nodes and angles as copies, the others as their records). While the step runs
// the images lie in one buffer and the copies in lists of their own; once compared, the record
// keeps only the objects the step changed or removed, each image and copy on its own.
class CDesignRecord {
public:
    std::map<uint32_t, Bytes> images[kKinds];
    std::map<uint32_t, std::shared_ptr<CNode>> nodes;
    std::map<uint32_t, std::shared_ptr<SavedJg>> jgs;
    // After Finish: the objects made by the design, by kind.
    std::vector<uint32_t> made[kKinds];
    // The handles of each list in list order before the step: what comes back takes its place.
    std::vector<uint32_t> order[kKinds];
    // The nodes and parts the view showed before the step: what the step removed comes back into
    // the view only when it was there.
    // Sorted; after Finish only those of the nodes and angles the record puts back.
    std::vector<uint32_t> viewNodes, viewParts;

    static bool Holds(const std::vector<uint32_t>& sorted, uint32_t h)
    {
        return std::binary_search(sorted.begin(), sorted.end(), h);
    }
    // The tower's own fields; after Finish empty when the step left them as they were.
    Bytes towerFields;

    template <class T> static void Order(const CHandleList<T>& list, std::vector<uint32_t>& out)
    {
        out.reserve(list.GetNodeNum());
        for (const T& object : list)
            out.push_back(object.handle);
    }

    // The images of every object, the copies that put nodes and angles back, the order of the
    // lists and what the view shows.
    void Take(CTower& tower)
    {
        towerFields = TowerFieldsImage(tower);
        Order(tower.Node, order[kNode]);
        Order(tower.Ls, order[kBolt]);
        Order(tower.Jg, order[kJg]);
        Order(tower.GroupJg, order[kGroup]);
        Order(tower.HuoQuJg, order[kBent]);
        Order(tower.Plank, order[kPlate]);
        Order(tower.Joint, order[kJoint]);
        Order(tower.Foot, order[kFoot]);
        for (CNode* const& n : tower.DispNodeSet)
            if (n)
                viewNodes.push_back(n->handle);
        for (CPart* const& part : tower.DispPartSet)
            if (part)
                viewParts.push_back(part->handle);
        for (std::vector<uint32_t>* view : { &viewNodes, &viewParts }) {
            std::sort(view->begin(), view->end());
            view->erase(std::unique(view->begin(), view->end()), view->end());
        }
        // The buffer of a large tower's images goes back to the archives when the step is compared
        // (as a finished archive's does): the next step writes into pages mapped already.
        m_images = std::make_unique<CArchive>(CArchive::store);
        CArchive& ar = *m_images;
        auto images = [&ar, this](int kind, auto& list, auto&& write, auto&& copy) {
            m_at[kind].reserve(list.GetNodeNum());
            for (auto& object : list) {
                const size_t begin = size_t(ar.GetPosition());
                write(ar, object);
                m_at[kind].push_back({ object.handle, copy(object), begin, size_t(ar.GetPosition()) });
            }
        };
        auto plain = [](CArchive& a, auto& object) { return WritePlain(a, object); };
        auto none = [](auto&) { return uint32_t(0); };
        // The copies a step before this one took are written over: copying into them costs less than
        // making each anew, and their memory is mapped already.
        m_nodes.swap(tSpareNodes);
        m_jgs.swap(tSpareJgs);
        images(kNode, tower.Node, plain, [this](CNode& n) {
            NextCopy(m_nodes, m_nodesUsed).CopyFrom(n);
            return uint32_t(m_nodesUsed - 1);
        });
        images(kBolt, tower.Ls, plain, none);
        images(kJg, tower.Jg, WriteJg, [this](CJgPart& jg) {
            Keep(NextJg(), jg);
            return uint32_t(m_jgsUsed - 1);
        });
        images(kGroup, tower.GroupJg, WriteGroup, [this](CGroupJgPart& g) {
            SavedJg& saved = NextJg();
            Keep(saved, g);
            saved.groupStyle = g.groupStyle;
            saved.jgSpace = g.jgSpace;
            return uint32_t(m_jgsUsed - 1);
        });
        images(kBent, tower.HuoQuJg, plain, none);
        images(kPlate, tower.Plank, plain, none);
        images(kJoint, tower.Joint, plain, none);
        images(kFoot, tower.Foot, plain, none);
        for (std::vector<ImageAt>& at : m_at)
            SortByHandle(at);
    }

    // Compares the tower now with the images: keeps of this (the state before) only what differs,
    // and notes what the tower holds that this does not; true when anything differs. Each object
    // is written on its own for the comparison, into a buffer the next one takes again. The hashes
    // of the records of the bolts, angles, bent angles and plates written are added to `hashes`.
    bool KeepDifference(CTower& tower, std::vector<std::pair<const void*, uint64_t>>& hashes)
    {
        bool any = false;
        hashes.reserve(hashes.size() + size_t(tower.Ls.GetNodeNum()) + size_t(tower.Jg.GetNodeNum())
            + size_t(tower.HuoQuJg.GetNodeNum()) + size_t(tower.Plank.GetNodeNum()));
        if (towerFields == TowerFieldsImage(tower))
            towerFields.clear();
        else
            any = true;
        std::vector<uint8_t> differs[kKinds];
        auto compare = [&](int kind, auto& list, auto&& write, bool hashed) {
            // 0 not met, 1 met and alike, 2 met and different; a handle met twice counts as
            // its later object.
            differs[kind].assign(m_at[kind].size(), 0);
            size_t next = 0;
            for (auto& object : list) {
                const ImageAt* was = FindFrom(kind, object.handle, next);
                if (!was) {
                    made[kind].push_back(object.handle);
                    continue;
                }
                CArchive now(CArchive::store);
                const size_t record = write(now, object);
                if (hashed)
                    hashes.emplace_back(&object, vek::records::Hash(now.Bytes().data(), record));
                const bool alike = std::ranges::equal(Image(*was), std::span<const uint8_t>(now.Bytes()));
                differs[kind][size_t(was - m_at[kind].data())] = alike ? 1 : 2;
            }
            std::sort(made[kind].begin(), made[kind].end());
            made[kind].erase(std::unique(made[kind].begin(), made[kind].end()), made[kind].end());
        };
        auto plain = [](CArchive& a, auto& object) { return WritePlain(a, object); };
        compare(kNode, tower.Node, plain, false);
        compare(kBolt, tower.Ls, plain, true);
        compare(kJg, tower.Jg, WriteJg, true);
        compare(kGroup, tower.GroupJg, WriteGroup, false);
        compare(kBent, tower.HuoQuJg, plain, true);
        compare(kPlate, tower.Plank, plain, true);
        compare(kJoint, tower.Joint, plain, false);
        compare(kFoot, tower.Foot, plain, false);
        for (int k = 0; k < kKinds; ++k) {
            any = any || !made[k].empty();
            for (size_t i = 0; i < m_at[k].size(); ++i) {
                if (differs[k][i] == 1)
                    continue;
                any = true;
                const ImageAt& was = m_at[k][i];
                const std::span<const uint8_t> image = Image(was);
                images[k].emplace(was.handle, Bytes(image.begin(), image.end()));
                if (k == kNode) {
                    auto copy = std::make_shared<CNode>();
                    copy->CopyFrom(m_nodes[was.index]);
                    nodes[was.handle] = copy;
                }
                if (k == kJg || k == kGroup) {
                    const SavedJg& from = m_jgs[was.index];
                    auto copy = std::make_shared<SavedJg>();
                    copy->copy.CopyFrom(from.copy);
                    copy->refs = from.refs;
                    copy->groupStyle = from.groupStyle;
                    copy->jgSpace = from.jgSpace;
                    jgs[was.handle] = copy;
                }
            }
        }
        std::erase_if(viewNodes, [this](uint32_t h) { return !nodes.count(h); });
        std::erase_if(viewParts, [this](uint32_t h) { return !jgs.count(h); });
        viewNodes.shrink_to_fit();
        viewParts.shrink_to_fit();
        m_images.reset();
        for (std::vector<ImageAt>& at : m_at)
            std::vector<ImageAt>().swap(at);
        ReturnCopies();
        return any;
    }

    ~CDesignRecord() { ReturnCopies(); }

    // While the step runs: whether the tower held an object of this kind under h before it.
    bool Had(int kind, uint32_t h) const { return Find(kind, h) != nullptr; }

    // The record of the layout the images were written in.
    std::string layout;

private:
    // Sorted by handle for the comparison; a handle written twice keeps its later image, as the
    // entry of a map written over would.
    static void SortByHandle(std::vector<ImageAt>& at)
    {
        std::stable_sort(at.begin(), at.end(), [](const ImageAt& a, const ImageAt& b) { return a.handle < b.handle; });
        auto out = at.begin();
        for (auto it = at.begin(); it != at.end(); ++it) {
            if (std::next(it) != at.end() && std::next(it)->handle == it->handle)
                continue;
            *out++ = *it;
        }
        at.erase(out, at.end());
    }

    const ImageAt* Find(int kind, uint32_t handle) const
    {
        const std::vector<ImageAt>& at = m_at[kind];
        auto it = std::lower_bound(at.begin(), at.end(), handle, [](const ImageAt& a, uint32_t h) { return a.handle < h; });
        return it != at.end() && it->handle == handle ? &*it : nullptr;
    }

    // Find, looking first where the last object found was followed: a list walked again in the order
    // it was imaged (the objects' handles mostly rising) finds each at once.
    const ImageAt* FindFrom(int kind, uint32_t handle, size_t& next) const
    {
        const std::vector<ImageAt>& at = m_at[kind];
        const ImageAt* found = next < at.size() && at[next].handle == handle ? &at[next] : Find(kind, handle);
        if (found)
            next = size_t(found - at.data()) + 1;
        return found;
    }

    std::span<const uint8_t> Image(const ImageAt& at) const
    {
        return std::span<const uint8_t>(m_images->Bytes().data() + at.begin, at.end - at.begin);
    }

    // While the step runs: the images one after another, where each lies (by kind, sorted by
    // handle), and the copies of the nodes and angles in list order.
    std::unique_ptr<CArchive> m_images;
    std::vector<ImageAt> m_at[kKinds];
    // (Only the first m_nodesUsed and m_jgsUsed stand for the tower; the others wait for a larger one.)
    std::deque<CNode> m_nodes;
    std::deque<SavedJg> m_jgs;
    size_t m_nodesUsed = 0;
    size_t m_jgsUsed = 0;

    // The copies of the last steps compared, for the next step to write over.
    static thread_local inline std::deque<CNode> tSpareNodes;
    static thread_local inline std::deque<SavedJg> tSpareJgs;

    template <class T> static T& NextCopy(std::deque<T>& copies, size_t& used)
    {
        T& copy = used < copies.size() ? copies[used] : copies.emplace_back();
        ++used;
        return copy;
    }
    // The next angle copy, with nothing of the angle it held before but what the copy writes over.
    SavedJg& NextJg()
    {
        SavedJg& saved = NextCopy(m_jgs, m_jgsUsed);
        saved.refs.clear();
        saved.groupStyle = 0;
        saved.jgSpace = 0;
        return saved;
    }
    // The copies go back for the next step (the larger set of them, when another step's are back
    // already); the record keeps none.
    void ReturnCopies()
    {
        if (m_nodes.size() > tSpareNodes.size())
            m_nodes.swap(tSpareNodes);
        if (m_jgs.size() > tSpareJgs.size())
            m_jgs.swap(tSpareJgs);
        std::deque<CNode>().swap(m_nodes);
        std::deque<SavedJg>().swap(m_jgs);
        m_nodesUsed = m_jgsUsed = 0;
    }
};

namespace {

// Nested designs record nothing of their own, nor nested commands.
int g_openSteps = 0;
int g_openCommands = 0;

// The outermost command step open now with the image it took at its start, which the first design
// begun inside it takes over while no step has been recorded since (the image is then the state
// the design begins from, but for what the command itself changed before it).
struct OpenCommand {
    CTower* tower = nullptr;
    CUndoBuffers* buffers = nullptr;
    std::unique_ptr<CDesignRecord>* before = nullptr;
    int64_t generation = 0;
    int64_t emptyings = 0;
};
OpenCommand g_openCommand;

std::unique_ptr<CDesignRecord> TakeOverCommandImage(CTower& tower, const char* layoutVersion, CUndoBuffers& buffers)
{
    OpenCommand& open = g_openCommand;
    if (!open.before || !*open.before || open.tower != &tower || open.buffers != &buffers
        || buffers.generation != open.generation || buffers.emptyings != open.emptyings
        || (*open.before)->layout != layoutVersion)
        return nullptr;
    return std::move(*open.before);
}

// The records the newest step compared, kept while the command that ran it is open.
std::unique_ptr<CComparedRecords> g_compared;

uint64_t g_imagesTaken = 0;

// The image of the tower before a step, with what puts its objects back; null for a model whose
// records cannot be written (a reference without its object): such a step is not recorded.
std::unique_ptr<CDesignRecord> TakeBefore(CTower& tower, const char* layoutVersion)
{
    // The records of an earlier comparison no longer stand once another step begins.
    g_compared.reset();
    auto before = std::make_unique<CDesignRecord>();
    before->layout = layoutVersion;
    ++g_imagesTaken;
    try {
        LayoutScope layout(tower, layoutVersion);
        before->Take(tower);
    } catch (...) {
        return nullptr;
    }
    return before;
}

// What the step made (the nodes and members not in the image taken before it) takes its segment
// number before the step is compared, so that undo takes that back with the rest.
void GiveMadeTheirSegment(CTower& tower, const CDesignRecord& before)
{
    GiveMadePartsTheirSegment(tower, [&before](uint32_t h) {
        return !before.Had(kNode, h) && !before.Had(kJg, h) && !before.Had(kGroup, h) && !before.Had(kBent, h);
    });
}

// Compares the tower with the image taken before the step and records the difference as one
// step; false when nothing differs (or the tower cannot be written).
bool RecordDifference(CTower& tower, std::unique_ptr<CDesignRecord> before, CUndoBuffers& buffers)
{
    if (!before)
        return false;
    GiveMadeTheirSegment(tower, *before);
    g_compared.reset();
    try {
        LayoutScope layout(tower, before->layout.c_str());
        auto compared = std::make_unique<CComparedRecords>();
        compared->tower = &tower;
        compared->layout = before->layout;
        const bool differs = before->KeepDifference(tower, compared->hashes);
        // Kept for a refresh of the display later in the same user's command only: outside one,
        // nothing tells when the model changes next.
        if (g_openCommands > 0)
            g_compared = std::move(compared);
        if (!differs)
            return false;
    } catch (...) {
        return false;
    }
    CUndoStep step(UNDO_DESIGN, buffers);
    buffers.designs.Push(std::shared_ptr<CDesignRecord>(std::move(before)));
    step.Finish();
    return true;
}

// Whether an object of another list than `kind` carries h and stays after the undo (it is not
// among what the step made).
bool HeldElsewhere(CTower& t, int kind, uint32_t h, const std::vector<uint32_t> (&made)[kKinds])
{
    auto stays = [&](int k, bool held) {
        return k != kind && held && std::find(made[k].begin(), made[k].end(), h) == made[k].end();
    };
    return stays(kNode, t.Node.FromHandle(h)) || stays(kBolt, t.Ls.FromHandle(h)) || stays(kJg, t.Jg.FromHandle(h))
        || stays(kGroup, t.GroupJg.FromHandle(h)) || stays(kBent, t.HuoQuJg.FromHandle(h))
        || stays(kPlate, t.Plank.FromHandle(h)) || stays(kJoint, t.Joint.FromHandle(h))
        || stays(kFoot, t.Foot.FromHandle(h)) || t.DatumPoint.FromHandle(h) || t.DatumLine.FromHandle(h)
        || t.DatumPlane.FromHandle(h) || t.SupplementPart.FromHandle(h) || t.WeldPart.FromHandle(h);
}

// An object the design removed comes back under its handle, empty until its content is read.
// A handle that another object carries now is not given twice: that object stays, and the one
// of the record is not put back (the model went on without this step's knowledge).
template <class T>
T* Shell(CTower& t, CHandleList<T>& list, int kind, uint32_t h, const std::vector<uint32_t> (&made)[kKinds],
    std::set<uint32_t>& back)
{
    if (T* existing = list.FromHandle(h))
        return existing;
    if (HeldElsewhere(t, kind, h, made))
        return nullptr;
    T* object = list.Add(false);
    list.SetHandle(object, h);
    back.insert(h);
    return object;
}

void PutBackJg(CTower& tower, CJgPart& jg, const SavedJg& saved)
{
    jg.CopyFrom(saved.copy.jg);
    jg.startNode = tower.Node.FromHandle(saved.copy.startNodeHandle);
    jg.endNode = tower.Node.FromHandle(saved.copy.endNodeHandle);
    jg.modifiedFlag = &tower.m_bModified;
    if (jg.lsRefList) {
        jg.lsRefList->Empty();
        for (const SavedRef& r : saved.refs) {
            if (CLsPart* bolt = tower.Ls.FromHandle(r.bolt)) {
                CLsRef ref = r.ref;
                ref.pLs = bolt;
                *jg.lsRefList->AppendNode() = ref;
            }
        }
    }
    jg.SetModified();
}

template <class T> void ReadInto(T& object, const Bytes& bytes)
{
    CArchive ar { std::span<const uint8_t>(bytes) };
    object.Serialize(ar);
}

} // namespace

CDesignUndoStep::CDesignUndoStep(CTower& tower, const char* layoutVersion, CUndoBuffers& buffers)
    : m_tower(tower)
    , m_buffers(buffers)
{
    if (g_openSteps++ > 0) {
        m_done = true;
        return;
    }
    // Inside a user's command that has recorded nothing yet, the command's image is the state the
    // design begins from: the tower is not imaged a second time.
    m_before = TakeOverCommandImage(tower, layoutVersion, buffers);
    if (m_before) {
        m_commandImage = g_openCommand.before;
        g_compared.reset();
    } else {
        m_before = TakeBefore(tower, layoutVersion);
    }
    if (!m_before)
        m_done = true;
}

CDesignUndoStep::~CDesignUndoStep()
{
    Finish();
    --g_openSteps;
}

void CDesignUndoStep::Finish()
{
    if (m_done)
        return;
    m_done = true;
    const std::string layout = m_before ? m_before->layout : std::string();
    m_recorded = RecordDifference(m_tower, std::move(m_before), m_buffers);
    // The command whose image this step took over compares the tower itself again from here on.
    if (!m_recorded && m_commandImage && g_openCommand.before == m_commandImage && !*m_commandImage)
        *m_commandImage = TakeBefore(m_tower, layout.c_str());
}

CCommandUndoStep::CCommandUndoStep(CTower* tower, const char* layoutVersion, CUndoBuffers& buffers)
    : m_tower(tower)
    , m_buffers(buffers)
    , m_generation(buffers.generation)
    , m_emptyings(buffers.emptyings)
{
    if (g_openCommands++ > 0 || !tower)
        return;
    m_outermost = true;
    m_before = TakeBefore(*tower, layoutVersion);
    g_openCommand = OpenCommand { tower, &buffers, &m_before, m_generation, m_emptyings };
}

CCommandUndoStep::~CCommandUndoStep()
{
    Finish();
    if (g_openCommand.before == &m_before)
        g_openCommand = OpenCommand {};
    if (--g_openCommands == 0)
        g_compared.reset();
}

void CCommandUndoStep::Finish()
{
    // A step the command kept itself (a design takes over the image taken here) is noted once.
    if (std::exchange(m_outermost, false))
        m_ownStep = CTower::GetCurTower() == m_tower && m_buffers.emptyings == m_emptyings
            && m_buffers.generation != m_generation;
    if (!m_before)
        return;
    std::unique_ptr<CDesignRecord> before = std::move(m_before);
    if (CTower::GetCurTower() != m_tower || m_buffers.emptyings != m_emptyings)
        return;
    // A command that kept a step of its own (new nodes by their handles) made what it made all the
    // same: that takes its segment here too, and its undo takes it away whole.
    GiveMadeTheirSegment(*m_tower, *before);
    // The history changed under the command (its own step, or emptied with the tower it named):
    // the tower is not compared, it may be gone.
    if (m_buffers.generation != m_generation)
        return;
    m_recorded = RecordDifference(*m_tower, std::move(before), m_buffers);
}

bool CComparedRecords::Find(const void* object, uint64_t& hash) const
{
    auto it = std::lower_bound(hashes.begin(), hashes.end(), object,
        [](const std::pair<const void*, uint64_t>& a, const void* o) { return std::less<const void*>()(a.first, o); });
    if (it == hashes.end() || it->first != object)
        return false;
    hash = it->second;
    return true;
}

std::unique_ptr<CComparedRecords> TakeComparedRecords(const CTower& tower, const char* layoutVersion)
{
    if (!g_compared || g_openCommands == 0 || g_compared->tower != &tower || g_compared->layout != layoutVersion)
        return nullptr;
    // Sorted only now: most commands' comparisons are never asked for theirs.
    std::unique_ptr<CComparedRecords> compared = std::move(g_compared);
    std::sort(compared->hashes.begin(), compared->hashes.end(),
        [](const auto& a, const auto& b) { return std::less<const void*>()(a.first, b.first); });
    return compared;
}

void ForgetComparedRecords()
{
    g_compared.reset();
}

uint64_t TowerImagesTaken()
{
    return g_imagesTaken;
}

int UndoDesignStep(CUndoBuffers& buffers)
{
    g_compared.reset();
    CTower* tower = CTower::GetCurTower();
    std::vector<uint32_t> handles;
    if (!tower || !PopStepHandles(buffers, handles))
        return 0;
    std::shared_ptr<CDesignRecord> record;
    if (!buffers.designs.Pop(record) || !record)
        return 0;
    CTower& t = *tower;
    LayoutScope layout(t, record->layout.c_str());
    const auto& images = record->images;

    // What the design removed comes back under its handle first, so that everything read below
    // finds the objects it names.
    const auto& made = record->made;
    std::set<uint32_t> back[kKinds];
    std::vector<CNode*> shown;
    for (const auto& [h, node] : record->nodes) {
        if (!t.Node.FromHandle(h)) {
            if (CNode* n = Shell(t, t.Node, kNode, h, made, back[kNode]))
                shown.push_back(n);
        }
    }
    for (const auto& [h, image] : images[kBolt])
        Shell(t, t.Ls, kBolt, h, made, back[kBolt]);
    for (const auto& [h, saved] : record->jgs) {
        if (images[kGroup].count(h))
            Shell(t, t.GroupJg, kGroup, h, made, back[kGroup]);
        else
            Shell(t, t.Jg, kJg, h, made, back[kJg]);
    }
    for (const auto& [h, image] : images[kBent])
        Shell(t, t.HuoQuJg, kBent, h, made, back[kBent]);
    for (const auto& [h, image] : images[kPlate])
        Shell(t, t.Plank, kPlate, h, made, back[kPlate]);
    for (const auto& [h, image] : images[kJoint])
        Shell(t, t.Joint, kJoint, h, made, back[kJoint]);
    for (const auto& [h, image] : images[kFoot])
        Shell(t, t.Foot, kFoot, h, made, back[kFoot]);
    PutInPlace(t.Node, record->order[kNode], back[kNode]);
    PutInPlace(t.Ls, record->order[kBolt], back[kBolt]);
    PutInPlace(t.Jg, record->order[kJg], back[kJg]);
    PutInPlace(t.GroupJg, record->order[kGroup], back[kGroup]);
    PutInPlace(t.HuoQuJg, record->order[kBent], back[kBent]);
    PutInPlace(t.Plank, record->order[kPlate], back[kPlate]);
    PutInPlace(t.Joint, record->order[kJoint], back[kJoint]);
    PutInPlace(t.Foot, record->order[kFoot], back[kFoot]);

    // Then every changed or removed object takes its state from before the design.
    for (const auto& [h, node] : record->nodes) {
        if (CNode* n = t.Node.FromHandle(h))
            n->CopyFrom(*node);
    }
    for (CNode* n : shown) {
        if (CDesignRecord::Holds(record->viewNodes, n->handle))
            AddViewNode(n);
    }
    for (const auto& [h, image] : images[kBolt]) {
        if (CLsPart* b = t.Ls.FromHandle(h))
            ReadInto(*b, image);
    }
    // The rods' lines are drawn again together after the loop: one walk of the view set and of the
    // display for all of them, not one each (an undo may put back a whole tower).
    std::unordered_set<uint32_t> inViewSet;
    for (CPart*& part : t.DispPartSet) {
        if (part)
            inViewSet.insert(part->handle);
    }
    std::vector<uint32_t> redrawn;
    std::vector<CJgPart*> shownRods;
    for (const auto& [h, saved] : record->jgs) {
        // In the list it was saved from: a conversion made one of the other kind under the handle.
        CGroupJgPart* group = images[kGroup].count(h) ? t.GroupJg.FromHandle(h) : nullptr;
        CJgPart* jg = images[kGroup].count(h) ? nullptr : t.Jg.FromHandle(h);
        if (group) {
            PutBackJg(t, *group, *saved);
            group->groupStyle = saved->groupStyle;
            group->jgSpace = saved->jgSpace;
            jg = group;
        } else if (jg) {
            PutBackJg(t, *jg, *saved);
        }
        // Its line is drawn again where the view shows it: the view holds it now, or held it
        // before the step removed it. An angle of another face stays out of the view.
        if (jg) {
            const bool removed = back[kJg].count(h) || back[kGroup].count(h);
            const bool inView = inViewSet.count(h) || (removed && CDesignRecord::Holds(record->viewParts, h));
            redrawn.push_back(h);
            if (inView)
                shownRods.push_back(jg);
        }
    }
    DelViewEntities(redrawn);
    AddViewRods(shownRods);
    for (const auto& [h, image] : images[kBent]) {
        if (CHuoQuJgPart* b = t.HuoQuJg.FromHandle(h))
            ReadInto(*b, image);
    }
    for (const auto& [h, image] : images[kPlate]) {
        if (CPlankPart* p = t.Plank.FromHandle(h)) {
            p->EmptyAttachPlankList();
            p->EmptyLsRefList();
            p->vertexList.Empty();
            ReadInto(*p, image);
        }
    }
    for (const auto& [h, image] : images[kJoint]) {
        if (CJoint* j = t.Joint.FromHandle(h)) {
            j->EmptyPartLists();
            ReadInto(*j, image);
        }
    }
    for (const auto& [h, image] : images[kFoot]) {
        if (CFootPlank* f = t.Foot.FromHandle(h)) {
            f->plankList.Empty();
            ReadInto(*f, image);
        }
    }
    if (!record->towerFields.empty())
        PutBackTowerFields(t, record->towerFields);
    // The bolt record has no anchor flag: a base plate's bolts put back get it again.
    for (CFootPlank& foot : t.Foot)
        foot.MarkAnchorBolts();

    // Last what the design made goes, each alone: nothing that was there before names it now.
    // A foot frees its own plates, so feet go before plates.
    std::vector<uint32_t> gone;
    for (int kind : { kBent, kPlate, kGroup, kJg, kBolt, kNode })
        gone.insert(gone.end(), made[kind].begin(), made[kind].end());
    DelViewEntities(gone);
    for (uint32_t h : made[kFoot])
        RemoveFoot(t, h);
    for (uint32_t h : made[kJoint])
        RemoveJoint(t, h);
    for (uint32_t h : made[kBent])
        RemoveHuoQuJg(t, h);
    for (uint32_t h : made[kPlate])
        RemovePlank(t, h);
    // A rod made under the handle of one of the other kind that came back (a conversion) hands
    // the pointers kept to it (bend datums of plates, the view set) to the one that came back.
    for (uint32_t h : made[kGroup]) {
        if (CGroupJgPart* g = t.GroupJg.FromHandle(h))
            RepointJg(t, g, t.Jg.FromHandle(h));
        RemoveGroupJg(t, h);
    }
    for (uint32_t h : made[kJg]) {
        if (CJgPart* jg = t.Jg.FromHandle(h))
            RepointJg(t, jg, t.GroupJg.FromHandle(h));
        RemoveJg(t, h);
    }
    for (uint32_t h : made[kBolt])
        RemoveLs(t, h);
    for (uint32_t h : made[kNode])
        RemoveNode(t, h);
    t.SetModified();
    return 1;
}
