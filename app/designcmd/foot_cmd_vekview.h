// The foot commands in the program: "底脚板", "牛蹄板" and "删除塔脚板" from their menu entries and
// tool bar button, with their pick rows.
#pragma once

class CMainFrame;
class CVekView;

void InstallFootCommands(CMainFrame& frame, CVekView& view);
