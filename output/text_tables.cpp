// Text and XML tables of the material summary, for the factory's other programs.
#include "output/text_tables.h"

#include "model/tower/part_size.h"

#include "model/tower/tower.h"
#include "output/mat_summary.h"
#include "platform/file_dialog.h"
#include "platform/textfile.h"
#include "platform/ui.h"

#include <cstdio>
#include <functional>
#include <optional>
#include <string>

namespace {

// Writes a tower's material summary to disk as a part table in text, a bolt table in text, or a
// part and module table in XML. Each command at the end picks a sort, a dialog, a formatter and an
// encoding, and hands them to one shared routine. That routine builds the summary, checks it,
// sorts it, asks for the path, formats, writes, and then shows warnings. The formatters keep the
// row order they are given, so sorting has to come before them.
const char* TrueFalse(int32_t flag) { return flag ? "true" : "false"; }

// Appends a printf-formatted field straight onto a table; CString::AppendFormat makes a string of
// its own for every field, and the table of a large tower has hundreds of thousands of them.
template <class... Args>
void AppendFormatted(CString& text, const char* format, const Args&... args)
{
    // snprintf returns the full length it wanted, without the closing NUL. A field of 511
    // characters still fits here; one of 512, or a negative result, takes the slower path below.
    char field[512];
    const int needed = std::snprintf(field, sizeof field, format, vek::detail::FormatArg(args)...);
    if (needed >= 0 && static_cast<size_t>(needed) < sizeof field)
        text.Str().append(field, static_cast<size_t>(needed));
    else
        text.AppendFormat(format, args...);
}

// Builds the summary, asks for the path, writes the text. Everything thrown is shown. A table of
// part rows is refused while parts have no number (they would all share the row of the empty one)
// or one number stands for parts of different size (they would share the first one's row).
void WriteTableCommand(CTower& tower, bool segSplit, bool partRows, const std::function<void(CMatSummary&)>& sort,
                       CFileDialogRecord dialog, const std::filesystem::path& docPath,
                       const std::function<CString(const CMatSummary&)>& format, TextEncoding encoding)
{
    // The dialog record was passed by value, so a folder set here lasts for this call alone.
    OfferBesideModel(dialog, docPath);
    RunShowingErrors([&] {
        CMatSummary summary(tower);
        summary.Build(segSplit);
        // Checked before the dialog opens, so nobody picks a file name for a table that will be
        // refused. The bolt table passes partRows as false and goes on regardless.
        if (const CString refusal = PartTablesRefusal(summary); partRows && !refusal.IsEmpty()) {
            ShowMessage(refusal, MB_OK | MB_ICONWARNING);
            return;
        }
        // Must precede format(summary), which lists the rows in the order it finds them.
        sort(summary);
        std::optional<std::filesystem::path> path = ChooseFile(dialog);
        if (!path)
            return;
        std::string error;
        // The text is formatted in full before WriteTextFile is entered, so an exception thrown
        // while formatting leaves an existing file as it was.
        if (!WriteTextFile(*path, format(summary), &error, encoding, true)) {
            ShowMessage(FormatText("打不开指定文件！\n%s", error.c_str()), MB_OK | MB_ICONWARNING);
            return;
        }
        // The bolt table (its rows split by segment) weighs what the library lacks at 0 kg.
        if (const CString note = UnweighedBoltsText(summary); segSplit && !note.IsEmpty())
            ShowMessage(note, MB_OK | MB_ICONWARNING);
        // The file is already written at this point: these notes inform and undo nothing. A part
        // table can show both, one after the other.
        if (const CString note = summary.UnknownGrades().Text(); partRows && !note.IsEmpty())
            ShowMessage(note, MB_OK | MB_ICONWARNING);
        if (const CString note = UnweighedPartsText(summary); partRows && !note.IsEmpty())
            ShowMessage(note, MB_OK | MB_ICONWARNING);
    });
}

} // namespace

// Works byte by byte, which suits UTF-8: the five replaced characters are ASCII, and no byte of a
// multi-byte character falls in that range. The input is passed over once, so the ampersand of an
// entity just added is not escaped again.
CString XmlEscape(const CString& text)
{
    CString out;
    for (char c : text.Str()) {
        switch (c) {
        case '&': out += "&amp;"; break;
        case '<': out += "&lt;"; break;
        case '>': out += "&gt;"; break;
        case '"': out += "&quot;"; break;
        case '\'': out += "&apos;"; break;
        default: out += c;
        }
    }
    return out;
}

