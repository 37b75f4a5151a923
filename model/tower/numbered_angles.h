// The angle that stands for its part number: the angles numbered alike are one part, which every
// document (NC part files and their part list, the program's tables and workbooks, the plug-in's
// bills, part drawings and cards) gives with the length and holes of one and the same angle.
#pragma once

#include <string>
#include <unordered_map>

class CTower;
struct CJgPart;

class CNumberedAngles {
public:
    // Indexes the angles that are parts of their own (neither virtual, hidden, split, a combined
    // angle nor a bent angle's segment) by number, letter case ignored.
    explicit CNumberedAngles(CTower& tower);
    CNumberedAngles() = default; // none: every angle stands for itself

    // The angle that stands for the number of the angle given: of the angles holding its number,
    // the one of the lowest handle. An angle without a number, or one that is no part of its own,
    // stands for itself. Angles of 1544.40 and 1544.63 mm under one number are 1544 mm in every
    // document, however they are met.
    CJgPart& Representative(CJgPart& jg) const;
    const CJgPart& Representative(const CJgPart& jg) const;
    // The angle that stands for a number, or null where no angle holds it.
    CJgPart* ForNumber(const char* partNo) const;

private:
    std::unordered_map<std::string, CJgPart*> m_byNumber;
};
