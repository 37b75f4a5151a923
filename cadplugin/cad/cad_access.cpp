// The drawing's layers and line types, the selection set and entity appends.
#include "cadplugin/cad/cad_access.h"

#include "cadhost/sdk/cad_drawing.h"
#include "cadhost/sdk/cad_host.h"
#include "cadplugin/session/plugin_session.h"
#include "cadplugin/settings/sys_set_para.h"
#include "model/tower/tower.h"
#include "platform/paths.h"

#include <algorithm>
#include <cmath>
#include <filesystem>
#include <vector>

// Prepares the drawing's layers and line types and puts lines, circles and points into it.
// InitDrawingLayers walks a fixed table, loads the line types its rows ask for, notes those it
// could not get and passes each row to CreateLayer; TakeMissingLineTypesReport later turns the
// notes into one message and empties them. The entity functions build on the layer current at that
// moment, append through this shared selection set, and tag the result last. The wanted layer must
// therefore be current before an entity is made, which CCurrentLayerScope arranges for a scope.
CEntSelSet g_entSelSet;

namespace {

struct LayerSpec {
    const char* name;
    // A pointer to member rather than a value, so the colour is read from g_sysSetPara when
    // InitDrawingLayers runs and follows the settings as they stand then.
    int32_t CSysSetPara::*colour;
    const char* lineType;
};

// Several rows share one setting: DimLine colours DIMTEXT, SIZEDIM, DIMNO, DIMLINE and SIMPOLY
// alike. A changed setting reaches only layers created afterwards, because CreateLayer leaves the
// colour of an existing one alone.
const LayerSpec kLayers[] = {
    { "OUTLINE", &CSysSetPara::VisibleOutline, "CONTINUOUS" },
    { "DIMTEXT", &CSysSetPara::DimLine, "CONTINUOUS" },
    { "SIZEDIM", &CSysSetPara::DimLine, "CONTINUOUS" },
    { "DIMNO", &CSysSetPara::DimLine, "CONTINUOUS" },
    { "SINGLELINE", &CSysSetPara::SingleLine, "CONTINUOUS" },
    { "HUOQULINE", &CSysSetPara::HuoQuLine, "DIVIDE" },
    { "AXISLINE", &CSysSetPara::AxisLine, "DASHDOT2X" },
    { "AXISLINE2", &CSysSetPara::AxisLine, "DASHDOT2X" },
    { "ESPECIALAXISLINE", &CSysSetPara::AxisLine, "DASHDOT2X" },
    { "LSLINE", &CSysSetPara::LsHoleLine, "CONTINUOUS" },
    { "DIMLINE", &CSysSetPara::DimLine, "CONTINUOUS" },
    { "SIMPOLY", &CSysSetPara::DimLine, "CONTINUOUS" },
    { "DASHLINE", &CSysSetPara::DashLine, "HIDDEN" },
    { "DASHLINE2", &CSysSetPara::DashLine, "HIDDEN2" },
    { "WELDLINE", &CSysSetPara::DashLine, "HIDDEN2" },
};

} // namespace

// Asks the editor at each call, so the result belongs to the drawing that is current then; a
// reference kept across a change of drawing would still mean the old one.
cad::Database& GetCurDatabase() { return cad::Ed().Db(); }

cad::Point3 ToCadPoint(const f3dPoint& p) { return { p.x, p.y, p.z }; }
f3dPoint FromCadPoint(const cad::Point3& p) { return f3dPoint(p.x, p.y, p.z); }

int CEntSelSet::AddEntById(Handle entity)
{
    const cad::Object* object = GetCurDatabase().Get(entity);
    // A handle that finds nothing, or finds an object that is no entity such as a layer record, is
    // turned away, so the set takes in drawable things only.
    if (!object || !object->IsEntity())
        return 0;
    m_set.Add(entity);
    return 1;
}

int CEntSelSet::AppendEntity(Handle record, Handle& id, std::unique_ptr<cad::Entity> entity)
{
    // Ownership of the entity goes to the database here; from then on it is reached through id,
    // which is 0 when the append was refused.
    id = GetCurDatabase().AppendEntity(std::move(entity), record);
    if (id == 0)
        return 0;
    return AddEntById(id);
}

