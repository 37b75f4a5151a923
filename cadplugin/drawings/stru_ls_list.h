// The bolts of a structure drawing: every bolt met while the parts are drawn, listed once, and the
// bolt pairs of plates whose spacing is special; drawn after the parts as bolt symbols, washer
// marks and spacing dimensions.
#pragma once

#include "cadhost/sdk/cad_editor.h"
#include "geometry/entities/point3d.h"
#include "geometry/entities/ucs.h"
#include "model/base/handlelist.h"

#include <cstdint>
#include <unordered_map>

struct CLsPart;
struct CLsRef;

// One listed bolt. position and drawNormal are model coordinates.
struct LS_DRAW_STRU {
    CLsPart* bolt = nullptr;
    int refFlag = 1; // nonzero: a washer mark is drawn
    int sideView = 0; // 1 when the bolt is seen from the side
    f3dPoint position; // base point less the work normal times the normal offset
    f3dPoint drawNormal; // the unit direction the bolt was judged against
};

// Two neighbouring bolts of one plate ray whose distance is not the library's.
struct LS_SPACE_DIM_STRU {
    int32_t handleA = 0, handleB = 0;
    cad::Handle pointA = 0, pointB = 0; // the washer marks, once drawn
    double distance = 0.0;
};

// The list in the order bolts were first met, with a bolt-to-record index beside it so that a
// drawing of thousands of bolts never walks the list per bolt.
class CStruLsList {
public:
    // The record of the reference's bolt, new or already listed; null for a null reference or
    // one without a bolt. A later reference with flag 1 switches the washer mark on unless the
    // bolt's spring-washer word forbids it.
    LS_DRAW_STRU* AddLsToStruList(const CLsRef* ref, f3dPoint drawNormal);
    LS_DRAW_STRU* FindLs(const CLsPart* bolt);
    // A symbol per record on the current layer: inserted blocks, or small circles for plain
    // end-on bolts without washer mark when LsKongStyle is 0.
    void DrawLsSymbols(cad::Handle record, const UCS_STRU& ucs, double scale);

    LS_DRAW_STRU* GetFirst() { return m_list.GetFirst(); }
    LS_DRAW_STRU* GetNext() { return m_list.GetNext(); }
    int GetNodeNum() const { return m_list.GetNodeNum(); }
    void Empty();

private:
    CHandleList<LS_DRAW_STRU> m_list;
    std::unordered_map<const CLsPart*, LS_DRAW_STRU*> m_byBolt;
};

extern CStruLsList StruLsList;
extern CHandleList<LS_SPACE_DIM_STRU> LsSpaceDimList;

// Empties StruLsList only.
void ClearStruLsList();
// The washer mark of one bolt: a POINT at drawPoint (drawing coordinates) that the special
// spacings of the bolt remember, tagged with the washers when the bolt has any; their text is
// left out when not `named` (a pad plate named on the mark of another of its bolts).
void DrawLsPadPoint(cad::Handle record, LS_DRAW_STRU& rec, const f3dPoint& drawPoint, bool named = true);
// A rotated dimension for every special spacing whose two washer marks were drawn.
void DrawLsSpaceDims(cad::Handle record);
// The four lists of the structure drawings emptied: they point into the model, so the model's
// import and close call this before the model is freed.
void EmptyStruDrawingLists();
