// The pick dispatcher: completed picks (message 1035) and fences (message 1036) routed by the armed
// pick-operation code to the step of its row.
#include "app/cmdlock_dispatch.h"

#include "app/vekview.h"
#include "app/vekview_hooks.h"
#include "app/vekview_viewsets.h"
#include "model/document/vekdoc.h"
#include "model/tower/tower.h"
#include "model/tower/undo_design.h"
#include "platform/ui.h"

#include <algorithm>
#include <map>
#include <optional>

void ApplyPickAfter(CVekView& view, const PickOperation& op, uint32_t flags);
void ApplyPickArming(CVekView& view, const PickArming& arming);

namespace {

// Rows with a step of the view itself or none; the rows whose steps belong to other subsystems
// are registered by them.
std::map<int32_t, PickOperation> BuiltInRows()
{
    std::map<int32_t, PickOperation> rows;
    PickOperation none; // code 29: armed by no command; one pick, no step
    none.code = 29;
    none.picks = 1;
    none.after = PICK_AFTER_CLEAR;
    rows[29] = none;
    // Code 34 (32950 "开窗选择"): a rectangle fence that selects entities in the server; no step.
    PickOperation window;
    window.code = 34;
    window.arming.operType = DRAW_OPER_PICK_PROPERTIES;
    window.arming.fence = true;
    window.arming.pickMode = DRAW_SHAPE_RECT;
    window.arming.prompt = "请在视图中拖出矩形窗口选择构件!";
    window.picks = 1;
    window.after = PICK_AFTER_CLEAR;
    rows[34] = window;
    AddViewSetPickRows(rows);
    return rows;
}

std::map<int32_t, PickOperation>& Rows()
{
    static std::map<int32_t, PickOperation> rows = BuiltInRows();
    return rows;
}

} // namespace

void RegisterPickOperation(PickOperation op)
{
    int32_t code = op.code;
    Rows()[code] = std::move(op);
}

void UnregisterPickOperation(int32_t code)
{
    Rows().erase(code);
}

const PickOperation* FindPickOperation(int32_t code)
{
    auto it = Rows().find(code);
    return it == Rows().end() ? nullptr : &it->second;
}

std::vector<int32_t> RegisteredPickCodes()
{
    std::vector<int32_t> codes;
    for (const auto& [code, op] : Rows())
        codes.push_back(code);
    return codes;
}

namespace {

// A pick step of the armed operation: however the step ends, the model stands still when it
// returns, and what it changed is one undo step; meanwhile a command the step begins belongs to
// the armed operation. The undo step is opened (and the tower looked at) only once the pick goes
// on to the operation's row: a pick that only joins the picks gathered so far changes nothing, and
// in a large tower the look costs as much as a refresh of the solid view.
class CPickStepScope {
public:
    CPickStepScope(CVekView& view, int32_t& depth)
        : m_view(view)
        , m_depth(depth)
        , m_refreshes(view.RefreshCount())
    {
        ++m_depth;
    }
    ~CPickStepScope()
    {
        --m_depth;
        if (m_step) {
            m_step->Finish();
            if (m_step->StepTaken())
                m_view.ShowChangedSolids(m_refreshes);
        }
        AfterUserAction();
    }
    CPickStepScope(const CPickStepScope&) = delete;
    CPickStepScope& operator=(const CPickStepScope&) = delete;

    // From here on what the model goes through is the step's.
    void Open()
    {
        if (!m_step)
            m_step.emplace(CTower::GetCurTower(), CVekDoc::kFileVersion);
    }

private:
    CVekView& m_view;
    int32_t& m_depth;
    const uint64_t m_refreshes;
    std::optional<CCommandUndoStep> m_step;
};

} // namespace

