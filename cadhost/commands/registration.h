// The command groups of the host, registered by RegisterHostCommands.
#pragma once

#include "cadhost/commands/host_commands.h"

namespace cad {

inline constexpr const char* kHostGroup = "ACAD_MAIN";

void RegisterViewCommands(Editor& editor);
void RegisterLayerCommand(Editor& editor);
void RegisterSettingCommands(Editor& editor);
void RegisterEditCommands(Editor& editor);
void RegisterBoundaryCommand(Editor& editor);
void RegisterFileCommands(Editor& editor, std::function<void()> drawingLoaded);
void RegisterPlotCommand(Editor& editor, Plotter plotter);

} // namespace cad
