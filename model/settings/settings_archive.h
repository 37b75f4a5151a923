// The settings archive ("vek.cfg"): the stored rows of CSysPara with their version gates.
#pragma once

#include "model/settings/syspara.h"

class CArchive;

// The version every settings archive is written with; readers accept "1.00" to this.
inline constexpr char kCfgFileVersion[] = "1.05";

// The settings archive's name in the program folder.
inline constexpr char kCfgFileName[] = "vek.cfg";

// Reads or writes the rows of the settings archive, version first, in file order. Reading
// takes a row only inside its version gate and leaves the members of absent rows as they were;
// it throws CArchiveException when the data ends early or a string is malformed.
void SerializeSysPara(CArchive& ar, CSysPara& para);
