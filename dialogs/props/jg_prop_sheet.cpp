// The angle property sheet's filling from an angle and its write-back.
#include "dialogs/props/jg_prop_sheet.h"

#include "dialogs/props/part_props.h"
#include "dialogs/props/props_text.h"
#include "model/base/bitword.h"
#include "model/tower/tower.h"
#include "model/base/utilities.h"

#include <cctype>
#include <cerrno>
#include <cmath>
#include <cstdlib>

// Fills the sheet's record from an angle and later writes the edited values back to it. InitJg
// keeps the angle's pointer and turns its data into numbers and display texts, so it has to run
// before ApplyJg, which refuses to work without an angle. ApplyJg runs Write and turns a text
// thrown there into messages and a false result. Write follows a fixed order: normals, oddments,
// size and typed end points go in before the ends are recalculated from them.
const char* WingAngleTreatment(double degrees)
{
    // Both limits are strict, so exactly 88 and exactly 92 need no treatment. InitJg passes the
    // unrounded angle: 92.04 is displayed as "92.0" but still counts as open.
    if (degrees > 92)
        return "开角处理";
    if (degrees < 88)
        return "合角处理";
    return "无特殊处理";
}

namespace {

// The static beside an end's oddment: both leg oddments when either reaches a whole millimetre.
CString WingOddmentText(CJgPart& jg, int end)
{
    // The casts below cut toward zero, while the format rounds. So 0.9 and 0.4 give an empty text,
    // but 0.9 and 1.2 give "+1/+1", since one whole millimetre on either leg shows both.
    const double x = jg.CalWingOddment(end, 0);
    const double y = jg.CalWingOddment(end, 1);
    CString text;
    if (static_cast<long long>(x) != 0 || static_cast<long long>(y) != 0)
        text.Format("%+.0f/%+.0f", x, y);
    return text;
}

// A bolt diameter typed as a decimal number; false for anything else.
bool ParseDiameter(const CString& text, int32_t& out)
{
    const char* s = text.GetString();
    char* end = nullptr;
    // strtol sets errno on overflow but does not clear it, so an older error would otherwise
    // reject a good number.
    errno = 0;
    long value = std::strtol(s, &end, 10);
    if (end == s || errno != 0 || value < 0 || value > 1000)
        return false;
    // Trailing spaces are accepted, anything else after the digits is not: "20 " gives 20, while
    // "20.5" and "M20" fail. On failure out keeps its value, which Write relies on.
    while (*end == ' ')
        ++end;
    if (*end != '\0')
        return false;
    out = static_cast<int32_t>(value);
    return true;
}

} // namespace

void CJgPropSheet::InitJg(CJgPart* jg)
{
    // Stored even when null, which detaches the sheet: the other members keep their values and
    // ApplyJg returns false.
    m_pJg = jg;
    if (!jg)
        return;
    if (m_pHost)
        m_pHost->SetEntitySelected(jg->handle, 1);

    m_sStartWingOddment = WingOddmentText(*jg, 0);
    m_sEndWingOddment = WingOddmentText(*jg, 1);
    m_sCfgNo = BitWordToNoText(jg->cfgWord);

    // "常规"
    m_sJgGuiGe.Format("%.0fX%.0f", jg->GetWidth(), jg->GetThick());
    // The cast to unsigned char is required because toupper is undefined for negative char values.
    // Lower-case 's' also selects Q235.
    m_iMaterial = std::toupper(static_cast<unsigned char>(jg->material)) == 'S' ? 0 : 1;
    m_sHandle = HandleText(jg->handle);
    m_sLayer = jg->GetLayer();
    m_sFatherJgHandle = HandleText(jg->fatherJgHandle);
    m_sFatherOrSon = jg->fatherJgHandle >= kFirstHandle ? "子角钢" : "父角钢";
    m_sMirYHandle = HandleText(jg->mirYHandle);
    m_sMirXHandle = HandleText(jg->mirXHandle);
    m_sMirZHandle = HandleText(jg->mirZHandle);
    m_startPos = jg->GetStartPos();
    m_endPos = jg->GetEndPos();
    m_fStartOddment = jg->startOddment;
    m_fEndOddment = jg->endOddment;
    m_sPartNo = LeftBytes(jg->partNo, 8);
    m_nStatMatNo = jg->statMatNo;
    m_bShowHoles = jg->showHoles;
    m_bVirtual = jg->isVirtual;
    m_nStatMatCoef = static_cast<uint32_t>(jg->statMatCoef);
    m_fLength = jg->GetLength();
    // Null unless the angle is a combined one; the gap then reads 0. Write does not store
    // m_fGroupJgSpace.
    const CGroupJgPart* group = AsGroupJg(*jg);
    m_bGroupJg = group ? 1 : 0;
    m_fGroupJgSpace = group ? group->jgSpace : 0;
    m_sNotes = LeftBytes(jg->Notes(), 49);
    m_nSegNo = jg->segNo;

    // "连接"
    m_sStartLsGuiGe.Format("%d", jg->startLink.lsDiameter);
    m_nStartLsCount = jg->startLink.lsCount;
    m_nStartLsRows = jg->startLink.lsRows;
    m_sEndLsGuiGe.Format("%d", jg->endLink.lsDiameter);
    m_nEndLsCount = jg->endLink.lsCount;
    m_nEndLsRows = jg->endLink.lsRows;
    // An end may have no node; handle 0 then stands in for it.
    m_sStartNode = HandleText(jg->startNode ? jg->startNode->handle : 0);
    m_sEndNode = HandleText(jg->endNode ? jg->endNode->handle : 0);
    m_wingNormX = jg->GetWingNormX();
    m_wingNormY = jg->GetWingNormY();
    const double degrees = jg->GetDecWingAngle();
    m_sWingAngle.Format("%.1f", degrees);
    m_sWingAngleTreatment = WingAngleTreatment(degrees);
    m_iOpenWing = jg->openWing;
    m_bUseOwnGauge = jg->useOwnGauge;
    m_iFlatPos = jg->flatPos;
    m_iFlatWing = jg->flatWing;
    m_fFlatLength = jg->flatLength;
}

