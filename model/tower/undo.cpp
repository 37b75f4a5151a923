// Undo of created nodes and angles: recording steps and taking them back in the current tower.
#include "model/tower/undo.h"

#include "model/tower/tower.h"
#include "model/tower/tower_delete_support.h"
#include "model/tower/undo_design.h"
#include "model/tower/undo_reshape.h"
#include "model/tower/view_items.h"

#include <map>
#include <memory>
#include <set>

using namespace vek::towerdel;

CUndoSavedJg& CUndoSavedJg::CopyFrom(const CUndoSavedJg& other)
{
    jg.CopyFrom(other.jg);
    startNodeHandle = other.startNodeHandle;
    endNodeHandle = other.endNodeHandle;
    return *this;
}

void CUndoSavedJg::Save(const CJgPart& source)
{
    jg.CopyFrom(source);
    startNodeHandle = source.startNode ? source.startNode->handle : 0;
    endNodeHandle = source.endNode ? source.endNode->handle : 0;
}

void CUndoBuffers::Empty()
{
    ++generation;
    ++emptyings;
    kinds.Empty();
    handles.Empty();
    savedNodes.Empty();
    savedJgs.Empty();
    savedCounts.Empty();
    reshapes.Empty();
    designs.Empty();
}

void CUndoBuffers::OnViewUpdate()
{
    Empty();
    kinds.SetCapacity(100);
    handles.SetCapacity(400);
    savedCounts.SetCapacity(200);
    reshapes.SetCapacity(100);
    designs.SetCapacity(100);
}

CUndoBuffers& UndoBuffers()
{
    static CUndoBuffers buffers;
    return buffers;
}

CUndoStep::CUndoStep(int32_t kind, CUndoBuffers& buffers)
    : m_buffers(buffers)
    , m_kind(kind)
{
    m_droppedAtStart[0] = m_buffers.kinds.GetDroppedCount();
    m_droppedAtStart[1] = m_buffers.handles.GetDroppedCount();
    m_droppedAtStart[2] = m_buffers.savedNodes.GetDroppedCount() + m_buffers.savedJgs.GetDroppedCount();
    m_droppedAtStart[3] = m_buffers.savedCounts.GetDroppedCount();
    ++m_buffers.generation;
    m_buffers.kinds.Push(kind);
}

void CUndoStep::DropLastHandles(int32_t n)
{
    int32_t h = 0;
    for (; n > 0 && m_handles > 0 && m_buffers.handles.Pop(h); --n)
        --m_handles;
}

void CUndoStep::Abandon()
{
    if (m_finished)
        return;
    m_finished = true;
    DropLastHandles(m_handles);
    // A full ring drops its oldest entries, so the newest kind is still this step's.
    int32_t kind = 0;
    m_buffers.kinds.Pop(kind);
}

void CUndoStep::AddHandle(uint32_t h)
{
    m_buffers.handles.Push(static_cast<int32_t>(h));
    ++m_handles;
}

void CUndoStep::SaveNode(const CNode& node)
{
    m_buffers.savedNodes.Push(node);
    ++m_nodes;
}

void CUndoStep::SaveJg(const CJgPart& jg)
{
    CUndoSavedJg saved;
    saved.Save(jg);
    m_buffers.savedJgs.Push(saved);
    ++m_jgs;
}

void CUndoStep::Finish()
{
    if (m_finished)
        return;
    m_finished = true;
    m_buffers.handles.Push(m_handles);
    if (m_kind == UNDO_NEW_NODES_AND_JGS) {
        m_buffers.savedCounts.Push(m_nodes);
        m_buffers.savedCounts.Push(m_jgs);
    }
    KeepConsistent();
}

