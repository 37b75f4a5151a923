// The reference check of the tower: live objects gathered first, then every link held against them.
#include "model/tower/tower_integrity.h"

#include "model/tower/tower.h"

#include <cstdarg>
#include <cstdio>
#include <map>
#include <set>
#include <utility>

namespace {

// Checks that the tower's cross references still lead to objects its lists hold. The constructor
// gathers the addresses of the live objects into sets; Run then walks the lists and holds pointers
// against those sets and handles against the tower's own lookups. Findings become text lines in
// one list, through Fault for handles and one-sided links and through PointerFault for stale
// pointers. With pointersOnly set, the same walk runs but only the pointer findings are kept. The
// sets are a snapshot, so the tower must not gain or lose objects between construction and the end
// of Run.
class Checker {
public:
    // The sets allow a suspect pointer to be judged by its address alone, without reading through
    // it, which would be undefined once its object is freed.
    Checker(CTower& tower, bool pointers) : t(tower), pointersOnly(pointers)
    {
        for (CNode& n : t.Node)
            nodes.insert(&n);
        for (CJgPart& jg : t.Jg)
            jgs.insert(&jg);
        // Combined angles are kept apart from the plain angles because a bent angle's segment must
        // be a plain angle, while a plate's bend datum may be either.
        for (CGroupJgPart& g : t.GroupJg)
            groups.insert(static_cast<CJgPart*>(&g));
        for (CHuoQuJgPart& b : t.HuoQuJg)
            bents.insert(&b);
        for (CLsPart& b : t.Ls)
            bolts.insert(&b);
        // Kinds that no check looks up by typed pointer go straight into the common set. A new
        // kind of part has to be added here too, or the view's part set would be reported as
        // holding a freed part whenever it shows one.
        for (CPlankPart& p : t.Plank)
            parts.insert(&p);
        for (CJoint& j : t.Joint)
            parts.insert(&j);
        for (CFootPlank& f : t.Foot)
            parts.insert(&f);
        for (CSupplementPart& s : t.SupplementPart)
            parts.insert(&s);
        for (CWeldPart& w : t.WeldPart)
            parts.insert(&w);
        for (CDatumPoint& d : t.DatumPoint)
            parts.insert(&d);
        for (CDatumLine& d : t.DatumLine)
            parts.insert(&d);
        for (CDatumPlane& d : t.DatumPlane)
            parts.insert(&d);
        // The typed sets are poured into the common one, which the duplicate count, the view's
        // part set and the part under edit are tested against.
        for (CNode* n : nodes)
            parts.insert(n);
        for (CJgPart* jg : jgs)
            parts.insert(jg);
        for (CJgPart* g : groups)
            parts.insert(g);
        for (CHuoQuJgPart* b : bents)
            parts.insert(b);
        for (CLsPart* b : bolts)
            parts.insert(b);
    }

