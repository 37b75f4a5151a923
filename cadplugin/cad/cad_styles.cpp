// Text and dimension styles, texts, dimensions and block references of the plug-in's drawings.
#include "cadplugin/cad/cad_access.h"

#include "cadhost/sdk/cad_drawing.h"
#include "cadhost/sdk/cad_dxf.h"
#include "cadplugin/session/plugin_session.h"
#include "cadplugin/settings/sys_set_para.h"
#include "platform/paths.h"

#include <algorithm>
#include <cmath>
#include <filesystem>

namespace {

// Makes the text and dimension styles of the drawing and the annotation and block references that
// use them. A caller first gets a style handle from GetTowerTextStyle or GetTowerDimStyle, then
// passes it to the functions that create texts or dimensions, which look up the record and store
// its name in the entity. Dimensions share AppendDimension as their last step, and everything
// drawn goes through g_entSelSet. Angles come in as radians and are stored as degrees. Blocks that
// could not be read are collected until TakeMissingBlocksReport names and forgets them.
constexpr double kRadToDeg = 180.0 / cad::kPi;

// The layer is fixed when the entity is made: changing the current layer afterwards does not move
// it, so a CCurrentLayerScope has to be open before the call.
template <class T>
std::unique_ptr<T> NewEntity()
{
    auto entity = std::make_unique<T>();
    entity->layer = GetCurDatabase().Header().clayer;
    return entity;
}

// The name of a style record; "Standard" for none.
const char* StyleName(Handle style)
{
    // The cast accepts any kind of symbol record and gives null for a missing or other object. The
    // returned pointer looks into the record's own name, so use or copy it before that record is
    // changed.
    const auto* record = dynamic_cast<const cad::SymbolRecord*>(GetCurDatabase().Get(style));
    return record ? record->name.c_str() : "Standard";
}

} // namespace

// Applied only to a style being created; GetTowerTextStyle changes nothing but the height of one
// that exists, so a font chosen by the user stays.
void SetTextStyleRecord(cad::TextStyleRecord& record, const char* name)
{
    record.name = name;
    record.font = "simplex";
    record.bigFont = "hztxt.shx";
    record.widthFactor = 0.75;
}

void GetTowerTextStyle(Handle& styleId, const char* name, double height)
{
    if (!name || !*name)
        name = "TOWER_TXT";
    cad::Database& db = GetCurDatabase();
    styleId = db.FindRecord(cad::TableKind::TextStyle, name);
    if (styleId) {
        // The height belongs to the shared style: a second call with the same name and another
        // height replaces the first one for whoever uses the style.
        db.OpenAs<cad::TextStyleRecord>(styleId)->height = height;
    } else {
        auto style = std::make_unique<cad::TextStyleRecord>();
        SetTextStyleRecord(*style, name);
        style->height = height;
        styleId = db.AddRecord(cad::TableKind::TextStyle, std::move(style));
    }
    // Making the style current is part of the call, even for a caller that only wanted the handle.
    // The lookup is checked, so a style that could not be added leaves the current one in place.
    if (const auto* style = db.GetAs<cad::TextStyleRecord>(styleId))
        db.HeaderForWrite().textstyle = style->name;
}

void SetDimStyleRecord(cad::DimStyleRecord& record, double textHeight)
{
    record.dimasz = g_sysSetPara.DimArrowSize;
    // One tick block under all three names gives both ends of the dimension line the same mark;
    // GetTowerDimStyle sees to it that the block is in the drawing.
    record.dimblk = record.dimblk1 = record.dimblk2 = "_ARCHTICK";
    record.dimexe = g_sysSetPara.DimTextSize;
    record.dimexo = 0.0;
    record.dimdli = 6.0;
    record.dimtad = 1;
    // With both flags off the text turns with the dimension line, inside and outside the extension
    // lines, instead of staying horizontal.
    record.dimtih = false;
    record.dimtoh = false;
    record.dimtxt = textHeight;
    Handle textStyle = 0;
    // The text style has to exist before dimtxsty names it. As a side effect "DIM_TXT" becomes the
    // current text style, so filling a dimension style changes more than the record passed in.
    GetTowerTextStyle(textStyle, "DIM_TXT", textHeight);
    record.dimtxsty = "DIM_TXT";
    record.dimgap = 1.0;
    record.dimdec = 2;
    record.dimtdec = 1;
    record.dimtix = true;
    // Keeps a line drawn between the extension lines even when the arrows or the text do not fit
    // there.
    record.dimtofl = true;
}

