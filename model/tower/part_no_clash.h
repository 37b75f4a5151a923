// Part numbers held by parts that are not one part: the documents list and cut by number, so two
// parts of different size under one number would be merged into one row or one NC file without a
// word. Every output command asks here, and refuses or leaves such numbers out, naming them.
#pragma once

#include "platform/text.h"

#include <cstdint>
#include <string>
#include <unordered_set>
#include <vector>

class CTower;

// One number and the different parts it stands for: one entry per different size met, each with the
// handle of the first part of that size, in the order of the tower's lists.
struct CPartNoClash {
    CString partNo;
    std::vector<CString> parts; // "角钢0X23 L100*10 Q345 长3937", "板0X41 -10*211 Q235 长400"
};

class CPartNoClashes {
public:
    // Angles that are parts of their own (neither virtual, hidden, split, a combined angle nor a
    // bent angle's segment), bent angles, plates of at least three corners and supplementary
    // parts, by number (letter case ignored). Parts differ when their kind, steel grade, thickness
    // or width differ, or their lengths (plates: their enclosing rectangles) by more than 1 mm:
    // what the documents print of them in whole millimetres.
    explicit CPartNoClashes(CTower& tower);
    CPartNoClashes() = default; // none

    bool Empty() const { return m_clashes.empty(); }
    const std::vector<CPartNoClash>& Clashes() const { return m_clashes; }
    // Whether the number is one of the clashing ones (letter case ignored; false for no number).
    bool Has(const char* partNo) const;
    // The clashes, one number a line with its parts, after the lead line given, and how to find
    // them ("构件号检查"); empty when there is none. Only the numbers the filter accepts (all when
    // none is given).
    CString Text(const char* lead, const std::unordered_set<std::string>* onlyKeys = nullptr) const;
    // The key a number is compared by (upper-cased).
    static std::string Key(const char* partNo);

private:
    std::vector<CPartNoClash> m_clashes;
    std::unordered_set<std::string> m_keys;
};
