// The display server's message boxes go through the same receiver as its OpenGL messages, so a
// host (or a test) that watches one sees them all.
#include "display/server_message.h"

#include "display/gl_report.h"

void ShowServerMessage(const std::string& text) { ShowGlMessage(text, std::string()); }
