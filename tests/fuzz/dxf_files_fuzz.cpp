// Fuzz target of the CAD host's DXF reader: any bytes are read or refused with a message; a
// drawing that was read is saved and opened again, and a second save and open keeps it equal.
#include "fuzz_support.h"

#include "cadhost/sdk/cad_dxf.h"

#include <string>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    vekfuzz::Setup();
    cad::Database db;
    std::string error;
    if (!cad::ReadDxfBytes(db, std::string_view(reinterpret_cast<const char*>(data), size), &error)) {
        if (error.empty())
            vekfuzz::Fail("a refused drawing gives no reason");
        return 0;
    }
    const std::filesystem::path path = vekfuzz::WriteInput("drawing.dxf", std::string());
    if (!cad::WriteDxf(db, path, &error))
        vekfuzz::Fail("a drawing that was read cannot be saved: " + error);
    cad::Database second;
    if (!cad::ReadDxf(second, path, &error))
        vekfuzz::Fail("a saved drawing cannot be opened: " + error);
    if (!cad::WriteDxf(second, path, &error))
        vekfuzz::Fail("a reopened drawing cannot be saved: " + error);
    cad::Database third;
    if (!cad::ReadDxf(third, path, &error))
        vekfuzz::Fail("a drawing saved twice cannot be opened: " + error);
    if (std::string difference = second.Compare(third); !difference.empty())
        vekfuzz::Fail("saving and opening changed the drawing: " + difference);
    return 0;
}
