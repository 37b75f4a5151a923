// The Roxa import: the command that reads a Roxa file and the conversion of the Roxa model into the tower.
#pragma once

#include "import/import_report.h"

class CRoxaModel;
class CTower;
class CVekDoc;

// Empties the tower and rebuilds it from the Roxa model: header values, nodes, angles, modules,
// then three passes over the angles (leg normals by layer code, collinear chains, end positions
// on the father angles). Records that name a missing node, a handle below 0x20 or a handle
// already taken are passed over and listed in the report; an error raised while one angle is
// designed is shown and the pass goes on. Afterwards the handle counter lies above every
// handle of the tower. Returns 1.
int ConvertRoxaModel(CTower& tower, CRoxaModel& model, CImportReport& report);

// Command 32965 "Roxa数据(&X)": the file dialog, the whole file read into a scratch model (a
// refused or damaged file changes nothing), the save question, then the program's Roxa model
// takes the file's content, its gauge table comes into force and the tower is converted.
// Refused in client mode: the file's handles would bypass the server's allocation.
void ImportRoxaData(CVekDoc& doc);
