// The pick-table rows of the part-property commands and their arming.
#include "app/props/props_picks.h"

#include "app/cmdlock_dispatch.h"
#include "app/props/props_vekview.h"
#include "app/vekview.h"

namespace {

// The one picked part of the row's step; null when the list is empty.
CPart* FirstPick(CVekView& view) { return view.m_arrPickPart.empty() ? nullptr : view.m_arrPickPart.front(); }

// Both steps work on model parts: picks of the part editor's display entities are not theirs.
bool InModel(const CVekView& view) { return view.m_bPartEditMode == 0; }

} // namespace

void RegisterPropPickOperations()
{
    PickOperation part;
    part.code = kPickPartProp;
    part.arming.operType = 4;
    part.arming.prompt = "请选择要显示属性的角钢或节点!";
    part.picks = 1;
    part.step = [](CVekView& view) {
        if (InModel(view))
            ShowPartPropertyInView(view, FirstPick(view));
        return 1;
    };
    part.after = PICK_AFTER_CLEAR;
    RegisterPickOperation(std::move(part));

    PickOperation link;
    link.code = kPickLinkProp;
    link.arming.operType = 4;
    link.arming.filter = 1;
    link.arming.prompt = "请选择要显示属性的连接板所在节点!";
    link.picks = 1;
    link.step = [](CVekView& view) {
        if (InModel(view))
            ShowNodeLinkPropertyInView(view, FirstPick(view));
        return 1;
    };
    link.after = PICK_AFTER_CLEAR;
    RegisterPickOperation(std::move(link));
}

namespace {

void Arm(CVekView& view, int code)
{
    if (!FindPickOperation(code))
        RegisterPropPickOperations();
    view.ArmPickOperation(code);
}

} // namespace

void ArmPartPropPick(CVekView& view) { Arm(view, kPickPartProp); }

void ArmLinkPropPick(CVekView& view) { Arm(view, kPickLinkProp); }
