// The bent-angle, joint and composite-part dialogs: filling, their own steps and what OK applies.
#include "dialogs/props/part_dialogs.h"

#include "dialogs/props/props_text.h"
#include "model/base/bitword.h"
#include "model/tower/tower.h"
#include "model/base/utilities.h"

#include <cctype>

namespace {

// Drives three dialogs over parts of the current model: a bent angle, a joint and the part list of
// a composite. Each DoModal fills the record and runs the dialog; the first two then apply OnOK,
// but only for an OK answer outside view-only mode. Bend radii and a joint part's number and
// material go into the model while the dialog is open, so cancelling does not undo them. The
// composite list changes nothing and only notes which part is to be opened. Listed handles that
// find no part are passed over.
constexpr int kPartNoChars = 15; // the part number fields hold 15 code page 936 bytes at most

// Index 1 gives H and any other, an unselected -1 included, gives S.
char MaterialLetter(int32_t index) { return index == 1 ? 'H' : 'S'; }
// The cast is needed because toupper is undefined for negative char values. S and s give 0, any
// other letter 1.
int32_t MaterialIndex(char letter) { return std::toupper(static_cast<unsigned char>(letter)) == 'S' ? 0 : 1; }

} // namespace

// ---- CHuoQuJgDlg -------------------------------------------------------------------------------

CJgPart* CHuoQuJgDlg::Segment(int i) const
{
    if (!m_pHuoQuJg)
        return nullptr;
    // The list hands out a pointer to the slot, so a missing slot and an empty one both have to
    // end as null; callers test for it.
    CJgPart** seg = m_pHuoQuJg->segList.GetByIndex(i);
    return seg ? *seg : nullptr;
}

void CHuoQuJgDlg::OnInitDialog()
{
    CHuoQuJgPart* bent = m_pHuoQuJg;
    if (!bent)
        return;
    m_sJgGuiGe.Format("%.0fX%.0f", bent->GetWidth(), bent->GetThick());
    m_iMaterial = MaterialIndex(bent->material);
    m_sHandle = HandleText(bent->handle);
    m_sPartNo = bent->partNo;
    m_nStatMatNo = bent->statMatNo;
    m_nStatMatCoef = static_cast<uint32_t>(bent->statMatCoef);
    // The segment number is read from the first angle on behalf of all; OnOK writes it to every
    // one.
    CJgPart* first = Segment(0);
    m_nSegNo = first ? first->segNo : 0;
    m_sCfgNo = BitWordToNoText(bent->cfgWord);
    m_fLength = bent->GetLength();
    m_sNotes = bent->Notes();
    OnFirstBend();
    // Three or more angles mean more than one bend. This comes after OnFirstBend, which only ever
    // switches the button on, so that it is also switched off for a single bend.
    m_bNextBendEnabled = bent->segList.GetNodeNum() > 2 ? 1 : 0;
}

// Bend i lies between angles i and i + 1, and its radius is kept in the earlier one. An angle that
// is missing shows as handle 0, and without the earlier one the radius shows as 0.
void CHuoQuJgDlg::ShowBend()
{
    CJgPart* before = Segment(m_iCurBend);
    CJgPart* after = Segment(m_iCurBend + 1);
    m_sStartJg.Format("始端角钢:0X%X", before ? before->handle : 0u);
    m_sEndJg.Format("终端角钢:0X%X", after ? after->handle : 0u);
    m_fHuoQuR = before ? before->bendRadius : 0;
}

void CHuoQuJgDlg::OnFirstBend()
{
    // OnNextBend switches the button off at the last bend, so going back to the start has to
    // switch it on again.
    if (m_pHuoQuJg && m_pHuoQuJg->segList.GetNodeNum() > 2)
        m_bNextBendEnabled = 1;
    m_iCurBend = 0;
    ShowBend();
}

