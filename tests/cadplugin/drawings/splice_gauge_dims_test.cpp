// The gauge of a joint's wrap angle in the segment structure drawings: the joints of the example
// with feet (segment 2) gave their wrap angle's gauge "60" a dimension line across the wrap angle
// itself, its text standing on the splice's lines. A gauge dimension measured on a wrap angle now
// stands beyond the splice's outline, as drawings put it. Drawn by the cadhost program, read back
// with ezdxf.
#include "drawn_labels.h"
#include "example_model.h"

#include "model/parts/angle/jgpart.h"
#include "model/parts/bolt/lspart.h"
#include "model/parts/bolt/lsref.h"
#include "model/parts/joint/joint.h"
#include "model/tower/tower.h"

#include <cmath>
#include <fstream>
#include <map>

using namespace plugintest;

namespace {

using Quad = TEXT_RECT;

struct Segment {
    cad::Point3 a, b;
};

bool Same(const cad::Point3& p, const cad::Point3& q) { return std::fabs(p.x - q.x) < 1e-3 && std::fabs(p.y - q.y) < 1e-3; }

double Area(const Quad& q)
{
    double twice = 0;
    for (size_t k = 0; k < 4; ++k)
        twice += q[k].x * q[(k + 1) % 4].y - q[(k + 1) % 4].x * q[k].y;
    return std::fabs(twice) / 2;
}

// Whether p lies in the convex quadrilateral q or on its edges (within `slack`).
bool Holds(const Quad& q, const cad::Point3& p, double slack = 0.01)
{
    int left = 0, right = 0;
    for (size_t k = 0; k < 4; ++k) {
        const cad::Point3& a = q[k];
        const cad::Point3& b = q[(k + 1) % 4];
        const double length = std::hypot(b.x - a.x, b.y - a.y);
        const double side = ((b.x - a.x) * (p.y - a.y) - (b.y - a.y) * (p.x - a.x)) / (length > 0 ? length : 1);
        left += side > -slack;
        right += side < slack;
    }
    return left == 4 || right == 4;
}

// Every closed outline of four lines of the layer OUTLINE that runs through shared ends (each
// angle's face-on leg is drawn so), corners in turn.
std::vector<Quad> OutlineQuads(const std::vector<DrawnItem>& drawn)
{
    std::vector<Segment> lines;
    for (const DrawnItem& item : drawn)
        if (item.kind == "LINE" && item.layer == "OUTLINE" && item.v.size() >= 4)
            lines.push_back({ { item.v[0], item.v[1], 0 }, { item.v[2], item.v[3], 0 } });
    // The lines at each end, each way round.
    auto next = [&](const cad::Point3& from, const cad::Point3& not_) {
        std::vector<cad::Point3> ends;
        for (const Segment& s : lines) {
            if (Same(s.a, from) && !Same(s.b, not_))
                ends.push_back(s.b);
            else if (Same(s.b, from) && !Same(s.a, not_))
                ends.push_back(s.a);
        }
        return ends;
    };
    std::vector<Quad> quads;
    for (const Segment& s : lines)
        for (const cad::Point3& c : next(s.b, s.a))
            for (const cad::Point3& d : next(c, s.b))
                for (const cad::Point3& e : next(d, c))
                    if (Same(e, s.a))
                        quads.push_back({ s.a, s.b, c, d });
    return quads;
}

} // namespace

