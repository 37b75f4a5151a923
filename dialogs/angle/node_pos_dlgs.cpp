// The node position design and line projection dialogs on their named controls.
#include "dialogs/angle/node_pos_dlgs.h"

#include "dialogs/angle/jg_pos_design_dlgs.h"
#include "model/library/library_lookup.h"
#include "model/tower/tower.h"

// Runs two dialogs: one sets a node's offset on each leg of its parent angle from a gauge or a
// typed value, the other checks the two angles a projection line runs between. For a node,
// EditNodePosDesign loads gauges, styles and offsets into the record, the behaviour keeps each
// offset in step with its style, and the node is written only on OK. The gauges must be in the
// record before the dialog opens, because the opening step already derives offsets from them.
void CDesNodePosDlgBehaviour::ApplyStyle(int style, const int32_t gauges[4], double& offset)
{
    if (style >= 0 && style <= 3)
        offset = gauges[style];
    else if (style != 4)
        offset = 0;
}

void CDesNodePosDlgBehaviour::DoDataExchange(CDataExchange& dx)
{
    DDX_Text(dx, "m_fXOffset", m_r.m_fXOffset);
    DDX_Text(dx, "m_fYOffset", m_r.m_fYOffset);
    DDX_Radio(dx, "m_iXStyle", m_r.m_iXStyle);
    DDX_Radio(dx, "m_iYStyle", m_r.m_iYStyle);
}

void CDesNodePosDlgBehaviour::Enable(IDialogControls& c)
{
    c.Enable("m_fXOffset", m_r.m_iXStyle == 4);
    c.Enable("m_fYOffset", m_r.m_iYStyle == 4);
}

void CDesNodePosDlgBehaviour::OnInitDialog(IDialogControls& c)
{
    c.SetCaption("节点位置设计");
    // A stored offset is replaced here unless its style is 4: style 1 with gauges 28, 20, 40, 0
    // gives 20 whatever the node held.
    ApplyStyle(m_r.m_iXStyle, m_r.m_gX, m_r.m_fXOffset);
    ApplyStyle(m_r.m_iYStyle, m_r.m_gY, m_r.m_fYOffset);
    Enable(c);
    UpdateData(c, false);
}

void CDesNodePosDlgBehaviour::OnControl(IDialogControls& c, const std::string& name, ControlEvent)
{
    const bool x = name == "m_iXStyle";
    if (!x && name != "m_iYStyle")
        return;
    // The controls are read first, so an offset typed for the other leg survives the write-back
    // below.
    if (!UpdateData(c, true))
        return;
    if (x)
        ApplyStyle(m_r.m_iXStyle, m_r.m_gX, m_r.m_fXOffset);
    else
        ApplyStyle(m_r.m_iYStyle, m_r.m_gY, m_r.m_fYOffset);
    Enable(c);
    UpdateData(c, false);
}

void CLineProjectDlgBehaviour::DoDataExchange(CDataExchange& dx)
{
    DDX_Text(dx, "m_sEndJg", m_r.m_sEndJg);
    DDX_Text(dx, "m_sStartJg", m_r.m_sStartJg);
    DDX_Radio(dx, "m_iStartJgEnd", m_r.m_iStartJgEnd);
    DDX_Radio(dx, "m_iEndJgEnd", m_r.m_iEndJgEnd);
    DDX_Text(dx, "m_fStartOffsetX", m_r.m_fStartOffsetX);
    DDX_Text(dx, "m_fStartOffsetY", m_r.m_fStartOffsetY);
    DDX_Text(dx, "m_fEndOffsetX", m_r.m_fEndOffsetX);
    DDX_Text(dx, "m_fEndOffsetY", m_r.m_fEndOffsetY);
}

bool CLineProjectDlgBehaviour::OnOK(IDialogControls& c)
{
    if (!UpdateData(c, true))
        return false;
    CTower* tower = CTower::GetCurTower();
    // Plain angles only: bent and combined angles live in lists of their own.
    if (!tower || !tower->Jg.FromHandle(ParseHexHandle(m_r.m_sStartJg))) {
        ShowMessage("找不到指定的始端角钢!");
        return false;
    }
    // The tower is known to exist here, since the check above has returned without one.
    if (!tower->Jg.FromHandle(ParseHexHandle(m_r.m_sEndJg))) {
        ShowMessage("找不到指定的终端角钢!");
        return false;
    }
    return true;
}

bool EditNodePosDesign(CNode& node)
{
    CDesNodePosDlg dlg;
    CTower* tower = CTower::GetCurTower();
    CJgPart* father = tower ? tower->Jg.FromHandle(node.fatherJgHandle) : nullptr;
    // The angle's own gauges may differ by leg, while a table row serves both legs alike. With no
    // parent angle, or no row for its width, all gauges stay 0 and styles 0 to 3 give offset 0.
    if (father && father->useOwnGauge) {
        for (int i = 0; i < 4; ++i) {
            dlg.m_gX[i] = father->gaugeX[i];
            dlg.m_gY[i] = father->gaugeY[i];
        }
    } else if (father) {
        JgZhunJu zj {};
        if (GetJgZhunJu(zj, father->GetWidth())) {
            const int32_t g[4] = { zj.g, zj.g1, zj.g2, zj.g3 };
            for (int i = 0; i < 4; ++i)
                dlg.m_gX[i] = dlg.m_gY[i] = g[i];
        }
    }
    dlg.m_iXStyle = node.wingXOffsetStyle;
    dlg.m_iYStyle = node.wingYOffsetStyle;
    dlg.m_fXOffset = node.wingXOffsetDist;
    dlg.m_fYOffset = node.wingYOffsetDist;
    if (RunDialog(dlg) != IDOK)
        return false;
    // Style and offset are stored together, so the node holds the resolved distance as well as the
    // choice it came from.
    node.wingXOffsetStyle = dlg.m_iXStyle;
    node.wingYOffsetStyle = dlg.m_iYStyle;
    node.wingXOffsetDist = dlg.m_fXOffset;
    node.wingYOffsetDist = dlg.m_fYOffset;
    node.MarkModified();
    return true;
}