void CUndoStep::KeepConsistent()
{
    CUndoBuffers& b = m_buffers;
    const bool copiesDropped = b.savedNodes.GetDroppedCount() + b.savedJgs.GetDroppedCount() != m_droppedAtStart[2]
        || b.savedCounts.GetDroppedCount() != m_droppedAtStart[3];
    const bool handlesDropped = b.handles.GetDroppedCount() != m_droppedAtStart[1];
    const bool kindDropped = b.kinds.GetDroppedCount() != m_droppedAtStart[0];
    if (!copiesDropped && !handlesDropped)
        return;
    // The step's own record must be whole: its kind, its count and all its handles.
    const int32_t ownEntries = m_handles + 1;
    if (copiesDropped || b.kinds.GetCount() == 0 || b.handles.GetCount() < ownEntries
        || (kindDropped && b.kinds.GetCount() == 0)) {
        b.Empty();
        return;
    }
    // Walk the records from the newest: count, then that many handles. The records that are
    // still whole stay, with their kinds; the cut one below them and everything older go.
    int32_t whole = 0;
    int32_t used = 0;
    const int32_t total = b.handles.GetCount();
    while (used < total && whole < b.kinds.GetCount()) {
        const int32_t count = *b.handles.PeekAt(used);
        if (count < 0 || used + 1 + count > total)
            break;
        used += 1 + count;
        ++whole;
    }
    b.handles.DropOldest(total - used);
    b.kinds.DropOldest(b.kinds.GetCount() - whole);
}

bool PopStepHandles(CUndoBuffers& buffers, std::vector<uint32_t>& out)
{
    int32_t count = 0;
    if (!buffers.handles.Pop(count))
        return false;
    for (int32_t i = 0; i < count; ++i) {
        int32_t h = 0;
        if (!buffers.handles.Pop(h))
            break;
        out.push_back(static_cast<uint32_t>(h));
    }
    return true;
}

