// The entry of a tool program; the build names the window it shows (TOOL_WINDOW_HEADER, TOOL_WINDOW).
#include "tools/tool_widgets.h"

#include TOOL_WINDOW_HEADER

int main(int argc, char** argv)
{
    return RunToolProgram(argc, argv, [] { return new TOOL_WINDOW; });
}
