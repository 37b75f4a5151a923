// The numbering and check commands of the main frame: part numbers, segment numbers and the model
// checks with their reports under the configuration root.
#pragma once

#include <cstdint>

class CMainFrame;

// The pick operation of "指定构件分段号": a rectangle fence whose parts take a segment number.
inline constexpr int32_t kPickOperSetSegNo = 23;

// Gives the numbering commands of the drawing menu their handlers and registers the fence row.
void RegisterNumberingCommands(CMainFrame& frame);
