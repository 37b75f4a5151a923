// The DXF writer's shared state: the handles of what the file holds beyond the database's own
// objects (table heads, block begin and end marks, the blocks that show dimensions).
#pragma once

#include "cadhost/dxf/dxf_out.h"
#include "cadhost/sdk/cad_database.h"

#include <map>
#include <memory>
#include <vector>

namespace cad::dxf {

struct DimensionBlock {
    std::string name; // "*D1", …
    Handle record = 0, begin = 0, end = 0;
    std::vector<std::unique_ptr<Entity>> entities; // with their handles and owner set
};

struct WritePlan {
    explicit WritePlan(const Database& database);
    Handle Next() { return next++; }

    const Database& db;
    Handle next;
    std::map<std::string, Handle> tableHeads; // "LAYER" → handle
    Handle vport = 0, appid = 0;
    std::map<Handle, std::pair<Handle, Handle>> blockMarks; // block record → BLOCK, ENDBLK
    std::map<Handle, DimensionBlock> dimensionBlocks;        // dimension → its block
};

void WriteEntity(const Out& out, WritePlan& plan, const Entity& entity);
void WriteObjects(const Out& out, const WritePlan& plan);

} // namespace cad::dxf