namespace {

// A saved node gives the live node with its handle back its father angle.
bool RestoreNode(CTower& tower, const CNode& saved)
{
    CNode* node = tower.Node.FromHandle(saved.handle);
    if (!node)
        return false;
    node->fatherJgHandle = saved.fatherJgHandle;
    AddViewNode(node);
    return true;
}

// A saved angle comes back as it was. One still in the tower (a member the step cut, a sub-angle
// it moved) takes its saved fields in place and keeps its kind, bolts and sub-angles; one no
// longer there comes back under its former handle. The end nodes are found by handle.
void RestoreJg(CTower& tower, const CUndoSavedJg& saved)
{
    const uint32_t h = saved.jg.handle;
    CJgPart* jg = h >= kFirstHandle ? tower.Jg.FromHandle(h) : nullptr;
    if (!jg && h >= kFirstHandle)
        jg = tower.GroupJg.FromHandle(h);
    if (jg) {
        jg->CopyFrom(saved.jg);
    } else {
        jg = tower.Jg.Add(false);
        const uint32_t appended = jg->handle;
        jg->CopyFrom(saved.jg);
        jg->handle = appended;
        tower.Jg.SetHandle(jg, h);
    }
    jg->startNode = tower.Node.FromHandle(saved.startNodeHandle);
    jg->endNode = tower.Node.FromHandle(saved.endNodeHandle);
    jg->modifiedFlag = &tower.m_bModified;
    jg->SetModified();
    DelViewEntity(h);
    AddViewRod(jg);
}

// An object the step made goes alone: what it rests on was saved and is put back, and nothing
// that existed before the step depends on it. A combined angle takes its sub-angles along.
void TakeBackMadeObject(CTower& tower, uint32_t h)
{
    if (!tower.DispNodeSet.DeleteByHandle(h))
        tower.DispPartSet.DeleteByHandle(h);
    if (CJgPart* jg = tower.Jg.FromHandle(h); jg && MayRemove(tower, *jg)) {
        RemoveJg(tower, h);
    } else if (CGroupJgPart* group = tower.GroupJg.FromHandle(h); group && MayRemove(tower, *group)) {
        const uint32_t sons[4] = { group->sonJgHandle[0], group->sonJgHandle[1], group->sonJgHandle[2],
            group->sonJgHandle[3] };
        for (uint32_t son : sons) {
            if (son >= kFirstHandle) {
                tower.DispPartSet.DeleteByHandle(son);
                DelViewEntity(son);
                RemoveJg(tower, son);
            }
        }
        RemoveGroupJg(tower, h);
    } else if (CNode* node = tower.Node.FromHandle(h); node && MayRemove(tower, *node)) {
        RemoveNode(tower, h);
    }
    DelViewEntity(h);
}

// Whether something the step did not make rests on the object h it made: a rod ending at the
// node, a node attached to it or mirrored from it, a design at it; for an angle a node on it or
// attached to it, a rod mirrored from it, a bolt, a plate on it, a bent or combined angle holding
// it. Such an object stays when its step is taken back, so that undo never takes later work with it.
bool OthersRestOn(CTower& tower, uint32_t h, const std::set<uint32_t>& made)
{
    auto other = [&made](const CPart& part) { return !made.count(part.handle); };
    if (const CNode* node = tower.Node.FromHandle(h)) {
        for (const CNodeLinkRec* rec = &node->linkRec; rec; rec = rec->next) {
            if (rec->jointHandle >= kFirstHandle || rec->footHandle >= kFirstHandle)
                return true;
            for (uint32_t plate : rec->plankHandle)
                if (plate >= kFirstHandle)
                    return true;
        }
        for (CJgPart& jg : tower.Jg)
            if (other(jg)
                && ((jg.startNode && jg.startNode->handle == h) || (jg.endNode && jg.endNode->handle == h)))
                return true;
        for (CGroupJgPart& g : tower.GroupJg)
            if (other(g)
                && ((g.startNode && g.startNode->handle == h) || (g.endNode && g.endNode->handle == h)))
                return true;
        for (CNode& n : tower.Node)
            if (other(n) && (n.attachNode[0] == h || n.attachNode[1] == h || n.fatherNodeHandle == h))
                return true;
        for (CPlankPart& plate : tower.Plank)
            if (plate.datumNodeHandle == h)
                return true;
        return false;
    }
    CJgPart* jg = tower.Jg.FromHandle(h);
    if (!jg)
        jg = tower.GroupJg.FromHandle(h);
    if (!jg)
        return false;
    if ((jg->lsRefList && jg->lsRefList->GetNodeNum() > 0) || jg->bentJgHandle >= kFirstHandle)
        return true;
    for (CNode& n : tower.Node)
        if (other(n) && (n.attachJg[0] == h || n.attachJg[1] == h || (n.fatherJgHandle == h && n.handle > h)))
            return true;
    for (CJgPart& r : tower.Jg)
        if (other(r) && r.fatherJgHandle == h && !(r.classFlags & JG_CLASS_SON))
            return true;
    for (CGroupJgPart& g : tower.GroupJg)
        if (other(g) && g.fatherJgHandle == h)
            return true;
    for (CPlankPart& plate : tower.Plank)
        if (plate.datumJgHandle == h)
            return true;
    return false;
}

} // namespace

void TakeBackMadeObjects(CTower& tower, const std::vector<uint32_t>& created)
{
    const std::set<uint32_t> made(created.begin(), created.end());
    std::set<uint32_t> gone;
    for (uint32_t h : created) {
        if (!OthersRestOn(tower, h, made) && (tower.Node.FromHandle(h) || tower.FromRodHandle(h))) {
            TakeBackMadeObject(tower, h);
            if (!tower.Node.FromHandle(h) && !tower.FromRodHandle(h))
                gone.insert(h);
        }
    }
    auto let = [&gone](uint32_t& handle) {
        if (gone.count(handle))
            handle = 0;
    };
    for (CNode& n : tower.Node) {
        let(n.fatherJgHandle);
        let(n.mirXHandle);
        let(n.mirYHandle);
        let(n.mirZHandle);
    }
    auto rods = [&](auto& list) {
        for (auto& r : list) {
            let(r.mirXHandle);
            let(r.mirYHandle);
            let(r.mirZHandle);
        }
    };
    rods(tower.Jg);
    rods(tower.GroupJg);
    tower.SetModified();
}

int UndoNewNodes(CUndoBuffers& buffers)
{
    CTower* tower = CTower::GetCurTower();
    std::vector<uint32_t> created;
    if (!tower || !PopStepHandles(buffers, created))
        return 0;
    TakeBackMadeObjects(*tower, created);
    return 1;
}

