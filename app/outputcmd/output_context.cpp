// The reports folder and the selection of the view, handed to the output commands.
#include "app/outputcmd/output_context.h"

#include "app/mainfrm.h"
#include "app/vekview.h"
#include "platform/paths.h"

#include <memory>
#include <vector>

std::filesystem::path CheckReportFolder()
{
    std::filesystem::path folder = GetConfigFilePath("reports");
    std::error_code ec;
    std::filesystem::create_directories(folder, ec);
    return folder;
}

namespace {

// The parts a check selects, selected in the view in one walk of its display lists once the check
// is over (when the last copy of its context goes): one walk for each finding made a check of many
// findings wait on the selection far longer than on its own work.
class CSelectionBatch {
public:
    explicit CSelectionBatch(CVekView& view) : m_view(view) {}
    ~CSelectionBatch() { Flush(); }
    CSelectionBatch(const CSelectionBatch&) = delete;
    CSelectionBatch& operator=(const CSelectionBatch&) = delete;

    void Add(uint32_t h) { m_ids.push_back(static_cast<int32_t>(h)); }
    void Clear()
    {
        m_ids.clear();
        if (IDrawEntities* entities = m_view.Entities())
            entities->ClearSelection();
    }
    void Flush()
    {
        if (m_ids.empty())
            return;
        if (IDrawEntities* entities = m_view.Entities())
            entities->SetEntitiesSelected(m_ids.data(), static_cast<int32_t>(m_ids.size()), 1);
        m_ids.clear();
    }

private:
    CVekView& m_view;
    std::vector<int32_t> m_ids;
};

} // namespace

CheckContext MakeCheckContext(CVekView& view)
{
    CheckContext context;
    context.reportFolder = CheckReportFolder();
    auto batch = std::make_shared<CSelectionBatch>(view);
    context.select = [batch](uint32_t h) { batch->Add(h); };
    context.clearSelection = [batch] { batch->Clear(); };
    return context;
}

CommandHandler CheckOnly(CommandHandler handler)
{
    handler.kind = CommandHandler::ViewOnly;
    return handler;
}
