// Helpers over the database that the host and its plug-ins share: line-type files, the lines
// and texts a dimension is drawn with, side databases inserted as blocks, exploding.
#pragma once

#include "cadhost/sdk/cad_database.h"

#include <filesystem>
#include <memory>
#include <string>
#include <vector>

namespace cad {

// Loads the named line type from a ".lin" file ("*NAME,description" then "A,dash,gap,…") into
// the drawing. True when the drawing has it afterwards (already there or loaded).
bool LoadLinetype(Database& db, const std::filesystem::path& linFile, const std::string& name);

// The lines, ticks and text that show a dimension, in drawing coordinates, on the dimension's
// layer. The drawing file keeps them as the dimension's block; the window draws them.
std::vector<std::unique_ptr<Entity>> DimensionGeometry(const Database& db, const Dimension& dimension);

// The display text of a dimension: its own text with "<>" replaced by the measurement, or the
// measurement in the style's decimals when it has none.
std::string DimensionText(const Database& db, const Dimension& dimension);

// Makes the standard arrow block a dimension style names (such as "_ARCHTICK", the oblique
// tick) when the drawing lacks it; returns its handle (0 for an empty name).
Handle EnsureArrowBlock(Database& db, const std::string& name);

// Copies the model space of a side database into db as a block definition named name (an
// existing definition of that name is replaced by the new content). Layers, line types and
// text styles the entities use and db lacks are copied too; xrecords go with their entities.
Handle InsertDatabaseAsBlock(Database& db, const Database& source, const std::string& name);

// Copies an entity (with its extension dictionary and xrecords) from one drawing into a block
// of another, transformed by m; returns the new handle.
Handle CopyEntity(Database& target, Handle block, const Database& source, const Entity& entity, const Matrix4& m);

// Why the block references of a drawing cannot be drawn: a block that inserts itself, directly
// ("block LOOP refers to itself") or through others ("block A refers to itself through block
// B"), or one that stands for more than kMaxBlockExpansion entities with the references inside
// it followed (the references of model or paper space together likewise); "" when they can.
std::string BlockReferenceFault(const Database& db);

// Explodes a block reference: its block's entities, transformed, appended to the reference's
// own block; the reference itself stays (callers erase it when they want). Returns the new
// handles in block order.
std::vector<Handle> ExplodeInsert(Database& db, Handle insert);

} // namespace cad