int CVekView::OnPickFinish(uintptr_t id, intptr_t entityType)
{
    CPickStepScope afterStep(*this, m_nPickStepDepth);
    int32_t n = 0;
    if (m_bPartEditMode == 0) {
        CTower* tower = CTower::GetCurTower();
        if (m_nPickCount != static_cast<int32_t>(m_arrPickHandle.size()) || entityType == 100 || !tower) {
            ClearPicks();
            return 0;
        }
        // The earlier picks were made across user actions: they are found again by handle, and a
        // part that went away meanwhile ends the collection like a pick of nothing.
        std::vector<CPart*> parts;
        for (uint32_t h : m_arrPickHandle) {
            CPart* part = tower->FromHandle(h);
            if (!part) {
                ClearPicks();
                return 0;
            }
            parts.push_back(part);
        }
        CPart* part = tower->FromHandle(static_cast<uint32_t>(id));
        if (!part) {
            ClearPicks();
            return 0;
        }
        parts.push_back(part);
        m_arrPickPart = std::move(parts);
        m_arrPickHandle.push_back(part->handle);
        m_nLastPickEntityType = static_cast<int32_t>(entityType);
        n = ++m_nPickCount;
    } else if (m_bPartEditMode == 1) {
        fAtom* atom = m_bBound ? m_pPick->GetLastPicked() : nullptr;
        if (!atom)
            return 0;
        m_arrPickAtom.push_back(atom);
        n = ++m_nPickCount;
    } else {
        return 0;
    }

    const PickOperation* op = FindPickOperation(m_nPickOperCode);
    if (!op || op->fenceStep)
        return 0; // no row: the pick stays in the list
    // The row is copied: its step may register or remove rows.
    const PickOperation row = *op;
    if (row.progress) {
        // The row's own progress may handle the pick itself.
        afterStep.Open();
        PickProgress progress = row.progress(*this, n);
        if (progress == PickProgress::wait || progress == PickProgress::handled)
            return 0;
    } else if (n < row.picks) {
        return 0;
    }
    afterStep.Open();

    if (m_bPartEditMode == 0 && !row.kinds.empty()) {
        bool fits = m_arrPickPart.size() >= row.kinds.size();
        for (size_t i = 0; fits && i < row.kinds.size(); ++i)
            fits = row.kinds[i] < 0 || m_arrPickPart[i]->partType == row.kinds[i];
        if (!fits) {
            if (!row.kindMessage.IsEmpty())
                ShowMessage(row.kindMessage);
            ApplyPickAfter(*this, row, row.after);
            if (row.afterHook)
                row.afterHook(*this);
            return 0;
        }
    }

    uint32_t after = row.after;
    if (row.step) {
        int result = 0;
        // A step that throws is reported like a failed one: nothing escapes into the event loop.
        RunShowingErrors([&] { result = row.step(*this); });
        if (result) {
            if (!row.successMessage.IsEmpty())
                ShowMessage(row.successMessage);
        } else {
            if (!row.failureMessage.IsEmpty())
                ShowMessage(row.failureMessage);
            after |= row.afterOnFailure;
        }
    }
    ApplyPickAfter(*this, row, after);
    if (row.afterArming)
        ApplyPickArming(*this, *row.afterArming);
    if (row.afterHook)
        row.afterHook(*this);
    return 0;
}

int CVekView::OnPickFence(uintptr_t count)
{
    CPickStepScope afterStep(*this, m_nPickStepDepth);
    std::vector<int32_t> ids;
    if (count > 0 && m_bBound) {
        // The count comes with a posted message: the fence may have caught fewer by now, and an
        // absurd count must not become an allocation.
        int32_t caught = m_pPick->GetFenceIds(nullptr, 0);
        size_t n = std::min<size_t>(count, caught > 0 ? static_cast<size_t>(caught) : 0);
        ids.assign(n, 0);
        if (n > 0) {
            int32_t got = m_pPick->GetFenceIds(ids.data(), static_cast<int32_t>(n));
            if (got >= 0 && static_cast<size_t>(got) < n)
                ids.resize(static_cast<size_t>(got));
        }
    }
    const PickOperation* op = FindPickOperation(m_nPickOperCode);
    if (!op || !op->fenceStep)
        return 0;
    const PickOperation row = *op;
    afterStep.Open();
    RunShowingErrors([&] { row.fenceStep(*this, ids); });
    ApplyPickAfter(*this, row, row.afterFence);
    return 0;
}
