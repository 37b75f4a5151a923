// The OpenGL code's message boxes, handed to the UI seam in force.
#include "display/gl_report.h"

#include "platform/ui.h"

void ShowGlMessage(const std::string& text, const std::string& caption, bool exclamation)
{
    try {
        ShowMessageCaptioned(CString(text), CString(caption), MB_OK | (exclamation ? MB_ICONWARNING : 0u));
    } catch (...) {
        // A message that cannot be shown must not unwind into the host.
    }
}