bool CJgPropSheet::ApplyJg()
{
    if (!m_pJg)
        return false;
    // Texts thrown as CString or as const char* are caught and shown before the general message;
    // other exception types pass on to the caller.
    try {
        Write();
        return true;
    } catch (const CString& text) {
        ShowMessage(text);
    } catch (const char* text) {
        ShowMessage(text);
    }
    ShowMessage("数据更新失败");
    return false;
}

void CJgPropSheet::Write()
{
    CJgPart& jg = *m_pJg;
    CTower* tower = CTower::GetCurTower();
    // 1
    if (m_pHost)
        m_pHost->SetEntitySelected(jg.handle, 0);
    // 2
    jg.SetWingNormX(m_wingNormX, jg.NormXDesign().specified);
    // The present specified value goes back in with the vector, so the sheet changes the normal
    // and leaves that setting alone.
    jg.SetWingNormY(m_wingNormY, jg.NormYDesign().specified);
    jg.SetModified();
    // 3
    if (jg.bentJgHandle > kFirstHandle && tower) {
        // The handle may not lead to a bent angle in the tower, so the result is tested before it
        // is marked as modified.
        if (CHuoQuJgPart* bent = tower->HuoQuJg.FromHandle(jg.bentJgHandle)) {
            bent->isModified = 1;
            bent->MarkModified();
        }
    }
    // 4
    jg.isVirtual = m_bVirtual;
    jg.showHoles = m_bShowHoles;
    CopyTextField(jg.partNo, sizeof(jg.partNo), m_sPartNo, 8);
    jg.statMatNo = m_nStatMatNo;
    jg.useOwnGauge = m_bUseOwnGauge;
    jg.segNo = m_nSegNo;
    jg.statMatCoef = static_cast<int32_t>(m_nStatMatCoef);
    // 5
    jg.SetStartOddment(m_fStartOddment);
    jg.SetEndOddment(m_fEndOddment);
    // 6: a text that names no size keeps the size in force.
    double width = jg.GetWidth(), thick = jg.GetThick();
    // Width and thickness start from the angle's own size, so the two setters below can run
    // whether or not the text was understood. "100X8" sets 100 and 8.
    ParseJgGuiGe(m_sJgGuiGe, width, thick);
    jg.SetWidth(width);
    jg.SetThick(thick);
    // 7
    jg.SetStartPos(m_startPos);
    jg.SetEndPos(m_endPos);
    // 8: a designed end overrides the typed point.
    jg.ClearCalFlags();
    // Runs after the normals, oddments, size and typed points are stored, so the calculation works
    // with the new values; moved up, it would use the old ones.
    jg.CalStartPos();
    jg.CalEndPos();
    // 9
    jg.material = m_iMaterial == 0 ? 'S' : 'H';
    jg.SetLayer(m_sLayer); // more than three letters: the old code stays
    // Zero-filled so that unused room holds no stray bytes; the text is cut to 49 bytes, the same
    // limit InitJg applies.
    char notes[kNotesRoom] = {};
    CopyTextField(notes, sizeof notes, m_sNotes, 49);
    jg.SetNotes(notes);
    // 10
    jg.startLink.lsCount = m_nStartLsCount;
    jg.startLink.lsRows = m_nStartLsRows;
    // The result is ignored on purpose: a text that is no diameter leaves lsDiameter as it was,
    // while count and rows are still stored.
    ParseDiameter(m_sStartLsGuiGe, jg.startLink.lsDiameter);
    jg.endLink.lsCount = m_nEndLsCount;
    jg.endLink.lsRows = m_nEndLsRows;
    ParseDiameter(m_sEndLsGuiGe, jg.endLink.lsDiameter);
    // 11: values outside the page's limits are refused there; here they keep the angle's.
    jg.flatPos = m_iFlatPos >= 0 && m_iFlatPos <= 2 ? m_iFlatPos : jg.flatPos;
    jg.flatWing = m_iFlatWing == 0 || m_iFlatWing == 1 ? m_iFlatWing : jg.flatWing;
    // A NaN fails both comparisons and so also keeps the old length.
    if (m_fFlatLength >= 0 && m_fFlatLength <= 100000)
        jg.flatLength = m_fFlatLength;
    jg.openWing = m_iOpenWing >= 0 && m_iOpenWing <= 2 ? m_iOpenWing : jg.openWing;
}
