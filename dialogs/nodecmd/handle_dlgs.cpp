// The handle dialogs on their named controls.
#include "dialogs/nodecmd/handle_dlgs.h"

#include "model/tower/tower.h"

#include <cctype>
#include <string>

// Runs two dialogs in which a hexadecimal handle is typed and must name something in the current
// tower. Each record holds a handle twice, as typed text and as a number. DoDataExchange moves
// only the text and the symmetry index; OnOK then derives the number with ScanHandle and looks it
// up before it accepts.
const std::vector<CString>& SymmetryItems()
{
    static const std::vector<CString> items = { "0.无对称", "1.Y轴对称", "2.X轴对称", "3.Z轴对称", "4.XYZ对称" };
    return items;
}

// Parsing cannot fail: it stops at the first character that is not a hexadecimal digit and ignores
// the rest. "0x1F" gives 31, "12G4" gives 0x12 and "xyz" gives 0.
uint32_t ScanHandle(const CString& text)
{
    const std::string s = text.Str();
    size_t i = 0;
    while (i < s.size() && std::isspace(static_cast<unsigned char>(s[i])))
        ++i;
    bool negative = false;
    if (i < s.size() && (s[i] == '+' || s[i] == '-'))
        negative = s[i++] == '-';
    // The prefix is skipped only when a digit follows it, so a bare "0x" reads its 0 and stops at
    // the x.
    if (i + 2 < s.size() && s[i] == '0' && (s[i + 1] == 'x' || s[i + 1] == 'X')
        && std::isxdigit(static_cast<unsigned char>(s[i + 2])))
        i += 2;
    uint32_t value = 0;
    for (; i < s.size() && std::isxdigit(static_cast<unsigned char>(s[i])); ++i) {
        const char ch = static_cast<char>(std::toupper(static_cast<unsigned char>(s[i])));
        // Unsigned arithmetic wraps, so only the last eight digits count: "123456789" gives
        // 0x23456789.
        value = value * 16 + static_cast<uint32_t>(ch <= '9' ? ch - '0' : ch - 'A' + 10);
    }
    return negative ? 0u - value : value;
}

// ---- CModifyJgHandleDlg -----------------------------------------------------------------------

void CModifyJgHandleDlgBehaviour::DoDataExchange(CDataExchange& dx)
{
    DDX_Text(dx, "m_sEndHandle", m_r.m_sEndHandle);
    DDX_Text(dx, "m_sStartHandle", m_r.m_sStartHandle);
    DDX_CBIndex(dx, "m_iSymmetry", m_r.m_iSymmetry);
}

void CModifyJgHandleDlgBehaviour::OnInitDialog(IDialogControls& c)
{
    // The entries go in before UpdateData selects one, because a combo box takes an index outside
    // its entries as none.
    c.SetItems("m_iSymmetry", SymmetryItems());
    UpdateData(c, false);
}

bool CModifyJgHandleDlgBehaviour::OnOK(IDialogControls& c)
{
    if (!UpdateData(c, true))
        return false;
    m_r.m_hStartNode = ScanHandle(m_r.m_sStartHandle);
    m_r.m_hEndNode = ScanHandle(m_r.m_sEndHandle);
    CTower* tower = CTower::GetCurTower();
    // A missing tower gives the same message as an unknown start node, and returning here keeps
    // the end lookup from using a null tower.
    if (!tower || !tower->Node.FromHandle(m_r.m_hStartNode)) {
        ShowMessage("没有找到指定的始端节点");
        return false;
    }
    if (!tower->Node.FromHandle(m_r.m_hEndNode)) {
        ShowMessage("没有找到指定的末端节点");
        return false;
    }
    return true;
}

// ---- CModifyNodeFatherJgDlg -------------------------------------------------------------------

void CModifyNodeFatherJgDlgBehaviour::DoDataExchange(CDataExchange& dx)
{
    DDX_Text(dx, "m_sLabel", m_r.m_sLabel);
    DDX_CBIndex(dx, "m_iSymmetry", m_r.m_iSymmetry);
    DDX_Text(dx, "m_sHandle", m_r.m_sHandle);
}

void CModifyNodeFatherJgDlgBehaviour::OnInitDialog(IDialogControls& c)
{
    c.SetItems("m_iSymmetry", SymmetryItems());
    const bool plane = m_r.m_iLookupKind == HANDLE_LOOKUP_DATUM_PLANE;
    // Reset before UpdateData so that the disabled list shows entry 0.
    if (plane)
        m_r.m_iSymmetry = 0;
    UpdateData(c, false);
    c.Enable("m_iSymmetry", !plane);
    c.SetCaption(m_r.m_sCaption);
}

bool CModifyNodeFatherJgDlgBehaviour::OnOK(IDialogControls& c)
{
    if (!UpdateData(c, true))
        return false;
    m_r.m_hHandle = ScanHandle(m_r.m_sHandle);
    // "1F" is 31, below 0x20, so it becomes none without needing a tower. A required rod skips
    // this and goes to the lookup.
    if (m_r.m_hHandle < 0x20 && m_r.m_iLookupKind != HANDLE_LOOKUP_ROD_REQUIRED) {
        m_r.m_sHandle = "0X0";
        m_r.m_hHandle = 0;
        return true;
    }
    CTower* tower = CTower::GetCurTower();
    bool found = false;
    if (tower) {
        switch (m_r.m_iLookupKind) {
        case HANDLE_LOOKUP_NODE:
            found = tower->Node.FromHandle(m_r.m_hHandle) != nullptr;
            break;
        case HANDLE_LOOKUP_ROD:
        case HANDLE_LOOKUP_ROD_REQUIRED:
            found = tower->FromRodHandle(m_r.m_hHandle) != nullptr;
            break;
        case HANDLE_LOOKUP_DATUM_PLANE:
            found = tower->DatumPlane.FromHandle(m_r.m_hHandle) != nullptr;
            break;
        default:
            break;
        }
    }
    if (!found) {
        ShowMessage("没有找到指定的构件");
        return false;
    }
    return true;
}
