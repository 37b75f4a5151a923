// The pictures of the tool bar buttons: small SVG drawings (app/icons/<command>.svg) built into the
// program as Qt resources and rendered through Qt's SVG support.
#pragma once

#include <QIcon>

#include <cstdint>

// The picture of a command's button at 16 x 15 pixels (and twice that for high-density screens);
// a command without a drawing gets the first character of its tool-tip on a grey tile.
QIcon ToolBarIcon(uint32_t id);
// Whether a drawing of the command is built in.
bool HasToolBarDrawing(uint32_t id);
