// Undo of the reshaping steps: the saved copies and fields, the step record and its undo.
#include "model/tower/undo_reshape.h"

#include "model/tower/tower.h"
#include "model/tower/tower_delete_support.h"
#include "model/tower/view_items.h"

#include <algorithm>

namespace {

// A bolt reference as saved: the bolt by handle, so that a bolt deleted since is passed over.
struct SavedLsRef {
    uint32_t bolt = 0;
    uint32_t flagWord = 0;
    int32_t attr1 = 0;
    int32_t attr2 = 0;
};

// An angle as it stood at the save. The copy carries its end nodes by handle, and the bolt
// references sit beside it by handle too, so the restore looks up the objects that exist at undo
// time.
struct SavedJg {
    CUndoSavedJg copy;
    std::vector<SavedLsRef> refs;
};

// The list's references replaced by the saved ones; the bolts' reference counts follow.
void RestoreLsRefs(CTower& tower, CLsRefList* list, const std::vector<SavedLsRef>& refs)
{
    if (!list)
        return;
    // The handles are gathered first because deleting while walking the list would change it under
    // the loop.
    std::vector<uint32_t> current;
    for (CLsRef& ref : *list)
        if (ref.pLs)
            current.push_back(ref.pLs->handle);
    for (uint32_t h : current)
        list->DeleteByLsHandle(h);
    // Stops when the cursor cannot be deleted, otherwise a reference that will not go would keep
    // the loop running forever.
    while (list->GetNodeNum() > 0 && list->GetFirst()) // references without a bolt
        if (!list->DeleteCursor())
            break;
    // References are appended in saved order. With an empty refs the function only clears the
    // list, which is how the undo frees the bolts of an angle it is about to remove.
    for (const SavedLsRef& ref : refs)
        if (CLsPart* bolt = tower.Ls.FromHandle(ref.bolt))
            list->Append(bolt, ref.flagWord, ref.attr1, ref.attr2);
}

// The handle fields of each kind of object that CTower::ReplaceHandleRef rewrites, visited in a
// fixed order so that a field is found again by its index.
template <class Visit> void JgFields(CJgPart& jg, Visit&& visit)
{
    visit(jg.fatherJgHandle);
    visit(jg.mirXHandle);
    visit(jg.mirYHandle);
    visit(jg.mirZHandle);
    visit(jg.bentJgHandle);
    jg.VisitDesignHandles(visit);
}

template <class Visit> void NodeFields(CNode& node, Visit&& visit)
{
    visit(node.attachJg[0]);
    visit(node.attachJg[1]);
    visit(node.attachNode[0]);
    visit(node.attachNode[1]);
    visit(node.fatherJgHandle);
    visit(node.fatherNodeHandle);
    visit(node.mirXHandle);
    visit(node.mirYHandle);
    visit(node.mirZHandle);
    // The first link record is embedded in the node and the others hang from it, so each record's
    // fields take the indices after those of the record before it.
    for (CNodeLinkRec* rec = &node.linkRec; rec; rec = rec->next) {
        visit(rec->jointHandle);
        visit(rec->footHandle);
        for (uint32_t& plate : rec->plankHandle)
            visit(plate);
    }
}

template <class Visit> void PlankFields(CPlankPart& plate, Visit&& visit)
{
    visit(plate.datumNodeHandle);
    visit(plate.datumJgHandle);
}

template <class Visit> void JointFields(CJoint& joint, Visit&& visit)
{
    visit(joint.baseJgHandle1);
    visit(joint.baseJgHandle2);
    // The indices run on through both lists: after the two base angles (0 and 1), a joint with
    // three plates has them at 2 to 4 and its first angle entry at 5. An index therefore means the
    // same field only while the lists keep their lengths.
    for (CJointPartKey& entry : joint.plankList)
        visit(entry.handle);
    for (CJointPartKey& entry : joint.jgList)
        visit(entry.handle);
}

template <class Visit> void FootFields(CFootPlank& foot, Visit&& visit)
{
    visit(foot.baseJgHandle);
    visit(foot.secondJgHandle);
    visit(foot.baseNodeHandle);
    for (uint32_t& entry : foot.plankList)
        visit(entry);
}

} // namespace

