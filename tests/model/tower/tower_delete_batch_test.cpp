// Deleting many objects at once: a batch leaves the model (every byte of it saved) and the view sets as
// the same deletions one by one leave them, on the example towers with their feet, bent legs and
// connections, for the whole tower and for parts of it; the handles it forgets are forgotten.
#include "model/document/vekdoc.h"
#include "model/file/towerfile.h"
#include "model/library/library_tables.h"
#include "model/tower/tower.h"
#include "model/tower/tower_delete_support.h"
#include "platform/archive.h"
#include "platform/scripted_ui.h"
#include "tower_fixture.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <functional>
#include <optional>
#include <span>
#include <string>
#include <vector>

namespace {

using vek::towerdel::CDeletionBatch;

std::filesystem::path ExamplesFolder()
{
    return std::filesystem::path(VEK_TEST_DATA_DIR).parent_path().parent_path().parent_path() / "examples";
}

// What the view's Del does with one selected entity: a node, or a rod.
void DeleteNode(CTower& tower, uint32_t h)
{
    if (!tower.Node.FromHandle(h))
        return;
    tower.DispNodeSet.DeleteByHandle(h);
    tower.DelNode(h);
    vek::towerdel::RemoveNode(tower, h);
    tower.SetModified();
}

void DeleteRod(CTower& tower, uint32_t h)
{
    if (!tower.FromRodHandle(h))
        return;
    tower.DispPartSet.DeleteByHandle(h);
    tower.DelRodPart(h);
}

// Which of the tower's objects a selection takes, in the order the view deletes them (its points,
// then its lines, each in list order).
struct Selection {
    const char* name;
    std::function<bool(const CNode&, int)> node;
    std::function<bool(const CJgPart&, int)> rod;
    std::function<bool(const CPlankPart&, int)> plate;
};

class TowerDeleteBatch : public ::testing::Test {
protected:
    void SetUp() override
    {
        ui.SetFailureHandler([](const std::string& m) { ADD_FAILURE() << m; });
        savedGauges = JgZhunJuTbl;
    }
    void TearDown() override
    {
        JgZhunJuTbl = savedGauges;
        CTower::SetCurTower(nullptr);
    }

    static std::vector<uint8_t> Save(CTower& tower)
    {
        CArchive ar(CArchive::store);
        SaveTowerFile(ar, tower, CVekDoc::kProductTitle, CVekDoc::kFileVersion);
        return ar.Bytes();
    }
    static void Load(CTower& tower, const std::vector<uint8_t>& bytes)
    {
        CArchive ar { std::span<const uint8_t>(bytes) };
        LoadTowerFile(ar, tower, CVekDoc::kProductTitle, CVekDoc::kFileVersion, [](int) {});
        // Every node and member in the view, as a model opened shows them.
        tower.DispNodeSet.Empty();
        tower.DispPartSet.Empty();
        for (CNode& node : tower.Node)
            tower.DispNodeSet.Append(&node);
        for (CJgPart& jg : tower.Jg)
            tower.DispPartSet.Append(&jg);
    }
    template <class P> static std::vector<uint32_t> Handles(CHandleList<P*>& set)
    {
        std::vector<uint32_t> handles;
        for (P*& entry : set)
            handles.push_back(entry->handle);
        return handles;
    }

