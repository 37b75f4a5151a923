// CTower::SwapModel: two towers exchange their models, objects, lookups, flags and file fields included.
#include "model/tower/tower.h"
#include "model/base/version.h"

#include <gtest/gtest.h>

#include <cstring>

namespace {

// Restores the current tower of the test when it ends.
class CurrentTowerGuard {
public:
    CurrentTowerGuard() : m_saved(CTower::GetCurTower()) {}
    ~CurrentTowerGuard() { CTower::SetCurTower(m_saved); }

private:
    CTower* m_saved;
};

// n nodes and an angle between the first two, with texts and fields of the file.
void Build(CTower& t, int nodes, const char* project, const char* version)
{
    CTower* previous = CTower::SetCurTower(&t);
    for (int i = 0; i < nodes; ++i)
        t.Node.Add(true)->pos.Set(100.0 * i, 0, 0);
    CJgPart* jg = t.Jg.Add(true);
    jg->startNode = t.Node.GetFirst();
    jg->endNode = t.Node.GetNext();
    std::strcpy(t.m_sPrjName, project);
    std::strcpy(t.m_sVersion, version);
    t.m_nTaNum = nodes;
    t.m_dwUsedLegWord = uint32_t(nodes);
    t.m_fMaxJgLength = 1000.0 * nodes;
    t.SetModified(0);
    CTower::SetCurTower(previous);
}

TEST(TowerSwapModel, ObjectsLookupsAndFileFieldsChangeTowers)
{
    CurrentTowerGuard guard;
    CTower a, b;
    Build(a, 3, "甲工程", "2.71.1.6");
    Build(b, 5, "乙工程", "2.60.0.0");
    a.m_towerAxisX.Set(7, 0, 0);
    std::strcpy(a.m_sImportText, "import");
    CJgPart* bJg = b.Jg.GetFirst();
    CNode* bStart = bJg->startNode;
    const uint32_t aCounter = a.m_dwHandleCounter;
    const uint32_t bCounter = b.m_dwHandleCounter;

    a.SwapModel(b);
    EXPECT_EQ(a.Node.GetNodeNum(), 5);
    EXPECT_EQ(b.Node.GetNodeNum(), 3);
    EXPECT_EQ(a.Jg.GetFirst(), bJg);  // the same objects, not copies
    EXPECT_EQ(a.Jg.GetFirst()->startNode, bStart);
    EXPECT_EQ(a.FromHandle(bStart->handle), bStart);
    EXPECT_EQ(a.FromRodHandle(bJg->handle), bJg);
    EXPECT_STREQ(a.m_sPrjName, "乙工程");
    EXPECT_STREQ(b.m_sPrjName, "甲工程");
    EXPECT_STREQ(a.m_sVersion, "2.60.0.0");
    EXPECT_EQ(a.m_nTaNum, 5);
    EXPECT_EQ(a.m_dwUsedLegWord, 5u);
    EXPECT_DOUBLE_EQ(a.m_fMaxJgLength, 5000.0);
    EXPECT_EQ(a.m_dwHandleCounter, bCounter);
    EXPECT_EQ(b.m_dwHandleCounter, aCounter);
    // What a model file does not hold stays with its tower.
    EXPECT_DOUBLE_EQ(a.m_towerAxisX.x, 7.0);
    EXPECT_STREQ(a.m_sImportText, "import");
    EXPECT_EQ(b.m_sImportText[0], '\0');
    // New objects take their handles from the counter that came with the model.
    EXPECT_EQ(a.Node.Add(true)->handle, bCounter);
}

TEST(TowerSwapModel, ObjectsMarkTheTowerThatHoldsThem)
{
    CurrentTowerGuard guard;
    CTower a, b;
    Build(a, 2, "", "2.71.1.6");
    Build(b, 2, "", "2.71.1.6");
    a.SetModified(1);
    a.SwapModel(b);
    EXPECT_EQ(a.IsModified(), 0);  // the flag went with the model
    EXPECT_EQ(b.IsModified(), 1);
    b.SetModified(0);
    for (CHandleList<CNode>* list : {&a.Node, &b.Node}) {
        CTower& owner = list == &a.Node ? a : b;
        for (CNode& n : *list)
            EXPECT_EQ(n.modifiedFlag, &owner.m_bModified);
    }
    a.Jg.GetFirst()->MarkModified();
    EXPECT_EQ(a.IsModified(), 1);
    EXPECT_EQ(b.IsModified(), 0);
}

TEST(TowerSwapModel, TheCurrentTowersVersionGatesFollowTheSwappedText)
{
    CurrentTowerGuard guard;
    CTower a, b;
    std::strcpy(a.m_sVersion, "2.71.1.6");
    std::strcpy(b.m_sVersion, "1.00.00.10");
    CTower::SetCurTower(&a);
    EXPECT_GE(CompareFileVersion("2.50.00.00"), 0);
    a.SwapModel(b);
    EXPECT_LT(CompareFileVersion("2.50.00.00"), 0);
}

TEST(TowerSwapModel, ViewSetsAndThePartUnderEditAreForgotten)
{
    CurrentTowerGuard guard;
    CTower a, b;
    Build(a, 2, "", "2.71.1.6");
    Build(b, 2, "", "2.71.1.6");
    a.DispNodeSet.Append(a.Node.GetFirst());
    a.DispPartSet.Append(a.Jg.GetFirst());
    a.m_pEditPart = a.Jg.GetFirst();
    b.DispNodeSet.Append(b.Node.GetFirst());
    a.SwapModel(b);
    EXPECT_EQ(a.DispNodeSet.GetNodeNum(), 0);
    EXPECT_EQ(a.DispPartSet.GetNodeNum(), 0);
    EXPECT_EQ(b.DispNodeSet.GetNodeNum(), 0);
    EXPECT_EQ(a.m_pEditPart, nullptr);
}

// Whether a pool lists the number as used.
bool Used(CTower& t, int32_t key, int32_t number)
{
    for (const CNoPoolEntry& e : t.NoPool.FindPool(key)->entries) {
        if (e.number == number)
            return e.inUse != 0;
    }
    return false;
}

TEST(TowerSwapModel, NumberPoolsGoWithTheModel)
{
    CurrentTowerGuard guard;
    CTower a, b;
    a.NoPool.FindPool(NO_POOL_DATUM_POINT)->SetNoState(4, 1);
    a.SwapModel(b);
    EXPECT_TRUE(Used(b, NO_POOL_DATUM_POINT, 4));
    EXPECT_FALSE(Used(a, NO_POOL_DATUM_POINT, 4));
    a.SwapModel(a);  // nothing happens
    EXPECT_FALSE(Used(a, NO_POOL_DATUM_POINT, 4));
    EXPECT_EQ(a.Module.GetNodeNum(), 1);
}

} // namespace
