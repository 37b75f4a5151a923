// The settings record and its defaults.
#include "model/settings/syspara.h"

CSysPara sys;

double (*CSysPara::nodeHeightSource)() = nullptr;

// dispLineInSolid and promptSingleLsDesign are not assigned here, so a reset keeps their values.
void CSysPara::ResetDisplayFilter()
{
    static const char* const kFilter3[kSysParaViews] = {"12Q", "34H", "Y13", "Z24", "1234QHZYT", "1234QHZYT"};
    for (int i = 0; i < kSysParaViews; ++i) {
        layerFilter1[i] = "STL";
        layerFilter2[i] = "PZXBH";
        layerFilter3[i] = kFilter3[i];
        // The archive keeps only the low 16 bits, so this reads back as 0x0101.
        showLineNode[i] = 0x01010101;
    }
    showHiddenJg = 1;
    reserved = 0;
    dispLineNode = 1;
    dispLineJg = 1;
    dispSolidJg = 1;
    dispSolidJoint = 1;
    dispSolidPlank = 1;
    dispSolidLs = 1;

    double height = nodeHeightSource ? nodeHeightSource() : 0;
    // Millimetres become metres, 30000 giving 30; the negative height that means no nodes becomes
    // 0.
    rotateTowerHeight = height < 0 ? 0 : height * 0.001;

    huoQuGap = 5;
    jgGap = 10;
    jointPlankGap = 20;
    vertexGap = 5;
    footNailSpace = 450;
    minPlankEdgeAngle = 80;
    footNailHoleRange = 60.0;
    autoSaveInterval = 120000;
    promptPlankDesignFace = 0;
    shankCtrlPtStyle = 0;
    // Fields are enabled, type, order: rule 2 is on, with type 2 at priority 2.
    for (int k = 0; k < 4; ++k)
        partNoRule[k] = {1, k, k};
    partNoOption = 0;

    // Indexed by SysParaColor, as 0x00BBGGRR: 0xFF6400 is blue 255, green 100, red 0.
    static const int32_t kColors[kSysParaColors] = {
        0xFFFFFF, 0xFF9696, 0xFF9696, 0xFF6400, 0xFF0080, 0xFF00FF, 0x400080, 0xFF0080,
        0x5B002E, 0x80FF00, 0xFFFF00, 0x646464, 0x8080FF, 0xA04000, 0xFF9696,
    };
    for (int i = 0; i < kSysParaColors; ++i)
        partColor[i] = kColors[i];

    showAllHoles = 0;
}
