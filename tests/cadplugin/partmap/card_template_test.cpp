// Card templates a user may get wrong: not set, missing, unreadable, empty, without cell marks,
// without a part-number cell, or made for the other kind of part. The group commands run by the
// cadhost program name the template and why, once, and draw every part with its title, read back
// by ezdxf; a good template still draws cards without titles.
#include "plugin_fixture.h"
#include "example_model.h"

#include "cadhost/sdk/cad_dxf.h"
#include "cadplugin/partmap/process_card.h"

#include <functional>

using namespace plugintest;

namespace {

std::filesystem::path Shipped(const char* name) { return std::filesystem::path(VEK_SUPPORT_SYS_DIR) / (std::string(name) + ".dwg"); }

// A drawing written by the host's own writer, made by fill.
std::filesystem::path WriteDrawing(const std::string& name, const std::function<void(cad::Database&)>& fill)
{
    cad::Database db;
    fill(db);
    const auto path = vektest::Home() / name;
    EXPECT_TRUE(cad::WriteDxf(db, path));
    return path;
}

std::filesystem::path WriteBytes(const std::string& name, const std::string& bytes)
{
    const auto path = vektest::Home() / name;
    std::ofstream(path, std::ios::binary) << bytes;
    return path;
}

void AddLine(cad::Database& db)
{
    auto line = std::make_unique<cad::Line>();
    line->end = { 100, 50, 0 };
    db.AppendEntity(std::move(line));
}

// A cell mark as the cell command leaves it.
void AddCell(cad::Database& db, int32_t dataType, int32_t code, double x0, double y0, double x1, double y1)
{
    auto point = std::make_unique<cad::PointEntity>();
    point->position = { (x0 + x1) / 2, (y0 + y1) / 2, 0 };
    const cad::Handle h = db.AppendEntity(std::move(point));
    using cad::DataItem;
    db.SetXrecord(db.GetOrCreateExtensionDictionary(h), "TOWER_XREC",
                  { DataItem::Int(90, dataType), DataItem::Int(90, code), DataItem::Real(40, 3), DataItem::Real(40, 0.7),
                    DataItem::Real(40, x0), DataItem::Real(40, y0), DataItem::Real(40, x1), DataItem::Real(40, y1) });
}

struct TemplateCase {
    std::string name;
    std::filesystem::path path; // empty: not set
    std::string why;
};

// PartMapGroupJg (or PartMapGroupPlank) with cards on and the template given, on the example with
// two numbered angles and two numbered plates; the drawing saved.
StartResult DrawWithTemplate(const char* command, const char* setting, const std::filesystem::path& path,
                             const std::filesystem::path& saved)
{
    WriteBuiltSupportTowerSys();
    const auto model = WriteNumberedExample("cards.vek", 2, 2);
    const auto script = vektest::Home() / "cards.scr";
    std::ofstream(script) << "EnvGeneralSet\nCreatePartCard=1\n" << setting << "=" << path.string() << "\nOK\nImportVek\n"
                          << model.string() << "\n" << command << "\nSAVEAS\n" << saved.string() << "\nQUIT\n";
    return RunHostScript(script);
}

std::vector<std::string> Titles(const std::filesystem::path& drawing, const std::string& piece)
{
    std::vector<std::string> titles;
    for (const DrawnItem& item : OfKind(DrawingGeometry(drawing), "TEXT"))
        if (item.text.find(piece) != std::string::npos)
            titles.push_back(item.text);
    return titles;
}

} // namespace

