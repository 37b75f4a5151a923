// The stress-analysis imports in the program: the main view as the Pemra import's host, and their menu entries.
#pragma once

#include "import/pemra_import.h"

class CVekDoc;
class CVekView;

// The main view's command lock, zoom and front view for the Pemra import.
class CVekViewPemraHost final : public IPemraView {
public:
    explicit CVekViewPemraHost(CVekView& view) : m_view(view) {}
    bool BeginFuncCommand() override;
    void EndFuncCommand() override;
    void ZoomAll(double fill) override;
    void DisplayFrontView() override;

private:
    CVekView& m_view;
};

// Gives the document its Roxa command (32965) and its Pemra importer (32948).
void InstallImportCommands(CVekDoc& doc);
