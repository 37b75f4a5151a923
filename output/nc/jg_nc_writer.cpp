// Rendering the template lines of an angle NC driver: markers, fields, the two print modes and
// the hole sections of a part file. Checked byte for byte against layouts built by hand in
// tests/output/nc/jg_nc_writer_test.cpp.
#include "output/nc/jg_nc_writer.h"

#include "model/tower/steel_grade.h"

#include "platform/codepage.h"
#include "output/nc/nc_markers.h"
#include "output/nc/nc_text.h"
#include "platform/files.h"
#include "model/tower/part_size.h"

#include <algorithm>
#include <cctype>
#include <cfloat>
#include <climits>
#include <cmath>
#include <cstdint>
#include <cstdio>
#include <cstring>

using nctext::LeadingInt;
using nctext::SameNoCase;

namespace {

// A value plus 0.5 truncated toward zero, as the machine's integers take it; kept within 64 bits.
int64_t RoundedInt(double value)
{
    // Positive values round half up, 2.5 giving 3; a negative one moves toward zero instead, so
    // -2.6 becomes -2.1 and then -2.
    const double v = value + 0.5;
    if (!std::isfinite(v))
        return 0;
    // This lies just below 2^63 (about 9.22e18), so the cast cannot overflow, which would be
    // undefined behaviour.
    constexpr double kLimit = 9.0e18;
    return static_cast<int64_t>(std::trunc(std::fmax(-kLimit, std::fmin(kLimit, v))));
}

// Writes the low byte first whatever the host's byte order, and drops bits above the field
// silently: 300 in two bytes is 2C 01, while 70000 comes out as 4464.
void PutLe(std::string& out, uint64_t bits, int bytes)
{
    for (int i = 0; i < bytes; ++i)
        out += static_cast<char>((bits >> (8 * i)) & 0xFF);
}

std::string Printf(const char* format, double value)
{
    char buffer[512];
    const int n = std::snprintf(buffer, sizeof buffer, format, value);
    // snprintf returns the length the full text needs without its terminator, so a result equal to
    // the buffer size has already been cut and takes the second pass.
    if (n >= 0 && static_cast<size_t>(n) < sizeof buffer)
        return std::string(buffer, static_cast<size_t>(n));
    std::string big(static_cast<size_t>(n) + 1, '\0');
    std::snprintf(big.data(), big.size(), format, value);
    big.resize(static_cast<size_t>(n));
    return big;
}

// A UTF-8 text of the model in the machine's code page; characters it lacks pass unchanged.
std::string MachineText(const CString& text)
{
    // The fallback covers the whole text: when the conversion yields no value, the model's own
    // bytes go out as they are.
    return TryUtf8ToCp936(text.View()).value_or(text.Str());
}

} // namespace

CString CutNumberPrefix(const CString& text)
{
    try {
        return CutToCp936Bytes(text.View(), CJgNcWriter::kPrefixMax);
    } catch (...) {
        // A character the machine's code page lacks: cut by characters.
        size_t n = 0, chars = 0;
        // Steps over one lead byte and then its continuation bytes (10xxxxxx), so a character is
        // never split. Here the limit counts characters: five of three bytes each give n = 15.
        while (n < text.View().size() && chars < CJgNcWriter::kPrefixMax) {
            ++n;
            while (n < text.View().size() && (static_cast<unsigned char>(text.View()[n]) & 0xC0) == 0x80)
                ++n;
            ++chars;
        }
        return text.Left(static_cast<int>(n));
    }
}

std::filesystem::path CJgNcWriter::PartFilePath(const std::filesystem::path& base) const
{
    std::filesystem::path path = base;
    // The extension is appended, not replaced, so a dot inside the base name survives: "A1.5"
    // becomes "A1.5.dat".
    if (!driver.fileExtension.empty())
        path += "." + driver.fileExtension;
    return path;
}

