// CPemraImport: the stress-analysis import of Pemra node/member data as the document calls it.
#pragma once

#include <filesystem>
#include <functional>

class CTower;
class IDocView;

// The importer object the document makes for one command. Its reader belongs to the import
// subsystem, which registers it with SetReader; until one is registered every import fails.
class CPemraImport {
public:
    using Reader = std::function<int(CTower& tower, const std::filesystem::path& path, IDocView* view)>;

    // Builds nodes and angles in the tower from the node/member file; 0 on failure.
    int ImportTower(CTower* tower, const std::filesystem::path& path, IDocView* view);

    // The reader that ImportTower runs; an empty function removes it. Returns the previous one.
    static Reader SetReader(Reader reader);
};
