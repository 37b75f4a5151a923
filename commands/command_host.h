// ICommandHost: what a modelling command asks of the main view, its display server and the document.
#pragma once

#include "geometry/entities/point3d.h"
#include "platform/ui.h"

#include <cstdint>
#include <optional>
#include <vector>

// The main view implements it over its display interfaces; tests may implement it with a recorder.
// Prompts, messages, dialogs and progress go through the UI seam (platform/ui.h), and new nodes and
// members reach the display through AddViewNode and AddViewRod (model/view_items.h).
class ICommandHost {
public:
    virtual ~ICommandHost() = default;
    // IDrawEntities::AddMark (a cross of that size) and ClearMarks.
    virtual void AddMark(const f3dPoint& point, int32_t size) = 0;
    virtual void ClearMarks() = 0;
    // IDrawEntities::SetEntitySelected.
    virtual void SetEntitySelected(uint32_t id, int32_t state) = 0;
    // The view repainted.
    virtual void Invalidate() = 0;
    // The document marked modified.
    virtual void SetDocModified() = 0;
    // Every view of the document updated from the model edited in place (the display is rebuilt);
    // the undo history stays.
    virtual void UpdateAllViews() = 0;
    // The view's command lock taken without a message, waiting at most 1000 ms; false when
    // another command holds it. UnlockCommand releases it.
    virtual bool TryLockCommand() = 0;
    virtual void UnlockCommand() = 0;
    // The kind of the current view: 0 perspective, 1 front, 2 back, 3 left, 4 right, 5 any face.
    virtual int32_t GetViewType() const = 0;
    // The direction the current view looks from: the z axis of its view system, in tower
    // coordinates ((0, 1, 0) for the front view).
    virtual f3dPoint GetViewNormal() const = 0;
    // The handles of the entities selected in the display (IDrawPick::GetSelectedIds).
    virtual std::vector<uint32_t> GetSelectedIds() = 0;
    // IDrawPick::SetPickFilter (1 nodes, 2 members, -1 all) for the picks still to come.
    virtual void SetPickFilter(int32_t filter) { (void)filter; }
    // IDrawPick::PickPoint: waits until the user clicks a point (its id) or cancels (nullopt).
    virtual std::optional<uint32_t> PickPoint() { return std::nullopt; }
    // IDrawPick::PickLine: waits until the user clicks a line (its id) or cancels (nullopt).
    virtual std::optional<uint32_t> PickLine() { return std::nullopt; }
    // IDrawPick::PickPoint that may also pick a point already selected in the display.
    virtual std::optional<uint32_t> PickPointAllowingSelected() { return PickPoint(); }
    // The display rebuilt from the model (CVekView::RefreshDisplay); the undo history stays.
    virtual void RefreshDisplay() {}
    // IDrawEntities::ClearSelection.
    virtual void ClearSelection() {}
};

// The command lock for one run of a command, taken without a message: given back on every way out,
// with the prompt window closed too unless the command keeps it (or was made without closePrompt).
class CommandLockScope {
public:
    explicit CommandLockScope(ICommandHost& host, bool closePrompt = true)
        : m_host(host)
        , m_locked(host.TryLockCommand())
        , m_closePrompt(closePrompt)
    {
    }
    ~CommandLockScope()
    {
        if (!m_locked)
            return;
        m_host.UnlockCommand();
        if (m_closePrompt)
            ClosePrompt();
    }
    CommandLockScope(const CommandLockScope&) = delete;
    CommandLockScope& operator=(const CommandLockScope&) = delete;
    bool Locked() const { return m_locked; }
    void KeepPrompt() { m_closePrompt = false; }

private:
    ICommandHost& m_host;
    bool m_locked;
    bool m_closePrompt;
};
