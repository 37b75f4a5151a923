// The three passes of the Roxa conversion over the tower's angles: leg normals, collinear chains, end positions.
#pragma once

class CImportReport;
class CTower;
struct CJgPart;

// Pass 1: the leg-normal design records of one angle from its layer code and its mirror partners.
void DesignRoxaLegNorms(CTower& tower, CJgPart& jg, CImportReport& report);
// Pass 2 from one angle whose chain mark is 0: the angles after it on its line join its chain, and
// the inner ends of the chain's father angles are projected on the chain's line.
void JoinRoxaChain(CTower& tower, CJgPart& first);
// Pass 3 for one angle: the base point of each end on its node's father angle, by the legs that
// lie most nearly parallel; then the angle's position.
void SetRoxaEndPositions(CTower& tower, CJgPart& jg, CImportReport& report);

// The three passes in order over every angle, each angle's errors shown and passed over.
void RunRoxaPasses(CTower& tower, CImportReport& report);
