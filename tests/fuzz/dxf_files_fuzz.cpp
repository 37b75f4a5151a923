// Fuzz target of the CAD host's DXF reader: any bytes are opened as OPEN opens a drawing (read,
// then measured for the view) or refused with a message, the open drawing kept; a drawing that
// was opened is saved and opened again, and a second save and open keeps it equal.
#include "fuzz_support.h"

#include "cadhost/commands/host_commands.h"
#include "cadhost/sdk/cad_dxf.h"

#include <string>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    vekfuzz::Setup();
    const std::filesystem::path input = vekfuzz::WriteInput("input.dxf", data, size);
    cad::Editor editor;
    const cad::Database* before = &editor.Db();
    if (!cad::OpenDrawing(editor, input)) {
        if (&editor.Db() != before || !editor.DrawingPath().empty())
            vekfuzz::Fail("a refused drawing replaced the open one");
        const std::string said = editor.Transcript().empty() ? std::string() : editor.Transcript().back();
        const std::size_t reason = said.find("cannot be opened: ");
        if (reason == std::string::npos || said.size() == reason + 18)
            vekfuzz::Fail("a refused drawing gives no reason");
        return 0;
    }
    cad::Database& db = editor.Db();
    std::string error;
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