    // Runs once per Checker, since the findings are moved out at the end. Duplicate handles come
    // first in the result, then the objects list by list, then the view sets and the part under
    // edit.
    std::vector<std::string> Run()
    {
        // Objects refer to each other by handle: one handle carried twice names either.
        std::map<uint32_t, int> carriers;
        for (const CPart* p : parts) {
            // Objects without a real handle are not counted, otherwise several of them would look
            // like duplicates of each other.
            if (!None(p->handle))
                ++carriers[p->handle];
        }
        // One finding per shared handle, however many carry it: three objects with 0x45 give one
        // line with the count 3. The map keeps these lines in ascending handle order.
        for (const auto& [h, n] : carriers) {
            if (n > 1)
                Fault("handle 0x%X is carried by %d objects", h, n);
        }
        for (CNode& n : t.Node)
            CheckNode(n);
        for (CJgPart& jg : t.Jg)
            CheckRod(jg, "angle");
        // A combined angle is also a CJgPart, so it gets the full rod check before its own slots
        // are tested.
        for (CGroupJgPart& g : t.GroupJg) {
            CheckRod(g, "combined angle");
            CheckSons(g);
        }
        for (CHuoQuJgPart& b : t.HuoQuJg)
            CheckBent(b);
        for (CPlankPart& p : t.Plank)
            CheckPlate(p);
        for (CLsPart& b : t.Ls)
            CheckBolt(b);
        for (CJoint& j : t.Joint)
            CheckJoint(j);
        for (CFootPlank& f : t.Foot)
            CheckFoot(f);
        // The message gives no handle, because reading one would mean following the freed pointer.
        for (CPart* const& p : t.DispPartSet) {
            if (!parts.count(p))
                PointerFault("the view's part set holds a freed part");
        }
        for (CNode* const& n : t.DispNodeSet) {
            if (!nodes.count(n))
                PointerFault("the view's node set holds a freed node");
        }
        if (t.m_pEditPart && !parts.count(t.m_pEditPart))
            PointerFault("the part editor's part is freed");
        return std::move(faults);
    }

private:
    // A handle that leads nowhere, or a link that one side does not return.
    void Fault(const char* format, ...)
    {
        // The check that led here has already done its lookups, so pointer mode shortens the
        // result rather than the walk.
        if (pointersOnly)
            return;
        va_list args;
        va_start(args, format);
        Add(format, args);
        va_end(args);
    }
    // A pointer to an object that is no longer in the lists.
    void PointerFault(const char* format, ...)
    {
        va_list args;
        va_start(args, format);
        Add(format, args);
        va_end(args);
    }
    void Add(const char* format, va_list args)
    {
        // A longer message is cut to 255 characters and its terminator; vsnprintf never writes
        // past the buffer.
        char text[256];
        std::vsnprintf(text, sizeof text, format, args);
        faults.emplace_back(text);
    }

    // Values below kFirstHandle mean no reference. kFirstHandle itself is a real handle, as the
    // tower's counter starts there.
    static bool None(uint32_t h) { return h < kFirstHandle; }
    bool IsNode(uint32_t h) { return t.Node.FromHandle(h) != nullptr; }
    // Accepts whatever the tower's rod lookup finds, so a field tested with it may name a bent or
    // combined angle as well as a plain one.
    bool IsRod(uint32_t h) { return t.FromRodHandle(h) != nullptr; }
    bool IsPlate(uint32_t h) { return t.Plank.FromHandle(h) != nullptr; }

    // A handle field that must be none or name an object the test accepts.
    template <class Test> void Handle(uint32_t owner, const char* field, uint32_t h, Test&& exists, const char* kind)
    {
        // No reference passes without a lookup. Otherwise the object must be of the kind the test
        // looks for: a bolt's handle in a node field is a fault even though the bolt exists.
        if (!None(h) && !exists(h))
            Fault("0x%X %s names 0x%X, no %s", owner, field, h, kind);
    }
    void NodeHandle(uint32_t owner, const char* field, uint32_t h)
    {
        Handle(owner, field, h, [&](uint32_t k) { return IsNode(k); }, "node");
    }
    void RodHandle(uint32_t owner, const char* field, uint32_t h)
    {
        Handle(owner, field, h, [&](uint32_t k) { return IsRod(k); }, "rod");
    }
    void PlateHandle(uint32_t owner, const char* field, uint32_t h)
    {
        Handle(owner, field, h, [&](uint32_t k) { return IsPlate(k); }, "plate");
    }

    // The field is signed and is converted first, so -1 becomes 0xFFFFFFFF, which does not count
    // as none and is looked up like any other handle.
    void PartHandle(uint32_t owner, const char* field, int32_t h)
    {
        Handle(owner, field, static_cast<uint32_t>(h), [&](uint32_t k) { return t.FromHandle(k) != nullptr; }, "part");
    }

