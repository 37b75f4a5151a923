// An angle whose legs are opened or closed past 2°, with no plate at its nodes: the bill of
// materials said "开角处理" while its card left 开角/合角 empty and its drawing had no note. Run by
// the cadhost program and read back by ezdxf, the card and the drawing now say by how much, and
// the drawing where (the whole length).
#include "plugin_fixture.h"
#include "example_model.h"

#include "geometry/algorithms/vector_math.h"
#include "model/parts/angle/jgpart.h"

#include <cmath>
#include <numbers>
#include <set>

using namespace plugintest;

namespace {

// The example with its first angle "J1" given the leg angle wanted and no plates anywhere.
std::filesystem::path WriteOpenedAngle(const std::string& name, double legAngle)
{
    LoadExample();
    CTower& tower = PluginTower();
    for (CNode& node : tower.Node)
        for (CNodeLinkRec* rec = &node.linkRec; rec; rec = rec->next)
            rec->segNo = 1;
    bool done = false;
    for (CJgPart& jg : tower.Jg) {
        jg.segNo = 1;
        jg.partNo[0] = 0;
        if (done || !jg.startNode || !jg.endNode || std::fabs(jg.GetDecWingAngle() - 90) > 1e-6)
            continue;
        const f3dPoint axis = jg.endPos - jg.startPos;
        const f3dPoint square = jg.normY;
        for (double sign : { 1.0, -1.0 }) {
            jg.normY = square;
            RotateVectorAroundVector(jg.normY, sign * (legAngle - 90) * std::numbers::pi / 180, axis);
            if (std::fabs(jg.GetDecWingAngle() - legAngle) < 1e-6)
                break;
        }
        EXPECT_NEAR(jg.GetDecWingAngle(), legAngle, 1e-6);
        std::snprintf(jg.partNo, sizeof jg.partNo, "J1");
        done = true;
    }
    EXPECT_TRUE(done);
    tower.Plank.Empty();
    tower.m_nSegNum = 1;
    return SaveTestModel(name);
}

struct OpenCase {
    double legAngle;
    const char* open;  // the card's 开角
    const char* close; // its 合角
    const char* note;  // the drawing's
    const char* bill;  // PartBOM's process note
};

} // namespace

TEST(OpenAngleCard, TheCardAndTheDrawingSayByHowMuchAndWhereAsTheBillAsks)
{
    const OpenCase cases[] = {
        { 92.2, "2.2", nullptr, "全长/+2.2°", "开角处理" },
        { 86.5, nullptr, "3.5", "全长/-3.5°", "合角处理" },
    };
    WriteBuiltSupportTowerSys();
    for (const OpenCase& c : cases) {
        SCOPED_TRACE(c.legAngle);
        const auto model = WriteOpenedAngle("opened.vek", c.legAngle);
        const auto cards = vektest::Home() / "opened-card.dxf", plain = vektest::Home() / "opened.dxf";
        const auto script = vektest::Home() / "opened.scr";
        std::ofstream(script) << "ImportVek\n" << model.string() << "\nPartBOM\nLocateStyle=0\nOK\n0,500\n"
                              << "PartMapGroupJg\nSAVEAS\n" << plain.string() << "\nERASE\nALL\n\n"
                              << "EnvGeneralSet\nCreatePartCard=1\nJgCard=" << VEK_SUPPORT_SYS_DIR << "JgCard.dwg\nOK\n"
                              << "PartMapGroupJg\nSAVEAS\n" << cards.string() << "\nQUIT\n";
        const StartResult run = RunHostScript(script);
        // The bill asks for it.
        bool billed = false;
        for (const DrawnItem& item : OfKind(DrawingGeometry(plain), "MTEXT"))
            billed |= item.text.find(c.bill) != std::string::npos;
        EXPECT_TRUE(billed) << run.output;
        // The drawing without a card: the note over the whole length, with its dimension.
        bool noted = false;
        for (const DrawnItem& item : OfKind(DrawingGeometry(plain), "TEXT"))
            noted |= item.text == c.note;
        EXPECT_TRUE(noted) << run.output;
        // The card: its 开角 and 合角 cells, and the note in its sketch area.
        std::set<std::string> texts;
        for (const DrawnItem& item : DrawingGeometry(cards))
            if (item.kind == "MTEXT" || item.kind == "TEXT")
                texts.insert(item.text);
        EXPECT_EQ(texts.count(c.note), 1u);
        if (c.open) {
            EXPECT_EQ(texts.count(c.open), 1u) << c.open;
        }
        if (c.close) {
            EXPECT_EQ(texts.count(c.close), 1u) << c.close;
        }
    }
}
