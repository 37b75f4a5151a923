// The standard command-line parser of the single-document program: switches, the file to open,
// the show-splash result and the shell command to carry out.
#pragma once

#include "platform/text.h"

#include <string>
#include <vector>

class CCommandLineInfo {
public:
    enum ShellCommand { FileNew, FileOpen, FilePrint, FilePrintTo, FileDDE, AppUnregister, FileNothing };

    bool m_bShowSplash = true;
    bool m_bRunEmbedded = false;
    bool m_bRunAutomated = false;
    bool m_bExitAfterFirstPaint = false; // "exitafterfirstpaint": timing of the start-up
    ShellCommand m_nShellCommand = FileNew;
    CString m_strFileName;
};

// True when an argument is a switch: it begins with '-', or with '/' followed by letters only
// ("/nologo", "/c"). On this platform "/home/x/t.vek" is a path, not a switch.
bool IsCommandSwitch(const std::string& arg);

// Parses the process arguments (args[0], the program, is skipped) into info: a switch ("nologo", "embedding", "automation" turn the splash off;
// "p" and "pt" print, "dde" waits for the shell, "unregister", "exitafterfirstpaint" ends the program
// once its main window has painted; others are ignored, any case); the
// first other argument is the file to open, which makes the shell command FileOpen.
void ParseCommandLine(const std::vector<std::string>& args, CCommandLineInfo& info);
