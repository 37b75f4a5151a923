// The main view's own pick operations (the main-member quadrilateral fence, correcting one picked
// angle's bolts, an angle's key point at a node, the centre-line intersection of two angles) and the Del command that deletes the selection.
#pragma once

#include <cstdint>

class CVekView;

// Pick-operation codes of these rows.
enum : int32_t {
    kPickOperMainJgQuad = 21, // 32887 "定义主材四边形": line fence
    kPickOperCorrectJgLs = 53, // 32896 "修正指定角钢螺栓" with nothing selected
    kPickOperViewJgKeyPoint = 61, // 32999 "查看角钢关键点": angle, then node
    kPickOperCalJgAxisInters = 60, // 32997 "计算角钢心线交点": the datum angle, then the other
};

// Registers rows 21, 53, 60 and 61 with the pick dispatcher (replacing earlier ones of these codes).
void RegisterViewCommandPickOperations();

// 32866 "删除角钢节点": what the Del key does in the view: the document is marked modified, the
// display server deletes its selected entities, each approved and carried out by the delete
// callback (DeleteNodeCallback), and the display is rebuilt so that the dependants go too.
void ViewDeletePart(CVekView& view);