    void CheckNode(CNode& n)
    {
        const uint32_t h = n.handle;
        RodHandle(h, "father angle", n.fatherJgHandle);
        RodHandle(h, "attach angle 1", n.attachJg[0]);
        RodHandle(h, "attach angle 2", n.attachJg[1]);
        NodeHandle(h, "attach node 1", n.attachNode[0]);
        NodeHandle(h, "attach node 2", n.attachNode[1]);
        NodeHandle(h, "father node", n.fatherNodeHandle);
        Handle(h, "datum plane", n.datumPlaneHandle, [&](uint32_t k) { return t.DatumPlane.FromHandle(k) != nullptr; },
               "datum plane");
        const uint32_t mirrors[3] = { n.mirYHandle, n.mirXHandle, n.mirZHandle };
        // Mirror links must agree on the same axis field: if node 0x40 has mirYHandle 0x41, node
        // 0x41 must have mirYHandle 0x40, and a match in mirXHandle does not count. A node that
        // names itself passes.
        for (int type = 1; type <= 3; ++type) {
            const uint32_t m = mirrors[type - 1];
            if (None(m))
                continue;
            CNode* other = t.Node.FromHandle(m);
            if (!other)
                Fault("node 0x%X mirror %d names 0x%X, no node", h, type, m);
            else if ((type == 1 ? other->mirYHandle : type == 2 ? other->mirXHandle : other->mirZHandle) != h)
                Fault("node 0x%X mirror %d is 0x%X, which does not name it back", h, type, m);
        }
        // The first record is part of the node itself and further ones hang on its next pointer,
        // so the chain always has at least one record. Unused slots in a record pass as no
        // reference.
        for (CNodeLinkRec* rec = &n.linkRec; rec; rec = rec->next) {
            Handle(h, "joint", rec->jointHandle, [&](uint32_t k) { return t.Joint.FromHandle(k) != nullptr; }, "joint");
            Handle(h, "foot", rec->footHandle, [&](uint32_t k) { return t.Foot.FromHandle(k) != nullptr; }, "foot");
            for (uint32_t plate : rec->plankHandle)
                PlateHandle(h, "node plate", plate);
        }
        // The list may be absent. Its entries are looked up among the plain angles alone, so a
        // combined or bent angle's handle here is a fault.
        if (n.shortJgList) {
            for (uint32_t s : *n.shortJgList)
                Handle(h, "short angle", s, [&](uint32_t k) { return t.Jg.FromHandle(k) != nullptr; }, "angle");
        }
    }

