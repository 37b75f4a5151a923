// Washers that make a grip up to the least a bolt length of the library serves.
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