// Tries a position against the holes of both legs and moves it on by 50 at each conflict. A hole
// at 150 blocks 100 (window 80 to 180) and 150 (130 to 230), so the stamp goes to 200. The holes
// need not be sorted.
double CJgNcWriter::MarkPos() const
{
    // Each hole blocks at most two steps of the stamp, so the passes end; the bound guards
    // positions where adding 50 no longer changes the value.
    double pos = 100.0;
    const size_t maxMoves = 2 * (holesX.size() + holesY.size()) + 1;
    size_t moves = 0;
    // Any move calls for another full pass, because a hole already checked may lie in the window
    // of the new position.
    for (bool moved = true; moved && moves <= maxMoves;) {
        moved = false;
        for (const std::vector<f3dCircle>* leg : { &holesX, &holesY }) {
            for (const f3dCircle& hole : *leg) {
                // Both ends are open: with pos at 100, a hole at exactly 80 or 180 does not block
                // it.
                if (pos - 20.0 < hole.centre.x && pos + 80.0 > hole.centre.x) {
                    pos += 50.0;
                    moved = true;
                    ++moves;
                }
            }
        }
    }
    return pos;
}

// Sorting, prefix and mode are settled before the first record because WriteRecord and WriteField
// read them from the object. All three changes stay in the writer after the call.
std::string CJgNcWriter::RenderPartFile(const CString& numberPrefix)
{
    // Bubble sort along the angle: only a strictly greater position swaps, so holes at one
    // position keep their order.
    for (std::vector<f3dCircle>* leg : { &holesX, &holesY }) {
        for (bool swapped = true; swapped;) {
            swapped = false;
            for (size_t i = 0; i + 1 < leg->size(); ++i) {
                if ((*leg)[i].centre.x > (*leg)[i + 1].centre.x) {
                    std::swap((*leg)[i], (*leg)[i + 1]);
                    swapped = true;
                }
            }
        }
    }
    prefix = CutNumberPrefix(numberPrefix);
    m_mode = driver.printMode;

    std::string out;
    const std::vector<std::string>& lines = driver.recordLines;
    for (size_t i = 0; i < lines.size();) {
        const std::vector<f3dCircle>* section = nullptr;
        const char* closing = nullptr;
        // The form with the slash opens a section and the one without it closes it. Neither line
        // is rendered itself.
        if (SameNoCase(lines[i], "</WING_X_HOLE>")) {
            section = &holesX;
            closing = "<WING_X_HOLE>";
        } else if (SameNoCase(lines[i], "</WING_Y_HOLE>")) {
            section = &holesY;
            closing = "<WING_Y_HOLE>";
        }
        if (!section) {
            WriteRecord(out, lines[i], nullptr);
            ++i;
            continue;
        }
        size_t end = i + 1;
        // Without a closing line, end stops at the size of the template, so the section takes all
        // the remaining lines and the outer loop then finishes.
        while (end < lines.size() && !SameNoCase(lines[end], closing))
            ++end;
        // The whole body is rendered for one hole before the next: three holes and two body lines
        // give six records, and a leg without holes gives none.
        for (const f3dCircle& hole : *section)
            for (size_t k = i + 1; k < end; ++k)
                WriteRecord(out, lines[k], &hole);
        i = end + 1;
    }
    return out;
}

int CJgNcWriter::WriteNcFile(const std::filesystem::path& base, const CString& numberPrefix, std::string* error)
{
    // The bytes are complete in memory before the file is written, so an exception while rendering
    // leaves the disk untouched.
    const std::string bytes = RenderPartFile(numberPrefix);
    return WriteFileAtomically(PartFilePath(base), bytes, error) ? 1 : 0;
}