namespace {

// The line types the drawing's layers asked for and no file gave, since the last report.
std::vector<std::string> g_missingLineTypes;

bool IsContinuous(const char* name) { return cad::SameName(name, "CONTINUOUS"); }

// A line type taken from a file only when the file gives it whole: its name and a pattern of at
// least one dash or gap (a name without a pattern would draw solid, as if the line type were
// missing).
bool LoadWholeLineType(cad::Database& db, const std::filesystem::path& file, const char* name)
{
    // The file is first read into a throwaway database, so a definition without a pattern is found
    // out before anything of it reaches the real drawing.
    cad::Database scratch;
    if (!cad::LoadLinetype(scratch, file, name))
        return false;
    const auto* read = scratch.FindRecordAs<cad::LinetypeRecord>(cad::TableKind::Linetype, name);
    if (!read || read->pattern.empty())
        return false;
    return cad::LoadLinetype(db, file, name);
}

} // namespace

void InitDrawingLayers()
{
    // Written on every call, also when all the layers are there already.
    GetCurDatabase().HeaderForWrite().ltscale = 20.0;
    for (const LayerSpec& layer : kLayers) {
        // The load is tried before the layer is created, so CreateLayer then finds the line type
        // in the drawing. The search keeps names single: DASHDOT2X serves three rows but is noted
        // once when it is missing.
        if (!IsContinuous(layer.lineType) && !LoadTowerLineType(layer.lineType)
            && std::find(g_missingLineTypes.begin(), g_missingLineTypes.end(), layer.lineType) == g_missingLineTypes.end())
            g_missingLineTypes.push_back(layer.lineType);
        Handle id = 0;
        CreateLayer(layer.name, layer.lineType, g_sysSetPara.*(layer.colour), id);
    }
}

std::string TakeMissingLineTypesReport()
{
    if (g_missingLineTypes.empty())
        return {};
    std::string names;
    // The separator goes before each name but the first, so two missing types read as
    // "DIVIDE、HIDDEN".
    for (const std::string& name : g_missingLineTypes)
        names.append(names.empty() ? "" : "、").append(name);
    // Emptying the list makes a second call return an empty text, until InitDrawingLayers again
    // fails to find a line type.
    g_missingLineTypes.clear();
    std::string why;
    std::error_code ec;
    if (SupportPath.IsEmpty()) {
        why = "没有支持文件夹(系统文件" + (GetSystemFolder() / "Tower.sys").string() + "缺少或没有第2行),读不到线型文件Tower.lin";
    } else {
        const std::filesystem::path file = ToPath(JoinPath(SupportPath, "Tower.lin"));
        // The overload with an error code does not throw; a path that cannot be examined counts as
        // a file that does not exist.
        why = std::filesystem::is_regular_file(file, ec) ? "线型文件" + file.string() + "已损坏或缺少线型"
                                                          : "线型文件" + file.string() + "不存在";
    }
    return why + ",线型" + names + "没有读到:火曲线、轴线和虚线画成了实线\n";
}

bool LoadTowerLineType(const char* name)
{
    cad::Database& db = GetCurDatabase();
    // A line type the drawing already has wins over the files, so no file is read for it again.
    if (db.FindRecord(cad::TableKind::Linetype, name))
        return true;
    // "Tower.lin" of the support folder (none without one), then the host's own files.
    std::vector<std::filesystem::path> files;
    if (!SupportPath.IsEmpty())
        files.push_back(ToPath(JoinPath(SupportPath, "Tower.lin")));
    files.push_back(GetProgramFolder() / "acad.lin");
    files.push_back(GetProgramFolder() / "acadiso.lin");
    // The first file that gives the line type whole ends the search, so a definition in
    // "Tower.lin" goes before the host's one of the same name.
    for (const auto& file : files)
        if (LoadWholeLineType(db, file, name))
            return true;
    return false;
}

bool CreateLayer(const char* name, const char* lineTypeName, int colourIndex, Handle& layerId)
{
    if (!name || !*name)
        return false;
    cad::Database& db = GetCurDatabase();
    if (Handle existing = db.FindRecord(cad::TableKind::Layer, name)) {
        // The user's colour and line type stay; the layer is only thawed.
        if (db.FindLayer(name)->frozen)
            db.OpenAs<cad::LayerRecord>(existing)->frozen = false;
        layerId = existing;
        return true;
    }
    auto layer = std::make_unique<cad::LayerRecord>();
    layer->name = name;
    layer->colour = colourIndex;
    // Without the line type the layer is still created and keeps the record's default; the failure
    // is not returned here but noted by InitDrawingLayers.
    const bool haveLineType = lineTypeName && *lineTypeName && LoadTowerLineType(lineTypeName);
    if (haveLineType) {
        const auto* record = db.FindRecordAs<cad::LinetypeRecord>(cad::TableKind::Linetype, lineTypeName);
        layer->linetype = record ? record->name.Str() : std::string("Continuous");
    }
    layerId = db.AddRecord(cad::TableKind::Layer, std::move(layer));
    return true;
}

