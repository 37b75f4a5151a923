// Bolts of a split angle handed over to the angle split off from it (the break-angle step).
#pragma once

struct CJgPart;

// Every bolt of `split` whose base point, projected perpendicularly onto the line from `fresh`'s
// start node to its end node, falls strictly inside that segment moves to `fresh`: a reference
// with the same fields is added at the same place (start, end or middle), the datum-part handles
// of the bolt's position design that named `split` name `fresh`, and `split` loses its reference.
// A bolt exactly at an end point of the new angle stays. A reference without a bolt throws
// CPtrException ("指针遭遇失败") before anything moves; an append that gives no reference throws
// the same, the references moved before it staying moved. Nothing moves when either angle is
// missing or the new one lacks an end node.
void MoveLsRefsToNewJg(CJgPart* split, CJgPart* fresh);
