// CSupplementPart: a bill-of-material item of the tower that is not modelled in three dimensions.
#pragma once

#include "model/parts/part.h"

class CArchive;

// Of the part base it uses the handle, the owner mask, `cfgWord` and `notes`. The 16-bit fields
// are held as ints; the file keeps their low 16 bits and gives them back as 0 to 65535.
struct CSupplementPart : CPlacedPart {
    char cMaterial; // 'S' Q235, any other letter (0 too) Q345
    char sPartNo[TextFieldRoom(kPartNoWidth)]; // "编号", 16 bytes in the record
    char sizeText[TextFieldRoom(16)]; // size designation ("规格", e.g. "L63X5"), 16 bytes in the record
    double length; // "长度", mm
    double piece_weight; // "单重"
    int count; // "数量"
    int iSeg; // "分段号"
    int part_kind; // "类型": 0 angle, 1 plate, 2 other
    int reserved; // set by no editor; stored and read back

    // Everything zero except the owner mask 0x80000000. The part type stays "unset" so that a
    // lookup by handle never takes the item for a node.
    CSupplementPart();

    // "Q235" for 'S', "Q345" for any other letter.
    const char* MaterialName() const { return cMaterial == 'S' ? "Q235" : "Q345"; }

    // Model-file record (115 bytes in the current layout). Loading reads into a copy, so a
    // record cut short throws CArchiveException and leaves the item as it was; a gated field the
    // file lacks keeps its value.
    void Serialize(CArchive& ar);
};
