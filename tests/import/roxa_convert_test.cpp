// Converting the Roxa model into the tower: carried fields, refusals of broken records, and the three passes.
#include "import/roxa_convert_passes.h"
#include "import/roxa_import.h"
#include "import/roxa_model.h"

#include "model/parts/angle/jgpart.h"
#include "model/parts/angle/placement.h"
#include "model/parts/node/node.h"
#include "model/tower/tower.h"
#include "model/tower/towermodule.h"
#include "platform/archive.h"
#include "platform/scripted_ui.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <set>
#include <span>
#include <vector>

namespace {

class RoxaConvert : public ::testing::Test {
protected:
    RoxaConvert() : m_previous(CTower::SetCurTower(&tower)) {}
    ~RoxaConvert() override { CTower::SetCurTower(m_previous); }

    CRoxaNode* Node(uint32_t h, f3dPoint pos, const char* layer = "SP1", uint32_t father = 0)
    {
        CRoxaNode* n = model.Node.AppendNode();
        n->handle = h;
        n->pos = pos;
        std::strncpy(n->layer, layer, 3);
        n->fatherJgHandle = father;
        n->pointI = static_cast<int32_t>(h);
        return n;
    }
    CRoxaRod* Rod(uint32_t h, uint32_t s, uint32_t e, const char* layer = "HX1")
    {
        CRoxaRod* r = model.Rod.AppendNode();
        r->handle = h;
        r->startNodeHandle = s;
        r->endNodeHandle = e;
        std::strncpy(r->layer, layer, 3);
        r->wingWide = 63;
        r->wingThick = 5;
        return r;
    }
    void Convert() { ConvertRoxaModel(tower, model, report); }
    CJgPart* Jg(uint32_t h) { return tower.Jg.FromHandle(h); }
    CNode* TowerNode(uint32_t h) { return tower.Node.FromHandle(h); }

    CScriptedUI ui;
    CTower tower;
    CRoxaModel model;
    CImportReport report;

private:
    CTower* m_previous;
};

bool Same(const f3dPoint& a, const f3dPoint& b)
{
    return std::fabs(a.x - b.x) < 1e-9 && std::fabs(a.y - b.y) < 1e-9 && std::fabs(a.z - b.z) < 1e-9;
}

} // namespace

