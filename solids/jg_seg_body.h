// BuildJgSegBody: does another angle's solid reach into the region beside one leg of an angle?
#pragma once

struct CJgPart;

// The leg-clash test of the plate and foot-plate designers. A test body of ten vertices and four
// faces is laid beside the leg of jg chosen by leg (0: the region beside the X leg, any other value:
// beside the Y leg), over jg's whole length with its oddments, at the gap `gap` (mm; -1 takes the
// vertex gap of the settings). The other angle's solid is built afresh (it is marked modified
// first) and the result is 1 when it intersects the test body, else 0. 0 without either angle or
// when both are the same angle. The reserved argument is not used.
int BuildJgSegBody(CJgPart* jg, int leg, CJgPart* other, int reserved, double gap);
