// The standard command-line parser of the single-document program.
#include "app/cmdline.h"

// Tells switches from file names and fills the start-up record from the arguments, left to right.
// Anything beginning with '-' is a switch, even a lone "-", while '/' needs at least one letter
// and nothing but letters after it, so "/pt" is a switch and "/a1" is not. Later print, DDE and
// unregister switches overwrite the shell command set before them.
bool IsCommandSwitch(const std::string& arg)
{
    if (arg.empty())
        return false;
    if (arg[0] == '-')
        return true;
    if (arg[0] != '/' || arg.size() < 2)
        return false;
    for (size_t i = 1; i < arg.size(); ++i) {
        char c = arg[i];
        if (!((c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z')))
            return false;
    }
    return true;
}

void ParseCommandLine(const std::vector<std::string>& args, CCommandLineInfo& info)
{
    bool printTo = false;
    int printToArgs = 0;
    for (size_t i = 1; i < args.size(); ++i) {
        const std::string& arg = args[i];
        if (IsCommandSwitch(arg)) {
            // Just one leading character is cut off, so "--nologo" becomes "-nologo" and matches
            // no branch.
            CString flag(arg.substr(1));
            flag.MakeLower();
            if (flag == "nologo") {
                info.m_bShowSplash = false;
            } else if (flag == "embedding") {
                info.m_bShowSplash = false;
                info.m_bRunEmbedded = true;
            } else if (flag == "automation") {
                info.m_bShowSplash = false;
                info.m_bRunAutomated = true;
            } else if (flag == "p") {
                info.m_nShellCommand = CCommandLineInfo::FilePrint;
            } else if (flag == "pt") {
                info.m_nShellCommand = CCommandLineInfo::FilePrintTo;
                printTo = true;
            } else if (flag == "dde") {
                info.m_nShellCommand = CCommandLineInfo::FileDDE;
            } else if (flag == "exitafterfirstpaint") {
                info.m_bExitAfterFirstPaint = true;
            } else if (flag == "unregister" || flag == "unregserver") {
                info.m_nShellCommand = CCommandLineInfo::AppUnregister;
            }
            continue;
        }
        if (info.m_strFileName.IsEmpty()) {
            info.m_strFileName = CString(arg);
            // Opening replaces only the default command: "/p a.vek" stays FilePrint, and "a.vek
            // /p" ends as FilePrint too because the switch comes later.
            if (info.m_nShellCommand == CCommandLineInfo::FileNew)
                info.m_nShellCommand = CCommandLineInfo::FileOpen;
        } else if (printTo && printToArgs < 3) {
            ++printToArgs; // printer, driver and port of /pt are not ours to keep
        }
    }
}
