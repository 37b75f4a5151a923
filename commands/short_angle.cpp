// Custom short angles: the command "定制短角钢" and its three designers (on the datum angle's X leg, on
// its Y leg, and as an inner wrap angle with pad plates).
#include "commands/short_angle.h"

#include "commands/command_host.h"
#include "commands/command_table.h"
#include "dialogs/angle/short_jg_dlgs.h"
#include "geometry/algorithms/intersect.h"
#include "geometry/algorithms/ucs_funcs.h"
#include "model/base/utilities.h"
#include "model/library/library_lookup.h"
#include "model/parts/angle/huoqujg.h"
#include "model/parts/joint/joint.h"
#include "model/parts/plate/plankpart.h"
#include "model/tower/tower.h"
#include "model/tower/tower_delete_support.h"
#include "model/tower/undo.h"
#include "platform/exceptions.h"
#include "platform/ui.h"

#include <algorithm>
#include <cmath>
#include <cstring>
#include <vector>

namespace {

constexpr double kParallel = 0.97;
constexpr double kStraight = 0.999999999;

// What one design made and changed: the parts it created, the bolts it changed (as they were
// before), the node entry of the short angle and the joint it gave the node. A design that fails
// part way is taken back from it at once; a finished one keeps it for the undo command.
struct SavedBolt {
    uint32_t handle = 0;
    double throughThick = 0;
    double validLen = 0;
    int32_t diameter = 0;
    char grade[4] = {};
    f3dPoint basePos;
    double normOffset = 0;
};

struct ShortJgRecord {
    std::vector<uint32_t> jgs;
    std::vector<uint32_t> bents;
    std::vector<uint32_t> planks;
    std::vector<uint32_t> joints;
    std::vector<SavedBolt> bolts;
    uint32_t node = 0; // the node whose member group got the new joint
    uint32_t oldJoint = 0;
    uint32_t listedAt = 0; // the node that lists the short angle
    uint32_t shortJg = 0;

    std::vector<uint32_t> Created() const
    {
        std::vector<uint32_t> all;
        for (const auto* list : { &jgs, &bents, &planks, &joints })
            all.insert(all.end(), list->begin(), list->end());
        return all;
    }
};

void GiveBackRefs(CLsRefList* refs)
{
    if (!refs)
        return;
    std::vector<uint32_t> bolts;
    for (const CLsRef& ref : *refs)
        if (ref.pLs)
            bolts.push_back(ref.pLs->handle);
    for (uint32_t h : bolts)
        refs->DeleteByLsHandle(h);
}

// The tower as it was before the design: what could not be found any more is skipped.
void TakeBack(CTower& tower, const ShortJgRecord& r)
{
    using namespace vek::towerdel;
    if (CNode* node = r.node ? tower.Node.FromHandle(r.node) : nullptr) {
        for (CNodeLinkRec* rec = &node->linkRec; rec; rec = rec->next)
            for (uint32_t joint : r.joints)
                if (rec->jointHandle == joint)
                    rec->jointHandle = r.oldJoint;
    }
    if (CNode* node = r.listedAt ? tower.Node.FromHandle(r.listedAt) : nullptr)
        if (node->shortJgList)
            node->shortJgList->DeleteByHandle(r.shortJg);
    for (uint32_t h : r.joints) {
        DelViewEntity(h);
        RemoveJoint(tower, h);
    }
    for (uint32_t h : r.planks) {
        if (CPlankPart* plank = tower.Plank.FromHandle(h))
            GiveBackRefs(plank->lsRefList);
        DelViewEntity(h);
        RemovePlank(tower, h);
    }
    for (uint32_t h : r.bents) {
        DelViewEntity(h);
        RemoveHuoQuJg(tower, h);
    }
    for (uint32_t h : r.jgs) {
        if (CJgPart* jg = tower.Jg.FromHandle(h))
            GiveBackRefs(jg->lsRefList);
        DelViewEntity(h);
        RemoveJg(tower, h);
    }
    for (const SavedBolt& s : r.bolts) {
        CLsPart* bolt = tower.Ls.FromHandle(s.handle);
        if (!bolt)
            continue;
        bolt->throughThick = s.throughThick;
        bolt->validLen = s.validLen;
        bolt->diameter = s.diameter;
        std::memcpy(bolt->grade, s.grade, sizeof s.grade);
        bolt->SetBasePoint(s.basePos);
        bolt->EditPosDesign().normOffset = s.normOffset;
        bolt->solidDirty = 1;
    }
}

// The records of the finished designs, newest last. Each matches one step of kind UNDO_SHORT_JG
// on the undo rings; the rings may forget old steps (or all of them), so the records of the
// steps still on the rings are always the newest ones.
std::vector<ShortJgRecord>& UndoRecords()
{
    static std::vector<ShortJgRecord> records;
    return records;
}
constexpr size_t kMaxUndoRecords = 200;

// Takes back the newest short angle step: its handles come off the rings; the record that
// holds the same handles restores the bolts and the node as well.
void UndoShortJgStep(CUndoBuffers& buffers)
{
    std::vector<uint32_t> handles;
    if (!PopStepHandles(buffers, handles))
        return;
    CTower* tower = CTower::GetCurTower();
    if (!tower)
        return;
    std::vector<ShortJgRecord>& records = UndoRecords();
    std::vector<uint32_t> sorted = handles;
    std::sort(sorted.begin(), sorted.end());
    if (!records.empty()) {
        std::vector<uint32_t> made = records.back().Created();
        std::sort(made.begin(), made.end());
        if (made == sorted) {
            TakeBack(*tower, records.back());
            records.pop_back();
            return;
        }
    }
    // No record of the step: its parts go, whatever kind each is.
    ShortJgRecord parts;
    for (uint32_t h : handles) {
        if (tower->Jg.FromHandle(h))
            parts.jgs.push_back(h);
        else if (tower->HuoQuJg.FromHandle(h))
            parts.bents.push_back(h);
        else if (tower->Plank.FromHandle(h))
            parts.planks.push_back(h);
        else if (tower->Joint.FromHandle(h))
            parts.joints.push_back(h);
    }
    TakeBack(*tower, parts);
}

class CShortJgWork {
public:
    explicit CShortJgWork(CTower& tower) : m_tower(tower) {}
    ~CShortJgWork()
    {
        if (!m_done)
            TakeBack(m_tower, m_r);
    }
    CShortJgWork(const CShortJgWork&) = delete;
    CShortJgWork& operator=(const CShortJgWork&) = delete;

