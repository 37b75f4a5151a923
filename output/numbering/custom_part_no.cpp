// Custom numbering from a process file: reading its records, counting the numbers, applying them.
#include "output/numbering/custom_part_no.h"

#include "model/tower/tower.h"
#include "platform/file_dialog.h"
#include "platform/textfile.h"
#include "platform/ui.h"

#include <cerrno>
#include <climits>
#include <cstdlib>
#include <map>

namespace {

// A hexadecimal handle with leading blanks; 0 when the token is no such number.
uint32_t ParseHandle(CString token)
{
    token.TrimLeft();
    if (token.IsEmpty() || token[0] == '-' || token[0] == '+')
        return 0;
    errno = 0;
    char* end = nullptr;
    const unsigned long long value = std::strtoull(token.GetString(), &end, 16);
    if (end == token.GetString() || errno != 0 || value > UINT32_MAX)
        return 0;
    return static_cast<uint32_t>(value);
}

int32_t ParseSegNo(CString token)
{
    token.Trim();
    errno = 0;
    char* end = nullptr;
    const long long value = std::strtoll(token.GetString(), &end, 10);
    if (end == token.GetString() || errno != 0 || value < INT32_MIN || value > INT32_MAX)
        return 0;
    return static_cast<int32_t>(value);
}

// The number as a part number field keeps it: at most 15 bytes of code page 936.
CString FieldPartNo(const CString& text)
{
    char field[TextFieldRoom(kPartNoWidth)] = {};
    StorePartNo(field, sizeof(field), text);
    return CString(field);
}

// The first character of a kind token; a missing token, or one that does not start with a
// printable ASCII letter, gives the fallback (which the record is written back with).
char KindLetter(const std::vector<CString>& tokens, size_t i, char fallback)
{
    if (i >= tokens.size() || tokens[i].IsEmpty())
        return fallback;
    const char c = tokens[i][0];
    return c > ' ' && c < 0x7F ? c : fallback;
}

} // namespace

std::vector<PART_NO_RECORD> ParsePartNoRecords(const CString& text)
{
    std::vector<PART_NO_RECORD> records;
    const std::vector<CString> lines = SplitLines(text);
    for (size_t i = 2; i < lines.size(); ++i) {
        const std::string& whole = lines[i].Str();
        const CString line(whole.substr(0, Utf8CharBoundary(whole, kPartNoLineMax)));
        std::vector<CString> tokens;
        int pos = 0;
        for (CString token = line.Tokenize(",\t\n", pos); pos >= 0; token = line.Tokenize(",\t\n", pos))
            tokens.push_back(token);
        if (tokens.empty())
            continue;
        PART_NO_RECORD record;
        record.handle = ParseHandle(tokens[0]);
        if (tokens.size() > 1)
            record.segNo = ParseSegNo(tokens[1]);
        record.partKind = KindLetter(tokens, 2, '?');
        record.noKind = KindLetter(tokens, 3, 'R');
        if (tokens.size() > 4)
            record.partNo = FieldPartNo(tokens[4]);
        records.push_back(std::move(record));
    }
    return records;
}

void NumberPartNoRecords(CTower& tower, std::vector<PART_NO_RECORD>& records)
{
    std::vector<CString>& reserved = ReservedPartNos();
    reserved.clear();
    auto reserve = [&reserved](const CString& no) {
        if (!no.IsEmpty() && !IsPartNoUsed(no))
            reserved.push_back(no);
    };
    for (CSupplementPart& extra : tower.SupplementPart)
        reserve(CString(extra.sPartNo));
    for (const PART_NO_RECORD& record : records) {
        if (record.noKind == 'S')
            reserve(record.partNo);
    }
    std::map<int32_t, int32_t> serials; // the next serial of each segment
    CString current;
    for (PART_NO_RECORD& record : records) {
        if (record.noKind == 'N') {
            auto it = serials.try_emplace(record.segNo, 1).first;
            current = NextNewPartNo(record.segNo, it->second);
        } else if (record.noKind == 'S') {
            current = record.partNo;
        }
        record.partNo = FieldPartNo(current);
    }
}

int ApplyPartNoRecords(CTower& tower, const std::vector<PART_NO_RECORD>& records)
{
    int numbered = 0;
    for (const PART_NO_RECORD& record : records) {
        if (record.partKind == 'L') {
            if (CJgPart* jg = tower.Jg.FromHandle(record.handle)) {
                StorePartNo(jg->partNo, sizeof(jg->partNo), record.partNo);
                ++numbered;
            } else if (CHuoQuJgPart* bent = tower.HuoQuJg.FromHandle(record.handle)) {
                bent->SetPartNo(record.partNo);
                ++numbered;
            }
        } else if (record.partKind == '-') {
            if (CPlankPart* plate = tower.Plank.FromHandle(record.handle)) {
                StorePartNo(plate->partNo, sizeof(plate->partNo), record.partNo);
                ++numbered;
            }
        }
    }
    return numbered;
}

bool OnCustomPartNo(CTower& tower)
{
    CFileDialogRecord dlg(true, kPartNoFileFilter, "no", "vek");
    std::optional<std::filesystem::path> path = ChooseFile(dlg);
    if (!path)
        return false;
    CString text;
    std::string error;
    if (!ReadTextFile(*path, text, &error)) {
        ShowMessage(FormatText("无法读取编号过程文件%s:%s", path->string(), error), MB_OK | MB_ICONWARNING);
        return false;
    }
    std::vector<PART_NO_RECORD> records = ParsePartNoRecords(text);
    NumberPartNoRecords(tower, records);
    // The file is rewritten before any part changes, so a file that cannot be written leaves the
    // model as it was.
    if (!WritePartNoFile(*path, records, &error)) {
        ShowMessage(FormatText("编号过程文件%s写入失败:%s", path->string(), error), MB_OK | MB_ICONWARNING);
        return false;
    }
    if (ApplyPartNoRecords(tower, records) == 0)
        return false;
    tower.SetModified();
    return true;
}
