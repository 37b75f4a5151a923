// The layer over the host's drawing database on which every drawing of the plug-in stands: the
// drawing's layers and line types, text and dimension styles, entities created through the one
// selection set, and the "TOWER_XREC" tag that names the model object of a drawn entity.
#pragma once

#include "cadhost/sdk/cad_editor.h"
#include "geometry/entities/point3d.h"
#include "platform/text.h"

#include <cstdint>
#include <memory>
#include <string>

using cad::Handle;

// The plug-in's one selection set: the entities the running command has drawn, so that they can
// be dragged into place together. It holds their membership only, never the entities.
class CEntSelSet {
public:
    CEntSelSet() = default;
    virtual ~CEntSelSet() = default;
    bool Contains(Handle entity) const { return m_set.Contains(entity); }
    // Empties the set; every drawing command does this before it draws.
    void Reset()
    {
        m_set.Clear();
        ++m_generation;
    }
    // Counts the resets and moves of the set: indexes over its entities start again when it changed.
    uint64_t Generation() const { return m_generation; }
    void Moved() { ++m_generation; }
    // Adds a drawn entity (1), or 0 when there is no such live entity.
    int AddEntById(Handle entity);
    int AddEnt(Handle entity) { return AddEntById(entity); }
    // Appends the entity to the block and adds it to the set; 0 when the host refuses.
    int AppendEntity(Handle record, Handle& id, std::unique_ptr<cad::Entity> entity);
    const cad::SelectionSet& Set() const { return m_set; }

private:
    cad::SelectionSet m_set;
    uint64_t m_generation = 0;
};
extern CEntSelSet g_entSelSet;

// The layers InitDrawingLayers makes, in order, with their line types.
inline constexpr const char* kTowerXrecKey = "TOWER_XREC";
// The kind a tag without its second item reads as, and the kind of an untagged entity.
inline constexpr int32_t kXrecKindUnset = 100;

cad::Database& GetCurDatabase();
cad::Point3 ToCadPoint(const f3dPoint& p);
f3dPoint FromCadPoint(const cad::Point3& p);

// Line-type scale 20 and the plug-in's fifteen layers.
void InitDrawingLayers();
// A new layer (thawed, on, unlocked, with the colour and line type) or an existing one thawed
// only; false for an empty name.
bool CreateLayer(const char* name, const char* lineTypeName, int colourIndex, Handle& layerId);
// True when the drawing has the line type afterwards: already there, or loaded whole from
// "Tower.lin" in the support folder, the host's "acad.lin" or "acadiso.lin".
bool LoadTowerLineType(const char* name);
// The line types InitDrawingLayers found in no file since the last call (their layers drawn
// solid), and the one line that names them and "Tower.lin" or why there is none; empty when every
// line type was there. Printed once at the end of a command and when a drawing is loaded.
std::string TakeMissingLineTypesReport();
bool SetEntityLayer(cad::Entity& entity, const char* layerName);
bool SetCurLayer(const char* layerName);
// Makes a layer of the plug-in current for a scope (the drawing's layers made ready first) and
// gives the layer current before back at its end: tables and labels stand on their own layer
// whatever layer the last command left current.
class CCurrentLayerScope {
public:
    explicit CCurrentLayerScope(const char* layerName);
    ~CCurrentLayerScope();
    CCurrentLayerScope(const CCurrentLayerScope&) = delete;
    CCurrentLayerScope& operator=(const CCurrentLayerScope&) = delete;

private:
    std::string m_previous;
};
Handle GetModelSpaceRecord();

