// A part's steel grade from its material letter: the one rule every document (the program's tables,
// workbook and NC data, the plug-in's bills, summary, drawings and cards) names a part's steel by.
#pragma once

#include "platform/text.h"

#include <string>
#include <unordered_set>
#include <vector>

// 'S' or 's' Q235, 'H' or 'h' Q345, 'G' or 'g' Q390. A part without a letter (0: the angles of a
// new tower body have none until their material is chosen) is Q345, as the model shows it. Any
// other letter names no grade: it is counted as Q345 too, and known is false, so that the document
// names the part instead of each writer guessing its own grade.
struct CSteelGrade {
    const char* name = "Q345"; // "Q235", "Q345", "Q390"
    char letter = 'H'; // 'S', 'H', 'G': the letter in its stored case
    bool known = true;
};
CSteelGrade SteelGradeOf(char letter);

// The parts met whose material letter names no grade, each number once in the order met, and the
// warning a document gives for them.
class CUnknownGrades {
public:
    void Note(const char* partNo, char letter);
    bool Empty() const { return m_items.empty(); }
    // "以下构件的材质字母不是S、H、G(Q235、Q345、Q390),按Q345计:" and "115('X')", one a line;
    // empty when there is none.
    CString Text() const;

private:
    std::vector<CString> m_items;
    std::unordered_set<std::string> m_keys;
};
