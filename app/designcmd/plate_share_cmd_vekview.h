// The shared plate and plate merge commands in the program: "共用板" runs its own picks from its menu
// entry; "合并连接板" arms the pick of two nodes (code 37).
#pragma once

class CMainFrame;
class CVekView;

void InstallSharePlankCommands(CMainFrame& frame, CVekView& view);