void CReshapeRecord::SaveJg(const CJgPart& jg)
{
    // Only the first save of a handle counts, so the call must come before the step's first change
    // to the angle; later calls cannot overwrite that image with a half-changed one.
    if (!m_savedJgs.insert(jg.handle).second)
        return;
    // Held by shared pointer because the restore closure is copied along with the record when the
    // step finishes; the copies then share one saved angle.
    auto saved = std::make_shared<SavedJg>();
    saved->copy.Save(jg);
    if (jg.lsRefList)
        for (const CLsRef& ref : *jg.lsRefList)
            if (ref.pLs)
                saved->refs.push_back({ ref.pLs->handle, ref.GetFlagWord(), ref.attr1, ref.attr2 });
    m_restores.push_back([saved](CTower& tower, std::vector<uint32_t>& shown) {
        const CJgPart& copy = saved->copy.jg;
        const uint32_t h = copy.handle;
        CJgPart* jg = tower.Jg.FromHandle(h);
        if (!jg)
            jg = tower.GroupJg.FromHandle(h);
        if (!jg) {
            // Removed by the step: it comes back under its handle.
            jg = tower.Jg.Add(false);
            // The handle Add gave is put back after the copy, so that SetHandle starts from the
            // handle the list gave the object and moves it to the old one.
            const uint32_t appended = jg->handle;
            jg->CopyFrom(copy);
            jg->handle = appended;
            tower.Jg.SetHandle(jg, h);
        } else {
            jg->CopyFrom(copy);
        }
        // Set after the copy, by handle, so that the angle points at the nodes now in the tower.
        jg->startNode = tower.Node.FromHandle(saved->copy.startNodeHandle);
        jg->endNode = tower.Node.FromHandle(saved->copy.endNodeHandle);
        jg->modifiedFlag = &tower.m_bModified;
        RestoreLsRefs(tower, jg->lsRefList, saved->refs);
        jg->SetModified();
        // Reported to the caller, which draws these angles again once all restores have run.
        shown.push_back(h);
    });
}

void CReshapeRecord::SaveNodeLinks(const CNode& node)
{
    if (!m_savedNodes.insert(node.handle).second)
        return;
    const uint32_t h = node.handle;
    const uint32_t father = node.fatherJgHandle;
    const uint32_t attach0 = node.attachJg[0], attach1 = node.attachJg[1];
    m_restores.push_back([=](CTower& tower, std::vector<uint32_t>&) {
        if (CNode* n = tower.Node.FromHandle(h)) {
            n->fatherJgHandle = father;
            n->attachJg[0] = attach0;
            n->attachJg[1] = attach1;
        }
    });
}

void CReshapeRecord::SaveBentSegs(const CHuoQuJgPart& bent)
{
    if (!m_savedBents.insert(bent.handle).second)
        return;
    const uint32_t h = bent.handle;
    std::vector<uint32_t> segs;
    for (CJgPart* const& seg : bent.segList)
        if (seg)
            segs.push_back(seg->handle);
    // Restores run in reverse order of saving, so a segment removed by the step is found here only
    // if its SaveJg was called after this save. A segment not found is left out of the list.
    m_restores.push_back([h, segs](CTower& tower, std::vector<uint32_t>&) {
        CHuoQuJgPart* b = tower.HuoQuJg.FromHandle(h);
        if (!b)
            return;
        b->segList.Empty();
        for (uint32_t s : segs)
            if (CJgPart* jg = tower.Jg.FromHandle(s))
                b->segList.append(jg);
    });
}

