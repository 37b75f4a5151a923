// Shop output with one truth, on the example tower with feet numbered from the menu: a number held by
// parts of different size is refused or left out by every document (tables, workbook, NC data,
// PartBOM), one material letter gives one steel grade in every document (a letter that names none
// is named), BoltPadBOM counts each bolt once and totals what it prints, and the counting factor
// ("统材系数") counts in SumTaMat as in PartBOM. The files are read back by outside readers
// (openpyxl, ezdxf) and held against each other and the model.
#include "documents_frame.h"

#include "app/props/props_vekview.h"
#include "dialogs/props/part_props.h"
#include "model/tower/part_size.h"
#include "output/nc/nc_commands.h"

#include <algorithm>
#include <cstdio>

#if defined(CADHOST_PROGRAM) && defined(MAPZUN_MODULE)

using namespace frametest;
using namespace docframe;

namespace {

class ShopOutput : public DocumentsFrame {
protected:
    void Start()
    {
        StartOn({ ExamplePath().string() });
        NumberAsOneSegment();
    }
    // Plain numbered angles between two nodes, in list order.
    std::vector<CJgPart*> NumberedAngles()
    {
        std::vector<CJgPart*> out;
        for (CJgPart& jg : tower->Jg)
            if (jg.classFlags == JG_CLASS_PLAIN && !jg.isVirtual && jg.startNode && jg.endNode && jg.partNo[0])
                out.push_back(&jg);
        return out;
    }
    // A table command that refuses: no file dialog is asked, its message is the last one.
    CString Refused(uint32_t menu)
    {
        ui.ClearEvents();
        FromMenu(menu);
        EXPECT_TRUE(ui.EventsOf(UIEvent::dialog).empty());
        return ui.LastMessage();
    }
    // The tables the plug-in draws, each at its own place along x, read back by rows.
    std::vector<std::vector<std::vector<std::string>>> PluginTables(const std::filesystem::path& model, const std::string& name,
                                                                    const std::vector<std::string>& commands)
    {
        constexpr double kApart = 100000;
        std::vector<std::string> lines;
        for (size_t i = 0; i < commands.size(); ++i)
            for (const std::string& line : { commands[i], std::string("LocateStyle=0"), std::string("OK"),
                                             FormatText("%.0f,0", i * kApart).Str() })
                lines.push_back(line);
        const Drawing drawing = DrawnByPlugin(model, name, lines);
        std::vector<std::vector<std::vector<std::string>>> tables;
        for (size_t i = 0; i < commands.size(); ++i) {
            Drawing part;
            for (const DrawnText& t : drawing.texts)
                if (t.x >= i * kApart - 1 && t.x < (i + 1) * kApart - 1)
                    part.texts.push_back(t);
            tables.push_back(TableRows(part));
        }
        return tables;
    }
};

// Two parts of different size under one number: angle 0x2E given the number of a longer angle, and
// a small plate the number of a larger one, were listed as one row of the first one's size, and the
// NC data of the number reported made with the other part's length. Every document refuses the
// numbers or leaves them out, naming them; the bolt table, which lists no parts, is written.
TEST_F(ShopOutput, ANumberHeldByPartsOfDifferentSizeIsRefusedOrLeftOutByEveryDocument)
{
    Start();
    const std::vector<CJgPart*> angles = NumberedAngles();
    CJgPart *shorter = nullptr, *longer = nullptr;
    for (CJgPart* a : angles)
        for (CJgPart* b : angles)
            if (!shorter && a->wingWide == b->wingWide && a->wingThick == b->wingThick && std::strcmp(a->partNo, b->partNo) != 0
                && AngleSize(*b).length > AngleSize(*a).length + 100) {
                shorter = a;
                longer = b;
            }
    ASSERT_NE(shorter, nullptr);
    std::strcpy(shorter->partNo, longer->partNo);
    const std::string angleNo = longer->partNo;
    CPlankPart *small = nullptr, *large = nullptr;
    for (CPlankPart& p : tower->Plank)
        for (CPlankPart& q : tower->Plank)
            if (!small && p.partNo[0] && q.partNo[0] && p.vertexList.GetNodeNum() >= 3 && q.vertexList.GetNodeNum() >= 3
                && std::strcmp(p.partNo, q.partNo) != 0 && PlateSize(q).width > PlateSize(p).width + 10) {
                small = &p;
                large = &q;
            }
    ASSERT_NE(small, nullptr);
    std::strcpy(small->partNo, large->partNo);
    const std::string plateNo = large->partNo;
    const std::filesystem::path model = vektest::Home() / "clash.vek";
    ASSERT_TRUE(app->GetVekDoc()->OnSaveDocument(model));

    // The text and XML tables and the workbook: refused before a file is asked for, both numbers named.
    for (uint32_t menu : { 33023u, 33028u }) {
        SCOPED_TRACE(menu);
        const CString refusal = Refused(menu);
        EXPECT_TRUE(Has(refusal, "以下构件编号下有尺寸不同的构件")) << refusal.Str();
        EXPECT_TRUE(Has(refusal, angleNo + ": 角钢")) << refusal.Str();
        EXPECT_TRUE(Has(refusal, plateNo + ": 板")) << refusal.Str();
    }
    ui.AnswerDialogAs<CExcelOptionDlg>(CExcelOptionDlg::kDialogName, IDOK, [](CExcelOptionDlg& d) {
        d.m_bDataSheet = 1;
        d.m_bRawMatTable = d.m_bPartDetailTable = d.m_bLsTable = d.m_bWeldTable = 0;
    });
    ui.ClearEvents();
    FromMenu(33006);
    EXPECT_TRUE(Has(ui.LastMessage(), angleNo + ": 角钢")) << ui.LastMessage().Str();
    const std::vector<CString> boltTable = WrittenFromMenu(33024, vektest::Home() / "clash.lsb");
    for (const CString& m : boltTable)
        EXPECT_FALSE(Has(m, "尺寸不同")) << m.Str();

    // NC data: the number's angles get no file and no line of the part list; the others do.
    CJgPart* other = nullptr;
    for (CJgPart* a : angles)
        if (!other && std::strcmp(a->partNo, angleNo.c_str()) != 0)
            other = a;
    ASSERT_NE(other, nullptr);
    const CString closing = AngleNc({ shorter->handle, longer->handle, other->handle }, "clash");
    EXPECT_FALSE(Has(closing, "NC数据已生成!")) << closing.Str();
    EXPECT_TRUE(Has(closing, FormatText("0X%X角钢{%s}: 这个编号下有尺寸不同的构件", shorter->handle, angleNo.c_str()).Str()))
        << closing.Str();
    EXPECT_FALSE(std::filesystem::exists(NcFolder("clash") / (angleNo + ".nc")));
    EXPECT_TRUE(std::filesystem::exists(NcFolder("clash") / (std::string(other->partNo) + ".nc")));
    for (const std::string& line : Lines(TextOfFile(NcFolder("clash") / "PARTLIST.TXT")))
        EXPECT_NE(line.rfind(angleNo + ",", 0), 0u) << line;

    // The plates' NC data of every node: the number's plates get no drilling file.
    std::vector<uint32_t> nodes;
    for (CNode& node : tower->Node)
        nodes.push_back(node.handle);
    CNcSettings nc;
    nc.outputFolder = FromPath(vektest::Home() / "NC");
    ui.ClearEvents();
    GenPlankNcData(*tower, nodes, "plates", nc);
    EXPECT_FALSE(Has(ui.LastMessage(), "NC数据已生成!")) << ui.LastMessage().Str();
    EXPECT_TRUE(Has(ui.LastMessage(), "板{" + plateNo + "}: 这个编号下有尺寸不同的构件")) << ui.LastMessage().Str();
    EXPECT_FALSE(std::filesystem::exists(NcFolder("plates") / (plateNo + ".pbj")));

    // PartBOM draws no list and names the numbers.
    const Drawing bom = DrawnByPlugin(model, "clash-bom", { "PartBOM" });
    for (const DrawnText& t : bom.texts)
        EXPECT_NE(t.text, "构 件 明 细 表");
    EXPECT_NE(pluginOutput.find("以下构件编号下有尺寸不同的构件"), std::string::npos) << pluginOutput;
    EXPECT_NE(pluginOutput.find(angleNo + ": 角钢"), std::string::npos) << pluginOutput;
}

// A material letter gives one steel grade in every document: each letter a model file or an edit
// can hold, on an angle of its own number, in the text and XML tables, the workbook's part detail
// table, the NC part file and part list, and PartBOM; a letter that names no grade is named by the
// tables and refused by the NC data, not guessed differently by each writer.
TEST_F(ShopOutput, EachMaterialLetterHasOneGradeInEveryDocument)
{
    Start();
    const struct {
        char letter;
        const char* grade; // in the tables
        const char* code; // the NC driver's material code; null: the angle gets no NC file
        const char* bomPrefix; // before the size in PartBOM
    } cases[] = {
        { 'S', "Q235", "A3", "" }, { 's', "Q235", "A3", "" }, { 'H', "Q345", "B5", "Q345" }, { 'h', "Q345", "B5", "Q345" },
        { 'G', "Q390", "C9", "Q390" }, { 'g', "Q390", "C9", "Q390" }, { 0, "Q345", "B5", "Q345" }, { 'X', "Q345", nullptr, "Q345" },
    };
    const std::vector<CJgPart*> angles = NumberedAngles();
    ASSERT_GE(angles.size(), std::size(cases));
    std::vector<uint32_t> ids;
    for (size_t i = 0; i < std::size(cases); ++i) {
        std::snprintf(angles[i]->partNo, sizeof angles[i]->partNo, "M%zu", i + 1);
        angles[i]->material = cases[i].letter;
        ids.push_back(angles[i]->handle);
    }
    const std::filesystem::path model = vektest::Home() / "letters.vek";
    ASSERT_TRUE(app->GetVekDoc()->OnSaveDocument(model));

    // The text table: its fourth field; the unknown letter named after the file is written.
    const std::vector<CString> clbMessages = WrittenFromMenu(33023, vektest::Home() / "letters.clb");
    ASSERT_FALSE(clbMessages.empty());
    EXPECT_TRUE(Has(clbMessages.back(), "M8('X')")) << clbMessages.back().Str();
    std::map<std::string, std::string> clb;
    for (const std::vector<std::string>& row : CsvRows(TextOfFile(vektest::Home() / "letters.clb")))
        if (row.size() > 3)
            clb[row[1]] = row[3];
    std::string xml;
    WrittenFromMenu(33028, vektest::Home() / "letters.xml");
    ReadWholeFile(vektest::Home() / "letters.xml", xml);

    // The workbook's part detail table: the grade in the row of the number.
    const std::filesystem::path book = vektest::Home() / "letters.xlsx";
    setenv("VEK_SPREADSHEET", "/bin/true", 1);
    ui.AnswerDialogAs<CExcelOptionDlg>(CExcelOptionDlg::kDialogName, IDOK, [](CExcelOptionDlg& d) {
        d.m_bPartDetailTable = 1;
        d.m_iMatTableStyle = 0;
        d.m_bDataSheet = d.m_bRawMatTable = d.m_bLsTable = d.m_bWeldTable = 0;
    });
    ui.AnswerDialogAs<CFileDialogRecord>(CFileDialogRecord::kDialogName, IDOK, [&](CFileDialogRecord& d) { d.m_sFileName = book.string(); });
    FromMenu(33006);
    unsetenv("VEK_SPREADSHEET");
    const vektest::XlsxBook workbook = vektest::ReadXlsxBack(book);
    ASSERT_TRUE(workbook.read) << workbook.error;
    ASSERT_EQ(workbook.sheets.size(), 1u);
    std::map<int, std::map<std::string, std::string>> sheetRows; // row -> column -> value
    for (const auto& [at, cell] : workbook.sheets[0].cells) {
        const size_t digit = at.find_first_of("0123456789");
        sheetRows[std::atoi(at.c_str() + digit)][at.substr(0, digit)] = cell.value;
    }
    auto workbookGrade = [&](const std::string& no) {
        for (const auto& [r, cells] : sheetRows)
            if (std::any_of(cells.begin(), cells.end(), [&](const auto& c) { return c.second == no; }))
                for (const auto& [column, value] : cells)
                    if (std::regex_match(value, std::regex("Q[0-9]{3}")))
                        return value;
        return std::string();
    };

    const CString closing = AngleNc(ids, "letters");
    std::map<std::string, std::string> partList;
    for (const std::string& line : Lines(TextOfFile(NcFolder("letters") / "PARTLIST.TXT")))
        if (const size_t comma = line.find(','); comma != std::string::npos)
            partList[line.substr(0, comma)] = line.substr(comma + 1, line.find(',', comma + 1) - comma - 1);

    const Drawing bom = DrawnByPlugin(model, "letters-bom", { "PartBOM", "LocateStyle=0", "OK", "0,0" });
    std::map<std::string, std::string> bomSizes;
    for (const std::vector<std::string>& row : TableRows(bom))
        if (row.size() >= 6)
            bomSizes[row[0]] = row[1];

    for (size_t i = 0; i < std::size(cases); ++i) {
        const auto& c = cases[i];
        const std::string no = "M" + std::to_string(i + 1);
        SCOPED_TRACE(no + " letter " + std::to_string(int(c.letter)));
        EXPECT_EQ(clb[no], c.grade);
        const size_t at = xml.find("<PART_NO>" + no + "</PART_NO>");
        ASSERT_NE(at, std::string::npos);
        EXPECT_EQ(xml.substr(xml.find("<PART_MAT>", at) + 10, 4), c.grade);
        EXPECT_EQ(workbookGrade(no), c.grade);
        const std::filesystem::path file = NcFolder("letters") / (no + ".nc");
        if (c.code) {
            const std::vector<std::string> lines = Lines(TextOfFile(file));
            EXPECT_NE(std::find(lines.begin(), lines.end(), std::string("M") + c.code), lines.end()) << TextOfFile(file);
            EXPECT_EQ(partList[no], c.code);
        } else {
            EXPECT_FALSE(std::filesystem::exists(file));
            EXPECT_EQ(partList.count(no), 0u);
            EXPECT_TRUE(Has(closing, "{" + no + "}: 材质字母'X'")) << closing.Str();
        }
        const std::string size = bomSizes[no];
        ASSERT_FALSE(size.empty());
        EXPECT_EQ(size.substr(0, size.find('L')), c.bomPrefix) << size;
    }
}

// BoltPadBOM counted references, not bolts: a bolt through two parts of the segment was counted
// twice; and its total was not the sum of the rows it printed. Adding a second part's reference to
// a bolt leaves every count as it was, and the total is the sum of the printed rows. SumTaMat
// counts the counting factor as PartBOM does (it ignored it): an angle of factor 2 adds its printed
// weight to both, and the summary's total is what the part list and the bolt list total.
TEST_F(ShopOutput, BoltsCountOnceAndTheCountingFactorCountsInEveryBill)
{
    Start();
    auto bills = [&](const char* name) {
        const std::filesystem::path model = vektest::Home() / (std::string(name) + ".vek");
        EXPECT_TRUE(app->GetVekDoc()->OnSaveDocument(model));
        return PluginTables(model, name, { "BoltPadBOM", "PartBOM", "SumTaMat" });
    };
    // BoltPadBOM's bolt rows by size, and the total row's weight.
    struct Bolts {
        std::map<std::string, int> counts;
        double rowsSum = 0, total = -1;
    };
    auto bolts = [](const std::vector<std::vector<std::string>>& rows) {
        Bolts b;
        for (const std::vector<std::string>& row : rows) {
            if (row.size() >= 2 && row[0] == "合    计")
                b.total = std::atof(row[1].c_str());
            for (size_t k = 0; k + 2 < row.size(); ++k)
                if (std::regex_match(row[k], std::regex(R"([0-9.]*M[0-9]+X[0-9]+|-[0-9]+X[0-9]+)"))
                    && std::regex_match(row[k + 1], std::regex("[0-9]+"))) {
                    b.counts[row[k]] += std::atoi(row[k + 1].c_str());
                    b.rowsSum += std::atof(row[k + 2].c_str());
                    break;
                }
        }
        return b;
    };
    auto lastRowFirstWeight = [](const std::vector<std::vector<std::string>>& rows) {
        return rows.empty() || rows.back().size() < 2 ? -1.0 : std::atof(rows.back()[1].c_str());
    };
    const auto before = bills("bolts-before");
    const Bolts b0 = bolts(before[0]);
    ASSERT_FALSE(b0.counts.empty());

    // A bolt of a plate referenced by an angle too (a bolt through the plate and the angle); an
    // angle counted twice. (A plate's factor is not kept by the model file the plug-in reads.)
    const std::vector<CJgPart*> angles = NumberedAngles();
    CLsPart* shared = nullptr;
    for (CPlankPart& p : tower->Plank)
        for (CLsRef& ref : *p.lsRefList)
            if (!shared && ref.rayNo != 0 && ref.GetLsPtr() && !ref.GetLsPtr()->footAnchor)
                shared = ref.GetLsPtr();
    ASSERT_NE(shared, nullptr);
    angles[0]->lsRefList->Append(shared, 1);
    CJgPart* doubled = NumberedAngles()[2];
    // Alone under its number, so that the factor counts one more piece of this angle only.
    std::strcpy(doubled->partNo, "D1");
    doubled->statMatCoef = 2;
    const auto after = bills("bolts-after");
    const Bolts b1 = bolts(after[0]);

    EXPECT_EQ(b1.counts, b0.counts) << "each bolt once, whatever refers to it";
    for (const Bolts* b : { &b0, &b1 })
        EXPECT_NEAR(b->total, b->rowsSum, 1e-6) << "the total is the sum of the printed rows";

    // The part list and the summary: one more piece of the angle, at the weight every bill prints
    // for one.
    const double added = PiecesWeight(AngleSize(*doubled).weight, 1);
    const double bom0 = lastRowFirstWeight(before[1]), bom1 = lastRowFirstWeight(after[1]);
    EXPECT_NEAR(bom1 - bom0, added, 0.05 + 1e-9);
    const double sum0 = lastRowFirstWeight(before[2]), sum1 = lastRowFirstWeight(after[2]);
    EXPECT_NEAR(sum1 - sum0, added, 0.05 + 1e-9);
    // The summary's segment total is what the part list and the bolt list total, each bolt row of
    // the bolt list rounded to 0.1 kg.
    EXPECT_NEAR(sum1, bom1 + b1.total, 0.05 * (b1.counts.size() + 1) + 1e-9);
}

// A plate's counting factor has no place in the plate's record of the model file: set on the
// plate's property page it counted in the tables until the model was saved and opened again, then
// was 1 without a word. The page says so when the factor is set; the tables count it meanwhile.
TEST_F(ShopOutput, APlatesCountingFactorIsSaidToLastUntilTheModelIsClosed)
{
    Start();
    std::map<std::string, int> plates; // number -> plates of it
    for (CPlankPart& p : tower->Plank)
        if (p.partNo[0] && p.vertexList.GetNodeNum() >= 3)
            ++plates[p.partNo];
    CPlankPart* plate = nullptr;
    for (CPlankPart& p : tower->Plank)
        if (!plate && p.partNo[0] && p.vertexList.GetNodeNum() >= 3 && plates[p.partNo] == 1)
            plate = &p;
    ASSERT_NE(plate, nullptr);
    const std::string no = plate->partNo;
    const int before = XmlTableFromMenu(vektest::Home() / "before.xml").at(no).count;
    ui.AnswerDialogAs<CLinkPropDlg>(CLinkPropDlg::kDialogName, IDOK, [](CLinkPropDlg& d) {
        EXPECT_EQ(d.m_nStatMatCoef, 1);
        d.m_nStatMatCoef = 2;
    });
    ui.ClearEvents();
    ShowPartPropertyInView(*view, plate);
    EXPECT_EQ(ui.Messages(), std::vector<CString> { "板的统材系数2只在本次打开模型时有效:模型文件中的板没有统材系数,保存后重新打开时为1" });
    EXPECT_EQ(plate->statMatCoef, 2);
    EXPECT_EQ(XmlTableFromMenu(vektest::Home() / "after.xml").at(no).count, before + 1);
    // Set again to the same factor, or back to 1: nothing more is said.
    for (int factor : { 2, 1 }) {
        ui.AnswerDialogAs<CLinkPropDlg>(CLinkPropDlg::kDialogName, IDOK, [factor](CLinkPropDlg& d) { d.m_nStatMatCoef = factor; });
        ui.ClearEvents();
        ShowPartPropertyInView(*view, plate);
        EXPECT_TRUE(ui.Messages().empty()) << factor;
    }
}

} // namespace

#endif
