// The display server's own message boxes go to the UI seam in force.
#include "display/server_message.h"

#include "platform/ui.h"

void ShowServerMessage(const std::string& text)
{
    try {
        ShowMessage(CString(text), MB_OK);
    } catch (...) {
        // A message that cannot be shown must not unwind into the host.
    }
}
