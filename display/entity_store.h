// The display server's entity store: the wireframe entities the host adds, the fence points and the preview
// items, with deletion of the selection and the box of all entities.
#pragma once

#include "display/draw_buffer.h"
#include "geometry/containers/pt_list.h"
#include "geometry/entities/line3d.h"
#include "geometry/entities/point3d.h"
#include "geometry/entities/scope.h"

#include <cstdint>
#include <functional>
#include <vector>

class CDrawSolid;

// The box of CEntityStore::ComputeScope grown entity by entity, so that a walk over the lists that
// is made anyway (the frame's drawing of them) gives it without a walk of its own.
class CEntityScope {
public:
    void Take(const f3dPoint& pt)
    {
        m_box.VerifyVertex(pt);
        m_any = true;
    }
    // As SCOPE_STRU::VerifyVertex, without a point header made for every vertex of a frame.
    void Take(const CWireXyz& pt)
    {
        m_box.fMinX = pt.x < m_box.fMinX ? pt.x : m_box.fMinX;
        m_box.fMaxX = pt.x > m_box.fMaxX ? pt.x : m_box.fMaxX;
        m_box.fMinY = pt.y < m_box.fMinY ? pt.y : m_box.fMinY;
        m_box.fMaxY = pt.y > m_box.fMaxY ? pt.y : m_box.fMaxY;
        m_box.fMinZ = pt.z < m_box.fMinZ ? pt.z : m_box.fMinZ;
        m_box.fMaxZ = pt.z > m_box.fMaxZ ? pt.z : m_box.fMaxZ;
        m_any = true;
    }
    void Take(const CWirePoint& pt) { Take(pt.Pos()); }
    void Take(const CWireLine& line)
    {
        Take(line.Start());
        Take(line.End());
    }
    void Take(const f3dCircle& circle);
    void Take(const f3dRect& rect);
    // The box of what was taken, with ComputeScope's rules for no entity and for flat axes.
    void StoreIn(SCOPE_STRU& scope) const;

private:
    SCOPE_STRU m_box; // empty to begin with
    bool m_any = false;
};

// An arrow from pos to pos + vec × len, drawn in the colour of pos's pen.
struct PointVectorRec {
    f3dPoint pos;
    f3dPoint vec;
    double len = 0;
};

// Asked before a selected entity is deleted by the Del key: (identifier, type code 0 point,
// 1 line, 3 circle, 7 rectangle); non-zero allows the deletion.
using EntityDeleteApproval = std::function<int(int32_t id, int32_t typeCode)>;

// Every coordinate in the lists is a world coordinate (converted from the display system when it
// was added), except the raw preview items, which are kept as given. The selection flag (the
// records' `state`) is the only thing the server changes in a record.
class CEntityStore {
public:
    CEntityStore() = default;
    CEntityStore(const CEntityStore&) = delete;
    CEntityStore& operator=(const CEntityStore&) = delete;

    // Deletes every selected point, line, circle and rectangle (in this order) that the approval
    // allows (no approval: all of them) and returns how many went. Marks are never deleted here.
    // The caller invalidates its window when the result is above 0 and forgets the last picked and
    // the hover entity, which may have been among the deleted records.
    int DeleteSelected(const EntityDeleteApproval& approve);
    // Clears the selection flag of every point, line, circle and rectangle and returns how many
    // were set. The caller invalidates when the result is above 0 and forgets the last picked entity.
    int ClearSelection();
    // The box of the points, lines, circles and rectangles; marks, arrows and raw items do not
    // count. Without any of them x and y become -250 to 250 (z stays empty); otherwise an axis
    // (x, then y) without positive extent is widened by 250 on each side.
    void ComputeScope(SCOPE_STRU& scope);

    float pointSize = 3.0f; // OpenGL point size of points; also the half-size factor of the line-start marker
    float lineWidth = 1.0f; // base line width of the wireframe
    CDrawBuffer buffer; // points, lines, rectangles, circles, marks
    fPtList fencePts; // world points of the polygon fence being drawn
    CDrawSolid* owner = nullptr;
    CEntityList<PointVectorRec> pointVectors;
    std::vector<f3dLine> rawLines; // preview lines, unconverted
    std::vector<f3dPoint> rawPoints; // preview points, unconverted
};
