// The drawings of the support folder ("Sys/"), which the plug-in reads as "%s.dwg": bolt and
// hole symbols, the vertex mark and the drawing frames.
#pragma once

#include "cadhost/sdk/cad_database.h"

#include <filesystem>
#include <memory>
#include <string>
#include <vector>

namespace cad::support {

struct SupportDrawing {
    std::string name; // the block name; the file is name + ".dwg"
    std::unique_ptr<Database> db;
};

// Every drawing of the support folder, its symbol or frame in model space about (0, 0).
std::vector<SupportDrawing> MakeSupportDrawings();

// The process-card templates "PlankCard" and "JgCard", their fill-in cells marked.
std::vector<SupportDrawing> MakeCardTemplates();

// Writes the drawings (as DXF under "%s.dwg") into folder, each file whole or not at all; false
// with the reason in *error at the first that cannot be written.
bool WriteSupportFolder(const std::filesystem::path& folder, std::string* error);

} // namespace cad::support
