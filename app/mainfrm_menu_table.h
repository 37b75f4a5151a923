// The entries of the main menus (standalone 128, client 213, part editor 161) and the texts of
// every command: menu paths, accelerators and tool-tip texts.
#pragma once

#include <cstdint>
#include <span>

// Which menus hold an entry.
enum MenuSet : uint32_t {
    kMenuStandalone = 1, // resource 128
    kMenuClient = 2,     // resource 213
    kMenuBoth = 3,
    kMenuEditor = 4, // resource 161, the part editor
};

// One menu entry: its path of captions separated by '/' (a caption may carry "\t" and an
// accelerator), the command, and the menus it stands in. A path ending in "/-" is a separator;
// the command 57616 stands for the recent-file list.
struct MenuEntry {
    uint32_t sets;
    const char* path;
    uint32_t id;
};

std::span<const MenuEntry> MainMenuEntries();

// The tool-tip (and status) text of a command as the tool bars show it; null when it has none.
const char* CommandToolTip(uint32_t id);

// Command identifiers of the framework used by the frame.
inline constexpr uint32_t ID_FILE_NEW = 57600;
inline constexpr uint32_t ID_FILE_OPEN = 57601;
inline constexpr uint32_t ID_FILE_SAVE = 57603;
inline constexpr uint32_t ID_FILE_SAVE_AS = 57604;
inline constexpr uint32_t ID_FILE_MRU_FILE1 = 57616;
inline constexpr uint32_t ID_EDIT_SELECT_ALL = 57642;
inline constexpr uint32_t ID_EDIT_UNDO = 57643;
inline constexpr uint32_t ID_APP_ABOUT = 57664;
inline constexpr uint32_t ID_APP_EXIT = 57665;
inline constexpr uint32_t ID_HELP_FINDER = 57667;
inline constexpr uint32_t ID_CONTEXT_HELP = 57669;
inline constexpr uint32_t ID_HELP = 57670;
inline constexpr uint32_t ID_DEFAULT_HELP = 57671;
