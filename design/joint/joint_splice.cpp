// The splice parts of one base-angle pair: wrap angles, splice plates and filler plates, their sizes
// and materials from the rows of "接头设计", their frames and preliminary outlines.
#include "design/joint/joint_designer.h"

#include "dialogs/joint/joint_design_dlgs.h"
#include "geometry/algorithms/vector_math.h"
#include "model/base/utilities.h"
#include "model/library/library_lookup.h"
#include "model/parts/angle/jgpart.h"
#include "model/parts/joint/joint.h"
#include "model/parts/plate/plankpart.h"
#include "model/tower/tower.h"

#include <cmath>

namespace {

// Turns the rows of the design dialog into parts attached to the joint. CreateSpliceParts picks
// the parts by joint form, gives them material and size and sets their origins; only then do
// PlaceWrapJg and InitSplicePlank derive end points and outlines from those values. The joint
// frame, both leg normals, the base angle sizes and upOffset must therefore be set beforehand. A
// part that cannot be made ends the run with a thrown string, not a return value.
char MaterialLetter(int index)
{
    return index == 1 ? 'H' : 'S';
}

// The current size seeds w and t, so a value the parse does not write stays as it was.
void SizeFromRow(CJgPart* jg, const JointJgRow& row)
{
    double w = jg->GetWidth(), t = jg->GetThick();
    ParseJgGuiGe(static_cast<const char*>(row.guiGe), w, t);
    jg->SetWidth(w);
    jg->SetThick(t);
}

// The joint's plate of that key when it still exists.
CPlankPart* FindKeyedPlank(CTower& tower, CJoint* joint, char key)
{
    // An entry whose handle no longer resolves is passed over, and a later entry with the same key
    // can still match.
    for (const CJointPartKey& e : joint->plankList)
        if (e.key == key)
            if (CPlankPart* plate = tower.Plank.FromHandle(e.handle))
                return plate;
    return nullptr;
}

bool HasKeyedJg(CTower& tower, CJoint* joint, char key)
{
    for (const CJointPartKey& e : joint->jgList)
        if (e.key == key && tower.Jg.FromHandle(e.handle))
            return true;
    return false;
}

} // namespace

