// The commands of the check menu ("校核"): their handlers over the output checks.
#pragma once

class CMainFrame;

// Gives the check commands their handlers; their reports go under the configuration root.
void RegisterCheckCommands(CMainFrame& frame);