// The heading names 16 columns and the row format fills the same 16 in the same order, so a change
// to one needs the same change in the other.
CString FormatTextMatTable(const CMatSummary& summary)
{
    CString text = "段号,构件编号,规格,材质,长度/面积,数量,焊接,火曲,切角,铲背,清根,M16,M20,M24,其它螺栓,开合角\n";
    // Room for the rows at once (a row takes about 80 bytes): no copies of a growing table.
    text.Str().reserve(text.Str().size() + summary.PartRows().size() * 128);
    for (const CPartSumRec& row : summary.PartRows()) {
        // One column serves two measures. A plate of 300 by 200 shows its enclosing rectangle,
        // 60000.0, not the row's own area field; other kinds show their length.
        const double lengthOrArea = row.kind == SUM_KIND_PLATE ? row.length * row.width : row.length;
        AppendFormatted(text, "%3d, %s, %s, %s, %.1f, %3d, %3d, %3d, %3d, %3d, %3d, %3d, %3d, %3d, %3d,%s\n", row.segNo,
                          row.partNo, row.sizeText, MaterialName(row.material), lengthOrArea, row.count, row.weld,
                          row.bent, row.cutAngle, row.cutBack, row.clearRoot, row.lsCount[0], row.lsCount[1],
                          row.lsCount[2], row.lsCount[3], OpenCloseText(row));
    }
    return text;
}

// Has no heading line, so a summary without bolt rows gives an empty text.
CString FormatTextLsTable(const CMatSummary& summary)
{
    CString text;
    text.Str().reserve(summary.LsRows().size() * 64);
    for (const CLsSumRec& row : summary.LsRows()) {
        // Kind 1 is tested first, so footNail only matters for rows of another kind.
        const char* kind = row.kind == 1 ? "垫圈" : row.footNail ? "脚钉" : "螺栓";
        // A row with diameter 16, length 40 and grip 7 to 12 reads M16X40 and 7~12.
        AppendFormatted(text, "%3d, %s, M%dX%d, %s, %d~%d, %3d, %.1f\n", row.segNo, kind, row.diameter, row.length,
                          row.grade, row.gripMin, row.gripMax, row.count, ShownBoltsWeight(row.totalWeight));
    }
    return text;
}

