// Custom numbering: a process file, possibly edited by hand, read and applied again, then rewritten
// with the numbers actually given.
#pragma once

#include "output/numbering/part_no.h"

#include <vector>

// The longest line read; the rest of a longer line is passed over.
inline constexpr int kPartNoLineMax = 259;

// The records of a process file's text: the two header lines are dropped, then each line is split
// at ",", tab and line end into the handle (hexadecimal), the segment number, the part kind and the
// numbering kind (first characters) and the part number (cut to a part number field). A handle or
// segment that does not read as a number is 0, a missing or unreadable part kind '?' (no part), a
// numbering kind 'R' (the number before); lines without a token are skipped.
std::vector<PART_NO_RECORD> ParsePartNoRecords(const CString& text);

// Numbers the records in order: the reserved numbers become the supplementary parts' numbers and
// the numbers of the 'S' records; an 'N' record takes the next free number of its segment, an 'S'
// record its own, any other the number before it. Every record takes the number it was given.
void NumberPartNoRecords(CTower& tower, std::vector<PART_NO_RECORD>& records);
// Gives each record's part its number (angles and bent angles for 'L', plates for '-'); handles
// that name no part change nothing. Returns how many parts were given a number.
int ApplyPartNoRecords(CTower& tower, const std::vector<PART_NO_RECORD>& records);

// "定制编号": the open dialog, the file read, numbered, rewritten whole and applied. A file that
// cannot be read or rewritten is reported and changes nothing. True when parts were numbered (the
// document is then modified).
bool OnCustomPartNo(CTower& tower);
