// Plotting a window of a drawing to a PDF or PNG file (by the file's extension), drawn with Qt's
// painter off screen; the database itself stays free of Qt.
#pragma once

#include "cadhost/sdk/cad_database.h"

#include <filesystem>
#include <string>

namespace cad {

bool PlotToFile(const Database& db, const Extents& window, const std::filesystem::path& file, std::string* error);

} // namespace cad
