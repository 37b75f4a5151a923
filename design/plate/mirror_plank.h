// Mirror plates: a designed plate copied to the symmetric place without designing again. The copy
// takes the plate's data mirrored (or turned a quarter turn about the tower axis), gets a copy of
// every bolt, and every angle at the symmetric place takes over the end design its counterpart got
// from the designed plate, with the copied bolts referenced on it.
//
// Mirror types: 1 x negated ("Y轴对称"), 2 y negated ("X轴对称"), 3 both ("Z轴对称"). The turned
// copy goes by the view kind of the designed plate: front and back (x, y, z) -> (y, -x, z), left and
// right (x, y, z) -> (-y, x, z).
//
// Nothing here rolls back: what was written before a failure stays for the caller (the node plate
// command deletes the copy and reports).
#pragma once

#include <cstdint>

class CPlankDesigner;
class CTower;
struct CJgPart;
struct CPlankPart;

// The copy of src's plate into dst's plate (a new empty plate), dst's face lists filled with the
// mirror angles. 1 when made; 0 for a mirror type outside 1..3 (nothing written), a plate without
// its datum node ("系统暂时还能处理没有基准节点的连接板"), or an angle without its mirror
// ("对称角钢不存在数据错误").
int DesignMirPlank(CPlankDesigner& src, CPlankDesigner& dst, int mirType);
// The copy of src's plate turned onto the other face into the new plate dst. 1 when made; 0 when
// the datum node or a turned angle is missing (same messages). The copy keeps the design type of a
// new plate.
int DesignRotMirPlank(CPlankDesigner& src, CPlankPart* dst, int32_t viewType);

// Every bolt of src copied into the tower's bolt list, placed at its mirror, and referenced by dst
// with its ray number. 1.
int MirPlankLs(CTower& tower, CPlankPart* src, CPlankPart* dst, int mirType);
int RotMirPlankLs(CTower& tower, CPlankPart* src, CPlankPart* dst, int32_t viewType);

// The end design of angle jg at src's datum node carried over to its counterpart at dst's node:
// the bolt references first, then ridge point, oddment, cuts, position record, lock, bend gap,
// base point and bend datum angle. 1.
int MirJgEndPara(CTower& tower, CJgPart* jg, CJgPart* mir, CPlankPart* src, CPlankPart* dst, int mirType);
int RotMirJgEndPara(CTower& tower, CJgPart* jg, CJgPart* mir, CPlankPart* src, CPlankPart* dst, int32_t viewType);

// The bolts of src that jg references, referenced at the same place on the counterpart through
// their copies on dst, which become symmetric bolts of their sources. Nothing when jg, src or dst
// is missing.
void MirJgLsRef(CTower& tower, CJgPart* jg, CJgPart* mir, CPlankPart* src, CPlankPart* dst, int mirType);
void RotMirJgLsRef(CTower& tower, CJgPart* jg, CJgPart* mir, CPlankPart* src, CPlankPart* dst, int32_t viewType);