void GetTowerDimStyle(Handle& styleId, const char* name, double textHeight)
{
    if (!name || !*name)
        name = "TOWERBZ";
    cad::Database& db = GetCurDatabase();
    styleId = db.FindRecord(cad::TableKind::DimStyle, name);
    if (!styleId) {
        auto record = std::make_unique<cad::DimStyleRecord>();
        // A new record gets only its name here; the values follow through the same call that
        // refreshes an existing style, so both end up alike.
        record->name = name;
        styleId = db.AddRecord(cad::TableKind::DimStyle, std::move(record));
    }
    // Unlike a layer, an existing dimension style is overwritten at each call, so changes to these
    // values made by hand in the drawing do not last.
    if (auto* record = db.OpenAs<cad::DimStyleRecord>(styleId))
        SetDimStyleRecord(*record, textHeight);
    cad::EnsureArrowBlock(db, "_ARCHTICK");
}

namespace {

Handle AppendDimension(Handle record, std::unique_ptr<cad::Dimension> dim, const char* dimText, Handle dimStyleId, bool textInside)
{
    cad::Database& db = GetCurDatabase();
    auto* style = db.OpenAs<cad::DimStyleRecord>(dimStyleId);
    // When the handle leads to no dimension style, the dimension keeps its default style name and
    // the drawing's current style stays as it is.
    if (style) {
        if (!textInside)
            style->dimtix = false;
        dim->style = style->name;
        db.HeaderForWrite().dimstyle = style->name;
    }
    dim->text = dimText ? dimText : "";
    // The text starts at the point that places the dimension line; for an angular dimension that
    // is the point on the arc.
    dim->textPosition = dim->dimLinePoint;
    Handle id = 0;
    g_entSelSet.AppendEntity(record, id, std::move(dim));
    return id;
}

} // namespace

void NewRotatedDim(Handle& entityId, Handle record, const f3dPoint& xLine1, const f3dPoint& xLine2,
                   const f3dPoint& dimLinePoint, const char* dimText, Handle dimStyleId, double rotation, bool textInside)
{
    auto dim = NewEntity<cad::Dimension>();
    dim->kind = cad::DimensionKind::Rotated;
    dim->xLine1 = ToCadPoint(xLine1);
    dim->xLine2 = ToCadPoint(xLine2);
    dim->dimLinePoint = ToCadPoint(dimLinePoint);
    // The entity stores degrees: the kPi / 2 that NewLinearDim passes for a vertical dimension
    // becomes 90.
    dim->rotation = rotation * kRadToDeg;
    entityId = AppendDimension(record, std::move(dim), dimText, dimStyleId, textInside);
}

void NewLinearDim(Handle& entityId, Handle record, const f3dPoint& xLine1, const f3dPoint& xLine2,
                  const f3dPoint& dimLinePoint, const char* dimText, Handle dimStyleId, int direction, bool textInside)
{
    // The sign matters for 1 but not for 3: 1 is horizontal and -1 vertical, while 3 and -3 are
    // both vertical. Between (0,0) and (30,40), direction 0 measures 30, direction 3 measures 40,
    // and direction 2 falls through to the aligned form and measures 50.
    if (direction == 0 || direction == 1) {
        NewRotatedDim(entityId, record, xLine1, xLine2, dimLinePoint, dimText, dimStyleId, 0.0, textInside);
        return;
    }
    if (direction == -1 || direction == 3 || direction == -3) {
        NewRotatedDim(entityId, record, xLine1, xLine2, dimLinePoint, dimText, dimStyleId, cad::kPi / 2, textInside);
        return;
    }
    auto dim = NewEntity<cad::Dimension>();
    dim->kind = cad::DimensionKind::Aligned;
    dim->xLine1 = ToCadPoint(xLine1);
    dim->xLine2 = ToCadPoint(xLine2);
    dim->dimLinePoint = ToCadPoint(dimLinePoint);
    entityId = AppendDimension(record, std::move(dim), dimText, dimStyleId, textInside);
}

void NewAngularDim(Handle& entityId, Handle record, Handle dimStyleId, const f3dPoint& centre, const f3dPoint& xLine1,
                   const f3dPoint& xLine2, const f3dPoint& arcPoint, const char* dimText)
{
    auto dim = NewEntity<cad::Dimension>();
    dim->kind = cad::DimensionKind::Angular3Point;
    // The centre becomes the vertex of the angle and the two extension points give its sides. The
    // arc point goes into the field the linear kinds use for their line, so AppendDimension can
    // treat all kinds alike.
    dim->vertex = ToCadPoint(centre);
    dim->xLine1 = ToCadPoint(xLine1);
    dim->xLine2 = ToCadPoint(xLine2);
    dim->dimLinePoint = ToCadPoint(arcPoint);
    entityId = AppendDimension(record, std::move(dim), dimText, dimStyleId, true);
}

