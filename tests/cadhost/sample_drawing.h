// A drawing that holds one of everything the database keeps, for the database and file tests.
#pragma once

#include "cadhost/sdk/cad_database.h"
#include "cadhost/sdk/cad_drawing.h"

#include <filesystem>
#include <fstream>

namespace cadtest {

// Builds one fixed drawing in memory from a folder the caller supplies. A line type file is
// written there first and two of its patterns are loaded; then come the records that entities
// refer to by name, then the entities, and last the header variables and extents. Handles returned
// while adding serve as the links: the block's handle places geometry inside it, and an entity's
// handle leads to the extension dictionary that holds its xrecord. Tests can compare against the
// literal values, so changing one changes what they should expect.
inline std::filesystem::path WriteLinFile(const std::filesystem::path& folder)
{
    const auto path = folder / "Tower.lin";
    // The stream is a temporary, so it is flushed and closed at the end of this statement, before
    // a caller can open the returned path.
    std::ofstream(path) << ";; line types of the tests\n*HIDDEN,Hidden __ __ __\nA,6.35,-3.175\n"
                           "*DASHDOT2X,Dash dot (2x) ____  .  ____\nA,25.4,-12.7,0,-12.7\n"
                           "*FENCE,with a shape\nA,0.25,[CIRC1,ltypeshp.shx,x=-0.1,s=0.1],-0.1,1\n";
    return path;
}

// Fills db with layers, styles, a block and every kind of entity, two of them tagged with
// xrecords as the plug-in tags them. Returns the handle of the tagged line.
inline cad::Handle FillSampleDrawing(cad::Database& db, const std::filesystem::path& folder)
{
    using namespace cad;
    const auto lin = WriteLinFile(folder);
    // Loaded before the layers below name them; FENCE stays in the file and is not loaded here.
    LoadLinetype(db, lin, "HIDDEN");
    LoadLinetype(db, lin, "DASHDOT2X");
    auto layer = [&](const char* name, int colour, const char* linetype, bool frozen = false) {
        auto record = std::make_unique<LayerRecord>();
        record->name = name;
        record->colour = colour;
        record->linetype = linetype;
        record->frozen = frozen;
        db.AddRecord(TableKind::Layer, std::move(record));
    };
    layer("OUTLINE", 2, "Continuous");
    layer("DASHLINE", 1, "HIDDEN", true);
    layer("AXISLINE", 3, "DASHDOT2X");
    auto style = std::make_unique<TextStyleRecord>();
    style->name = "TOWER_TXT";
    style->font = "simplex";
    style->bigFont = "hztxt.shx";
    style->widthFactor = 0.75;
    style->height = 2.5;
    db.AddRecord(TableKind::TextStyle, std::move(style));
    // The dimension style below names this block three times, so it is made first.
    EnsureArrowBlock(db, "_ARCHTICK");
    auto dimStyle = std::make_unique<DimStyleRecord>();
    dimStyle->name = "TOWERBZ";
    dimStyle->dimblk = dimStyle->dimblk1 = dimStyle->dimblk2 = "_ARCHTICK";
    dimStyle->dimasz = 1.5;
    dimStyle->dimexe = 2.0;
    dimStyle->dimexo = 0.0;
    dimStyle->dimdli = 6.0;
    dimStyle->dimtad = 1;
    dimStyle->dimtih = dimStyle->dimtoh = false;
    dimStyle->dimtxt = 2.5;
    dimStyle->dimtxsty = "TOWER_TXT";
    dimStyle->dimgap = 1.0;
    dimStyle->dimdec = 2;
    // The two precisions differ, so a reader or writer that mixes them up gives a visible change.
    dimStyle->dimtdec = 1;
    dimStyle->dimtix = dimStyle->dimtofl = true;
    db.AddRecord(TableKind::DimStyle, std::move(dimStyle));

    auto bolt = std::make_unique<BlockRecord>();
    bolt->name = "M20X60";
    // The base is also the circle's centre and the line's middle, so the symbol sits centred on
    // its insertion point. The insert below, at (400, 100) with scale 2, draws the circle there
    // with radius 21.5.
    bolt->base = { 1, 1, 0 };
    const Handle block = db.AddRecord(TableKind::Block, std::move(bolt));
    auto boltCircle = std::make_unique<Circle>();
    boltCircle->centre = { 1, 1, 0 };
    boltCircle->radius = 10.75;
    db.AppendEntity(std::move(boltCircle), block);
    auto boltLine = std::make_unique<Line>();
    boltLine->start = { -9, 1, 0 };
    boltLine->end = { 11, 1, 0 };
    boltLine->layer = "AXISLINE";
    db.AppendEntity(std::move(boltLine), block);

    auto line = std::make_unique<Line>();
    line->start = { 0.1, 0.2, 0 };
    // Seventeen significant digits, as many as a double may need to survive being written as text;
    // fewer could change the value.
    line->end = { 1234.5678901234567, -98.7654321, 0 };
    line->layer = "OUTLINE";
    const Handle tagged = db.AppendEntity(std::move(line));
    db.SetXrecord(db.GetOrCreateExtensionDictionary(tagged), "TOWER_XREC",
        { DataItem::Int(90, 0x1234), DataItem::Int(90, 1) });

    auto circle = std::make_unique<Circle>();
    circle->centre = { 100, 50, 0 };
    circle->radius = 8.75;
    circle->layer = "DASHLINE";
    // Colour and line type differ from those of the layer DASHLINE (1 and HIDDEN), so losing the
    // entity's own values shows.
    circle->colour = 5;
    circle->linetype = "DASHDOT2X";
    const Handle circleHandle = db.AppendEntity(std::move(circle));
    db.SetXrecord(db.GetOrCreateExtensionDictionary(circleHandle), "TOWER_XREC",
        { DataItem::Int(90, 0x40), DataItem::Int(90, 2), DataItem::String(1, "-4X18") });

    auto arc = std::make_unique<Arc>();
    arc->centre = { 200, 0, 0 };
    arc->radius = 30;
    arc->startAngle = 30;
    arc->endAngle = 210;
    db.AppendEntity(std::move(arc));

    auto cell = std::make_unique<PointEntity>();
    cell->position = { 80, 55, 0 };
    const Handle cellHandle = db.AppendEntity(std::move(cell));
    // Items share the codes 90 and 40, so only their order tells them apart and it must be kept.
    db.SetXrecord(db.GetOrCreateExtensionDictionary(cellHandle), "TOWER_XREC",
        { DataItem::Int(90, 2), DataItem::Int(90, 16), DataItem::Real(40, 3.0), DataItem::Real(40, 0.7),
            DataItem::Real(40, 10), DataItem::Real(40, 5), DataItem::Real(40, 150), DataItem::Real(40, 95) });

    auto text = std::make_unique<Text>();
    text->position = { 10, 20, 0 };
    text->alignPoint = { 10, 20, 0 };
    text->text = "制表人 M20X60";
    text->style = "TOWER_TXT";
    text->height = 3.5;
    text->widthFactor = 0.75;
    text->rotation = 90;
    text->horizontalMode = 1;
    text->verticalMode = 1;
    db.AppendEntity(std::move(text));

    auto mtext = std::make_unique<MText>();
    mtext->location = { 5, -40, 0 };
    mtext->width = 140;
    mtext->height = 3;
    mtext->attachment = 5;
    mtext->style = "TOWER_TXT";
    // The loop makes 440 characters, 740 bytes in UTF-8, which is past the 250 characters DXF
    // keeps in one piece of an MTEXT, so the text has to be split and joined again.
    for (int i = 0; i < 30; ++i)
        mtext->contents += "铁塔工程图 part " + std::to_string(i) + "; ";
    // Latin-1 has only the first of these, Windows-1252 the first two, so neither code page can
    // carry all three.
    mtext->contents += "ÿ€✓";
    db.AppendEntity(std::move(mtext));

    auto poly = std::make_unique<LwPolyline>();
    poly->vertices = { { 0, 0, 0 }, { 100, 0, 0.5 }, { 100, 80, 0 }, { 0, 80, 0 } };
    // Closing supplies the side from (0, 80) back to (0, 0), so the first vertex is not repeated.
    poly->closed = true;
    poly->layer = "OUTLINE";
    db.AppendEntity(std::move(poly));

    auto rotated = std::make_unique<Dimension>();
    rotated->kind = DimensionKind::Rotated;
    rotated->xLine1 = { 0, 0, 0 };
    // Set 20 higher than the first point: the distance along x is 100, the straight one about
    // 101.98, which tells a rotated dimension from an aligned one.
    rotated->xLine2 = { 100, 20, 0 };
    rotated->dimLinePoint = { 0, -15, 0 };
    rotated->textPosition = { 50, -13, 0 };
    rotated->style = "TOWERBZ";
    db.AppendEntity(std::move(rotated));
    auto aligned = std::make_unique<Dimension>();
    aligned->kind = DimensionKind::Aligned;
    aligned->xLine1 = { 0, 80, 0 };
    aligned->xLine2 = { 100, 80, 0 };
    aligned->dimLinePoint = { 0, 95, 0 };
    // The <> stands for the measured value, here the 100 between the two points.
    aligned->text = "L=<>";
    aligned->style = "TOWERBZ";
    db.AppendEntity(std::move(aligned));
    auto angular = std::make_unique<Dimension>();
    angular->kind = DimensionKind::Angular3Point;
    angular->vertex = { 300, 0, 0 };
    angular->xLine1 = { 350, 0, 0 };
    angular->xLine2 = { 300, 50, 0 };
    // Lies between the two legs, so the angle meant is the 90 degrees, not the 270 around the
    // outside.
    angular->dimLinePoint = { 330, 30, 0 };
    angular->style = "TOWERBZ";
    db.AppendEntity(std::move(angular));

    auto insert = std::make_unique<Insert>();
    insert->block = "M20X60";
    insert->position = { 400, 100, 0 };
    insert->scale = { 2, 2, 2 };
    insert->rotation = 45;
    const Handle insertHandle = db.AppendEntity(std::move(insert));
    db.SetXrecord(db.GetOrCreateExtensionDictionary(insertHandle), "TOWER_XREC",
        { DataItem::Int(90, 0x77), DataItem::Int(90, 2) });

    HeaderVars& h = db.HeaderForWrite();
    h.ltscale = 20;
    h.pdmode = 34;
    h.clayer = "OUTLINE";
    h.textstyle = "TOWER_TXT";
    h.dimstyle = "TOWERBZ";
    // Comes after the last entity so that the extents take in all of them.
    db.UpdateExtents();
    return tagged;
}

} // namespace cadtest
