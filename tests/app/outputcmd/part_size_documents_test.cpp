// One part, one size in every document: the example tower with feet, numbered, gives each part the
// same size, length and weight in the program's tables (the workbook's data sheet read back with
// openpyxl, the XML table) and in the plug-in's documents drawn by the cadhost program (PartBOM,
// SumTaMat and the part drawings' titles and dimensions, read back with ezdxf).
#include "view_clicks.h"

#include "dialogs/output/excel_option_dlg.h"
#include "model/parts/angle/jgpart.h"
#include "model/parts/plate/plankpart.h"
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
#include <sstream>

#if defined(CADHOST_PROGRAM) && defined(MAPZUN_MODULE)

using namespace frametest;

namespace {

// A drawing's texts with their insertion points and its dimensions with what they measure, as
// ezdxf reads them: "text<TAB>x<TAB>y<TAB>contents" and "dim<TAB>measurement<TAB>text".
struct DrawnText {
    double x = 0, y = 0;
    std::string text;
};
struct Drawing {
    bool read = false;
    std::string error;
    std::vector<DrawnText> texts;
    std::vector<std::pair<double, std::string>> dims;
};

Drawing ReadDrawingBack(const std::filesystem::path& path)
{
    static const char* script = R"PY(
import sys, ezdxf
doc = ezdxf.readfile(sys.argv[1])
print("errors\t%d" % len(doc.audit().errors))
for e in doc.modelspace():
    t = e.dxftype()
    if t == "TEXT":
        print("text\t%.3f\t%.3f\t%s" % (e.dxf.insert.x, e.dxf.insert.y, e.dxf.text))
    elif t == "MTEXT":
        print("text\t%.3f\t%.3f\t%s" % (e.dxf.insert.x, e.dxf.insert.y, e.text))
    elif t == "DIMENSION":
        print("dim\t%.3f\t%s" % (e.get_measurement(), e.dxf.get("text", "")))
)PY";
    const std::string python = std::filesystem::exists("/usr/bin/python3") ? "/usr/bin/python3" : "python3";
    StartResult run = RunProgram({ python, "-X", "utf8", "-c", script, path.string() }, true);
    Drawing drawing;
    if (!run || run.exitCode != 0) {
        drawing.error = run.error + run.output;
        return drawing;
    }
    std::istringstream in(run.output);
    std::string line;
    while (std::getline(in, line)) {
        std::vector<std::string> f;
        std::istringstream fields(line);
        for (std::string field; std::getline(fields, field, '\t');)
            f.push_back(field);
        if (f.size() == 2 && f[0] == "errors")
            drawing.read = f[1] == "0";
        else if (f.size() == 4 && f[0] == "text")
            drawing.texts.push_back({ std::atof(f[1].c_str()), std::atof(f[2].c_str()), f[3] });
        else if (f.size() >= 2 && f[0] == "dim")
            drawing.dims.emplace_back(std::atof(f[1].c_str()), f.size() > 2 ? f[2] : std::string());
    }
    if (!drawing.read)
        drawing.error = run.output;
    return drawing;
}

// The texts of a drawn table by rows, top to bottom, each row left to right: the texts of one
// row share their height.
std::vector<std::vector<std::string>> TableRows(const Drawing& drawing)
{
    std::map<double, std::map<double, std::string>, std::greater<double>> rows;
    for (const DrawnText& t : drawing.texts)
        rows[std::round(t.y * 10) / 10][t.x] = t.text;
    std::vector<std::vector<std::string>> out;
    for (auto& [y, row] : rows) {
        out.emplace_back();
        for (auto& [x, text] : row)
            out.back().push_back(text);
    }
    return out;
}

// What the program's tables say of one part.
struct TableRow {
    std::string size; // "L63*5", "-10*209"
    double width = 0, length = 0, weight = 0;
    int count = 0;
};

// The part rows of the XML table by part number.
std::map<std::string, TableRow> XmlRows(const std::string& xml)
{
    std::map<std::string, TableRow> rows;
    auto field = [](const std::string& record, const char* tag) {
        const std::string open = std::string("<") + tag + ">", close = std::string("</") + tag + ">";
        const size_t a = record.find(open), b = record.find(close);
        return a == std::string::npos || b == std::string::npos ? std::string()
                                                                : record.substr(a + open.size(), b - a - open.size());
    };
    for (size_t at = 0; (at = xml.find("<PART_RECORD", at)) != std::string::npos; ++at) {
        const std::string record = xml.substr(at, xml.find("</PART_RECORD>", at) - at);
        TableRow& row = rows[field(record, "PART_NO")];
        row.size = field(record, "PART_SPEC");
        row.width = std::atof(field(record, "PART_WIDE").c_str());
        row.length = std::atof(field(record, "PART_LENGTH").c_str());
        row.weight = std::atof(field(record, "PART_WEIGHT").c_str());
        row.count = std::atoi(field(record, "PART_NUM").c_str());
    }
    return rows;
}

