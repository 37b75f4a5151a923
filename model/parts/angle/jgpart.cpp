// CJgPart: construction, copying, modification marks, end points, oddments and locks.
#include "model/parts/angle/jgpart.h"

#include "model/parts/angle/huoqujg.h"
#include "model/library/library_lookup.h"
#include "model/parts/bolt/lsref_angle.h"
#include "model/tower/tower.h"

#include <cmath>
#include <vector>

namespace {

// An oddment change up to this many millimetres does not count as a modification.
constexpr double kOddmentModifyTolerance = 0.03;

// When the lookup finds no row for the width, the array keeps what it held: zeros during
// construction, the previous gauges during a refresh.
void FillGauges(int32_t gauge[4], double wingWide)
{
    JgZhunJu zj {};
    if (GetJgZhunJu(&zj, wingWide)) {
        gauge[0] = zj.g;
        gauge[1] = zj.g1;
        gauge[2] = zj.g2;
        gauge[3] = zj.g3;
    }
}

// The sub-angles of a combined angle that the tower finds. Only plain angles qualify: a slot
// naming a bent or combined angle (or the combined angle itself) would make the calls that pass
// down to the sub-angles recurse without end.
std::vector<CJgPart*> SonJgs(const CJgPart& jg)
{
    // The list is built anew from the handles on each call, so it follows changes in the tower. It
    // is empty for an angle that is not combined or when there is no current tower, and callers
    // can loop over it without a test.
    std::vector<CJgPart*> sons;
    CTower* tower = CTower::GetCurTower();
    if (!(jg.classFlags & JG_CLASS_GROUP) || !tower)
        return sons;
    for (uint32_t h : jg.sonJgHandle) {
        CRodPart* rod = tower->FromRodHandle(h);
        if (rod && rod != &jg && !(rod->classFlags & (JG_CLASS_BENT | JG_CLASS_GROUP)))
            sons.push_back(static_cast<CJgPart*>(rod));
    }
    return sons;
}

} // namespace

CJgPart::CJgPart()
    : startCalculated(0)
    , endCalculated(0)
    , startLocked(0)
    , endLocked(0)
    , attachPlankList(nullptr)
    , lsRefList(new CLsRefList(&modifiedFlag))
    , startOddment(0)
    , endOddment(0)
    , normCalCount(0)
    , useOwnGauge(0)
    , startPermission(kDefaultPermission)
    , endPermission(kDefaultPermission)
    , gaugeX {}
    , gaugeY {}
    , flatPos(0)
    , flatWing(0)
    , flatLength(0)
    , placeStyle(0)
    , groupJgHandle(1)
    , segNo(0)
    , bendRadius(0)
    , nominalSize(0)
    , openWing(2)
    , bendDatumWing(0)
    , bendEnd(0)
    , startBent(0)
    , endBent(0)
    , bentJgHandle(0)
    , startNode(nullptr)
    , endNode(nullptr)
    , fatherJgHandle(0)
    , mirXHandle(0)
    , mirYHandle(0)
    , mirZHandle(0)
    , sonJgHandle {}
    , cutWingSide {}
    , cutAngle {}
{
    // The angle starts from a zeroed member record, not from the linear-member defaults: the
    // creating command sets the material and the root process.
    isModified = 0;
    rootProcess = 0;
    material = 0;
    rodAttrChar = 0;
    classFlags = JG_CLASS_PLAIN;
    wingWide = 100;
    wingThick = 10;
    // The width must be set before these calls, because the lookup depends on it.
    FillGauges(gaugeX, wingWide);
    FillGauges(gaugeY, wingWide);
}

// Only the list of plate handles goes, not the plates they name. Deleting attachPlankList is fine
// while it is still null.
CJgPart::~CJgPart()
{
    delete attachPlankList;
    delete lsRefList;
}

// Calling this form makes the record even if the caller only reads, so readers should go through a
// const angle.
CJgEndLinkPara& CJgPart::MidLink()
{
    if (!m_midLink)
        m_midLink = std::make_unique<CJgEndLinkPara>();
    return *m_midLink;
}

// All angles without a record share this one default. A reference obtained here does not follow
// the angle once the other form makes its own record.
const CJgEndLinkPara& CJgPart::MidLink() const
{
    static const CJgEndLinkPara kDefault;
    return m_midLink ? *m_midLink : kDefault;
}

// The list object stays the same until the angle is destroyed, since CopyFrom empties it and does
// not replace it.
CHandleList<uint32_t>& CJgPart::MakeAttachPlankList()
{
    if (!attachPlankList)
        attachPlankList = new CHandleList<uint32_t>();
    return *attachPlankList;
}

int CJgPart::GetAttachPlankCount() const
{
    return attachPlankList ? attachPlankList->GetNodeNum() : 0;
}

