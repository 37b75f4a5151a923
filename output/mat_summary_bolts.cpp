// The bolt side of the material summary: bolt and washer rows, their weights and pad plates.
#include "output/mat_summary.h"

#include "model/library/library_lookup.h"
#include "model/tower/part_size.h"
#include "model/tower/tower.h"
#include "platform/exceptions.h"

namespace {

// Counts the bolts and washers of a part into rows of the material summary, and builds the text
// that lists bolt sizes lacking library data. AddPartBolts sends each bolt once per module to
// AddBolt, and to AddWashers where it has washers; pad plates go to AddPlankRow, which can call
// back into AddPartBolts. Rows live in m_ls and are found through m_lsIndex, so an index entry and
// its row must be added together. CLsSumRec::AddLs does the adding up, and the getters split its
// totals into ordinary, double-nut, anti-theft and foot-nail shares.
std::string UpperText(const CString& text)
{
    std::string key = text.Str();
    for (char& c : key) {
        if (c >= 'a' && c <= 'z')
            c = static_cast<char>(c - 'a' + 'A');
    }
    return key;
}

} // namespace

// AddBolt passes n = 1 and AddWashers passes no flags, so the three counters that go up by one
// stay in step with count.
void CLsSumRec::AddLs(bool doubleNut, bool springWasher, bool antiTheft, int n)
{
    count += n;
    if (doubleNut)
        ++doubleNutCount;
    if (antiTheft)
        ++antiTheftCount;
    if (springWasher)
        ++springWasherCount;
    double piece = 0;
    // The row key holds neither nuts nor spring washers, so one row can mix piece weights. Such
    // bolts are weighed one call at a time, and unitWeight keeps only the plain piece.
    if (doubleNut || springWasher) {
        piece = BoltPieceWeight(diameter, length, doubleNut, springWasher);
    } else {
        // Looked up once and then kept for the row. AddWashers fills unitWeight beforehand, so a
        // washer row uses its own weight here.
        if (!(unitWeight > 0))
            unitWeight = BoltPieceWeight(diameter, length, false, false);
        piece = unitWeight;
    }
    totalWeight += n * piece;
    // A bolt that is both double-nut and anti-theft puts its weight in the double-nut share only,
    // so the ordinary share, total minus both, does not lose it twice.
    if (doubleNut)
        doubleNutWeight += n * piece;
    else if (antiTheft)
        antiTheftWeight += n * piece;
}

int CLsSumRec::GetOrdinaryLsCount() const
{
    // Washer rows (kind 1) and foot-nail rows give 0. With count 10, 2 anti-theft and 3
    // double-nut, the ordinary count is 5.
    return kind == 1 || footNail ? 0 : count - antiTheftCount - doubleNutCount;
}
int CLsSumRec::GetDoubleNutLsCount() const { return kind == 1 ? 0 : doubleNutCount; }
// Double-nut step bolts are counted with the double-nut bolts, as their weight is.
int CLsSumRec::GetOrdinaryNailCount() const
{
    return kind != 1 && footNail ? count - antiTheftCount - doubleNutCount : 0;
}
int CLsSumRec::GetAntiTheftLsCount() const { return kind == 1 || footNail ? 0 : antiTheftCount; }
int CLsSumRec::GetAntiTheftNailCount() const { return kind != 1 && footNail ? antiTheftCount : 0; }

double CLsSumRec::GetOrdinaryLsWeight() const
{
    // The ordinary weight is not stored but is what remains of the total, so AddLs must add to
    // totalWeight whatever it adds to a share.
    return kind == 1 || footNail ? 0 : totalWeight - doubleNutWeight - antiTheftWeight;
}
double CLsSumRec::GetDoubleNutLsWeight() const { return kind == 1 ? 0 : doubleNutWeight; }
double CLsSumRec::GetOrdinaryNailWeight() const
{
    return kind != 1 && footNail ? totalWeight - doubleNutWeight - antiTheftWeight : 0;
}
double CLsSumRec::GetAntiTheftLsWeight() const { return kind == 1 || footNail ? 0 : antiTheftWeight; }
double CLsSumRec::GetAntiTheftNailWeight() const { return kind != 1 && footNail ? antiTheftWeight : 0; }

