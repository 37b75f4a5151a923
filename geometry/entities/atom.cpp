// Construction of the entity header and its two standard fillings.
#include "geometry/entities/atom.h"

#include <cstring>

// Puts an entity header into one of two starting states: defaults with flag and pen width 1, or
// zeros throughout.
fAtom::fAtom()
    : atom_type(ATOM_UNSET)
    , state(0)
    , flag(1)
    , feature(0)
    , id(0)
    , label {}
    , pen { 0, 1, 0 }
{
}

void InitPointAtom(fAtom& atom)
{
    // Also clears a reused header's id and label; the type must be set afterwards, because this
    // leaves ATOM_UNSET.
    atom = fAtom();
    atom.atom_type = ATOM_POINT;
}

void ZeroAtom(fAtom& atom)
{
    atom.atom_type = 0;
    atom.state = 0;
    atom.flag = 0;
    atom.feature = 0;
    atom.id = 0;
    std::memset(atom.label, 0, sizeof(atom.label));
    atom.pen = PEN_STRU { 0, 0, 0 };
}
