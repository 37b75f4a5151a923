// The steel grade of a material letter (see steel_grade.h).
#include "model/tower/steel_grade.h"

// Both cases of a letter lead to one stored upper-case letter, so callers can compare grades by
// that letter alone, as the clash check does.
CSteelGrade SteelGradeOf(char letter)
{
    switch (letter) {
    case 'S':
    case 's':
        return { "Q235", 'S', true };
    case 'H':
    case 'h':
    case 0:
        return { "Q345", 'H', true };
    case 'G':
    case 'g':
        return { "Q390", 'G', true };
    default:
        return { "Q345", 'H', false };
    }
}

void CUnknownGrades::Note(const char* partNo, char letter)
{
    if (SteelGradeOf(letter).known)
        return;
    const unsigned char code = static_cast<unsigned char>(letter);
    // Other bytes are written as hex, so that a control byte or part of a multi-byte character
    // does not spoil the message: 0xC4 gives "115(0xC4)".
    const CString item = code >= 0x20 && code < 0x7F
        ? FormatText("%s('%c')", partNo ? partNo : "", letter)
        : FormatText("%s(0x%02X)", partNo ? partNo : "", unsigned(code));
    // The whole item is the key, so one number with two different unknown letters is listed twice,
    // while an exact repeat is dropped.
    if (m_keys.insert(item.Str()).second)
        m_items.push_back(item);
}

CString CUnknownGrades::Text() const
{
    if (m_items.empty())
        return CString();
    constexpr size_t kListed = 30;
    CString text = "以下构件的材质字母不是S、H、G(Q235、Q345、Q390),按Q345计:\n";
    for (size_t i = 0; i < m_items.size() && i < kListed; ++i)
        text += m_items[i] + "\n";
    if (m_items.size() > kListed)
        text.AppendFormat("……共%d个\n", static_cast<int>(m_items.size()));
    text += "请在构件属性中给它们选择材质";
    return text;
}
