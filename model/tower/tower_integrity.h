// A check of every reference the tower holds, for the tests: run after each command, undo, cancel
// and load, it names each handle or pointer that does not lead to a live object of the right kind.
#pragma once

#include <string>
#include <vector>

class CTower;

// One text per fault found, empty for a sound model. What is checked:
// - pointers: rod end nodes, bent-angle segments, plate bend datum angles, bolt references, the
//   view sets and the part under edit each name an object that is in the tower's lists;
// - handles (0x20 and above): node father, attach, mirror and member-group links, short angles;
//   rod father, mirror, sub-angle, combined and bent links, attached plates and design records;
//   plates (their datums and the datum parts of their normals), bolts (their position datums, the
//   datum part of their axis, the pad plate), joints and feet with the objects they name;
// - every handle (0x20 and above) is carried by one object only;
// - links that go both ways agree: mirrors of nodes and rods, bent angles and their segments,
//   combined angles and their sub-angles.
// Nothing is read through a pointer before it was found among the live objects.
std::vector<std::string> CheckTowerIntegrity(CTower& tower);

// The pointers alone: what must hold even for a model read from a damaged file, whose handles may
// name anything.
std::vector<std::string> CheckTowerPointers(CTower& tower);
