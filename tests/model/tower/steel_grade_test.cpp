// The one rule of a part's steel grade: every material letter a model file or an edit can hold.
#include "model/tower/steel_grade.h"

#include <gtest/gtest.h>

#include <string>

TEST(SteelGrade, EveryLetterHasOneGrade)
{
    const struct {
        char letter;
        const char* name;
        char canonical;
        bool known;
    } cases[] = {
        { 'S', "Q235", 'S', true }, { 's', "Q235", 'S', true }, { 'H', "Q345", 'H', true }, { 'h', "Q345", 'H', true },
        { 'G', "Q390", 'G', true }, { 'g', "Q390", 'G', true },
        { 0, "Q345", 'H', true }, // no letter yet: a new tower body's angles, as the model shows them
        { 'X', "Q345", 'H', false }, { 'Q', "Q345", 'H', false }, { '3', "Q345", 'H', false }, { ' ', "Q345", 'H', false },
        { '\xB0', "Q345", 'H', false },
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(int(static_cast<unsigned char>(c.letter)));
        const CSteelGrade grade = SteelGradeOf(c.letter);
        EXPECT_STREQ(grade.name, c.name);
        EXPECT_EQ(grade.letter, c.canonical);
        EXPECT_EQ(grade.known, c.known);
    }
}

TEST(SteelGrade, LettersThatNameNoGradeAreNamedOnceEach)
{
    CUnknownGrades unknown;
    EXPECT_TRUE(unknown.Text().IsEmpty());
    unknown.Note("101", 'S');
    unknown.Note("102", 0);
    unknown.Note("103", 'g');
    EXPECT_TRUE(unknown.Empty()) << "known letters are no finding";
    unknown.Note("115", 'X');
    unknown.Note("115", 'X');
    unknown.Note("116", '\x01');
    EXPECT_EQ(unknown.Text().Str(), "以下构件的材质字母不是S、H、G(Q235、Q345、Q390),按Q345计:\n115('X')\n116(0x01)\n"
                                    "请在构件属性中给它们选择材质");
}
