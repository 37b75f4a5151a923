// Small shared utilities: number lists, folder making, mirror and quadrant numbers, bolt diameters and angle
// size texts.
#include "model/base/utilities.h"

#include "model/base/c_scan.h"

#include <cmath>
#include <cstdint>
#include <cstring>
#include <filesystem>
#include <string>
#include <string_view>
#include <system_error>
#include <vector>

namespace {

// The one number list of ParseNumList and the position of its walk.
struct NumList {
    std::vector<int> numbers;
    size_t next = 0;
};

NumList& TheNumList()
{
    static NumList list;
    return list;
}

void AppendNumber(std::vector<int>& numbers, int64_t value)
{
    if (numbers.size() < static_cast<size_t>(kNumListMaxCount))
        numbers.push_back(static_cast<int>(value));
}

// atoi: blanks, a sign and digits; 0 when no number starts the text.
int AtoI(std::string_view text)
{
    TextCharSource in(text);
    int value = 0;
    ScanInt(in, &value);
    return value;
}

void AppendPiece(std::vector<int>& numbers, std::string piece)
{
    size_t dash = piece.find('-');
    if (dash == std::string::npos) {
        AppendNumber(numbers, AtoI(piece));
        return;
    }
    // "%d%d" with the first '-' made a blank.
    piece[dash] = ' ';
    TextCharSource in(piece);
    int low = 0;
    int high = 0;
    if (ScanInt(in, &low) != ScanStatus::ok)
        return;
    if (ScanInt(in, &high) != ScanStatus::ok) {
        AppendNumber(numbers, low); // "5-": no upper end, the range is its lower end alone
        return;
    }
    for (int64_t n = low; n <= high && numbers.size() < static_cast<size_t>(kNumListMaxCount); ++n)
        AppendNumber(numbers, n);
}

} // namespace

int ParseNumList(const char* text)
{
    NumList& list = TheNumList();
    if (text) {
        list.numbers.clear();
        list.next = 0;
        std::string_view rest(text);
        while (!rest.empty()) {
            size_t cut = rest.find_first_of(",\n");
            std::string_view piece = rest.substr(0, cut);
            // Empty pieces (",,", a trailing ',') hold no number, as with strtok; nor do pieces of
            // blanks only, such as the carriage return left by a CR LF line end.
            if (piece.find_first_not_of(" \t\r\v\f") != std::string_view::npos)
                AppendPiece(list.numbers, std::string(piece));
            if (cut == std::string_view::npos)
                break;
            rest.remove_prefix(cut + 1);
        }
    }
    if (list.next >= list.numbers.size())
        return 0;
    return list.numbers[list.next++];
}

int MakeDirPath(const char* path)
{
    if (!path || !*path)
        return 0;
    std::string_view text(path);
    std::vector<std::string_view> pieces;
    size_t start = 0;
    while (start <= text.size()) {
        size_t cut = text.find_first_of("/\\", start);
        if (cut == std::string_view::npos)
            cut = text.size();
        if (cut > start)
            pieces.push_back(text.substr(start, cut - start));
        start = cut + 1;
    }
    std::filesystem::path folder;
    size_t first = 0;
    if (text.front() == '/' || text.front() == '\\') {
        folder = "/";
    } else if (!pieces.empty() && pieces[0].size() == 2 && pieces[0][1] == ':') {
        folder = "/"; // a drive of the other platform: its root is ours
        first = 1;
    }
    if (first >= pieces.size())
        return std::filesystem::is_directory(folder.empty() ? std::filesystem::path(".") : folder) ? 1 : 0;
    for (size_t i = first; i < pieces.size(); ++i) {
        folder /= std::string(pieces[i]);
        std::error_code ec;
        std::filesystem::create_directory(folder, ec);
        if (!std::filesystem::is_directory(folder, ec))
            return 0;
    }
    return 1;
}

bool IsMaxAbsValue(double a, double b, double c, double d)
{
    double aa = std::fabs(a);
    return aa - std::fabs(b) >= -1e-9 && aa - std::fabs(c) >= -1e-9 && aa - std::fabs(d) >= -1e-9;
}

void SwapInt(int& a, int& b)
{
    int t = a;
    a = b;
    b = t;
}

int MirQuadNo(int q, int mirType)
{
    switch (mirType) {
    case 0:
        return 5 - q;
    case 1:
        return q < 3 ? 3 - q : 7 - q;
    case 2:
        return q % 2 != 0 ? 4 - q : 6 - q;
    default:
        return q;
    }
}

int MirPosPara(f3dPoint& out, const f3dPoint& point, int mirType)
{
    if (mirType < 1 || mirType > 3)
        return 0;
    f3dPoint mirrored = point;
    if (mirType == 1 || mirType == 3)
        mirrored.x = -point.x;
    if (mirType == 2 || mirType == 3)
        mirrored.y = -point.y;
    out = mirrored;
    return 1;
}

int CalQuadPoint(f3dPoint& out, const f3dPoint& point, int viewType)
{
    f3dPoint turned = point;
    if (viewType == 1 || viewType == 2) {
        turned.x = point.y;
        turned.y = -point.x;
    } else if (viewType == 3 || viewType == 4) {
        turned.x = -point.y;
        turned.y = point.x;
    } else {
        return 0;
    }
    out = turned;
    return 1;
}

int SelLsDByWingWide(double wingWide)
{
    if (wingWide < 63)
        return 16;
    if (wingWide < 140)
        return 20;
    return 24;
}

char ParseGuiGeText(const char* text, double& wingWide, double& wingThick)
{
    if (!text)
        return 0;
    // "%lf%c%lf%c": the characters are taken as they come, blanks included.
    TextCharSource in(text);
    if (ScanDouble(in, &wingWide) != ScanStatus::ok)
        return 0;
    if (in.Get() == EOF)
        return 0;
    if (ScanDouble(in, &wingThick) != ScanStatus::ok)
        return 0;
    int mark = in.Get();
    if (mark == EOF)
        return 0;
    if (mark >= 'a' && mark <= 'z')
        mark -= 'a' - 'A';
    return static_cast<char>(mark);
}

char ParseJgGuiGe(const char* sizeText, double& wingWide, double& wingThick)
{
    if (!sizeText)
        return 0;
    std::string cut(sizeText, strnlen(sizeText, 99));
    return ParseGuiGeText(cut.c_str(), wingWide, wingThick);
}
