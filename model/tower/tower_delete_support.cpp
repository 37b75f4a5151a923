// Removing one object from its tower list after dropping every pointer the model keeps to it.
#include "model/tower/tower_delete_support.h"

#include "model/tower/view_items.h"
#include "platform/exceptions.h"

namespace vek::towerdel {

namespace {

    // Removes the entries the predicate picks.
    template <class T, class Pred> void EraseIf(CHandleList<T>& list, Pred picked)
    {
        // The node count bounds the walk to one pass more than there are entries (three entries
        // give at most four), so the loop ends even if the cursor never yields null.
        int32_t guard = list.GetNodeNum();
        for (T* entry = list.GetFirst(); entry && guard-- >= 0;) {
            if (picked(*entry)) {
                // The head test has to come before the deletion, while the entry still exists. It
                // relies on GetByIndex leaving the cursor alone, as DeleteCursor removes whatever
                // the cursor stands on.
                const bool wasHead = list.GetByIndex(0) == entry;
                list.DeleteCursor();
                // After the head goes the cursor already stands on the new head.
                entry = wasHead ? list.GetCursor() : list.GetNext();
            } else {
                entry = list.GetNext();
            }
        }
    }

    // Removes the entries of a value list that hold exactly this pointer. Compares pointers only,
    // so entries that point at objects freed elsewhere are never read.
    template <class P> void ErasePointer(CHandleList<P*>& list, const void* target)
    {
        // A null target would match null entries in the list, so nothing is erased for it.
        if (target)
            EraseIf(list, [target](P* entry) { return static_cast<const void*>(entry) == target; });
    }

    void ForgetPart(CTower& tower, const CPart* part)
    {
        if (tower.m_pEditPart == part)
            tower.m_pEditPart = nullptr;
    }

    // A rod (angle or combined angle) that is about to be freed.
    void ForgetJg(CTower& tower, CJgPart* jg)
    {
        // The places cleared here hold raw addresses, not handles, so this must run while the rod
        // is still alive. Handle fields that name it are dealt with after the deletion.
        ForgetPart(tower, jg);
        // ErasePointer compares plain addresses, so the rod is first converted to the pointer type
        // that the set stores.
        ErasePointer(tower.DispPartSet, static_cast<CPart*>(jg));
        for (CHuoQuJgPart& bent : tower.HuoQuJg)
            ErasePointer(bent.segList, jg);
        // Looks through Bends() and asks for EditBends() only on a match, so plates not bent on
        // this rod are not opened for writing.
        auto unbend = [jg](CPlankPart& plate) {
            for (int i = 0; i < 2; ++i) {
                if (plate.Bends().huoQuDatum[i].jg == jg)
                    plate.EditBends().huoQuDatum[i].jg = nullptr;
            }
        };
        if (CDeletionBatch* batch = CDeletionBatch::For(tower)) {
            for (CPlankPart* plate : batch->PlatesBentOn(jg))
                unbend(*plate);
            // The batch has already named the plates concerned, which makes the scan of the whole
            // plate list needless.
            return;
        }
        for (CPlankPart& plate : tower.Plank)
            unbend(plate);
    }

    // Returns 0 when the list has no such handle or the permission is refused, otherwise what the
    // list reports. Cascades can therefore call RemoveJg and RemoveGroupJg with the same handle
    // and add up both results: the list that does not hold it adds 0.
    template <class T>
    int RemoveChecked(CTower& tower, CHandleList<T>& list, uint32_t h, void (*forget)(CTower&, T*),
                      HandleRefs refs = HandleRefs::forget)
    {
        T* object = list.FromHandle(h);
        if (!object)
            return 0;
        // Tested before anything is forgotten, so that a part which has to stay keeps every
        // pointer to it.
        if (!MayRemove(tower, *object)) {
            tower.SetModified(1); // the list marks the model before its permission test
            return 0;
        }
        // The callback reads the object and its handle, so it must come before DeleteByHandle.
        forget(tower, object);
        const int removed = list.DeleteByHandle(h);
        // A part that took over the handle (a conversion keeps it) is still named by it.
        if (removed && refs == HandleRefs::forget && !tower.FromHandle(h))
            ForgetHandle(tower, h);
        return removed;
    }

