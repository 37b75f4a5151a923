// The bolt reference query and the redesign of all bolts and plates.
#include "app/checks/data_checks.h"

#include "model/tower/tower.h"

#include <cctype>
#include <cstdlib>

namespace {

// Finds the angles and plates whose bolt lists hold a given bolt, and separately recalculates the
// whole model's bolts and then its plates. The dialog entry only obtains a handle and hands it to
// the query, which looks up the bolt, then walks angles and plates, building the text and
// selecting hits as it goes. The redesign reads this pointer for each plate: null means the
// plate's own ReDesign runs.
PlankRedesignFn g_plankRedesigner = nullptr;

// Saves a list's cursor and restores it on leaving the scope, also when a walk throws; a list
// without a cursor saves nothing and gets nothing restored.
template <class List>
class CursorGuard {
public:
    explicit CursorGuard(List& list) : m_list(list), m_pushed(list.PushStack()) {}
    ~CursorGuard()
    {
        if (m_pushed)
            m_list.PopStack();
    }
    // A copy would pop the same saved cursor a second time.
    CursorGuard(const CursorGuard&) = delete;
    CursorGuard& operator=(const CursorGuard&) = delete;

private:
    List& m_list;
    int m_pushed;
};

} // namespace

CString QueryBoltReferences(CTower& tower, uint32_t boltHandle, const SelectEntityFn& select)
{
    if (!tower.Ls.FromHandle(boltHandle)) {
        ShowMessage("找不到指定螺栓！", MB_OK);
        return "找不到指定螺栓！";
    }
    CString text = "相关构件句柄：";
    int hits = 0;
    // The hit count chooses the separator: an angle 0x1A followed by a plate 0x2B appends
    // "0X1A角钢,0X2B板".
    auto hit = [&](const char* kind, uint32_t h, uint32_t selectHandle) {
        text += FormatText(hits == 0 ? "0X%X%s" : ",0X%X%s", h, kind);
        ++hits;
        if (select)
            select(selectHandle);
    };
    bool done = RunShowingErrors([&] {
        CursorGuard<CHandleList<CJgPart>> keepJg(tower.Jg);
        for (CJgPart* jg = tower.Jg.GetFirst(); jg; jg = tower.Jg.GetNext()) {
            if (jg->lsRefList && jg->lsRefList->FromHandle(boltHandle))
                hit("角钢", jg->handle, jg->handle);
        }
        CursorGuard<CHandleList<CPlankPart>> keepPlank(tower.Plank);
        for (CPlankPart* plank = tower.Plank.GetFirst(); plank; plank = tower.Plank.GetNext()) {
            if (plank->lsRefList && plank->lsRefList->FromHandle(boltHandle))
                hit("板", plank->handle, plank->datumNodeHandle);
        }
    });
    // A walk that threw yields an empty result instead of a partial list; entities selected before
    // the throw are not deselected here.
    if (!done)
        return CString();
    if (hits == 0)
        text = "无相关构件";
    ShowMessage(text, MB_OK);
    return text;
}

CString OnBoltReferenceQuery(CTower& tower, const SelectEntityFn& select)
{
    CSearchPartDlgRecord dlg;
    if (RunDialog(dlg) != IDOK)
        return CString();
    std::optional<uint32_t> h = dlg.GetHandle();
    return QueryBoltReferences(tower, h.value_or(0), select);
}

PlankRedesignFn SetPlankRedesigner(PlankRedesignFn fn)
{
    // Handing back the old pointer lets a caller put it back afterwards.
    PlankRedesignFn previous = g_plankRedesigner;
    g_plankRedesigner = fn;
    return previous;
}

void RedesignAllBoltsAndPlates(CTower& tower)
{
    for (CLsPart* ls = tower.Ls.GetFirst(); ls; ls = tower.Ls.GetNext()) {
        ls->CalWorkNorm();
        ls->CalBasePos();
        ls->CalGuiGe();
    }
    for (CPlankPart* plank = tower.Plank.GetFirst(); plank; plank = tower.Plank.GetNext()) {
        if (g_plankRedesigner)
            g_plankRedesigner(*plank);
        else
            plank->ReDesign();
    }
}
