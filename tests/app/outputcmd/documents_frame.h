// The program's documents read back for the output tests: the drawings the plug-in draws in the
// cadhost program (ezdxf), the text and XML tables, the NC data, and a frame with the example
// towers numbered and the tables, workbook, NC data and plug-in commands driven from it.
#pragma once

#include "view_clicks.h"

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
#include <cstring>
#include <fstream>
#include <map>
#include <regex>
#include <set>
#include <sstream>

#if defined(CADHOST_PROGRAM) && defined(MAPZUN_MODULE)

namespace docframe {

using namespace frametest;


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

inline Drawing ReadDrawingBack(const std::filesystem::path& path)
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
inline std::vector<std::vector<std::string>> TableRows(const Drawing& drawing)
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

// The texts of the card in the grid cell whose texts include the part number: the cards stand in
// cells of the drawing settings' column width and row height (250 x 165 by default), from the
// origin down.
inline std::set<std::string> CardTexts(const Drawing& drawing, const std::string& partNo)
{
    constexpr double kColumn = 250, kRow = 165;
    auto cell = [&](const DrawnText& t) { return std::make_pair(std::floor(t.x / kColumn), std::floor(t.y / kRow)); };
    std::set<std::string> texts;
    for (const DrawnText& t : drawing.texts)
        if (t.text == partNo)
            for (const DrawnText& u : drawing.texts)
                if (cell(u) == cell(t))
                    texts.insert(u.text);
    return texts;
}

// What the program's tables say of one part.
struct TableRow {
    std::string size; // "L63*5", "-10*209"
    double width = 0, length = 0, weight = 0;
    int count = 0;
};

// The part rows of the XML table by part number.
inline std::map<std::string, TableRow> XmlRows(const std::string& xml)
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

// Whether a message holds the text.
inline bool Has(const CString& text, const std::string& part) { return text.Find(part.c_str()) >= 0; }

// The rows of a text table (".clb"): fields split at "," with their blanks trimmed.
inline std::vector<std::vector<std::string>> CsvRows(const std::string& text)
{
    std::vector<std::vector<std::string>> rows;
    std::istringstream in(text);
    for (std::string line; std::getline(in, line);) {
        std::vector<std::string>& row = rows.emplace_back();
        std::istringstream fields(line);
        for (std::string f; std::getline(fields, f, ',');) {
            const size_t a = f.find_first_not_of(" \r"), b = f.find_last_not_of(" \r");
            row.push_back(a == std::string::npos ? std::string() : f.substr(a, b - a + 1));
        }
    }
    return rows;
}

inline std::string TextOfFile(const std::filesystem::path& path)
{
    std::string text;
    ReadWholeFile(path, text);
    return text;
}

// The lines of an NC file without their line ends.
inline std::vector<std::string> Lines(const std::string& text)
{
    std::vector<std::string> lines;
    std::istringstream in(text);
    for (std::string line; std::getline(in, line);)
        lines.push_back(line.substr(0, line.find('\r')));
    return lines;
}

class DocumentsFrame : public ViewClicksFrame {
protected:
    void SetUp() override {}
    // All of the tower one segment, numbered from the drawing menu.
    void NumberAsOneSegment()
    {
        for (CJgPart& jg : tower->Jg)
            jg.segNo = 1;
        for (CNode& node : tower->Node)
            for (CNodeLinkRec* rec = &node.linkRec; rec; rec = rec->next)
                rec->segNo = 1;
        ui.AnswerMessage(IDYES, "真的要进行构件编号吗?");
        ui.AnswerMessage(IDNO, "是否将编号过程保存下来");
        FromMenu(40010);
    }
    static std::filesystem::path ExamplePath()
    {
        return std::filesystem::path(VEK_TEST_DATA_DIR).parent_path().parent_path().parent_path() / "examples" /
            "tower-with-feet.vek";
    }
    // The workbook written from the menu with the sheets the options choose, no spreadsheet
    // program opening it.
    template <class Options>
    void WriteWorkbook(const std::filesystem::path& book, Options options)
    {
        setenv("VEK_SPREADSHEET", "/bin/true", 1);
        ui.AnswerDialogAs<CExcelOptionDlg>(CExcelOptionDlg::kDialogName, IDOK, options);
        ui.AnswerDialogAs<CFileDialogRecord>(CFileDialogRecord::kDialogName, IDOK,
                                             [&](CFileDialogRecord& d) { d.m_sFileName = book.string(); });
        FromMenu(33006);
        unsetenv("VEK_SPREADSHEET");
    }
    // The workbook with its bolt sheet ("螺栓汇总表") alone, of the style given, written from the
    // menu and read back.
    vektest::XlsxBook BoltSheetWorkbook(const std::filesystem::path& book, int style)
    {
        WriteWorkbook(book, [style](CExcelOptionDlg& d) {
            d.m_bLsTable = 1;
            d.m_iLsTableStyle = style;
            d.m_bDataSheet = d.m_bRawMatTable = d.m_bPartDetailTable = d.m_bWeldTable = 0;
        });
        return vektest::ReadXlsxBack(book);
    }
    // A flat plate of Q235 with the outline given (plate coordinates), lying level at (5000, 5000).
    CPlankPart* AddFlatPlate(const char* no, int thick, const std::vector<f3dPoint>& outline, int32_t seg = 1)
    {
        CPlankPart* p = tower->Plank.Add(true);
        std::strcpy(p->partNo, no);
        p->SetThick(thick);
        p->material = 'S';
        p->segNo = seg;
        p->ucs.origin = f3dPoint(5000, 5000, 0);
        p->ucs.axis_x = f3dPoint(1, 0, 0);
        p->ucs.axis_y = f3dPoint(0, 1, 0);
        p->ucs.axis_z = f3dPoint(0, 0, 1);
        for (f3dPoint v : outline) {
            v.feature = PLANK_FACE_BASE;
            p->vertexList.append(v);
        }
        return p;
    }
    // The first plain numbered angle between two nodes: the added plates hang on it.
    CJgPart* HostAngle()
    {
        for (CJgPart& jg : tower->Jg)
            if (jg.classFlags == JG_CLASS_PLAIN && !jg.isVirtual && jg.startNode && jg.endNode && jg.partNo[0])
                return &jg;
        return nullptr;
    }
    // The XML table written from the menu into xmlPath, read back by part number (empty when
    // no file was written).
    std::map<std::string, TableRow> XmlTableFromMenu(const std::filesystem::path& xmlPath)
    {
        ui.AnswerDialogAs<CFileDialogRecord>(CFileDialogRecord::kDialogName, IDOK,
                                             [&](CFileDialogRecord& d) { d.m_sFileName = xmlPath.string(); });
        FromMenu(33028);
        std::string xml;
        EXPECT_TRUE(ReadWholeFile(xmlPath, xml)) << xmlPath;
        return XmlRows(xml);
    }
    // The model's file drawn by the plug-in in the cadhost program: the script's lines after the
    // import, then the drawing saved; its read-back.
    // Lines given in before are run before the import (drawing settings).
    Drawing DrawnByPlugin(const std::filesystem::path& model, const std::string& name, const std::vector<std::string>& lines,
                          const std::vector<std::string>& before = {})
    {
        const std::filesystem::path script = vektest::Home() / (name + ".scr");
        const std::filesystem::path drawing = vektest::Home() / (name + ".dxf");
        {
            std::ofstream out(script);
            for (const std::string& line : before)
                out << line << "\n";
            out << "ImportVek\n" << model.string() << "\nSelSegI\nSegNo=0\nOK\n";
            for (const std::string& line : lines)
                out << line << "\n";
            out << "SAVEAS\n" << drawing.string() << "\nQUIT\n";
        }
        StartResult run = RunProgram({ CADHOST_PROGRAM, "--load", MAPZUN_MODULE, "--script", script.string() }, true);
        EXPECT_TRUE(run.started && run.exitCode == 0) << name << ": " << run.error << run.output;
        pluginOutput = run.output;
        Drawing read = ReadDrawingBack(drawing);
        EXPECT_TRUE(read.read) << name << ": " << read.error;
        return read;
    }
    // The angle NC data of the parts given, with a driver that writes the material code into the
    // part files and the part list; the closing message.
    CString AngleNc(const std::vector<uint32_t>& ids, const char* title)
    {
        CNcSettings nc;
        nc.driverPath = FromPath(vektest::Home() / "shop.drv");
        nc.outputFolder = FromPath(vektest::Home() / "NC");
        EXPECT_TRUE(WriteFileAtomically(ToPath(nc.driverPath),
                                        "FILE_EXTENSION nc\nQ235 A3\nQ345 B5\nQ390 C9\n<N>%PART_NO%\n<M>%MATERIAL%\n"
                                        "<L>%LENGTH$INTEGER$%\n</DIRECTORY>\nDIR_FILE_NAME PARTLIST.TXT\nPRINT_MODE TEXT\n"
                                        "<%PART_NO%,%MATERIAL%,%LENGTH$INTEGER$%>\n<DIRECTORY>\n"));
        ui.AnswerDialogAs<CInputDlg>(CInputDlg::kDialogName, IDOK, [](CInputDlg& d) { d.m_nValue = 0; });
        ui.ClearEvents();
        GenJgNcData(*tower, ids, title, nc);
        return ui.LastMessage();
    }
    std::filesystem::path NcFolder(const char* title) const { return vektest::Home() / "NC" / title; }
    // A table written from the menu into the path given; the messages shown meanwhile.
    std::vector<CString> WrittenFromMenu(uint32_t menu, const std::filesystem::path& path)
    {
        ui.AnswerDialogAs<CFileDialogRecord>(CFileDialogRecord::kDialogName, IDOK,
                                             [&](CFileDialogRecord& d) { d.m_sFileName = path.string(); });
        ui.ClearEvents();
        FromMenu(menu);
        EXPECT_TRUE(std::filesystem::exists(path)) << path;
        return ui.Messages();
    }
    // What the cadhost program printed in the last DrawnByPlugin run (the command line, the
    // plug-in's messages).
    std::string pluginOutput;
};

} // namespace docframe

#endif
