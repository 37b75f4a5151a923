// The collaboration client in the program: the login at start-up and the logout at exit, the
// listener's notices handed to the user-interface thread, and the commands of the client menu
// (task load, data update, upload on File Save, short messages, the message packet).
#pragma once

class CCollabClient;
class CMainFrame;
class CVekApp;

// The login at start-up (the dialog until a login works, is cancelled or the versions differ) and
// the logout at exit; InstallCollaboration binds them.
bool CollabLogin(CVekApp& app);
bool CollabLogout(CVekApp& app);
// Binds the login, logout and message-packet hooks of the application (before InitInstance).
void InstallCollaboration(CVekApp& app);
// The frame's commands 32992, 40011, 32984 and the document's upload; called by the frame once it
// is built. Nothing is bound outside client mode.
void RegisterCollabCommands(CMainFrame& frame, CVekApp& app);
// The logged-in client; null before the login and after the logout.
CCollabClient* GetCollabClient();