bool SetEntityLayer(cad::Entity& entity, const char* layerName)
{
    if (!layerName || !GetCurDatabase().FindLayer(layerName))
        return false;
    // Takes the name from the layer record, not from the argument, so the entity carries the
    // spelling the drawing uses.
    entity.layer = GetCurDatabase().FindLayer(layerName)->name;
    return true;
}

bool SetCurLayer(const char* layerName)
{
    if (!layerName || !*layerName)
        return false;
    const cad::LayerRecord* layer = GetCurDatabase().FindLayer(layerName);
    // An unknown name leaves the current layer as it was, so clayer is not set to a layer the
    // drawing lacks.
    if (!layer)
        return false;
    GetCurDatabase().HeaderForWrite().clayer = layer->name;
    return true;
}

// The previous layer is saved in the initialiser, before the body can change it. The full set of
// layers is made only when the wanted one is missing. Scopes may be nested: each gives back the
// layer it found, in reverse order.
CCurrentLayerScope::CCurrentLayerScope(const char* layerName)
    : m_previous(GetCurDatabase().Header().clayer)
{
    if (!GetCurDatabase().FindLayer(layerName))
        InitDrawingLayers();
    SetCurLayer(layerName);
}

// If the earlier layer has gone in the meantime, SetCurLayer refuses and the scope's own layer
// stays current.
CCurrentLayerScope::~CCurrentLayerScope() { SetCurLayer(m_previous.c_str()); }

Handle GetModelSpaceRecord() { return GetCurDatabase().ModelSpace(); }

namespace {

// New entities go on the current layer, as the host's do.
template <class T>
std::unique_ptr<T> NewEntity()
{
    auto entity = std::make_unique<T>();
    entity->layer = GetCurDatabase().Header().clayer;
    return entity;
}

} // namespace

Handle NewLineWithXrec(Handle record, const f3dPoint& start, const f3dPoint& end, uint32_t handle, int32_t kind)
{
    auto line = NewEntity<cad::Line>();
    line->start = ToCadPoint(start);
    line->end = ToCadPoint(end);
    Handle id = 0;
    g_entSelSet.AppendEntity(record, id, std::move(line));
    // The tag hangs on the entity's database handle, so it can be written only after a successful
    // append. With handle 0 the line stays untagged, whatever kind says.
    if (id && handle != 0)
        SetEntXrec(id, handle, kind);
    return id;
}

Handle NewCircleWithXrec(Handle record, const f3dPoint& centre, double radius, uint32_t handle)
{
    auto circle = NewEntity<cad::Circle>();
    circle->centre = ToCadPoint(centre);
    circle->radius = radius;
    Handle id = 0;
    g_entSelSet.AppendEntity(record, id, std::move(circle));
    // Circles take no kind from the caller; their tag carries 2, as that of inserted blocks does.
    if (id && handle != 0)
        SetEntXrec(id, handle, 2);
    return id;
}

Handle NewPointWithXrec(Handle record, const f3dPoint& at, uint32_t handle, int32_t kind)
{
    auto point = NewEntity<cad::PointEntity>();
    point->position = ToCadPoint(at);
    Handle id = 0;
    g_entSelSet.AppendEntity(record, id, std::move(point));
    if (id && handle != 0)
        SetEntXrec(id, handle, kind);
    return id;
}

double GetNodeDist(uint32_t handle1, uint32_t handle2, int type)
{
    CTower* tower = CTower::GetCurTower();
    if (!tower)
        return 0.0;
    const CNode* a = tower->Node.FromHandle(handle1);
    const CNode* b = tower->Node.FromHandle(handle2);
    // 0.0 also stands for "no model" or "no such node", so a caller cannot tell these from two
    // nodes at the same place.
    if (!a || !b)
        return 0.0;
    const double dx = a->pos.x - b->pos.x, dy = a->pos.y - b->pos.y, dz = a->pos.z - b->pos.z;
    // For nodes at (0,0,0) and (3,4,12), type 0 gives 3, type 1 gives 4, type 2 gives 13 and any
    // other value 12.
    switch (type) {
    case 0: return std::fabs(dx);
    case 1: return std::fabs(dy);
    case 2: return std::sqrt(dx * dx + dy * dy + dz * dz);
    default: return std::fabs(dz);
    }
}
