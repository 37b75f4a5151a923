// The drawing buffer: five lists of wireframe entities, shared by the display server's entity store and the
// foot-plate designer's preview.
#pragma once

#include "display/entity_list.h"
#include "geometry/entities/circle.h"
#include "geometry/entities/line3d.h"
#include "geometry/entities/mark.h"
#include "geometry/entities/point3d.h"
#include "geometry/entities/rect.h"

// The lists are in this order: points, lines, three-point records (rectangles), circles, marks.
// Each list owns its records; appending gives no handle and marks nothing. Header-only, so the
// foot-plate designer uses it without linking the display server.
class CDrawBuffer {
public:
    CDrawBuffer() = default;
    // Empties the five lists; their cursor-stack blocks are freed with them.
    ~CDrawBuffer() = default;
    CDrawBuffer(const CDrawBuffer&) = delete;
    CDrawBuffer& operator=(const CDrawBuffer&) = delete;

    // Deletes every element of the five lists; the lists themselves stay usable.
    void Empty()
    {
        ptList.Empty();
        lineList.Empty();
        rectList.Empty();
        circleList.Empty();
        markList.Empty();
    }

    CEntityList<f3dPoint> ptList;
    CEntityList<f3dLine> lineList;
    CEntityList<f3dRect> rectList;
    CEntityList<f3dCircle> circleList;
    CEntityList<CMark> markList;
};