size_t CMatSummary::LsRowKeyHash::operator()(const LsRowKey& k) const noexcept
{
    // FNV-1a constants, applied to whole 32-bit fields instead of bytes.
    uint64_t h = 14695981039346656037ull;
    for (int32_t v : { k.kind, k.moduleNo, k.segNo, k.grade, k.diameter, k.length, k.footNail }) {
        // The cast to unsigned keeps a negative field from being sign-extended over the upper half
        // of the hash.
        h ^= static_cast<uint32_t>(v);
        h *= 1099511628211ull;
        // Multiplying carries only upwards; the shift brings the high bits back down, where a
        // table picks its bucket.
        h ^= h >> 29;
    }
    return static_cast<size_t>(h);
}

// Gives a grade a small number for the row key, so that "6.8s" and "6.8S" share a row. Numbers are
// positions in m_grades, which may therefore only be appended to.
int32_t CMatSummary::GradeIndex(const CString& grade)
{
    const std::string upper = UpperText(grade);
    for (size_t i = 0; i < m_grades.size(); ++i)
        if (m_grades[i] == upper)
            return static_cast<int32_t>(i);
    m_grades.push_back(upper);
    return static_cast<int32_t>(m_grades.size() - 1);
}

// With no modules nothing is counted. Where rows are split by segment, a bolt goes to the segment
// of the part that first brings it in for that module.
void CMatSummary::AddPartBolts(CLsRefList* refs, int32_t segNo, const ModuleList& modules)
{
    if (!refs)
        return;
    for (const CLsRef& ref : *refs) {
        if (ref.rayNo == 0)
            continue; // the bolt is counted through another part
        if (!ref.pLs)
            throw CPtrException();
        CLsPart& bolt = *ref.pLs;
        if (bolt.nonStatHole)
            continue;
        for (int32_t moduleNo : modules) {
            // A bolt through several parts counts once in each module.
            if (!m_boltModules.insert(uint64_t(bolt.handle) << 32 | uint32_t(moduleNo)).second)
                continue;
            AddBolt(bolt, segNo, moduleNo);
            if (bolt.gasket.gasketType == 0 && bolt.gasket.count > 0)
                AddWashers(bolt, segNo, moduleNo);
        }
        // A pad plate is one piece, whichever modules its bolt counts in and however many of
        // its bolts name it (AddPlankRow counts a plate once).
        if (bolt.gasket.gasketType == 1 && bolt.gasket.padMaster != 0 && !modules.empty()) {
            // AddPlankRow walks the bolts of the pad in turn; it returns at once for a plate
            // already credited in these modules, which ends the recursion.
            if (CPlankPart* pad = m_tower.Plank.FromHandle(bolt.gasket.padHandle))
                AddPlankRow(pad, segNo, modules);
        }
    }
}

