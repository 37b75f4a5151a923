// The numbers a reader of model data refuses: NaN or infinite values, and coordinates and sizes no
// tower can have.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

class CTower;
struct CPart;
struct CNode;
struct CRodPart;
struct CJgPart;
struct CPlankPart;
struct CLsPart;
struct f3dPoint;

// The farthest a point of any tower lies from the origin, in millimetres (a hundred kilometres: the
// tallest towers stand some 400 m high, and a line's towers are modelled one at a time).
inline constexpr double kMaxTowerCoordinate = 1e8;

// A coordinate that is finite and within kMaxTowerCoordinate of the origin.
bool IsTowerCoordinate(double v);
bool IsTowerPoint(const f3dPoint& p);

// The first of the part's fields that no sound model holds, with what is wrong with it ("肢厚为无效
// 数值(nan)", "坐标超出铁塔范围(1e+300)"): a NaN or infinite number, a point beyond any tower, or a
// size or distance larger than any tower; empty when the fields looked at are sound. Nodes: the
// position and the attach values; rods: end points, leg normals, width, thickness and oddments;
// plates: thickness, coordinate system and outline; bolts: base point, axis, length and grip.
std::string DamagedField(const CNode& node);
std::string DamagedField(const CRodPart& rod);
std::string DamagedField(const CJgPart& angle);
std::string DamagedField(const CPlankPart& plate);
std::string DamagedField(const CLsPart& bolt);
// Parts of other kinds have no field looked at here.
inline std::string DamagedField(const CPart&) { return {}; }

// The refusal of a damaged part as the model's messages name parts: "0X23角钢的肢厚为无效数值(nan),数据有误!".
std::string DamagedPartText(uint32_t handle, const char* kind, const std::string& field);

// The first damaged part among the tower's nodes, angles, combined and bent angles, plates and bolts,
// worded as DamagedPartText words it; empty for a sound tower.
std::string FindDamagedPart(CTower& tower);

// What the data integrity check finds in the tower's angles and bent angles (ends without nodes,
// datum angles that are gone, bent angles of fewer than two segments), one line each, as that check
// words them. Nodes and bolts are left to the check itself: a model being built holds nodes without
// a father angle, and bolts without a datum, as a matter of course.
std::vector<std::string> FindDataFaults(CTower& tower);