    CJgPart* NewJg()
    {
        CJgPart* jg = m_tower.Jg.Add(true);
        m_r.jgs.push_back(jg->handle);
        jg->modifiedFlag = &m_tower.m_bModified;
        jg->SetModified();
        return jg;
    }
    CHuoQuJgPart* NewHuoQuJg()
    {
        CHuoQuJgPart* bent = m_tower.HuoQuJg.Add(true);
        m_r.bents.push_back(bent->handle);
        return bent;
    }
    CPlankPart* NewPlank()
    {
        CPlankPart* plank = m_tower.Plank.Add(true);
        m_r.planks.push_back(plank->handle);
        return plank;
    }
    CJoint* NewJoint()
    {
        CJoint* joint = m_tower.Joint.Add(true);
        // A joint belongs to the active body as the joint command's do; a word of 0 was read back
        // as 1, so the model opened was not the one saved.
        joint->cfgWord = m_tower.GetActiveLegWord(0);
        m_r.joints.push_back(joint->handle);
        return joint;
    }
    // Call before the bolt changes; the state first seen is the one restored.
    void Touch(CLsPart& bolt)
    {
        for (const SavedBolt& s : m_r.bolts)
            if (s.handle == bolt.handle)
                return;
        SavedBolt s;
        s.handle = bolt.handle;
        s.throughThick = bolt.throughThick;
        s.validLen = bolt.validLen;
        s.diameter = bolt.diameter;
        std::memcpy(s.grade, bolt.grade, sizeof s.grade);
        s.basePos = bolt.basePos;
        s.normOffset = bolt.PosDesign().normOffset;
        m_r.bolts.push_back(s);
    }
    void SetJoint(CNode& node, CNodeLinkRec& rec, uint32_t handle)
    {
        m_r.node = node.handle;
        m_r.oldJoint = rec.jointHandle;
        rec.jointHandle = handle;
    }
    // The last change of a design: the node lists the short angle. The design is finished and
    // becomes one undo step.
    void ListAtNode(CNode& node, uint32_t handle)
    {
        node.AppendShortJg(handle);
        m_r.listedAt = node.handle;
        m_r.shortJg = handle;
        m_done = true;
        CUndoStep step(UNDO_SHORT_JG);
        for (uint32_t h : m_r.Created())
            step.AddHandle(h);
        step.Finish();
        std::vector<ShortJgRecord>& records = UndoRecords();
        records.push_back(std::move(m_r));
        if (records.size() > kMaxUndoRecords)
            records.erase(records.begin());
    }

private:
    CTower& m_tower;
    ShortJgRecord m_r;
    bool m_done = false;
};

double Cos(const f3dPoint& a, const f3dPoint& b)
{
    const double la = a.mod();
    const double lb = b.mod();
    if (la < 1e-9 || lb < 1e-9)
        return 0;
    return (a * b) / (la * lb);
}

f3dPoint Unit(const f3dPoint& v)
{
    return v.mod() < 1e-9 ? v : v.normalized();
}

// Leg width and thickness of the dialog's size text. A text that gives no real angle size would
// put an angle without width or thickness into the model: it is refused before anything is made.
void ReadSize(const CShortJgDefDlg& dlg, double& w, double& h)
{
    w = 0;
    h = 0;
    ParseJgGuiGe(dlg.m_sJgGuiGe.GetString(), w, h);
    if (!(w > 0) || !(h > 0) || h >= w)
        throw FormatText("短角钢规格%s无法识别,设计失败!", dlg.m_sJgGuiGe.GetString());
}

char MaterialOf(const CShortJgDefDlg& dlg)
{
    return dlg.m_iMaterial == 0 ? 'S' : 'H';
}

void StorePartNo(char* field, size_t room, const CString& text)
{
    StoreTextField(field, room, text.GetString(), 16, kPartNoWidth);
}

// A new short angle (or segment) of the dialog's size, material and part number.
CJgPart* NewShortJg(CShortJgWork& work, const CShortJgDefDlg& dlg, double w, double h, uint32_t flags)
{
    CJgPart* jg = work.NewJg();
    jg->classFlags = flags;
    jg->material = MaterialOf(dlg);
    StorePartNo(jg->partNo, sizeof jg->partNo, dlg.m_sPartNo);
    jg->wingWide = w;
    jg->wingThick = h;
    return jg;
}

CHuoQuJgPart* NewBentJg(CShortJgWork& work, const CShortJgDefDlg& dlg, double w, double h)
{
    CHuoQuJgPart* bent = work.NewHuoQuJg();
    bent->material = MaterialOf(dlg);
    StorePartNo(bent->partNo, sizeof bent->partNo, dlg.m_sPartNo);
    bent->wingWide = w;
    bent->wingThick = h;
    return bent;
}

// The fields a segment of a bent short angle carries besides its ends and legs.
void MarkSegment(CJgPart& seg, const CHuoQuJgPart& bent, int joinCode)
{
    seg.bentJgHandle = bent.handle;
    seg.bendEnd = joinCode;
    seg.EditStartPosPara().ridgeStyle = JG_RIDGE_SPECIFIED;
    seg.EditEndPosPara().ridgeStyle = JG_RIDGE_SPECIFIED;
    seg.LockStart();
    seg.LockEnd();
    if (joinCode == 1)
        seg.endBent = 1;
    else
        seg.startBent = 1;
}

f3dPoint RidgeAt(const CJgPart& jg, const CNode* node)
{
    return jg.startNode == node ? jg.startPos : jg.endPos;
}

// The bolts of a member in the order of its references; a reference without its bolt is a
// missing object.
std::vector<CLsPart*> BoltsOf(CJgPart& jg)
{
    std::vector<CLsPart*> bolts;
    if (!jg.lsRefList)
        return bolts;
    for (const CLsRef& ref : *jg.lsRefList) {
        if (!ref.pLs)
            throw CPtrException();
        bolts.push_back(ref.pLs);
    }
    return bolts;
}

// Whether the bolt lies within the cover length from the node end of the member, measured along
// the member from its ridge start.
bool Covered(const CJgPart& member, const CNode* node, const CLsPart& bolt, double cover)
{
    const f3dPoint axis = member.endPos - member.startPos;
    const double len = axis.mod();
    if (len < 1e-9)
        return false;
    const double z = (bolt.basePos - member.startPos) * axis / len;
    if (member.startNode == node)
        return z < cover;
    if (member.endNode == node)
        return len - cover < z;
    return false;
}

// The short angle takes the bolt over: one more reference, a longer grip and the size chosen again.
// A bolt the short angle already holds (one through both members) is not counted twice.
bool TakeOver(CShortJgWork& work, CJgPart& shortJg, CLsPart& bolt, double grip)
{
    if (shortJg.FindLsRef(bolt.handle))
        return false;
    work.Touch(bolt);
    shortJg.AppendMidLsRef(bolt.GetLsRef(0), 1);
    bolt.throughThick += grip;
    bolt.CalGuiGe();
    bolt.solidDirty = 1;
    return true;
}

// Thickness of the node plate under the datum leg: the first of the node's plates whose base face or
// a bent face lies parallel to that leg.
int NodePlateThick(CTower& tower, CNode& node, const f3dPoint& nL)
{
    CNodeLinkRec* rec = node.GetCurModuleRec();
    if (!rec)
        return 0;
    for (uint32_t h : rec->plankHandle) {
        CPlankPart* plank = h > 0x20 ? tower.Plank.FromHandle(h) : nullptr;
        if (!plank)
            continue;
        if (std::fabs(Cos(nL, plank->ucs.axis_z)) > kParallel || std::fabs(Cos(nL, plank->Bends().huoQuNorm[0])) > kParallel
            || std::fabs(Cos(nL, plank->Bends().huoQuNorm[1])) > kParallel)
            return plank->thick;
    }
    return 0;
}

void CheckInputs(CNode* node, CJgPart* datum, CJgPart* other)
{
    if (!node || !datum || !other)
        throw CPtrException();
}

// The leg designers: yLeg false for the X leg of the datum angle, true for its Y leg.
bool DesShortJgOnWing(CTower& tower, CNode* node, CJgPart* a, CJgPart* b, f3dPoint p0, f3dPoint uA, f3dPoint uB,
    const CShortJgDefDlg& dlg, bool yLeg)
{
    CheckInputs(node, a, b);
    double w = 0, h = 0;
    ReadSize(dlg, w, h);
    const f3dPoint nL = yLeg ? a->GetWingNormY() : a->GetWingNormX();
    const f3dPoint nO = yLeg ? a->GetWingNormX() : a->GetWingNormY();
    const double t = NodePlateThick(tower, *node, nL);
    const double lenA = dlg.m_fDatumWrapLen;
    const double lenB = dlg.m_fOtherWrapLen;
    const double offA = dlg.m_fDatumNormOffset;
    const double offB = dlg.m_fOtherNormOffset;
    const double dot = uA * uB;
    const bool straight = yLeg ? std::fabs(dot) > kStraight : dot < -kStraight;
    const bool aStarts = a->startNode == node;
    // The short angle's leg that lies on the datum leg: its X leg when that is so.
    const bool mIsX = yLeg ? !aStarts : aStarts;

    CShortJgWork work(tower);
    if (straight) {
        CJgPart* s = NewShortJg(work, dlg, w, h, JG_CLASS_SHORT);
        s->SetStartPos(p0 + uA * lenA + nL * (t + offA));
        s->SetEndPos(p0 + uB * lenB + nL * (t + offB));
        if (mIsX) {
            s->SetWingNormX(-nL, 1);
            s->SetWingNormY(nO, 1);
        } else {
            s->SetWingNormY(-nL, 1);
            s->SetWingNormX(nO, 1);
        }
        const double thick = s->GetThick();
        for (CJgPart* m : { a, b }) {
            const double cover = m == a ? lenA : lenB;
            for (CLsPart* bolt : BoltsOf(*m)) {
                const f3dPoint n = bolt->workNorm;
                if (std::fabs(n * nO) > std::fabs(n * nL))
                    continue; // on the other leg
                if (!Covered(*m, node, *bolt, cover))
                    continue;
                if (TakeOver(work, *s, *bolt, thick) && n * nL < 0)
                    bolt->EditPosDesign().normOffset -= thick;
            }
        }
        work.ListAtNode(*node, s->handle);
        return true;
    }

    CHuoQuJgPart* bent = NewBentJg(work, dlg, w, h);
    const f3dPoint pA = RidgeAt(*a, node);
    const f3dPoint pB = RidgeAt(*b, node);
    const f3dPoint bX = b->GetWingNormX();
    const f3dPoint bY = b->GetWingNormY();
    const f3dPoint nB = nL * bX < nL * bY ? bY : bX;
    const f3dPoint pA2 = pA + nL * (t + offA);
    const f3dPoint pB2 = pB + nB * (t + offB);
    f3dPoint q = pA2; // stays on the datum side when the line runs parallel to the plane
    Int3dlf(&q, pA2, uA, pB2, nB);
    CJgPart* s1 = NewShortJg(work, dlg, w, h, JG_CLASS_SHORT | JG_CLASS_SEGMENT);
    s1->SetStartPos(q + uA * lenA);
    s1->SetEndPos(q);
    CJgPart* s2 = NewShortJg(work, dlg, w, h, JG_CLASS_SHORT | JG_CLASS_SEGMENT);
    s2->SetStartPos(q);
    s2->SetEndPos(q + uB * lenB);
    s1->endNode = node;
    s2->startNode = node;
    s1->material = s2->material = bent->material;
    bent->segList.Append(s1);
    bent->segList.Append(s2);

    f3dPoint other2 = nB * bX > kStraight ? bY : bX;
    if (other2 * nO < 0)
        other2 = -other2;
    if (mIsX) {
        s1->SetWingNormX(-nL, 1);
        s1->SetWingNormY(nO, 1);
        s2->SetWingNormX(-nB, 1);
        s2->SetWingNormY(other2, 1);
    } else {
        s1->SetWingNormY(-nL, 1);
        s1->SetWingNormX(nO, 1);
        s2->SetWingNormY(-nB, 1);
        s2->SetWingNormX(other2, 1);
    }
    s1->bendDatumWing = s2->bendDatumWing = mIsX ? 0 : 1;
    MarkSegment(*s1, *bent, 1);
    MarkSegment(*s2, *bent, 2);

    const double thick = s1->GetThick();
    for (CLsPart* bolt : BoltsOf(*a)) {
        const f3dPoint n = bolt->workNorm;
        if (!Covered(*a, node, *bolt, lenA) || std::fabs(n * nL) <= kParallel)
            continue;
        if (TakeOver(work, *s1, *bolt, thick) && n * nL < 0)
            bolt->EditPosDesign().normOffset -= thick;
    }
    for (CLsPart* bolt : BoltsOf(*b)) {
        const f3dPoint n = bolt->workNorm;
        if (!Covered(*b, node, *bolt, lenB) || std::fabs(n * nB) <= kParallel)
            continue;
        if (TakeOver(work, *s2, *bolt, thick) && n * nB < 0)
            bolt->EditPosDesign().normOffset -= thick;
    }
    work.ListAtNode(*node, bent->handle);
    return true;
}

// The point of the inner corner of an angle at its node end: the ridge point moved against the
// legs' bisector until it is one leg thickness (of `thick`) inside both legs.
f3dPoint InnerCornerShift(CJgPart& jg, double thick)
{
    const f3dPoint nX = jg.GetWingNormX();
    const f3dPoint m = Unit(nX + jg.GetWingNormY());
    const double c = Cos(m, nX);
    return m * (thick / c);
}

struct Pads {
    CPlankPart* x = nullptr;
    CPlankPart* y = nullptr;
};

// The joint at the node and the two pads that fill the gap between the other angle's legs and
// the wrap angle.
Pads MakePads(CShortJgWork& work, CNode& node, CNodeLinkRec& rec, CJgPart& b, const CShortJgDefDlg& dlg,
    const f3dPoint& q, int tp, double rB, double lenB)
{
    CJoint* joint = work.NewJoint();
    joint->baseNodeHandle = node.handle;
    work.SetJoint(node, rec, joint->handle);
    Pads pads;
    pads.x = work.NewPlank();
    pads.y = work.NewPlank();
    StorePartNo(pads.x->partNo, sizeof pads.x->partNo, dlg.m_sXPadNo);
    StorePartNo(pads.y->partNo, sizeof pads.y->partNo, dlg.m_sYPadNo);
    for (CPlankPart* pad : { pads.x, pads.y }) {
        pad->plankStyle = PLANK_STYLE_PAD;
        pad->datumNodeHandle = node.handle;
        pad->SetThick(tp);
    }
    joint->AppendPlankHandle(pads.x->handle, 'G');
    joint->AppendPlankHandle(pads.y->handle, 'H');

    const f3dPoint bX = b.GetWingNormX();
    const f3dPoint bY = b.GetWingNormY();
    const f3dPoint vX = b.GetWingVecX();
    const f3dPoint vY = b.GetWingVecY();
    pads.x->ucs.axis_z = -bX;
    pads.x->ucs.axis_x = vX;
    pads.x->ucs.axis_y = pads.x->ucs.axis_z ^ pads.x->ucs.axis_x;
    pads.x->ucs.origin = q + bX * tp;
    pads.y->ucs.axis_z = -bY;
    pads.y->ucs.axis_x = vY;
    pads.y->ucs.axis_y = pads.y->ucs.axis_z ^ pads.y->ucs.axis_x;
    pads.y->ucs.origin = q + bY * tp;

    const bool bStarts = b.startNode == &node;
    const f3dPoint dB = Unit(bStarts ? b.endPos - b.startPos : b.startPos - b.endPos);
    const double a = b.GetWidth() - b.GetThick() - rB;
    const f3dPoint v0 = pads.x->ucs.origin + vX * rB;
    const f3dPoint w0 = pads.y->ucs.origin + vY * rB;
    std::vector<f3dPoint> xs, ys;
    if (bStarts) {
        xs = { v0, v0 + dB * lenB, v0 + dB * lenB + vX * a, v0 + vX * a };
        ys = { w0, w0 + vY * a, w0 + vY * a + dB * lenB, w0 + dB * lenB };
    } else {
        xs = { v0, v0 + vX * a, v0 + vX * a + dB * lenB, v0 + dB * lenB };
        ys = { w0, w0 + dB * lenB, w0 + dB * lenB + vY * a, w0 + vY * a };
    }
    for (auto [pad, points] : { std::pair { pads.x, &xs }, std::pair { pads.y, &ys } }) {
        pad->vertexList.Empty();
        for (f3dPoint v : *points) {
            coord_trans(v, pad->ucs, 0);
            f3dPoint* added = pad->vertexList.append(v);
            added->feature = PLANK_FACE_BASE;
        }
    }
    return pads;
}

// The inner wrap angle (or one of its segments) takes over the covered bolts of a member: the
// datum angle's bolts move back by the grip added; the other angle's bolts also pass the pads.
void TakeOverInner(CShortJgWork& work, CNode* node, CJgPart& member, bool isDatum, double cover, CJgPart& wrap,
    double d, const Pads& pads)
{
    const f3dPoint bX = member.GetWingNormX();
    const f3dPoint bY = member.GetWingNormY();
    for (CLsPart* bolt : BoltsOf(member)) {
        if (!Covered(member, node, *bolt, cover))
            continue;
        if (!TakeOver(work, wrap, *bolt, d))
            continue;
        const f3dPoint n = bolt->workNorm;
        const bool alongLeg = n * wrap.normX > kParallel || n * wrap.normY > kParallel;
        if (isDatum) {
            bolt->SetBasePoint(bolt->basePos - n * d);
            if (alongLeg)
                bolt->EditPosDesign().normOffset -= d;
            continue;
        }
        if (pads.x) {
            CPlankPart* pad = std::fabs(n * bY) < std::fabs(n * bX) ? pads.x : pads.y;
            pad->AppendLsRef(bolt->GetLsRef(0), 1);
        }
        if (alongLeg) {
            bolt->SetBasePoint(bolt->basePos - n * d);
            bolt->EditPosDesign().normOffset -= d;
        }
    }
}

} // namespace

