// A tower with one filled-in plate, its bend datum angle and its bolts, shared by the plate record and buffer
// tests.
#pragma once

#include "model/parts/plate/plankpart.h"
#include "model/tower/tower.h"

#include <gtest/gtest.h>

#include <cstring>
#include <string>

namespace planktest {

// Values that every stored layout carries (each in its own width).
struct Values {
    uint32_t permission = 0x4;
    uint32_t cfgWord = 0x12345;
    int32_t statMatCoef = 3;
    int32_t segNo = 7;
    uint32_t handle = 0x150;
    int32_t plankStyle = 2;
    int32_t faceCount = 3;
    uint32_t datumNode = 0x40;
    uint32_t datumJg = 0x41;
    int32_t designType = 5;
    int32_t gap[2] = { 6, 7 };
    int32_t xWing[2] = { 0, 1 };
    uint32_t missingJg = 0x999; // names no angle: read as none
    char material = 'H';
    int32_t reservedWord = 0x1234;
    char reservedChar = 'X';
    std::string partNo = "板12"; // 4 code page 936 bytes
    int32_t thick = 10;
    int32_t showHoles = 1;
    double line[2][6] = { { 0, 100, 0, 0, 0, 0 }, { 0, 0, 0, 100, 0, 0 } };
    int32_t radius[2] = { 15, 20 };
    double ucs[12] = { 1, 0, 0, 0, 1, 0, 0, 0, 1, 10, 20, 30 };
    double bendPoint[3] = { 1, 2, 0 };
    double norm[2][3] = { { -1, 0, 0 }, { 0, 0.6, 0.8 } };
    double vertex[3][3] = { { 0, 0, 0 }, { 50, 25.5, 0 }, { 0, 100, 0 } };
    int32_t vertexFeature[3] = { 1, 2, 12 };
    int32_t vertexId[3] = { 11, -2, 13 };
    uint16_t rayNo = 3;
    int32_t attr2 = 25;
    std::string notes = "备注文字";
};

// A tower holding the bend datum angle, one bolt and the plate with the values above; the
// plate refers to the angle (first bend line) and to the bolt, and has three attached handles.
struct PlankTower {
    CTower tower;
    CJgPart* jg = nullptr;
    CLsPart* bolt = nullptr;
    CPlankPart* plate = nullptr;
    Values x;

    PlankTower()
    {
        CTower::SetCurTower(&tower);
        jg = tower.Jg.Add(true);
        bolt = tower.Ls.Add(true);
        bolt->diameter = 16;
        bolt->basePos.Set(5, 6, 7);
        bolt->workNorm.Set(0, 0, 1);
        plate = tower.Plank.Add(true);
        Fill(*plate);
    }

    void Fill(CPlankPart& p)
    {
        p.permission = x.permission;
        p.cfgWord = x.cfgWord;
        p.statMatCoef = x.statMatCoef;
        p.segNo = x.segNo;
        tower.Plank.SetHandle(&p, x.handle);
        p.plankStyle = x.plankStyle;
        p.faceCount = x.faceCount;
        p.datumNodeHandle = x.datumNode;
        p.datumJgHandle = x.datumJg;
        p.designType = x.designType;
        CPlankBends& bends = p.EditBends();
        for (int i = 0; i < 2; ++i) {
            bends.huoQuDatum[i].gap = x.gap[i];
            bends.huoQuDatum[i].xWing = x.xWing[i];
            bends.huoQuLine[i].startPt.Set(x.line[i][0], x.line[i][1], x.line[i][2]);
            bends.huoQuLine[i].endPt.Set(x.line[i][3], x.line[i][4], x.line[i][5]);
            bends.huoQuLine[i].feature = x.radius[i];
            bends.huoQuNorm[i].Set(x.norm[i][0], x.norm[i][1], x.norm[i][2]);
        }
        bends.huoQuDatum[0].jg = jg;
        p.material = x.material;
        p.reservedWord = x.reservedWord;
        p.reservedChar = x.reservedChar;
        std::strcpy(p.partNo, x.partNo.c_str());
        p.thick = x.thick;
        p.showHoles = x.showHoles;
        p.ucs.axis_x.Set(x.ucs[0], x.ucs[1], x.ucs[2]);
        p.ucs.axis_y.Set(x.ucs[3], x.ucs[4], x.ucs[5]);
        p.ucs.axis_z.Set(x.ucs[6], x.ucs[7], x.ucs[8]);
        p.ucs.origin.Set(x.ucs[9], x.ucs[10], x.ucs[11]);
        bends.huoQuPoint.Set(x.bendPoint[0], x.bendPoint[1], x.bendPoint[2]);
        for (int i = 0; i < 3; ++i) {
            f3dPoint v(x.vertex[i][0], x.vertex[i][1], x.vertex[i][2]);
            v.feature = x.vertexFeature[i];
            v.id = x.vertexId[i];
            p.vertexList.append(v);
        }
        CLsRef ref = bolt->GetLsRef(x.rayNo);
        ref.attr2 = x.attr2;
        p.AppendLsRef(ref, 0);
        p.AppendAttachPlank(0x60);
        p.AppendAttachPlank(0x61);
        p.SetNotes(x.notes.c_str());
    }
};

inline void ExpectXyz(const f3dPoint& p, double x, double y, double z, double tol = 1e-9)
{
    EXPECT_NEAR(p.x, x, tol);
    EXPECT_NEAR(p.y, y, tol);
    EXPECT_NEAR(p.z, z, tol);
}

} // namespace planktest