void CReshapeRecord::SaveBoltDesign(const CLsPart& bolt)
{
    if (!m_savedBolts.insert(bolt.handle).second)
        return;
    const uint32_t h = bolt.handle;
    // The whole records: removing what the step made forgets the designs that named it (the
    // position style and the datum normal with the datum).
    const CLsPosPara pos = bolt.PosDesign();
    const CDesignVector norm = bolt.NormDesign();
    m_restores.push_back([=](CTower& tower, std::vector<uint32_t>&) {
        if (CLsPart* b = tower.Ls.FromHandle(h)) {
            b->SetDesignRecords(norm, pos);
        }
    });
}

// Covers bolts that use the angle as either position datum or as the datum of their normal. It has
// to run while the designs still name the angle, since the match is made on those fields.
void CReshapeRecord::SaveBoltsDesignedFrom(CTower& tower, uint32_t jgHandle)
{
    for (CLsPart& bolt : tower.Ls)
        if (bolt.PosDesign().datumJg1Handle == jgHandle || bolt.PosDesign().datumJg2Handle == jgHandle
            || static_cast<uint32_t>(bolt.NormDesign().hDatumPart) == jgHandle)
            SaveBoltDesign(bolt);
}

// Must run before the handle is rewritten, as it finds the fields by their present value. Fields
// are put back by index and not by the replacing handle, so one that already held that handle
// before the step is left alone.
void CReshapeRecord::SaveHandleRefs(CTower& tower, uint32_t h)
{
    // For every object holding h: its handle and the indices of the fields, set back to h.
    auto save = [&](auto list, auto fields) {
        for (auto& object : tower.*list) {
            // Filled in ascending order, which the binary search at restore relies on. For a foot
            // whose secondJgHandle alone is h, hits is {1}, and only the second field visited is
            // written back.
            std::vector<int> hits;
            int index = 0;
            fields(object, [&](uint32_t& field) {
                if (field == h)
                    hits.push_back(index);
                ++index;
            });
            if (hits.empty())
                continue;
            const uint32_t owner = object.handle;
            m_restores.push_back([=](CTower& t, std::vector<uint32_t>&) {
                auto* found = (t.*list).FromHandle(owner);
                if (!found)
                    return;
                int i = 0;
                fields(*found, [&](uint32_t& field) {
                    if (std::binary_search(hits.begin(), hits.end(), i))
                        field = h;
                    ++i;
                });
            });
        }
    };
    // The visitors are wrapped in lambdas because a function template cannot itself be passed as
    // an argument.
    save(&CTower::Jg, [](CJgPart& o, auto&& v) { JgFields(o, v); });
    save(&CTower::Node, [](CNode& o, auto&& v) { NodeFields(o, v); });
    save(&CTower::Plank, [](CPlankPart& o, auto&& v) { PlankFields(o, v); });
    save(&CTower::Joint, [](CJoint& o, auto&& v) { JointFields(o, v); });
    save(&CTower::Foot, [](CFootPlank& o, auto&& v) { FootFields(o, v); });
}

void CReshapeRecord::KeepOrder(CTower& tower)
{
    m_jgOrder.clear();
    for (const CJgPart& jg : tower.Jg)
        m_jgOrder.push_back(jg.handle);
}

std::vector<uint32_t> CReshapeRecord::Restore(CTower& tower) const
{
    // Taken before the restores, so that afterwards the angles that came back can be told from
    // those that were there all along.
    std::set<uint32_t> missing;
    for (uint32_t h : m_jgOrder) {
        if (!tower.Jg.FromHandle(h))
            missing.insert(h);
    }
    std::vector<uint32_t> shown;
    // Newest first, so where two saves touch the same field the older value is written last and
    // stands.
    for (auto it = m_restores.rbegin(); it != m_restores.rend(); ++it)
        (*it)(tower, shown);
    std::set<uint32_t> back;
    for (uint32_t h : missing) {
        if (tower.Jg.FromHandle(h))
            back.insert(h);
    }
    // Restored angles were appended at the end of the list: with a saved order of 5, 7, 9 and 7
    // removed, the list reads 5, 9, 7 here, and 7 is passed on as the one to place.
    vek::towerdel::PutInPlace(tower.Jg, m_jgOrder, back);
    return shown;
}

