// The File > Output commands: the material and bolt tables written from the material summary.
#include "app/mainfrm_output.h"

#include "app/mainfrm.h"
#include "model/document/vekdoc.h"
#include "model/tower/tower.h"
#include "output/excel_tables.h"
#include "output/text_tables.h"

#include <utility>

void RegisterOutputCommands(CMainFrame& frame, CDocument* doc)
{
    auto* vekDoc = dynamic_cast<CVekDoc*>(doc);
    if (!vekDoc)
        return;
    // The document runs the table commands; each writes the current tower, offered beside the model.
    const std::pair<uint32_t, void (*)(CTower&, const std::filesystem::path&)> tables[] = {
        { 33023, OnTextMatTable },
        { 33024, OnTextLsTable },
        { 33028, OnXmlMatTable },
    };
    for (const auto& table : tables) {
        vekDoc->SetCommandHandler(table.first, [run = table.second](CVekDoc& doc) {
            if (CTower* tower = CTower::GetCurTower())
                run(*tower, doc.GetPathName());
        });
    }
    // The workbook is offered under the model's folder and title.
    vekDoc->SetCommandHandler(33006, [](CVekDoc& doc) {
        if (CTower* tower = CTower::GetCurTower())
            OnExcelMatTable(*tower, doc.GetPathName());
    });
    frame.SetCommandHandler(33006, { [vekDoc] { vekDoc->OnExcelMatTable(); } });
    frame.SetCommandHandler(33023, { [vekDoc] { vekDoc->OnTextMatTable(); } });
    frame.SetCommandHandler(33024, { [vekDoc] { vekDoc->OnTextLsTable(); } });
    frame.SetCommandHandler(33028, { [vekDoc] { vekDoc->OnXmlMatTable(); } });
}
