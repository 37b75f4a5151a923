// The reports folder and the selection of the view, handed to the output commands.
#include "app/outputcmd/output_context.h"

#include "app/mainfrm.h"
#include "app/vekview.h"
#include "platform/paths.h"

std::filesystem::path CheckReportFolder()
{
    std::filesystem::path folder = GetConfigFilePath("reports");
    std::error_code ec;
    std::filesystem::create_directories(folder, ec);
    return folder;
}

CheckContext MakeCheckContext(CVekView& view)
{
    CheckContext context;
    context.reportFolder = CheckReportFolder();
    context.select = [&view](uint32_t h) {
        if (IDrawEntities* entities = view.Entities())
            entities->SetEntitySelected(static_cast<int32_t>(h), 1);
    };
    context.clearSelection = [&view] {
        if (IDrawEntities* entities = view.Entities())
            entities->ClearSelection();
    };
    return context;
}

CommandHandler CheckOnly(CommandHandler handler)
{
    handler.kind = CommandHandler::ViewOnly;
    return handler;
}
