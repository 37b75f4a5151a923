// Removing one object from its tower list after dropping every pointer the model keeps to it.
#include "model/tower/tower_delete_support.h"

#include "model/tower/view_items.h"
#include "platform/exceptions.h"

namespace vek::towerdel {

namespace {

    // Removes the entries of a value list that hold exactly this pointer. Compares pointers only,
    // so entries that point at objects freed elsewhere are never read.
    template <class P> void ErasePointer(CHandleList<P*>& list, const void* target)
    {
        if (!target)
            return;
        int32_t guard = list.GetNodeNum();
        for (P** entry = list.GetFirst(); entry && guard-- >= 0;) {
            if (static_cast<const void*>(*entry) == target) {
                const bool wasHead = list.GetByIndex(0) == entry;
                list.DeleteCursor();
                // After the head goes the cursor already stands on the new head.
                entry = wasHead ? list.GetCursor() : list.GetNext();
            } else {
                entry = list.GetNext();
            }
        }
    }

    void ForgetPart(CTower& tower, const CPart* part)
    {
        if (tower.m_pEditPart == part)
            tower.m_pEditPart = nullptr;
    }

    // A rod (angle or combined angle) that is about to be freed.
    void ForgetJg(CTower& tower, CJgPart* jg)
    {
        ForgetPart(tower, jg);
        ErasePointer(tower.DispPartSet, static_cast<CPart*>(jg));
        for (CHuoQuJgPart& bent : tower.HuoQuJg)
            ErasePointer(bent.segList, jg);
        for (CPlankPart& plate : tower.Plank) {
            for (CHuoQuDatum& datum : plate.huoQuDatum) {
                if (datum.jg == jg)
                    datum.jg = nullptr;
            }
        }
    }

    template <class T>
    int RemoveChecked(CTower& tower, CHandleList<T>& list, uint32_t h, void (*forget)(CTower&, T*))
    {
        T* object = list.FromHandle(h);
        if (!object)
            return 0;
        if (!MayRemove(tower, *object)) {
            tower.SetModified(1); // the list marks the model before its permission test
            return 0;
        }
        forget(tower, object);
        return list.DeleteByHandle(h);
    }

} // namespace

void RepointJg(CTower& tower, CJgPart* from, CJgPart* to)
{
    if (!from || !to || from == to)
        return;
    if (tower.m_pEditPart == from)
        tower.m_pEditPart = to;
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
        for (CJgPart*& seg : bent.segList) {
            if (seg == from && !listed) {
                seg = to;
                listed = true;
            }
        }
        ErasePointer(bent.segList, from);
    }
    for (CPlankPart& plate : tower.Plank) {
        for (CHuoQuDatum& datum : plate.huoQuDatum) {
            if (datum.jg == from)
                datum.jg = to;
        }
    }
}

bool MayRemove(const CTower& tower, const CPart& part)
{
    IHandleSession* session = tower.GetSession();
    return !session || session->HasPermission(part.permission);
}

int RemoveJg(CTower& tower, uint32_t h)
{
    return RemoveChecked<CJgPart>(tower, tower.Jg, h, [](CTower& t, CJgPart* jg) { ForgetJg(t, jg); });
}

int RemoveGroupJg(CTower& tower, uint32_t h)
{
    return RemoveChecked<CGroupJgPart>(
        tower, tower.GroupJg, h, [](CTower& t, CGroupJgPart* jg) { ForgetJg(t, jg); });
}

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
            if (jg.startNode == node)
                jg.startNode = nullptr;
            if (jg.endNode == node)
                jg.endNode = nullptr;
        };
        for (CJgPart& jg : t.Jg)
            drop(jg);
        for (CGroupJgPart& group : t.GroupJg)
            drop(group);
    });
}

int RemovePlank(CTower& tower, uint32_t h)
{
    return RemoveChecked<CPlankPart>(tower, tower.Plank, h, [](CTower& t, CPlankPart* p) {
        ForgetPart(t, p);
        // A plate shared by several nodes sits in a face slot of each of them.
        for (CNode& node : t.Node) {
            for (CNodeLinkRec* rec = &node.linkRec; rec; rec = rec->next) {
                for (uint32_t& slot : rec->plankHandle) {
                    if (slot == p->handle)
                        slot = 0;
                }
            }
        }
    });
}

int RemoveLs(CTower& tower, uint32_t h)
{
    return RemoveChecked<CLsPart>(tower, tower.Ls, h, [](CTower& t, CLsPart* p) { ForgetPart(t, p); });
}

int RemoveJoint(CTower& tower, uint32_t h)
{
    return RemoveChecked<CJoint>(tower, tower.Joint, h, [](CTower& t, CJoint* p) { ForgetPart(t, p); });
}

int RemoveFoot(CTower& tower, uint32_t h)
{
    return RemoveChecked<CFootPlank>(
        tower, tower.Foot, h, [](CTower& t, CFootPlank* p) { ForgetPart(t, p); });
}

void CollectBolts(CLsRefList* refs, WorkStack& out)
{
    if (!refs)
        return;
    for (const CLsRef& ref : *refs) {
        if (!ref.pLs)
            throw CPtrException();
        out.push_back(ref.pLs->handle);
    }
}

void DelViewEntity(uint32_t h)
{
    if (IViewEntitySink* sink = GetViewEntitySink())
        sink->DelEntity(static_cast<int32_t>(h));
}

} // namespace vek::towerdel
