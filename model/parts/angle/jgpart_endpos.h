// Internals shared by the angle end position design files: the end being designed, datum-angle
// lookups, the redesign chain that stops datum-angle circles, and leg accessors by number.
#pragma once

#include "geometry/entities/line3d.h"
#include "geometry/entities/point3d.h"
#include "model/parts/angle/jgpart.h"
#include "platform/text.h"

#include <exception>

namespace jgpos {

// One end of an angle with the fields its design reads and writes; end 0 is the start.
struct EndRef {
    CJgPart& jg;
    int end;
    CNode* node;
    const CJgPosPara& para;
    f3dPoint& pos;

    EndRef(CJgPart& angle, int whichEnd);
    // The ridge point of the other end.
    const f3dPoint& OtherPos() const { return end == 0 ? jg.endPos : jg.startPos; }
    // GetStartDatumPos / GetEndDatumPos of this end, and of the other end.
    f3dPoint DatumPos() const;
    f3dPoint OtherDatumPos() const;
};

// Thrown when a redesign would restart an angle whose own design is still running further up:
// datum angles that refer to each other in a circle. Only the outermost design shows it, so the
// whole chain unwinds without writing any ridge point.
class CircleError : public std::exception {
public:
    explicit CircleError(const CString& text)
        : m_text(text)
    {
    }
    const char* what() const noexcept override { return m_text.GetString(); }
    const CString& Text() const { return m_text; }

private:
    CString m_text;
};

// The end designs running on this thread, outermost first. A design enters itself for its
// lifetime; Outermost() tells whether nothing was running when it began.
class DesignScope {
public:
    explicit DesignScope(const CJgPart& jg);
    ~DesignScope();
    DesignScope(const DesignScope&) = delete;
    DesignScope& operator=(const DesignScope&) = delete;
    bool Outermost() const { return m_outermost; }
    // True when redesigning the angle now would recurse without end.
    static bool RedesignLoops(const CJgPart& jg);

private:
    bool m_outermost;
    const CJgPart* m_savedTarget;
};

// The rod as a single angle (combined angles included); a bent angle by its segment nearest to
// `near` (vek::datum::RodAsJg); null for no rod.
CJgPart* AsJg(CRodPart* rod, const f3dPoint* near = nullptr);
// The base datum angle of the end (base point styles 1 to 14); throws the end's message as a
// CString when it is missing or is the angle itself.
CJgPart* BaseDatumJg(const EndRef& e);
// Clears the datum angle's flags and designs both its ends, unless that would restart a design
// that is running: then CircleError.
void Redesign(CJgPart& designing, CJgPart& datum);

// Leg normal and leg direction of leg w (0 X, 1 Y) as the angle's getters give them.
f3dPoint WingNorm(CJgPart& jg, int w);
f3dPoint WingVec(CJgPart& jg, int w);
// Base point of the end on a bend line or offset gauge line (base point styles 7 to 14).
f3dPoint BendBasePoint(const EndRef& e);

} // namespace jgpos
