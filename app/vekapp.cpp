// CVekApp: construction, the client switch, the program folder, "Tower.sys", the collaboration
// state shared with the listener thread, and the About box.
#include "app/vekapp.h"

#include "app/mainfrm.h"
#include "app/qt_ui.h"
#include "app/qt_ui_text.h"
#include "app/session_end.h"
#include "model/tower/tower.h"
#include "platform/document.h"
#include "platform/file_dialog.h"
#include "platform/files.h"
#include "platform/paths.h"
#include "platform/textfile.h"
#include "platform/ui.h"

#include <QDialog>
#include <QDialogButtonBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>
#include <QStyle>
#include <QVBoxLayout>

#include <unistd.h>

namespace {

CVekApp* g_app = nullptr;

// The program's version resource: the fixed product and file versions.
constexpr int kProductVersion[4] = {2, 71, 1, 8};
constexpr int kFileVersion[4] = {2, 71, 1, 6};

CString VersionText(const int (&v)[4])
{
    CString text;
    text.Format("%d.%d.%d.%d", v[0], v[1], v[2], v[3]);
    return text;
}

} // namespace

ClientSwitch ParseClientSwitch(const std::vector<std::string>& args)
{
    ClientSwitch result;
    if (args.size() < 2)
        return result;
    // An absolute path ("/c/tower.vek") is a file name, not a switch.
    if (!args[1].empty() && args[1][0] == '/' && !IsCommandSwitch(args[1]))
        return result;
    CString first(args[1]);
    int start = 0;
    CString token = first.Tokenize("-/", start);
    if (token.CompareNoCase("c") == 0) {
        result.client = true;
    } else if (token.CompareNoCase("dc") == 0) {
        result.client = true;
        result.localServer = true;
    }
    return result;
}

bool GetExeFolder(CString& folder, const CString& programPath)
{
    folder = FolderOf(programPath);
    if (folder.IsEmpty())
        return false;
    return ::chdir(folder.GetString()) == 0;
}

CString TowerSysText(const CString& programFolder, const CString& settingsFolder)
{
    return settingsFolder + "\n" + programFolder + "Sys/";
}

CVekApp::CVekApp()
{
    g_app = this;
}

CVekApp::~CVekApp()
{
    // Signals that come after the application object go their default way.
    InstallSessionEndSignals({});
    // The frame goes first: its view leaves the document and writes the settings archive.
    m_frame.reset();
    if (m_doc)
        SetModelFileSource({});
    m_doc.reset();
    if (m_tower && CTower::GetCurTower() == m_tower.get())
        CTower::SetCurTower(nullptr);
    m_tower.reset();
    if (m_ui) {
        if (&GetUI() == m_ui.get())
            SetUI(nullptr);
        m_ui.reset();
    }
    if (g_app == this)
        g_app = nullptr;
}

CVekApp* CVekApp::Get() { return g_app; }

CVekApp& GetVekApp() { return *g_app; }

void CVekApp::WriteTowerSys()
{
    // A system folder that cannot be made or written leaves the start-up going without the file.
    try {
        std::filesystem::path path = GetSystemFolder() / "Tower.sys";
        // The same folder as at the last start leaves the file alone: a write syncs the disk.
        const CString text = TowerSysText(m_programFolder, FromPath(GetConfigRoot() / ""));
        std::string bytes;
        if (ReadWholeFile(path, bytes) && bytes == text.Str())
            return;
        WriteTextFile(path, text, nullptr, TextEncoding::utf8, false);
    } catch (const std::exception&) {
    }
}

void CVekApp::ShowMsgPacketDlg()
{
    if (m_showMsgPacket)
        m_showMsgPacket();
}

CString CVekApp::GetProductVersion() { return VersionText(kProductVersion); }
CString CVekApp::GetFileVersion() { return VersionText(kFileVersion); }
CString CVekApp::AboutVersionLine() { return "Vek" + GetProductVersion() + "版"; }

CAboutRecord::CAboutRecord() : CDialogRecord(kDialogName), m_sVersionLine(CVekApp::AboutVersionLine()) {}

namespace {

int RunAboutForm(CDialogRecord& record, QWidget* parent)
{
    auto* about = dynamic_cast<CAboutRecord*>(&record);
    QDialog dialog(parent);
    dialog.setObjectName(QStringLiteral("AboutDlg"));
    dialog.setWindowTitle(QStringLiteral("关于 Vek"));
    auto* layout = new QVBoxLayout(&dialog);
    auto* row = new QHBoxLayout;
    auto* icon = new QLabel(&dialog);
    icon->setPixmap(dialog.style()->standardIcon(QStyle::SP_MessageBoxInformation).pixmap(32, 32));
    row->addWidget(icon);
    auto* version = new QLabel(ToQString(about ? about->m_sVersionLine : CVekApp::AboutVersionLine()), &dialog);
    version->setObjectName(QStringLiteral("VersionLine"));
    row->addWidget(version, 1);
    layout->addLayout(row);
    auto* buttons = new QDialogButtonBox(QDialogButtonBox::Ok, &dialog);
    buttons->button(QDialogButtonBox::Ok)->setText(QStringLiteral("确定"));
    QObject::connect(buttons, &QDialogButtonBox::accepted, &dialog, &QDialog::accept);
    layout->addWidget(buttons);
    return dialog.exec() == QDialog::Accepted ? IDOK : IDCANCEL;
}

} // namespace

void RegisterAboutDialogForm() { RegisterDialogForm(CAboutRecord::kDialogName, &RunAboutForm); }

void CVekApp::OnAppAbout()
{
    // Through the UI seam like every dialog: its binding shows the form above (or answers it).
    if (!HasDialogForm(CAboutRecord::kDialogName))
        RegisterAboutDialogForm();
    CAboutRecord record;
    RunDialog(record);
}

uint32_t CVekApp::GetCurUserPerm() const
{
    if (m_nUserId <= 0 || m_nUserId > 32)
        return 0x80000000u;
    return 1u << (m_nUserId - 1);
}

bool CVekApp::HasPermission(uint32_t ownerMask) const { return (ownerMask & GetCurUserPerm()) != 0; }

void CVekApp::AddShortMsg(CShortMsg msg)
{
    std::lock_guard<std::mutex> lock(m_msgMutex);
    m_shortMsgs.push_back(std::move(msg));
}

std::vector<CShortMsg> CVekApp::TakeShortMsgs()
{
    std::lock_guard<std::mutex> lock(m_msgMutex);
    std::vector<CShortMsg> taken;
    taken.swap(m_shortMsgs);
    return taken;
}

std::vector<CShortMsg> CVekApp::PeekShortMsgs() const
{
    std::lock_guard<std::mutex> lock(m_msgMutex);
    return m_shortMsgs;
}

void CVekApp::RemoveShortMsg(int index)
{
    std::lock_guard<std::mutex> lock(m_msgMutex);
    if (index >= 0 && index < static_cast<int>(m_shortMsgs.size()))
        m_shortMsgs.erase(m_shortMsgs.begin() + index);
}

int CVekApp::GetUnreadMsgCount() const
{
    std::lock_guard<std::mutex> lock(m_msgMutex);
    return static_cast<int>(m_shortMsgs.size());
}

int CVekApp::ExitInstance()
{
    int code = 0;
    if (m_bClientMode) {
        if (m_logout && !m_logout(*this))
            ShowMessage("用户注销失败！");
        m_hListenPipe = 0;
        m_hSendPipe = 0;
    }
    m_recentFiles.WriteList();
    return code;
}