    void CheckRod(CJgPart& jg, const char* what)
    {
        const uint32_t h = jg.handle;
        // A rod with no start node is accepted; one whose pointer is set must match a live node.
        // The message names the rod, since the node can no longer be read.
        if (jg.startNode && !nodes.count(jg.startNode))
            PointerFault("%s 0x%X start node is freed", what, h);
        if (jg.endNode && !nodes.count(jg.endNode))
            PointerFault("%s 0x%X end node is freed", what, h);
        RodHandle(h, "father angle", jg.fatherJgHandle);
        const uint32_t mirrors[3] = { jg.mirYHandle, jg.mirXHandle, jg.mirZHandle };
        for (int type = 1; type <= 3; ++type) {
            const uint32_t m = mirrors[type - 1];
            if (None(m))
                continue;
            CRodPart* rod = t.FromRodHandle(m);
            // The back link is read from a plain or combined angle. For a mirror that is a bent
            // angle, other stays null, and its existence is all that is tested.
            CJgPart* other = rod ? t.Jg.FromHandle(m) : nullptr;
            if (!other && rod)
                other = t.GroupJg.FromHandle(m);
            if (!rod)
                Fault("%s 0x%X mirror %d names 0x%X, no rod", what, h, type, m);
            else if (other
                && (type == 1 ? other->mirYHandle : type == 2 ? other->mirXHandle : other->mirZHandle) != h)
                Fault("%s 0x%X mirror %d is 0x%X, which does not name it back", what, h, type, m);
        }
        if (!None(jg.bentJgHandle)) {
            CHuoQuJgPart* bent = t.HuoQuJg.FromHandle(jg.bentJgHandle);
            if (!bent) {
                Fault("%s 0x%X bent angle 0x%X does not exist", what, h, jg.bentJgHandle);
            } else {
                bool listed = false;
                // The segment list is compared by address and no entry is read, so a freed segment
                // in it does no harm here; CheckBent reports that one.
                for (CJgPart* const& seg : bent->segList)
                    listed = listed || seg == &jg;
                if (!listed)
                    Fault("%s 0x%X names bent angle 0x%X, which does not list it", what, h, jg.bentJgHandle);
            }
        } else if (jg.classFlags & JG_CLASS_SEGMENT) {
            Fault("%s 0x%X is a segment of no bent angle", what, h);
        }
        // The group link is tested only for rods flagged as sub-angles. CheckSons tests the same
        // link from the combined angle's side.
        if (!None(jg.groupJgHandle) && (jg.classFlags & JG_CLASS_SON)) {
            CGroupJgPart* group = t.GroupJg.FromHandle(jg.groupJgHandle);
            bool listed = false;
            // When the combined angle does not exist the loop ends at once with listed still
            // false, so a missing one and one that does not list the rod give the same finding.
            for (int i = 0; group && i < 4; ++i)
                listed = listed || group->sonJgHandle[i] == h;
            if (!listed)
                Fault("sub-angle 0x%X names combined angle 0x%X, which does not list it", h, jg.groupJgHandle);
        }
        if (jg.attachPlankList) {
            for (uint32_t p : *jg.attachPlankList)
                PlateHandle(h, "attached plate", p);
        }
        CheckRefs(jg.lsRefList, h, what);
        // Both records may be the one default record: each is named by its place, not its address.
        const std::pair<const CJgPosPara*, const char*> ends[] = { { &jg.StartPosPara(), "start" }, { &jg.EndPosPara(), "end" } };
        for (const auto& [para, end] : ends) {
            RodHandle(h, end, para->datumJgHandle);
            RodHandle(h, end, para->lineStartJgHandle);
            RodHandle(h, end, para->lineEndJgHandle);
            RodHandle(h, end, para->bendDatumJgHandle);
        }
        RodHandle(h, "X-leg reference", jg.NormXDesign().refJgHandle);
        RodHandle(h, "Y-leg reference", jg.NormYDesign().refJgHandle);
    }

    void CheckSons(CGroupJgPart& g)
    {
        // Empty slots are allowed. A filled one must name a plain angle that names this combined
        // angle back: with 0x51 in a slot of 0x50, angle 0x51 must have groupJgHandle 0x50.
        for (uint32_t son : g.sonJgHandle) {
            if (None(son))
                continue;
            CJgPart* jg = t.Jg.FromHandle(son);
            if (!jg)
                Fault("combined angle 0x%X sub-angle 0x%X does not exist", g.handle, son);
            else if (jg->groupJgHandle != g.handle)
                Fault("combined angle 0x%X sub-angle 0x%X names 0x%X as its combined angle", g.handle, son,
                      jg->groupJgHandle);
        }
    }

    void CheckBent(CHuoQuJgPart& b)
    {
        for (CJgPart* const& seg : b.segList) {
            // The set test has to come first: the branch after it reads the segment, which is
            // valid only once the segment is known to be live.
            if (!jgs.count(seg))
                PointerFault("bent angle 0x%X holds a freed segment", b.handle);
            else if (seg->bentJgHandle != b.handle)
                Fault("bent angle 0x%X segment 0x%X names 0x%X as its bent angle", b.handle, seg->handle,
                      seg->bentJgHandle);
        }
    }

    // Shared by rods and plates. An absent list is fine, and a reference that holds no bolt is
    // passed over; a finding names the owner of the list, not the bolt.
    void CheckRefs(CLsRefList* refs, uint32_t owner, const char* what)
    {
        if (!refs)
            return;
        for (const CLsRef& ref : *refs) {
            if (ref.pLs && !bolts.count(ref.pLs))
                PointerFault("%s 0x%X references a freed bolt", what, owner);
        }
    }

