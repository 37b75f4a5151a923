// Test helpers for deletions, modules and undo: a current tower with a scripted UI and small builders of
// linked objects.
#pragma once

#include "model/tower/tower.h"
#include "model/tower/view_items.h"
#include "platform/exceptions.h"
#include "platform/scripted_ui.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <vector>

namespace towertest {

// Records the display entities the model deletes.
struct RecordingSink : IViewEntitySink {
    std::vector<int32_t> added;
    std::vector<int32_t> deleted;
    void AddPoint(const f3dPoint& p) override { added.push_back(p.id); }
    void AddLine(const f3dLine& l) override { added.push_back(l.id); }
    void DelEntity(int32_t id) override { deleted.push_back(id); }
};

// Puts the tower that was current back once the test's tower is gone.
struct CurrentTowerGuard {
    CTower* previous = CTower::GetCurTower();
    ~CurrentTowerGuard() { CTower::SetCurTower(previous); }
};

// The tower stays current until it is destroyed, so that what its destructor deletes is
// deleted in it.
struct TowerFixture {
    CScriptedUI ui;
    RecordingSink sink;
    IViewEntitySink* previousSink = SetViewEntitySink(&sink);
    CurrentTowerGuard guard;
    CTower tower;

    TowerFixture()
    {
        CTower::SetCurTower(&tower);
        ui.SetFailureHandler([](const std::string& m) { ADD_FAILURE() << m; });
    }
    ~TowerFixture() { SetViewEntitySink(previousSink); }

    CNode* NewNode(const f3dPoint& pos = f3dPoint())
    {
        CNode* node = tower.Node.Add(true);
        node->pos = pos;
        return node;
    }
    CJgPart* NewJg(CNode* start, CNode* end)
    {
        CJgPart* jg = tower.Jg.Add(true);
        jg->classFlags = JG_CLASS_PLAIN;
        jg->startNode = start;
        jg->endNode = end;
        if (start)
            jg->startPos = start->pos;
        if (end)
            jg->endPos = end->pos;
        return jg;
    }
    CLsPart* NewBolt() { return tower.Ls.Add(true); }
    CPlankPart* NewPlate(uint32_t datumNode = 0)
    {
        CPlankPart* plate = tower.Plank.Add(true);
        plate->datumNodeHandle = datumNode;
        plate->isModified = 0;
        return plate;
    }
    static void Ref(CJgPart* jg, CLsPart* bolt) { jg->lsRefList->Append(bolt, 1); }
    static void Ref(CPlankPart* plate, CLsPart* bolt) { plate->lsRefList->Append(bolt, 1); }

    bool HasJg(uint32_t h) { return tower.Jg.FromHandle(h) != nullptr; }
    bool HasNode(uint32_t h) { return tower.Node.FromHandle(h) != nullptr; }
    bool HasPlate(uint32_t h) { return tower.Plank.FromHandle(h) != nullptr; }
    bool HasBolt(uint32_t h) { return tower.Ls.FromHandle(h) != nullptr; }
};

} // namespace towertest