class PartSizeDocuments : public ViewClicksFrame {
protected:
    void SetUp() override {}
    static std::filesystem::path ExamplePath()
    {
        return std::filesystem::path(VEK_TEST_DATA_DIR).parent_path().parent_path().parent_path() / "examples" /
            "tower-with-feet.vek";
    }
    // The model's file drawn by the plug-in in the cadhost program: the script's lines after the
    // import, then the drawing saved; its read-back.
    Drawing DrawnByPlugin(const std::filesystem::path& model, const std::string& name, const std::vector<std::string>& lines)
    {
        const std::filesystem::path script = vektest::Home() / (name + ".scr");
        const std::filesystem::path drawing = vektest::Home() / (name + ".dxf");
        {
            std::ofstream out(script);
            out << "ImportVek\n" << model.string() << "\nSelSegI\nSegNo=0\nOK\n";
            for (const std::string& line : lines)
                out << line << "\n";
            out << "SAVEAS\n" << drawing.string() << "\nQUIT\n";
        }
        StartResult run = RunProgram({ CADHOST_PROGRAM, "--load", MAPZUN_MODULE, "--script", script.string() }, true);
        EXPECT_TRUE(run.started && run.exitCode == 0) << name << ": " << run.error << run.output;
        Drawing read = ReadDrawingBack(drawing);
        EXPECT_TRUE(read.read) << name << ": " << read.error;
        return read;
    }
};

TEST_F(PartSizeDocuments, TheExampleGivesEachPartOneSizeLengthAndWeight)
{
    StartOn({ ExamplePath().string() });
    // Numbered from the drawing menu, all of it one segment, and saved for the plug-in.
    for (CJgPart& jg : tower->Jg)
        jg.segNo = 1;
    for (CNode& node : tower->Node)
        for (CNodeLinkRec* rec = &node.linkRec; rec; rec = rec->next)
            rec->segNo = 1;
    ui.AnswerMessage(IDYES, "真的要进行构件编号吗?");
    ui.AnswerMessage(IDNO, "是否将编号过程保存下来");
    FromMenu(40010);
    const std::filesystem::path model = vektest::Home() / "numbered.vek";
    ASSERT_TRUE(app->GetVekDoc()->OnSaveDocument(model));

    // The program's tables: the workbook's data sheet and the XML table.
    setenv("VEK_SPREADSHEET", "/bin/true", 1);
    const std::filesystem::path book = vektest::Home() / "book.xlsx";
    ui.AnswerDialogAs<CExcelOptionDlg>(CExcelOptionDlg::kDialogName, IDOK, [](CExcelOptionDlg& d) {
        d.m_bDataSheet = 1;
        d.m_bRawMatTable = d.m_bPartDetailTable = d.m_bLsTable = d.m_bWeldTable = 0;
    });
    ui.AnswerDialogAs<CFileDialogRecord>(CFileDialogRecord::kDialogName, IDOK,
                                         [&](CFileDialogRecord& d) { d.m_sFileName = book.string(); });
    FromMenu(33006);
    unsetenv("VEK_SPREADSHEET");
    const std::filesystem::path xmlPath = vektest::Home() / "t.xml";
    ui.AnswerDialogAs<CFileDialogRecord>(CFileDialogRecord::kDialogName, IDOK,
                                         [&](CFileDialogRecord& d) { d.m_sFileName = xmlPath.string(); });
    FromMenu(33028);
    std::string xml;
    ASSERT_TRUE(ReadWholeFile(xmlPath, xml));
    const std::map<std::string, TableRow> table = XmlRows(xml);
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
        if (row.size() == 7)
            EXPECT_EQ(row[6], "切角") << row[0];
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
            if (cell.rfind("L", 0) == 0 || cell.rfind("-", 0) == 0) {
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
            EXPECT_NE(t.text.find(FormatText("单重:%.2f(kg)", plate.weight).Str()), std::string::npos) << t.text;
        }
    EXPECT_TRUE(plateTitle);
}

} // namespace

#endif
