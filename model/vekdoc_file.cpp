// CVekDoc file transfer: header, body through the model file, scratch-tower open.
#include "model/vekdoc.h"

#include "model/tower.h"

void CVekDoc::Serialize(CArchive& ar)
{
    (void)ar;
}

bool CVekDoc::OnOpenDocument(const std::filesystem::path& path)
{
    return CDocument::OnOpenDocument(path);
}
