// What an undo step keeps: the objects it touched as they were before, and the header.
#pragma once

#include "cadhost/sdk/cad_database.h"

#include <unordered_set>

namespace cad {

struct Database::UndoEntry {
    Handle handle = 0;
    std::unique_ptr<Object> before; // null: the object was made in the step
};

struct Database::UndoStepData {
    std::vector<UndoEntry> entries;
    std::unordered_set<Handle> seen;
    HeaderVars header;
};

} // namespace cad
