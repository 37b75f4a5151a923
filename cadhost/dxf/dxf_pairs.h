// The group-code/value pairs of a drawing file, read through dxflib's line reader, and the
// records ("0 LINE" up to the next 0) the reader builds objects from.
#pragma once

#include "cadhost/sdk/cad_geometry.h"
#include "cadhost/sdk/cad_objects.h"

#include <istream>
#include <stdexcept>
#include <string>
#include <vector>

namespace cad::dxf {

// A damaged file: what is wrong and on which line.
class DxfError : public std::runtime_error {
public:
    using std::runtime_error::runtime_error;
};

struct Pair {
    int code = 0;
    std::string value; // raw bytes of the file
    long line = 0;
};

class PairReader {
public:
    explicit PairReader(std::istream& in) : m_in(in) {}
    // The next pair; false at the end of the input. Throws DxfError for a broken pair.
    bool Next(Pair& pair);
    // Puts a pair back for the next call.
    void PushBack(Pair pair);

private:
    std::istream& m_in;
    long m_line = 0;
    bool m_hasPushed = false;
    Pair m_pushed;
};

// One record: its pairs from the "0 TYPE" pair up to the next code 0, with typed look-ups.
struct Record {
    std::string type;
    std::vector<Pair> pairs;
    bool utf8 = false; // texts of later releases are UTF-8, else code page 936

    const Pair* Find(int code, int nth = 0) const;
    std::string Text(int code, const std::string& fallback = "") const;
    double Real(int code, double fallback = 0.0) const;
    long long Int(int code, long long fallback = 0) const;
    Point3 Point(int code, Point3 fallback = {}) const;
    Handle HandleOf(int code) const;
    // The owner (330 outside the 102 groups) and the extension dictionary (360 in its group).
    Handle Owner() const;
    Handle ExtDictionary() const;
    std::string Decode(const Pair& pair) const;
    double RealOf(const Pair& pair) const;
    long long IntOf(const Pair& pair) const;
};

// Reads the pairs of one record after its "0 TYPE" pair, up to (not including) the next code 0.
Record ReadRecord(PairReader& reader, const Pair& start, bool utf8);

} // namespace cad::dxf
