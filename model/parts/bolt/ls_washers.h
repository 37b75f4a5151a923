// Washers where they stand along a bolt: in a gap between the parts it passes, or under its nut
// where they make a grip up to the least a bolt length of the library serves. A washer's offset
// counts from the bolt's base point (the head's underside) along its work normal.
#pragma once

struct CLsPart;

// For a grip below every length of the diameter in the bolt library: the shortest length (of the
// bolt's grade where there is one), with standard washers under the nut that make the grip up to
// the least that length serves. The number of washers; 0 and no change when the library serves
// the grip, or has no length of the diameter the washers can make up to.
int SizeForShortGrip(CLsPart& bolt, int diameter, double grip);

// A bolt whose length serves only grips above its own gets the standard washers under its nut
// that make the grip up, and its grip takes them in. The number of washers added.
int MakeUpGripWithWashers(CLsPart& bolt);

// CLsPart::DesignWasher for a gap that begins `offset` mm along the bolt: the washers stand there
// (a bolt through a 5 mm angle, then a 10 mm gap, then a plate: washers at 5). 0 and no change for
// a diameter not in the table.
int DesignWashersInGap(CLsPart& bolt, double gap, double offset);