bool DesShortJgOnWingX(CTower& tower, CNode* node, CJgPart* datum, CJgPart* other, f3dPoint p0, f3dPoint uA,
    f3dPoint uB, const CShortJgDefDlg& dlg)
{
    return DesShortJgOnWing(tower, node, datum, other, p0, uA, uB, dlg, false);
}

bool DesShortJgOnWingY(CTower& tower, CNode* node, CJgPart* datum, CJgPart* other, f3dPoint p0, f3dPoint uA,
    f3dPoint uB, const CShortJgDefDlg& dlg)
{
    return DesShortJgOnWing(tower, node, datum, other, p0, uA, uB, dlg, true);
}

f3dPoint CalInnerWrapBendPos(CNode* node, CJgPart* a, CJgPart* b)
{
    if (!node || !a || !b)
        throw CPtrException();
    const bool aStarts = a->startNode == node;
    const bool bStarts = b->startNode == node;
    const f3dPoint pA = aStarts ? a->startPos : a->endPos;
    const f3dPoint dA = Unit((aStarts ? a->endPos : a->startPos) - pA);
    const f3dPoint pB = bStarts ? b->startPos : b->endPos;
    const f3dPoint dB = Unit((bStarts ? b->endPos : b->startPos) - pB);
    const f3dPoint c = dA ^ dB;
    const f3dPoint p = c.mod() < 1e-9 ? dA : Unit((dA + dB) ^ c);
    const f3dPoint r = pA - InnerCornerShift(*a, a->GetThick());
    f3dPoint q = r;
    Int3dlf(&q, r, dA, pA, p);
    return q;
}

