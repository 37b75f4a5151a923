// What the output commands need of the main view: where reports go and how parts are selected.
#pragma once

#include "output/numbering/part_no.h"

#include <filesystem>

class CVekView;

// The reports folder under the configuration root ("reports"), made when missing: the program
// folder, where the reports stood before, may not be writable.
std::filesystem::path CheckReportFolder();
// The report folder and the view's selection.
CheckContext MakeCheckContext(CVekView& view);
