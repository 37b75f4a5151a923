// Helpers shared by the mirror partners, attached plates, tower feet and node design links.
#pragma once

#include <cstdint>

class CTower;

// Deletes the plate with the handle from the tower's plate list together with what depends on
// it; in client mode only a plate the user owns. 0, with nothing changed, when no plate has it.
int DeleteTowerPlank(CTower* tower, uint32_t h);

// The position letter (third layer letter) of a mirror image of type 1 (x negated), 2 (y negated)
// or 3 (both): 'T' stays; 'Q'/'H' swap unless keepFrontBack; 'Z'/'Y' swap unless keepLeftRight;
// the quadrant digits map by type (1: 1-2 3-4, 2: 1-3 2-4, 3: 1-4 2-3). Any other letter, and a
// digit with another type, gives `fallback`. Letters compare upper-cased.
char MirrorPosLetter(char letter, int mirType, bool keepFrontBack, bool keepLeftRight, char fallback);
