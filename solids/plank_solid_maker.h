// CPlankSolidMaker: the faceted solid of a connecting plate of one to three faces, cached on the plate.
#pragma once

#include "geometry/containers/body.h"
#include "geometry/entities/circle.h"

#include <cstdint>
#include <vector>

struct CPlankPart;

// A working object made on the stack per plate. The plate's outline is held unfolded in its own
// system, each vertex marked with its face code (1, 2, 3, or 10a + b on the bend between faces a and
// b); the maker folds the bent faces up about their bend lines, gives the plate its thickness, makes
// the faces and the bolt holes and moves the body into model coordinates.
//
// Body layout: vertices 0 .. N-1 are the bottom layer (the folded outline; a bend vertex gives three:
// a copy set back into the face before it, the bend vertex itself and a copy set back into the face
// after it), N .. 2N-1 the top layer in the same order, and a three-face plate that is not a folded
// plate (design type 5) has two more: 2N the bend point where both bend lines meet and 2N+1 where
// the three top planes meet. Faces run counter-clockwise seen from outside.
class CPlankSolidMaker {
public:
    CPlankSolidMaker();
    virtual ~CPlankSolidMaker();
    CPlankSolidMaker(const CPlankSolidMaker&) = delete;
    CPlankSolidMaker& operator=(const CPlankSolidMaker&) = delete;

    // Entry. Returns at once while the plate's cached body is current (it has one and is not marked
    // modified). Otherwise the body is emptied (or made), the plate's modified flag cleared and its
    // owning list marked modified before the build, so a plate that fails keeps its partial body
    // until it changes again; the failure's text is shown in a message box. Colour -1 chooses by the
    // plate's style: 0 part colour 9, 1 part colour 10, any other (0, 255, 128).
    void CreatePlankSolid(CPlankPart* plate, int color = -1);
    // CreatePlankSolid in the style's colour without a message and touching nothing but the plate's
    // body, so that several plates can be made at once: true when the body is current or was made
    // whole, the modified flag then left for the caller to clear (and the list to mark); false when
    // the build failed, the plate still marked modified, so that CreatePlankSolid makes it again and
    // says why.
    bool MakePlankSolidQuietly(CPlankPart* plate);
    // Fills the plate's empty body. Throws the texts of the failures (CString) and CPtrException
    // for a bolt reference without its bolt (only while holes are shown).
    void BuildPlankBody(CPlankPart* plate, uint32_t color);

private:
    void* m_pReserved; // cleared by the constructor; nothing else uses it
};

// The colour a plate's solid takes for the colour argument -1, by the plate's style.
uint32_t PlankSolidColor(const CPlankPart& plate);
