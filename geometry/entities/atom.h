// The pen and the header (fAtom) that every geometric entity starts with.
#pragma once

#include <cstdint>

// Entity type codes held in fAtom::atom_type. Code 5 is not used.
enum : int32_t {
    ATOM_POINT = 0, // f2dPoint, f3dPoint and records made of points only (UCS_STRU, UCS_2dSTRU)
    ATOM_LINE = 1, // f2dLine, f3dLine, f3dCurve
    ATOM_RAY = 2, // f2dRay, f3dRay
    ATOM_CIRCLE = 3, // f2dCircle, f3dCircle
    ATOM_POLY = 4, // f2dPoly
    ATOM_TRIFACE = 6, // f3dTriFace
    ATOM_RECT = 7, // f2dRect, f3dRect
    ATOM_ARC = 8, // f2dArc, f3dArc
    ATOM_ELLIPSE = 9, // f2dEllipse, f3dEllipse
    ATOM_UNSET = 100, // a bare fAtom, and a line built from two given points
};

// Pen styles (the GDI codes); any other value draws solid.
enum : int32_t {
    PEN_STYLE_SOLID = 0,
    PEN_STYLE_DASH = 1,
    PEN_STYLE_DASHDOT = 3,
    PEN_STYLE_DASHDOTDOT = 4,
};

// How an entity is drawn. No constructor of its own: inside fAtom it starts as {0, 1, 0}.
struct PEN_STRU {
    uint32_t crColor; // 0x00BBGGRR, red in the lowest byte
    int32_t width; // line width in pixels
    int32_t style; // PEN_STYLE_*
};

// Header of every entity. Its fields and their order are part of the libraries' interface:
// values of these records cross module boundaries by value.
struct fAtom {
    int32_t atom_type; // ATOM_*; 100 while unset
    int32_t state; // selection state kept by the display server (0 = not selected)
    int32_t flag; // carried and copied; no operation reads it
    int32_t feature; // small integer of the owner (a plate keeps an outline vertex's face number here)
    int32_t id; // handle of the model object the entity stands for; picks report it
    char label[24]; // carried and copied; no operation writes it
    PEN_STRU pen;

    // atom_type 100, state 0, flag 1, feature 0, id 0, empty label, pen {0, 1, 0}.
    fAtom();
};

// Sets a header to the header of a new point: the defaults above with atom_type 0.
void InitPointAtom(fAtom& atom);

// Zero-fills a header (every field 0, pen width 0 as well); the plane entities' default
// constructors start from this before they set their type code.
void ZeroAtom(fAtom& atom);