void CHuoQuJgDlg::OnNextBend()
{
    // With four angles the bends are 0 to 2: from bend 1 the sum is 3, so it moves to 2, where the
    // sum 4 disables the button.
    if (!m_pHuoQuJg || m_iCurBend + 2 >= m_pHuoQuJg->segList.GetNodeNum())
        return; // already at the last bend (the button is disabled there)
    ++m_iCurBend;
    if (m_iCurBend + 2 >= m_pHuoQuJg->segList.GetNodeNum())
        m_bNextBendEnabled = 0;
    ShowBend();
}

void CHuoQuJgDlg::OnBendRadiusChanged()
{
    if (CJgPart* before = Segment(m_iCurBend)) {
        // The comparison keeps an angle from being marked as modified when its radius is the same.
        if (before->bendRadius != m_fHuoQuR) {
            before->bendRadius = m_fHuoQuR;
            before->SetModified();
        }
    }
}

// Writes the common values into the bent angle first and then copies them from there to its
// angles, so the whole and its pieces agree.
void CHuoQuJgDlg::OnOK()
{
    CHuoQuJgPart* bent = m_pHuoQuJg;
    if (!bent)
        return;
    // Starts from the present width and thickness, so a value the parser does not set stays as it
    // is.
    double width = bent->GetWidth(), thick = bent->GetThick();
    ParseJgGuiGe(m_sJgGuiGe, width, thick);
    bent->SetWidth(width);
    bent->SetThick(thick);
    // Bounded twice, by the size of the field and by the 15 bytes of a part number.
    CopyTextField(bent->partNo, sizeof(bent->partNo), m_sPartNo, kPartNoChars);
    bent->material = MaterialLetter(m_iMaterial);
    bent->statMatCoef = static_cast<int32_t>(m_nStatMatCoef);
    bent->statMatNo = m_nStatMatNo;
    bent->isModified = 1;
    bent->MarkModified();
    for (CJgPart* seg : bent->segList) {
        if (!seg)
            continue;
        seg->segNo = m_nSegNo;
        seg->SetWidth(bent->GetWidth());
        seg->SetThick(bent->GetThick());
        seg->material = bent->material;
        seg->statMatCoef = bent->statMatCoef;
        seg->statMatNo = bent->statMatNo;
        // The leg word is not edited here, but the angles are brought in line with the bent angle
        // all the same.
        seg->cfgWord = bent->cfgWord;
        seg->SetModified();
    }
}

int CHuoQuJgDlg::DoModal()
{
    OnInitDialog();
    // A radius typed into the box is stored as it is typed, whatever the end.
    int answer = RunDialog(*this);
    if (answer == IDOK && !m_bViewOnly)
        OnOK();
    return answer;
}

// ---- CJointDlg ---------------------------------------------------------------------------------

void CJointDlg::OnInitDialog()
{
    CJoint* joint = m_pJoint;
    CTower* tower = CTower::GetCurTower();
    if (!joint || !tower)
        return;
    // Angles come first, then plates. Since handles without a part are left out, a row index is no
    // index into the joint's own lists.
    m_arrPart.clear();
    for (const CJointPartKey& e : joint->jgList)
        if (CJgPart* jg = tower->Jg.FromHandle(e.handle))
            m_arrPart.push_back({ CString(jg->partNo), e.handle, e.key, false });
    for (const CJointPartKey& e : joint->plankList)
        if (CPlankPart* plate = tower->Plank.FromHandle(e.handle))
            m_arrPart.push_back({ CString(plate->partNo), e.handle, e.key, true });
    // Keeps the earlier selection if it still fits. An empty list also ends at 0, which is why the
    // methods that use the index check it again.
    if (m_iCurPart < 0 || m_iCurPart >= static_cast<int32_t>(m_arrPart.size()))
        m_iCurPart = 0;
    m_iJointStyle = joint->jointStyle;
    m_sCfgNo = BitWordToNoText(joint->cfgWord);
    m_nSegNo = 0;
    // The segment number comes from the base node: its groups are searched for the one that names
    // this joint. It stays 0 if there is none.
    if (CNode* node = tower->Node.FromHandle(joint->baseNodeHandle)) {
        for (CNodeLinkRec* rec = &node->linkRec; rec; rec = rec->next) {
            if (rec->jointHandle == joint->handle) {
                m_nSegNo = rec->segNo;
                break;
            }
        }
    }
    m_sHandle.Format("接头句柄:0X%X", joint->handle);
    // Comes last because it needs both the finished list and a settled index.
    OnSelectPart();
}