int UndoNewJgs(CUndoBuffers& buffers)
{
    CTower* tower = CTower::GetCurTower();
    std::vector<uint32_t> created;
    if (!tower || !PopStepHandles(buffers, created))
        return 0;
    TakeBackMadeObjects(*tower, created);
    return 1;
}

int UndoNewNodesAndJgs(CUndoBuffers& buffers)
{
    CTower* tower = CTower::GetCurTower();
    std::vector<uint32_t> created;
    if (!tower || !PopStepHandles(buffers, created))
        return 0;

    int32_t jgCount = -1;
    int32_t nodeCount = -1;
    if (buffers.savedCounts.GetCount() >= 2) {
        buffers.savedCounts.Pop(jgCount);
        buffers.savedCounts.Pop(nodeCount);
    }
    if (nodeCount < 0 || jgCount < 0) {
        // A step recorded without its copy counts: what it made goes, each object alone, then
        // at most four node and angle pairs come back.
        for (uint32_t h : created)
            TakeBackMadeObject(*tower, h);
        CNode node;
        CUndoSavedJg saved;
        for (int i = 0; i < 4 && buffers.savedNodes.Pop(node); ++i) {
            if (!RestoreNode(*tower, node))
                break;
            if (!buffers.savedJgs.Pop(saved))
                break;
            RestoreJg(*tower, saved);
        }
        return 1;
    }

    // Exactly the copies this step saved, newest first.
    std::vector<std::unique_ptr<CNode>> nodes;
    for (int32_t i = 0; i < nodeCount; ++i) {
        auto node = std::make_unique<CNode>();
        if (!buffers.savedNodes.Pop(*node))
            break;
        nodes.push_back(std::move(node));
    }
    std::vector<std::unique_ptr<CUndoSavedJg>> jgs;
    std::set<uint32_t> savedJgs;
    for (int32_t i = 0; i < jgCount; ++i) {
        auto saved = std::make_unique<CUndoSavedJg>();
        if (!buffers.savedJgs.Pop(*saved))
            break;
        savedJgs.insert(saved->jg.handle);
        jgs.push_back(std::move(saved));
    }

    // What the step made goes, and only that: the members it cut are among its handles as well
    // and come back from their copies, with the nodes whose father angle it changed.
    std::set<uint32_t> made;
    for (uint32_t h : created) {
        if (!savedJgs.count(h))
            made.insert(h);
    }
    for (uint32_t h : created) {
        if (made.count(h))
            TakeBackMadeObject(*tower, h);
    }
    // The oldest copy of a node is the state before the step: it is put back last.
    for (const auto& node : nodes)
        RestoreNode(*tower, *node);
    for (const auto& saved : jgs)
        RestoreJg(*tower, *saved);
    tower->SetModified();
    return 1;
}

namespace {

std::map<int32_t, std::function<void(CUndoBuffers&)>>& KindHandlers()
{
    static std::map<int32_t, std::function<void(CUndoBuffers&)>> handlers;
    return handlers;
}

} // namespace

void SetUndoKindHandler(int32_t kind, std::function<void(CUndoBuffers&)> handler)
{
    if (handler)
        KindHandlers()[kind] = std::move(handler);
    else
        KindHandlers().erase(kind);
}

int32_t UndoLastStep(CUndoBuffers& buffers)
{
    int32_t kind = 0;
    if (!buffers.kinds.Pop(kind))
        return -1;
    // Whatever the step takes back, the records compared before no longer stand for the tower.
    ForgetComparedRecords();
    switch (kind) {
    case UNDO_NEW_NODES:
        UndoNewNodes(buffers);
        break;
    case UNDO_NEW_JGS:
        UndoNewJgs(buffers);
        break;
    case UNDO_NEW_NODES_AND_JGS:
        UndoNewNodesAndJgs(buffers);
        break;
    case UNDO_RESHAPE_JGS:
        UndoReshapeJgs(buffers);
        break;
    case UNDO_DESIGN:
        UndoDesignStep(buffers);
        break;
    default:
        if (auto it = KindHandlers().find(kind); it != KindHandlers().end())
            it->second(buffers);
        break;
    }
    return kind;
}
