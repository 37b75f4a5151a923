// The number mask dialog on its two lists.
#include "dialogs/tools/cfgno_dlg.h"

#include <cstdlib>

// Edits a 32-bit mask through two lists that together show each of the numbers 1 to 32 once. The
// record's mask is the state behind both: a button or list event goes to Move, which sets or
// clears one bit and has FillLists rebuild the lists from the mask. EditNumberMask works on a
// copy, so a cancelled dialog leaves the caller's mask alone.
void CCfgNoDlgBehaviour::OnInitDialog(IDialogControls& c)
{
    const bool rays = m_r.m_iMode == 1;
    c.SetCaption(rays ? "螺栓射线号设定" : "配材号设定");
    c.SetText("lblMember", rays ? "从属射线号:" : "从属接腿:");
    c.SetText("lblRemain", rays ? "剩余射线号:" : "剩余接腿:");
    FillLists(c);
}

void CCfgNoDlgBehaviour::FillLists(IDialogControls& c)
{
    // "%2d" texts sort as their numbers.
    std::vector<CString> members, rest;
    // Number n is bit n-1, so the mask 0x5 puts 1 and 3 among the members and the other thirty in
    // the rest.
    for (int n = 1; n <= 32; ++n)
        (m_r.m_dwCfgNo & (1u << (n - 1)) ? members : rest).push_back(FormatText("%2d", n));
    c.SetItems("listMember", members);
    c.SetItems("listRemain", rest);
}

void CCfgNoDlgBehaviour::Move(IDialogControls& c, const char* from, bool toMember)
{
    const int at = c.GetValue(from);
    const auto items = c.GetItems(from);
    if (at < 0 || at >= static_cast<int>(items.size()))
        return;
    // atoi skips the leading blank that "%2d" gives one-digit numbers.
    const int n = std::atoi(items[static_cast<size_t>(at)]);
    if (n < 1 || n > 32)
        return;
    if (toMember)
        m_r.m_dwCfgNo |= 1u << (n - 1);
    else
        m_r.m_dwCfgNo &= ~(1u << (n - 1));
    FillLists(c);
}

void CCfgNoDlgBehaviour::OnControl(IDialogControls& c, const std::string& name, ControlEvent event)
{
    if (name == "btnToMember" || (name == "listRemain" && event == ControlEvent::Clicked))
        Move(c, "listRemain", true);
    else if (name == "btnToRemain" || (name == "listMember" && event == ControlEvent::Clicked))
        Move(c, "listMember", false);
}

bool EditNumberMask(uint32_t& mask, int32_t mode)
{
    CCfgNoDlg dlg;
    dlg.m_iMode = mode;
    dlg.m_dwCfgNo = mask;
    if (RunDialog(dlg) != IDOK)
        return false;
    mask = dlg.m_dwCfgNo;
    return true;
}
