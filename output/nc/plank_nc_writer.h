// CPlankNcWriter: the drilling file (".pbj") of one plate, laid flat in a machine frame along its
// longest outline edge, with up to three hole diameters as tools.
#pragma once

#include "geometry/entities/ucs.h"

#include <filesystem>
#include <string>

struct CPlankPart;

class CPlankNcWriter {
public:
    // The machine frame of the plate last written: x along its longest outline edge, z its normal.
    UCS_STRU ucs;

    // The file's text (lines ending in CR LF); false when the plate has no file: fewer than three
    // outline vertices, or more than three hole diameters (then with the message shown). A bolt
    // reference without its bolt throws CPtrException.
    bool RenderPbj(CPlankPart& plate, std::string& out);
    // Writes base + ".pbj" whole or not at all; 1 when written, 0 with the reason in *error (empty
    // when the plate has no file).
    int WritePbjFile(CPlankPart* plate, const std::filesystem::path& base, std::string* error = nullptr);
};