// Entities, appended through the selection set. A handle not 0 tags them with the part form.
Handle NewLineWithXrec(Handle record, const f3dPoint& start, const f3dPoint& end, uint32_t handle = 0, int32_t kind = 1);
Handle NewCircleWithXrec(Handle record, const f3dPoint& centre, double radius, uint32_t handle = 0);
// A POINT; a handle not 0 tags it with that handle and, kind not 0, the kind.
Handle NewPointWithXrec(Handle record, const f3dPoint& at, uint32_t handle = 0, int32_t kind = 0);
// Tags an entity: (90 handle) and, kind not 0, (90 kind), then the label when not empty.
void SetEntXrec(Handle entity, uint32_t handle, int32_t kind = 0, const char* label = nullptr);
// Item 1 of the entity's tag, kind from item 2 (kXrecKindUnset without it); 0 and kind -1 when
// the entity has no tag.
uint32_t GetEntXrecHandle(Handle entity, int32_t* kind = nullptr);
// The first text item of the tag, cut to bufferSize - 1 bytes at a character boundary.
bool GetEntXrecString(Handle entity, char* buffer, size_t bufferSize);
bool GetEntXrecString(Handle entity, CString& text);

// A cell of a table template, as a POINT of a template drawing carries it.
struct TABLE_TEMPLATE_CELL {
    int32_t dataType = 0;
    int32_t itemCode = 0;
    double textHeight = 0.0;
    double widthFactor = 0.0;
    double minX = 0.0, minY = 0.0, maxX = 0.0, maxY = 0.0;
};
bool GetPointXrecCell(Handle pointEntity, TABLE_TEMPLATE_CELL& cell);
void SetPointXrecCell(Handle pointEntity, const TABLE_TEMPLATE_CELL& cell);

// Text and dimension styles: made when missing, refreshed when present, made current.
void SetTextStyleRecord(cad::TextStyleRecord& record, const char* name);
void GetTowerTextStyle(Handle& styleId, const char* name = nullptr, double height = 2.5);
void SetDimStyleRecord(cad::DimStyleRecord& record, double textHeight);
void GetTowerDimStyle(Handle& styleId, const char* name = nullptr, double textHeight = 2.0);

// Dimensions. Direction 0 or 1 horizontal, -1, 3 or -3 vertical, else aligned.
void NewLinearDim(Handle& entityId, Handle record, const f3dPoint& xLine1, const f3dPoint& xLine2,
                  const f3dPoint& dimLinePoint, const char* dimText, Handle dimStyleId, int direction, bool textInside = true);
void NewRotatedDim(Handle& entityId, Handle record, const f3dPoint& xLine1, const f3dPoint& xLine2,
                   const f3dPoint& dimLinePoint, const char* dimText, Handle dimStyleId, double rotation, bool textInside = true);
void NewAngularDim(Handle& entityId, Handle record, Handle dimStyleId, const f3dPoint& centre, const f3dPoint& xLine1,
                   const f3dPoint& xLine2, const f3dPoint& arcPoint, const char* dimText);
// Texts (rotation in radians).
void NewText(Handle& entityId, Handle record, const f3dPoint& position, const char* text, Handle textStyleId,
             double height, double rotation, int horizontalMode = 0, int verticalMode = 0);
void NewMText(Handle& entityId, Handle record, const char* contents, const f3dPoint& location, double width,
              double height, Handle textStyleId, int attachment = 1, int flowDirection = 1, double rotation = 0.0);
// Blocks: the named block, read from "<name>.dwg" (a drawing file) in the support folder when the
// drawing lacks it. 1 inserted, 0 when the block drawing cannot be read.
Handle GetBlockId(const char* blockName);
int InsertBlockDwg(Handle record, const f3dPoint& position, const char* blockName, double scale, double rotation,
                   uint32_t handle = 0);
// The blocks InsertBlockDwg could not draw since the last TakeMissingBlocksReport, and the one
// line that names them and the support folder, or why there is none; empty when none was missed.
// The plug-in's commands print it once at their end.
std::string TakeMissingBlocksReport();

// The distance of two nodes of the loaded model: type 0 |dx|, 1 |dy|, 2 in space, else |dz|.
double GetNodeDist(uint32_t handle1, uint32_t handle2, int type);