TEST_F(RoxaConvert, HeaderNodesAnglesAndModulesAreCarriedOverWithTheirHandles)
{
    model.m_sText1 = "ZM1";
    model.m_sText2 = std::string(60, 'P');
    model.m_nHeaderValue = 77;
    model.m_hActiveModule = 0x60;
    model.m_dwUsedLegWord = 0xF;
    model.m_arrActiveQuadLegNo[2] = 3;
    CRoxaNode* a = Node(0x20, f3dPoint(1000, 1000, 0), "sp1", 0x40);
    a->cfgWord = 5;
    a->attachType = 5;
    a->attachPara1 = 0.25;
    a->attachNode[1] = 0x21;
    a->mirXNegHandle = 0x21;
    a->mirYNegHandle = 0x22;
    a->mirXYNegHandle = 0x23;
    a->pointI = 10;
    Node(0x21, f3dPoint(-1000, 1000, 0), "SP2")->mirSourceHandle = 0x20;
    CRoxaRod* r = Rod(0x40, 0x20, 0x21, "sxq");
    r->wingWide = 90;
    r->wingThick = 8;
    r->material = 'H';
    r->startLsDiameter = 16;
    r->startLsCount = 3;
    r->endLsCount = 5;
    r->mirXNegHandle = 0x41;
    r->mirSourceHandle = 0x42;
    CRoxaModule* m = model.Module.AppendNode();
    m->handle = 0x60;
    m->number = 2;
    m->name = "呼高2";
    m->bodyNo = 3;
    m->values[1] = 9;
    m->legNo[3] = 4;
    model.m_dwHandleCounter = 0x23;
    Convert();

    EXPECT_STREQ(tower.m_sTaType, "ZM1");
    EXPECT_EQ(std::strlen(tower.m_sPrjName), 49u);
    EXPECT_EQ(tower.m_dwHeaderValue, 77u);
    EXPECT_EQ(tower.m_hActiveModule, 0x60u);
    EXPECT_EQ(tower.m_dwUsedLegWord, 0xFu);
    EXPECT_EQ(tower.m_arrActiveQuadLegNo[2], 3);

    CNode* n = TowerNode(0x20);
    ASSERT_NE(n, nullptr);
    EXPECT_STREQ(n->layer, "SP1");
    EXPECT_EQ(n->cfgWord, 5u);
    EXPECT_EQ(n->attachType, 5);
    EXPECT_EQ(n->attachScale, 0.25);
    EXPECT_EQ(n->attachNode[1], 0x21u);
    EXPECT_EQ(n->mirYHandle, 0x21u);
    EXPECT_EQ(n->mirXHandle, 0x22u);
    EXPECT_EQ(n->mirZHandle, 0x23u);
    EXPECT_EQ(n->nodeNo, 10);
    EXPECT_EQ(n->fatherJgHandle, 0x40u);
    EXPECT_EQ(TowerNode(0x21)->fatherNodeHandle, 0x20u);

    CJgPart* jg = Jg(0x40);
    ASSERT_NE(jg, nullptr);
    EXPECT_STREQ(jg->layer, "SXQ");
    EXPECT_EQ(jg->startNode, n);
    EXPECT_EQ(jg->wingWide, 90);
    EXPECT_EQ(jg->wingThick, 8);
    EXPECT_EQ(jg->material, 'H');
    EXPECT_EQ(jg->startLink.lsDiameter, 16);
    EXPECT_EQ(jg->startLink.lsCount, 3);
    EXPECT_EQ(jg->endLink.lsCount, 5);
    EXPECT_EQ(jg->mirYHandle, 0x41u);
    EXPECT_EQ(jg->fatherJgHandle, 0x42u);
    EXPECT_EQ(jg->endNode, TowerNode(0x21));

    ASSERT_EQ(tower.Module.GetNodeNum(), 1);
    CTowerModule* module = tower.Module.GetFirst();
    EXPECT_EQ(module->handle, 0x60u);
    EXPECT_EQ(module->number, 2);
    EXPECT_STREQ(module->name, "呼高2");
    EXPECT_EQ(module->cfgWord, 3u);
    EXPECT_EQ(module->legSets[1], 9);
    EXPECT_EQ(module->activeLegs[3], 4);
    // The counter lies above the largest handle even though the file's counter does not.
    EXPECT_EQ(tower.m_dwHandleCounter, 0x61u);
    EXPECT_TRUE(tower.IsModified());
    EXPECT_TRUE(report.IsEmpty());
}

TEST_F(RoxaConvert, TwoMembersSharingAnEndNodePointToOneTowerNode)
{
    Node(0x20, f3dPoint(0, 0, 0));
    Node(0x21, f3dPoint(0, 0, 1000));
    Node(0x22, f3dPoint(1000, 0, 0));
    Rod(0x40, 0x20, 0x21);
    Rod(0x41, 0x22, 0x21);
    Convert();
    EXPECT_EQ(Jg(0x40)->endNode, Jg(0x41)->endNode);
    EXPECT_EQ(Jg(0x40)->endNode, TowerNode(0x21));
}

TEST_F(RoxaConvert, UnsupportedMaterialBecomesQ345WithOneMessage)
{
    Node(0x20, f3dPoint(0, 0, 0));
    Node(0x21, f3dPoint(0, 0, 1000));
    Rod(0x4A, 0x20, 0x21)->material = 'A';
    Convert();
    EXPECT_EQ(Jg(0x4A)->material, 'H');
    const std::vector<CString> messages = ui.Messages();
    EXPECT_EQ(std::count(messages.begin(), messages.end(), CString("0X4A角钢材质Vek暂不支持，系统自动改为Q345，请核实")), 1);
}

