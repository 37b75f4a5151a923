// The File > Output table commands from their menu entries: the save dialog, the files written and,
// for the example tower with feet, tables whose totals are the model's parts and bolts.
#include "fifo_record.h"
#include "frame_test_support.h"
#include "view_clicks.h"

#include "model/parts/angle/jgpart.h"
#include "model/tower/part_size.h"
#include "dialogs/output/excel_option_dlg.h"
#include "platform/codepage.h"
#include "platform/file_dialog.h"
#include "platform/files.h"
#include "platform/textfile.h"
#include "xlsx_readback.h"
#include "tower_builder.h"

#include <QMenuBar>

#include <algorithm>
#include <chrono>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <map>
#include <set>
#include <string>
#include <thread>
#include <vector>

using namespace frametest;

namespace {

class OutputMenus : public StartupFixture {
protected:
    void StartOn(std::vector<std::string> files)
    {
        files.insert(files.begin(), "-nologo");
        ASSERT_TRUE(Start(files));
        tower = CTower::GetCurTower();
        ASSERT_NE(tower, nullptr);
        ui.ClearEvents();
    }
    // The menu entry, enabled, chosen; the save dialog answered with a file under the home.
    std::filesystem::path SaveFromMenu(uint32_t id, const char* name, const char* filter)
    {
        const std::filesystem::path path = vektest::Home() / name;
        ui.AnswerDialogAs<CFileDialogRecord>(CFileDialogRecord::kDialogName, IDOK, [=](CFileDialogRecord& d) {
            EXPECT_FALSE(d.m_bOpenFileDialog);
            EXPECT_EQ(d.m_sFilter, filter);
            d.m_sFileName = path.string();
        });
        QAction* entry = FindAction(Frame()->menuBar()->actions(), id);
        EXPECT_NE(entry, nullptr) << id;
        if (!entry)
            return path;
        Frame()->UpdateCommandUI();
        EXPECT_TRUE(entry->isEnabled()) << id;
        entry->trigger();
        return path;
    }
    // The lines of a table file in code page 936, without their CR LF.
    static std::vector<std::string> TableLines(const std::filesystem::path& path)
    {
        std::string bytes;
        EXPECT_TRUE(ReadWholeFile(path, bytes)) << path;
        std::vector<std::string> lines;
        size_t start = 0;
        for (size_t end; (end = bytes.find("\r\n", start)) != std::string::npos; start = end + 2)
            lines.push_back(Cp936ToUtf8(bytes.substr(start, end - start)));
        EXPECT_EQ(start, bytes.size()) << "every line ends in CR LF";
        return lines;
    }
    // Field i (from 0) of a comma-separated line, as a number.
    static double Field(const std::string& line, int i)
    {
        size_t start = 0;
        for (int k = 0; k < i; ++k)
            start = line.find(',', start) + 1;
        return std::atof(line.c_str() + start);
    }

    static std::filesystem::path ExamplePath()
    {
        return std::filesystem::path(VEK_TEST_DATA_DIR).parent_path().parent_path().parent_path() / "examples" /
            "tower-with-feet.vek";
    }
    // The parts the model holds that the material tables list: member angles, the angles of
    // joints and the short angles of nodes, and every plate of an outline.
    std::set<CPart*> ModelParts() const
    {
        std::set<CPart*> parts;
        for (CJgPart& jg : tower->Jg) {
            if (!jg.isVirtual && !(jg.classFlags & (JG_CLASS_HIDDEN | JG_CLASS_SPLIT | JG_CLASS_SEGMENT)) &&
                jg.startNode && jg.endNode)
                parts.insert(&jg);
        }
        for (CJoint& joint : tower->Joint) {
            for (const CJointPartKey& key : joint.jgList) {
                if (CJgPart* jg = tower->Jg.FromHandle(key.handle))
                    parts.insert(jg);
            }
        }
        for (CNode& node : tower->Node) {
            if (node.shortJgList) {
                for (uint32_t h : *node.shortJgList) {
                    if (CJgPart* jg = tower->Jg.FromHandle(h))
                        parts.insert(jg);
                }
            }
        }
        for (CPlankPart& plate : tower->Plank) {
            if (plate.vertexList.GetNodeNum() > 2)
                parts.insert(&plate);
        }
        return parts;
    }
    // The pieces of those parts, each by its count factor.
    int ModelPieces() const
    {
        int pieces = 0;
        for (CPart* part : ModelParts())
            pieces += part->statMatCoef;
        return pieces;
    }
    // The numbers of the drawing menu's numbering given to every part; the parts without a segment
    // number are put into segment 1 first, as the numbering needs (whatever the shipped file holds).
    void NumberFromMenu()
    {
        for (CNode& node : tower->Node)
            for (CNodeLinkRec* rec = &node.linkRec; rec; rec = rec->next)
                rec->segNo = std::max(rec->segNo, 1);
        for (CJgPart& jg : tower->Jg)
            jg.segNo = std::max(jg.segNo, 1);
        for (CGroupJgPart& group : tower->GroupJg)
            group.segNo = std::max(group.segNo, 1);
        ui.AnswerMessage(IDYES, "真的要进行构件编号吗?");
        ui.AnswerMessage(IDNO, "是否将编号过程保存下来");
        MenuEntry(40010);
    }
    // The numbers taken off every part, whatever the shipped file holds.
    void ClearNumbersFromMenu()
    {
        ui.AnswerMessage(IDYES, "真的要清空所有构件编号吗?");
        MenuEntry(32842);
    }
    void MenuEntry(uint32_t id)
    {
        QAction* entry = FindAction(Frame()->menuBar()->actions(), id);
        ASSERT_NE(entry, nullptr) << id;
        Frame()->UpdateCommandUI();
        ASSERT_TRUE(entry->isEnabled()) << id;
        entry->trigger();
    }

