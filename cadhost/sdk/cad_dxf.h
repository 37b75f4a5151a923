// Drawing files: a drawing is saved and opened as DXF (release 2000, texts in code page 936).
#pragma once

#include "cadhost/sdk/cad_database.h"

#include <filesystem>
#include <string>
#include <string_view>

namespace cad {

// Writes the drawing whole or not at all (a temporary file renamed over the target). False with
// the reason in *error when it cannot be written ("cannot write <path>: the disk is full", or
// whatever cause the system gave); the target is then untouched.
bool WriteDxf(const Database& db, const std::filesystem::path& path, std::string* error = nullptr);

// Reads a drawing file into db. A file that cannot be read or is damaged is refused with the
// reason in *error and leaves db as it was.
bool ReadDxf(Database& db, const std::filesystem::path& path, std::string* error = nullptr);
bool ReadDxfBytes(Database& db, std::string_view bytes, std::string* error = nullptr);

} // namespace cad
