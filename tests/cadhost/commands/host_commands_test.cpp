// The host commands as a plug-in runs them and a user types them: views, layers, settings,
// undo, erase and scale, and the drawing files.
#include "host_fixture.h"
#include "sample_drawing.h"
#include "test_env.h"

#include "cadhost/sdk/cad_dxf.h"

#include <gtest/gtest.h>

#include <fstream>

using namespace cad;

namespace {

// Adds a layer for each name through the same table call the database offers. The handle that
// comes back is dropped, so a name already in the table, such as "0", would be refused without a
// word: pass only new names.
void AddLayers(cadtest::Host& host, std::initializer_list<const char*> names)
{
    for (const char* name : names) {
        auto layer = std::make_unique<LayerRecord>();
        layer->name = name;
        // The name must be set before this call, since a record without one is refused. The
        // database owns the record afterwards.
        host.Db().AddRecord(TableKind::Layer, std::move(layer));
    }
}

TEST(HostCommands, ZoomToExtentsWindowAndBack)
{
    cadtest::Host host;
    host.AddLine({ -5, -5, 0 }, { 100, 50, 0 });
    EXPECT_EQ(host.Ed().Command({ std::string("zoom"), std::string("e") }), RTNORM);
    EXPECT_EQ(host.Ed().View().min, (Point3 { -5, -5, 0 }));
    EXPECT_EQ(host.Ed().View().max, (Point3 { 100, 50, 0 }));
    // The corners are given top left and bottom right; the view sorts them, so min becomes (10,
    // -30) and not the first point typed.
    host.Ed().Command({ std::string("zoom"), Point3 { 10, 30, 0 }, Point3 { 70, -30, 0 } });
    EXPECT_EQ(host.Ed().View().min, (Point3 { 10, -30, 0 }));
    // P returns to the view before the window zoom, which was the extents with max (100, 50).
    host.Run({ "ZOOM", "P" });
    EXPECT_EQ(host.Ed().View().max, (Point3 { 100, 50, 0 }));
    EXPECT_EQ(host.Ed().Command({ std::string("RE") }), RTNORM);
    EXPECT_EQ(host.Ed().Command({ std::string("REGEN") }), RTNORM);
}

TEST(HostCommands, LayerSetsFreezesAndThawsByPattern)
{
    cadtest::Host host;
    AddLayers(host, { "AXISLINE", "HUOQULINE", "SIMPOLY", "OUTLINE" });
    // The empty string at the end closes the command's option loop. SIMPOLY is made current here
    // so that the freeze of every layer below has a current layer to spare.
    host.Ed().Command({ std::string("layer"), std::string("T"), std::string("*"), std::string("s"), std::string("SIMPOLY"), std::string("") });
    EXPECT_EQ(host.Db().Header().clayer, "SIMPOLY");
    host.Ed().Command({ std::string("layer"), std::string("F"), std::string("*"), std::string("") });
    EXPECT_TRUE(host.Db().FindLayer("OUTLINE")->frozen);
    EXPECT_FALSE(host.Db().FindLayer("SIMPOLY")->frozen); // the current layer stays
    EXPECT_TRUE(host.Printed("Cannot freeze layer \"SIMPOLY\".  It is the CURRENT layer."));
    // One pattern may be a list with commas. OUTLINE is not in it and so stays frozen for the
    // refusal tried next.
    host.Ed().Command({ std::string("layer"), std::string("T"), std::string("AXISLINE,HUOQULINE,SIMPOLY"), std::string("") });
    EXPECT_FALSE(host.Db().FindLayer("AXISLINE")->frozen);
    EXPECT_TRUE(host.Db().FindLayer("OUTLINE")->frozen);
    // A frozen layer cannot be made current; an unknown one is reported.
    host.Run({ "-LAYER", "S", "OUTLINE", "S", "NOSUCH", "C", "3", "AXIS*", "" });
    // Neither refused name ends the command: the current layer is unchanged, and the C option
    // after them still colours AXISLINE.
    EXPECT_EQ(host.Db().Header().clayer, "SIMPOLY");
    EXPECT_TRUE(host.Printed("Cannot find layer \"NOSUCH\"."));
    EXPECT_EQ(host.Db().FindLayer("AXISLINE")->colour, 3);
}

TEST(HostCommands, SettingsOfPointsTextStyleSnapsAndEcho)
{
    cadtest::Host host;
    host.Ed().Command({ std::string("PDMODE"), 34 });
    EXPECT_EQ(host.Db().Header().pdmode, 34);
    // A value may come as a number or as text, and the name in either letter case.
    host.Ed().Command({ std::string("pdmode"), std::string("1") });
    EXPECT_EQ(host.Db().Header().pdmode, 1);
    EXPECT_EQ(host.Ed().Command({ std::string("textstyle"), std::string("standard") }), RTNORM);
    // The setting takes the spelling of the table record, not the one typed.
    EXPECT_EQ(host.Db().Header().textstyle, "Standard");
    EXPECT_EQ(host.Ed().Command({ std::string("textstyle"), std::string("NOSUCH") }), RTERROR);
    host.Ed().Command({ std::string("OSNAP"), std::string("end,mid,nod") });
    // Each snap name is one bit: end 1, mid 2, nod 8, together 11.
    EXPECT_EQ(host.Db().Header().osmode, 1 | 2 | 8);
    host.Ed().Command({ std::string("-OSnap"), std::string("off") });
    EXPECT_EQ(host.Db().Header().osmode, 0);
    host.Ed().Command({ std::string("CMDECHO"), 0 });
    EXPECT_EQ(host.Ed().CommandEcho(), 0);
    // Counted after CMDECHO is off, so only what PDMODE prints could change it.
    const std::size_t printed = host.Ed().Transcript().size();
    host.Ed().Command({ std::string("PDMODE"), 0 });
    EXPECT_EQ(host.Ed().Transcript().size(), printed); // nothing echoed
}

TEST(HostCommands, UndoTakesBackCommandsAndGroups)
{
    cadtest::Host host;
    host.Ed().AddCommand("T", "LINE1", 0, [&](Editor&) {
        host.AddLine({ 0, 0, 0 }, { 1, 0, 0 });
        return RTNORM;
    });
    // The steps between g and e, the nested PDMODE among them, form a single undo step.
    host.Ed().AddCommand("T", "GROUPED", 0, [&](Editor& ed) {
        ed.Command({ std::string("undo"), std::string("g") });
        host.AddLine({ 0, 1, 0 }, { 1, 1, 0 });
        ed.Command({ std::string("PDMODE"), 34 });
        host.AddLine({ 0, 2, 0 }, { 1, 2, 0 });
        ed.Command({ std::string("undo"), std::string("e") });
        return RTNORM;
    });
    host.Run({ "LINE1", "LINE1", "GROUPED" });
    EXPECT_EQ(host.Db().Entities().size(), 4u);
    // Two lines from LINE1 and two from GROUPED make four; one step back removes the group's two
    // and its PDMODE.
    host.Run({ "UNDO", "1" });
    EXPECT_EQ(host.Db().Entities().size(), 2u);
    EXPECT_EQ(host.Db().Header().pdmode, 0);
    // M sets a mark, two more lines bring the count to four, and B goes back to the mark.
    host.Run({ "UNDO", "M", "LINE1", "LINE1", "UNDO", "B" });
    EXPECT_EQ(host.Db().Entities().size(), 2u);
    // Two steps remain, one for each early LINE1; the third U finds none and prints the message.
    host.Run({ "U", "U", "U" });
    EXPECT_TRUE(host.Db().Entities().empty());
    EXPECT_TRUE(host.Printed("Everything has been undone"));
}

TEST(HostCommands, EraseAndScaleTakeTheEntitiesHandedOver)
{
    cadtest::Host host;
    const Handle a = host.AddLine({ 2, 0, 0 }, { 4, 0, 0 });
    const Handle b = host.AddLine({ 0, 0, 0 }, { 0, 1, 0 });
    SelectionSet set;
    set.Add(a);
    host.Ed().Command({ std::string("scale"), SelectionText(set), std::string(""), Point3 { 0, 0, 0 }, 0.5 });
    // Scaled by 0.5 about the origin, the end moves from (4, 0) to (2, 0) and the start to (1, 0).
    EXPECT_EQ(host.Db().GetAs<Line>(a)->end, (Point3 { 2, 0, 0 }));
    // L takes the entity added last, which is b; scaling a did not make it the last one.
    host.Ed().Command({ std::string("erase"), std::string("L"), std::string("") });
    EXPECT_EQ(host.Db().Get(b), nullptr);
    // A typed point picks an entity: a now ends at (2, 0), one unit short of this point, and is
    // still taken.
    host.Run({ "ERASE", "3,0", "" });
    EXPECT_EQ(host.Db().Get(a), nullptr);
    host.Run({ "U" });
    EXPECT_NE(host.Db().Get(a), nullptr);
}

TEST(HostCommands, SaveAsAndOpenKeepTheDrawingAndADamagedFileChangesNothing)
{
    cadtest::Host host;
    cadtest::FillSampleDrawing(host.Db(), vektest::Home());
    const std::string path = (vektest::Home() / "saved.dxf").string();
    EXPECT_EQ(host.Run({ "SAVEAS", path }), 0);
    EXPECT_EQ(host.Ed().DrawingPath(), path);
    const std::string bad = (vektest::Home() / "bad.dxf").string();
    std::ofstream(bad) << "  0\nSECTION\n  2\nENTITIES\n  0\nLINE\n 10\nnot a number\n";
    const std::size_t before = host.Db().Entities().size();
    host.Run({ "OPEN", bad });
    EXPECT_TRUE(host.Printed("The drawing cannot be opened: bad.dxf: line 8: a number was expected for group 10"));
    EXPECT_EQ(host.Db().Entities().size(), before);
    EXPECT_EQ(host.Ed().DrawingPath(), path);
    // Makes the count differ from the saved file, so the equal count after OPEN shows that the
    // content was replaced.
    host.AddLine({ 0, 0, 0 }, { 1, 1, 0 });
    host.Run({ "OPEN", path });
    EXPECT_EQ(host.Db().Entities().size(), before);
    Database original;
    cadtest::FillSampleDrawing(original, vektest::Home());
    // Writes the extents into the header before the comparison, which gives an empty text when the
    // drawings agree.
    original.UpdateExtents();
    EXPECT_EQ(original.Compare(host.Db()), "");
}

} // namespace