bool DesShortJgInnerWrap(CTower& tower, CNode* node, CJgPart* a, CJgPart* b, f3dPoint p0, f3dPoint uA,
    f3dPoint uB, const CShortJgDefDlg& dlg)
{
    CheckInputs(node, a, b);
    double w = 0, h = 0;
    ReadSize(dlg, w, h);
    const double hA = a->GetThick();
    const double hB = b->GetThick();
    const double lenA = dlg.m_fDatumWrapLen;
    const double lenB = dlg.m_fOtherWrapLen;
    CNodeLinkRec* rec = node->GetCurModuleRec();
    if (!rec)
        throw CPtrException();
    const bool withPads = hA - hB >= 2.0 && rec->jointHandle < 0x20;
    // Every library look-up before anything is made: a width the size library does not hold
    // ends the design with nothing created.
    const double rA = QueryJgInnerR(a->GetWidth());
    const double rB = withPads ? QueryJgInnerR(b->GetWidth()) : 0;
    const int32_t rodCode = static_cast<int32_t>(rA) * 10 + 22;
    const int tp = static_cast<int>(hA - hB);

    const f3dPoint e1 = p0 + uA * lenA - InnerCornerShift(*b, hA);
    const f3dPoint e2 = p0 + uB * lenB - InnerCornerShift(*a, hA);
    const bool straight = std::fabs(uA * uB) > kStraight;
    const f3dPoint q = CalInnerWrapBendPos(node, a, b);
    const bool aStarts = a->startNode == node;
    const f3dPoint aX = a->GetWingNormX();
    const f3dPoint aY = a->GetWingNormY();

    CShortJgWork work(tower);
    Pads pads;
    uint32_t listed = 0;
    if (straight) {
        CJgPart* s = NewShortJg(work, dlg, w, h, JG_CLASS_SHORT);
        s->SetStartPos(e1);
        s->SetEndPos(e2);
        s->rootProcess = rodCode;
        s->SetWingNormX(aStarts ? aY : aX, 1);
        s->SetWingNormY(aStarts ? aX : aY, 1);
        TakeOverInner(work, node, *a, true, lenA, *s, h, pads);
        const double dB = h + hA - hB;
        if (withPads)
            pads = MakePads(work, *node, *rec, *b, dlg, q, tp, rB, lenB);
        TakeOverInner(work, node, *b, false, lenB, *s, dB, pads);
        listed = s->handle;
    } else {
        CHuoQuJgPart* bent = NewBentJg(work, dlg, w, h);
        CJgPart* s1 = NewShortJg(work, dlg, w, h, JG_CLASS_SHORT | JG_CLASS_SEGMENT);
        s1->SetStartPos(e1);
        s1->SetEndPos(q);
        CJgPart* s2 = NewShortJg(work, dlg, w, h, JG_CLASS_SHORT | JG_CLASS_SEGMENT);
        s2->SetStartPos(q);
        s2->SetEndPos(e2);
        s1->endNode = node;
        s2->startNode = node;
        s1->material = s2->material = bent->material;
        s1->rootProcess = s2->rootProcess = rodCode;
        bent->segList.Append(s1);
        bent->segList.Append(s2);
        const double dB = static_cast<int>(h + hA - hB);
        if (withPads)
            pads = MakePads(work, *node, *rec, *b, dlg, q, tp, rB, lenB);
        s1->SetWingNormX(aStarts ? aY : aX, 1);
        s1->SetWingNormY(aStarts ? aX : aY, 1);
        const f3dPoint bX = b->GetWingNormX();
        const f3dPoint bY = b->GetWingNormY();
        const bool bStarts = b->startNode == node;
        s2->SetWingNormX(bStarts ? bX : bY, 1);
        s2->SetWingNormY(bStarts ? bY : bX, 1);
        s1->bendDatumWing = s2->bendDatumWing = 2;
        MarkSegment(*s1, *bent, 1);
        MarkSegment(*s2, *bent, 2);
        TakeOverInner(work, node, *a, true, lenA, *s1, h, pads);
        TakeOverInner(work, node, *b, false, lenB, *s2, dB, pads);
        listed = bent->handle;
    }
    for (CPlankPart* pad : { pads.x, pads.y })
        if (pad && pad->lsRefList && pad->lsRefList->GetNodeNum() > 0)
            pad->DesignRectProfile();
    work.ListAtNode(*node, listed);
    return true;
}