void CJgNcWriter::WriteRecord(std::string& out, std::string_view line, const f3dCircle* hole) const
{
    struct Record : CNcMarkerVisitor {
        const CJgNcWriter& writer;
        std::string& out;
        const f3dCircle* hole;
        const bool text;
        std::string type, width; // of the line: a field without a type part keeps the last width

        Record(const CJgNcWriter& w, std::string& o, const f3dCircle* h)
            : writer(w), out(o), hole(h), text(w.m_mode == NcPrintMode::Text)
        {
        }
        void Put(char c)
        {
            if (text && c == '\n')
                out += "\r\n";
            else
                out += c;
        }
        void Literal(char c) override { Put(c); }
        void LineBreak() override { Put('\n'); }
        void FieldOpened() override { type.clear(); }
        void Field(std::string_view field) override
        {
            // The key stands first: the field less its type part ("$type$" or "$type@width$").
            long long keyLen = static_cast<long long>(field.size());
            // The field still contains its type part, so the lengths of its pieces and separators
            // come off: "LENGTH$CHAR@8$" has 14 bytes, less 4 + 2 for the type and 1 + 1 for the
            // width, which leaves the 6 of "LENGTH".
            if (!type.empty())
                keyLen -= static_cast<long long>(type.size()) + 2 + (width.empty() ? 0 : static_cast<long long>(width.size()) + 1);
            // A width kept from an earlier field can push the length below zero; unclamped, that
            // would turn into a huge size_t.
            keyLen = std::max(0LL, std::min(keyLen, static_cast<long long>(field.size())));
            const std::string_view key = field.substr(0, std::min<size_t>(static_cast<size_t>(keyLen), kKeyMax));
            writer.WriteField(out, key, std::string_view(type).substr(0, kKeyMax), std::string_view(width).substr(0, kKeyMax),
                              hole);
        }
        void TypePart(std::string_view part) override
        {
            // "CHAR@8" sets type CHAR and width 8; a type part without '@' also clears the width,
            // so an earlier one no longer applies.
            if (const size_t at = part.find('@'); at != std::string_view::npos) {
                type = part.substr(0, at);
                width = part.substr(at + 1);
            } else {
                type = part;
                width.clear();
            }
        }
    } record(*this, out, hole);
    WalkNcMarkers(line, record);
    // Only text records get a line end; binary records follow each other with no separator.
    if (record.text)
        record.Put('\n');
}

// Matches the key without regard to case; a key that is not listed here writes nothing and raises
// no error.
void CJgNcWriter::WriteField(std::string& out, std::string_view key, std::string_view type, std::string_view width,
                             const f3dCircle* hole) const
{
    const bool text = m_mode == NcPrintMode::Text;
    auto put = [&](std::string_view bytes) {
        for (char c : bytes) {
            if (text && c == '\n')
                out += "\r\n";
            else
                out += c;
        }
    };
    // Exactly `width` bytes, cut or filled; the text alone without a width.
    auto padded = [&](const std::string& value, char pad) {
        if (width.empty()) {
            put(value);
            return;
        }
        // With width 5, "A3F" gains two pad bytes; with width 2 it is cut to "A3". Widths above
        // kWidthMax count as 100.
        const size_t n = static_cast<size_t>(std::clamp<long long>(LeadingInt(width), 0, kWidthMax));
        std::string field = value.substr(0, n);
        field.resize(n, pad);
        put(field);
    };
    if (SameNoCase(key, "BYTE")) {
        // The byte's value stands in the type part. It passes through put, so a 10 becomes CR LF
        // in text mode and stays a single byte in binary.
        put(std::string(1, static_cast<char>(LeadingInt(type) & 0xFF)));
    } else if (SameNoCase(key, "LENGTH")) {
        WriteNumber(out, length, type, width, ' ');
    } else if (SameNoCase(key, "WING_WIDE")) {
        WriteNumber(out, wingWide, type, width, ' ');
    } else if (SameNoCase(key, "WING_THICK")) {
        WriteNumber(out, wingThick, type, width, ' ');
    } else if (SameNoCase(key, "MATERIAL")) {
        const char grade = SteelGradeOf(material).letter;
        // Any letter other than S and G takes the Q345 code.
        const std::string& code = grade == 'S' ? driver.q235Code : grade == 'G' ? driver.q390Code : driver.q345Code;
        // Text mode ignores type and width. In binary both integer types take two bytes here,
        // whereas WriteNumber gives INTEGER four.
        if (text)
            put(code);
        else if (SameNoCase(type, "SHORT") || SameNoCase(type, "INTEGER"))
            PutLe(out, static_cast<uint64_t>(LeadingInt(code)), 2);
        else
            padded(code, ' ');
    } else if (SameNoCase(key, "PART_NO")) {
        // Prefix and number are converted separately, so a failed conversion of one does not
        // affect the other.
        const std::string number = MachineText(prefix) + MachineText(partNo);
        if (text)
            put(number);
        else
            padded(number, ' ');
    } else if (SameNoCase(key, "HOLE_HEAD")) {
        // Holes are read only inside hole sections; elsewhere the field writes nothing.
        if (!hole)
            return;
        for (const CJgNcHoleCode& code : driver.holeCodes) {
            // The difference must stay below 1 mm: a 20 mm bolt matches an entry of 20 but not one
            // of 21. Without a match nothing is written.
            if (std::fabs(code.diameter - 2 * hole->radius) < 1.0) {
                put(code.code);
                break;
            }
        }
    } else if (SameNoCase(key, "JG_GUIGE")) {
        // A wing of 100 by 8 gives "L100*8". Unlike MATERIAL and PART_NO, this field honours its
        // width in text mode too.
        std::string size = "L";
        size += Printf("%.0f", wingWide);
        size += '*';
        size += Printf("%.0f", wingThick);
        padded(size, ' ');
    } else if (SameNoCase(key, "HOLE_G_POS")) {
        if (hole)
            WriteHolePosition(out, hole->centre.y, type, width);
    } else if (SameNoCase(key, "HOLE_LEN_POS")) {
        if (hole)
            WriteHolePosition(out, hole->centre.x, type, width);
    } else if (SameNoCase(key, "MARK_POS")) {
        WriteNumber(out, MarkPos(), type, width, '\0');
    }
}

