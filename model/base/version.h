// Version strings of the stored formats: split, compare and turn into one number.
#pragma once

#include <cstdint>

// Splits "a.b.c.d" into its four fields. Each field is read as a C decimal
// integer ("7a" is 7, "" is 0, "-1" is held as 0xFFFFFFFF); missing trailing
// fields are 0 and a fifth or later field is ignored. A null text splits to zeros.
void SplitVersion(const char* version, uint32_t& a, uint32_t& b, uint32_t& c, uint32_t& d);

// 1 when version a is higher than b, 0 when equal, -1 when lower. Fields compare
// as unsigned numbers, so "10.0.0.0" > "9.99.99.99" and "2.71.0.01" == "2.71.0.1".
int CompareVersion(const char* a, const char* b);

// Compares the version text of the model file in transfer (left operand) with v.
// Gates read `CompareFileVersion(v) >= 0` for "the file is v or newer".
int CompareFileVersion(const char* v);

// The version text of the model file being read or written. The tower points
// this at its own version text (char[20]); the text is read at every compare,
// so later changes to it take effect. Null means the empty text (0.0.0.0).
void SetFileVersionText(const char* text);
const char* GetFileVersionText();

// a*1000000 + b*10000 + c*100 + d in signed 32-bit arithmetic (wrapping), e.g.
// "2.71.1.6" -> 2710106, "2.71" -> 2710000. A text whose first, second or third
// field is directly followed by a final '.' ("2.71.", "2.") gives 0.
int32_t VersionToInt(const char* version);
