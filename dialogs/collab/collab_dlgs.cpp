// The collaboration dialogs on their named controls.
#include "dialogs/collab/collab_dlgs.h"

#include "model/base/bitword.h"
#include "platform/codepage.h"

#include <strings.h>

// Fills the collaboration dialogs' named controls from their records and writes the user's choices
// back. OnInitDialog loads the controls; OnOK, where a class has it, stores the result in the
// record m_r. The user lists share UserRows, which leaves out unnamed users and stores beside each
// text an index into the users vector, so a row number must go through m_rows to reach a user. The
// message packet and message list dialogs act through optional callbacks in the record and then
// refresh their texts, rows and buttons.
CString MsgListRow(const CString& sender, const CString& text)
{
    // The limit counts code page 936 bytes, not characters: five Chinese characters take 10 bytes
    // and stay whole, while six take 12 and are cut.
    std::string cp = Cp936Length(text.View()) <= 10 ? text.Str() : CutToCp936Bytes(text.View(), 10);
    // An unchanged text means nothing was cut, so the row gets no dots.
    if (cp == text.Str())
        return FormatText("%s->%s", sender, text);
    return FormatText("%s->%s...", sender, cp);
}

// Tests GetPermWord(0) to GetPermWord(30) against the mask and counts the words that share a bit
// with it; a zero mask gives 0.
int CountMaskUsers(uint32_t mask)
{
    int n = 0;
    for (int i = 0; i <= 30; ++i)
        if (GetPermWord(i) & mask)
            ++n;
    return n;
}

std::vector<std::pair<CString, int>> UserRows(const std::vector<CollabUserRow>& users)
{
    std::vector<std::pair<CString, int>> rows;
    // The index stored is the place in users, not the row. With the second of three users unnamed,
    // the two rows carry 0 and 2.
    for (size_t i = 0; i < users.size(); ++i)
        if (!users[i].name.IsEmpty())
            rows.emplace_back(FormatText("%2d.%s", users[i].userNo, users[i].name), int(i));
    return rows;
}

namespace {

std::vector<CString> Texts(const std::vector<std::pair<CString, int>>& rows)
{
    std::vector<CString> texts;
    for (const auto& r : rows)
        texts.push_back(r.first);
    return texts;
}

// The list row of the last user (by user number) whose bit meets (or equals) the mask; -1 none.
int LastRow(const std::vector<std::pair<CString, int>>& rows, const std::vector<CollabUserRow>& users, uint32_t mask,
            bool equal)
{
    // The loop has no early exit, so a later matching row replaces an earlier one.
    int found = -1;
    for (size_t i = 0; i < rows.size(); ++i) {
        uint32_t bit = GetPermWord(users[size_t(rows[i].second)].userNo);
        // With equal set, the user's word must be the entire mask. Otherwise one shared bit is
        // enough, and a zero mask finds no row.
        if (equal ? bit == mask : (bit & mask) != 0)
            found = int(i);
    }
    return found;
}

} // namespace

void CLoginServerDlgBehaviour::DoDataExchange(CDataExchange& dx)
{
    DDX_Text(dx, "m_sServerName", m_r.m_sServerName);
    DDX_Text(dx, "m_sUserName", m_r.m_sUserName);
}

void CUpdateUserDataDlgBehaviour::OnInitDialog(IDialogControls& c)
{
    // The rows are kept for OnOK, which has to turn list positions back into users.
    m_rows = UserRows(m_r.users);
    c.SetItems("m_listUser", Texts(m_rows));
    std::vector<int> checks;
    for (const auto& r : m_rows)
        checks.push_back((GetPermWord(r.second) & m_r.m_dwUserMask) != 0 ? 1 : 0);
    c.SetItemChecks("m_listUser", checks);
    c.SetText("m_sState", m_r.m_sState);
}

bool CUpdateUserDataDlgBehaviour::OnOK(IDialogControls& c)
{
    std::vector<int> checks = c.GetItemChecks("m_listUser");
    // The mask is rebuilt from zero, so a bit that no checked row supplies is gone after OK.
    uint32_t mask = 0;
    // Both lengths bound the loop because the default GetItemChecks returns an empty vector; the
    // stored mask is then 0.
    for (size_t i = 0; i < checks.size() && i < m_rows.size(); ++i)
        if (checks[i])
            mask |= GetPermWord(m_rows[i].second);
    m_r.m_dwUserMask = mask;
    return true;
}