    // Each takes the test of a handle that is gone.
    template <class Gone> void Clear(uint32_t& field, const Gone& gone)
    {
        if (gone(field))
            field = 0;
    }

    template <class Gone> void EraseHandle(CHandleList<uint32_t>* list, const Gone& gone)
    {
        if (list)
            EraseIf(*list, [&gone](uint32_t entry) { return gone(entry); });
    }
    // Drops the whole entry instead of zeroing its handle, so no empty key is left in the joint's
    // list.
    template <class Gone> void EraseKey(CHandleList<CJointPartKey>& list, const Gone& gone)
    {
        EraseIf(list, [&gone](const CJointPartKey& entry) { return gone(entry.handle); });
    }

    // A direction taken from a part that is gone stays as it is, typed in.
    template <class Gone> void ForgetVectorDatum(CDesignVector& design, const Gone& gone)
    {
        // The datum is stored signed; the cast lets it take the same test as the unsigned handle
        // fields.
        if (!gone(static_cast<uint32_t>(design.hDatumPart)))
            return;
        design.hDatumPart = 0;
        design.bManual = 1;
    }

    // A leg normal designed in the plane of a rod that is gone stays as it is, typed in: the
    // design named no rod afterwards, and the data check reported it.
    template <class Gone> void ForgetNormReference(CJgPart& jg, bool xLeg, const Gone& gone)
    {
        const CJgNormPara& design = xLeg ? jg.NormXDesign() : jg.NormYDesign();
        // A normal already marked specified or byOtherWing is left as it is, even if its reference
        // rod is gone.
        if (!gone(design.refJgHandle) || design.specified || design.byOtherWing)
            return;
        (xLeg ? jg.EditNormXDesign() : jg.EditNormYDesign()).specified = 1;
    }

    template <class Gone> void ForgetInRod(CJgPart& jg, const Gone& gone)
    {
        // Both leg normals come first because they are recognised by refJgHandle. The clearing of
        // design handles further down could zero that field, and the normal would then no longer
        // be found.
        ForgetNormReference(jg, true, gone);
        ForgetNormReference(jg, false, gone);
        Clear(jg.fatherJgHandle, gone);
        Clear(jg.mirXHandle, gone);
        Clear(jg.mirYHandle, gone);
        Clear(jg.mirZHandle, gone);
        Clear(jg.bentJgHandle, gone);
        // This field falls back to 1, not 0, so Clear cannot be used for it.
        if (gone(jg.groupJgHandle))
            jg.groupJgHandle = 1;
        // Slots are zeroed in place and never moved up: MergeSplitJg takes the start design from
        // slot 0 and the end design from slot 1.
        for (uint32_t& son : jg.sonJgHandle)
            Clear(son, gone);
        jg.VisitDesignHandles([&](uint32_t& field) { Clear(field, gone); });
        EraseHandle(jg.attachPlankList, gone);
    }

