// The plug-in's process-wide state and its reach to the configuration: the current segment, the
// support folder, "Tower.sys" in the system folder, the library paths in the profile and the
// resource bracket of its dialogs. Every command reads it from here; the entry sets it up.
#pragma once

#include "platform/text.h"

#include <cstdint>
#include <string_view>
#include <vector>

// The current segment number of the segment commands; 1 after start-up.
extern int16_t CurSegI;
// The support folder (line 2 of "Tower.sys"): "Tower.lin", frame and block drawings. Empty when
// "Tower.sys" could not be read.
extern CString SupportPath;

// The longest line the plug-in's text readers take, terminator included; longer lines are read
// in pieces of one byte less, each piece a line of its own.
inline constexpr size_t kLineLimit = 260;
// The lines of a text as a reader with that limit sees them: each piece keeps its line feed
// (CR LF read as LF); the last one may lack it.
std::vector<std::string> ReadLinePieces(std::string_view bytes, size_t limit = kLineLimit);

// Line 1 (the folder of "map.set") or line 2 (the support folder) of "Tower.sys", without its
// line feed. When the file cannot be read: "系统文件读取错误！", an empty text and false. The host
// goes on either way.
// A new start-up tells an unreadable "Tower.sys" again (once).
void ForgetTowerSysMessage();
bool ReadTowerSysLine1(CString& line);
bool ReadTowerSysLine2(CString& line);

// The profile values JgGuiGeFile and LsGuiGeFile of "Software\Halcyra\Vek\Settings"; empty when
// missing or longer than the largest buffer the reader tries (49,900 bytes with the terminator).
CString ReadJgGuiGeFilePath();
CString ReadLsGuiGeFilePath();
inline constexpr const char* kPluginRegistryKey = "Software\\Halcyra\\Vek\\Settings";
CString ReadRegistryPath(const char* entry);

// The resource bracket around the plug-in's dialogs: the plug-in's forms answer while it is
// open; UnlockCurDoc closes it (also after an error).
void PushPluginResources();
void UnlockCurDoc();
bool PluginResourcesCurrent();
class CPluginResourceScope {
public:
    CPluginResourceScope() { PushPluginResources(); }
    ~CPluginResourceScope() { UnlockCurDoc(); }
    CPluginResourceScope(const CPluginResourceScope&) = delete;
    CPluginResourceScope& operator=(const CPluginResourceScope&) = delete;
};
