// Pairs and records of a drawing file.
#include "cadhost/dxf/dxf_pairs.h"
#include "cadhost/dxf/dxf_text.h"

#include <dxflib/dl_dxf.h>

#include <cmath>
#include <limits>

namespace cad::dxf {

namespace {

// Turns a stream of text lines into code and value pairs, and these into records with typed
// look-ups. PairReader::Next takes two lines per pair and counts them for error messages;
// ReadRecord collects pairs until a code 0 and hands that one back through PushBack. A missing
// group yields the caller's fallback, while the typed look-ups reject a malformed number or handle
// with a DxfError that names its line.
constexpr unsigned kLongestLine = 4096;

std::string LineText(long line) { return "line " + std::to_string(line) + ": "; }

// The largest size a coordinate, length or factor of a drawing may have: far beyond any drawing
// (a tower drawn in millimetres spans some 1e5), and far enough below the largest double that
// extents and transforms of such numbers stay finite.
constexpr double kLargestNumber = 1e100;

} // namespace

bool PairReader::Next(Pair& pair)
{
    // A pair that was put back comes first and does not touch the line count, as its lines were
    // counted before.
    if (m_hasPushed) {
        m_hasPushed = false;
        pair = std::move(m_pushed);
        return true;
    }
    std::string code;
    // Blank lines between records are tolerated; the end of the input ends the pairs.
    do {
        // The end flag is set only once a read has hit the end, so peek is needed to notice that
        // nothing follows the last line.
        if (m_in.eof() || m_in.peek() == std::char_traits<char>::eof())
            return false;
        DL_Dxf::getStrippedLine(code, kLongestLine, m_in, true);
        ++m_line;
        // A failure before the end of the input means that the line did not fit the buffer.
        if (m_in.fail() && !m_in.eof())
            throw DxfError(LineText(m_line) + "the line is too long");
    } while (code.empty());
    auto number = ParseInt(code);
    if (!number || *number < 0 || *number > 1071)
        throw DxfError(LineText(m_line) + "a group code was expected, found \"" + code.substr(0, 40) + "\"");
    pair.code = static_cast<int>(*number);
    // The pair is known by the line of its value, which is read next.
    pair.line = m_line + 1;
    if (m_in.eof() || m_in.peek() == std::char_traits<char>::eof())
        throw DxfError(LineText(m_line) + "the file ends after a group code");
    // Unlike the code, the value keeps its surrounding blanks, which may belong to a text.
    DL_Dxf::getStrippedLine(pair.value, kLongestLine, m_in, false);
    ++m_line;
    if (m_in.fail() && !m_in.eof())
        throw DxfError(LineText(m_line) + "the line is too long");
    return true;
}

// There is room for one pair: a second call before Next would overwrite the first.
void PairReader::PushBack(Pair pair)
{
    m_pushed = std::move(pair);
    m_hasPushed = true;
}

Record ReadRecord(PairReader& reader, const Pair& start, bool utf8)
{
    Record record;
    record.type = start.value;
    record.utf8 = utf8;
    Pair pair;
    while (reader.Next(pair)) {
        // This pair opens the next record or ends the section, so the caller must see it again.
        if (pair.code == 0) {
            reader.PushBack(std::move(pair));
            break;
        }
        record.pairs.push_back(std::move(pair));
    }
    return record;
}

const Pair* Record::Find(int code, int nth) const
{
    // The count drops only on a matching code, so nth = 1 finds the second such pair. The pointer
    // is good until the pairs change.
    for (const Pair& pair : pairs)
        if (pair.code == code && nth-- == 0)
            return &pair;
    return nullptr;
}

std::string Record::Decode(const Pair& pair) const { return DecodeText(pair.value, !utf8); }

double Record::RealOf(const Pair& pair) const
{
    auto value = ParseReal(pair.value);
    // Text that is no number and a number too large to hold get different messages; 1e200 parses
    // but fails the limit below.
    if (!value && !IsNumberOutOfRange(pair.value))
        throw DxfError(LineText(pair.line) + "a number was expected for group " + std::to_string(pair.code) + ", found \""
            + pair.value.substr(0, 40) + "\"");
    if (!value || std::fabs(*value) > kLargestNumber)
        throw DxfError(LineText(pair.line) + "the number " + pair.value.substr(0, 40) + " of group " + std::to_string(pair.code)
            + " is out of range (a drawing holds numbers up to 1e100 either way)");
    return *value;
}

long long Record::IntOf(const Pair& pair) const
{
    auto value = ParseInt(pair.value);
    if (!value && !IsNumberOutOfRange(pair.value))
        throw DxfError(LineText(pair.line) + "a whole number was expected for group " + std::to_string(pair.code)
            + ", found \"" + pair.value.substr(0, 40) + "\"");
    // Callers cast the result to int, which is lossless because of this check.
    if (!value || *value < std::numeric_limits<int>::min() || *value > std::numeric_limits<int>::max())
        throw DxfError(LineText(pair.line) + "the number " + pair.value.substr(0, 40) + " of group " + std::to_string(pair.code)
            + " is out of range (a whole number of a drawing lies between -2147483648 and 2147483647)");
    return *value;
}

std::string Record::Text(int code, const std::string& fallback) const
{
    const Pair* pair = Find(code);
    return pair ? Decode(*pair) : fallback;
}

double Record::Real(int code, double fallback) const
{
    const Pair* pair = Find(code);
    return pair ? RealOf(*pair) : fallback;
}

long long Record::Int(int code, long long fallback) const
{
    const Pair* pair = Find(code);
    return pair ? IntOf(*pair) : fallback;
}

// Each coordinate falls back on its own, so a point without a Z group keeps the fallback's Z.
Point3 Record::Point(int code, Point3 fallback) const
{
    return { Real(code, fallback.x), Real(code + 10, fallback.y), Real(code + 20, fallback.z) };
}

Handle Record::HandleOf(int code) const
{
    const Pair* pair = Find(code);
    if (!pair)
        return 0;
    auto handle = ParseHandle(pair->value);
    if (!handle)
        throw DxfError(LineText(pair->line) + "a handle was expected for group " + std::to_string(code));
    return *handle;
}

// The groups opened by a 102 pair starting with "{" can hold 330 pairs of their own, which name
// other objects. A missing or unreadable owner gives 0 instead of an error, unlike HandleOf.
Handle Record::Owner() const
{
    bool inGroup = false;
    for (const Pair& pair : pairs) {
        if (pair.code == 102)
            inGroup = !pair.value.empty() && pair.value[0] == '{';
        else if (pair.code == 330 && !inGroup)
            return ParseHandle(pair.value).value_or(0);
        else if (pair.code == 100 && !inGroup)
            break; // the owner stands before the first subclass
    }
    return 0;
}

Handle Record::ExtDictionary() const
{
    bool inDictionary = false;
    // Each 102 pair sets the flag anew, so the closing one ends the group.
    for (const Pair& pair : pairs) {
        if (pair.code == 102)
            inDictionary = pair.value == "{ACAD_XDICTIONARY";
        else if (pair.code == 360 && inDictionary)
            return ParseHandle(pair.value).value_or(0);
    }
    return 0;
}

} // namespace cad::dxf
