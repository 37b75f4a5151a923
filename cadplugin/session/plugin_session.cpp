// The plug-in's process-wide state: "Tower.sys", the profile paths and the resource bracket.
#include "cadplugin/session/plugin_session.h"

#include "platform/files.h"
#include "platform/paths.h"
#include "platform/settings.h"
#include "platform/ui.h"

int16_t CurSegI = 1;
CString SupportPath;

namespace {

int g_resourceDepth = 0;
// "Tower.sys" could not be read and the user was told so: not again until it is read.
bool g_toldTowerSys = false;

bool ReadTowerSysLine(int index, CString& line)
{
    line.Empty();
    std::string bytes;
    bool read = false;
    try {
        read = ReadWholeFile(GetSystemFolder() / "Tower.sys", bytes);
    } catch (const std::exception&) {
    }
    // Told once while the file stays unreadable, not at every reader of one of its lines.
    if (!read) {
        if (!g_toldTowerSys)
            ShowMessage("系统文件读取错误！");
        g_toldTowerSys = true;
        return false;
    }
    g_toldTowerSys = false;
    const auto lines = ReadLinePieces(bytes);
    if (size_t(index) < lines.size()) {
        std::string text = lines[index];
        if (!text.empty() && text.back() == '\n')
            text.pop_back();
        line = CString(std::move(text));
    }
    return true;
}

} // namespace

std::vector<std::string> ReadLinePieces(std::string_view bytes, size_t limit)
{
    std::vector<std::string> pieces;
    std::string current;
    for (size_t i = 0; i < bytes.size(); ++i) {
        char c = bytes[i];
        if (c == '\r' && i + 1 < bytes.size() && bytes[i + 1] == '\n')
            continue; // text mode: CR LF reads as LF
        current.push_back(c);
        if (c == '\n' || current.size() + 1 >= limit) {
            pieces.push_back(std::move(current));
            current.clear();
        }
    }
    if (!current.empty())
        pieces.push_back(std::move(current));
    return pieces;
}

void ForgetTowerSysMessage() { g_toldTowerSys = false; }

bool ReadTowerSysLine1(CString& line) { return ReadTowerSysLine(0, line); }
bool ReadTowerSysLine2(CString& line) { return ReadTowerSysLine(1, line); }

CString ReadRegistryPath(const char* entry)
{
    // The reader tries buffers of 100, 200, … 49,900 bytes; a longer value is read as none.
    constexpr size_t kLargestBuffer = 49900;
    const CString value = GetRegistryString(kPluginRegistryKey, entry);
    if (size_t(value.GetLength()) + 1 > kLargestBuffer)
        return CString();
    return value;
}

CString ReadJgGuiGeFilePath() { return ReadRegistryPath("JgGuiGeFile"); }
CString ReadLsGuiGeFilePath() { return ReadRegistryPath("LsGuiGeFile"); }

void PushPluginResources() { ++g_resourceDepth; }
void UnlockCurDoc()
{
    if (g_resourceDepth > 0)
        --g_resourceDepth;
}
bool PluginResourcesCurrent() { return g_resourceDepth > 0; }
