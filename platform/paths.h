// Where the program's files live: the configuration root, the system folder and the program folder.
#pragma once

#include "platform/text.h"

#include <filesystem>
#include <string>

// The configuration root: $VEK_HOME, else $XDG_CONFIG_HOME/vek, else ~/.config/vek. Read anew on
// every call (tests point VEK_HOME at a fresh folder per test); not created here.
std::filesystem::path GetConfigRoot();
// A folder under the configuration root ("system", "pipes", …), created with its parents when
// missing. Throws std::filesystem::filesystem_error when it cannot be created.
std::filesystem::path GetConfigFolder(const char* name);
// <root>/system/: our stand-in for the Windows system folder ("Tower.sys", "TowerClip.tmp", …).
std::filesystem::path GetSystemFolder();
// A file directly under the configuration root ("vek.cfg"); the root is created when missing
// (when it cannot be, a later write of the file fails as it would anyway).
std::filesystem::path GetConfigFilePath(const char* name);

// This user's own folder under the temporary folder ($TMPDIR, else /tmp): "vek-<uid>", made with
// mode 0700 when missing. Empty, with the reason in *error, when it cannot be made or what stands
// there is not a folder of this user's alone (another user could read or replace what is put in it).
std::filesystem::path GetPrivateTemporaryFolder(std::string* error = nullptr);

// The user's home folder ($HOME; the password database when it is unset); empty when neither
// names one.
std::filesystem::path GetUserHomeFolder();

// The folder of the running executable (/proc/self/exe), the program folder.
std::filesystem::path GetProgramFolder();
// The program folder as text with a trailing '/', ready for a file name to be appended.
CString GetProgramFolderText();

// Joins a folder and a name with exactly one '/' between them; an empty folder gives the name.
CString JoinPath(const CString& folder, const CString& name);
// Turns the backslashes of a path written for the other platform ("Sys\\", "a\\b.txt") into '/'.
CString ToSlashes(const CString& path);
// The folder text of a path with a trailing '/' ("" for a bare file name).
CString FolderOf(const CString& path);
// A UTF-8 path text as a filesystem path, and back.
std::filesystem::path ToPath(const CString& path);
CString FromPath(const std::filesystem::path& path);
