// Built-in contents of the standard libraries and the live tables that start with them.
#include "model/library/library_tables.h"

#include <cstring>

namespace {

// Builds the standard gauge, angle, bolt and spacing tables at compile time and holds each one
// twice, as a constant and as a live copy that can be overwritten. The builders append compact
// source rows to a zeroed table, and the static_asserts pin the resulting row counts.
// ResetLibraryTables copies the constants back over the live tables. HeadSize serves both the bolt
// builder and LsHeadSizeByDiameter, so the built-in rows and a direct query give the same head.
// The anchor bolt rows are const and take no part in the reset.
constexpr JgZhunJuTable MakeJgZhunJu()
{
    constexpr JgZhunJuRow rows[] = {
        {40, 20, 0, 0, 0},      {45, 24, 0, 0, 0},      {50, 28, 0, 0, 0},
        {56, 32, 0, 0, 0},      {63, 36, 0, 0, 0},      {70, 40, 0, 0, 0},
        {75, 40, 0, 0, 0},      {80, 40, 0, 0, 0},      {90, 50, 33, 64, 0},
        {100, 50, 37, 74, 0},   {110, 60, 50, 90, 0},   {125, 60, 50, 90, 0},
        {140, 70, 55, 80, 105}, {160, 80, 75, 100, 125}, {180, 90, 75, 110, 145},
        {200, 100, 80, 120, 160},
    };
    JgZhunJuTable t{};
    // rowCount is the write index first and the count afterwards: the 40 mm row goes to rows[0]
    // and leaves rowCount at 1. Slots behind the last row stay zero.
    for (const JgZhunJuRow& r : rows)
        t.rows[t.rowCount++] = r;
    return t;
}

// Angle sizes per leg width: the inner radius is shared by all thicknesses of a width.
struct SizeGroup {
    double wingWide;
    double innerR;
    // Number of thickWeight pairs in use; the pairs behind it are zero and must not become rows.
    int count;
    // Seven pairs are what width 100 needs; a width with more thicknesses needs a larger bound.
    double thickWeight[7][2];  // thickness, unit weight
};

constexpr JgGuiGeTable MakeJgGuiGe()
{
    constexpr SizeGroup groups[] = {
        {40, 5, 3, {{3, 1.852}, {4, 2.422}, {5, 2.976}}},
        {45, 5, 4, {{3, 2.088}, {4, 2.736}, {5, 3.369}, {6, 3.985}}},
        {50, 5.5, 4, {{3, 2.332}, {4, 3.059}, {5, 3.77}, {6, 4.465}}},
        {56, 6, 4, {{3, 2.624}, {4, 3.446}, {5, 4.251}, {8, 6.568}}},
        {63, 7, 5, {{4, 3.907}, {5, 4.822}, {6, 5.721}, {8, 7.469}, {10, 9.151}}},
        {70, 8, 5, {{4, 4.372}, {5, 5.397}, {6, 6.406}, {7, 7.398}, {8, 8.373}}},
        {75, 9, 5, {{5, 5.818}, {6, 6.905}, {7, 7.976}, {8, 9.03}, {10, 11.089}}},
        {80, 9, 5, {{5, 6.211}, {6, 7.376}, {7, 8.525}, {8, 9.658}, {10, 11.874}}},
        {90, 10, 5, {{6, 8.35}, {7, 9.565}, {8, 10.946}, {10, 13.476}, {12, 15.94}}},
        {100, 12, 7,
         {{6, 9.366}, {7, 10.83}, {8, 12.276}, {10, 15.12}, {12, 17.898}, {14, 20.611}, {16, 23.257}}},
        {110, 12, 5, {{7, 11.928}, {8, 13.532}, {10, 16.69}, {12, 19.782}, {14, 22.809}}},
        {125, 14, 4, {{8, 15.504}, {10, 19.133}, {12, 22.696}, {14, 26.193}}},
        {140, 14, 4, {{10, 21.488}, {12, 25.522}, {14, 29.49}, {16, 33.393}}},
        {160, 16, 4, {{10, 24.729}, {12, 29.391}, {14, 33.987}, {16, 38.518}}},
        {180, 16, 4, {{12, 33.159}, {14, 38.383}, {16, 43.542}, {18, 48.634}}},
        {200, 18, 5, {{14, 42.894}, {16, 48.68}, {18, 54.401}, {20, 60.056}, {24, 71.168}}},
    };
    JgGuiGeTable t{};
    // The shared radius goes between thickness and weight to suit the field order of JgGuiGeRow:
    // the group for width 40 becomes {40, 3, 5, 1.852}, {40, 4, 5, 2.422} and {40, 5, 5, 2.976}.
    for (const SizeGroup& g : groups)
        for (int i = 0; i < g.count; ++i)
            t.rows[t.rowCount++] = {g.wingWide, g.thickWeight[i][0], g.innerR, g.thickWeight[i][1]};
    return t;
}

// A diameter between two steps takes the larger head: 22 fails d <= 20, passes d <= 24 and gets
// 41.6 by 15. Both pointers are written without a test, so neither may be null.
constexpr void HeadSize(int32_t d, double* acrossCorners, double* height)
{
    // The tests must stay in ascending order because the first that holds wins. Anything below 12
    // gets the M12 head, and anything above 30 gets 63.5 by 23.
    if (d <= 12) {
        *acrossCorners = 21.9;
        *height = 8;
    } else if (d <= 16) {
        *acrossCorners = 27.7;
        *height = 10;
    } else if (d <= 20) {
        *acrossCorners = 34.6;
        *height = 13;
    } else if (d <= 24) {
        *acrossCorners = 41.6;
        *height = 15;
    } else if (d <= 30) {
        *acrossCorners = 53.1;
        *height = 19;
    } else {
        *acrossCorners = 63.5;
        *height = 23;
    }
}

// Source form of a bolt row, without the head size that MakeLsGuiGe derives from d.
struct BoltSource {
    const char* name;
    double grade;
    // Within a grade and diameter the grip ranges join without gap or overlap in whole
    // millimetres: M12 has 6 to 12, 13 to 17 and 18 to 22, so a grip of 15 belongs to length 35.
    // The three long bolts ending the list have 0 for both limits.
    int32_t d, len, noThread, gripMin, gripMax;
    // The three long bolts carry only the first weight; their weight2 and weight3 are 0.
    double weight, weight2, weight3;
};

// Names are stored as written and not composed from the numbers, so a changed grade, diameter or
// length needs its name changed by hand.
constexpr LsGuiGeTable MakeLsGuiGe()
{
    // The last row keeps the stored name "6.8M24X240" under the grade 8.8.
    constexpr BoltSource rows[] = {
        {"4.8M12X30", 4.8, 12, 30, 7, 6, 12, 0.0594, 0.064, 0.0853},
        {"4.8M12X35", 4.8, 12, 35, 12, 13, 17, 0.0633, 0.0679, 0.0902},
        {"4.8M12X40", 4.8, 12, 40, 15, 18, 22, 0.0673, 0.0719, 0.0946},
        {"4.8M16X35", 4.8, 16, 35, 7, 6, 12, 0.1248, 0.1326, 0.1741},
        {"4.8M16X45", 4.8, 16, 45, 12, 13, 22, 0.1381, 0.1459, 0.1896},
        {"4.8M16X55", 4.8, 16, 55, 22, 23, 32, 0.1536, 0.1614, 0.2054},
        {"4.8M16X65", 4.8, 16, 65, 32, 33, 42, 0.1694, 0.1772, 0.2212},
        {"6.8M20X40", 6.8, 20, 40, 9, 10, 15, 0.2302, 0.2454, 0.3304},
        {"6.8M20X50", 6.8, 20, 50, 15, 16, 25, 0.251, 0.2662, 0.355},
        {"6.8M20X60", 6.8, 20, 60, 25, 26, 35, 0.2737, 0.2889, 0.3796},
        {"6.8M20X70", 6.8, 20, 70, 35, 36, 45, 0.2983, 0.3135, 0.4042},
        {"6.8M20X80", 6.8, 20, 80, 45, 46, 55, 0.3229, 0.3381, 0.4288},
        {"6.8M20X90", 6.8, 20, 90, 55, 56, 65, 0.3475, 0.3627, 0.4537},
        {"6.8M20X100", 6.8, 20, 100, 65, 66, 75, 0.3721, 0.3873, 0.4785},
        {"6.8M24X50", 6.8, 24, 50, 15, 16, 20, 0.4148, 0.441, 0.5956},
        {"6.8M24X60", 6.8, 24, 60, 20, 21, 30, 0.4448, 0.471, 0.6312},
        {"6.8M24X70", 6.8, 24, 70, 30, 31, 40, 0.4776, 0.5038, 0.6668},
        {"6.8M24X80", 6.8, 24, 80, 40, 41, 50, 0.5132, 0.5394, 0.7024},
        {"6.8M24X90", 6.8, 24, 90, 50, 51, 60, 0.5488, 0.575, 0.738},
        {"6.8M24X100", 6.8, 24, 100, 60, 61, 70, 0.5844, 0.6106, 0.7736},
        {"8.8M24X50", 8.8, 24, 50, 15, 16, 20, 0.4148, 0.441, 0.5956},
        {"8.8M24X60", 8.8, 24, 60, 20, 21, 30, 0.4448, 0.471, 0.6312},
        {"8.8M24X70", 8.8, 24, 70, 30, 31, 40, 0.4776, 0.5038, 0.6668},
        {"8.8M24X80", 8.8, 24, 80, 40, 41, 50, 0.5132, 0.5394, 0.7024},
        {"8.8M24X90", 8.8, 24, 90, 50, 51, 60, 0.5488, 0.575, 0.738},
        {"8.8M24X100", 8.8, 24, 100, 60, 61, 70, 0.5844, 0.6106, 0.7736},
        {"4.8M16X180", 4.8, 16, 180, 120, 0, 0, 0.3799, 0, 0},
        {"6.8M20X200", 6.8, 20, 200, 120, 0, 0, 0.6749, 0, 0},
        {"6.8M24X240", 8.8, 24, 240, 120, 0, 0, 1.1803, 0, 0},
    };
    LsGuiGeTable t{};
    for (const BoltSource& s : rows) {
        LsGuiGeRow& r = t.rows[t.rowCount++];
        r.grade = s.grade;
        r.diameter = s.d;
        // strcpy cannot run in a constant expression, hence the loop. It copies 15 characters at
        // most, and the zeroed array supplies the terminator.
        for (int i = 0; s.name[i] != '\0' && i < kLsGuiGeNameSize - 1; ++i)
            r.name[i] = s.name[i];
        r.validLen = s.len;
        r.noThreadLen = s.noThread;
        r.gripMin = s.gripMin;
        r.gripMax = s.gripMax;
        // The head depends on the diameter alone, so M24 bolts of grades 6.8 and 8.8 both get 41.6
        // by 15.
        HeadSize(s.d, &r.headDiameter, &r.headHeight);
        r.weight = s.weight;
        r.weight2 = s.weight2;
        r.weight3 = s.weight3;
    }
    return t;
}

// This table has no row count; its length is fixed by kLsSpaceRows.
constexpr LsSpaceTable kBuiltInLsSpace = {{
    {12, 40, 60, 20, 17, 18},
    {16, 50, 80, 25, 21, 23},
    {20, 60, 100, 30, 26, 28},
    {24, 80, 120, 40, 31, 33},
}};

// constexpr makes the builders run during compilation, where a write past kLibraryMaxRows is an
// error that stops the build.
constexpr JgZhunJuTable kBuiltInJgZhunJu = MakeJgZhunJu();
constexpr JgGuiGeTable kBuiltInJgGuiGe = MakeJgGuiGe();
constexpr LsGuiGeTable kBuiltInLsGuiGe = MakeLsGuiGe();

// A source row added or dropped must be matched here or the build stops; 73, for example, is the
// sum of all group counts.
static_assert(kBuiltInJgZhunJu.rowCount == 16);
static_assert(kBuiltInJgGuiGe.rowCount == 73);
static_assert(kBuiltInLsGuiGe.rowCount == 29);

} // namespace

