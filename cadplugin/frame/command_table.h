// The plug-in's 43 commands in the order they are registered under "VEK-MENU", and the frame
// every command runs in.
#pragma once

#include <string>
#include <vector>

inline constexpr const char* kCommandGroup = "VEK-MENU";

struct PluginCommand {
    const char* name;
    int flags;             // 0 modal; 2 uses the pick-first selection
    void (*handler)();     // null: the command is not part of this build yet
};

const std::vector<PluginCommand>& PluginCommands();

// Runs a command: anything it throws is shown, and then the current layer and the point mode
// it changed are put back.
void RunPluginCommand(const PluginCommand& command);

// The start-up of the plug-in (after the dynamic linker's calls) and its end.
void PluginStartUp();
void PluginUnload();
// The dialog runner of the host without a window: the plug-in's dialogs answered by
// "control=value" lines through their behaviour.
void InstallPluginDialogRunner();
// The entry messages: initialise (start-up), unload, a drawing loaded (its layers); returns 0.
int MapZunEntryPoint(int message, void* app);
