// The angle record's inner records: end position design, leg-normal design and end connection.
#include "model/parts/angle/jgpart_record.h"

#include "model/parts/node/node.h"

void ConvertOldPosCodes(CJgPosPara& para, int32_t a, int32_t b, int32_t c, bool nodeOnThisAngle)
{
    if (nodeOnThisAngle && b != 3)
        b = 4; // the node lies on this angle itself: the node is the base point
    if (c == 2) {
        para.ridgeStyle = JG_RIDGE_SPECIFIED;
        return;
    }
    if (c == 3) {
        para.ridgeStyle = JG_RIDGE_LINE_PROJ;
        return;
    }
    para.ridgeStyle = JG_RIDGE_TWO_STEP;
    // Position codes by column A (ridge, X leg, Y leg); any other A gives 15.
    auto byColumn = [a](int32_t ridge, int32_t wingX, int32_t wingY) {
        return a == 0 ? ridge : a == 1 ? wingX : a == 2 ? wingY : 15;
    };
    int32_t code = 15;
    if (b == 4)
        code = 0;
    else if (b == 0 && c == 0)
        code = byColumn(1, 2, 3);
    else if (b == 0 && c == 1)
        code = byColumn(4, 5, 6);
    else if (b == 1)
        code = byColumn(7, 8, 9);
    else if (b == 2)
        code = byColumn(15, 13, 14);
    para.basePosStyle = code;
    para.baseToRidgeStyle = c == 1 && code == 0 ? 1 : 0;
}

// P1 to P26 of the position record; gates are version numbers (VersionToInt).
void TransferJgPosPara(RecordIo& io, CJgPosPara& p, const CNode* endNode, uint32_t hJg)
{
    if (io.From(2700000)) {
        io.Int32(p.ridgeStyle);
        io.Int32(p.basePosStyle);
        io.Int32(p.baseToRidgeStyle);
    } else {
        const int32_t a = io.ar.ReadInt32();
        const int32_t b = io.From(1000002) ? io.ar.ReadInt32() : 0; // older files have no kind
        const int32_t c = io.ar.ReadInt32();
        ConvertOldPosCodes(p, a, b, c, endNode && endNode->fatherJgHandle == hJg);
    }
    if (io.From(2710001)) {
        io.Int16(p.baseOnDatumPoint);
        io.UInt32(p.datumPointHandle);
    }
    if (io.From(1000009))
        io.Int32(p.plainOffset);
    if (io.From(2210001)) {
        io.Double(p.baseNormOffset);
        io.Double(p.offsetXDist);
        io.Int32(p.offsetXStyle);
        io.Double(p.offsetYDist);
        io.Int32(p.offsetYStyle);
    }
    if (io.From(1500006))
        io.UInt32(p.datumJgHandle);
    if (io.From(1000001)) {
        io.UInt32(p.lineStartJgHandle);
        io.UInt32(p.lineEndJgHandle);
    }
    if (io.From(1600003)) {
        io.Int32(p.lineStartJgEnd);
        io.Int32(p.lineEndJgEnd);
    } else if (io.From(1000001)) {
        // A 16-bit word whose 0 meant the end of the angle.
        p.lineStartJgEnd = io.ar.ReadInt16() == 0 ? 1 : 0;
        p.lineEndJgEnd = io.ar.ReadInt16() == 0 ? 1 : 0;
    }
    if (io.From(1000002)) {
        io.UInt32(p.bendDatumJgHandle);
        io.Point(p.specBasePos);
    }
    if (io.From(1000025))
        io.Point(p.flatPlaneNorm);
    if (io.From(1000002)) {
        io.Double(p.bendGap);
        io.Double(p.offsetGauge);
    }
    if (io.From(1500001)) {
        if (io.Before(2210001)) {
            io.ar.ReadInt16(); // a word that means nothing now
            io.Int16(p.flatPlaneBase);
            io.Point(p.flatPlaneNorm); // the plane's normal stood here then
        } else {
            io.Int16(p.flatPlaneBase);
        }
    }
    if (io.From(2500602)) {
        io.Double(p.lineStartOffsetX);
        io.Double(p.lineStartOffsetY);
        io.Double(p.lineEndOffsetX);
        io.Double(p.lineEndOffsetY);
    }
}

void TransferJgNormPara(RecordIo& io, CJgNormPara& p)
{
    io.Int16(p.byOtherWing);
    io.Int16(p.specified);
    io.Point(p.nearNorm);
    io.UInt32(p.refJgHandle);
}

// Reading fills a copy first, so a record cut short leaves this one as it was.
void CJgEndLinkPara::Serialize(CArchive& ar)
{
    RecordIo io(ar);
    CJgEndLinkPara read = *this;
    CJgEndLinkPara& p = io.loading ? read : *this;
    io.Int32(p.lsDiameter);
    io.Int32(p.lsCount);
    io.Int32(p.lsRows);
    io.Int32(p.extraWord0);
    for (int32_t& w : p.extraWords)
        io.Int32(w);
    // The lines are read into a copy of the record in force (or of the default one), so that
    // the parts of them the file does not hold stay as they were.
    CJgEndLinkLines lines = p.m_lines.Get();
    io.Point(lines.lsLine1.startPt);
    io.Point(lines.lsLine1.endPt);
    io.Point(lines.lsLine2.startPt);
    if (io.From("1.00.00.23"))
        io.Point(lines.lsLine2.endPt);
    if (!io.loading)
        return;
    const bool zero = IsZeroPointBits(lines.lsLine1.startPt) && IsZeroPointBits(lines.lsLine1.endPt)
        && IsZeroPointBits(lines.lsLine2.startPt) && IsZeroPointBits(lines.lsLine2.endPt);
    if (read.m_lines.IsMade() || !zero)
        read.m_lines.Edit() = lines;
    *this = read;
}
