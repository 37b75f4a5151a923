// Saving writes the bytes it always wrote: the example towers read and saved again, and a
// generated tower larger than the archive's first buffers, saved to the digests their bytes had.
#include "model/library/library_tables.h"
#include "model/tower/tower.h"
#include "model/file/towerfile.h"
#include "model/document/vekdoc.h"
#include "platform/archive.h"
#include "platform/scripted_ui.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdint>
#include <cstdio>
#include <filesystem>
#include <string>
#include <vector>

namespace {

std::filesystem::path ExamplesFolder()
{
    return std::filesystem::path(VEK_TEST_DATA_DIR).parent_path().parent_path().parent_path() / "examples";
}

// FNV-1a, 64 bits, as hexadecimal text.
std::string Digest(const std::vector<uint8_t>& bytes)
{
    uint64_t h = 0xcbf29ce484222325ull;
    for (uint8_t b : bytes) {
        h ^= b;
        h *= 0x100000001b3ull;
    }
    char text[17];
    std::snprintf(text, sizeof text, "%016llx", static_cast<unsigned long long>(h));
    return text;
}

class TowerFileResave : public ::testing::Test {
protected:
    void SetUp() override
    {
        ui.SetFailureHandler([](const std::string& m) { ADD_FAILURE() << m; });
        savedGauges = JgZhunJuTbl;
        CTower::SetCurTower(&tower);
    }
    void TearDown() override
    {
        JgZhunJuTbl = savedGauges;
        CTower::SetCurTower(nullptr);
    }

    // The archive ends before the bytes are returned: a large buffer stays as the next save's.
    std::vector<uint8_t> Save()
    {
        CArchive ar(CArchive::store);
        SaveTowerFile(ar, tower, CVekDoc::kProductTitle, CVekDoc::kFileVersion);
        return ar.Bytes();
    }
    void Load(const std::vector<uint8_t>& bytes)
    {
        tower.Empty();
        CArchive ar {std::span<const uint8_t>(bytes)};
        LoadTowerFile(ar, tower, CVekDoc::kProductTitle, CVekDoc::kFileVersion, [](int) {});
    }

    CScriptedUI ui;
    JgZhunJuTable savedGauges;
    CTower tower;
};

TEST_F(TowerFileResave, ExampleTowersSaveToTheBytesTheyHad)
{
    const struct {
        const char* name;
        const char* digest;
    } cases[] = {
        {"tower.vek", "c4de5de914d51027"},
        {"tower-with-feet.vek", "b551fdcfbac26f2b"},
        {"tower-with-bent-legs.vek", "7d4f65eeb9f0ea51"},
    };
    for (const auto& c : cases) {
        Load(ReadModelFileBytes(ExamplesFolder() / c.name));
        const std::vector<uint8_t> saved = Save();
        EXPECT_EQ(Digest(saved), c.digest) << c.name;
        Load(saved);
        EXPECT_TRUE(Save() == saved) << c.name;
    }
}

// A save leaves the tower's counter where a recount from it puts it, and stores the counter the
// handles call for (at least 0x20), whether the counter stands below the largest handle or above
// it, in a new tower (its one module) and in one with nodes.
TEST_F(TowerFileResave, SavingRecountsTheHandleCounter)
{
    for (int nodes : {0, 40}) {
        for (int i = 0; i < nodes; ++i)
            tower.Node.Add(true);
        tower.m_dwHandleCounter = 0;
        tower.RecalHandleCounter();
        const uint32_t largest = tower.m_dwHandleCounter - 1;
        for (uint32_t counter : {0u, 3u, largest, largest + 100}) {
            tower.m_dwHandleCounter = counter;
            const std::vector<uint8_t> bytes = Save();
            EXPECT_EQ(tower.m_dwHandleCounter, std::max(counter, largest) + 1) << nodes << " " << counter;
            const uint8_t* stored = bytes.data() + bytes.size() - 4;
            EXPECT_EQ(uint32_t(stored[0] | stored[1] << 8 | stored[2] << 16 | stored[3] << 24),
                      std::max(largest + 1, 0x20u))
                << nodes << " " << counter;
        }
    }
}

// Nodes, angles, bolts and plates (2 : 2 : 5 : 1) with bolt references, about 2.2 MB of file:
// the save passes the sizes where the archive's buffer grows in other steps. Saved twice, the
// second time into the buffer the first one left.
TEST_F(TowerFileResave, GeneratedTowerSavesToTheBytesItHad)
{
    JgZhunJuTbl = JgZhunJuTable {};
    JgZhunJuTbl.rowCount = 2;
    JgZhunJuTbl.rows[0] = JgZhunJuRow {40, 20, 0, 0, 0};
    JgZhunJuTbl.rows[1] = JgZhunJuRow {100, 55, 45, 0, 0};
    const int groups = 500;
    std::vector<CNode*> nodes;
    std::vector<CLsPart*> bolts;
    for (int i = 0; i < 2 * groups; ++i) {
        CNode* n = tower.Node.Add(true);
        n->pos.Set(i % 100 * 100.0, i / 100 * 100.0, i * 3.0);
        n->SetLayer("SP1");
        nodes.push_back(n);
    }
    for (int i = 0; i < 5 * groups; ++i)
        bolts.push_back(tower.Ls.Add(true));
    size_t nextBolt = 0;
    for (int i = 0; i < 2 * groups; ++i) {
        CJgPart* jg = tower.Jg.Add(true);
        jg->startNode = nodes[i];
        jg->endNode = nodes[(i + 1) % nodes.size()];
        jg->startPos = jg->startNode->pos;
        jg->endPos = jg->endNode->pos;
        jg->wingWide = 100;
        jg->wingThick = 8 + i % 3;
        jg->SetLayer("SZ1");
        for (int k = 0; k < 2; ++k)
            jg->lsRefList->Append(bolts[nextBolt++ % bolts.size()], 1);
    }
    for (int i = 0; i < groups; ++i) {
        CPlankPart* plank = tower.Plank.Add(true);
        for (int k = 0; k < 3; ++k)
            plank->lsRefList->Append(bolts[nextBolt++ % bolts.size()], 1);
    }

    const std::vector<uint8_t> first = Save();
    EXPECT_GT(first.size(), size_t(2) << 20);
    EXPECT_EQ(Digest(first), "10260ad48e7373d0") << first.size();
    EXPECT_TRUE(Save() == first);
    Load(first);
    EXPECT_TRUE(Save() == first);
}

} // namespace