void CPartAuthDlgBehaviour::OnInitDialog(IDialogControls& c)
{
    m_rows = UserRows(m_r.users);
    c.SetItems("m_listUser", Texts(m_rows));
    c.SetValue("m_listUser", LastRow(m_rows, m_r.users, m_r.m_dwMask, false));
    c.Enable("m_listUser", m_r.m_bEnable != 0);
}

bool CPartAuthDlgBehaviour::OnOK(IDialogControls& c)
{
    int row = c.GetValue("m_listUser");
    // With no row chosen (-1) the old mask stays, and the dialog is still accepted.
    if (row >= 0 && row < int(m_rows.size()))
        m_r.m_dwMask = GetPermWord(m_r.users[size_t(m_rows[size_t(row)].second)].userNo);
    return true;
}

namespace {
const char* const kJgLists[3] = {"m_listStart", "m_listMain", "m_listEnd"};
}

void CJgAuthDlgBehaviour::OnInitDialog(IDialogControls& c)
{
    m_rows = UserRows(m_r.users);
    for (int i = 0; i < 3; ++i) {
        c.SetItems(kJgLists[i], Texts(m_rows));
        // The three lists hold the same rows but have their own masks. The match must be exact
        // here, unlike the shared-bit match of CPartAuthDlgBehaviour.
        c.SetValue(kJgLists[i], LastRow(m_rows, m_r.users, m_r.m_dwMask[i], true));
        c.Enable(kJgLists[i], m_r.m_bEnable[i] != 0);
    }
}

bool CJgAuthDlgBehaviour::OnOK(IDialogControls& c)
{
    for (int i = 0; i < 3; ++i) {
        int row = c.GetValue(kJgLists[i]);
        // A list without a choice keeps its old mask and does not hold back the other two.
        if (row >= 0 && row < int(m_rows.size()))
            m_r.m_dwMask[i] = GetPermWord(m_r.users[size_t(m_rows[size_t(row)].second)].userNo);
    }
    return true;
}

void CSendMsgDlgBehaviour::DoDataExchange(CDataExchange& dx)
{
    DDX_Text(dx, "m_sMsg", m_r.m_sMsg);
    if (m_r.m_sMsg.View().size() > 0) {
        // At most 500 characters, as the data validation of the edit allows.
        size_t chars = 0;
        // Counts the bytes that are not UTF-8 continuation bytes (binary 10xxxxxx), so a
        // three-byte Chinese character counts once.
        for (unsigned char ch : m_r.m_sMsg.View())
            if ((ch & 0xC0) != 0x80)
                ++chars;
        // The limit is enforced on saving alone. By then the long text is already in m_r.m_sMsg,
        // and Fail leaves it there.
        if (dx.m_bSaveAndValidate && chars > 500)
            dx.Fail("m_sMsg", "请输入不超过500个字符。");
    }
}

void CSendMsgDlgBehaviour::OnInitDialog(IDialogControls& c)
{
    std::vector<CString> names;
    int select = -1;
    for (const CollabUserRow& u : m_r.users) {
        if (u.state == 0 || u.name.IsEmpty())
            continue;
        // The size of names before the push is the combo row this user will get, which differs
        // from the index in m_r.users once someone was skipped. The first match wins, letter case
        // ignored.
        if (select < 0 && !m_r.m_sReceiver.IsEmpty() && strcasecmp(u.name, m_r.m_sReceiver) == 0)
            select = int(names.size());
        names.push_back(u.name);
    }
    c.SetItems("m_cmbReceiver", names);
    // Without a match select is -1 and std::max makes it 0, so the first name is chosen; an empty
    // combo box gets -1.
    c.SetValue("m_cmbReceiver", names.empty() ? -1 : std::max(select, 0));
    UpdateData(c, false);
}