TEST_F(RoxaConvert, BrokenRecordsArePassedOverAndReported)
{
    Node(0x20, f3dPoint(0, 0, 0));
    Node(0x20, f3dPoint(0, 0, 5)); // the same handle again
    Node(0x10, f3dPoint(0, 0, 9)); // below the first valid handle
    Node(0x900, f3dPoint(0, 0, 1000));
    Node(0x21, f3dPoint(0, 0, 0));
    Rod(0x40, 0x20, 0x99); // no such end node
    Rod(0x41, 0x20, 0x900);
    Rod(0x900, 0x20, 0x900); // a node's handle
    // Both ends at one place: an angle of no length, which the solid view could not draw
    // ("角钢两肢方向重合").
    Rod(0x42, 0x20, 0x21);
    Convert();
    EXPECT_EQ(tower.Node.GetNodeNum(), 3);
    EXPECT_EQ(tower.Jg.GetNodeNum(), 1);
    EXPECT_EQ(TowerNode(0x20)->pos.z, 0);
    ASSERT_EQ(report.Lines().size(), 5u);
    EXPECT_EQ(report.Lines()[0].Str(), "节点句柄0X20重复,已跳过");
    EXPECT_EQ(report.Lines()[1].Str(), "节点句柄0X10无效,已跳过");
    EXPECT_EQ(report.Lines()[2].Str(), "杆件0X40的终止节点0X99不存在,已跳过");
    EXPECT_EQ(report.Lines()[3].Str(), "杆件句柄0X900重复,已跳过");
    EXPECT_EQ(report.Lines()[4].Str(), "杆件0X42的两端节点位置相同,长度为零,已跳过");
    EXPECT_EQ(tower.m_dwHandleCounter, 0x901u);
}

// The model counts its handles as signed numbers and keeps its counter above them all: a handle
// the counter cannot lie above is as broken as one below 0x20, and a file's counter beyond that
// range is not taken.
TEST_F(RoxaConvert, HandlesBeyondTheCountersRangeArePassedOver)
{
    Node(0x20, f3dPoint(0, 0, 0));
    Node(0xFFFFFFFF, f3dPoint(0, 0, 5));
    Node(0x80000000, f3dPoint(0, 0, 9));
    Node(0x7FFFFFFE, f3dPoint(0, 0, 1000));
    Rod(0x7FFFFFFF, 0x20, 0x7FFFFFFE);
    model.m_dwHandleCounter = 0x90000000;
    Convert();
    EXPECT_EQ(tower.Node.GetNodeNum(), 2);
    EXPECT_EQ(tower.Jg.GetNodeNum(), 0);
    ASSERT_EQ(report.Lines().size(), 3u);
    EXPECT_EQ(report.Lines()[0].Str(), "节点句柄0XFFFFFFFF无效,已跳过");
    EXPECT_EQ(report.Lines()[1].Str(), "节点句柄0X80000000无效,已跳过");
    EXPECT_EQ(report.Lines()[2].Str(), "杆件句柄0X7FFFFFFF无效,已跳过");
    EXPECT_EQ(tower.m_dwHandleCounter, 0x7FFFFFFFu);
}

