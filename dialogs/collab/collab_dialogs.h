// Records of the collaboration dialogs: login, the choice of users to update from, the two owner
// grants, sending a short message, the message packet and the message list.
#pragma once

#include "platform/text.h"
#include "platform/ui.h"

#include <cstdint>
#include <functional>
#include <vector>

// One user record as the server lists it: in use (logged in) when state is non-zero, an unused
// slot when the name is empty.
struct CollabUserRow {
    int32_t state = 0;
    int32_t userNo = 0;
    CString name;
};

// "联机协作" (dialog 287): server name and user name; one object serves every attempt of a login,
// so a failed attempt shows the previous entries again.
class CLoginServerDlg : public CDialogRecord {
public:
    static constexpr const char* kDialogName = "CLoginServerDlg";
    CLoginServerDlg() : CDialogRecord(kDialogName) {}
    CString m_sServerName;
    CString m_sUserName;
};

// "更新用户数据" (dialog 290): the users whose data to fetch. Rows are the records with a name,
// "%2d.%s", keyed by record position (position 0 stands for user 0).
class CUpdateUserDataDlg : public CDialogRecord {
public:
    static constexpr const char* kDialogName = "CUpdateUserDataDlg";
    CUpdateUserDataDlg() : CDialogRecord(kDialogName) {}
    uint32_t m_dwUserMask = 0; // in: pending users; out: the chosen ones
    std::vector<CollabUserRow> users; // 31 records
    CString m_sState;                 // the static beside "使用状态：", empty when the dialog opens
};

// "构件授权" (dialog 323) and "角钢授权" (dialog 322): rows "%2d.%s" keyed by user number.
class CPartAuthDlg : public CDialogRecord {
public:
    static constexpr const char* kDialogName = "CPartAuthDlg";
    CPartAuthDlg() : CDialogRecord(kDialogName) {}
    int32_t m_bEnable = 1;
    uint32_t m_dwMask = 0;
    std::vector<CollabUserRow> users;
};

class CJgAuthDlg : public CDialogRecord {
public:
    static constexpr const char* kDialogName = "CJgAuthDlg";
    CJgAuthDlg() : CDialogRecord(kDialogName) {}
    int32_t m_bEnable[3] = {1, 1, 1}; // start, main, end
    uint32_t m_dwMask[3] = {};         // start, main, end
    std::vector<CollabUserRow> users;
};

// "发送短消息" (dialog 283): the receiver among the users in use, the text (at most 500
// characters).
class CSendMsgDlg : public CDialogRecord {
public:
    static constexpr const char* kDialogName = "CSendMsgDlg";
    CSendMsgDlg() : CDialogRecord(kDialogName) {}
    CString m_sReceiver;
    CString m_sMsg;
    int32_t m_iReceiver = 0;
    std::vector<CollabUserRow> users;
};

// "处理信息包" (dialog 296): what is pending, with the application's operations behind its buttons.
class CMsgPacketDlg : public CDialogRecord {
public:
    static constexpr const char* kDialogName = "CMsgPacketDlg";
    CMsgPacketDlg() : CDialogRecord(kDialogName) {}
    CString m_sMsgInfo = "目前有0条消息未阅读";
    CString m_sUserInfo = "目前有0个用户的数据需要更新";
    std::function<uint32_t()> pendingMask;     // the pending-update mask
    std::function<int()> messageCount;         // unread messages
    std::function<bool()> ownersChanged;       // the permissions-changed flag
    std::function<void()> updateData;          // the data update of the open document
    std::function<void()> readMessages;        // the message list dialog
    std::function<void()> fetchPermissions;    // owners fetched, flag cleared
};

// "消息列表" (dialog 301): one row per message, with the application's reading behind "阅读".
class CMsgListDlg : public CDialogRecord {
public:
    static constexpr const char* kDialogName = "CMsgListDlg";
    CMsgListDlg() : CDialogRecord(kDialogName) {}
    std::vector<CString> rows;                 // "%s->%s" or "%s->%s..."
    std::function<void(int row)> readMessage;  // asks, answers and removes the message
};

// The row of a message in the list: the whole text up to 10 code page 936 bytes, else its first
// 10 bytes (cut between characters) and "...".
CString MsgListRow(const CString& sender, const CString& text);
// The number of users 0 to 30 whose bit lies in the mask.
int CountMaskUsers(uint32_t mask);
// "%2d.%s" rows of the records with a name, with their record positions.
std::vector<std::pair<CString, int>> UserRows(const std::vector<CollabUserRow>& users);
