// Text and XML tables of the material summary, for the factory's other programs.
#include "output/text_tables.h"

#include "model/tower/tower.h"
#include "output/mat_summary.h"
#include "platform/file_dialog.h"
#include "platform/textfile.h"
#include "platform/ui.h"

#include <functional>
#include <optional>
#include <string>

namespace {

const char* TrueFalse(int32_t flag) { return flag ? "true" : "false"; }

// Builds the summary, asks for the path, writes the text. Everything thrown is shown. A table of
// part rows is refused while parts have no number (they would all share the row of the empty one)
// or one number stands for parts of different size (they would share the first one's row).
void WriteTableCommand(CTower& tower, bool segSplit, bool partRows, const std::function<void(CMatSummary&)>& sort,
                       CFileDialogRecord dialog, const std::filesystem::path& docPath,
                       const std::function<CString(const CMatSummary&)>& format, TextEncoding encoding)
{
    OfferBesideModel(dialog, docPath);
    RunShowingErrors([&] {
        CMatSummary summary(tower);
        summary.Build(segSplit);
        if (const CString refusal = PartTablesRefusal(summary); partRows && !refusal.IsEmpty()) {
            ShowMessage(refusal, MB_OK | MB_ICONWARNING);
            return;
        }
        sort(summary);
        std::optional<std::filesystem::path> path = ChooseFile(dialog);
        if (!path)
            return;
        std::string error;
        if (!WriteTextFile(*path, format(summary), &error, encoding, true)) {
            ShowMessage(FormatText("打不开指定文件！\n%s", error.c_str()), MB_OK | MB_ICONWARNING);
            return;
        }
        // The bolt table (its rows split by segment) weighs what the library lacks at 0 kg.
        if (const CString note = UnweighedBoltsText(summary); segSplit && !note.IsEmpty())
            ShowMessage(note, MB_OK | MB_ICONWARNING);
        if (const CString note = summary.UnknownGrades().Text(); partRows && !note.IsEmpty())
            ShowMessage(note, MB_OK | MB_ICONWARNING);
        if (const CString note = UnweighedPartsText(summary); partRows && !note.IsEmpty())
            ShowMessage(note, MB_OK | MB_ICONWARNING);
    });
}

} // namespace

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

CString FormatTextMatTable(const CMatSummary& summary)
{
    CString text = "段号,构件编号,规格,材质,长度/面积,数量,焊接,火曲,切角,铲背,清根,M16,M20,M24,其它螺栓,开合角\n";
    for (const CPartSumRec& row : summary.PartRows()) {
        const double lengthOrArea = row.kind == SUM_KIND_PLATE ? row.length * row.width : row.length;
        text.AppendFormat("%3d, %s, %s, %s, %.1f, %3d, %3d, %3d, %3d, %3d, %3d, %3d, %3d, %3d, %3d,%s\n", row.segNo,
                          row.partNo, row.sizeText, MaterialName(row.material), lengthOrArea, row.count, row.weld,
                          row.bent, row.cutAngle, row.cutBack, row.clearRoot, row.lsCount[0], row.lsCount[1],
                          row.lsCount[2], row.lsCount[3], OpenCloseText(row));
    }
    return text;
}

CString FormatTextLsTable(const CMatSummary& summary)
{
    CString text;
    for (const CLsSumRec& row : summary.LsRows()) {
        const char* kind = row.kind == 1 ? "垫圈" : row.footNail ? "脚钉" : "螺栓";
        text.AppendFormat("%3d, %s, M%dX%d, %s, %d~%d, %3d, %.1f\n", row.segNo, kind, row.diameter, row.length,
                          row.grade, row.gripMin, row.gripMax, row.count, row.totalWeight);
    }
    return text;
}