int CJointDesigner::CreateSpliceParts(CJgPart** ppJgB, CJgPart** ppJgA, CPlankPart** ppPlankF,
    CPlankPart** ppPlankE, CPlankPart** ppPlankG, CPlankPart** ppPlankH)
{
    *ppJgB = *ppJgA = nullptr;
    *ppPlankF = *ppPlankE = *ppPlankG = *ppPlankH = nullptr;
    CDesJointDlg& dlg = JointDesignDlg();
    const int form = joint->jointStyle;
    const int dlgForm = dlg.m_iJointStyle;
    // Fillers start at a thickness difference of 2, with a small tolerance for rounding: 12
    // against 10 gets them, 12 against 11 does not.
    const bool fillers = std::fabs(thick1 - thick2) - 2 > -1e-9;
    CJgPart*& B = *ppJgB;
    CJgPart*& A = *ppJgA;
    CPlankPart*& E = *ppPlankE;
    CPlankPart*& F = *ppPlankF;
    CPlankPart*& G = *ppPlankG;
    CPlankPart*& H = *ppPlankH;
    auto newPlank = [&](char key, int kind) {
        CPlankPart* plate = joint->AppendPlank(key);
        if (!plate)
            throw "指针遭遇失败";
        plate->reservedWord = kind;
        plate->datumNodeHandle = joint->baseNodeHandle;
        return plate;
    };
    if (form == 0) {
        B = joint->AppendJg('B');
    } else if (form == 1) {
        B = joint->AppendJg('B');
        A = joint->AppendJg('A');
    } else if (form == 2) {
        // In a combined joint (dialog form 4 and up) the second pair finds 'A' taken and files its
        // angle under 'B'. The pointer is still A, so it is sized and placed as an inside angle.
        const char keyA = dlgForm >= 4 && HasKeyedJg(ctx.tower, joint, 'A') ? 'B' : 'A';
        A = joint->AppendJg(keyA);
        // The first pair finds no plate here and makes one below; the second pair then picks up
        // that same plate and shares it.
        if (dlgForm == 4 || dlgForm == 6)
            E = FindKeyedPlank(ctx.tower, joint, 'E');
        if (dlgForm == 5 || dlgForm == 7)
            F = FindKeyedPlank(ctx.tower, joint, 'F');
        if (!E)
            E = newPlank('E', 1);
        if (!F)
            F = newPlank('F', 1);
    } else {
        B = joint->AppendJg('B');
        E = newPlank('E', 1);
        F = newPlank('F', 1);
    }
    if (form >= 1 && fillers) {
        G = newPlank('G', 2);
        H = newPlank('H', 2);
    }
    if ((form == 0 || form == 1 || form >= 3) && !B)
        throw "指针遭遇失败";
    if ((form == 1 || form == 2) && !A)
        throw "指针遭遇失败";

    // Materials.
    if (form == 0) {
        B->material = MaterialLetter(dlg.jg[1].material);
    } else if (form == 1) {
        B->material = A->material = MaterialLetter(dlg.jg[1].material);
        if (G)
            G->material = MaterialLetter(dlg.plank[0].material);
        if (H)
            H->material = MaterialLetter(dlg.plank[1].material);
    } else {
        CJgPart* wrap = form == 2 ? A : B;
        wrap->material = MaterialLetter(dlg.jg[form == 2 ? 0 : 1].material);
        for (CPlankPart* p : { E, F, G, H })
            if (p)
                p->material = MaterialLetter(dlg.plank[0].material);
    }

    // Sizes and thicknesses.
    if (B)
        SizeFromRow(B, dlg.jg[1]);
    if (A)
        SizeFromRow(A, dlg.jg[0]);
    if (E) {
        E->SetThick(dlg.plank[0].thick);
        plankWidth[0] = dlg.plank[0].width;
    }
    if (F) {
        F->SetThick(dlg.plank[1].thick);
        plankWidth[1] = dlg.plank[1].width;
    }
    // Wrap codes: 1 outside, from the inner radius inside.
    if (B) {
        // ClearDesignResults finds the angles to remove by this flag.
        B->classFlags |= JG_CLASS_WRAP;
        B->rodAttrInt = 1;
    }
    if (A) {
        A->classFlags |= JG_CLASS_WRAP;
        // The radius is cut to a whole number before scaling: 12.5 gives 10 * 12 + 22 = 142.
        A->rodAttrInt = 10 * static_cast<int>(QueryJgInnerR(width1)) + 22;
    }

    // Frames and origins.
    const UCS_STRU& u = joint->ucs;
    const f3dPoint O = u.origin;
    // The inside angle has to clear the thicker base angle, so with 12 and 10 and zero dialog
    // offsets it moves 12 against both leg normals.
    const double T = std::max(thick1, thick2);
    if (B) {
        B->ucs = u;
        B->ucs.origin = OffsetBy2Vec(O, wingNormX, wingNormY, dlg.jg[1].offsetX + B->GetThick(), dlg.jg[1].offsetY + B->GetThick());
    }
    if (A) {
        A->ucs = u;
        A->ucs.origin = OffsetBy2Vec(O, wingNormX, wingNormY, dlg.jg[0].offsetX - T, dlg.jg[0].offsetY - T);
    }
    // Middle of the leg's flat part, from the other leg's face to the toe: width 100 and thickness
    // 10 give 55, halfway between 10 and 100.
    const double half = (width1 + thick1) / 2;
    if (form == 2) {
        // A reused plate keeps the place the first pair gave it.
        if (E && E->lsRefList && plankWidth[0] && E->vertexList.GetNodeNum() == 0)
            E->ucs.origin = O + u.axis_x * half;
        else if (E && E->vertexList.GetNodeNum() == 0)
            E->ucs.origin = O + u.axis_x * half;
        if (F && F->vertexList.GetNodeNum() == 0)
            F->ucs.origin = O + u.axis_y * half;
    } else if (form >= 3) {
        E->ucs.origin = O + u.axis_x * half + u.axis_y * (E->GetThick() + T);
        F->ucs.origin = O + u.axis_y * half + u.axis_x * (F->GetThick() + T);
    }

    // Fillers.
    if (G && H) {
        int t = static_cast<int>(std::fabs(thick1 - thick2));
        // Rounds down to an even thickness: a difference of 5 gives fillers of 4.
        t -= t % 2;
        G->SetThick(t);
        H->SetThick(t);
        // What is left of the leg beyond its thickness and inner radius: 100 - 10 - 12 = 78. E's
        // width caps it for both fillers, H included.
        int w = static_cast<int>(width2 - thick2 - QueryJgInnerR(width2));
        if (E && w > plankWidth[0])
            w = plankWidth[0];
        plankWidth[2] = plankWidth[3] = w;
        const double gap = AngleGap();
        if (thick1 > thick2) {
            // Side 2 is the thinner, so its fillers start past the gap between the base angles.
            // With gap 10, upOffset 200 and JointOriginOffset 30 that is 10 + 200 - 20 - 30 = 160
            // along the joint.
            const f3dPoint base = O + u.axis_z * (gap + upOffset - kJointPlankClearance - JointOriginOffset());
            G->ucs.origin = base + u.axis_x * (width2 - w / 2.0) - wingNormX * (t + thick2);
            H->ucs.origin = base + u.axis_y * (width2 - w / 2.0) - wingNormY * (t + thick2);
        } else {
            // Side 1 is the thinner: the fillers cover side 1's bolt zone, from the joint origin.
            G->ucs.origin = O + u.axis_x * (width1 - w / 2.0) - wingNormX * (t + thick1);
            H->ucs.origin = O + u.axis_y * (width1 - w / 2.0) - wingNormY * (t + thick1);
        }
    }
    // Null parts are skipped by both helpers, so every form can run the same six calls. Origins
    // and plankWidth must be final by now.
    PlaceWrapJg(B);
    PlaceWrapJg(A);
    InitSplicePlank(E, 0, 0);
    InitSplicePlank(F, 1, 0);
    InitSplicePlank(G, 0, 1);
    InitSplicePlank(H, 1, 1);
    return 1;
}

