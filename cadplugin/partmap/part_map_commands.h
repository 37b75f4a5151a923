// The part-drawing commands of the plug-in's menu that draw a segment's parts into the grid.
#pragma once

#include <string>
#include <vector>

// Part numbers compared without regard to the case of Latin letters; a byte from 0x81 up starts a
// two-byte character whose bytes compare as they stand. Negative, 0 or positive.
int ComparePartNo(const char* a, const char* b);

// The distinct part numbers of the current segment's angles and bent angles, sorted.
std::vector<std::string> CollectSegmentJgPartNos();

// The distinct part numbers of the current segment's plates, sorted.
std::vector<std::string> CollectSegmentPlankPartNos();

// Command: asks for a part number ("输入构件编号"), draws that angle or bent angle at the origin
// and lets the user drag the drawing into place.
void PartMapOneByOne();
// Command: every angle and bent angle of the current segment, one drawing per grid cell.
void PartMapGroupJg();
// Command: every plate of the current segment, one drawing per grid cell; the plate-detail options
// are asked once when neither cards nor the customer style choose the titles.
void PartMapGroupPlank();
// Command: plots the grid's cells one after the other: the window of the first cell by its two
// corners and the number of cells asked for, then the host's -PLOT once per cell with the window
// moved by the cell's grid offset, every other answer the host's default.
void BatchPlotPartMap();