    void CheckPlate(CPlankPart& p)
    {
        const uint32_t h = p.handle;
        // The datum may be a plain or a combined angle, so it is stale only when neither set holds
        // it. A bend without a datum angle passes.
        for (const CHuoQuDatum& datum : p.Bends().huoQuDatum) {
            if (datum.jg && !jgs.count(datum.jg) && !groups.count(datum.jg))
                PointerFault("plate 0x%X bend datum angle is freed", h);
        }
        NodeHandle(h, "datum node", p.datumNodeHandle);
        RodHandle(h, "datum angle", p.datumJgHandle);
        PartHandle(h, "normal datum part", p.DesignRecords().normDesign.hDatumPart);
        for (const CDesignVector& bend : p.DesignRecords().huoQuNormDesign)
            PartHandle(h, "bend normal datum part", bend.hDatumPart);
        if (p.attachPlankList) {
            for (uint32_t a : *p.attachPlankList)
                PlateHandle(h, "attached plate", a);
        }
        CheckRefs(p.lsRefList, h, "plate");
    }

    void CheckBolt(CLsPart& b)
    {
        const uint32_t h = b.handle;
        // padHandle is read as a plate only for gasket type 1; for other types its value is not
        // judged.
        if (b.gasket.gasketType == 1)
            PlateHandle(h, "pad plate", b.gasket.padHandle);
        RodHandle(h, "datum angle 1", b.PosDesign().datumJg1Handle);
        RodHandle(h, "datum angle 2", b.PosDesign().datumJg2Handle);
        NodeHandle(h, "datum node", b.PosDesign().datumNodeHandle);
        Handle(h, "datum bolt", b.PosDesign().datumLsHandle, [&](uint32_t k) { return t.Ls.FromHandle(k) != nullptr; },
               "bolt");
        PartHandle(h, "normal datum part", b.NormDesign().hDatumPart);
    }

    void CheckJoint(CJoint& j)
    {
        const uint32_t h = j.handle;
        // Joint links are tested one way: the plates, rods and base node must exist, but whether
        // they refer back to the joint is not asked.
        for (const CJointPartKey& entry : j.plankList)
            PlateHandle(h, "joint plate", entry.handle);
        for (const CJointPartKey& entry : j.jgList)
            RodHandle(h, "joint angle", entry.handle);
        NodeHandle(h, "base node", j.baseNodeHandle);
        RodHandle(h, "base angle 1", j.baseJgHandle1);
        RodHandle(h, "base angle 2", j.baseJgHandle2);
    }

    void CheckFoot(CFootPlank& f)
    {
        const uint32_t h = f.handle;
        for (uint32_t p : f.plankList)
            PlateHandle(h, "foot plate", p);
        RodHandle(h, "base angle", f.baseJgHandle);
        RodHandle(h, "second angle", f.secondJgHandle);
        NodeHandle(h, "base node", f.baseNodeHandle);
    }

    CTower& t;
    bool pointersOnly;
    // Holds the addresses as CPart pointers, so that objects of different kinds can share one set.
    std::set<const CPart*> parts;
    std::set<CNode*> nodes;
    std::set<CJgPart*> jgs;
    std::set<CJgPart*> groups;
    std::set<CHuoQuJgPart*> bents;
    std::set<CLsPart*> bolts;
    // Kept in the order found; empty after a walk without findings.
    std::vector<std::string> faults;
};

} // namespace

// The Checker is built afresh for each call, so the result reflects the tower as it stands now. An
// empty result means none of these tests failed.
std::vector<std::string> CheckTowerIntegrity(CTower& tower)
{
    return Checker(tower, false).Run();
}

// Leaves out dead handles, duplicates and one-sided links, and reports just the pointers that no
// longer match a live object.
std::vector<std::string> CheckTowerPointers(CTower& tower)
{
    return Checker(tower, true).Run();
}
