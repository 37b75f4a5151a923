// Reading and writing the angle gauge, angle size and bolt size library files.
#include "model/library/library_files.h"

#include "model/library/library_tables.h"
#include "model/library/library_text_scan.h"
#include "platform/files.h"
#include "platform/text.h"
#include "platform/ui.h"

#include <cstdio>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <memory>
#include <optional>
#include <sstream>
#include <string>

namespace {

const char kDamaged[] = "此文件已被破坏";
const char kBadGauge[] = "数据文件中的准距不合法,导入失败";
// Library files hold at most 100 short lines; anything far larger is not one of them.
constexpr std::streamoff kMaxLibraryFileSize = 1 << 20;

void ShowLibraryMessage(const CString& text) { ShowMessage(text, MB_OK); }

// The whole file, or nothing when it cannot be opened; *tooLarge (with an empty text) when it is
// far larger than any library file, which the caller reports as damaged.
std::optional<std::string> ReadLibraryText(const char* fileName, bool* tooLarge)
{
    *tooLarge = false;
    // A folder or a device opens as a stream too, but is no file to read.
    std::error_code ec;
    if (!std::filesystem::is_regular_file(fileName, ec))
        return std::nullopt;
    std::ifstream in(fileName, std::ios::binary);
    if (!in)
        return std::nullopt;
    in.seekg(0, std::ios::end);
    std::streamoff size = in.tellg();
    in.seekg(0, std::ios::beg);
    if (size < 0 || size > kMaxLibraryFileSize) {
        *tooLarge = true;
        return std::string();
    }
    std::string text(static_cast<size_t>(size), '\0');
    if (size > 0 && !in.read(text.data(), size))
        return std::nullopt;
    return text;
}

// Lines end with carriage return and line feed on disk, as text mode wrote them.
void AppendLine(std::string* out, const CString& line)
{
    out->append(line.Str());
    out->append("\r\n");
}

bool WriteLibraryFile(const char* fileName, const std::string& content)
{
    return WriteFileAtomically(fileName, content);
}

// Reads the row count; shows the message and returns false when it is not a count the table
// can hold. A negative count marks a damaged file.
bool ReadRowCount(LibraryTextScanner& scan, int32_t* count, const char* tooManyText)
{
    if (!scan.ReadInt(count) || *count < 0) {
        ShowLibraryMessage(kDamaged);
        return false;
    }
    if (*count > kLibraryMaxRows) {
        ShowLibraryMessage(tooManyText);
        return false;
    }
    return true;
}

// ---- angle gauges (".jgg") ----

void WriteZhunJu(const char* fileName)
{
    std::string out;
    int count = JgZhunJuTbl.rowCount < kLibraryMaxRows ? JgZhunJuTbl.rowCount : kLibraryMaxRows;
    AppendLine(&out, FormatText("%d ", count));
    for (int i = 0; i < count; ++i) {
        const JgZhunJuRow& r = JgZhunJuTbl.rows[i];
        AppendLine(&out, FormatText("%d %d %d %d %d ", r.wingWide, r.g, r.g1, r.g2, r.g3));
    }
    if (!WriteLibraryFile(fileName, out))
        ShowLibraryMessage("打不开角钢准距文件,准距数据库将保持不变");
}

bool ParseZhunJu(const std::string& text, JgZhunJuTable* table)
{
    LibraryTextScanner scan(text);
    int32_t count = 0;
    if (!ReadRowCount(scan, &count, "系统只能同时处理100种角钢规格的准距"))
        return false;
    for (int i = 0; i < count; ++i) {
        int32_t v[5];
        for (int32_t& value : v) {
            if (!scan.ReadInt(&value)) {
                ShowLibraryMessage(kDamaged);
                return false;
            }
        }
        if (!(v[0] >= 40 && v[0] <= 200)) {
            ShowLibraryMessage(kDamaged);
            return false;
        }
        for (int k = 1; k < 5; ++k) {
            if (!(v[k] >= 0 && v[k] < v[0])) {
                ShowLibraryMessage(kBadGauge);
                return false;
            }
        }
        JgZhunJuRow& row = table->rows[i];
        row.wingWide = static_cast<uint16_t>(v[0]);
        row.g = static_cast<uint16_t>(v[1]);
        row.g1 = static_cast<uint16_t>(v[2]);
        row.g2 = static_cast<uint16_t>(v[3]);
        row.g3 = static_cast<uint16_t>(v[4]);
    }
    table->rowCount = static_cast<uint16_t>(count);
    return true;
}

// ---- angle sizes (".jgt") ----

void WriteJgGuiGe(const char* fileName)
{
    std::string out;
    int count = JgGuiGeTbl.rowCount < kLibraryMaxRows ? JgGuiGeTbl.rowCount : kLibraryMaxRows;
    if (count < 0)
        count = 0;
    AppendLine(&out, FormatText("%d ", count));
    for (int i = 0; i < count; ++i) {
        const JgGuiGeRow& r = JgGuiGeTbl.rows[i];
        AppendLine(&out, FormatText("%lf %lf %lf %lf ", r.wingWide, r.wingThick, r.innerR, r.unitWeight));
    }
    if (!WriteLibraryFile(fileName, out))
        ShowLibraryMessage("打不开角钢规格库文件,角钢规格库保持不变");
}

bool ParseJgGuiGe(const std::string& text, JgGuiGeTable* table)
{
    LibraryTextScanner scan(text);
    int32_t count = 0;
    if (!ReadRowCount(scan, &count, "系统只能同时处理100种角钢规格"))
        return false;
    for (int i = 0; i < count; ++i) {
        double v[4];
        for (double& value : v) {
            if (!scan.ReadDouble(&value)) {
                ShowLibraryMessage(kDamaged);
                return false;
            }
        }
        if (!(v[0] >= 40 && v[0] <= 200)) {
            ShowLibraryMessage(kDamaged);
            return false;
        }
        table->rows[i] = {v[0], v[1], v[2], v[3]};
    }
    // Every document weighs an angle by its row: a thickness, radius or weight that is no steel's
    // is refused with the row named, never taken to give 0 kg or less; a second row of one size
    // would never be read (the first one wins). Checked once the file has read whole, so that a
    // cut file is called damaged.
    for (int i = 0; i < count; ++i) {
        const JgGuiGeRow& r = table->rows[i];
        if (!(r.wingThick > 0 && r.wingThick < r.wingWide) || !(r.innerR >= 0 && r.innerR < r.wingWide)) {
            ShowLibraryMessage(FormatText("角钢规格库第%d行L%gX%g的肢厚或内圆弧半径不合法,导入失败", i + 1, r.wingWide, r.wingThick));
            return false;
        }
        if (!(r.unitWeight > 0 && r.unitWeight < r.wingWide)) {
            ShowLibraryMessage(FormatText("角钢规格库第%d行L%gX%g的理论重量%g不合法(应大于0),导入失败", i + 1, r.wingWide,
                                          r.wingThick, r.unitWeight));
            return false;
        }
        for (int k = 0; k < i; ++k) {
            if (table->rows[k].wingWide == r.wingWide && table->rows[k].wingThick == r.wingThick) {
                ShowLibraryMessage(FormatText("角钢规格库中L%gX%g有两行(第%d行和第%d行),导入失败", r.wingWide, r.wingThick,
                                              k + 1, i + 1));
                return false;
            }
        }
    }
    table->rowCount = count;
    return true;
}

// ---- bolt sizes (".lst") ----

// A bolt row as the file holds it.
CString LsRowText(const LsGuiGeRow& r)
{
    return FormatText("%.1f %4d %4d %4d %4d %4d %lf", r.grade, r.diameter, r.validLen, r.noThreadLen, r.gripMin,
        r.gripMax, r.weight);
}

// The longest row a bolt file's line takes whole: lines are read 99 characters at a time, the
// line feed among them.
constexpr size_t kLsRowMaxText = 98;

void WriteLsGuiGe(const char* fileName)
{
    std::string out;
    int count = LsGuiGeTbl.rowCount < kLibraryMaxRows ? LsGuiGeTbl.rowCount : kLibraryMaxRows;
    if (count < 0)
        count = 0;
    AppendLine(&out, FormatText("%d ", count));
    for (int i = 0; i < count; ++i) {
        AppendLine(&out, LsRowText(LsGuiGeTbl.rows[i]));
    }
    if (!WriteLibraryFile(fileName, out))
        ShowLibraryMessage("打不开螺栓规格库文件,螺栓规格库保持不变");
}

bool ParseLsRow(const std::string& line, LsGuiGeRow* row)
{
    LibraryTextScanner scan(line);
    LsGuiGeRow r = *row;
    if (!scan.ReadDouble(&r.grade) || !scan.ReadInt(&r.diameter) || !scan.ReadInt(&r.validLen) ||
        !scan.ReadInt(&r.noThreadLen) || !scan.ReadInt(&r.gripMin) || !scan.ReadInt(&r.gripMax) ||
        !scan.ReadDouble(&r.weight))
        return false;
    // A grade or weight that would be written back longer than a line (a number of sixty digits)
    // would read back as another row: such a row is damaged.
    if (static_cast<size_t>(LsRowText(r).GetLength()) > kLsRowMaxText)
        return false;
    // The name is cut to its field and always terminated, whatever the grade holds.
    std::snprintf(r.name, sizeof(r.name), "%.1fM%dX%d", r.grade, r.diameter, r.validLen);
    LsHeadSizeByDiameter(r.diameter, &r.headDiameter, &r.headHeight);
    *row = r;
    return true;
}

bool ParseLsGuiGe(const std::string& text, LsGuiGeTable* table)
{
    LibraryTextScanner scan(text);
    int32_t count = 0;
    // The bolt file shares the angle file's wording for too many rows.
    if (!ReadRowCount(scan, &count, "系统只能同时处理100种角钢规格"))
        return false;
    std::string line;
    scan.ReadLine(&line);  // the rest of the count line
    for (int i = 0; i < count; ++i) {
        if (!scan.ReadLine(&line) || !ParseLsRow(line, &table->rows[i])) {
            ShowLibraryMessage(kDamaged);
            return false;
        }
    }
    // Every bolt table weighs a bolt by its row: a weight that is no bolt's is refused with the row
    // named, and a second row of one size (never read: the first one wins) too. Checked once the
    // file has read whole, so that a cut file is called damaged.
    for (int i = 0; i < count; ++i) {
        const LsGuiGeRow& row = table->rows[i];
        if (!(row.weight > 0 && row.weight < 1e6)) {
            ShowLibraryMessage(FormatText("螺栓规格库第%d行M%dX%d的重量%g不合法(应大于0),导入失败", i + 1, row.diameter,
                                          row.validLen, row.weight));
            return false;
        }
        for (int k = 0; k < i; ++k) {
            if (table->rows[k].diameter == row.diameter && table->rows[k].validLen == row.validLen) {
                ShowLibraryMessage(FormatText("螺栓规格库中M%dX%d有两行(第%d行和第%d行),导入失败", row.diameter, row.validLen,
                                              k + 1, i + 1));
                return false;
            }
        }
    }
    table->rowCount = count;
    return true;
}

// Reads a file into a working copy of the live table and commits it only when the parse
// succeeded; every failure has shown its message by then.
template <class Table>
void ReadIntoTable(const char* fileName, Table* live, bool (*parse)(const std::string&, Table*),
                   const char* openFailedText)
{
    bool tooLarge = false;
    std::optional<std::string> text = ReadLibraryText(fileName, &tooLarge);
    if (!text) {
        ShowLibraryMessage(openFailedText);
        return;
    }
    if (tooLarge) {
        ShowLibraryMessage(kDamaged);
        return;
    }
    // The tables are large fixed arrays; the working copy lives on the heap.
    auto scratch = std::make_unique<Table>(*live);
    if (parse(*text, scratch.get()))
        *live = *scratch;
}

bool IsEmptyName(const char* fileName) { return fileName == nullptr || fileName[0] == '\0'; }

} // namespace

void ReadWriteZhunJuFile(const char* fileName, int write)
{
    if (!fileName)
        fileName = "";
    if (write)
        WriteZhunJu(fileName);
    else
        ReadIntoTable(fileName, &JgZhunJuTbl, &ParseZhunJu, "打不开角钢准距库,准距数据将缺省");
}

void ReadWriteJgGuiGeFile(const char* fileName, int write)
{
    if (IsEmptyName(fileName))
        return;
    if (write)
        WriteJgGuiGe(fileName);
    else
        ReadIntoTable(fileName, &JgGuiGeTbl, &ParseJgGuiGe, "打不开角钢规格库文件,角钢规格将缺省");
}

void ReadWriteLsGuiGeFile(const char* fileName, int write)
{
    if (IsEmptyName(fileName))
        return;
    if (write)
        WriteLsGuiGe(fileName);
    else
        ReadIntoTable(fileName, &LsGuiGeTbl, &ParseLsGuiGe, "打不开螺栓规格库文件,螺栓规格将缺省");
}