void CJointDesigner::PlaceWrapJg(CJgPart* jg)
{
    if (!jg)
        return;
    jg->classFlags |= JG_CLASS_WRAP;
    jg->startPos = jg->ucs.origin;
    jg->endPos = jg->ucs.origin + joint->ucs.axis_z * joint->offsetDist;
    jg->SetWingNormX(wingNormX, 1);
    jg->SetWingNormY(wingNormY, 1);
}

void CJointDesigner::InitSplicePlank(CPlankPart* plate, int leg, int filler)
{
    if (!plate)
        return;
    // A plate shared with the first pair of a combined joint keeps its frame and outline.
    if (plate->vertexList.GetNodeNum() > 0)
        return;
    UCS_STRU& u = plate->ucs;
    // The leg normal need not be exactly square to the joint axis. The plate's x axis comes from
    // the cross product, and z is then rebuilt from x and y so that the frame is orthogonal.
    u.axis_y = joint->ucs.axis_z;
    u.axis_z = leg == 1 ? wingNormY : wingNormX;
    u.axis_x = (u.axis_y ^ u.axis_z).normalized();
    u.axis_z = u.axis_x ^ u.axis_y;
    double len = joint->offsetDist;
    // Must agree with the filler origins set in CreateSpliceParts. Taking the values there and
    // offsetDist 400, a thinner side 2 gets 30 + 20 + 400 - 200 - 10 = 240, from 160 to the splice
    // end at 400; a thinner side 1 gets 200 - 20 - 30 = 150, from the origin to the gap.
    if (filler) {
        if (thick1 > thick2)
            len = JointOriginOffset() + kJointPlankClearance + joint->offsetDist - upOffset - AngleGap();
        else
            len = upOffset - kJointPlankClearance - JointOriginOffset();
    }
    // The plate is recognised by the members, so CreateSpliceParts must be given the addresses of
    // plankE to plankH; a plate that matches none of the first three takes H's width.
    const int index = plate == plankE ? 0 : plate == plankF ? 1 : plate == plankG ? 2 : 3;
    const double w = plankWidth[index];
    // The origin is the middle of the near short edge: w 80 and len 400 run from (-40, 0) round to
    // (-40, 400).
    const double xs[4] = { -w / 2, w / 2, w / 2, -w / 2 };
    const double ys[4] = { 0, 0, len, len };
    for (int i = 0; i < 4; ++i) {
        f3dPoint v(xs[i], ys[i], 0);
        v.feature = 1;
        plate->vertexList.append(v);
    }
}
