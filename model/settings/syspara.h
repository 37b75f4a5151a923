// CSysPara: the program-wide settings record (view filters, display switches, design gaps,
// numbering rules, part colours), kept in the settings archive "vek.cfg".
#pragma once

#include "platform/text.h"

#include <cstdint>

// The six standard views of the layer filters, in the order the settings keep them.
enum SysParaView { kViewFront, kViewBack, kViewRight, kViewLeft, kViewAnyFace, kViewPerspective, kSysParaViews };

// Positions of the part colours.
enum SysParaColor {
    kColorNode,         // nodes
    kColorJg,           // bodies of angle solids
    kColorJgLine,       // angle lines of the line display
    kColorJgEdge,       // angle leg edges
    kColorLsOther,      // bolts of other diameters
    kColorLsM12,
    kColorLsM16,
    kColorLsM20,
    kColorLsM24,
    kColorPlank,
    kColorJoint,
    kColorShortJg,
    kColorHuoQu,        // bend zones and cut faces
    kColorBackground,   // main background
    kColorBackground2,  // auxiliary background
    kSysParaColors
};

// One rule of part numbering: rule type 0 to 3 at priority order (0 most significant).
struct PartNoRule {
    int32_t enabled;
    int32_t type;
    int32_t order;
};

class CSysPara {
public:
    // Members marked "not stored" never come from the settings archive.

    // Per view: letters allowed as the first, second and third letter of a part's layer code.
    CString layerFilter1[kSysParaViews];
    CString layerFilter2[kSysParaViews];
    CString layerFilter3[kSysParaViews];
    // Per view: nodes shown in the single-line display (the archive keeps the low 16 bits).
    int32_t showLineNode[kSysParaViews] = {};
    int32_t showHiddenJg = 0;  // hidden angles shown; not stored
    int32_t reserved = 0;      // written to the archive, skipped when read

    // Display switches.
    int32_t dispLineNode = 0;     // nodes in the single-line display
    int32_t dispLineJg = 0;       // angle lines in the single-line display
    int32_t dispSolidJg = 0;      // angle solids
    int32_t dispSolidJoint = 0;   // joint solids
    int32_t dispSolidPlank = 0;   // plate solids
    int32_t dispSolidLs = 0;      // bolt solids
    int32_t dispLineInSolid = 0;  // single lines drawn over the solids

    double rotateTowerHeight = 0;  // tower height in metres that scales the display's rotation

    // Design gaps (mm) and limits.
    int32_t huoQuGap = 0;            // "火曲线间隙(mm)"
    int32_t jgGap = 0;               // "角钢间隙(mm)"
    int32_t jointPlankGap = 0;       // "接头与板间隙(mm)"
    int32_t vertexGap = 0;           // "顶点间隙(mm)"
    int32_t footNailSpace = 0;       // "脚钉间距(mm)"
    int32_t minPlankEdgeAngle = 0;   // "连接板邻边内角最小值", degrees
    double footNailHoleRange = 0;    // "脚钉代孔范围"
    int32_t autoSaveInterval = 0;    // milliseconds
    int32_t promptSingleLsDesign = 0;   // "单螺栓设计前提示"
    int32_t promptPlankDesignFace = 0;  // "提示当前连接板设计面"; not stored
    int32_t shankCtrlPtStyle = 0;       // from the profile at start; not stored

    PartNoRule partNoRule[4] = {};
    int32_t partNoOption = 0;  // angles numbered first; not stored

    int32_t partColor[kSysParaColors] = {};  // 0x00BBGGRR

    // The show-all-holes switch of the part solids (holes of every part are cut); not stored.
    int32_t showAllHoles = 0;

    // Sets the defaults; members without a default keep their value.
    void ResetDisplayFilter();

    // Reads the settings archive at path into this record: 1 on success. 0 when the path is
    // empty, the file cannot be opened, or the archive is damaged or ends early; the record is
    // then unchanged (the read works on a copy) and *reason, when given, says why. Rows that an
    // older version lacks keep the values the record had. Nothing is shown to the user.
    int ReadCfgFile(const char* path, CString* reason = nullptr);
    // Writes this record as a settings archive of version "1.05", whole or not at all: 1 on
    // success; 0 when the path is empty or the file cannot be written (*reason says why).
    int WriteCfgFile(const char* path, CString* reason = nullptr) const;

    // Where ResetDisplayFilter gets the tower height: the z extent of the tower's nodes in mm,
    // negative when there are no nodes. The tower installs it; without one the height is 0.
    static double (*nodeHeightSource)();
};

// The one settings record of the program.
extern CSysPara sys;
