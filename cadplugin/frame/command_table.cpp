// The command table and the frame of a command.
#include "cadplugin/frame/command_table.h"

#include "cadhost/sdk/cad_host.h"
#include "cadplugin/cad/cad_access.h"
#include "cadplugin/drawings/face_commands.h"
#include "cadplugin/drawings/polar_csys.h"
#include "cadplugin/drawings/foot_planform.h"
#include "cadplugin/session/plugin_session.h"
#include "cadplugin/labels/label_commands.h"
#include "cadplugin/model/import_vek.h"
#include "cadplugin/partmap/part_map_commands.h"
#include "cadplugin/settings/draw_setting_dlgs.h"
#include "cadplugin/settings/library_import.h"
#include "cadplugin/settings/sys_set_para.h"
#include "cadplugin/tables/def_table.h"
#include "cadplugin/tables/segment_bom.h"
#include "cadplugin/tables/ta_mat_summary.h"
#include "platform/ui.h"

namespace {

// RunPluginCommand calls this for a table entry whose handler is null, so such a name stays
// registered and answers with a message. It changes nothing in the drawing.
void NotBuilt(const char* name) { cad::Ed().Print(std::string(name) + ": 此命令尚未提供\n"); }

} // namespace

// The table is built at the first call and lives for the rest of the process. PluginStartUp
// registers lambdas that hold references to its entries, so the vector has to stay in place and
// unchanged once it is filled; returning a copy would leave those references dangling.
const std::vector<PluginCommand>& PluginCommands()
{
    // The order here is the order of registration, and the flags go to the host as they stand:
    // DimPartSpec carries 2 because it works on entities picked beforehand.
    static const std::vector<PluginCommand> commands {
        { "ImportVek", 0, ImportVek },
        { "CloseVek", 0, CloseVek },
        { "FileProp", 0, FileProp },
        { "SumFrontFace", 0, SumFrontFace },
        { "SumSideFace", 0, SumSideFace },
        { "FrontMutiLeg", 0, FrontMutiLeg },
        { "SideMutiLeg", 0, SideMutiLeg },
        { "DimSegI", 0, DimSegI },
        { "SumTaMat", 0, SumTaMat },
        { "SelModuleNo", 0, SelModuleNo },
        { "SelSegI", 0, SelSegI },
        { "FrontSegLine", 0, FrontSegLine },
        { "SideSegLine", 0, SideSegLine },
        { "FrontSegStru", 0, FrontSegStru },
        { "SideSegStru", 0, SideSegStru },
        { "SpreadFaceLine", 0, SpreadFaceLine },
        { "SpreadFaceStru", 0, SpreadFaceStru },
        { "RandomFaceLine", 0, RandomFaceLine },
        { "RandomFaceStru", 0, RandomFaceStru },
        { "DrawFootPlanform", 0, DrawFootPlanform },
        { "PartBOM", 0, PartBOM },
        { "BoltPadBOM", 0, BoltPadBOM },
        { "DimSpaceSize", 0, DimSpaceSize },
        { "DimMapSize", 0, DimMapSize },
        { "DimLsInfo", 0, DimLsInfo },
        { "DimSimPolyCfg", 0, DimSimPolyCfg },
        { "DimSimPoly", 0, DimSimPoly },
        { "DimOddment", 0, DimOddment },
        { "DimPartSpec", 2, DimPartSpec },
        { "DimBoltPad", 0, DimBoltPad },
        { "PartMapOneByOne", 0, PartMapOneByOne },
        { "PartMapGroupJg", 0, PartMapGroupJg },
        { "PartMapGroupPlank", 0, PartMapGroupPlank },
        { "BatchPlotPartMap", 0, BatchPlotPartMap },
        { "PolarCsys", 0, PolarCsys },
        { "DefTable", 0, DefTable },
        { "EnvScaleSet", 0, EnvScaleSet },
        { "EnvGeneralSet", 0, EnvGeneralSet },
        { "SysSetImport", 0, SysSetImport },
        { "SysSetExport", 0, SysSetExport },
        { "JgGuiGeFileImport", 0, JgGuiGeFileImport },
        { "LsGuiGeFileImport", 0, LsGuiGeFileImport },
        { "InsertMapFrm", 0, InsertMapFrm },
    };
    return commands;
}

// Remembers the current layer and point mode, runs the handler and puts the two back only if the
// handler threw. A command that ends normally keeps what it set: DimOddment leaves layer "0"
// current and DimBoltPad leaves PDMODE at 1.
void RunPluginCommand(const PluginCommand& command)
{
    cad::Database& db = cad::Ed().Db();
    // Taken as a copy, because the handler may set another current layer before the name is needed
    // again.
    const std::string layer = db.Header().clayer;
    const int pdmode = db.Header().pdmode;
    // Tested before the reports are taken, so an entry without a handler leaves them as they were.
    if (!command.handler) {
        NotBuilt(command.name);
        return;
    }
    TakeMissingBlocksReport(); // what an earlier run outside a command missed is not this one's
    TakeMissingLineTypesReport();
    // Handlers return nothing, so leaving early on a cancelled selection still counts as done; a
    // thrown error is what makes this false.
    const bool done = RunShowingErrors(command.handler);
    // Symbols, frames and line types the support folder could not give, named once for the command.
    if (const std::string missing = TakeMissingBlocksReport(); !missing.empty())
        cad::Ed().Print(missing);
    if (const std::string missing = TakeMissingLineTypesReport(); !missing.empty())
        cad::Ed().Print(missing);
    // Tested after both reports, so a command that stopped half way still names the symbols and
    // line types it missed.
    if (done)
        return;
    // The command stopped half way: the drawing's state it changed goes back.
    cad::Database& now = cad::Ed().Db();
    // The restore goes to the drawing that is current now, which need not be the one the command
    // began in. If that drawing has no layer of the remembered name, "0" becomes current, so the
    // header never names a layer that does not exist.
    now.HeaderForWrite().clayer = now.FindLayer(layer) ? layer : std::string("0");
    now.HeaderForWrite().pdmode = pdmode;
}
