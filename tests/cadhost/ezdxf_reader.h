// Runs ezdxf, a reader no one here wrote, over a drawing file: its audit and what it found.
#pragma once

#include "platform/process.h"

#include <filesystem>
#include <sstream>
#include <string>
#include <vector>

namespace cadtest {

// The lines the check script printed ("errors 0", "entity LINE 2A OUTLINE", …); the first line
// is "failed: …" when python or ezdxf could not run.
inline std::vector<std::string> EzdxfFacts(const std::filesystem::path& drawing)
{
    const char* python = std::filesystem::exists("/usr/bin/python3") ? "/usr/bin/python3" : "python3";
    const auto script = std::filesystem::path(VEK_TEST_DATA_DIR) / "ezdxf_check.py";
    StartResult run = RunProgram({ python, script.string(), drawing.string() }, true);
    std::vector<std::string> lines;
    if (!run || run.exitCode != 0) {
        lines.push_back("failed: " + run.error + run.output);
        return lines;
    }
    std::istringstream in(run.output);
    for (std::string line; std::getline(in, line);)
        lines.push_back(line);
    return lines;
}

} // namespace cadtest