CString FormatXmlMatTable(const CMatSummary& summary, const CTower& tower)
{
    CString x = "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n<ROOT>\n";
    // Room for the records at once (one takes about 800 bytes) and the modules' part lists.
    size_t moduleBytes = 0;
    // A module with 10 parts adds 256 + 160 = 416 bytes. This is only an estimate: if it is too
    // low the string grows again, and the contents stay the same.
    for (const CModuleSumRec& module : summary.Modules())
        moduleBytes += 256 + module.parts.size() * 16;
    x.Str().reserve(x.Str().size() + summary.PartRows().size() * 1024 + moduleBytes);
    AppendFormatted(x, "<PROJECT_NAME>%s</PROJECT_NAME>\n", XmlEscape(tower.m_sPrjName));
    AppendFormatted(x, "<PROJECT_CODE>%s</PROJECT_CODE>\n", XmlEscape(tower.m_sTaAlias));
    x += "<PART_SET>\n";
    for (const CPartSumRec& row : summary.PartRows()) {
        AppendFormatted(x, "<PART_RECORD id=\"%d\">\n", row.serial);
        AppendFormatted(x, "<SEG_I>%d</SEG_I>\n", row.segNo);
        AppendFormatted(x, "<PART_NO>%s</PART_NO>\n", XmlEscape(row.partNo));
        AppendFormatted(x, "<PART_MAT>%s</PART_MAT>\n", MaterialName(row.material));
        // The number of the enum value goes into the file, so renumbering the kinds would change
        // what the reading programs see.
        AppendFormatted(x, "<PART_TYPE>%d</PART_TYPE>\n", int(row.kind));
        AppendFormatted(x, "<PART_SPEC>%s</PART_SPEC>\n", XmlEscape(row.sizeText));
        AppendFormatted(x, "<PART_WIDE>%.1f</PART_WIDE>\n", row.width);
        AppendFormatted(x, "<PART_THICK>%.1f</PART_THICK>\n", row.thick);
        AppendFormatted(x, "<PART_LENGTH>%.1f</PART_LENGTH>\n", row.length);
        AppendFormatted(x, "<PART_NUM>%d</PART_NUM>\n", row.count);
        // Net area and net weight are written for plates only; other records leave the elements
        // out instead of writing zero.
        if (row.kind == SUM_KIND_PLATE)
            AppendFormatted(x, "<PART_NETAREA>%.1f</PART_NETAREA>\n", row.area);
        AppendFormatted(x, "<PART_WEIGHT>%.2f</PART_WEIGHT>\n", row.weight);
        if (row.kind == SUM_KIND_PLATE)
            AppendFormatted(x, "<PART_NET_WEIGHT>%.2f</PART_NET_WEIGHT>\n", row.netWeight);
        // Any non-zero flag becomes true here, while the text table prints the number itself.
        AppendFormatted(x, "<PROCESS_WELD>%s</PROCESS_WELD>\n", TrueFalse(row.weld));
        AppendFormatted(x, "<PROCESS_HUOQU>%s</PROCESS_HUOQU>\n", TrueFalse(row.bent));
        AppendFormatted(x, "<PROCESS_CUTANGLE>%s</PROCESS_CUTANGLE>\n", TrueFalse(row.cutAngle));
        AppendFormatted(x, "<PROCESS_CUTBER>%s</PROCESS_CUTBER>\n", TrueFalse(row.cutBack));
        AppendFormatted(x, "<PROCESS_CUTROOT>%s</PROCESS_CUTROOT>\n", TrueFalse(row.clearRoot));
        AppendFormatted(x, "<PART_M16LSNUM>%d</PART_M16LSNUM>\n", row.lsCount[0]);
        AppendFormatted(x, "<PART_M20LSNUM>%d</PART_M20LSNUM>\n", row.lsCount[1]);
        AppendFormatted(x, "<PART_M24LSNUM>%d</PART_M24LSNUM>\n", row.lsCount[2]);
        AppendFormatted(x, "<PART_MXLSNUM>%d</PART_MXLSNUM>\n", row.lsCount[3]);
        // Likewise present for angles only.
        if (row.kind == SUM_KIND_ANGLE) {
            AppendFormatted(x, "<PART_WING_ANGLE>%.1f</PART_WING_ANGLE>\n", row.wingAngle);
            AppendFormatted(x, "<PROCESS_KAIHE>%s</PROCESS_KAIHE>\n", OpenCloseText(row));
        }
        AppendFormatted(x, "<MEMO>%s</MEMO>\n", XmlEscape(row.notes));
        x += "</PART_RECORD>\n";
    }
    x += "</PART_SET>\n<MODULE_LIST>\n";
    for (const CModuleSumRec& module : summary.Modules()) {
        CString parts;
        // The separator goes before each pair except the first: serials 3 and 8 with counts 2 and
        // 4 give 3,2;8,4. A module without parts keeps an empty PART_LIST.
        for (size_t i = 0; i < module.parts.size(); ++i)
            AppendFormatted(parts, i == 0 ? "%d,%d" : ";%d,%d", module.parts[i].serial, module.parts[i].count);
        x += "<MODULE_INSTANCE>\n";
        AppendFormatted(x, "<MODULE_NAME>%s</MODULE_NAME>\n", XmlEscape(module.name));
        AppendFormatted(x, "<MODULE_NO>%d</MODULE_NO>\n", module.number);
        AppendFormatted(x, "<PART_LIST>%s</PART_LIST>\n", parts);
        x += "</MODULE_INSTANCE>\n";
    }
    x += "</MODULE_LIST>\n</ROOT>\n";
    return x;
}

void OnTextMatTable(CTower& tower, const std::filesystem::path& docPath)
{
    WriteTableCommand(
        tower, false, true, [](CMatSummary& s) { s.SortPartRows(0, false); },
        CFileDialogRecord(false, "文本材料表数据文件(*.clb)|*.clb||", "clb", "part"), docPath, FormatTextMatTable,
        TextEncoding::cp936);
}

// Passing true for segSplit also turns on the note about unweighed bolts, and false for partRows
// lets the table be written while parts still lack numbers.
void OnTextLsTable(CTower& tower, const std::filesystem::path& docPath)
{
    WriteTableCommand(
        tower, true, false, [](CMatSummary& s) { s.SortLsRows(); },
        CFileDialogRecord(false, "文本螺栓表数据文件(*.lsb)|*.lsb||", "lsb", "ls"), docPath, FormatTextLsTable,
        TextEncoding::cp936);
}

// The lambda brings in the tower, whose project name and code the formatter needs but the shared
// routine does not pass. The encoding must stay UTF-8 to agree with the XML declaration.
void OnXmlMatTable(CTower& tower, const std::filesystem::path& docPath)
{
    WriteTableCommand(
        tower, false, true, [](CMatSummary& s) { s.SortPartRows(0, false); },
        CFileDialogRecord(false, "XML材料表数据文件(*.xml)|*.xml||", "xml", "part"), docPath,
        [&tower](const CMatSummary& s) { return FormatXmlMatTable(s, tower); }, TextEncoding::utf8);
}