void CMatSummary::AddBolt(CLsPart& bolt, int32_t segNo, int32_t moduleNo)
{
    // The fraction is cut off, so 45.9 becomes 45, and bolts that differ only in the fraction
    // share a row.
    const int32_t length = static_cast<int32_t>(bolt.validLen);
    const CString grade(bolt.grade);
    if (bolt.doubleNut) {
        const int libraryLength = DoubleNutLibraryLength(bolt.diameter, length);
        // Written as "not greater than 0" so that a missing length and a missing weight are both
        // reported. The key set lists each size once, however many modules or bolts have it.
        if (!(libraryLength > 0 && QueryLsWeight(bolt.diameter, libraryLength, 2) > 0)) {
            const CString size = FormatText("%sM%dX%d", grade.GetString(), bolt.diameter, length);
            if (m_unweighedKeys.insert(size.Str()).second)
                m_unweighed.push_back(size);
        }
    }
    // Without the split by segment the key holds 0, so bolts from different segments meet in one
    // row. The foot-nail flag is brought to 0 or 1 to keep equal bolts from getting different
    // keys.
    const LsRowKey key { 0, moduleNo, m_segSplit ? segNo : 0, GradeIndex(grade), bolt.diameter, length, bolt.footNail ? 1 : 0 };
    // The size taken before the row is added is the position the new row will have.
    auto [it, added] = m_lsIndex.emplace(key, m_ls.size());
    if (!added) {
        m_ls[it->second].AddLs(bolt.doubleNut != 0, bolt.springWasher != 0, bolt.antiTheft != 0, 1);
        return;
    }
    CLsSumRec& row = m_ls.emplace_back();
    row.kind = 0;
    row.moduleNo = moduleNo;
    if (auto name = m_moduleNames.find(moduleNo); name != m_moduleNames.end())
        row.moduleName = name->second;
    row.grade = grade;
    row.diameter = bolt.diameter;
    row.length = length;
    // In a summary not split by segment this is just the segment of the first bolt in the row.
    row.segNo = segNo;
    row.footNail = bolt.footNail ? 1 : 0;
    row.count = 0;
    const int libraryLength = bolt.doubleNut ? DoubleNutLibraryLength(bolt.diameter, length) : length;
    const LsGuiGeRow* size = libraryLength > 0 ? FindLsGuiGe(bolt.diameter, libraryLength) : nullptr;
    if (size) {
        row.gripMin = size->gripMin;
        row.gripMax = size->gripMax;
    } else if (!bolt.doubleNut) {
        // Double-nut bolts the library lacks are listed as such above.
        m_unknownBolts.push_back(FormatText("%sM%dX%d", grade.GetString(), bolt.diameter, length));
    }
    row.AddLs(bolt.doubleNut != 0, bolt.springWasher != 0, bolt.antiTheft != 0, 1);
}

void CMatSummary::AddWashers(CLsPart& bolt, int32_t segNo, int32_t moduleNo)
{
    const int32_t thick = bolt.gasket.thick;
    // Washers have no grade, so bolts of different grades share a washer row. Kind 1 keeps this 0
    // apart from the first grade's index, and the length field holds the thickness.
    const LsRowKey key { 1, moduleNo, m_segSplit ? segNo : 0, 0, bolt.diameter, thick, 0 };
    auto [it, added] = m_lsIndex.emplace(key, m_ls.size());
    if (!added) {
        m_ls[it->second].AddLs(false, false, false, bolt.gasket.count);
        return;
    }
    CLsSumRec& row = m_ls.emplace_back();
    row.kind = 1;
    row.segNo = segNo;
    row.diameter = bolt.diameter;
    row.length = thick;
    row.moduleNo = moduleNo;
    if (auto name = m_moduleNames.find(moduleNo); name != m_moduleNames.end())
        row.moduleName = name->second;
    // Must be set before AddLs, which otherwise asks for the weight of a bolt with this diameter
    // and length.
    row.unitWeight = CalLsPadWeight(thick, bolt.diameter);
    row.count = 0;
    row.AddLs(false, false, false, bolt.gasket.count);
}

// Returns an empty text when nothing is lacking. Otherwise it gives the double-nut sizes without a
// weight, then the sizes the library does not have.
CString UnweighedBoltsText(const CMatSummary& summary)
{
    const std::vector<CString>& sizes = summary.UnweighedDoubleNutBolts();
    const std::vector<CString>& unknown = summary.UnknownBoltSizes();
    CString text;
    if (!sizes.empty()) {
        text = "螺栓库中没有以下双帽螺栓的重量,螺栓表中按0kg计:\n";
        for (const CString& size : sizes)
            text += size + "\n";
        text += "请在螺栓库中补上它们的双帽重量";
    }
    if (!unknown.empty()) {
        if (!text.IsEmpty())
            text += "\n";
        // Each size once: a bolt row is made per module and segment.
        std::unordered_set<std::string> seen;
        text += "螺栓库中没有以下螺栓规格,螺栓表中按0kg计,通过厚度为0~0:\n";
        for (const CString& size : unknown)
            if (seen.insert(size.Str()).second)
                text += size + "\n";
        text += "请在螺栓库中补上这些规格";
    }
    return text;
}