    // Deletes what the selection takes from the tower read from bytes, in a batch or one by one.
    struct Result {
        std::vector<uint8_t> saved;
        std::vector<uint32_t> viewNodes, viewParts;
        int nodes = 0, rods = 0, bolts = 0, plates = 0;
    };
    static Result Delete(const std::vector<uint8_t>& bytes, const Selection& selection, bool batched)
    {
        CTower tower;
        CTower::SetCurTower(&tower);
        Load(tower, bytes);
        std::vector<uint32_t> nodes, rods, plates;
        int i = 0;
        for (CNode& node : tower.Node)
            if (selection.node && selection.node(node, i++))
                nodes.push_back(node.handle);
        i = 0;
        for (CJgPart& jg : tower.Jg)
            if (selection.rod && selection.rod(jg, i++))
                rods.push_back(jg.handle);
        i = 0;
        for (CPlankPart& plate : tower.Plank)
            if (selection.plate && selection.plate(plate, i++))
                plates.push_back(plate.handle);
        {
            std::optional<CDeletionBatch> batch;
            if (batched)
                batch.emplace(tower, int(nodes.size() + rods.size() + plates.size()));
            for (uint32_t h : nodes)
                DeleteNode(tower, h);
            for (uint32_t h : rods)
                DeleteRod(tower, h);
            for (uint32_t h : plates)
                tower.DelPart(h);
        }
        Result r;
        r.viewNodes = Handles(tower.DispNodeSet);
        r.viewParts = Handles(tower.DispPartSet);
        r.nodes = tower.Node.GetNodeNum();
        r.rods = tower.Jg.GetNodeNum();
        r.bolts = tower.Ls.GetNodeNum();
        r.plates = tower.Plank.GetNodeNum();
        r.saved = Save(tower);
        CTower::SetCurTower(nullptr);
        return r;
    }

    CScriptedUI ui;
    JgZhunJuTable savedGauges;
};

TEST_F(TowerDeleteBatch, ABatchLeavesTheModelTheDeletionsOneByOneLeave)
{
    const Selection selections[] = {
        { "the whole tower", [](const CNode&, int) { return true; }, [](const CJgPart&, int) { return true; }, {} },
        { "every third node", [](const CNode&, int i) { return i % 3 == 0; }, {}, {} },
        { "every other member", {}, [](const CJgPart&, int i) { return i % 2 == 1; }, {} },
        { "the plates and every fifth member", {}, [](const CJgPart&, int i) { return i % 5 == 0; },
            [](const CPlankPart&, int) { return true; } },
    };
    for (const char* example : { "tower.vek", "tower-with-feet.vek", "tower-with-bent-legs.vek" }) {
        const std::vector<uint8_t> bytes = ReadModelFileBytes(ExamplesFolder() / example);
        ASSERT_FALSE(bytes.empty()) << example;
        for (const Selection& selection : selections) {
            SCOPED_TRACE(std::string(example) + ", " + selection.name);
            const Result one = Delete(bytes, selection, false);
            const Result all = Delete(bytes, selection, true);
            EXPECT_EQ(all.nodes, one.nodes);
            EXPECT_EQ(all.rods, one.rods);
            EXPECT_EQ(all.bolts, one.bolts);
            EXPECT_EQ(all.plates, one.plates);
            EXPECT_EQ(all.viewNodes, one.viewNodes);
            EXPECT_EQ(all.viewParts, one.viewParts);
            EXPECT_TRUE(all.saved == one.saved);
        }
    }
}

// What the deletions forget waits for the batch's end, and is forgotten then: a bolt placed from an
// angle that went keeps its place with no design, an angle loses it as its mirror.
TEST(DeletionBatch, HandlesAreForgottenWhenTheBatchEnds)
{
    towertest::TowerFixture f;
    CNode* a = f.NewNode(f3dPoint(0, 0, 0));
    CNode* b = f.NewNode(f3dPoint(0, 0, 1000));
    CNode* c = f.NewNode(f3dPoint(500, 0, 1000));
    CJgPart* gone = f.NewJg(a, b);
    CJgPart* stays = f.NewJg(b, c);
    CLsPart* bolt = f.NewBolt();
    stays->lsRefList->Append(bolt, 1);
    bolt->EditPosDesign().datumJg1Handle = gone->handle;
    stays->mirXHandle = gone->handle;
    const uint32_t h = gone->handle;
    {
        CDeletionBatch batch(f.tower, 1);
        EXPECT_EQ(CDeletionBatch::For(f.tower), &batch);
        f.tower.DelRodPart(h);
        EXPECT_EQ(f.tower.Jg.FromHandle(h), nullptr);
        EXPECT_EQ(stays->mirXHandle, h); // not yet
    }
    EXPECT_EQ(CDeletionBatch::For(f.tower), nullptr);
    EXPECT_EQ(stays->mirXHandle, 0u);
    EXPECT_EQ(bolt->PosDesign().datumJg1Handle, 0u);
    EXPECT_EQ(bolt->PosDesign().posStyle, LS_POS_NONE);
}

} // namespace
