// The NC menu in the program: the driver settings and the angle and plate NC data commands on the
// view's selection.
#pragma once

class CMainFrame;
class CVekView;

// Gives "设置NC驱动", "生成角钢NC数据" and "生成板NC数据" their handlers (menu and context menu).
void InstallNcCommands(CMainFrame& frame, CVekView& view);
