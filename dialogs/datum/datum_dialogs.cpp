// The datum dialogs' records: handle texts, labels by position type, and the OK checks.
#include "dialogs/datum/datum_dialogs.h"

#include "model/base/clipboard_files.h"
#include "model/parts/datum/datumitems.h"
#include "model/tower/tower.h"

#include <cctype>

namespace {

// Handles below 0x20 name nothing, in every list.
template <class T> bool Names(CHandleList<T>& list, uint32_t h)
{
    // The bound is tested first, so the list is not searched for a handle below it.
    return h >= kFirstHandle && list.FromHandle(h) != nullptr;
}

// Writes the handle without a prefix, while CDatumPointDlg writes "0X" before it; ReadHexHandle
// reads both forms.
CString HexText(uint32_t h)
{
    return FormatText("%X", h);
}

// The description of the datum point with the handle; empty when there is none.
CString PointDescription(CTower& tower, uint32_t h)
{
    if (h < kFirstHandle)
        return CString();
    CDatumPoint* point = tower.DatumPoint.FromHandle(h);
    return point ? point->description : CString();
}

} // namespace

// Reading ends at the first character that is not a hexadecimal digit, so "1F mm" gives 0x1F. A
// text without digits gives 0, which Names refuses.
uint32_t ReadHexHandle(const CString& text)
{
    // "%X" semantics without the undefined behaviour of an overlong number: blanks, an optional
    // "0X" prefix, then hexadecimal digits; more than eight significant digits name nothing.
    const char* s = text.GetString();
    while (*s == ' ' || *s == '\t')
        ++s;
    // The prefix is skipped only when a digit follows it. The tests run left to right and stop at
    // the terminator, so a short text is not read past its end.
    if (s[0] == '0' && (s[1] == 'X' || s[1] == 'x') && std::isxdigit(static_cast<unsigned char>(s[2])))
        s += 2;
    uint64_t value = 0;
    int digits = 0;
    for (; std::isxdigit(static_cast<unsigned char>(*s)); ++s) {
        const char c = *s;
        // Setting bit 0x20 turns a capital letter into a small one: 'B' becomes 'b', and 'b' - 'a'
        // + 10 is 11.
        const int d = c <= '9' ? c - '0' : (c | 0x20) - 'a' + 10;
        value = value * 16 + static_cast<uint64_t>(d);
        // Leading zeros are not counted because value is still 0: "00000000FF" gives 0xFF, while
        // "123456789" has nine significant digits and gives 0. Stopping there also keeps value
        // well within 64 bits.
        if (value != 0 && ++digits > 8)
            return 0;
    }
    return static_cast<uint32_t>(value);
}

// Sets the labels for the position type and rewrites both texts from the stored handles. Typed
// text that CheckOK has not yet read into the handles is lost.
void CDatumPointDlg::ShowPosType()
{
    switch (m_iPosType) {
    case DATUM_POS_LINE_CROSS:
        m_sHandle1Label = "基准线1句柄:";
        m_sHandle2Label = "基准线2句柄:";
        break;
    case DATUM_POS_LINE_AXIS:
        m_sHandle1Label = "基准线1句柄:";
        m_sHandle2Label = "基准节点句柄:";
        break;
    case DATUM_POS_PLANE_AXIS:
        m_sHandle1Label = "基准面句柄:";
        m_sHandle2Label = "基准节点句柄:";
        break;
    default:
        m_sHandle1Label = "基准角钢句柄:";
        m_sHandle2Label = "基准节点句柄:";
        break;
    }
    m_sHandle1 = FormatText("0X%X", m_hHandle1);
    m_sHandle2 = FormatText("0X%X", m_hHandle2);
}

// The flags are given by position, so the order of the ControlState members must not change
// without changing these rows.
CDatumPointDlg::ControlState CDatumPointDlg::GetControlState() const
{
    switch (m_iPosType) {
    case DATUM_POS_JG_BER:
        return { false, true, false, true, true, false };
    case DATUM_POS_JG_NODE:
        return { false, true, true, true, true, false };
    case DATUM_POS_LINE_CROSS:
        return { false, true, true, false, false, false };
    case DATUM_POS_LINE_AXIS:
    case DATUM_POS_PLANE_AXIS:
        return { false, true, false, false, false, true };
    default:
        return { true, false, false, false, false, false };
    }
}

