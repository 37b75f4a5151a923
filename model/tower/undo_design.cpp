// Undo of the connection designs: images of the model before a design, the difference after it, and
// putting that difference back.
#include "model/tower/undo_design.h"

#include "model/tower/made_segments.h"
#include "model/tower/tower.h"
#include "model/tower/tower_delete_support.h"
#include "model/tower/view_items.h"
#include "platform/archive.h"

#include <algorithm>
#include <cstdio>
#include <cstring>
#include <span>
#include <string>
#include <map>
#include <set>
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

// The archive's buffer has room for a file (4 KiB at least): an image of every object of a large
// tower kept at that size took half a gigabyte at 20,000 angles, and the heap grew so fragmented
// that taking an image cost more than the design. Each image keeps only its bytes.
template <class T> Bytes Record(T& object)
{
    CArchive ar(CArchive::store);
    object.Serialize(ar);
    Bytes bytes = ar.TakeBytes();
    bytes.shrink_to_fit();
    return bytes;
}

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
// its bolt references, is not written) and what the record leaves out.
Bytes JgImage(CJgPart& jg)
{
    Bytes bytes = Record(jg);
    auto add = [&bytes](const void* p, size_t n) {
        const auto* b = static_cast<const uint8_t*>(p);
        bytes.insert(bytes.end(), b, b + n);
    };
    add(&jg.startLocked, sizeof jg.startLocked);
    add(&jg.endLocked, sizeof jg.endLocked);
    add(&jg.placeStyle, sizeof jg.placeStyle);
    if (jg.lsRefList) {
        for (const CLsRef& ref : *jg.lsRefList) {
            const uint32_t bolt = ref.pLs ? ref.pLs->handle : 0;
            add(&bolt, sizeof bolt);
            add(&ref.attr1, sizeof ref.attr1);
            add(&ref.posFlag, sizeof ref.posFlag);
        }
    }
    bytes.shrink_to_fit();
    return bytes;
}

Bytes GroupImage(CGroupJgPart& g)
{
    Bytes bytes = JgImage(static_cast<CJgPart&>(g));
    const auto* style = reinterpret_cast<const uint8_t*>(&g.groupStyle);
    bytes.insert(bytes.end(), style, style + sizeof g.groupStyle);
    const auto* space = reinterpret_cast<const uint8_t*>(&g.jgSpace);
    bytes.insert(bytes.end(), space, space + sizeof g.jgSpace);
    return bytes;
}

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
// put one back (nodes and angles as copies, the others as their records).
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
    std::set<uint32_t> viewNodes, viewParts;
    // The tower's own fields; after Finish empty when the step left them as they were.
    Bytes towerFields;

    template <class T> static void Order(const CHandleList<T>& list, std::vector<uint32_t>& out)
    {
        out.reserve(list.GetNodeNum());
        for (const T& object : list)
            out.push_back(object.handle);
    }

    // The images of every object, and with `copies` what puts nodes and angles back.
    void Take(CTower& tower, bool copies)
    {
        towerFields = TowerFieldsImage(tower);
        if (copies) {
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
                    viewNodes.insert(n->handle);
            for (CPart* const& part : tower.DispPartSet)
                if (part)
                    viewParts.insert(part->handle);
        }
        for (CNode& n : tower.Node) {
            images[kNode][n.handle] = Record(n);
            if (!copies)
                continue;
            auto copy = std::make_shared<CNode>();
            copy->CopyFrom(n);
            nodes[n.handle] = copy;
        }
        for (CLsPart& b : tower.Ls)
            images[kBolt][b.handle] = Record(b);
        for (CJgPart& jg : tower.Jg) {
            images[kJg][jg.handle] = JgImage(jg);
            if (!copies)
                continue;
            auto saved = std::make_shared<SavedJg>();
            Keep(*saved, jg);
            jgs[jg.handle] = saved;
        }
        for (CGroupJgPart& g : tower.GroupJg) {
            images[kGroup][g.handle] = GroupImage(g);
            if (!copies)
                continue;
            auto saved = std::make_shared<SavedJg>();
            Keep(*saved, g);
            saved->groupStyle = g.groupStyle;
            saved->jgSpace = g.jgSpace;
            jgs[g.handle] = saved;
        }
        for (CHuoQuJgPart& b : tower.HuoQuJg)
            images[kBent][b.handle] = Record(b);
        for (CPlankPart& p : tower.Plank)
            images[kPlate][p.handle] = Record(p);
        for (CJoint& j : tower.Joint)
            images[kJoint][j.handle] = Record(j);
        for (CFootPlank& f : tower.Foot)
            images[kFoot][f.handle] = Record(f);
    }

    // Keeps of this (the state before) only what differs from `after`, and notes what `after`
    // holds that this does not; true when anything differs.
    bool KeepDifference(const CDesignRecord& after)
    {
        bool any = false;
        if (towerFields == after.towerFields)
            towerFields.clear();
        else
            any = true;
        for (int k = 0; k < kKinds; ++k) {
            for (const auto& entry : after.images[k]) {
                if (!images[k].count(entry.first)) {
                    made[k].push_back(entry.first);
                    any = true;
                }
            }
            for (auto it = images[k].begin(); it != images[k].end();) {
                auto now = after.images[k].find(it->first);
                if (now == after.images[k].end() || now->second != it->second) {
                    any = true;
                    ++it;
                    continue;
                }
                if (k == kNode)
                    nodes.erase(it->first);
                if (k == kJg || k == kGroup)
                    jgs.erase(it->first);
                it = images[k].erase(it);
            }
        }
        return any;
    }

    // The record of the layout the images were written in.
    std::string layout;
};

