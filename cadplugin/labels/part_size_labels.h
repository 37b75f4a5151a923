// Part size labels of a structure drawing: the part number in a circle (with the number
// of the front/back symmetric counterpart when asked for) and the angle's size and length or the
// plate's thickness beside it, each at the nearest free spot.
#pragma once

#include "cadhost/sdk/cad_editor.h"
#include "geometry/entities/point3d.h"

#include <cstdint>
#include <deque>

struct CJgPart;
struct CPlankPart;

struct SPEC_LABEL_STRU {
    char partNo[20] = {};
    char mirPartNo[20] = {}; // empty without a counterpart, or when it has the same number
    char sizeText[50] = {};  // "Q345L%.0fX%.0f", "L%.0fX%.0f", "Q345-%d" or "-%d"
    char lengthText[22] = {}; // "%.0f" of an angle's length; empty for plates
    uint32_t handle = 0;
    double rotation = 0.0; // reading direction of an angle label (radians); 0 for plates
    int repeat = 0;        // an earlier label has the same part number
    int kind = 0;          // 1 angle, 3 plate
    f3dPoint anchor;
};

class CPartSpecLabelList {
public:
    void Empty() { m_labels.clear(); }
    // 0 "X轴对称" (counterparts of mirror type 2), 1 "Y轴对称" (type 1), 2 "无对称".
    void SetSymMode(int mode) { m_symMode = mode; }
    SPEC_LABEL_STRU* GetFirst();
    SPEC_LABEL_STRU* GetNext();
    size_t Count() const { return m_labels.size(); }
    SPEC_LABEL_STRU* AddJgLabel(CJgPart* angle, const f3dPoint& anchor, double rotation);
    SPEC_LABEL_STRU* AddPlankLabel(CPlankPart* plate, const f3dPoint& anchor);
    // Draws every label in list order into the block record.
    void PlaceLabels(cad::Handle record, bool drawLeader);

private:
    SPEC_LABEL_STRU& Append(const char* partNo);
    void PlaceJgLabel(cad::Handle record, SPEC_LABEL_STRU& label, bool drawLeader, cad::Handle style);
    void PlacePlankLabel(cad::Handle record, SPEC_LABEL_STRU& label, bool drawLeader, cad::Handle style);

    std::deque<SPEC_LABEL_STRU> m_labels; // stable addresses as labels are appended
    size_t m_cursor = 0;
    int m_symMode = 0;
};

// The one list of the plug-in, emptied at the start of every run.
extern CPartSpecLabelList g_partSpecLabels;

// Copies a text into a fixed field between characters, always terminated.
void CopyLabelText(char* field, size_t size, const char* text);
