// A tower of its own, the scripted UI, fresh undo rings and a host that records what a command asks
// of the view, for the modelling command tests.
#pragma once

#include "commands/command_host.h"
#include "dialogs/nodecmd/node_cmd_dialogs.h"
#include "model/tower/tower.h"
#include "model/tower/undo.h"
#include "platform/scripted_ui.h"

#include <cstring>
#include <string>
#include <vector>

#include <gtest/gtest.h>

namespace cmdtest {

// Stands in for the view while a command runs: queries are answered from public fields that a test
// sets beforehand, and drawing requests are logged in call order in calls. Document changes, view
// updates and the lock are kept in fields of their own and leave no entry there.
class RecordingHost : public ICommandHost {
public:
    void AddMark(const f3dPoint& p, int32_t size) override
    {
        marks.push_back(p);
        calls.push_back("AddMark" + std::to_string(size));
    }
    // Empties marks but not calls, so a test can still tell that marks were drawn earlier.
    void ClearMarks() override
    {
        marks.clear();
        calls.push_back("ClearMarks");
    }
    void SetEntitySelected(uint32_t id, int32_t state) override
    {
        calls.push_back("Select" + std::to_string(id) + ":" + std::to_string(state));
    }
    void Invalidate() override { calls.push_back("Invalidate"); }
    void SetDocModified() override { ++modified; }
    void UpdateAllViews() override { ++updates; }
    // A test can set locked beforehand to act as another running command; finding it false
    // afterwards shows that the command released its lock.
    bool TryLockCommand() override
    {
        if (locked)
            return false;
        locked = true;
        return true;
    }
    void UnlockCommand() override { locked = false; }
    int32_t GetViewType() const override { return viewType; }
    f3dPoint GetViewNormal() const override { return viewNormal; }
    std::vector<uint32_t> GetSelectedIds() override { return selected; }

    std::vector<f3dPoint> marks;
    std::vector<std::string> calls;
    int modified = 0;
    int updates = 0;
    bool locked = false;
    int32_t viewType = 1; // the front view
    f3dPoint viewNormal { 0, 1, 0 };
    std::vector<uint32_t> selected;
};

class CommandTest : public ::testing::Test {
protected:
    CommandTest()
    {
        // ADD_FAILURE is non-fatal, so the test runs on after a reported failure.
        ui.SetFailureHandler([](const std::string& m) { ADD_FAILURE() << m; });
        previous = CTower::SetCurTower(&tower);
        UndoBuffers().OnViewUpdate();
        // These dialogs outlive a test and keep their field values, so each is reset to its
        // defaults here.
        DivideJgDlg() = CDivideJgDlg();
        OffsetNodeDlg() = COffsetNodeDlg();
        AxisCoordNodeDlg() = CAxisCoordNodeDlg();
        CrossNodeSymmetryDlg() = CSymmetryDlg();
    }
    ~CommandTest() override
    {
        // This body runs before the members are destroyed, so the current tower is switched back
        // while tower still exists.
        UndoBuffers().OnViewUpdate();
        CTower::SetCurTower(previous);
    }

    CNode* Node(double x, double y, double z, const char* layer = "SPQ")
    {
        CNode* n = tower.Node.Add(true);
        n->pos = f3dPoint(x, y, z);
        n->SetLayer(layer);
        return n;
    }
    CJgPart* Jg(CNode* s, CNode* e, const char* layer = "SXQ")
    {
        CJgPart* jg = tower.Jg.Add(true);
        jg->startNode = s;
        jg->endNode = e;
        jg->SetLayer(layer);
        jg->SetStartPos(s->pos);
        jg->SetEndPos(e->pos);
        return jg;
    }
    // Undo pops of the newest step: its handles, newest last as recorded.
    std::vector<uint32_t> LastStepHandles()
    {
        // The top entry is the step's count, with its handles below. For a count of 2, depth 2 is
        // read before depth 1, giving oldest first. An empty ring gives an empty list.
        std::vector<uint32_t> out;
        const int32_t* count = UndoBuffers().handles.PeekAt(0);
        if (!count)
            return out;
        for (int32_t i = *count; i >= 1; --i)
            out.push_back(static_cast<uint32_t>(*UndoBuffers().handles.PeekAt(i)));
        return out;
    }
    // The length is capped at 3, so a layer without a terminator in those characters is not
    // overrun.
    static std::string Layer(const CPart& part) { return std::string(part.layer, strnlen(part.layer, 3)); }

    CScriptedUI ui;
    RecordingHost host;
    CTower tower;
    CTower* previous = nullptr;
};

} // namespace cmdtest