namespace {

// Nested designs record nothing of their own, nor nested commands.
int g_openSteps = 0;
int g_openCommands = 0;

// The image of the tower before a step, with what puts its objects back; null for a model whose
// records cannot be written (a reference without its object): such a step is not recorded.
std::unique_ptr<CDesignRecord> TakeBefore(CTower& tower, const char* layoutVersion)
{
    auto before = std::make_unique<CDesignRecord>();
    before->layout = layoutVersion;
    try {
        LayoutScope layout(tower, layoutVersion);
        before->Take(tower, true);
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
        return !before.images[kNode].count(h) && !before.images[kJg].count(h) && !before.images[kGroup].count(h)
            && !before.images[kBent].count(h);
    });
}

// Compares the tower with the image taken before the step and records the difference as one
// step; false when nothing differs (or the tower cannot be written).
bool RecordDifference(CTower& tower, std::unique_ptr<CDesignRecord> before, CUndoBuffers& buffers)
{
    if (!before)
        return false;
    GiveMadeTheirSegment(tower, *before);
    CDesignRecord after;
    try {
        LayoutScope layout(tower, before->layout.c_str());
        after.Take(tower, false);
    } catch (...) {
        return false;
    }
    if (!before->KeepDifference(after))
        return false;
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
    m_before = TakeBefore(tower, layoutVersion);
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
    m_recorded = RecordDifference(m_tower, std::move(m_before), m_buffers);
}

CCommandUndoStep::CCommandUndoStep(CTower* tower, const char* layoutVersion, CUndoBuffers& buffers)
    : m_tower(tower)
    , m_buffers(buffers)
    , m_generation(buffers.generation)
    , m_emptyings(buffers.emptyings)
{
    if (g_openCommands++ > 0 || !tower)
        return;
    m_before = TakeBefore(*tower, layoutVersion);
}

CCommandUndoStep::~CCommandUndoStep()
{
    Finish();
    --g_openCommands;
}

void CCommandUndoStep::Finish()
{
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

int UndoDesignStep(CUndoBuffers& buffers)
{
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
        if (record->viewNodes.count(n->handle))
            AddViewNode(n);
    }
    for (const auto& [h, image] : images[kBolt]) {
        if (CLsPart* b = t.Ls.FromHandle(h))
            ReadInto(*b, image);
    }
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
            const bool inView = t.DispPartSet.FromHandle(h) || (removed && record->viewParts.count(h));
            DelViewEntity(h);
            if (inView)
                AddViewRod(jg);
        }
    }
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
    for (uint32_t h : made[kFoot])
        RemoveFoot(t, h);
    for (uint32_t h : made[kJoint])
        RemoveJoint(t, h);
    for (uint32_t h : made[kBent]) {
        DelViewEntity(h);
        RemoveHuoQuJg(t, h);
    }
    for (uint32_t h : made[kPlate]) {
        DelViewEntity(h);
        RemovePlank(t, h);
    }
    // A rod made under the handle of one of the other kind that came back (a conversion) hands
    // the pointers kept to it (bend datums of plates, the view set) to the one that came back.
    for (uint32_t h : made[kGroup]) {
        DelViewEntity(h);
        if (CGroupJgPart* g = t.GroupJg.FromHandle(h))
            RepointJg(t, g, t.Jg.FromHandle(h));
        RemoveGroupJg(t, h);
    }
    for (uint32_t h : made[kJg]) {
        DelViewEntity(h);
        if (CJgPart* jg = t.Jg.FromHandle(h))
            RepointJg(t, jg, t.GroupJg.FromHandle(h));
        RemoveJg(t, h);
    }
    for (uint32_t h : made[kBolt]) {
        DelViewEntity(h);
        RemoveLs(t, h);
    }
    for (uint32_t h : made[kNode]) {
        DelViewEntity(h);
        RemoveNode(t, h);
    }
    t.SetModified();
    return 1;
}