// A file the fuzzer found holds NaN numbers (runs of 0xFF) besides its broken handles: it is
// refused at its first such record, the node named. Broken handles in records of sound numbers
// (a handle twice, a node and an angle sharing one) convert into a tower whose handles are valid,
// each taken once and below the counter.
TEST_F(RoxaConvert, AFileWithBrokenHandlesGivesSoundHandles)
{
    std::ifstream in(std::filesystem::path(VEK_TEST_DATA_DIR) / "roxa-duplicate-handle.roxa", std::ios::binary);
    const std::vector<uint8_t> bytes((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    ASSERT_FALSE(bytes.empty());
    CArchive ar(std::span<const uint8_t>(bytes.data(), bytes.size()));
    CRoxaModel refused;
    try {
        ReadRoxaArchive(ar, refused);
        ADD_FAILURE() << "a file of NaN numbers was read";
    } catch (const CString& text) {
        EXPECT_NE(text.Find("0X20节点"), -1) << text.Str();
    }

    Node(0x20, f3dPoint(0, 0, 0));
    Node(0x20, f3dPoint(0, 0, 1000));
    Node(0x21, f3dPoint(1000, 0, 0));
    Node(0x40, f3dPoint(0, 1000, 0));
    Rod(0x40, 0x20, 0x21);
    Rod(0x41, 0x21, 0x40);
    Rod(0x41, 0x20, 0x40);
    Convert();
    std::set<uint32_t> seen;
    auto check = [&](uint32_t h) {
        EXPECT_GE(h, 0x20u);
        EXPECT_LT(h, tower.m_dwHandleCounter);
        EXPECT_TRUE(seen.insert(h).second) << std::hex << h;
    };
    for (CNode& node : tower.Node)
        check(node.handle);
    for (CJgPart& jg : tower.Jg)
        check(jg.handle);
    for (CTowerModule& module : tower.Module)
        check(module.handle);
}

TEST_F(RoxaConvert, HeadMainMembersTakeTheirLegNormalsFromTheViewDirection)
{
    // The front letter and a quadrant digit both mean the view from the front; the back letter
    // the view from behind.
    std::vector<std::pair<f3dPoint, f3dPoint>> legs;
    for (const char* layer : {"TZQ", "TZ1", "TZH"}) {
        SCOPED_TRACE(layer);
        CRoxaModel fresh;
        model.Swap(fresh);
        Node(0x20, f3dPoint(1000, 0, 0), "SP1", 0x40);
        Node(0x21, f3dPoint(800, 300, 2000), "SP1", 0x40);
        Rod(0x40, 0x20, 0x21, layer);
        Convert();
        CJgPart* jg = Jg(0x40);
        EXPECT_EQ(jg->placeStyle, 2);
        legs.emplace_back(jg->normX, jg->normY);
    }
    EXPECT_TRUE(Same(legs[0].first, legs[1].first));
    EXPECT_TRUE(Same(legs[0].second, legs[1].second));
    EXPECT_FALSE(Same(legs[0].first, legs[2].first) && Same(legs[0].second, legs[2].second));
}

TEST_F(RoxaConvert, BodyMembersReferToTheirMirrorPartnersOrTheFatherAngle)
{
    // Main member of quadrant 1 with its partners of types 1 and 2.
    Node(0x20, f3dPoint(1000, 1000, 0));
    Node(0x21, f3dPoint(800, 800, 3000));
    Node(0x22, f3dPoint(-1000, 1000, 0));
    Node(0x23, f3dPoint(-800, 800, 3000));
    Node(0x24, f3dPoint(1000, -1000, 0));
    Node(0x25, f3dPoint(800, -800, 3000));
    CRoxaRod* main = Rod(0x40, 0x20, 0x21, "SZ1");
    main->mirXNegHandle = 0x41;
    main->mirYNegHandle = 0x42;
    Rod(0x41, 0x22, 0x23, "SZ2");
    Rod(0x42, 0x24, 0x25, "SZ3");
    // A front diagonal from x = 100, z = 0 to x = 0, z = 1000, and the same reversed.
    Node(0x26, f3dPoint(100, 1000, 0));
    Node(0x27, f3dPoint(0, 1000, 1000));
    Rod(0x43, 0x26, 0x27, "SXQ")->mirXNegHandle = 0x41;
    Rod(0x44, 0x27, 0x26, "SXQ")->mirXNegHandle = 0x41;
    // A level member of the left face from y = 500 to y = -500, its start node on the main member.
    Node(0x28, f3dPoint(-1000, 500, 0), "LP2", 0x41);
    Node(0x29, f3dPoint(-1000, -500, 0), "LP4", 0x41);
    Rod(0x45, 0x28, 0x29, "LHZ");
    Convert();

    CJgPart* m = Jg(0x40);
    EXPECT_EQ(m->NormXDesign().refJgHandle, 0x41u);
    EXPECT_TRUE(Same(m->NormXDesign().nearNorm, f3dPoint(0, 1, 0)));
    EXPECT_EQ(m->NormYDesign().refJgHandle, 0x42u);
    EXPECT_TRUE(Same(m->NormYDesign().nearNorm, f3dPoint(1, 0, 0)));
    for (uint32_t h : {0x43u, 0x44u}) {
        CJgPart* d = Jg(h);
        EXPECT_EQ(d->NormXDesign().refJgHandle, 0x41u);
        EXPECT_TRUE(Same(d->NormXDesign().nearNorm, f3dPoint(0, -1, 0))) << h;
        EXPECT_EQ(d->NormYDesign().byOtherWing, 1);
    }
    CJgPart* level = Jg(0x45);
    EXPECT_EQ(level->NormYDesign().refJgHandle, 0x41u);
    EXPECT_TRUE(Same(level->NormYDesign().nearNorm, f3dPoint(-1, 0, 0)));
    EXPECT_EQ(level->NormXDesign().specified, 1);
    // Fixed flat; the end positions worked out afterwards may tilt the member a little.
    EXPECT_LT(level->normX.z, -0.99);
}

TEST_F(RoxaConvert, MissingMirrorPartnerLeavesTheLegsAndIsReported)
{
    Node(0x20, f3dPoint(1000, 1000, 0));
    Node(0x21, f3dPoint(800, 800, 3000));
    Rod(0x40, 0x20, 0x21, "SZ1")->mirXNegHandle = 0x77;
    Convert();
    EXPECT_EQ(Jg(0x40)->NormXDesign().refJgHandle, 0u);
    ASSERT_FALSE(report.IsEmpty());
    EXPECT_EQ(report.Lines()[0].Str(), "角钢0X40的对称角钢0X77不存在,肢法线未设计");
}

TEST_F(RoxaConvert, CollinearAnglesFormOneChainProjectedOnItsLine)
{
    Node(0x20, f3dPoint(0, 0, 0), "SP1", 0x40);
    Node(0x21, f3dPoint(0, 0, 1000), "SP1", 0x41);
    Node(0x22, f3dPoint(0, 0, 2000), "SP1", 0x41);
    Node(0x23, f3dPoint(0, 0, 3000), "SP1", 0x42);
    Rod(0x40, 0x20, 0x21); // A
    Rod(0x41, 0x21, 0x22); // B
    Rod(0x42, 0x22, 0x23); // C
    Convert();
    const CJgPosPara& bs = Jg(0x41)->StartPosPara();
    const CJgPosPara& be = Jg(0x41)->EndPosPara();
    for (const CJgPosPara* p : {&bs, &be}) {
        EXPECT_EQ(p->ridgeStyle, JG_RIDGE_LINE_PROJ);
        EXPECT_EQ(p->lineStartJgHandle, 0x40u);
        EXPECT_EQ(p->lineStartJgEnd, 0);
        EXPECT_EQ(p->lineEndJgHandle, 0x42u);
        EXPECT_EQ(p->lineEndJgEnd, 1);
    }
    EXPECT_NE(Jg(0x40)->StartPosPara().ridgeStyle, JG_RIDGE_LINE_PROJ);
    EXPECT_NE(Jg(0x42)->EndPosPara().ridgeStyle, JG_RIDGE_LINE_PROJ);
    for (uint32_t h : {0x40u, 0x41u, 0x42u})
        EXPECT_EQ(Jg(h)->reserved1, 1);
}

TEST_F(RoxaConvert, ChainTurnsAtAMemberRunningBack)
{
    Node(0x20, f3dPoint(0, 0, 0), "SP1", 0x40);
    Node(0x21, f3dPoint(0, 0, 1000), "SP1", 0x40);
    Node(0x22, f3dPoint(0, 0, 2000), "SP1", 0x41);
    Rod(0x40, 0x20, 0x21); // A: 1 -> 2
    Rod(0x41, 0x22, 0x21); // C: 3 -> 2, node 3 beyond node 2
    Convert();
    const CJgPosPara& a = Jg(0x40)->EndPosPara();
    EXPECT_EQ(a.ridgeStyle, JG_RIDGE_LINE_PROJ);
    EXPECT_EQ(a.lineEndJgHandle, 0x41u);
    EXPECT_EQ(a.lineEndJgEnd, 0);
}

TEST_F(RoxaConvert, ChainTakesCollinearAnglesAcrossGapsAndPassesOverAParallelOne)
{
    Node(0x20, f3dPoint(0, 0, 0), "SP1", 0x40);
    Node(0x21, f3dPoint(0, 0, 1000), "SP1", 0x40);
    Node(0x22, f3dPoint(0, 0, 2000), "SP1", 0x41);
    Node(0x23, f3dPoint(0, 0, 3000), "SP1", 0x43);
    Node(0x24, f3dPoint(0, 0, 4000), "SP1", 0x43);
    Node(0x25, f3dPoint(0, 0, 5000), "SP1", 0x45);
    Node(0x26, f3dPoint(0.001, 0, 6000), "SP1", 0x46); // off the line by far less than its angle tolerance
    Node(0x27, f3dPoint(0.5, 0, 2000), "SP1", 0x44);   // a parallel line 0.5 mm aside
    Node(0x28, f3dPoint(0.5, 0, 3000), "SP1", 0x44);
    Rod(0x40, 0x20, 0x21); // A
    Rod(0x44, 0x27, 0x28); // the parallel angle, listed between A and the rest of the line
    Rod(0x41, 0x21, 0x22); // B
    Rod(0x43, 0x23, 0x24); // D: after a gap
    Rod(0x45, 0x25, 0x24); // F: running back
    Rod(0x46, 0x25, 0x26); // G: the chain's last end
    Convert();
    struct Row {
        uint32_t handle;
        bool start;
        bool projected;
    };
    const Row rows[] = {
        {0x40, true, false}, {0x40, false, true}, {0x41, true, true}, {0x41, false, true},
        {0x43, true, true},  {0x43, false, true}, {0x45, true, true}, {0x45, false, true},
        {0x46, true, true},  {0x46, false, false}, {0x44, true, false}, {0x44, false, false},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(testing::Message() << std::hex << row.handle << (row.start ? " start" : " end"));
        const CJgPosPara& p = row.start ? Jg(row.handle)->StartPosPara() : Jg(row.handle)->EndPosPara();
        if (!row.projected) {
            EXPECT_NE(p.ridgeStyle, JG_RIDGE_LINE_PROJ);
            continue;
        }
        EXPECT_EQ(p.ridgeStyle, JG_RIDGE_LINE_PROJ);
        EXPECT_EQ(p.lineStartJgHandle, 0x40u);
        EXPECT_EQ(p.lineStartJgEnd, 0);
        EXPECT_EQ(p.lineEndJgHandle, 0x46u);
        EXPECT_EQ(p.lineEndJgEnd, 1);
    }
    for (uint32_t h : {0x40u, 0x41u, 0x43u, 0x44u, 0x45u, 0x46u})
        EXPECT_EQ(Jg(h)->reserved1, 1);
}

// Three legs of ten angles each, their first angles at the head of the list and the rest after
// sixty-one braces lying off the legs, listed from the top down and every second one running back:
// each leg is one chain from its bottom node to its top node, and no brace joins it.
TEST_F(RoxaConvert, LegsListedFarApartAmongManyOtherAnglesEachFormOneChain)
{
    constexpr int kLegs = 3, kSegments = 10, kBraces = 61;
    auto legNode = [](int leg, int i) { return uint32_t(0x20 + leg * (kSegments + 1) + i); };
    auto legRod = [](int leg, int i) { return uint32_t(0x200 + leg * kSegments + i); };
    auto runsBack = [](int i) { return i % 2 == 1; };
    for (int leg = 0; leg < kLegs; ++leg)
        for (int i = 0; i <= kSegments; ++i)
            Node(legNode(leg, i), f3dPoint(leg * 5000.0, 0, i * 1000.0), "SP1",
                 legRod(leg, std::min(i, kSegments - 1)));
    auto legAngle = [&](int leg, int i) {
        if (runsBack(i))
            Rod(legRod(leg, i), legNode(leg, i + 1), legNode(leg, i));
        else
            Rod(legRod(leg, i), legNode(leg, i), legNode(leg, i + 1));
    };
    for (int leg = 0; leg < kLegs; ++leg)
        legAngle(leg, 0);
    for (int j = 0; j < kBraces; ++j) {
        const uint32_t a = uint32_t(0x100 + 2 * j), b = a + 1, rod = uint32_t(0x400 + j);
        const double z = 50.0 + j * 160.0;
        Node(a, f3dPoint(0, 3000, z), "SP1", rod);
        Node(b, f3dPoint(5000, 3000 + j, z), "SP1", rod);
        Rod(rod, a, b);
    }
    for (int leg = kLegs - 1; leg >= 0; --leg)
        for (int i = kSegments - 1; i >= 1; --i)
            legAngle(leg, i);
    Convert();
    for (int leg = 0; leg < kLegs; ++leg) {
        const uint32_t bottom = legNode(leg, 0), top = legNode(leg, kSegments);
        for (int i = 0; i < kSegments; ++i) {
            const CJgPart* jg = Jg(legRod(leg, i));
            ASSERT_NE(jg, nullptr);
            EXPECT_EQ(jg->reserved1, 1);
            for (bool start : {true, false}) {
                SCOPED_TRACE(testing::Message() << "leg " << leg << " angle " << i << (start ? " start" : " end"));
                const CNode* node = start ? jg->startNode : jg->endNode;
                const CJgPosPara& p = start ? jg->StartPosPara() : jg->EndPosPara();
                if (node->handle == bottom || node->handle == top) {
                    EXPECT_NE(p.ridgeStyle, JG_RIDGE_LINE_PROJ);
                    continue;
                }
                EXPECT_EQ(p.ridgeStyle, JG_RIDGE_LINE_PROJ);
                EXPECT_EQ(p.lineStartJgHandle, legRod(leg, 0));
                EXPECT_EQ(p.lineStartJgEnd, 0);
                EXPECT_EQ(p.lineEndJgHandle, legRod(leg, kSegments - 1));
                EXPECT_EQ(p.lineEndJgEnd, runsBack(kSegments - 1) ? 0 : 1);
            }
        }
    }
    for (int j = 0; j < kBraces; ++j) {
        const CJgPart* brace = Jg(uint32_t(0x400 + j));
        ASSERT_NE(brace, nullptr);
        EXPECT_NE(brace->StartPosPara().ridgeStyle, JG_RIDGE_LINE_PROJ);
        EXPECT_NE(brace->EndPosPara().ridgeStyle, JG_RIDGE_LINE_PROJ);
    }
}

TEST_F(RoxaConvert, EndsFollowTheLegOfTheFatherAngleTheyLieAlong)
{
    // F stands upright; M leaves its start node (on F) sideways.
    Node(0x20, f3dPoint(0, 0, 0), "SP1", 0x40);
    Node(0x21, f3dPoint(0, 0, 2000), "SP1", 0x40);
    Node(0x22, f3dPoint(0, 0, 1000), "SP1", 0x40);
    Node(0x23, f3dPoint(1000, 0, 1000), "SP1", 0x41);
    Rod(0x40, 0x20, 0x21);
    Rod(0x41, 0x22, 0x23);
    Convert();
    CJgPart* f = Jg(0x40);
    CJgPart* m = Jg(0x41);
    f->SetWingNormX(f3dPoint(0, 1, 0), 1);
    f->SetWingNormY(f3dPoint(1, 0, 0), 1);
    m->SetWingNormX(f3dPoint(0, 0, 1), 1);
    m->SetWingNormY(f3dPoint(0, 1, 0), 1);
    m->EditStartPosPara().offsetXStyle = 1;
    SetRoxaEndPositions(tower, *m, report);
    EXPECT_EQ(m->StartPosPara().basePosStyle, 2);
    EXPECT_EQ(m->StartPosPara().offsetYStyle, 4);
    EXPECT_EQ(m->StartPosPara().offsetYDist, 0);
    EXPECT_EQ(m->StartPosPara().offsetXStyle, 1);
    // A member that is the father angle of both its nodes is left alone.
    f->EditStartPosPara().basePosStyle = 7;
    SetRoxaEndPositions(tower, *f, report);
    EXPECT_EQ(f->StartPosPara().basePosStyle, 7);
}
