// The position-code groups of the angle's end position design.
#include "model/parts/angle/jgpara.h"

#include "model/base/record_helpers.h"

namespace {

// The ridge style is used directly as the index, so the order of the texts must follow the
// JG_RIDGE_* values, and a new entry also needs a wider range test in JgRidgeStyleText.
const char* const kRidgeTexts[] = { "0.分两步偏移", "1.点线投影", "2.点线平推", "3.直接指定楞点坐标" };

const char* const kBaseTexts[] = {
    " 0.节点即基点",
    " 1.节点向楞线投影",
    " 2.节点向X肢心线投影",
    " 3.节点向Y肢心线投影",
    " 4.节点向楞线平推",
    " 5.节点向X肢心线平推",
    " 6.节点向Y肢心线平推",
    " 7.投影楞线火曲线",
    " 8.投影X肢心线火曲线",
    " 9.投影Y肢心线火曲线",
    "10.平推楞线火曲线",
    "11.平推X肢火曲线",
    "12.平推Y肢火曲线",
    "13.X肢偏移准线",
    "14.Y肢偏移准线",
    "15.直接指定基点坐标",
};

// Column of a position code: 0 ridge, 1 X leg, 2 Y leg, -1 none (codes 0 and 15).
int Column(int code)
{
    // Codes 1 to 12 form rows of three, so the remainder is the column: code 8 gives (8 - 1) % 3 =
    // 1, the X leg.
    if (code >= 1 && code <= 12)
        return (code - 1) % 3;
    if (code == 13)
        return 1;
    if (code == 14)
        return 2;
    return -1;
}

} // namespace

const char* JgRidgeStyleText(int style)
{
    return style >= 0 && style <= 3 ? kRidgeTexts[style] : nullptr;
}

const char* JgBasePosStyleText(int code)
{
    return code >= 0 && code <= 15 ? kBaseTexts[code] : nullptr;
}

int CJgPosPara::IsInDatumJgBer() const
{
    int c = basePosStyle;
    return c == 1 || c == 4 || c == 7 || c == 10;
}

int CJgPosPara::IsInDatumJgWingX() const
{
    int c = basePosStyle;
    return c == 2 || c == 5 || c == 8 || c == 11 || c == 13;
}

int CJgPosPara::IsInDatumJgWingY() const
{
    int c = basePosStyle;
    return c == 3 || c == 6 || c == 9 || c == 12 || c == 14;
}

int CJgPosPara::IsHuoQuPos() const
{
    return basePosStyle >= 7 && basePosStyle <= 12;
}

int CJgPosPara::IsOffsetZhunLine() const
{
    return basePosStyle == 13 || basePosStyle == 14;
}

int CJgPosPara::GetPosGroup() const
{
    int c = basePosStyle;
    if (c == 0)
        return 0;
    // Integer division turns the code into its row: code 8 gives 1 + 7 / 3 = 3, the projected bend
    // lines.
    if (c >= 1 && c <= 12)
        return 1 + (c - 1) / 3;
    if (c == 13 || c == 14)
        return 5;
    return 6;
}

// Codes 0 and 15 carry no column, so they are turned away first, even when asked for the group
// they are already in. A code moved into group 0 or 6 therefore cannot be brought back by this
// method; the caller has to set basePosStyle itself.
int CJgPosPara::SetPosGroup(int group)
{
    int code = basePosStyle;
    if (code == 0 || code == 15)
        return 0;
    if (group < 0 || group > 6)
        return 0;
    // A code outside 0 to 15 counts as group 6, so asking for group 6 succeeds here and leaves
    // that code as it is instead of making it 15.
    if (GetPosGroup() == group)
        return 1;
    if (group == 0) {
        basePosStyle = 0;
        return 1;
    }
    if (group == 6) {
        basePosStyle = 15;
        return 1;
    }
    int column = Column(code);
    if (column < 0)
        return 0; // a code outside 0 to 15 has no column to keep
    // The offset gauge lines exist only for the two legs, so a ridge code (column 0) has no
    // counterpart and stays unchanged.
    if (group == 5) {
        if (column == 0)
            return 0;
        basePosStyle = column == 1 ? 13 : 14;
        return 1;
    }
    // Inverse of the row and column split, for groups 1 to 4: code 5 has column 1, and moving it
    // to group 3 gives 1 + 3 * 2 + 1 = 8.
    basePosStyle = 1 + 3 * (group - 1) + column;
    return 1;
}

// A field added to either record is compared below too.
static_assert(sizeof(CJgPosPara) == 304 && sizeof(CJgNormPara) == 96);

bool IsDefaultRecord(const CJgPosPara& p)
{
    // The reference record takes its values from the member initialisers, so a changed default in
    // the header is followed here without an edit.
    static const CJgPosPara d;
    return p.ridgeStyle == d.ridgeStyle && p.basePosStyle == d.basePosStyle && p.baseToRidgeStyle == d.baseToRidgeStyle
        && p.bendWorkWing == d.bendWorkWing && p.plainOffset == d.plainOffset && p.offsetXStyle == d.offsetXStyle
        && p.offsetYStyle == d.offsetYStyle && SameBits(p.baseNormOffset, d.baseNormOffset)
        && SameBits(p.offsetXDist, d.offsetXDist) && SameBits(p.offsetYDist, d.offsetYDist)
        && SameBits(p.lineStartOffsetX, d.lineStartOffsetX) && SameBits(p.lineStartOffsetY, d.lineStartOffsetY)
        && SameBits(p.lineEndOffsetX, d.lineEndOffsetX) && SameBits(p.lineEndOffsetY, d.lineEndOffsetY)
        && p.datumJgHandle == d.datumJgHandle && p.lineStartJgHandle == d.lineStartJgHandle
        && p.lineEndJgHandle == d.lineEndJgHandle && p.bendDatumJgHandle == d.bendDatumJgHandle
        && SamePointBits(p.specBasePos, d.specBasePos) && p.baseOnDatumPoint == d.baseOnDatumPoint
        && p.datumPointHandle == d.datumPointHandle && SamePointBits(p.flatPlaneNorm, d.flatPlaneNorm)
        && SameBits(p.bendGap, d.bendGap) && SameBits(p.offsetGauge, d.offsetGauge)
        && p.lineStartJgEnd == d.lineStartJgEnd && p.lineEndJgEnd == d.lineEndJgEnd && p.flatPlaneBase == d.flatPlaneBase;
}

bool IsDefaultRecord(const CJgNormPara& p)
{
    static const CJgNormPara d;
    return p.refJgHandle == d.refJgHandle && SamePointBits(p.nearNorm, d.nearNorm) && p.specified == d.specified
        && p.byOtherWing == d.byOtherWing;
}