// A hole's position printed with a decimal is the one the part drawing and the process card
// print (HolePosition); whole numbers and the binary forms take the value as it is.
void CJgNcWriter::WriteHolePosition(std::string& out, double value, std::string_view type, std::string_view width) const
{
    // In text mode every type but SHORT and INTEGER prints with a decimal, FLOAT and DOUBLE
    // included, so this test has to agree with the one in WriteNumber.
    const bool decimal = m_mode == NcPrintMode::Text && !SameNoCase(type, "SHORT") && !SameNoCase(type, "INTEGER");
    WriteNumber(out, decimal ? HolePosition(value) : value, type, width, '\0');
}

void CJgNcWriter::WriteNumber(std::string& out, double value, std::string_view type, std::string_view width,
                              char pad) const
{
    // Here the type only chooses the decimals, and width and pad are ignored. Rounding is
    // printf's, so -2.6 prints as -3 although RoundedInt yields -2 for the binary forms.
    if (m_mode == NcPrintMode::Text) {
        const bool whole = SameNoCase(type, "SHORT") || SameNoCase(type, "INTEGER");
        out += Printf(whole ? "%.0f" : "%.1f", value);
        return;
    }
    if (SameNoCase(type, "SHORT")) {
        PutLe(out, static_cast<uint64_t>(RoundedInt(value)), 2);
    } else if (SameNoCase(type, "INTEGER")) {
        PutLe(out, static_cast<uint64_t>(RoundedInt(value)), 4);
    } else if (SameNoCase(type, "FLOAT")) {
        // Narrowing a finite double beyond FLT_MAX is undefined, so such a value becomes the
        // infinity of its sign; NaN and infinities are converted directly.
        float f = value > 0 ? INFINITY : -INFINITY;
        if (!std::isfinite(value) || std::fabs(value) <= FLT_MAX)
            f = static_cast<float>(value);
        uint32_t bits;
        std::memcpy(&bits, &f, 4);
        PutLe(out, bits, 4);
    } else if (SameNoCase(type, "DOUBLE")) {
        uint64_t bits;
        std::memcpy(&bits, &value, 8);
        PutLe(out, bits, 8);
    } else {
        std::string digits = Printf("%.0f", value);
        if (!width.empty()) {
            const size_t n = static_cast<size_t>(std::clamp<long long>(LeadingInt(width), 0, kWidthMax));
            // Keeps the leading digits when the width is too small, 12345 in width 3 giving "123",
            // and otherwise fills on the right with pad.
            digits.resize(n, pad);
        }
        out += digits;
    }
}