bool CDatumPointDlg::CheckOK(CTower& tower)
{
    // Both handles are taken from the texts before the checks, so they hold the typed values even
    // when OK is refused.
    m_hHandle1 = ReadHexHandle(m_sHandle1);
    m_hHandle2 = ReadHexHandle(m_sHandle2);
    const char* message = nullptr;
    switch (m_iPosType) {
    case DATUM_POS_JG_BER: // only the plain angle list: bent and combined angles are refused
        if (!Names(tower.Jg, m_hHandle1))
            message = "指定角钢句柄非法!";
        break;
    case DATUM_POS_JG_NODE:
        if (!Names(tower.Jg, m_hHandle1) || !Names(tower.Node, m_hHandle2))
            message = "指定角钢或节点句柄非法!";
        break;
    case DATUM_POS_LINE_CROSS:
        if (!Names(tower.DatumLine, m_hHandle1) || !Names(tower.DatumLine, m_hHandle2))
            message = "指定基准线句柄非法!";
        break;
    case DATUM_POS_LINE_AXIS:
        if (!Names(tower.DatumLine, m_hHandle1))
            message = "指定基准线句柄非法!";
        break;
    case DATUM_POS_PLANE_AXIS:
        if (!Names(tower.DatumPlane, m_hHandle1))
            message = "指定基准面句柄非法!";
        break;
    default: // typed in: any handle texts do
        break;
    }
    // A null message means that no check failed.
    if (message) {
        ShowMessage(message);
        return false;
    }
    return true;
}

// Prepares the texts that CheckOK later reads back; the descriptions are looked up here and do not
// follow later typing.
void CDatumLineDlg::InitTexts(CTower& tower)
{
    m_sPoint1 = HexText(m_hPoint1);
    m_sPoint2 = HexText(m_hPoint2);
    m_sPoint1Desc = PointDescription(tower, m_hPoint1);
    m_sPoint2Desc = PointDescription(tower, m_hPoint2);
}

bool CDatumLineDlg::CheckOK(CTower& tower)
{
    // Both members are overwritten before the test, so a refusal does not bring the old handles
    // back.
    m_hPoint1 = ReadHexHandle(m_sPoint1);
    m_hPoint2 = ReadHexHandle(m_sPoint2);
    if (!Names(tower.DatumPoint, m_hPoint1) || !Names(tower.DatumPoint, m_hPoint2)) {
        ShowMessage("指定基准点句柄非法!");
        return false;
    }
    return true;
}

void CDatumPlaneDlg::InitTexts(CTower& tower)
{
    for (int i = 0; i < 3; ++i) {
        m_sPoint[i] = HexText(m_hPoint[i]);
        m_sPointDesc[i] = PointDescription(tower, m_hPoint[i]);
    }
}

namespace {

// The plane through the three typed points, computed on a copy that belongs to no list.
bool ComputePlane(CTower& tower, const CString (&texts)[3], CDatumPlane& plane)
{
    plane.SetPermission(0x80000000);
    for (int i = 0; i < 3; ++i) {
        plane.hPointArr[i] = ReadHexHandle(texts[i]);
        // Stops at the first handle that names no point, leaving the plane partly filled; callers
        // must not use it after false.
        if (!Names(tower.DatumPoint, plane.hPointArr[i]))
            return false;
    }
    // A result of 0 from UpdatePlane counts as failure, so the normal is read only after a
    // successful computation.
    return plane.UpdatePlane() != 0;
}

} // namespace

// Works from the typed texts and leaves m_hPoint alone, so it can run before OK. On failure it
// shows no message and the old normal stays.
bool CDatumPlaneDlg::UpdateNormal(CTower& tower)
{
    CDatumPlane plane;
    if (!ComputePlane(tower, m_sPoint, plane))
        return false;
    f3dPoint norm = plane.GetNorm();
    m_fNormX = norm.x;
    m_fNormY = norm.y;
    m_fNormZ = norm.z;
    return true;
}

// Refreshes the normal as UpdateNormal does and also hands the plane to the clipboard; on failure
// neither is changed.
bool CDatumPlaneDlg::CopyPlane(CTower& tower)
{
    CDatumPlane plane;
    if (!ComputePlane(tower, m_sPoint, plane))
        return false;
    f3dPoint norm = plane.GetNorm();
    m_fNormX = norm.x;
    m_fNormY = norm.y;
    m_fNormZ = norm.z;
    // The plane is passed on as a base point and its normal, not as the three point handles.
    WriteClipPlane(plane.GetBasePt(), norm);
    return true;
}

bool CDatumPlaneDlg::CheckOK(CTower& tower)
{
    bool valid = true;
    for (int i = 0; i < 3; ++i) {
        m_hPoint[i] = ReadHexHandle(m_sPoint[i]);
        // After one bad handle the lookup is skipped, but the loop goes on, so the three texts are
        // still read into m_hPoint and a single message covers them.
        valid = valid && Names(tower.DatumPoint, m_hPoint[i]);
    }
    if (!valid) {
        ShowMessage("指定基准点句柄非法!");
        return false;
    }
    return true;
}