void OnDesShortJg(ICommandHost& host, CTower& tower)
{
    const CommandLockScope scope(host, false);
    if (!scope.Locked()) {
        ShowMessage("有一函数命令正在执行，请按ESC键取消该命令后再执行其它操作!");
        return;
    }

    const bool done = RunShowingErrors([&] {
        ShowPrompt("请选择需要添加短角钢的节点!");
        const std::optional<uint32_t> nodeId = host.PickPoint();
        if (!nodeId)
            throw CString("节点选择失败，请重新设计!");
        CNode* node = tower.Node.FromHandle(*nodeId);
        if (!node)
            throw CString("选择了已删除的节点,节点选择失败!");
        host.SetEntitySelected(node->handle, 1);

        ShowPrompt("请选择以此节点为端点的基准待连接角钢");
        const std::optional<uint32_t> datumId = host.PickLine();
        if (!datumId)
            throw CString("角钢选择失败,请重新设计!");
        CJgPart* a = tower.Jg.FromHandle(*datumId);
        if (!a)
            throw CString("选择了已删除的角钢,短角钢基准角钢选择失败!");
        f3dPoint uA, p0;
        if (a->startNode == node) {
            uA = a->endPos - a->startPos;
            p0 = a->startPos;
        } else if (a->endNode == node) {
            uA = a->startPos - a->endPos;
            p0 = a->endPos;
        } else {
            throw CString("选择角钢与前面选择的基准节点不关联,设计失败!");
        }
        host.SetEntitySelected(a->handle, 1);

        ShowPrompt("请选择以此节点为端点的非基准待连接角钢");
        const std::optional<uint32_t> otherId = host.PickLine();
        if (!otherId)
            throw CString("角钢选择失败,请重新设计!");
        CJgPart* b = tower.Jg.FromHandle(*otherId);
        if (!b)
            throw CString("选择了已删除的角钢,短角钢连接角钢选择失败!");
        f3dPoint uB;
        if (b->startNode == node)
            uB = b->endPos - b->startPos;
        else if (b->endNode == node)
            uB = b->startPos - b->endPos;
        else
            throw CString("选择角钢与前面选择的基准节点不关联,设计失败!");
        host.SetEntitySelected(b->handle, 1);

        uA = Unit(uA);
        uB = Unit(uB);
        if (uA * uB > 0)
            throw CString("两衔接角钢间弯曲角度太大不适宜添加短角钢!");

        CShortJgDefDlg& dlg = ShortJgDefDlg();
        dlg.m_sJgGuiGe = FormatText("%.0fX%.0f", a->GetWidth(), a->GetThick());
        dlg.m_nThickDiff = static_cast<int32_t>(std::fabs(a->GetThick() - b->GetThick()));
        if (RunDialog(dlg) != IDOK)
            throw CString("设计中途取消!");
        if (dlg.m_iPosForm == 0)
            DesShortJgOnWingX(tower, node, a, b, p0, uA, uB, dlg);
        else if (dlg.m_iPosForm == 1)
            DesShortJgOnWingY(tower, node, a, b, p0, uA, uB, dlg);
        else
            DesShortJgInnerWrap(tower, node, a, b, p0, uA, uB, dlg);
    });
    ClosePrompt();
    if (done)
        host.SetDocModified();
    host.ClearSelection();
    host.Invalidate();
}

void RegisterShortAngleCommand()
{
    SetUndoKindHandler(UNDO_SHORT_JG, UndoShortJgStep);
    ModelCommand row;
    row.menuId = 32985;
    row.run = [](ICommandHost& host, CTower& tower) { OnDesShortJg(host, tower); };
    RegisterModelCommand(row);
}
