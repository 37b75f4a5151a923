// The part editor's edited part: loading a part, stepping back and forth through the parts edited
// before, its property dialog and the assembly and work coordinate systems.
#include "commands/parteditor/part_editor.h"

#include "geometry/algorithms/ucs_funcs.h"
#include "model/parts/angle/huoqujg.h"
#include "model/tower/tower.h"
#include "platform/ui.h"

namespace {

// The shown part's assembly system anew, the work system back to the default frame, the drawing
// rebuilt and fitted into the window.
void ShowLoadedEditPart(IPartEditorHost& host, CTower& tower)
{
    // The part is read from the tower, so m_pEditPart must be set before this call. It can be null
    // after a step to a deleted part.
    CalPartAssemblyUcs(tower, EditPartOf(tower));
    WorkUcsOf(tower) = DefaultEditorUcs();
    if (IDrawSetup* setup = host.Setup())
        setup->SetWorkUcs(&WorkUcsOf(tower));
    RedrawEditPart(host, tower);
    if (IDrawOperate* operate = host.Operate()) {
        operate->ResetView();
        operate->ZoomAll(0.95);
    }
    host.Invalidate();
}

// Moves one step through the history. With A and B in the back list and C shown, a step back puts
// C on the forward list and shows B, leaving A behind it.
void StepHistory(IPartEditorHost& host, CTower& tower, bool forward)
{
    std::deque<uint32_t>* from = host.History(forward);
    std::deque<uint32_t>* to = host.History(!forward);
    // Tested before the shown part is pushed, so a step with nowhere to go leaves both lists as
    // they were.
    if (!from || !to || from->empty())
        return;
    if (CPart* shown = EditPartOf(tower))
        PushEditHistory(*to, shown->handle);
    const uint32_t h = from->back();
    from->pop_back();
    tower.m_pEditPart = tower.FromHandle(h); // none when the part was deleted meanwhile
    ShowLoadedEditPart(host, tower);
}

} // namespace

// The newest handle is at the back, where StepHistory takes it from. Beyond kEditHistorySize the
// oldest are dropped from the front.
void PushEditHistory(std::deque<uint32_t>& history, uint32_t handle)
{
    history.push_back(handle);
    while (history.size() > kEditHistorySize)
        history.pop_front();
}

// The part shown until now goes onto the back list before the pointer is overwritten, as its
// handle can no longer be read from the tower afterwards.
void LoadEditPart(IPartEditorHost& host, CTower& tower, CPart* part)
{
    if (CPart* shown = EditPartOf(tower)) {
        if (std::deque<uint32_t>* back = host.History(false))
            PushEditHistory(*back, shown->handle);
    }
    tower.m_pEditPart = part;
    ShowLoadedEditPart(host, tower);
}

// For a part already set as the edited one: it is shown without any entry in the history.
void ShowImportedEditPart(IPartEditorHost& host, CTower& tower) { ShowLoadedEditPart(host, tower); }

void OnPrevPart(IPartEditorHost& host, CTower& tower) { StepHistory(host, tower, false); }

void OnNextPart(IPartEditorHost& host, CTower& tower) { StepHistory(host, tower, true); }

void OnEditPartProp(IPartEditorHost& host, CTower& tower)
{
    CPart* part = EditPartOf(tower);
    if (!part) {
        ShowMessage("当前没有合法构件.");
        return;
    }
    host.ShowPartProperty(part);
}

void OnAssemblyUcs(IPartEditorHost& host, CTower& tower)
{
    CPart* part = EditPartOf(tower);
    if (!part)
        return;
    UCS_STRU ucs;
    if (part->partType == PART_TYPE_PLATE) {
        ucs = static_cast<CPlankPart&>(*part).ucs;
    } else if (part->partType == PART_TYPE_ROD) {
        CRodPart& rod = static_cast<CRodPart&>(*part);
        CJgPart* jg = nullptr;
        // A bent angle has no single frame, so its first existing segment stands for it. If all
        // segments are null the command ends without a dialog.
        if (rod.classFlags & JG_CLASS_BENT) {
            CHuoQuJgPart& huoqu = static_cast<CHuoQuJgPart&>(rod);
            for (CJgPart* seg : huoqu.segList) {
                if (seg) {
                    jg = seg;
                    break;
                }
            }
        } else {
            jg = &static_cast<CJgPart&>(rod);
        }
        if (!jg)
            return;
        // An angle's frame is worked out here and not read from a field, which is why only a plate
        // has a frame to write back after the dialog.
        jg->BuildUCS(ucs, 0);
    } else {
        return;
    }
    if (!host.EditUcs(ucs, true))
        return;
    if (part->partType == PART_TYPE_PLATE) {
        CPlankPart& plank = static_cast<CPlankPart&>(*part);
        plank.ucs = ucs;
        MarkPlankModified(tower, plank);
        host.SetDocModified();
    }
}

void OnWorkUcs(IPartEditorHost& host, CTower& tower)
{
    // The dialog works on a copy, so cancelling leaves the work system untouched.
    UCS_STRU ucs = WorkUcsOf(tower);
    if (!host.EditUcs(ucs, false))
        return;
    WorkUcsOf(tower) = ucs;
    if (IDrawSetup* setup = host.Setup())
        setup->SetWorkUcs(&WorkUcsOf(tower));
    host.Invalidate();
}