// constinit fills the live tables before any dynamic initialisation, so constructors of other
// static objects can already read them, and unlike constexpr it leaves them writable.
constinit JgZhunJuTable JgZhunJuTbl = kBuiltInJgZhunJu;
constinit JgGuiGeTable JgGuiGeTbl = kBuiltInJgGuiGe;
constinit LsGuiGeTable LsGuiGeTbl = kBuiltInLsGuiGe;
constinit LsSpaceTable LsSpaceTbl = kBuiltInLsSpace;

// The two tables differ only in the spacing S.
constinit const AnchorLsRow AnchorLsTbl[2][kAnchorLsRows] = {
    {
        // bolted shoe plates
        {"M20", 25, 80, 40, 30, 30, 25, 10, 16},
        {"M24", 30, 80, 45, 30, 30, 25, 10, 16},
        {"M27", 35, 100, 55, 30, 30, 25, 10, 20},
        {"M30", 40, 100, 60, 30, 30, 25, 10, 20},
        {"M36", 45, 120, 70, 30, 30, 25, 10, 25},
        {"M42", 55, 130, 85, 30, 30, 25, 20, 30},
        {"M45", 60, 140, 90, 30, 30, 25, 20, 32},
        {"M48", 60, 140, 90, 30, 30, 25, 20, 32},
        {"M52", 65, 140, 100, 30, 30, 25, 20, 36},
        {"M56", 70, 160, 105, 30, 30, 30, 20, 36},
        {"M60", 75, 160, 115, 30, 30, 30, 20, 40},
        {"M64", 80, 170, 120, 30, 30, 30, 20, 40},
    },
    {
        // shoe plates welded to the main angle
        {"M20", 25, 75, 40, 30, 30, 25, 10, 16},
        {"M24", 30, 75, 45, 30, 30, 25, 10, 16},
        {"M27", 35, 90, 55, 30, 30, 25, 10, 20},
        {"M30", 40, 90, 60, 30, 30, 25, 10, 20},
        {"M36", 45, 110, 70, 30, 30, 25, 10, 25},
        {"M42", 55, 120, 85, 30, 30, 25, 20, 30},
        {"M45", 60, 130, 90, 30, 30, 25, 20, 32},
        {"M48", 60, 130, 90, 30, 30, 25, 20, 32},
        {"M52", 65, 130, 100, 30, 30, 25, 20, 36},
        {"M56", 70, 150, 105, 30, 30, 30, 20, 36},
        {"M60", 75, 150, 115, 30, 30, 30, 20, 40},
        {"M64", 80, 150, 120, 30, 30, 30, 20, 40},
    },
};

// These references point at the constants, so they stay valid for the whole run and show the
// built-in rows whatever the live tables hold.
const JgZhunJuTable& BuiltInJgZhunJuTable() { return kBuiltInJgZhunJu; }
const JgGuiGeTable& BuiltInJgGuiGeTable() { return kBuiltInJgGuiGe; }
const LsGuiGeTable& BuiltInLsGuiGeTable() { return kBuiltInLsGuiGe; }
const LsSpaceTable& BuiltInLsSpaceTable() { return kBuiltInLsSpace; }

void ResetLibraryTables()
{
    // Whole structs are assigned, count and unused slots included: a live gauge table of 30 rows
    // returns to 16 with zeros behind them. References to the live tables stay valid but see the
    // new contents.
    JgZhunJuTbl = kBuiltInJgZhunJu;
    JgGuiGeTbl = kBuiltInJgGuiGe;
    LsGuiGeTbl = kBuiltInLsGuiGe;
    LsSpaceTbl = kBuiltInLsSpace;
}

// Reads no table, so it also answers for a diameter without a bolt row, such as 30.
void LsHeadSizeByDiameter(int32_t diameter, double* acrossCorners, double* height)
{
    HeadSize(diameter, acrossCorners, height);
}