// Locks are not consulted: the end points are overwritten even on a locked angle, and the lock
// flags themselves come from the source. The modification mark is copied too, not raised, so a
// caller that needs the tower marked must call SetModified afterwards.
CJgPart& CJgPart::CopyFrom(const CJgPart& other)
{
    // Without this test, emptying the plate list further down would empty the source as well and
    // lose its handles.
    if (&other == this)
        return *this;
    // The owned pointers are put aside before the base assignment and restored at the end, so that
    // two angles never own the same solid or list.
    CHandleList<uint32_t>* ownPlanks = attachPlankList;
    CLsRefList* ownLsRefs = lsRefList;
    fBody* ownBody = body;
    // Field-wise copy of the whole record except the owned objects.
    static_cast<CPlacedPart&>(*this) = static_cast<const CPlacedPart&>(other);
    // The base assignment covers CPlacedPart only. Everything from here on is copied by name, so a
    // field added to CRodPart or CJgPart is missing from copies until it gets a line here.
    wingWide = other.wingWide;
    wingThick = other.wingThick;
    isModified = other.isModified;
    classFlags = other.classFlags;
    rootProcess = other.rootProcess;
    showHoles = other.showHoles;
    isVirtual = other.isVirtual;
    statMatNo = other.statMatNo;
    std::copy(std::begin(other.partNo), std::end(other.partNo), partNo);
    material = other.material;
    rodAttrInt = other.rodAttrInt;
    rodAttrA = other.rodAttrA;
    rodAttrB = other.rodAttrB;
    rodAttrChar = other.rodAttrChar;

    startCalculated = other.startCalculated;
    endCalculated = other.endCalculated;
    startLocked = other.startLocked;
    endLocked = other.endLocked;
    startPos = other.startPos;
    endPos = other.endPos;
    normX = other.normX;
    normY = other.normY;
    startOddment = other.startOddment;
    endOddment = other.endOddment;
    normCalCount = other.normCalCount;
    useOwnGauge = other.useOwnGauge;
    m_preBend = other.m_preBend;
    startPermission = other.startPermission;
    endPermission = other.endPermission;
    std::copy(std::begin(other.gaugeX), std::end(other.gaugeX), gaugeX);
    std::copy(std::begin(other.gaugeY), std::end(other.gaugeY), gaugeY);
    flatPos = other.flatPos;
    flatWing = other.flatWing;
    flatLength = other.flatLength;
    placeStyle = other.placeStyle;
    groupJgHandle = other.groupJgHandle;
    segNo = other.segNo;
    bendRadius = other.bendRadius;
    nominalSize = other.nominalSize;
    openWing = other.openWing;
    bendDatumWing = other.bendDatumWing;
    bendEnd = other.bendEnd;
    startBent = other.startBent;
    endBent = other.endBent;
    bentJgHandle = other.bentJgHandle;
    startNode = other.startNode;
    endNode = other.endNode;
    fatherJgHandle = other.fatherJgHandle;
    mirXHandle = other.mirXHandle;
    mirYHandle = other.mirYHandle;
    mirZHandle = other.mirZHandle;
    std::copy(std::begin(other.sonJgHandle), std::end(other.sonJgHandle), sonJgHandle);
    startLink = other.startLink;
    // A source without a middle record must also remove the one held here, or the copy would keep
    // its old middle connection.
    if (other.m_midLink)
        MidLink() = *other.m_midLink;
    else
        m_midLink.reset();
    endLink = other.endLink;
    std::copy(std::begin(other.cutWing), std::end(other.cutWing), cutWing);
    std::copy(std::begin(other.cutWingSide), std::end(other.cutWingSide), cutWingSide);
    std::copy(std::begin(other.cutAngle), std::end(other.cutAngle), cutAngle);
    m_normXDesign = other.m_normXDesign;
    m_normYDesign = other.m_normYDesign;
    m_startPosPara = other.m_startPosPara;
    m_endPosPara = other.m_endPosPara;

    body = ownBody;
    lsRefList = ownLsRefs;
    attachPlankList = ownPlanks;
    // An existing list is emptied even when the source has none, so no old handles survive. A
    // missing list is made only when there is at least one handle to append.
    if (attachPlankList)
        attachPlankList->Empty();
    if (other.attachPlankList)
        for (uint32_t h : *other.attachPlankList)
            MakeAttachPlankList().Append(h);
    return *this;
}

namespace {

// Keeps the rule that a default record takes no storage. The para argument may be the stored
// record itself, as handed out by the const getters; the address test then skips the pointless
// copy.
template <class T>
void StoreRecord(CLazyRecord<T>& record, const T& para)
{
    if (IsDefaultRecord(para))
        record.Reset();
    else if (&record.Get() != &para)
        record.Edit() = para;
}

} // namespace