    // One pass over the model's lists serves a single handle as well as a set, since the test is
    // passed in. Forgetting 200 handles as a set costs one pass, not 200.
    template <class Gone> void ForgetWhere(CTower& tower, const Gone& gone)
    {
        for (CNode& node : tower.Node) {
            Clear(node.fatherJgHandle, gone);
            Clear(node.fatherNodeHandle, gone);
            Clear(node.attachJg[0], gone);
            Clear(node.attachJg[1], gone);
            Clear(node.attachNode[0], gone);
            Clear(node.attachNode[1], gone);
            Clear(node.mirXHandle, gone);
            Clear(node.mirYHandle, gone);
            Clear(node.mirZHandle, gone);
            Clear(node.datumPlaneHandle, gone);
            // The first record is part of the node itself and the others hang on next, so the walk
            // starts at its address.
            for (CNodeLinkRec* rec = &node.linkRec; rec; rec = rec->next) {
                Clear(rec->jointHandle, gone);
                Clear(rec->footHandle, gone);
                for (uint32_t& plate : rec->plankHandle)
                    Clear(plate, gone);
            }
            EraseHandle(node.shortJgList, gone);
        }
        for (CJgPart& jg : tower.Jg)
            ForgetInRod(jg, gone);
        for (CGroupJgPart& group : tower.GroupJg)
            ForgetInRod(group, gone);
        for (CPlankPart& plate : tower.Plank) {
            Clear(plate.datumNodeHandle, gone);
            Clear(plate.datumJgHandle, gone);
            if (plate.HasDesignRecords()) {
                CPlankDesignRecords& records = plate.EditDesignRecords();
                ForgetVectorDatum(records.normDesign, gone);
                for (CDesignVector& design : records.huoQuNormDesign)
                    ForgetVectorDatum(design, gone);
            }
            EraseHandle(plate.attachPlankList, gone);
        }
        for (CLsPart& bolt : tower.Ls) {
            // A bolt placed from a part that is gone keeps the place it has. Only a bolt whose
            // records name the part is written, so that bolts without records make none.
            const CLsPosPara& read = bolt.PosDesign();
            if (gone(read.datumJg1Handle) || gone(read.datumJg2Handle) || gone(read.datumNodeHandle)
                || gone(read.datumLsHandle)) {
                CLsPosPara& pos = bolt.EditPosDesign();
                // One lost datum is enough to end the placing rule, while the others keep their
                // handles. With datumJg1Handle 500 gone and datumJg2Handle 600 still there, the
                // first becomes 0, the second stays 600 and the style becomes LS_POS_NONE.
                for (uint32_t* datum : { &pos.datumJg1Handle, &pos.datumJg2Handle, &pos.datumNodeHandle, &pos.datumLsHandle }) {
                    if (gone(*datum)) {
                        *datum = 0;
                        pos.posStyle = LS_POS_NONE;
                    }
                }
            }
            if (gone(static_cast<uint32_t>(bolt.NormDesign().hDatumPart)))
                ForgetVectorDatum(bolt.EditNormDesign(), gone);
            // Only the handle goes and gasketType stays; IsPadOf then no longer matches, as it
            // asks for a handle from kFirstHandle up.
            Clear(bolt.gasket.padHandle, gone);
        }
        for (CJoint& joint : tower.Joint) {
            Clear(joint.baseNodeHandle, gone);
            Clear(joint.baseJgHandle1, gone);
            Clear(joint.baseJgHandle2, gone);
            EraseKey(joint.plankList, gone);
            EraseKey(joint.jgList, gone);
        }
        for (CFootPlank& foot : tower.Foot) {
            Clear(foot.baseJgHandle, gone);
            Clear(foot.secondJgHandle, gone);
            Clear(foot.baseNodeHandle, gone);
            EraseHandle(&foot.plankList, gone);
        }
    }

} // namespace

void ForgetHandle(CTower& tower, uint32_t h)
{
    // With h = 0 each empty field would count as a match: a rod's groupJgHandle of 0 would turn
    // into 1, and directions without a datum part would be marked manual.
    if (h < kFirstHandle)
        return;
    // In a batch the handle is only passed on and no pass runs here; what becomes of the fields
    // naming it is then up to the batch.
    if (CDeletionBatch* batch = CDeletionBatch::For(tower)) {
        batch->Forget(h);
        return;
    }
    ForgetWhere(tower, [h](uint32_t field) { return field == h; });
}

void ForgetHandles(CTower& tower, const std::unordered_set<uint32_t>& gone)
{
    if (gone.empty())
        return;
    // The lower bound keeps empty fields out of the test, whatever the set contains.
    ForgetWhere(tower, [&gone](uint32_t field) { return field >= kFirstHandle && gone.count(field) > 0; });
}

// Moves the raw pointers from one rod object to another and leaves handle fields alone. Call it
// while the old object is still in place.
void RepointJg(CTower& tower, CJgPart* from, CJgPart* to)
{
    // With both the same, the erasing below would take the rod out of the display set and out of
    // its bent angle.
    if (!from || !to || from == to)
        return;
    if (tower.m_pEditPart == from)
        tower.m_pEditPart = to;
    // The new rod must end up in the set at most once. [A, from, B, from] becomes [A, to, B]: the
    // first entry is replaced in place and the second erased. [to, from] becomes [to].
    bool shown = false;
    for (CPart* const& entry : tower.DispPartSet)
        shown = shown || entry == to;
    if (!shown) {
        for (CPart*& entry : tower.DispPartSet) {
            if (entry == from) {
                entry = to;
                break;
            }
        }
    }
    ErasePointer(tower.DispPartSet, static_cast<CPart*>(from));
    for (CHuoQuJgPart& bent : tower.HuoQuJg) {
        // Only a rod that names the bent angle may stand in its segment list.
        bool listed = to->bentJgHandle != bent.handle;
        for (CJgPart* const& seg : bent.segList)
            listed = listed || seg == to;
        // For bent angle 700 with segments [from, X], a new rod whose bentJgHandle is 700 gives
        // [to, X]; with 0 there, listed starts out true and the result is [X].
        for (CJgPart*& seg : bent.segList) {
            if (seg == from && !listed) {
                seg = to;
                listed = true;
            }
        }
        ErasePointer(bent.segList, from);
    }
    for (CPlankPart& plate : tower.Plank) {
        for (int i = 0; i < 2; ++i) {
            if (plate.Bends().huoQuDatum[i].jg == from)
                plate.EditBends().huoQuDatum[i].jg = to;
        }
    }
}

// Without a session everything may be removed. RemoveBent and DropRodBolts ask this before
// touching segments or bolts, so that a refused rod keeps them unchanged.
bool MayRemove(const CTower& tower, const CPart& part)
{
    IHandleSession* session = tower.GetSession();
    return !session || session->HasPermission(part.permission);
}

// The refs argument decides whether handle fields naming h are cleared afterwards; a caller that
// will put another rod under the same handle can have them kept.
int RemoveJg(CTower& tower, uint32_t h, HandleRefs refs)
{
    // The type is spelled out because it cannot be deduced from a lambda. The lambda must capture
    // nothing, or it would not convert to the function pointer that RemoveChecked takes.
    return RemoveChecked<CJgPart>(tower, tower.Jg, h, [](CTower& t, CJgPart* jg) { ForgetJg(t, jg); }, refs);
}

// The sons are not removed here; DelJgPart deletes them before it comes to this.
int RemoveGroupJg(CTower& tower, uint32_t h)
{
    return RemoveChecked<CGroupJgPart>(
        tower, tower.GroupJg, h, [](CTower& t, CGroupJgPart* jg) { ForgetJg(t, jg); });
}

// Leaves the segments' own design as it is, so RemoveBent calls ClearSegDesign first.
int RemoveHuoQuJg(CTower& tower, uint32_t h)
{
    return RemoveChecked<CHuoQuJgPart>(tower, tower.HuoQuJg, h, [](CTower& t, CHuoQuJgPart* bent) {
        ForgetPart(t, bent);
        ErasePointer(t.DispPartSet, static_cast<CPart*>(bent));
    });
}

int RemoveNode(CTower& tower, uint32_t h)
{
    return RemoveChecked<CNode>(tower, tower.Node, h, [](CTower& t, CNode* node) {
        ForgetPart(t, node);
        ErasePointer(t.DispNodeSet, node);
        // Rods that keep the node as an end (those a cascade did not delete) lose the end.
        auto drop = [node](CJgPart& jg) {
            // HasEndAt is false as soon as either end is null, so a rod that loses one end here is
            // no longer found from its other end.
            if (jg.startNode == node)
                jg.startNode = nullptr;
            if (jg.endNode == node)
                jg.endNode = nullptr;
        };
        if (CDeletionBatch* batch = CDeletionBatch::For(t)) {
            for (CJgPart* rod : batch->RodsEndingAt(node->handle))
                drop(*rod);
            return;
        }
        for (CJgPart& jg : t.Jg)
            drop(jg);
        for (CGroupJgPart& group : t.GroupJg)
            drop(group);
    });
}

// Takes only the plate: its bolts and attached plates must have been handled before, as DelPart
// does.
int RemovePlank(CTower& tower, uint32_t h)
{
    return RemoveChecked<CPlankPart>(tower, tower.Plank, h, [](CTower& t, CPlankPart* p) {
        ForgetPart(t, p);
        // A plate shared by several nodes sits in a face slot of each of them.
        auto leave = [p](CNode& node) {
            for (CNodeLinkRec* rec = &node.linkRec; rec; rec = rec->next) {
                for (uint32_t& slot : rec->plankHandle) {
                    if (slot == p->handle)
                        slot = 0;
                }
            }
        };
        // The face slots are emptied at once in a batch too, where RemoveChecked does not run the
        // pass over handle fields itself.
        if (CDeletionBatch* batch = CDeletionBatch::For(t)) {
            for (CNode* node : batch->NodesWithPlate(p->handle))
                leave(*node);
            return;
        }
        for (CNode& node : t.Node)
            leave(node);
    });
}

// References to the bolt hold its address and are not dropped here. DelLsPart takes them out of
// the rods and plates first; otherwise they would point at a freed bolt.
int RemoveLs(CTower& tower, uint32_t h)
{
    return RemoveChecked<CLsPart>(tower, tower.Ls, h, [](CTower& t, CLsPart* p) { ForgetPart(t, p); });
}

// Plates, splice angles and bolts of the joint stay; DelJoint removes them beforehand, while the
// joint's lists can still be read.
int RemoveJoint(CTower& tower, uint32_t h)
{
    return RemoveChecked<CJoint>(tower, tower.Joint, h, [](CTower& t, CJoint* p) { ForgetPart(t, p); });
}

// DeletePlanks has to be called on the foot first, as its plates are not touched here.
int RemoveFoot(CTower& tower, uint32_t h)
{
    return RemoveChecked<CFootPlank>(
        tower, tower.Foot, h, [](CTower& t, CFootPlank* p) { ForgetPart(t, p); });
}

// Copies handles because DelLsPart changes the very list being walked. A bolt held by two rods is
// queued twice, which does no harm: the second DelLsPart finds no bolt and returns 0.
void CollectBolts(CLsRefList* refs, WorkStack& out)
{
    if (!refs)
        return;
    for (const CLsRef& ref : *refs) {
        // The exception leaves earlier handles in the output. DelPart catches it, shows the
        // message and returns 0 with the plate still in its list.
        if (!ref.pLs)
            throw CPtrException();
        out.push_back(ref.pLs->handle);
    }
}

void DelViewEntity(uint32_t h)
{
    // Without a registered sink there is no view to update and the call does nothing.
    if (IViewEntitySink* sink = GetViewEntitySink())
        sink->DelEntity(static_cast<int32_t>(h));
}

void DelViewEntities(const std::vector<uint32_t>& handles)
{
    if (IViewEntitySink* sink = GetViewEntitySink(); sink && !handles.empty())
        sink->DelEntities(std::vector<int32_t>(handles.begin(), handles.end()));
}

} // namespace vek::towerdel
