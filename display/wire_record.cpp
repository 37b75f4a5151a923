// Packing of the store's points and lines, and the whole records made from them.
#include "display/wire_record.h"

#include <cstring>

// Bit-for-bit comparisons of whole records: none of them has padding.
static_assert(sizeof(fAtom) == 56 && sizeof(f3dPoint) == 80 && sizeof(f3dLine) == 216);
static_assert(sizeof(CWirePoint) == 64 && sizeof(CWireLine) == 88);

namespace {

template <class T> bool SameBits(const T& a, const T& b)
{
    return std::memcmp(&a, &b, sizeof(T)) == 0;
}

} // namespace

void CWirePoint::Set(const f3dPoint& point)
{
    if (m_whole) {
        *m_whole = point;
        return;
    }
    TakeHead(point);
    m_pos = { point.x, point.y, point.z };
    if (!SameBits(Unpacked(), point))
        m_whole = std::make_unique<f3dPoint>(point);
}

f3dPoint CWirePoint::Unpacked() const
{
    f3dPoint p(m_pos.x, m_pos.y, m_pos.z); // the header of a new point
    PutHead(p);
    return p;
}

void CWireLine::Set(const f3dLine& line)
{
    if (m_whole) {
        *m_whole = line;
        return;
    }
    TakeHead(line);
    m_start = { line.startPt.x, line.startPt.y, line.startPt.z };
    m_end = { line.endPt.x, line.endPt.y, line.endPt.z };
    if (!SameBits(Unpacked(), line))
        m_whole = std::make_unique<f3dLine>(line);
}

f3dLine CWireLine::Unpacked() const
{
    f3dLine l; // the ends get the headers of new points
    PutHead(l);
    l.startPt.Set(m_start.x, m_start.y, m_start.z);
    l.endPt.Set(m_end.x, m_end.y, m_end.z);
    return l;
}