// This setter and the three after it only store the record. They neither mark the angle modified
// nor clear the calculated flags, so the caller does both where a redesign is wanted.
void CJgPart::SetNormXDesign(const CJgNormPara& para)
{
    StoreRecord(m_normXDesign, para);
}

void CJgPart::SetNormYDesign(const CJgNormPara& para)
{
    StoreRecord(m_normYDesign, para);
}

void CJgPart::SetStartPosPara(const CJgPosPara& para)
{
    StoreRecord(m_startPosPara, para);
}

void CJgPart::SetEndPosPara(const CJgPosPara& para)
{
    StoreRecord(m_endPosPara, para);
}

void CJgPart::SetPermission(uint32_t mask)
{
    permission = mask;
    startPermission = mask;
    endPermission = mask;
}

// Only the cycle state is reset; the end points and normals keep their last values until the
// design runs again.
void CJgPart::ClearCalFlags()
{
    startCalculated = 0;
    endCalculated = 0;
    normCalCount = 0;
}

// MarkModified runs for a flag of 0 too, so clearing the angle's own flag still goes through it.
void CJgPart::SetModified(int32_t flag)
{
    isModified = flag;
    MarkModified();
    // The bent angle's flag is written directly and only raised: clearing a segment leaves it set,
    // since another segment may have changed. Handles up to kFirstHandle count as no bent angle.
    if (flag && bentJgHandle > kFirstHandle) {
        if (CTower* tower = CTower::GetCurTower()) {
            if (CHuoQuJgPart* bent = tower->HuoQuJg.FromHandle(bentJgHandle))
                bent->isModified = 1;
        }
    }
}

// Oddments are signed: a ridge of 1000 with oddments of -10 and 20 gives 1010.
double CJgPart::GetLength() const
{
    return (endPos - startPos).mod() + startOddment + endOddment;
}

// The refusal is silent, so a caller that must know whether the point was taken has to look at
// startLocked first.
void CJgPart::SetStartPos(const f3dPoint& pos)
{
    if (startLocked)
        return;
    startPos = pos;
    SetModified();
}

void CJgPart::SetEndPos(const f3dPoint& pos)
{
    if (endLocked)
        return;
    endPos = pos;
    SetModified();
}

// The lock alone does not refuse an oddment; the end must also be a bend point of a bent angle.
// The result is 0 on refusal, 1 without bolt shifting, and otherwise whatever JgShiftEndLs
// returns.
int CJgPart::SetStartOddment(double value, int shiftBolts)
{
    if (startLocked && startBent)
        return 0;
    // The value is stored in either case; the tolerance decides only about the mark. Going from 10
    // to 10.02 is stored without marking, while 10 to 10.05 marks the angle.
    if (std::fabs(value - startOddment) > kOddmentModifyTolerance)
        SetModified();
    // The difference has to be taken before startOddment is overwritten, because the bolt shift
    // needs it.
    const double d = value - startOddment;
    // Each sub-angle applies its own lock test and works out its own difference. Its result is
    // ignored, so one that refuses does not stop the combined angle or the other sub-angles.
    for (CJgPart* son : SonJgs(*this))
        son->SetStartOddment(value, shiftBolts);
    startOddment = value;
    // The bolts measured from the start move with it.
    return shiftBolts ? JgShiftEndLs(*this, 0, d) : 1;
}

int CJgPart::SetEndOddment(double value, int shiftBolts)
{
    if (endLocked && endBent)
        return 0;
    for (CJgPart* son : SonJgs(*this))
        son->SetEndOddment(value, shiftBolts);
    const double d = value - endOddment;
    if (std::fabs(d) > kOddmentModifyTolerance)
        SetModified();
    // The shift that follows gets the full difference even when it is below the tolerance, which
    // keeps the bolts in step with the stored value.
    endOddment = value;
    return shiftBolts ? JgShiftEndLs(*this, 1, d) : 1;
}

// A result of 1 tells the caller that this call set the lock, so it can tell its own lock from one
// that was already there.
int CJgPart::LockStart()
{
    if (startLocked)
        return 0;
    startLocked = 1;
    return 1;
}

int CJgPart::LockEnd()
{
    if (endLocked)
        return 0;
    endLocked = 1;
    return 1;
}

// GetNext takes no position, so the list itself remembers where the walk stands. Starting a second
// walk over the same angle inside the first one disturbs it.
CLsRef* CJgPart::GetFirstLsRef()
{
    return lsRefList ? lsRefList->GetFirst() : nullptr;
}
CLsRef* CJgPart::GetNextLsRef()
{
    return lsRefList ? lsRefList->GetNext() : nullptr;
}

// Needed after a change of wingWide, which does not update the gauges by itself. Both legs get the
// same set, as they share one width.
void CJgPart::RefreshGauges()
{
    if (useOwnGauge)
        return;
    FillGauges(gaugeX, wingWide);
    FillGauges(gaugeY, wingWide);
}