void NewText(Handle& entityId, Handle record, const f3dPoint& position, const char* text, Handle textStyleId,
             double height, double rotation, int horizontalMode, int verticalMode)
{
    cad::Database& db = GetCurDatabase();
    auto entity = NewEntity<cad::Text>();
    entity->style = StyleName(textStyleId);
    // Drawing a text also makes its style current, "Standard" included when the handle names no
    // record. NewMText leaves the current style alone.
    db.HeaderForWrite().textstyle = entity->style;
    entity->position = ToCadPoint(position);
    entity->text = text ? text : "";
    entity->rotation = rotation * kRadToDeg;
    entity->horizontalMode = horizontalMode;
    entity->verticalMode = verticalMode;
    // Justified text is placed by its alignment point, not by its position, so either mode other
    // than 0 needs both set. With both modes 0 the position alone counts.
    if (horizontalMode != 0 || verticalMode != 0)
        entity->alignPoint = entity->position;
    entity->height = height;
    // The same factor SetTextStyleRecord gives a new style, but set on the text itself, so it
    // holds for whatever style was passed.
    entity->widthFactor = 0.75;
    g_entSelSet.AppendEntity(record, entityId, std::move(entity));
}

void NewMText(Handle& entityId, Handle record, const char* contents, const f3dPoint& location, double width,
              double height, Handle textStyleId, int attachment, int flowDirection, double rotation)
{
    auto entity = NewEntity<cad::MText>();
    entity->contents = contents ? contents : "";
    entity->location = ToCadPoint(location);
    entity->width = width;
    entity->height = height;
    entity->style = StyleName(textStyleId);
    entity->attachment = attachment;
    entity->flowDirection = flowDirection;
    entity->rotation = rotation * kRadToDeg;
    // When the host refuses the text, entityId comes back as 0; that is the caller's only sign, as
    // nothing is returned.
    g_entSelSet.AppendEntity(record, entityId, std::move(entity));
}

// Looks only in the drawing and reads no file; 0 means that the block is not there yet.
// InsertBlockDwg does the loading.
Handle GetBlockId(const char* blockName)
{
    if (!blockName || !*blockName)
        return 0;
    return GetCurDatabase().FindBlock(blockName);
}

namespace {

std::vector<std::string> g_missingBlocks;

void MissBlock(const std::string& name)
{
    // A block asked for many times in one command is reported once, in the order of first failure.
    if (std::find(g_missingBlocks.begin(), g_missingBlocks.end(), name) == g_missingBlocks.end())
        g_missingBlocks.push_back(name);
}

} // namespace

std::string TakeMissingBlocksReport()
{
    if (g_missingBlocks.empty())
        return {};
    std::string names;
    for (const std::string& name : g_missingBlocks)
        names.append(names.empty() ? "" : "、").append(name);
    g_missingBlocks.clear();
    std::string why;
    std::error_code ec;
    // The reasons go from the broadest to the narrowest: no folder set, a folder that does not
    // exist, and last a folder that is there but gave no readable block file.
    if (SupportPath.IsEmpty())
        why = "没有支持文件夹(系统文件" + (GetSystemFolder() / "Tower.sys").string() + "缺少或没有第2行)";
    else if (!std::filesystem::is_directory(ToPath(SupportPath), ec))
        why = std::string("支持文件夹") + SupportPath.GetString() + "不存在";
    else
        why = std::string("支持文件夹") + SupportPath.GetString() + "中没有可读的图块文件";
    return why + ",图块" + names + "没有画出\n";
}

int InsertBlockDwg(Handle record, const f3dPoint& position, const char* blockName, double scale, double rotation, uint32_t handle)
{
    if (!blockName || !*blockName)
        return 0;
    cad::Database& db = GetCurDatabase();
    // The file is read only for the first insertion; later ones find the definition in the drawing
    // and just add a reference to it.
    if (!GetBlockId(blockName)) {
        // A block name comes from the plug-in's own tables; it still may not leave the folder.
        const std::string name = blockName;
        if (name.find('/') != std::string::npos || name.find('\\') != std::string::npos || name == "..")
            return 0;
        cad::Database source;
        if (SupportPath.IsEmpty() || !cad::ReadDxf(source, ToPath(JoinPath(SupportPath, CString(name + ".dwg"))))) {
            // For a block "A1" the report names the file "A1.dwg" when there was a folder to look
            // in, and plain "A1" when there was none.
            MissBlock(name + (SupportPath.IsEmpty() ? "" : ".dwg"));
            return 0;
        }
        if (!cad::InsertDatabaseAsBlock(db, source, name))
            return 0;
    }
    auto insert = NewEntity<cad::Insert>();
    // The handle is looked up again, because the block may have been created just above.
    insert->block = db.GetAs<cad::BlockRecord>(GetBlockId(blockName))->name;
    insert->position = ToCadPoint(position);
    insert->scale = { scale, scale, scale };
    insert->rotation = rotation * kRadToDeg;
    Handle id = 0;
    // A refused append ends here, before the tag, since id then names no entity.
    if (!g_entSelSet.AppendEntity(record, id, std::move(insert)))
        return 0;
    if (handle != 0)
        SetEntXrec(id, handle, 2);
    return 1;
}
