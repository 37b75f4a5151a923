// The registered Pemra importer of the document; without one the import fails.
#include "model/document/vekdoc_import.h"

namespace {

PemraImportReader& RegisteredReader()
{
    static PemraImportReader reader;
    return reader;
}

} // namespace

int RunPemraImport(CTower* tower, const std::filesystem::path& path, IDocView* view)
{
    const PemraImportReader& reader = RegisteredReader();
    if (!tower || !reader)
        return 0;
    return reader(*tower, path, view);
}

PemraImportReader SetPemraImportReader(PemraImportReader reader)
{
    PemraImportReader previous = std::move(RegisteredReader());
    RegisteredReader() = std::move(reader);
    return previous;
}
