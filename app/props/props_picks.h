// The two pick commands of the part properties: "角钢&&节点" (32938) and "连接" (32781).
#pragma once

class CVekView;

// Pick-operation codes of the two commands.
inline constexpr int kPickPartProp = 5;
inline constexpr int kPickLinkProp = 39;

// Registers the rows of codes 5 (properties of any picked part) and 39 (connection properties of
// the plate at a picked node) with the view's pick dispatcher.
void RegisterPropPickOperations();
// CVekView::OnPartPropPick (32938): arms code 5; the next pick opens that part's properties.
void ArmPartPropPick(CVekView& view);
// CVekView::OnLinkPropPick (32781): arms code 39 for nodes with the prompt
// "请选择要显示属性的连接板所在节点!".
void ArmLinkPropPick(CVekView& view);
