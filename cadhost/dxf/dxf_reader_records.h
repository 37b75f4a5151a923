// Turning the records of a drawing file into the database's table records, entities and objects.
#pragma once

#include "cadhost/dxf/dxf_pairs.h"
#include "cadhost/sdk/cad_database.h"

#include <memory>

namespace cad::dxf {

// An entity of a type the database keeps, with handle, extension dictionary and properties;
// null for other types (they are skipped).
std::unique_ptr<Entity> EntityFromRecord(const Record& record);
// A DICTIONARY or XRECORD object; null for other objects.
std::unique_ptr<Object> ObjectFromRecord(const Record& record);

} // namespace cad::dxf
