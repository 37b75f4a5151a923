// SAVE over a drawing file that another host saved in the meantime asks first: Yes overwrites,
// No saves under another name, Cancel saves nothing. Answered on the command line of a host that
// asks (a script asks only with ASKSAVE set); an unchanged file is saved without a word.
#include "host_fixture.h"
#include "test_env.h"

#include "cadhost/sdk/cad_dxf.h"

#include <gtest/gtest.h>

using namespace cad;

namespace {

// A drawing file of that many lines, as another host saves it.
void SaveLinesAsAnotherHost(const std::filesystem::path& path, int lines)
{
    Database db;
    for (int i = 0; i < lines; ++i)
        cadtest::AddLineTo(db, { 0, double(i), 0 }, { 10, double(i), 0 });
    ASSERT_TRUE(WriteDxf(db, path));
}

std::size_t LinesSaved(const std::filesystem::path& path)
{
    Database db;
    EXPECT_TRUE(ReadDxf(db, path));
    return db.Entities().size();
}

TEST(SaveOverChangedFile, AnotherHostsSaveIsNotWrittenOverUnasked)
{
    const auto drawing = vektest::Home() / "d.dxf";
    const auto other = vektest::Home() / "mine.dxf";
    struct Case {
        std::vector<std::string> answers;
        std::size_t inDrawing; // lines in d.dxf afterwards
        bool savedAsOther;
    };
    const Case cases[] = {
        { { "Yes" }, 1, false },
        { { "No", other.string() }, 3, true },
        { { "Cancel" }, 3, false },
        { { "" }, 3, true }, // Enter takes No: nobody's work is lost by a hurried key
    };
    for (const Case& c : cases) {
        std::filesystem::remove(other);
        SaveLinesAsAnotherHost(drawing, 2);
        cadtest::Host a;
        EXPECT_EQ(a.Run({ "ASKSAVE", "1", "OPEN", drawing.string(), "ERASE", "ALL", "" }), 0);
        a.AddLine({ 0, 0, 0 }, { 5, 5, 0 });
        SaveLinesAsAnotherHost(drawing, 3); // host B draws into the same file and saves it
        std::vector<std::string> lines { "SAVE" };
        lines.insert(lines.end(), c.answers.begin(), c.answers.end());
        if (c.answers.front().empty())
            lines.push_back(other.string());
        EXPECT_EQ(a.Run(lines), 0);
        EXPECT_TRUE(a.Printed("The file " + drawing.string() + " was changed by another program")) << c.answers.front();
        EXPECT_EQ(LinesSaved(drawing), c.inDrawing) << c.answers.front();
        EXPECT_EQ(std::filesystem::exists(other), c.savedAsOther) << c.answers.front();
        if (c.savedAsOther) {
            EXPECT_EQ(LinesSaved(other), 1u);
        }
        EXPECT_EQ(a.Ed().DrawingChanged(), c.inDrawing == 3 && !c.savedAsOther);
    }
}

TEST(SaveOverChangedFile, AFileUnchangedOnDiskOrAScriptThatDoesNotAskIsSavedAtOnce)
{
    const auto drawing = vektest::Home() / "d.dxf";
    SaveLinesAsAnotherHost(drawing, 2);
    cadtest::Host asking;
    EXPECT_EQ(asking.Run({ "ASKSAVE", "1", "OPEN", drawing.string(), "ERASE", "ALL", "", "SAVE" }), 0);
    EXPECT_EQ(LinesSaved(drawing), 0u);
    // Its own save is no one else's: the next one is not asked about either.
    asking.AddLine({ 0, 0, 0 }, { 5, 5, 0 });
    EXPECT_EQ(asking.Run({ "SAVE" }), 0);
    EXPECT_EQ(LinesSaved(drawing), 1u);
    EXPECT_FALSE(asking.Printed("was changed by another program"));

    cadtest::Host script(true);
    EXPECT_EQ(script.Run({ "OPEN", drawing.string(), "ERASE", "ALL", "" }), 0);
    SaveLinesAsAnotherHost(drawing, 3);
    EXPECT_EQ(script.Run({ "SAVE" }), 0);
    EXPECT_EQ(LinesSaved(drawing), 0u);
}

} // namespace