CString FormatXmlMatTable(const CMatSummary& summary, const CTower& tower)
{
    CString x = "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n<ROOT>\n";
    x.AppendFormat("<PROJECT_NAME>%s</PROJECT_NAME>\n", XmlEscape(tower.m_sPrjName));
    x.AppendFormat("<PROJECT_CODE>%s</PROJECT_CODE>\n", XmlEscape(tower.m_sTaAlias));
    x += "<PART_SET>\n";
    for (const CPartSumRec& row : summary.PartRows()) {
        x.AppendFormat("<PART_RECORD id=\"%d\">\n", row.serial);
        x.AppendFormat("<SEG_I>%d</SEG_I>\n", row.segNo);
        x.AppendFormat("<PART_NO>%s</PART_NO>\n", XmlEscape(row.partNo));
        x.AppendFormat("<PART_MAT>%s</PART_MAT>\n", MaterialName(row.material));
        x.AppendFormat("<PART_TYPE>%d</PART_TYPE>\n", int(row.kind));
        x.AppendFormat("<PART_SPEC>%s</PART_SPEC>\n", XmlEscape(row.sizeText));
        x.AppendFormat("<PART_WIDE>%.1f</PART_WIDE>\n", row.width);
        x.AppendFormat("<PART_THICK>%.1f</PART_THICK>\n", row.thick);
        x.AppendFormat("<PART_LENGTH>%.1f</PART_LENGTH>\n", row.length);
        x.AppendFormat("<PART_NUM>%d</PART_NUM>\n", row.count);
        if (row.kind == SUM_KIND_PLATE)
            x.AppendFormat("<PART_NETAREA>%.1f</PART_NETAREA>\n", row.area);
        x.AppendFormat("<PART_WEIGHT>%.2f</PART_WEIGHT>\n", row.weight);
        if (row.kind == SUM_KIND_PLATE)
            x.AppendFormat("<PART_NET_WEIGHT>%.2f</PART_NET_WEIGHT>\n", row.netWeight);
        x.AppendFormat("<PROCESS_WELD>%s</PROCESS_WELD>\n", TrueFalse(row.weld));
        x.AppendFormat("<PROCESS_HUOQU>%s</PROCESS_HUOQU>\n", TrueFalse(row.bent));
        x.AppendFormat("<PROCESS_CUTANGLE>%s</PROCESS_CUTANGLE>\n", TrueFalse(row.cutAngle));
        x.AppendFormat("<PROCESS_CUTBER>%s</PROCESS_CUTBER>\n", TrueFalse(row.cutBack));
        x.AppendFormat("<PROCESS_CUTROOT>%s</PROCESS_CUTROOT>\n", TrueFalse(row.clearRoot));
        x.AppendFormat("<PART_M16LSNUM>%d</PART_M16LSNUM>\n", row.lsCount[0]);
        x.AppendFormat("<PART_M20LSNUM>%d</PART_M20LSNUM>\n", row.lsCount[1]);
        x.AppendFormat("<PART_M24LSNUM>%d</PART_M24LSNUM>\n", row.lsCount[2]);
        x.AppendFormat("<PART_MXLSNUM>%d</PART_MXLSNUM>\n", row.lsCount[3]);
        if (row.kind == SUM_KIND_ANGLE) {
            x.AppendFormat("<PART_WING_ANGLE>%.1f</PART_WING_ANGLE>\n", row.wingAngle);
            x.AppendFormat("<PROCESS_KAIHE>%s</PROCESS_KAIHE>\n", OpenCloseText(row));
        }
        x.AppendFormat("<MEMO>%s</MEMO>\n", XmlEscape(row.notes));
        x += "</PART_RECORD>\n";
    }
    x += "</PART_SET>\n<MODULE_LIST>\n";
    for (const CModuleSumRec& module : summary.Modules()) {
        CString parts;
        for (size_t i = 0; i < module.parts.size(); ++i)
            parts.AppendFormat(i == 0 ? "%d,%d" : ";%d,%d", module.parts[i].serial, module.parts[i].count);
        x += "<MODULE_INSTANCE>\n";
        x.AppendFormat("<MODULE_NAME>%s</MODULE_NAME>\n", XmlEscape(module.name));
        x.AppendFormat("<MODULE_NO>%d</MODULE_NO>\n", module.number);
        x.AppendFormat("<PART_LIST>%s</PART_LIST>\n", parts);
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

void OnTextLsTable(CTower& tower, const std::filesystem::path& docPath)
{
    WriteTableCommand(
        tower, true, false, [](CMatSummary& s) { s.SortLsRows(); },
        CFileDialogRecord(false, "文本螺栓表数据文件(*.lsb)|*.lsb||", "lsb", "ls"), docPath, FormatTextLsTable,
        TextEncoding::cp936);
}

void OnXmlMatTable(CTower& tower, const std::filesystem::path& docPath)
{
    WriteTableCommand(
        tower, false, true, [](CMatSummary& s) { s.SortPartRows(0, false); },
        CFileDialogRecord(false, "XML材料表数据文件(*.xml)|*.xml||", "xml", "part"), docPath,
        [&tower](const CMatSummary& s) { return FormatXmlMatTable(s, tower); }, TextEncoding::utf8);
}