CPart* CJointDlg::CurPart() const
{
    CTower* tower = CTower::GetCurTower();
    if (!tower || m_iCurPart < 0 || m_iCurPart >= static_cast<int32_t>(m_arrPart.size()))
        return nullptr;
    // Looked up by handle at each call, so no pointer to a part is kept; callers must test for
    // null.
    return tower->FromHandle(m_arrPart[m_iCurPart].handle);
}

// Fills the angle fields or the plate fields by the kind of the entry. The fields of the other
// kind keep what they showed before.
void CJointDlg::OnSelectPart()
{
    if (m_iCurPart < 0 || m_iCurPart >= static_cast<int32_t>(m_arrPart.size()))
        return;
    const JointPartEntry& e = m_arrPart[m_iCurPart];
    m_sCurPartHandle.Format("当前附属构件句柄:0X%X", e.handle);
    m_sKey.Format("标识符:%c", e.key);
    CTower* tower = CTower::GetCurTower();
    m_bJgEditable = e.plate ? 0 : 1;
    if (!tower)
        return;
    if (!e.plate) {
        if (CJgPart* jg = tower->Jg.FromHandle(e.handle)) {
            m_sJgGuiGe.Format("L%.0fX%.0f", jg->GetWidth(), jg->GetThick());
            m_iJgMaterial = MaterialIndex(jg->material);
            m_sJgPartNo = jg->partNo;
        }
    } else if (CPlankPart* plate = tower->Plank.FromHandle(e.handle)) {
        m_nPlankThick = plate->GetThick();
        m_iPlankMaterial = MaterialIndex(plate->material);
        m_sPlankPartNo = plate->partNo;
    }
}

void CJointDlg::OnJgPartNoChanged()
{
    CPart* part = CurPart();
    // The type test makes the cast below valid and ignores the call while a plate or nothing is
    // selected.
    if (part && part->partType == PART_TYPE_ROD) {
        CRodPart* rod = static_cast<CRodPart*>(part);
        CopyTextField(rod->partNo, sizeof(rod->partNo), m_sJgPartNo, kPartNoChars);
        rod->MarkModified();
    }
}

void CJointDlg::OnPlankPartNoChanged()
{
    CPart* part = CurPart();
    // The counterpart for plates: a selected angle is left alone.
    if (part && part->partType == PART_TYPE_PLATE) {
        CPlankPart* plate = static_cast<CPlankPart*>(part);
        CopyTextField(plate->partNo, sizeof(plate->partNo), m_sPlankPartNo, kPartNoChars);
        plate->MarkModified();
    }
}

void CJointDlg::OnJgMaterialChanged()
{
    CPart* part = CurPart();
    if (part && part->partType == PART_TYPE_ROD) {
        // Stored at once as a letter, with index 1 as H, and not repeated in OnOK.
        static_cast<CRodPart*>(part)->material = MaterialLetter(m_iJgMaterial);
        part->MarkModified();
    }
}

void CJointDlg::OnPlankMaterialChanged()
{
    CPart* part = CurPart();
    // Guards the cast in the same way, as the selection may be an angle or empty.
    if (part && part->partType == PART_TYPE_PLATE) {
        static_cast<CPlankPart*>(part)->material = MaterialLetter(m_iPlankMaterial);
        part->MarkModified();
    }
}