TEST(SpliceGaugeDims, AWrapAnglesGaugeDimensionStandsBeyondTheSpliceOutline)
{
    WriteBuiltSupportTowerSys();
    for (const char* command : { "FrontSegStru", "SideSegStru" }) {
        SCOPED_TRACE(command);
        const auto saved = vektest::Home() / (std::string("splice-") + command + ".dxf");
        const auto script = vektest::Home() / "splice.scr";
        std::ofstream(script) << "ImportVek\n" << Example("tower-with-feet.vek") << "\nSelSegI\nSegNo=2\nOK\n" << command
                              << "\nOK\n0,0\nSAVEAS\n" << saved.string() << "\nQUIT\n";
        const StartResult run = RunHostScript(script);
        ASSERT_TRUE(run.started);
        const std::vector<DrawnItem> drawn = DrawingGeometry(saved);
        const std::vector<Quad> quads = OutlineQuads(drawn);
        ASSERT_FALSE(quads.empty()) << run.output;
        int gauges = 0;
        for (size_t i = 0; i + 1 < drawn.size(); ++i) {
            const DrawnItem& dim = drawn[i];
            if (dim.kind != "DIM" || dim.text != "60" || dim.v.size() < 4)
                continue;
            const DrawnItem& text = drawn[i + 1];
            ASSERT_EQ(text.kind, "DIMTEXT");
            ASSERT_GE(text.v.size(), 15u);
            Quad rect;
            for (size_t k = 0; k < 4; ++k)
                rect[k] = { text.v[7 + 2 * k], text.v[8 + 2 * k], 0 };
            // The splice: the smallest outline holding both points the gauge is measured between
            // (the gauge line's end and the ridge); the members it joins run far longer.
            const cad::Point3 p1 { dim.v[0], dim.v[1], 0 }, p2 { dim.v[2], dim.v[3], 0 };
            const Quad* splice = nullptr;
            for (const Quad& q : quads)
                if (Holds(q, p1) && Holds(q, p2) && (!splice || Area(q) < Area(*splice)))
                    splice = &q;
            ASSERT_NE(splice, nullptr) << "no outline under the gauge at " << p1.x << "," << p1.y;
            ++gauges;
            EXPECT_FALSE(QuadsOverlap(rect, *splice))
                << "the gauge's text at " << text.v[0] << "," << text.v[1] << " stands on the splice " << (*splice)[0].x
                << "," << (*splice)[0].y << " " << (*splice)[2].x << "," << (*splice)[2].y;
            for (const cad::Point3& corner : rect)
                EXPECT_FALSE(Holds(*splice, corner, -0.01)) << "a corner of the gauge's text inside the splice";
        }
        // Two of the four joints are seen face on in each view.
        EXPECT_EQ(gauges, 2) << run.output;
    }
}

namespace {

// The example with feet as a joint between two leg sizes: the bolts of every wrap angle that hold
// the angle below the joint moved 12 mm out across their leg, those of the angle above 2 mm, so
// that each wrap angle has two special gauges, 72 and 62.
std::filesystem::path WriteTwoGaugeSplices()
{
    LoadExample();
    CTower& tower = PluginTower();
    int moved = 0;
    for (CJoint& joint : tower.Joint)
        for (CRodPart* rod = joint.GetFirstJg(); rod; rod = joint.GetNextJg()) {
            if (!(rod->classFlags & JG_CLASS_WRAP) || (rod->classFlags & JG_CLASS_BENT))
                continue;
            CJgPart& wrap = *static_cast<CJgPart*>(rod);
            const f3dPoint start = wrap.GetStartPos(), along = (wrap.GetEndPos() - start).normalized();
            const double middle = (wrap.GetEndPos() - start) * along / 2;
            for (CLsRef* ref = wrap.GetFirstLsRef(); ref; ref = wrap.GetNextLsRef()) {
                CLsPart* bolt = ref->GetLsPtr();
                const f3dPoint n = bolt->GetWorkNorm();
                const bool onX = std::fabs(n * wrap.GetWingNormX()) > 0.707, onY = std::fabs(n * wrap.GetWingNormY()) > 0.707;
                if (!onX && !onY)
                    continue;
                const double out = (bolt->GetBasePoint() - start) * along < middle ? 12 : 2;
                bolt->SetBasePoint(bolt->GetBasePoint() + (onX ? wrap.GetWingVecX() : wrap.GetWingVecY()) * out);
                ++moved;
            }
        }
    EXPECT_GT(moved, 0);
    return SaveTestModel("two-gauge-splices.vek");
}

} // namespace

// A joint between two leg sizes: the wrap angle's gauges "72" and "62" were both put beyond the
// splice's outline, at one place, "72" printed over "62". A gauge dimension now also stands clear
// of the dimensions drawn before it.
TEST(SpliceGaugeDims, TwoGaugesOfOneWrapAngleStandApart)
{
    WriteBuiltSupportTowerSys();
    const auto model = WriteTwoGaugeSplices();
    for (const char* command : { "FrontSegStru", "SideSegStru" }) {
        SCOPED_TRACE(command);
        const auto saved = vektest::Home() / (std::string("gauges-") + command + ".dxf");
        const auto script = vektest::Home() / "gauges.scr";
        std::ofstream(script) << "ImportVek\n" << model.string() << "\nSelSegI\nSegNo=2\nOK\n" << command << "\nOK\n0,0\nSAVEAS\n"
                              << saved.string() << "\nQUIT\n";
        const StartResult run = RunHostScript(script);
        ASSERT_TRUE(run.started);
        const std::vector<DrawnItem> drawn = DrawingGeometry(saved);
        std::map<std::string, int> gauges;
        for (const DrawnItem& item : drawn)
            if (item.kind == "DIM")
                ++gauges[item.text];
        EXPECT_GE(gauges["72"], 2) << run.output;
        EXPECT_GE(gauges["62"], 2) << run.output;
        EXPECT_EQ(CountOverlappingLabels(DrawnLabels(drawn)), 0);
    }
}
