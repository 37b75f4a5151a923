// Corner order of the four main angles of a body panel and the leg-normal design records it gives.
#include "app/viewcmd/main_jg_quad.h"

#include "geometry/algorithms/quessel.h"
#include "model/tower/tower.h"

#include <cctype>

namespace {

// Turns the angles caught by a fence into a closed ring of four main members and designs the leg
// normals from it. DefineMainJgQuad first asks for the placement mode and collects the angles,
// then works out a common axis, cuts the four lines with a plane across it and sorts the cut
// points around the section. Only after that does it write each angle's X and Y records, naming
// its neighbours in the ring, and run the design. RodDirection and Unit supply the unit vectors,
// and QuadPlaceDialog holds the mode.
f3dPoint Unit(f3dPoint v)
{
    normalize(v);
    return v;
}

// The direction of an angle: from its start node to its end node, or its end positions without nodes.
f3dPoint RodDirection(const CJgPart& jg)
{
    f3dPoint start = jg.startNode ? jg.startNode->pos : jg.GetStartPos();
    f3dPoint end = jg.endNode ? jg.endNode->pos : jg.GetEndPos();
    return Unit(end - start);
}

} // namespace

// The dialog is a function static, made on first use, so its fields outlive a single command.
CQuadPlaceDlg& QuadPlaceDialog()
{
    static CQuadPlaceDlg dialog;
    return dialog;
}

