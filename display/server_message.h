// Message boxes of the display server that are not the OpenGL code's: bitmap files and the like.
#pragma once

#include <string>

// Shows text in a message box with an OK button and no caption of its own; never throws.
void ShowServerMessage(const std::string& text);
