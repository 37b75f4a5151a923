// The point list of the point clipboard (Snipora): named points kept in a text file of the
// configuration root, one a line, so that a list survives the program and can be edited by hand.
#pragma once

#include "geometry/entities/point3d.h"

#include <filesystem>
#include <string>
#include <string_view>
#include <vector>

struct ClipListPoint {
    f3dPoint point;
    std::string name; // UTF-8, may be empty; never holds a line end
};

// The file of the list: "SniporaPoints.txt" in the configuration root.
std::filesystem::path PointListPath();

// Each line "x y z name": three numbers in the "C" locale separated by blanks or tabs, then the
// name (the rest of the line, leading blanks dropped). Blank lines are passed over; a line that
// does not start with three numbers is counted in *skipped and left out.
std::vector<ClipListPoint> ParsePointList(std::string_view text, int* skipped = nullptr);
std::string FormatPointList(const std::vector<ClipListPoint>& points);

// The list as text for the desktop's clipboard: "x,y,z" a line with up to six decimals, trailing
// zeros dropped ("1500,0,-12.5").
std::string FormatPointsForCopy(const std::vector<ClipListPoint>& points);

// Reads the list file; an absent file is an empty list. Throws std::runtime_error with a message
// when the file exists but cannot be read.
std::vector<ClipListPoint> LoadPointList(const std::filesystem::path& path, int* skipped = nullptr);
// Writes the list whole (a temporary file renamed into place); false when it cannot be written.
bool SavePointList(const std::filesystem::path& path, const std::vector<ClipListPoint>& points);