    // Every number of the sheet under a format of fixed decimals is stored as that format prints it
    // (printed here with as many decimals).
    static void ExpectStoredAsShown(const vektest::XlsxSheet& sheet)
    {
        for (const auto& [cell, c] : sheet.cells) {
            if (c.type != "float" && c.type != "int")
                continue;
            int decimals = -1;
            if (c.numberFormat == "0")
                decimals = 0;
            else if (c.numberFormat.rfind("0.", 0) == 0 && c.numberFormat.find_first_not_of('0', 2) == std::string::npos)
                decimals = static_cast<int>(c.numberFormat.size()) - 2;
            if (decimals < 0)
                continue;
            const double stored = std::stod(c.value);
            char text[64];
            std::snprintf(text, sizeof text, "%.*f", decimals, stored);
            EXPECT_EQ(stored, std::atof(text)) << sheet.name << " " << cell << " " << c.numberFormat;
        }
    }

    CTower* tower = nullptr;
};

TEST_F(OutputMenus, EachTableFromItsMenuEntry)
{
    StartOn({});
    const std::filesystem::path clb = SaveFromMenu(33023, "m.clb", "文本材料表数据文件(*.clb)|*.clb||");
    EXPECT_EQ(TableLines(clb).size(), 1u); // the header of an empty tower
    const std::filesystem::path lsb = SaveFromMenu(33024, "m.lsb", "文本螺栓表数据文件(*.lsb)|*.lsb||");
    EXPECT_TRUE(TableLines(lsb).empty());
    const std::filesystem::path xml = SaveFromMenu(33028, "m.xml", "XML材料表数据文件(*.xml)|*.xml||");
    std::string bytes;
    ASSERT_TRUE(ReadWholeFile(xml, bytes));
    EXPECT_EQ(bytes.rfind("<?xml version=\"1.0\" encoding=\"UTF-8\"?>\r\n<ROOT>\r\n", 0), 0u);
    EXPECT_TRUE(ui.Messages().empty());
}

TEST_F(OutputMenus, CancelledSaveWritesNoFile)
{
    StartOn({});
    ui.AnswerDialog(CFileDialogRecord::kDialogName, IDCANCEL);
    QAction* entry = FindAction(Frame()->menuBar()->actions(), 33023);
    ASSERT_NE(entry, nullptr);
    entry->trigger();
    for (const auto& e : std::filesystem::directory_iterator(vektest::Home()))
        EXPECT_NE(e.path().extension(), ".clb") << e.path();
}

TEST_F(OutputMenus, ExampleTowerTotalsAreTheModelsParts)
{
    const std::filesystem::path example = ExamplePath();
    StartOn({ example.string() });
    ASSERT_GT(tower->Plank.GetNodeNum(), 0);
    NumberFromMenu();
    ui.ClearEvents();

    // The bolts counted by a part; a bolt through several parts is one bolt.
    std::set<uint32_t> counted;
    auto countRefs = [&](CLsRefList* refs) {
        for (CLsRef& ref : *refs) {
            if (ref.rayNo != 0 && ref.pLs && !ref.pLs->nonStatHole)
                counted.insert(ref.pLs->handle);
        }
    };
    for (CJgPart& jg : tower->Jg)
        countRefs(jg.lsRefList);
    for (CPlankPart& plate : tower->Plank)
        countRefs(plate.lsRefList);
    ASSERT_EQ(tower->Module.GetNodeNum(), 1);

    std::vector<std::string> clb = TableLines(SaveFromMenu(33023, "t.clb", "文本材料表数据文件(*.clb)|*.clb||"));
    ASSERT_GE(clb.size(), 2u);
    double pieces = 0;
    for (size_t i = 1; i < clb.size(); ++i)
        pieces += Field(clb[i], 5);
    EXPECT_EQ(pieces, ModelPieces());

    std::vector<std::string> lsb = TableLines(SaveFromMenu(33024, "t.lsb", "文本螺栓表数据文件(*.lsb)|*.lsb||"));
    double bolts = 0;
    for (const std::string& line : lsb) {
        if (line.find("垫圈") == std::string::npos)
            bolts += Field(line, 5);
    }
    EXPECT_EQ(bolts, static_cast<double>(counted.size()));
    EXPECT_TRUE(ui.Messages().empty());
}

// Rows are keyed by part number: parts without one would all fall into the row of the empty number
// (the example unnumbered gave one row of 39 pieces, "-10*203", a seventh of its weight). The
// tables of part rows refuse them, as the NC data does, and say how many there are; the bolt table
// does not depend on numbers and is written. Numbered, the example's tables list each number once
// with all its pieces; a plate added after the numbering is refused again, not folded into a row.
TEST_F(OutputMenus, PartTablesOfAnUnnumberedTowerAreRefused)
{
    StartOn({ ExamplePath().string() });
    ClearNumbersFromMenu();
    const int parts = static_cast<int>(ModelParts().size());
    ASSERT_GT(parts, 30);
    const CString refusal = FormatText("没有构件编号,请先进行构件编号\n(有%d个构件没有构件编号)", parts);
    for (uint32_t id : { 33023u, 33028u }) {
        ui.ClearEvents();
        MenuEntry(id);
        EXPECT_EQ(ui.Messages(), std::vector<CString> { refusal }) << id;
        EXPECT_TRUE(ui.EventsOf(UIEvent::dialog).empty()) << id << ": no file is offered";
    }
    ui.ClearEvents();
    ui.AnswerDialogAs<CExcelOptionDlg>(CExcelOptionDlg::kDialogName, IDOK, [](CExcelOptionDlg& d) {
        d.m_bDataSheet = d.m_bRawMatTable = d.m_bPartDetailTable = d.m_bLsTable = d.m_bWeldTable = 1;
    });
    MenuEntry(33006);
    EXPECT_EQ(ui.Messages(), std::vector<CString> { refusal });
    EXPECT_EQ(ui.EventsOf(UIEvent::dialog).size(), 1u) << "the options alone";
    ui.ClearEvents();
    EXPECT_FALSE(TableLines(SaveFromMenu(33024, "u.lsb", "文本螺栓表数据文件(*.lsb)|*.lsb||")).empty());
    EXPECT_TRUE(ui.Messages().empty());
    for (const auto& e : std::filesystem::directory_iterator(vektest::Home()))
        EXPECT_TRUE(e.path().extension() != ".clb" && e.path().extension() != ".xml") << e.path();

    NumberFromMenu();
    ui.ClearEvents();
    std::vector<std::string> clb = TableLines(SaveFromMenu(33023, "n.clb", "文本材料表数据文件(*.clb)|*.clb||"));
    EXPECT_TRUE(ui.Messages().empty());
    std::set<std::string> numbers;
    double pieces = 0;
    for (size_t i = 1; i < clb.size(); ++i) {
        const size_t from = clb[i].find(", ") + 2;
        const std::string number = clb[i].substr(from, clb[i].find(',', from) - from);
        EXPECT_FALSE(number.empty()) << clb[i];
        EXPECT_TRUE(numbers.insert(number).second) << clb[i];
        pieces += Field(clb[i], 5);
    }
    std::set<std::string> given;
    for (CPart* part : ModelParts())
        given.insert(part->partType == PART_TYPE_PLATE ? static_cast<CPlankPart*>(part)->partNo
                                                        : static_cast<CJgPart*>(part)->partNo);
    EXPECT_EQ(numbers, given);
    EXPECT_EQ(pieces, ModelPieces());

    // A plate added after the numbering on a member angle, with no number of its own.
    CPlankPart* added = tower->Plank.Add(true);
    added->vertexList.append(0, 0, 0);
    added->vertexList.append(200, 0, 0);
    added->vertexList.append(200, 300, 0);
    added->thick = 8;
    added->statMatCoef = 1;
    CJgPart* member = nullptr;
    for (CPart* part : ModelParts())
        if (part->partType == PART_TYPE_ROD && !member)
            member = static_cast<CJgPart*>(part);
    ASSERT_NE(member, nullptr);
    member->AppendAttachPlankHandle(added->handle);
    ui.ClearEvents();
    MenuEntry(33023);
    EXPECT_EQ(ui.Messages(), std::vector<CString> { CString("没有构件编号,请先进行构件编号\n(有1个构件没有构件编号)") });
    ui.Verify();
}

// A program that records the file it was asked to open.
std::filesystem::path OpenRecorder()
{
    const std::filesystem::path script = vektest::Home() / "open-recorder.sh";
    const std::filesystem::path log = vektest::Home() / "opened.txt";
    EXPECT_TRUE(WriteFileAtomically(script, "#!/bin/sh\necho \"$1\" > '" + log.string() + "'\n"));
    std::filesystem::permissions(script, std::filesystem::perms::owner_all);
    return script;
}

TEST_F(OutputMenus, WorkbookFromItsMenuEntry)
{
    const std::filesystem::path example = ExamplePath();
    StartOn({ example.string() });
    NumberFromMenu();
    ui.ClearEvents();
    const std::filesystem::path recorder = OpenRecorder();
    vektest::FifoRecord opened(vektest::Home() / "opened.txt");
    ASSERT_TRUE(opened.Made());
    setenv("VEK_SPREADSHEET", recorder.string().c_str(), 1);
    const std::filesystem::path path = vektest::Home() / "book.xlsx";
    ui.AnswerDialogAs<CExcelOptionDlg>(CExcelOptionDlg::kDialogName, IDOK, [](CExcelOptionDlg& d) {
        d.m_bDataSheet = d.m_bRawMatTable = d.m_bPartDetailTable = d.m_bLsTable = d.m_bWeldTable = 1;
        d.m_iMatTableStyle = 0;
        d.m_iLsTableStyle = 1;
    });
    ui.AnswerDialogAs<CFileDialogRecord>(CFileDialogRecord::kDialogName, IDOK, [&](CFileDialogRecord& d) {
        EXPECT_FALSE(d.m_bOpenFileDialog);
        EXPECT_EQ(d.m_sDefExt, "xlsx");
        // Offered under the model's folder and title.
        EXPECT_EQ(d.m_initialFolder, std::filesystem::absolute(example).lexically_normal().parent_path());
        EXPECT_EQ(d.m_sFileName.Str(), "tower-with-feet.xlsx");
        d.m_sFileName = path.string();
    });
    QAction* entry = FindAction(Frame()->menuBar()->actions(), 33006);
    ASSERT_NE(entry, nullptr);
    Frame()->UpdateCommandUI();
    ASSERT_TRUE(entry->isEnabled());
    entry->trigger();
    unsetenv("VEK_SPREADSHEET");
    EXPECT_TRUE(ui.Messages().empty());

    vektest::XlsxBook book = vektest::ReadXlsxBack(path);
    ASSERT_TRUE(book.read) << book.error;
    std::vector<std::string> names;
    for (const vektest::XlsxSheet& s : book.sheets)
        names.push_back(s.name);
    EXPECT_EQ(names, (std::vector<std::string> { "数据接口", "放样原始材料表", "铁塔部件明细表", "螺栓汇总表", "焊件组合明细表" }));
    // The data sheet's counts are the model's pieces.
    double pieces = 0;
    for (const auto& [cell, c] : book.sheets[0].cells) {
        if (cell[0] == 'E' && cell != "E1")
            pieces += std::atof(c.value.c_str());
    }
    EXPECT_EQ(pieces, ModelPieces());
    const vektest::XlsxSheet& raw = book.sheets[1];
    EXPECT_EQ(raw.merges.count("A1:O1"), 1u);
    EXPECT_EQ(raw.cells.at("A1").value, "XXX公司铁塔原始材料表");
    EXPECT_EQ(raw.cells.at("G4").value, "=F4*O2");
    // Every number is stored as its cell shows it.
    for (const vektest::XlsxSheet& sheet : book.sheets)
        ExpectStoredAsShown(sheet);
    EXPECT_EQ(book.sheets[3].cells.at("C1").value, "紧固件统计表");
    EXPECT_EQ(book.sheets[4].cells.at("A1").value, "焊件组合明细表");

    // The desktop's spreadsheet program was asked to open it.
    EXPECT_EQ(opened.Read(), path.string() + "\n");
}

// The weights of the material table are stored as they are printed there under "0.0" (one piece
// of a 3317 mm L63X5 weighs some 16.0 kg to more decimals than a tenth), so that a sum in the
// spreadsheet is the sum of what is printed; the lengths are whole millimetres.
TEST_F(OutputMenus, WorkbookStoresWeightsAsTheyArePrinted)
{
    StartOn({});
    CNode* a = vektest::AddNode(*tower, 0, 0, 0);
    const struct {
        const char* no;
        f3dPoint end;
    } members[] = { { "101", f3dPoint(1000, 1000, 3000) }, { "102", f3dPoint(0, 0, 1234.56) },
                    { "103", f3dPoint(700, 0, 2100) } };
    std::map<std::string, CPartSize> sizes; // worked out by the model, not by the tables
    for (const auto& m : members) {
        CJgPart* jg = vektest::AddAngle(*tower, a, vektest::AddNode(*tower, m.end.x, m.end.y, m.end.z), 63, 5,
                                        f3dPoint(0, -1, 0));
        std::strcpy(jg->partNo, m.no);
        jg->segNo = 1;
        sizes[m.no] = AngleSize(*jg);
    }
    const std::filesystem::path path = vektest::Home() / "weights.xlsx";
    ui.AnswerDialogAs<CExcelOptionDlg>(CExcelOptionDlg::kDialogName, IDOK, [](CExcelOptionDlg& d) {
        d.m_bRawMatTable = 1;
        d.m_bDataSheet = d.m_bPartDetailTable = d.m_bLsTable = d.m_bWeldTable = 0;
        d.m_iMatTableStyle = 0;
    });
    ui.AnswerDialogAs<CFileDialogRecord>(CFileDialogRecord::kDialogName, IDOK,
                                         [&](CFileDialogRecord& d) { d.m_sFileName = path.string(); });
    setenv("VEK_SPREADSHEET", "", 1);
    MenuEntry(33006);
    unsetenv("VEK_SPREADSHEET");
    EXPECT_TRUE(ui.Messages().empty());

    const vektest::XlsxBook book = vektest::ReadXlsxBack(path);
    ASSERT_TRUE(book.read) << book.error;
    ASSERT_EQ(book.sheets.size(), 1u);
    const vektest::XlsxSheet& raw = book.sheets[0];
    int rows = 0;
    double storedSum = 0;
    double printedSum = 0;
    for (const auto& [cell, c] : raw.cells) {
        if (cell[0] != 'B' || !sizes.count(c.value))
            continue;
        ++rows;
        const std::string row = cell.substr(1);
        const CPartSize& size = sizes.at(c.value);
        const vektest::XlsxCell& length = raw.cells.at("E" + row);
        const vektest::XlsxCell& weight = raw.cells.at("H" + row);
        EXPECT_EQ(length.numberFormat, "0.0");
        EXPECT_EQ(std::stod(length.value), size.length) << c.value;
        EXPECT_EQ(weight.numberFormat, "0.0");
        const double shown = std::round(size.weight * 10) / 10;
        EXPECT_NE(size.weight, shown) << c.value << ": a weight of more than a tenth";
        EXPECT_EQ(std::stod(weight.value), shown) << c.value << " " << size.weight;
        storedSum += std::stod(weight.value);
        char printed[32];
        std::snprintf(printed, sizeof printed, "%.1f", size.weight);
        printedSum += std::atof(printed);
    }
    EXPECT_EQ(rows, 3);
    EXPECT_NEAR(storedSum, printedSum, 1e-9);
    ExpectStoredAsShown(raw);
}

TEST_F(OutputMenus, WorkbookWithoutSheetsWritesNothing)
{
    StartOn({});
    ui.AnswerDialogAs<CExcelOptionDlg>(CExcelOptionDlg::kDialogName, IDOK, [](CExcelOptionDlg& d) {
        d.m_bDataSheet = d.m_bRawMatTable = d.m_bPartDetailTable = d.m_bLsTable = d.m_bWeldTable = 0;
    });
    ASSERT_TRUE(Frame()->OnCommand(33006));
    EXPECT_EQ(ui.Messages(), (std::vector<CString> { "没有选择要输出的表格,不输出文件!" }));
    ui.AnswerDialog(CExcelOptionDlg::kDialogName, IDCANCEL);
    ASSERT_TRUE(Frame()->OnCommand(33006));
    EXPECT_EQ(ui.Messages().size(), 1u);
    // The options dialog remembers the last choices.
    EXPECT_EQ(CExcelOptionDlg::Instance().SheetCount(), 0);
    CExcelOptionDlg::Instance() = CExcelOptionDlg();
}

} // namespace