bool CSendMsgDlgBehaviour::OnOK(IDialogControls& c)
{
    // A refused message leaves both receiver members as they were.
    if (!UpdateData(c, true))
        return false;
    // This index counts the names in the combo box, not the entries of m_r.users.
    m_r.m_iReceiver = c.GetValue("m_cmbReceiver");
    std::vector<CString> items = c.GetItems("m_cmbReceiver");
    m_r.m_sReceiver = m_r.m_iReceiver >= 0 && m_r.m_iReceiver < int(items.size()) ? items[size_t(m_r.m_iReceiver)]
                                                                                    : CString();
    return true;
}

void CMsgPacketDlgBehaviour::ShowUsers(IDialogControls& c)
{
    // A callback that is not set counts as an empty mask, so the text reports 0 users.
    uint32_t mask = m_r.pendingMask ? m_r.pendingMask() : 0;
    m_r.m_sUserInfo = FormatText("目前有%d个用户的数据需要更新", CountMaskUsers(mask));
    c.SetText("m_sUserInfo", m_r.m_sUserInfo);
}

void CMsgPacketDlgBehaviour::ShowMessages(IDialogControls& c)
{
    int n = m_r.messageCount ? m_r.messageCount() : 0;
    m_r.m_sMsgInfo = FormatText("目前有%d条消息未阅读", n);
    c.SetText("m_sMsgInfo", m_r.m_sMsgInfo);
}

void CMsgPacketDlgBehaviour::OnInitDialog(IDialogControls& c)
{
    // The record's own texts go in first and remain visible when nothing is pending; ShowUsers and
    // ShowMessages replace them otherwise.
    c.SetText("m_sMsgInfo", m_r.m_sMsgInfo);
    c.SetText("m_sUserInfo", m_r.m_sUserInfo);
    // Buttons are only switched off in this class, so the form must start with them enabled.
    if (!(m_r.ownersChanged && m_r.ownersChanged()))
        c.Enable("IDC_PERM_UPDATE", false);
    if (m_r.pendingMask && m_r.pendingMask() != 0)
        ShowUsers(c);
    else
        c.Enable("IDC_UPDATE_DATA", false);
    if (!m_r.messageCount || m_r.messageCount() == 0)
        c.Enable("IDC_READ_MSG", false);
    else
        ShowMessages(c);
}

void CMsgPacketDlgBehaviour::OnControl(IDialogControls& c, const std::string& name, ControlEvent event)
{
    if (event != ControlEvent::Clicked)
        return;
    if (name == "IDC_UPDATE_DATA") {
        if (m_r.updateData)
            m_r.updateData();
        // The mask is asked for again after the update, so the text shows what is still pending.
        ShowUsers(c);
        c.Enable("IDC_UPDATE_DATA", false);
    } else if (name == "IDC_READ_MSG") {
        if (m_r.readMessages)
            m_r.readMessages();
        ShowMessages(c);
        // The button stays usable while messages remain, so reading can take several clicks.
        if (!m_r.messageCount || m_r.messageCount() == 0)
            c.Enable("IDC_READ_MSG", false);
    } else if (name == "IDC_PERM_UPDATE") {
        if (m_r.fetchPermissions)
            m_r.fetchPermissions();
        c.Enable("IDC_PERM_UPDATE", false);
        // EndDialog closes without asking the behaviour again, so OnOK is not run.
        c.EndDialog(IDOK);
    }
}

void CMsgListDlgBehaviour::OnInitDialog(IDialogControls& c)
{
    c.SetItems("m_listMsg", m_r.rows);
    c.SetValue("m_listMsg", m_r.rows.empty() ? -1 : 0);
}

void CMsgListDlgBehaviour::OnControl(IDialogControls& c, const std::string& name, ControlEvent event)
{
    if (event != ControlEvent::Clicked || name != "IDC_READ")
        return;
    int row = c.GetValue("m_listMsg");
    // Guards the erase below, which needs a valid position.
    if (row < 0 || row >= int(m_r.rows.size()))
        return;
    // The callback gets the row number as it stood before the removal.
    if (m_r.readMessage)
        m_r.readMessage(row);
    m_r.rows.erase(m_r.rows.begin() + row);
    c.SetItems("m_listMsg", m_r.rows);
    // SetItems leaves nothing chosen, so the first remaining row is chosen again and repeated
    // clicks work down the list.
    c.SetValue("m_listMsg", m_r.rows.empty() ? -1 : 0);
}
