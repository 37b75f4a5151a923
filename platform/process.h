// Starting other programs from an argument list (never through a shell) and opening text reports.
#pragma once

#include "platform/files.h" // WriteFileAtomically, ReadWholeFile

#include <filesystem>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

struct StartOptions {
    bool wait = false;                      // wait for the program to end and take its exit code
    bool captureOutput = false;             // with wait: collect what it writes to stdout and stderr
    std::filesystem::path workingDirectory; // empty: the current folder
    bool inputFromNull = false;             // stdin reads /dev/null instead of sharing ours
};

struct StartResult {
    bool started = false;
    int pid = -1;
    int exitCode = -1;  // after waiting: the exit status, or 128 + the signal that ended it
    std::string output; // with captureOutput
    std::string error;  // why it could not be started
    explicit operator bool() const { return started; }
};

// Starts args[0] with the arguments args[1..] passed literally: blanks, quotes and shell
// characters reach the program as they are. A name without '/' is searched in PATH. A program
// that is not waited for is reaped in the background, so it never lingers as a zombie.
StartResult StartProgram(const std::vector<std::string>& args, const StartOptions& options = {});

// Starts a program and waits for it; with capture, its stdout and stderr land in output.
StartResult RunProgram(const std::vector<std::string>& args, bool captureOutput = false,
                       const std::filesystem::path& workingDirectory = {});

// The full path of a program found in PATH (or the name itself when it holds a '/' and exists).
std::optional<std::filesystem::path> FindProgram(std::string_view name);

// Opens a text file in the desktop's viewer: the program named by $VEK_TEXT_VIEWER when that is
// set (set it empty for none), else xdg-open when it is installed. Returns false with the reason
// in *error when there is no viewer or it cannot be started.
bool OpenInTextViewer(const std::filesystem::path& path, std::string* error = nullptr);

// Opens a page (the user's guide) in the desktop's browser: the program named by $VEK_BROWSER
// when that is set (set it empty for none), else xdg-open. Returns false with the reason in
// *error when there is no browser or it cannot be started.
bool OpenInBrowser(const std::filesystem::path& path, std::string* error = nullptr);
