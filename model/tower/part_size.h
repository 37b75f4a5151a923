// A part's size, length and weight as every document gives them: the program's tables and NC
// data, the plug-in's bills, material summary, part drawings and process cards all take them from
// here, so a shop that receives several of them reads one size for one part.
#pragma once

#include <string>

struct CJgPart;
struct CHuoQuJgPart;
struct CLsPart;
struct CPlankPart;

// Sizes are whole millimetres, rounded to the nearest (a half away from zero), and the weights
// follow from the rounded sizes: an angle of 3605.4 mm is 3605 mm long in every document.
struct CPartSize {
    double width = 0; // angle: leg width; plate: the shorter side of its smallest enclosing rectangle
    double thick = 0;
    double length = 0; // angle: its length (a bent angle's before bending); plate: the longer side
    double weight = 0; // kg; plate: the steel of its enclosing rectangle
    double netWeight = 0; // kg; plate: thickness times outline area; angle: the weight
    double area = 0; // mm², the plate's outline area (0 for an angle)
};

// A size in whole millimetres: 3605.4 gives 3605, 3605.5 gives 3606; negative or not a number 0.
double WholeMillimetres(double size);

// A hole's position (along an angle from its start end, or its gauge) as every document prints
// it: tenths of a millimetre, a half away from zero. The part drawing's labels and chain
// dimensions, the process card and the NC data all take it from here: 4389.44 is 4389.4 on the
// card as in the NC file, 4389.45 is 4389.5; not a number gives 0.
double HolePosition(double position);

// Whether a hole at a position along an angle from its start end lies on an angle of the length:
// within it, a millimetre either way (lengths are whole millimetres, positions are not). The NC
// data and the part drawing both refuse a hole that does not.
bool HoleOnAngle(double position, double length);

// The weight of one piece as the tables print it: kg to one decimal, rounded as a spreadsheet
// shows it (6.16 gives 6.2, 6.15 gives 6.2).
double ShownPieceWeight(double pieceWeight);
// The weight of a row of bolts, step bolts or washers in every document (the bolt table, the
// workbooks' bolt sheets, BoltPadBOM): the sum of its pieces' weights, shown to 0.1 kg as a
// spreadsheet shows it, a half away from zero. 50 M20X50 bolts of 0.251 kg weigh 12.55 kg, 12.6
// everywhere; printed with printf's rounding of the binary sum, the bolt table said 12.5.
double ShownBoltsWeight(double piecesWeight);
// The weight of several pieces in every document: their count times the printed weight of one,
// so that each row's total is its unit weight times its count as printed, and the workbook's
// formula works out the same (2 pieces of 6.16 kg weigh 12.4 kg).
double PiecesWeight(double pieceWeight, double pieces);
// The unit weight and total weight a document states for so many pieces: the unit weight as
// printed and the total built from that very value. A document that gives both takes them from
// here, so that it never prints a unit weight of 0.31 kg beside a total of 0.30 kg for one piece.
struct CStatedWeights {
    double unit = 0; // kg, one piece as printed (ShownPieceWeight)
    double total = 0; // kg, the pieces' count times unit
};
CStatedWeights StatedWeights(double pieceWeight, double pieces);

// An angle: its length (`CJgPart::GetLength`) and the size library's unit weight.
CPartSize AngleSize(const CJgPart& jg);
// A bent angle: its length before bending; the angle's system is left as it was.
CPartSize BentAngleSize(CHuoQuJgPart& bent);
// A plate: the smallest enclosing rectangle of its outline (`CPlankPart::GetMinWrapRect`), the
// enclosing rectangle's steel as the weight and the outline's as the net weight.
CPartSize PlateSize(CPlankPart& plate);

// A washer's size in every document: "-" its thickness "X" the diameter of the bolt it serves,
// "-4X20" (the drawings' bills, the material summary and the workbook's bolt sheet, where the
// leading "-" tells a washer row from a bolt's).
std::string WasherSizeText(int thick, int diameter);

// The library length at which a double-nut bolt of valid length L is weighed: the nut takes 10 mm
// on M12 and M16, 15 on M20, 20 on M24; 0 for other diameters (no row, no weight).
int DoubleNutLibraryLength(int diameter, int length);
// One bolt's weight in every bill (the program's bolt tables, the plug-in's BoltPadBOM and
// SumTaMat): a double-nut bolt its library row's double-nut weight at DoubleNutLibraryLength (0 when
// the library has none: the bolt tables say so), a bolt with a spring washer that weight, any other
// the plain weight of its diameter and length.
double BoltPieceWeight(int diameter, int length, bool doubleNut, bool springWasher);
double BoltPieceWeight(const CLsPart& bolt);
