// What the output commands need of the main view: where reports go and how parts are selected.
#pragma once

#include "output/numbering/part_no.h"

#include <filesystem>

class CVekView;
struct CommandHandler;

// The reports folder under the configuration root ("reports"), made when missing: the program
// folder, where the reports stood before, may not be writable.
std::filesystem::path CheckReportFolder();
// The report folder and the view's selection: the parts the check selects are selected in the view
// together once the check has returned and its context is gone.
CheckContext MakeCheckContext(CVekView& view);

// A check that only reads the model is no undo step: building the parts' solids or systems to test
// them fills the bolts' head sizes and works the legs' normals out afresh, which the frame's step
// would record as a change, and 撤消 would then take back that instead of the step before the check.
CommandHandler CheckOnly(CommandHandler handler);
