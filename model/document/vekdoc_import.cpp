// CPemraImport: runs the registered Pemra reader; without one the import fails.
#include "model/document/vekdoc_import.h"

namespace {

CPemraImport::Reader& RegisteredReader()
{
    static CPemraImport::Reader reader;
    return reader;
}

} // namespace

int CPemraImport::ImportTower(CTower* tower, const std::filesystem::path& path, IDocView* view)
{
    const Reader& reader = RegisteredReader();
    if (!tower || !reader)
        return 0;
    return reader(*tower, path, view);
}

CPemraImport::Reader CPemraImport::SetReader(Reader reader)
{
    Reader previous = std::move(RegisteredReader());
    RegisteredReader() = std::move(reader);
    return previous;
}
