// The document's hook for the stress-analysis import of Pemra node/member data.
#pragma once

#include <filesystem>
#include <functional>

class CTower;
class IDocView;

// The importer belongs to the import subsystem, which registers it here; until one is registered
// every import fails. It builds nodes and angles in the tower from the node/member file and
// returns 0 on failure (already reported to the user).
using PemraImportReader = std::function<int(CTower& tower, const std::filesystem::path& path, IDocView* view)>;

// Runs the registered importer; 0 without a tower or an importer.
int RunPemraImport(CTower* tower, const std::filesystem::path& path, IDocView* view);
// Registers the importer; an empty function removes it. Returns the previous one.
PemraImportReader SetPemraImportReader(PemraImportReader reader);
