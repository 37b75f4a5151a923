// The display server's compact records of wireframe points and lines: the header fields the display reads
// and the coordinates, with the whole entity record made only where it is needed.
#pragma once

#include "geometry/entities/line3d.h"
#include "geometry/entities/point3d.h"

#include <cstdint>
#include <memory>

// A tower shown in lines puts thousands of points and lines into the store, and each whole record
// carries entity headers (label, flag, the end points' own headers) that the display never reads:
// 216 bytes for a line where the drawing and the picks need 76. A record keeps the fields read
// here (type, selection state, feature, identifier, pen) and the coordinates; the whole record is
// kept besides them only where the added one held something else in its other header fields
// (checked bit for bit), or once a pick has handed out its address. While the whole record exists
// it is the record: the host reads it through the address it was given, and writes to its state
// are the selection the frame draws.
struct CWireXyz {
    double x, y, z;
};

struct CWireHead {
    int32_t atomType = ATOM_UNSET;
    int32_t state = 0;
    int32_t feature = 0;
    int32_t id = 0;
    PEN_STRU pen { 0, 1, 0 };
};

template <class Whole, class Derived> class CWireRecord {
public:
    int32_t AtomType() const { return m_whole ? m_whole->atom_type : m_head.atomType; }
    int32_t State() const { return m_whole ? m_whole->state : m_head.state; }
    void SetState(int32_t state)
    {
        if (m_whole)
            m_whole->state = state;
        else
            m_head.state = state;
    }
    int32_t Id() const { return m_whole ? m_whole->id : m_head.id; }
    const PEN_STRU& Pen() const { return m_whole ? m_whole->pen : m_head.pen; }
    // The whole record at an address that lasts as long as this record; made on the first call.
    Whole* Atom()
    {
        if (!m_whole)
            m_whole = std::make_unique<Whole>(Self().Unpacked());
        return m_whole.get();
    }
    // The address handed out by Atom(), or null while none was asked for.
    const fAtom* AtomIfMade() const { return m_whole.get(); }
    // A copy of the whole record, exactly as it was added (with the selection state since).
    Whole Copy() const { return m_whole ? *m_whole : Self().Unpacked(); }

protected:
    CWireRecord() = default;
    ~CWireRecord() = default;
    CWireRecord(CWireRecord&&) noexcept = default;
    CWireRecord& operator=(CWireRecord&&) noexcept = default;

    const Derived& Self() const { return static_cast<const Derived&>(*this); }
    void TakeHead(const fAtom& e) { m_head = CWireHead { e.atom_type, e.state, e.feature, e.id, e.pen }; }
    void PutHead(fAtom& e) const
    {
        e.atom_type = m_head.atomType;
        e.state = m_head.state;
        e.feature = m_head.feature;
        e.id = m_head.id;
        e.pen = m_head.pen;
    }

    CWireHead m_head;
    std::unique_ptr<Whole> m_whole;
};

// A point of the store: 64 bytes where the whole record is 80.
class CWirePoint final : public CWireRecord<f3dPoint, CWirePoint> {
public:
    // A new point at the origin, as f3dPoint() is.
    CWirePoint() { m_head.atomType = ATOM_POINT; }
    explicit CWirePoint(const f3dPoint& point) { Set(point); }
    CWirePoint(CWirePoint&&) noexcept = default;
    CWirePoint& operator=(CWirePoint&&) noexcept = default;

    // Replaces the record by the given one (into the whole record where one was handed out).
    void Set(const f3dPoint& point);
    CWireXyz Pos() const { return m_whole ? CWireXyz { m_whole->x, m_whole->y, m_whole->z } : m_pos; }

private:
    friend CWireRecord;
    f3dPoint Unpacked() const;
    CWireXyz m_pos {};
};

// A line of the store: 88 bytes where the whole record is 216.
class CWireLine final : public CWireRecord<f3dLine, CWireLine> {
public:
    // A line of two new points at the origin, as f3dLine() is.
    CWireLine() { m_head.atomType = ATOM_LINE; }
    explicit CWireLine(const f3dLine& line) { Set(line); }
    CWireLine(CWireLine&&) noexcept = default;
    CWireLine& operator=(CWireLine&&) noexcept = default;

    void Set(const f3dLine& line);
    CWireXyz Start() const
    {
        return m_whole ? CWireXyz { m_whole->startPt.x, m_whole->startPt.y, m_whole->startPt.z } : m_start;
    }
    CWireXyz End() const
    {
        return m_whole ? CWireXyz { m_whole->endPt.x, m_whole->endPt.y, m_whole->endPt.z } : m_end;
    }

private:
    friend CWireRecord;
    f3dLine Unpacked() const;
    CWireXyz m_start {};
    CWireXyz m_end {};
};

// The same reads and writes for whole records and compact ones, for walks over every kind.
inline int32_t StateOf(const fAtom& e)
{
    return e.state;
}
inline int32_t IdOf(const fAtom& e)
{
    return e.id;
}
inline const PEN_STRU& PenOf(const fAtom& e)
{
    return e.pen;
}
inline void SetStateOf(fAtom& e, int32_t state)
{
    e.state = state;
}
// The address a pick hands out: the record itself, or a compact record's whole record.
inline fAtom* AtomOf(fAtom& e)
{
    return &e;
}
// The address a pick may have handed out (null where none was).
inline const fAtom* AtomIfMadeOf(const fAtom& e)
{
    return &e;
}
template <class W, class D> int32_t StateOf(const CWireRecord<W, D>& e)
{
    return e.State();
}
template <class W, class D> int32_t IdOf(const CWireRecord<W, D>& e)
{
    return e.Id();
}
template <class W, class D> const PEN_STRU& PenOf(const CWireRecord<W, D>& e)
{
    return e.Pen();
}
template <class W, class D> void SetStateOf(CWireRecord<W, D>& e, int32_t state)
{
    e.SetState(state);
}
template <class W, class D> fAtom* AtomOf(CWireRecord<W, D>& e)
{
    return e.Atom();
}
template <class W, class D> const fAtom* AtomIfMadeOf(const CWireRecord<W, D>& e)
{
    return e.AtomIfMade();
}
