// Pieces of the angle's model-file record shared by jgpart_record.cpp and jgpart_posrecord.cpp.
#pragma once

#include "model/parts/angle/jgpara.h"
#include "model/base/record_helpers.h"

#include <cstdint>

struct CNode;

// Position design record of one end (StartPosPara() or EndPosPara()). Files before 2.70.00.00 hold
// the old position codes, converted with the end's node and the angle's handle.
void TransferJgPosPara(RecordIo& io, CJgPosPara& para, const CNode* endNode, uint32_t hJg);

// Leg-normal design record: byOtherWing, specified (16 bits each), nearNorm, refJgHandle.
void TransferJgNormPara(RecordIo& io, CJgNormPara& para);

// The old position words of files before 2.70.00.00: A where on the datum angle (0 ridge, 1 X
// leg, 2 Y leg), B the kind of datum (0 when the file has none), C the way to the ridge (0
// projection, 1 flat push, 2 given ridge point, 3 point-line projection). nodeOnThisAngle: the
// end's node exists and has this angle as its father angle.
void ConvertOldPosCodes(CJgPosPara& para, int32_t a, int32_t b, int32_t c, bool nodeOnThisAngle);
