// One part, one size in every document: the example tower with feet, numbered, gives each part the
// same size, length and weight in the program's tables (the workbook's data sheet read back with
// openpyxl, the XML table) and in the plug-in's documents drawn by the cadhost program (PartBOM,
// SumTaMat and the part drawings' titles and dimensions, read back with ezdxf).
#include "documents_frame.h"

#include "dialogs/output/excel_option_dlg.h"
#include "dialogs/nodecmd/value_dlgs.h"
#include "model/parts/angle/huoqujg.h"
#include "model/parts/angle/jgpart.h"
#include "model/parts/bolt/lspart.h"
#include "model/parts/bolt/lsref.h"
#include "model/parts/plate/plankpart.h"
#include "output/nc/nc_commands.h"
#include "platform/file_dialog.h"
#include "platform/files.h"
#include "platform/paths.h"
#include "platform/process.h"
#include "xlsx_readback.h"

#include <cmath>
#include <cstdlib>
#include <fstream>
#include <map>
#include <regex>
#include <set>
#include <sstream>

#if defined(CADHOST_PROGRAM) && defined(MAPZUN_MODULE)

using namespace frametest;
using namespace docframe;

namespace {

class PartSizeDocuments : public DocumentsFrame {};


TEST_F(PartSizeDocuments, TheExampleGivesEachPartOneSizeLengthAndWeight)
{
    StartOn({ ExamplePath().string() });
    // Numbered from the drawing menu, all of it one segment, and saved for the plug-in.
    NumberAsOneSegment();
    const std::filesystem::path model = vektest::Home() / "numbered.vek";
    ASSERT_TRUE(app->GetVekDoc()->OnSaveDocument(model));

    // The program's tables: the workbook's data sheet and the XML table.
    const std::filesystem::path book = vektest::Home() / "book.xlsx";
    WriteWorkbook(book, [](CExcelOptionDlg& d) {
        d.m_bDataSheet = 1;
        d.m_bRawMatTable = d.m_bPartDetailTable = d.m_bLsTable = d.m_bWeldTable = 0;
    });
    const std::map<std::string, TableRow> table = XmlTableFromMenu(vektest::Home() / "t.xml");
    ASSERT_GT(table.size(), 10u);
    const vektest::XlsxBook workbook = vektest::ReadXlsxBack(book);
    ASSERT_TRUE(workbook.read) << workbook.error;
    const vektest::XlsxSheet* data = workbook.Sheet("数据接口");
    ASSERT_NE(data, nullptr);
    int sheetRows = 0;
    for (int r = 2; data->cells.count("A" + std::to_string(r)); ++r, ++sheetRows) {
        const std::string no = data->cells.at("A" + std::to_string(r)).value;
        ASSERT_EQ(table.count(no), 1u) << no;
        EXPECT_EQ(data->cells.at("C" + std::to_string(r)).value, table.at(no).size) << no;
        EXPECT_DOUBLE_EQ(std::atof(data->cells.at("F" + std::to_string(r)).value.c_str()), table.at(no).length) << no;
    }
    EXPECT_EQ(sheetRows, int(table.size()));

    // An angle and a plate, as the tables give them: whole millimetres.
    std::string angleNo, plateNo;
    for (const auto& [no, row] : table) {
        EXPECT_EQ(row.length, std::round(row.length)) << no;
        EXPECT_EQ(row.width, std::round(row.width)) << no;
        if (angleNo.empty() && row.size[0] == 'L')
            angleNo = no;
        if (plateNo.empty() && row.size[0] == '-')
            plateNo = no;
    }
    ASSERT_FALSE(angleNo.empty());
    ASSERT_FALSE(plateNo.empty());
    auto sizeNumbers = [](const std::string& text) { // "L63*5", "Q345L63X5", "-10*209": the two numbers
        std::smatch m;
        EXPECT_TRUE(std::regex_search(text, m, std::regex(R"(([0-9]+)[*X]([0-9]+))"))) << text;
        return m.size() == 3 ? m[1].str() + "x" + m[2].str() : text;
    };

    // PartBOM: size, length and unit weight of every row.
    const Drawing bom = DrawnByPlugin(model, "bom", { "PartBOM", "LocateStyle=0", "OK", "0,0" });
    int bomRows = 0;
    double bomTotal = 0;
    for (const std::vector<std::string>& row : TableRows(bom)) {
        // Six texts, and a seventh where the remark says how the part is cut ("切角").
        if (row.size() < 6 || row.size() > 7 || !table.count(row[0]))
            continue;
        if (row.size() == 7) {
            EXPECT_EQ(row[6], "切角") << row[0];
        }
        const TableRow& t = table.at(row[0]);
        ++bomRows;
        EXPECT_EQ(sizeNumbers(row[1]), sizeNumbers(t.size)) << row[0];
        EXPECT_EQ(row[2], FormatText("%.0f", t.length).Str()) << row[0];
        EXPECT_EQ(std::atoi(row[3].c_str()), t.count) << row[0];
        EXPECT_NEAR(std::atof(row[4].c_str()), t.weight, 0.05 + 1e-9) << row[0];
        bomTotal += t.weight * t.count;
    }
    EXPECT_EQ(bomRows, int(table.size()));

    // SumTaMat: the weights of the tower's one segment add up to the tables' weights.
    const Drawing sum = DrawnByPlugin(model, "sum", { "SumTaMat", "LocateStyle=0", "OK", "0,0" });
    double summed = 0;
    for (const std::vector<std::string>& row : TableRows(sum))
        for (const std::string& cell : row)
            // Angle sizes and plate thicknesses ("-10"); a washer's size is "-4X20".
            if (cell.rfind("L", 0) == 0 || (cell.rfind("-", 0) == 0 && cell.find('X') == std::string::npos)) {
                // A size row: its first weight is the segment's.
                const auto at = std::find(row.begin(), row.end(), cell);
                if (at + 1 != row.end())
                    summed += std::atof((at + 1)->c_str());
                break;
            }
    EXPECT_NEAR(summed, bomTotal, 0.05 * (table.size() + 1));

    // The part drawings' titles and the angle's overall dimension.
    const TableRow& angle = table.at(angleNo);
    const Drawing angleMap = DrawnByPlugin(model, "angle", { "PartMapOneByOne", "PartNo=" + angleNo, "OK", "0,0" });
    bool angleTitle = false;
    for (const DrawnText& t : angleMap.texts)
        if (t.text.find("件号. " + angleNo + "*") != std::string::npos) {
            angleTitle = true;
            EXPECT_NE(t.text.find(FormatText("长度=%.0f mm", angle.length).Str()), std::string::npos) << t.text;
            EXPECT_NE(t.text.find(sizeNumbers(angle.size).replace(sizeNumbers(angle.size).find('x'), 1, "X")),
                      std::string::npos) << t.text;
        }
    EXPECT_TRUE(angleTitle);
    bool overall = false;
    for (const DrawnText& t : angleMap.texts)
        overall = overall || t.text == FormatText("%.0f", angle.length).Str();
    for (const auto& [measured, text] : angleMap.dims)
        overall = overall || std::fabs(measured - angle.length) < 1e-6;
    EXPECT_TRUE(overall) << "no dimension of " << angle.length;

    const TableRow& plate = table.at(plateNo);
    const Drawing plateMap = DrawnByPlugin(model, "plate",
        { "PartMapOneByOne", "PartNo=" + plateNo, "OK", "PartNo=1", "Thick=1", "Guige=1", "UnitWeight=1", "OK", "0,0" });
    bool plateTitle = false;
    for (const DrawnText& t : plateMap.texts)
        if (t.text.find(plateNo + "*") != std::string::npos) {
            plateTitle = true;
            EXPECT_NE(t.text.find(FormatText("%.0f*%.0f(mm)", plate.width, plate.length).Str()), std::string::npos) << t.text;
            // The unit weight as the bills print it, to 0.1 kg.
            EXPECT_NE(t.text.find(FormatText("单重:%.2f(kg)", std::round(plate.weight * 10) / 10).Str()), std::string::npos) << t.text;
        }
    EXPECT_TRUE(plateTitle);
}


// The numbers of a part drawing's position labels (upright texts that are a number).
std::vector<std::string> NumberTexts(const Drawing& drawing)
{
    std::vector<std::string> out;
    for (const DrawnText& t : drawing.texts)
        if (!t.text.empty() && std::regex_match(t.text, std::regex(R"([0-9]+(\.[0-9]+)?)")))
            out.push_back(t.text);
    return out;
}

// The parts that gave one part two sizes, two segments or two weights across the documents, added
// to the example tower with bent legs and read back from every document: twin plates on either
// side of a tie of their smallest rectangles (394.7 x 200 and 399.9 x 197.4, equal areas), a pad
// plate under two bolts of a node plate (made in segment 2, its node plate in segment 1), a plate
// of three corners, and the example's bent legs. The tables (the XML table and the NC data) and the
// plug-in's PartBOM, SumTaMat, part drawings and cards give each one size, length, segment and
// weight.
TEST_F(PartSizeDocuments, TwinPadTriangularAndBentPartsAgreeInEveryDocument)
{
    StartOn({ (ExamplePath().parent_path() / "tower-with-bent-legs.vek").string() });
    NumberAsOneSegment();

    // The added plates hang on a numbered angle of segment 1.
    CJgPart* host = HostAngle();
    ASSERT_NE(host, nullptr);
    auto plate = [&](const char* no, int thick, std::vector<f3dPoint> outline, int32_t seg = 1) {
        return AddFlatPlate(no, thick, outline, seg);
    };
    constexpr double kTieX = -94.71964395335257;
    for (double nudge : { 1e-8, -1e-8 }) {
        const std::vector<f3dPoint> outline { { 0, 0, 0 }, { 300, 0, 0 }, { 280, 190, 0 }, { kTieX + nudge, 200, 0 } };
        host->MakeAttachPlankList().Append(plate("T2", 10, outline)->handle);
    }
    host->MakeAttachPlankList().Append(plate("T3", 8, { { 0, 0, 0 }, { 300, 0, 0 }, { 0, 200, 0 } })->handle);
    CPlankPart* nodePlate = plate("T4", 10, { { 0, 0, 0 }, { 300, 0, 0 }, { 300, 200, 0 }, { 0, 200, 0 } });
    host->MakeAttachPlankList().Append(nodePlate->handle);
    CPlankPart* pad = plate("T5", 10, { { 100, 50, 0 }, { 150, 50, 0 }, { 150, 150, 0 }, { 100, 150, 0 } }, 2);
    pad->plankStyle = PLANK_STYLE_PAD;
    for (int master : { 1, 0 }) {
        CLsPart* bolt = tower->Ls.Add(true);
        std::strcpy(bolt->grade, "6.8");
        bolt->SetDiameter(20);
        bolt->validLen = 60;
        bolt->workNorm = f3dPoint(0, 0, 1);
        bolt->basePos = f3dPoint(5125, master ? 5075 : 5125, 0);
        bolt->gasket.gasketType = 1;
        bolt->gasket.padHandle = pad->handle;
        bolt->gasket.padMaster = master;
        nodePlate->lsRefList->Append(bolt, 1);
        pad->lsRefList->Append(bolt, 0);
    }
    ASSERT_GT(tower->HuoQuJg.GetNodeNum(), 0);
    CHuoQuJgPart* bent = &*tower->HuoQuJg.begin();
    CJgPart* firstSeg = *bent->segList.begin();
    const std::string bentNo = firstSeg->partNo;
    ASSERT_FALSE(bentNo.empty());
    ASSERT_EQ(std::string(bent->partNo), bentNo);
    const std::filesystem::path model = vektest::Home() / "added.vek";
    ASSERT_TRUE(app->GetVekDoc()->OnSaveDocument(model));

    // The program's tables: the XML table, and the NC data of the bent legs.
    const std::map<std::string, TableRow> table = XmlTableFromMenu(vektest::Home() / "added.xml");
    const struct {
        const char* no;
        const char* size;
        double length;
        int count;
        double weight; // kg, of the enclosing rectangle
    } plates[] = {
        { "T2", "-10*200", 395, 2, 395 * 200 * 10 * 7.85e-6 },
        { "T3", "-8*200", 300, 1, 300 * 200 * 8 * 7.85e-6 },
        { "T4", "-10*200", 300, 1, 300 * 200 * 10 * 7.85e-6 },
        { "T5", "-10*50", 100, 1, 100 * 50 * 10 * 7.85e-6 },
    };
    for (const auto& p : plates) {
        SCOPED_TRACE(p.no);
        ASSERT_EQ(table.count(p.no), 1u);
        EXPECT_EQ(table.at(p.no).size, p.size);
        EXPECT_EQ(table.at(p.no).length, p.length);
        EXPECT_EQ(table.at(p.no).count, p.count);
        EXPECT_NEAR(table.at(p.no).weight, p.weight, 0.005);
    }
    ASSERT_EQ(table.count(bentNo), 1u);
    const TableRow& bentRow = table.at(bentNo);

    CNcSettings nc;
    nc.driverPath = FromPath(vektest::Home() / "holes.drv");
    nc.outputFolder = FromPath(vektest::Home() / "NC");
    ASSERT_TRUE(WriteFileAtomically(ToPath(nc.driverPath), "<%PART_NO%,%LENGTH$INTEGER$%>\n</WING_X_HOLE>\n<%HOLE_LEN_POS$INTEGER$%>\n"
                                                              "<WING_X_HOLE>\n</WING_Y_HOLE>\n<%HOLE_LEN_POS$INTEGER$%>\n<WING_Y_HOLE>\n"));
    ui.AnswerDialogAs<CInputDlg>(CInputDlg::kDialogName, IDOK, [](CInputDlg& d) { d.m_nValue = 0; });
    GenJgNcData(*tower, { firstSeg->handle }, "added", nc);
    std::string ncText;
    ASSERT_TRUE(ReadWholeFile(vektest::Home() / "NC" / "added" / (bentNo + ".dat"), ncText)) << ui.LastMessage().Str();
    std::vector<std::string> ncLines;
    std::istringstream ncIn(ncText);
    for (std::string line; std::getline(ncIn, line);)
        ncLines.push_back(line.substr(0, line.find('\r')));
    ASSERT_GE(ncLines.size(), 2u);
    EXPECT_EQ(ncLines[0], bentNo + FormatText(",%.0f", bentRow.length).Str());

    // PartBOM: each row as the table gives it, its total its count times its printed unit weight.
    const Drawing bom = DrawnByPlugin(model, "added-bom", { "PartBOM", "LocateStyle=0", "OK", "0,0" });
    std::map<std::string, std::vector<std::string>> bomRows;
    for (const std::vector<std::string>& row : TableRows(bom))
        if (row.size() >= 6 && table.count(row[0]))
            bomRows[row[0]] = row;
    auto numbers = [](const std::string& size) {
        std::smatch m;
        return std::regex_search(size, m, std::regex(R"(([0-9]+)[*X]([0-9]+))")) ? m[1].str() + "x" + m[2].str() : size;
    };
    for (const char* no : { "T2", "T3", "T4", "T5", bentNo.c_str() }) {
        SCOPED_TRACE(no);
        ASSERT_EQ(bomRows.count(no), 1u) << "PartBOM lists every numbered part";
        const std::vector<std::string>& row = bomRows.at(no);
        const TableRow& t = table.at(no);
        EXPECT_EQ(numbers(row[1]), numbers(t.size));
        EXPECT_EQ(row[2], FormatText("%.0f", t.length).Str());
        EXPECT_EQ(std::atoi(row[3].c_str()), t.count);
        const double unit = std::round(t.weight * 10) / 10;
        EXPECT_EQ(row[4], FormatText("%.1f", unit).Str());
        EXPECT_EQ(row[5], FormatText("%.1f", unit * t.count).Str());
    }

    // SumTaMat: the -10 plates of segment 1 weigh what the table's -10 plates weigh, the pad
    // plate's among them, each piece at the weight the bills print for it (to 0.1 kg), as PartBOM
    // weighs them.
    double tenMm = 0;
    int tenMmRows = 0;
    for (const auto& [no, row] : table)
        if (row.size.rfind("-10*", 0) == 0) {
            tenMm += std::round(row.weight * 10) / 10 * row.count;
            ++tenMmRows;
        }
    const Drawing sum = DrawnByPlugin(model, "added-sum", { "SumTaMat", "LocateStyle=0", "OK", "0,0" });
    double summedTen = 0;
    int tenRows = 0;
    for (const std::vector<std::string>& row : TableRows(sum)) {
        const auto at = std::find(row.begin(), row.end(), "-10");
        if (at != row.end() && at + 1 != row.end()) {
            ++tenRows;
            summedTen += std::atof((at + 1)->c_str());
        }
    }
    ASSERT_GT(tenRows, 0);
    // Each printed cell rounds to 0.1 kg, each table weight to 0.01 kg; the pad plate weighs 0.39
    // (printed 0.4).
    EXPECT_NEAR(summedTen, tenMm, 0.05 * tenRows + 0.005 * tenMmRows + 1e-9);

    // The plate drawings: the rectangle and weight of the tables, the pad among segment 1's plates.
    for (const char* no : { "T2", "T3", "T5" }) {
        SCOPED_TRACE(no);
        const TableRow& t = table.at(no);
        const Drawing map = DrawnByPlugin(model, std::string("added-") + no,
            { "PartMapOneByOne", std::string("PartNo=") + no, "OK", "PartNo=1", "Thick=1", "Guige=1", "UnitWeight=1", "OK", "0,0" });
        bool title = false;
        for (const DrawnText& text : map.texts)
            if (text.text.find(std::string(no) + "*") != std::string::npos) {
                title = true;
                EXPECT_NE(text.text.find(FormatText("%.0f*%.0f(mm)", t.width, t.length).Str()), std::string::npos) << text.text;
                EXPECT_NE(text.text.find(FormatText("单重:%.2f(kg)", std::round(t.weight * 10) / 10).Str()), std::string::npos) << text.text;
            }
        EXPECT_TRUE(title);
    }
    const Drawing segmentPlates = DrawnByPlugin(model, "added-plates", { "PartMapGroupPlank", "OK" });
    bool padDrawn = false;
    for (const DrawnText& text : segmentPlates.texts)
        padDrawn = padDrawn || text.text.rfind("T5*", 0) == 0 || text.text.find(" T5*") != std::string::npos;
    EXPECT_TRUE(padDrawn) << "the pad plate's drawing stands in the segment of its bills";

    // The bent legs' drawing: its length once, in whole millimetres as the title gives it, and the
    // holes where the NC data puts them.
    const Drawing bentMap = DrawnByPlugin(model, "added-bent", { "PartMapOneByOne", "PartNo=" + bentNo, "OK", "0,0" });
    bool bentTitle = false;
    for (const DrawnText& text : bentMap.texts)
        if (text.text.find("件号. " + bentNo + "*") != std::string::npos) {
            bentTitle = true;
            EXPECT_NE(text.text.find(FormatText("长度=%.0f mm", bentRow.length).Str()), std::string::npos) << text.text;
        }
    EXPECT_TRUE(bentTitle);
    const std::vector<std::string> labels = NumberTexts(bentMap);
    ASSERT_FALSE(labels.empty());
    double longest = 0;
    for (const std::string& label : labels) {
        EXPECT_EQ(label.find('.'), std::string::npos) << label << ": whole millimetres";
        longest = std::max(longest, std::atof(label.c_str()));
    }
    EXPECT_EQ(longest, bentRow.length);
    const std::set<std::string> labelSet(labels.begin(), labels.end());
    for (size_t i = 1; i < ncLines.size(); ++i) {
        if (!ncLines[i].empty()) {
            EXPECT_EQ(labelSet.count(ncLines[i]), 1u) << "an NC hole at " << ncLines[i] << " has no label";
        }
    }

    // The cards: the sizes, lengths and weights of the tables.
    const std::string sys = (GetProgramFolder() / "Sys").string();
    // With cards the plates' drawing asks nothing.
    const Drawing plateCards = DrawnByPlugin(model, "added-plate-cards", { "PartMapGroupPlank" },
                                             { "EnvGeneralSet", "CreatePartCard=1", "PlankCard=" + sys + "/PlankCard.dwg", "OK" });
    for (const char* no : { "T2", "T3", "T5" }) {
        SCOPED_TRACE(no);
        const TableRow& t = table.at(no);
        const std::set<std::string> card = CardTexts(plateCards, no);
        ASSERT_FALSE(card.empty());
        EXPECT_EQ(card.count(FormatText("-%dX%.0f", std::atoi(t.size.c_str() + 1), t.width).Str()), 1u);
        EXPECT_EQ(card.count(FormatText("%.0f", t.length).Str()), 1u);
        EXPECT_EQ(card.count(FormatText("%.1f", t.weight).Str()), 1u);
    }
    const Drawing angleCards = DrawnByPlugin(model, "added-angle-cards", { "PartMapGroupJg" },
                                             { "EnvGeneralSet", "CreatePartCard=1", "JgCard=" + sys + "/JgCard.dwg", "OK" });
    const std::set<std::string> bentCard = CardTexts(angleCards, bentNo);
    ASSERT_FALSE(bentCard.empty());
    EXPECT_EQ(bentCard.count(FormatText("%.0f", bentRow.length).Str()), 1u);
    EXPECT_EQ(bentCard.count(FormatText("%.1f", std::round(bentRow.weight * 10) / 10).Str()), 1u);
}

// A document that gives a part's unit weight and its total states a pair that agrees: the total is
// the count times the unit weight printed beside it. A plate of 7.85 kg (400 x 250 x 10) and two
// of 0.31 kg (100 x 50 x 8) added to the example tower: the plate drawings' titles read
// "单重:0.31(kg)总重:0.30(kg)" and "单重:7.85(kg)总重:7.90(kg)", the card and PartBOM 7.8 beside a
// total of 7.9. Read back with ezdxf.
TEST_F(PartSizeDocuments, EachDocumentTotalsTheUnitWeightItPrints)
{
    StartOn({ ExamplePath().string() });
    NumberAsOneSegment();
    CJgPart* host = HostAngle();
    ASSERT_NE(host, nullptr);
    auto rectangle = [](double w, double h) {
        return std::vector<f3dPoint> { { 0, 0, 0 }, { w, 0, 0 }, { w, h, 0 }, { 0, h, 0 } };
    };
    host->MakeAttachPlankList().Append(AddFlatPlate("W1", 10, rectangle(400, 250))->handle);
    for (int i = 0; i < 2; ++i)
        host->MakeAttachPlankList().Append(AddFlatPlate("W2", 8, rectangle(100, 50))->handle);
    const std::filesystem::path model = vektest::Home() / "weights.vek";
    ASSERT_TRUE(app->GetVekDoc()->OnSaveDocument(model));
    const struct {
        std::string no;
        int count;
        const char* unit; // as every document prints it, to 0.1 kg
    } plates[] = { { "W1", 1, "7.9" }, { "W2", 2, "0.3" } };

    // PartBOM: every row's total is its count times its unit weight as printed.
    const Drawing bom = DrawnByPlugin(model, "weights-bom", { "PartBOM", "LocateStyle=0", "OK", "0,0" });
    std::map<std::string, std::vector<std::string>> rows;
    for (const std::vector<std::string>& row : TableRows(bom)) {
        if (row.size() < 6 || !std::regex_match(row[3], std::regex("[0-9]+")) || !std::regex_match(row[4], std::regex(R"([0-9]+\.[0-9])")))
            continue;
        rows[row[0]] = row;
        EXPECT_EQ(row[5], FormatText("%.1f", std::atoi(row[3].c_str()) * std::atof(row[4].c_str())).Str()) << row[0];
    }
    EXPECT_GT(rows.size(), 10u);
    for (const auto& p : plates) {
        SCOPED_TRACE(p.no);
        ASSERT_EQ(rows.count(p.no), 1u);
        EXPECT_EQ(rows.at(p.no)[3], std::to_string(p.count));
        EXPECT_EQ(rows.at(p.no)[4], p.unit);
    }

    // The plate drawings' titles: "W1*1 ... 单重:7.90(kg)总重:7.90(kg)".
    for (const auto& p : plates) {
        SCOPED_TRACE(p.no);
        const Drawing map = DrawnByPlugin(model, "weights-" + p.no,
            { "PartMapOneByOne", "PartNo=" + p.no, "OK", "PartNo=1", "UnitWeight=1", "SumWeight=1", "OK", "0,0" });
        int titles = 0;
        for (const DrawnText& text : map.texts) {
            std::smatch m;
            if (!std::regex_search(text.text, m, std::regex(p.no + R"(\*([0-9]+) .*单重:([0-9.]+)\(kg\)总重:([0-9.]+)\(kg\))")))
                continue;
            ++titles;
            EXPECT_EQ(std::atoi(m[1].str().c_str()), p.count) << text.text;
            EXPECT_EQ(m[2].str(), FormatText("%.2f", std::atof(p.unit)).Str()) << text.text;
            EXPECT_EQ(m[3].str(), FormatText("%.2f", p.count * std::atof(m[2].str().c_str())).Str()) << text.text;
        }
        EXPECT_EQ(titles, 1);
    }

    // The cards: the unit weight as the bills print it, and the total built from it.
    const std::string sys = (GetProgramFolder() / "Sys").string();
    const Drawing cards = DrawnByPlugin(model, "weights-cards", { "PartMapGroupPlank" },
                                        { "EnvGeneralSet", "CreatePartCard=1", "PlankCard=" + sys + "/PlankCard.dwg", "OK" });
    for (const auto& p : plates) {
        SCOPED_TRACE(p.no);
        const std::set<std::string> card = CardTexts(cards, p.no);
        ASSERT_FALSE(card.empty());
        EXPECT_EQ(card.count(p.unit), 1u);
        EXPECT_EQ(card.count(FormatText("%.1f", p.count * std::atof(p.unit)).Str()), 1u);
    }
    EXPECT_EQ(CardTexts(cards, "W1").count("7.8"), 0u) << "the exact weight printed as the unit weight";
}

// A washer was "M20X4" in the plug-in's bolt bill and material summary and "-4X20" in the
// workbook's bolt sheet: one size in every document, "-" the thickness "X" the bolt's diameter,
// the workbook's (its bolt sheet has no kind column; the "-" tells a washer row from a bolt's).
TEST_F(PartSizeDocuments, AWasherHasOneSizeInTheBillsAndTheWorkbook)
{
    StartOn({ ExamplePath().string() });
    NumberAsOneSegment();
    // One 4 mm washer under every bolt of the first numbered angle.
    CJgPart* angle = nullptr;
    for (CJgPart& jg : tower->Jg)
        if (!angle && jg.partNo[0] && jg.GetLsRefList() && jg.GetLsRefList()->GetNodeNum() > 0)
            angle = &jg;
    ASSERT_NE(angle, nullptr);
    std::set<std::string> added;
    for (CLsRef* ref = angle->GetLsRefList()->GetFirst(); ref; ref = angle->GetLsRefList()->GetNext()) {
        CLsPart* bolt = ref->GetLsPtr();
        ASSERT_NE(bolt, nullptr);
        bolt->gasket.gasketType = 0;
        bolt->gasket.thick = 4;
        bolt->gasket.count = 1;
        added.insert("-4X" + std::to_string(bolt->GetDiameter()));
    }
    const std::filesystem::path model = vektest::Home() / "washers.vek";
    ASSERT_TRUE(app->GetVekDoc()->OnSaveDocument(model));

    // The workbook's bolt sheet: the washer rows are the sizes of column C such as "-4X20".
    const std::filesystem::path book = vektest::Home() / "washers.xlsx";
    const vektest::XlsxBook workbook = BoltSheetWorkbook(book, 0);
    ASSERT_TRUE(workbook.read) << workbook.error;
    const vektest::XlsxSheet* bolts = workbook.Sheet("螺栓汇总表");
    ASSERT_NE(bolts, nullptr);
    const std::regex washer(R"(-([0-9]+)X([0-9]+))");
    std::set<std::string> inWorkbook, boltStyle;
    for (const auto& [at, cell] : bolts->cells)
        if (at[0] == 'C' && std::regex_match(cell.value, washer)) {
            inWorkbook.insert(cell.value);
            // The same washer named as the bills named it: "M" the diameter "X" the thickness.
            boltStyle.insert(std::regex_replace(cell.value, washer, "M$2X$1"));
        }
    // The example's 10 mm washers under M16 bolts and the ones added.
    EXPECT_EQ(inWorkbook.count("-10X16"), 1u);
    for (const std::string& size : added)
        EXPECT_EQ(inWorkbook.count(size), 1u) << size;

    // The plug-in's bolt bill and material summary, drawn by the cadhost program.
    for (const char* command : { "BoltPadBOM", "SumTaMat" }) {
        SCOPED_TRACE(command);
        const Drawing drawn = DrawnByPlugin(model, std::string("washers-") + command, { command, "LocateStyle=0", "OK", "0,0" });
        std::set<std::string> washers;
        for (const DrawnText& t : drawn.texts) {
            if (std::regex_match(t.text, washer))
                washers.insert(t.text);
            EXPECT_EQ(boltStyle.count(t.text), 0u) << t.text;
        }
        EXPECT_EQ(washers, inWorkbook);
    }
}

} // namespace

#endif
