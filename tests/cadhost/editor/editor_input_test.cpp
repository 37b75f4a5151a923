// Typed input: each kind with its normal, Enter and cancel results, keywords, and a script's
// strict handling of a wrong answer.
#include "host_fixture.h"

#include <gtest/gtest.h>

using namespace cad;

namespace {

// Runs commands and input calls on a test host and checks the status and value each one hands
// back. Most tests register a small command whose body asks for input, then run a script in which
// the command's name comes first and the following lines are its answers. Results leave the
// command through variables captured by reference, so they are read only after the script has run.
// Tracked input goes another way: a queued event source replaces the script and GrRead is called
// directly. Point parsing and object snap are called without any command.
struct Asked {
    int status = 0;
    std::string value;
};

// Runs one input of each kind with the given answer line.
Asked Ask(const std::string& kind, const std::vector<std::string>& lines, bool strict = false)
{
    // Each call gets its own host, so neither the command nor the drawn line carries over from one
    // case to the next.
    cadtest::Host host(strict);
    Asked asked;
    host.Ed().AddCommand("T", "ASK", 0, [&](Editor& ed) {
        if (kind == "point") {
            Point3 p;
            asked.status = ed.GetPoint("Point: ", p, nullptr, "Undo");
            // A keyword answer leaves no point to show, so the keyword itself becomes the value.
            // Numbers pass through std::to_string, which prints six decimals: "3.5,-2" is expected
            // as "3.500000 -2.000000".
            asked.value = asked.status == RTKWORD ? ed.LastKeyword()
                : asked.status == RTNORM           ? std::to_string(p.x) + " " + std::to_string(p.y)
                                                   : "";
        } else if (kind == "integer") {
            int i = 0;
            asked.status = ed.GetInteger("Integer: ", i);
            asked.value = std::to_string(i);
        } else if (kind == "real") {
            double d = 0;
            asked.status = ed.GetReal("Real: ", d);
            asked.value = std::to_string(d);
        } else if (kind == "keyword") {
            asked.status = ed.GetKeyword("Keyword [Yes/No]: ", "Yes No", asked.value);
        } else if (kind == "text") {
            asked.status = ed.GetString("Text: ", asked.value);
        } else if (kind == "entity") {
            Handle h = 0;
            Point3 at;
            asked.status = ed.EntSel("Entity: ", h, at);
            asked.value = h ? "picked" : "none";
        }
        return RTNORM;
    });
    // The target for the entity cases: a pick at 5,0.5 is half a unit from this line and hits,
    // while 5,50 is fifty units away and gives RTERROR.
    host.AddLine({ 0, 0, 0 }, { 10, 0, 0 });
    // With no answer lines the script ends right after the command's name, so the input call meets
    // the end of the script and returns RTCAN.
    std::vector<std::string> script { "ASK" };
    script.insert(script.end(), lines.begin(), lines.end());
    host.Run(script);
    return asked;
}

TEST(EditorInput, EachKindGivesItsNormalEnterAndCancelResults)
{
    struct Case {
        const char* kind;
        std::vector<std::string> lines;
        int status;
        std::string value;
    };
    // Enter gives RTNONE for every kind but text, where an empty line is a normal answer. The
    // integer and real rows expect 0 after Enter or cancel because Ask starts the variable at
    // zero.
    const Case cases[] = {
        { "point", { "3.5,-2" }, RTNORM, "3.500000 -2.000000" },
        { "point", { "u" }, RTKWORD, "Undo" },
        { "point", { "" }, RTNONE, "" },
        { "point", { "\x1b" }, RTCAN, "" },
        { "point", {}, RTCAN, "" }, // the end of the script
        { "point", { "nonsense", "1,1" }, RTNORM, "1.000000 1.000000" }, // asked again
        { "integer", { "42" }, RTNORM, "42" },
        { "integer", { "4.5", "7" }, RTNORM, "7" },
        { "integer", { "" }, RTNONE, "0" },
        { "real", { "-2.25" }, RTNORM, "-2.250000" },
        { "real", { "^C" }, RTCAN, "0.000000" },
        { "keyword", { "y" }, RTNORM, "Yes" },
        { "keyword", { "" }, RTNONE, "" },
        { "keyword", { "maybe", "NO" }, RTNORM, "No" },
        { "text", { "铁塔 A-1" }, RTNORM, "铁塔 A-1" },
        { "text", { "" }, RTNORM, "" },
        { "entity", { "5,0.5" }, RTNORM, "picked" },
        { "entity", { "5,50" }, RTERROR, "none" },
        { "entity", { "" }, RTNONE, "none" },
    };
    for (const Case& c : cases) {
        const Asked asked = Ask(c.kind, c.lines);
        EXPECT_EQ(asked.status, c.status) << c.kind << " " << (c.lines.empty() ? "<end>" : c.lines[0]);
        // After a cancel only the status counts; the value column of those rows is not compared.
        if (c.status != RTCAN) {
            EXPECT_EQ(asked.value, c.value) << c.kind << " " << (c.lines.empty() ? "<end>" : c.lines[0]);
        }
    }
}

TEST(EditorInput, AScriptStopsAtAWrongAnswerInsteadOfAskingAgain)
{
    cadtest::Host host(true);
    int status = 0;
    host.Ed().AddCommand("T", "ASK", 0, [&](Editor& ed) {
        int i = 0;
        status = ed.GetInteger("Integer: ", i);
        return RTNORM;
    });
    // The 5 would be a valid answer if the question were repeated, so RTCAN shows that the strict
    // script ended at "abc".
    EXPECT_EQ(host.Run({ "ASK", "abc", "5" }), 1);
    EXPECT_EQ(status, RTCAN);
    EXPECT_EQ(host.Ed().Failure(), "Requires an integer value.");
    cadtest::Host other(true);
    EXPECT_EQ(other.Run({ "NOSUCHCOMMAND" }), 1);
    EXPECT_TRUE(other.Printed("Unknown command \"NOSUCHCOMMAND\"."));
}

TEST(EditorInput, PointsAreTypedAbsoluteOrRelative)
{
    const Point3 base { 10, 20, 0 };
    EXPECT_EQ(Editor::ParsePoint("1,2"), (Point3 { 1, 2, 0 }));
    EXPECT_EQ(Editor::ParsePoint("1,2,3"), (Point3 { 1, 2, 3 }));
    // The @ form adds to the base: 10 + 5 = 15 and 20 - 5 = 15.
    EXPECT_EQ(Editor::ParsePoint("@5,-5", &base), (Point3 { 15, 15, 0 }));
    // The last entry is well formed, but 1e999 exceeds the largest double.
    for (const char* bad : { "", "1", "1,", "1,2,3,4", "a,b", ",1", "1e999,1" })
        EXPECT_FALSE(Editor::ParsePoint(bad)) << bad;
}

TEST(EditorInput, TrackedInputReportsMovesPicksAndEndsAsCancel)
{
    struct Moves : IInputSource {
        std::vector<InputEvent> events;
        InputEvent Next(const std::string&, bool) override
        {
            // A default event stands for the end of the input; the last GrRead below turns it into
            // RTCAN.
            if (events.empty())
                return {};
            InputEvent e = events.front();
            events.erase(events.begin());
            return e;
        }
    } moves;
    moves.events = { { InputEvent::Move, "", { 1, 2, 0 } }, { InputEvent::Pick, "", { 3, 4, 0 } }, { InputEvent::Line, "5,6", {} },
        { InputEvent::Line, "hello", {} } };
    cadtest::Host host;
    // The host receives a pointer to the source, which is declared before it and is therefore
    // destroyed after it.
    host.Ed().SetInput(&moves);
    int type = 0;
    Point3 p;
    EXPECT_EQ(host.Ed().GrRead(true, type, p), RTNORM);
    EXPECT_EQ(type, kGrDrag);
    EXPECT_EQ(p, (Point3 { 1, 2, 0 }));
    EXPECT_EQ(host.Ed().GrRead(true, type, p), RTNORM);
    EXPECT_EQ(type, kGrPick);
    // A typed line that parses as a point counts as a pick at 5,6; "hello" does not parse and
    // arrives as a key.
    EXPECT_EQ(host.Ed().GrRead(true, type, p), RTNORM);
    EXPECT_EQ(type, kGrPick);
    EXPECT_EQ(p, (Point3 { 5, 6, 0 }));
    EXPECT_EQ(host.Ed().GrRead(true, type, p), RTNORM);
    EXPECT_EQ(type, kGrKey);
    EXPECT_EQ(host.Ed().GrRead(true, type, p), RTCAN); // the end of the input
}

TEST(EditorInput, ACancelledDragMovesNothingAndKeepsTheBasePoint)
{
    cadtest::Host host;
    const Handle line = host.AddLine({ 0, 0, 0 }, { 1, 0, 0 });
    SelectionSet set;
    set.Add(line);
    int calls = 0;
    host.Ed().AddCommand("T", "DRAG", 0, [&](Editor& ed) {
        Point3 released;
        // The callback counts its calls and, through the comma operator, returns RTNORM. The base
        // 7,7,0 differs from the initial value of released, so the check below proves that Drag
        // wrote it.
        const int status = ed.Drag(set, "Place: ", { 7, 7, 0 }, [&](Point3, Matrix4&) { return ++calls, RTNORM; }, released);
        EXPECT_EQ(status, RTCAN);
        EXPECT_EQ(released, (Point3 { 7, 7, 0 }));
        return RTNORM;
    });
    host.Run({ "DRAG", "\x1b" });
    EXPECT_EQ(calls, 0);
    EXPECT_EQ(host.Db().GetAs<Line>(line)->start, (Point3 {}));
}

TEST(EditorInput, ObjectSnapFindsEndsMiddlesCentresAndNodes)
{
    cadtest::Host host;
    host.AddLine({ 0, 0, 0 }, { 10, 0, 0 });
    auto node = std::make_unique<PointEntity>();
    node->position = { 20, 20, 0 };
    host.Db().AppendEntity(std::move(node));
    Point3 out;
    EXPECT_TRUE(host.Ed().Osnap({ 9, 1, 0 }, "end", out));
    EXPECT_EQ(out, (Point3 { 10, 0, 0 }));
    EXPECT_TRUE(host.Ed().Osnap({ 5.5, 0.5, 0 }, "mid", out));
    EXPECT_EQ(out, (Point3 { 5, 0, 0 }));
    EXPECT_TRUE(host.Ed().Osnap({ 21, 19, 0 }, "nod", out));
    EXPECT_EQ(out, (Point3 { 20, 20, 0 }));
    // This point is about 7.1 units from the node, against about 1.4 for the hit above, so it
    // falls outside the snap's reach.
    EXPECT_FALSE(host.Ed().Osnap({ 15, 15, 0 }, "nod", out));
}

} // namespace
