// The receiver of the OpenGL code's message boxes.
#include "display/gl_report.h"

#include <cstdio>
#include <utility>

namespace {

GlMessageHook& Hook()
{
    static GlMessageHook hook;
    return hook;
}

} // namespace

void SetGlMessageHook(GlMessageHook hook)
{
    Hook() = std::move(hook);
}

void ShowGlMessage(const std::string& text, const std::string& caption)
{
    try {
        if (Hook()) {
            Hook()(text, caption);
            return;
        }
        std::fprintf(stderr, "%s: %s\n", caption.c_str(), text.c_str());
    } catch (...) {
        // A message that cannot be shown must not unwind into the host.
    }
}