// A template that cannot make a card drew the angles with no part number, no title and no card,
// without a word. Each one is named with why, once for the run, and the angles get their titles.
TEST(CardTemplate, AnAngleTemplateThatCannotBeUsedIsNamedOnceAndTheAnglesGetTheirTitles)
{
    const std::vector<TemplateCase> cases {
        { "not set", {}, "角钢工艺卡模板没有设置" },
        { "missing", vektest::Home() / "no-such-card.dwg", "不存在" },
        { "unreadable", WriteBytes("scrap.dwg", "this is no drawing\n\x01\x02"), "不是可读的图形文件" },
        { "empty", WriteDrawing("empty.dwg", [](cad::Database&) {}), "是空图" },
        { "no marks", WriteDrawing("ruled.dwg", AddLine), "中没有单元格标记" },
        { "no part number",
          WriteDrawing("nopartno.dwg", [](cad::Database& db) {
              AddLine(db);
              AddCell(db, 1, CARD_LENGTH, 0, 0, 20, 10);
              AddCell(db, 1, CARD_OPEN_ANGLE, 20, 0, 40, 10);
              AddCell(db, 3, 0, 0, 10, 200, 100);
          }),
          "中没有件号单元格" },
        { "plate card", Shipped("PlankCard"), "是钢板工艺卡" },
    };
    for (const TemplateCase& c : cases) {
        SCOPED_TRACE(c.name);
        const auto saved = vektest::Home() / "angles.dxf";
        std::filesystem::remove(saved);
        const StartResult run = DrawWithTemplate("PartMapGroupJg", "JgCard", c.path, saved);
        const std::string named = c.path.empty() ? c.why : "角钢工艺卡模板" + c.path.string();
        EXPECT_EQ(Occurrences(run.output, named), 1u) << run.output;
        EXPECT_EQ(Occurrences(run.output, c.why), 1u) << run.output;
        EXPECT_NE(run.output.find("构件图不带工艺卡绘制,件号写在图的标题中"), std::string::npos) << run.output;
        EXPECT_EQ(EzdxfListing(saved).rfind("errors 0\n", 0), 0u);
        const std::vector<std::string> titles = Titles(saved, "件号.");
        ASSERT_EQ(titles.size(), 2u) << run.output;
        EXPECT_NE(titles[0].find("件号. J1* 1"), std::string::npos) << titles[0];
        EXPECT_NE(titles[1].find("件号. J2* 1"), std::string::npos) << titles[1];
        // No card was drawn: none of its captions.
        for (const DrawnItem& item : OfKind(DrawingGeometry(saved), "MTEXT"))
            EXPECT_NE(item.text, "角钢加工工艺卡");
    }
}

// The shipped angle card given as the plate template would leave its angle cells marked and the
// plate's part number in a card made for angles: it is refused and the plates get their titles,
// part number included.
TEST(CardTemplate, AnAngleCardGivenForPlatesIsRefusedAndThePlatesGetTheirTitles)
{
    const auto saved = vektest::Home() / "plates.dxf";
    const StartResult run = DrawWithTemplate("PartMapGroupPlank", "PlankCard", Shipped("JgCard"), saved);
    EXPECT_EQ(Occurrences(run.output, "钢板工艺卡模板" + Shipped("JgCard").string() + "是角钢工艺卡"), 1u) << run.output;
    const std::vector<std::string> titles = Titles(saved, "*1 ");
    ASSERT_EQ(titles.size(), 2u) << run.output;
    EXPECT_NE(titles[0].find(" P1*1 "), std::string::npos) << titles[0];
    EXPECT_NE(titles[1].find(" P2*1 "), std::string::npos) << titles[1];
}

// The shipped templates still make cards: no word about the template, the part number in the
// card and no title.
TEST(CardTemplate, TheShippedTemplatesStillDrawCardsWithoutTitles)
{
    for (const auto& [command, setting, card, number] :
         { std::tuple { "PartMapGroupJg", "JgCard", "JgCard", "J1" }, { "PartMapGroupPlank", "PlankCard", "PlankCard", "P1" } }) {
        SCOPED_TRACE(command);
        const auto saved = vektest::Home() / "shipped.dxf";
        const StartResult run = DrawWithTemplate(command, setting, Shipped(card), saved);
        EXPECT_EQ(run.output.find("工艺卡模板"), std::string::npos) << run.output;
        EXPECT_TRUE(Titles(saved, "件号.").empty());
        bool partNo = false;
        for (const DrawnItem& item : OfKind(DrawingGeometry(saved), "MTEXT"))
            partNo |= item.text == number;
        EXPECT_TRUE(partNo);
    }
}