namespace {

template <class T> void CollectHandles(const CHandleList<T>& list, std::set<uint32_t>& out)
{
    for (const T& object : list)
        out.insert(object.handle);
}

std::set<uint32_t> MemberAndNodeHandles(CTower& tower)
{
    std::set<uint32_t> handles;
    CollectHandles(tower.Jg, handles);
    CollectHandles(tower.GroupJg, handles);
    CollectHandles(tower.Node, handles);
    return handles;
}

} // namespace

CReshapeUndoStep::CReshapeUndoStep(CTower& tower, CUndoBuffers& buffers)
    : m_tower(tower)
    , m_buffers(buffers)
    , m_step(UNDO_RESHAPE_JGS, buffers)
    , m_before(MemberAndNodeHandles(tower))
{
    // Taken at construction, before the step can remove an angle and lose its position.
    m_record.KeepOrder(tower);
}

void CReshapeUndoStep::Finish()
{
    if (m_done)
        return;
    m_done = true;
    // The angles and nodes that appeared during the step, in handle order (the order made).
    for (uint32_t h : MemberAndNodeHandles(m_tower))
        if (!m_before.count(h))
            m_step.AddHandle(h);
    // One record is pushed for each finished step, because the undo pops one record for each step
    // it takes back. Abandon pushes none, which keeps the two in pace.
    m_buffers.reshapes.Push(std::make_shared<CReshapeRecord>(m_record));
    m_step.Finish();
}

void CReshapeUndoStep::Abandon()
{
    if (m_done)
        return;
    m_done = true;
    m_step.Abandon();
}

int UndoReshapeJgs(CUndoBuffers& buffers)
{
    CTower* tower = CTower::GetCurTower();
    std::vector<uint32_t> created;
    // Without a current tower the pop is not reached, so the step stays in the buffers.
    if (!tower || !PopStepHandles(buffers, created))
        return 0;
    std::shared_ptr<CReshapeRecord> record;
    if (!buffers.reshapes.Pop(record) || !record)
        return 0;

    // What the step made goes first, without its dependants: the bolts it took over go back to
    // the saved angles below. A combined angle goes before its sub-angles.
    for (uint32_t h : created) {
        vek::towerdel::DelViewEntity(h);
        if (CJgPart* jg = tower->GroupJg.FromHandle(h)) {
            // Emptying the reference list first releases the bolts, so their counts have dropped
            // before the angle goes.
            RestoreLsRefs(*tower, jg->lsRefList, {});
            tower->DispPartSet.DeleteByHandle(h);
            vek::towerdel::RemoveGroupJg(*tower, h);
        }
    }
    // The display entities of these handles already went in the first pass, which ran over every
    // created handle.
    for (uint32_t h : created) {
        if (CJgPart* jg = tower->Jg.FromHandle(h)) {
            RestoreLsRefs(*tower, jg->lsRefList, {});
            tower->DispPartSet.DeleteByHandle(h);
            vek::towerdel::RemoveJg(*tower, h);
        } else if (tower->Node.FromHandle(h)) {
            tower->DispNodeSet.DeleteByHandle(h);
            vek::towerdel::RemoveNode(*tower, h);
        }
    }
    // Runs after the created objects are gone, so the saved bolt references are added back once
    // the new angles have let go of the bolts.
    for (uint32_t h : record->Restore(*tower)) {
        // The old drawing goes before the angle is added again, or it would be shown twice. The
        // angle is looked up by handle because a restored one may be a new object.
        vek::towerdel::DelViewEntity(h);
        CJgPart* jg = tower->Jg.FromHandle(h);
        if (!jg)
            jg = tower->GroupJg.FromHandle(h);
        if (jg)
            AddViewRod(jg);
    }
    // Taking a step back is itself a change to the model, so the tower is marked modified.
    tower->m_bModified = 1;
    return 1;
}