int DefineMainJgQuad(CTower& tower, const uint32_t* ids, int count, MainJgQuadResult* result)
{
    if (count <= 3 || !ids)
        return 0;
    CQuadPlaceDlg& placeDlg = QuadPlaceDialog();
    if (RunDialog(placeDlg) != IDOK)
        return 0;
    const int32_t mode = placeDlg.m_iMode;

    CJgPart* jg[4] = {};
    int found = 0;
    for (int i = 0; i < count; ++i) {
        CPart* part = tower.FromHandle(ids[i]);
        // The letter test ignores case, so a layer with 'z' in second place counts as well.
        if (!part || part->partType != PART_TYPE_ROD
            || std::toupper(static_cast<unsigned char>(part->layer[1])) != 'Z')
            continue;
        // Angles and combined angles carry leg-normal records; a bent angle has none to set.
        CJgPart* rod = tower.Jg.FromHandle(ids[i]);
        if (!rod)
            rod = tower.GroupJg.FromHandle(ids[i]);
        if (!rod)
            continue;
        // A fifth main angle stops the search at once, which also keeps jg[] within its four
        // places.
        if (found == 4) {
            ShowMessage("穿过了四根以上的主材角钢，数据错误!");
            return 0;
        }
        jg[found++] = rod;
    }
    if (found < 4) {
        ShowMessage("穿过了不足四根的主材角钢，数据错误!");
        return 0;
    }

    // Axis: the sum of the four directions, those against the first one reversed.
    int32_t dirFlag[4] = { 0, 0, 0, 0 };
    f3dPoint d1 = RodDirection(*jg[0]);
    f3dPoint sum = d1;
    for (int k = 1; k < 4; ++k) {
        f3dPoint dk = RodDirection(*jg[k]);
        // A right angle to the first direction counts as the same way. Each term added therefore
        // has no negative share along d1, so the four directions cannot cancel out in the sum.
        if (d1 * dk >= 0) {
            dirFlag[k] = 0;
            sum += dk;
        } else {
            dirFlag[k] = 1;
            sum -= dk;
        }
    }
    f3dPoint axis = Unit(sum);

    // Section through the first angle's midpoint.
    f3dPoint mid = (jg[0]->GetStartPos() + jg[0]->GetEndPos()) * 0.5;
    f3dPoint pt[4];
    f3dPoint centre;
    for (int k = 0; k < 4; ++k) {
        Int3dlf(&pt[k], jg[k]->GetStartPos(), jg[k]->GetEndPos() - jg[k]->GetStartPos(), mid, axis);
        // The mean of the four cut points becomes the local origin, so the quadrant test below is
        // relative to the middle of the section.
        centre += pt[k] * 0.25;
    }

    f3dPoint view;
    if (mode == 1 || mode == 2) {
        CModifyVertexDlg vertexDlg;
        vertexDlg.m_sTitle = "输入视向矢量";
        vertexDlg.m_vertex = f3dPoint(0, -1, 0);
        if (RunDialog(vertexDlg) != IDOK)
            return 0;
        view = vertexDlg.m_vertex;
    } else {
        view = inters_vec(axis);
    }

    UCS_STRU ucs;
    // Local y follows the part of the view vector that is square to the axis: view (0,-1,0) with
    // axis (0,0,1) gives x = (-1,0,0) and y = (0,-1,0).
    ucs.axis_x = Unit(view ^ axis);
    ucs.axis_y = Unit(axis ^ ucs.axis_x);
    ucs.axis_z = axis;
    ucs.origin = centre;
    f3dPoint local[4];
    for (int k = 0; k < 4; ++k) {
        // Only the copy goes into local coordinates; pt stays in world coordinates for the edge
        // directions needed later.
        local[k] = pt[k];
        coord_trans(local[k], ucs, 0);
    }

    // Corner order by the signed distances in the local plane.
    int order[4];
    auto s = [&](int p, int a, int b) { return DistOf2dPtLine(local[p], local[a], local[b]); };
    if (s(2, 0, 1) >= 0) {
        order[0] = 0;
        if (s(3, 0, 1) >= 0) {
            order[1] = 1;
            bool straight = s(3, 1, 2) >= 0;
            order[2] = straight ? 2 : 3;
            order[3] = straight ? 3 : 2;
        } else {
            order[1] = 3, order[2] = 1, order[3] = 2;
        }
    } else {
        order[0] = 1;
        if (s(3, 1, 0) >= 0) {
            order[1] = 0;
            bool straight = s(3, 0, 2) >= 0;
            order[2] = straight ? 2 : 3;
            order[3] = straight ? 3 : 2;
        } else {
            order[1] = 3, order[2] = 0, order[3] = 2;
        }
    }
    auto inFourthQuadrant
        = [&](int corner) { return local[order[corner]].x > 0 && local[order[corner]].y < 0; };
    // Rotates the ring to begin at a corner with x > 0 and y < 0, keeping its sequence. With order
    // 0, 3, 1, 2 and angle 1 in that quadrant, shift is 2 and corner becomes 1, 2, 0, 3. If no
    // corner qualifies, the order stays.
    int shift = inFourthQuadrant(1) ? 1 : inFourthQuadrant(2) ? 2 : inFourthQuadrant(3) ? 3 : 0;
    int corner[4];
    for (int i = 0; i < 4; ++i)
        corner[i] = order[(i + shift) % 4];

    // Past the last question and the geometry that may throw: from here on the angles change.
    for (int k = 1; k < 4; ++k)
        jg[k]->dirFlag = dirFlag[k];
    for (int i = 0; i < 4; ++i) {
        CJgPart* cur = jg[corner[i]];
        CJgPart* next = jg[corner[(i + 1) % 4]];
        CJgPart* prev = jg[corner[(i + 3) % 4]];
        f3dPoint toNext = Unit(pt[corner[(i + 1) % 4]] - pt[corner[i]]);
        f3dPoint fromPrev = Unit(pt[corner[i]] - pt[corner[(i + 3) % 4]]);
        bool nextIsX = mode == 0 || mode == 3;
        // Both edge vectors run the same way round the ring, so modes 0 and 3 put the two near
        // normals on the same side of it, and modes 1 and 2 on opposite sides. For toNext (1,0,0)
        // and axis (0,0,1), modes 0 and 1 give (0,-1,0), modes 2 and 3 give (0,1,0).
        f3dPoint nextNear = (mode == 0 || mode == 1) ? (toNext ^ axis) : (axis ^ toNext);
        f3dPoint prevNear = (mode == 0 || mode == 2) ? (fromPrev ^ axis) : (axis ^ fromPrev);
        // An angle that does not run along the axis has its legs exchanged: in mode 0 its Y leg
        // then faces the next corner.
        if ((cur->GetEndPos() - cur->GetStartPos()) * axis <= 0)
            nextIsX = !nextIsX;
        CJgNormPara& nextLeg = nextIsX ? cur->EditNormXDesign() : cur->EditNormYDesign();
        CJgNormPara& prevLeg = nextIsX ? cur->EditNormYDesign() : cur->EditNormXDesign();
        nextLeg.refJgHandle = next->handle;
        nextLeg.nearNorm = nextNear;
        prevLeg.refJgHandle = prev->handle;
        prevLeg.nearNorm = prevNear;
        for (CJgNormPara* leg : { &nextLeg, &prevLeg }) {
            leg->specified = 0;
            leg->byOtherWing = 0;
        }
    }
    // A second pass, so that all four angles have their new references before the first normal is
    // designed.
    for (int i = 0; i < 4; ++i) {
        jg[corner[i]]->DesignWingNormX();
        jg[corner[i]]->DesignWingNormY();
    }
    // Reached on success only; after a 0 return the caller's record still has its former contents.
    if (result) {
        result->cornerHandles.clear();
        result->fenceHandles.clear();
        result->directionFlags.clear();
        for (int i = 0; i < 4; ++i) {
            result->cornerHandles.push_back(jg[corner[i]]->handle);
            result->fenceHandles.push_back(jg[i]->handle);
            result->directionFlags.push_back(dirFlag[i]);
        }
    }
    return 1;
}
