// The count of NaN and infinite numbers that the records of model data have read.
#pragma once

#include <cstdint>

class CArchive;

// A double of a record: counted when it is NaN or infinite, which no sound record holds.
double ReadRecordDouble(CArchive& ar);
// How many such numbers the record readers of this thread have read so far: a reader compares the
// count before and after a record to refuse a record that holds one.
uint64_t NonFiniteNumbersRead();
