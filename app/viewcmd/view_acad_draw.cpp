// 32773 "Acad绘图" (F8): starts the CAD host so that it loads the drawing plug-in, through the
// host's load file "Acad.rx" under the configuration root (the program folder is only read).
#include "app/viewcmd/view_commands.h"

#include "platform/files.h"
#include "platform/paths.h"
#include "platform/process.h"
#include "platform/settings.h"

#include <chrono>
#include <csignal>
#include <thread>
#include <unistd.h>

std::filesystem::path AcadHostPath(const CString& acadPath)
{
    if (acadPath.IsEmpty())
        return GetProgramFolder() / "cadhost";
    return ToPath(ToSlashes(acadPath));
}

namespace {
std::chrono::milliseconds g_acadDrawReadWait = std::chrono::seconds(10);
}

void SetAcadDrawReadWait(std::chrono::milliseconds readWait) { g_acadDrawReadWait = readWait; }
std::chrono::milliseconds AcadDrawReadWait() { return g_acadDrawReadWait; }

bool ViewAcadDraw(CString& acadPath, std::chrono::milliseconds readWait)
{
    acadPath = GetProfileString("ACAD", "ACAD_PATH", CString());
    const std::filesystem::path host = AcadHostPath(acadPath);
    // The host starts in its own folder, whatever the program is called; its load file and the
    // mark of its reading go under the configuration root.
    const std::filesystem::path folder = host.parent_path();
    const std::filesystem::path root = GetConfigRoot();
    std::error_code made;
    std::filesystem::create_directories(root, made);
    const std::filesystem::path loadFile = root / "Acad.rx";
    if (!WriteFileAtomically(loadFile, GetProgramFolderText().Str() + "MapZun.arx\n")) {
        ShowMessage("绘图启动文件创建失败,不能启动绘图模块!");
        return false;
    }
    // The host makes the mark once it has read the load file; only then does the file go, so
    // a slow start still finds it. The host is started from an argument list, never a shell.
    static int starts = 0;
    const std::filesystem::path mark = root / ("Acad.rx.read-" + std::to_string(::getpid()) + "-" + std::to_string(++starts));
    StartOptions options;
    options.workingDirectory = folder;
    options.inputFromNull = true; // the host has its own window or command line, not our terminal
    const StartResult started = StartProgram({ host.string(), "--loaded", mark.string() }, options);
    if (started) {
        const bool deadline = readWait != NoReadDeadline;
        const auto until = deadline ? std::chrono::steady_clock::now() + readWait : std::chrono::steady_clock::time_point::max();
        while (!std::filesystem::exists(mark) && ::kill(started.pid, 0) == 0 && (!deadline || std::chrono::steady_clock::now() < until))
            std::this_thread::sleep_for(std::chrono::milliseconds(20));
    }
    std::error_code ignored;
    std::filesystem::remove(loadFile, ignored);
    std::filesystem::remove(mark, ignored);
    if (!started) {
        ShowMessage(CString("绘图模块未能启动: ") + CString(host.string()) + " (" + CString(started.error) + ")");
        return false;
    }
    return true;
}