// Passes the joint's leg word and the segment number on to all its angles and plates that are
// found. Part numbers and materials are not handled here because their change handlers have
// already stored them.
void CJointDlg::OnOK()
{
    CJoint* joint = m_pJoint;
    CTower* tower = CTower::GetCurTower();
    if (!joint || !tower)
        return;
    for (const CJointPartKey& e : joint->jgList) {
        if (CJgPart* jg = tower->Jg.FromHandle(e.handle)) {
            jg->cfgWord = joint->cfgWord;
            jg->segNo = m_nSegNo;
            jg->MarkModified();
        }
    }
    for (const CJointPartKey& e : joint->plankList) {
        if (CPlankPart* plate = tower->Plank.FromHandle(e.handle)) {
            plate->cfgWord = joint->cfgWord;
            plate->segNo = m_nSegNo;
            plate->MarkModified();
        }
    }
}

int CJointDlg::DoModal()
{
    OnInitDialog();
    int answer = RunDialog(*this);
    if (answer == IDOK && !m_bViewOnly)
        OnOK();
    return answer;
}

// ---- CGroupPartDlg -----------------------------------------------------------------------------

void CGroupPartDlg::OnInitDialog()
{
    // Cleared before the test below, so a missing part or tower leaves an empty list and not the
    // rows of an earlier run.
    m_arrRow.clear();
    CTower* tower = CTower::GetCurTower();
    CPart* part = m_pPart;
    if (!part || !tower)
        return;
    // The handle is kept as text, and OnSegProp parses it back when a row is chosen.
    auto add = [this](uint32_t h, const char* partNo, const char* kind) {
        m_arrRow.push_back({ HandleText(h), CString(partNo).Trim(), CString(kind) });
    };
    // The type is tested first because classFlags exists only on rods. A rod without the bent flag
    // matches no branch and gives no rows.
    if (part->partType == PART_TYPE_ROD && (static_cast<CRodPart*>(part)->classFlags & JG_CLASS_BENT)) {
        if (CHuoQuJgPart* bent = tower->HuoQuJg.FromHandle(part->handle))
            for (CJgPart* seg : bent->segList)
                if (seg)
                    add(seg->handle, seg->partNo, "角钢");
    } else if (part->partType == PART_TYPE_JOINT) {
        if (CJoint* joint = tower->Joint.FromHandle(part->handle)) {
            for (const CJointPartKey& e : joint->jgList)
                if (CJgPart* jg = tower->Jg.FromHandle(e.handle))
                    add(jg->handle, jg->partNo, "角钢");
            for (const CJointPartKey& e : joint->plankList)
                if (CPlankPart* plate = tower->Plank.FromHandle(e.handle))
                    add(plate->handle, plate->partNo, "钢板");
        }
    } else if (part->partType == PART_TYPE_FOOT) {
        // A foot lists bare handles, unlike a joint, whose entries also carry a key.
        if (CFootPlank* foot = tower->Foot.FromHandle(part->handle))
            for (uint32_t h : foot->plankList)
                if (CPlankPart* plate = tower->Plank.FromHandle(h))
                    add(plate->handle, plate->partNo, "板");
    }
}

// Opens nothing itself: it leaves the handle and a flag in the record and returns true. With no
// valid row or an unreadable handle it returns false and both stay unchanged.
bool CGroupPartDlg::OnSegProp()
{
    if (m_iSelRow < 0 || m_iSelRow >= static_cast<int32_t>(m_arrRow.size()))
        return false;
    uint32_t h = 0;
    if (!ParseHandleText(m_arrRow[m_iSelRow].handle, h))
        return false;
    m_hSelPart = h;
    m_bOpenPart = 1;
    return true;
}

int CGroupPartDlg::DoModal()
{
    OnInitDialog();
    // No write-back follows, whatever the answer, since the list only shows parts.
    return RunDialog(*this);
}
