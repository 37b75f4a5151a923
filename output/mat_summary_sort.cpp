// Sorting the material summary's part and bolt rows; stable, in n log n.
#include "output/mat_summary.h"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <strings.h>

namespace {

int CompareNoCase(const CString& a, const CString& b) { return strcasecmp(a.GetString(), b.GetString()); }

// The two numbers of a size text read as a character, a number, a character, a number ("L63*5",
// "-8*200"); a number that cannot be read counts 0.
void SizeNumbers(const CString& size, double& first, double& second)
{
    first = second = 0;
    char a = 0;
    char b = 0;
    std::sscanf(size.GetString(), "%c%lf%c%lf", &a, &first, &b, &second);
}

// Merge sort with a "later goes before earlier" test that need not be a strict weak order (the
// part rows' length tolerance is not transitive): a right-hand row is taken first only when the
// test says so, which keeps equal rows in order as the adjacent-swap sort did.
template <class T, class Before>
void StableMergeSort(std::vector<T>& rows, Before before)
{
    std::vector<T> buffer(rows.size());
    for (size_t width = 1; width < rows.size(); width *= 2) {
        for (size_t lo = 0; lo < rows.size(); lo += 2 * width) {
            const size_t mid = std::min(lo + width, rows.size());
            const size_t hi = std::min(lo + 2 * width, rows.size());
            size_t i = lo;
            size_t j = mid;
            size_t k = lo;
            while (i < mid && j < hi)
                buffer[k++] = before(rows[j], rows[i]) ? std::move(rows[j++]) : std::move(rows[i++]);
            while (i < mid)
                buffer[k++] = std::move(rows[i++]);
            while (j < hi)
                buffer[k++] = std::move(rows[j++]);
        }
        rows.swap(buffer);
    }
}

} // namespace

void CMatSummary::SortPartRows(int mode, bool byMaterial)
{
    if (mode == 0) {
        std::stable_sort(m_parts.begin(), m_parts.end(), [](const CPartSumRec& a, const CPartSumRec& b) {
            if (a.segNo != b.segNo)
                return a.segNo < b.segNo;
            return CompareNoCase(a.partNo, b.partNo) < 0;
        });
    } else {
        // The numbers of each size text are read once, not at every comparison.
        struct Keyed {
            size_t row = 0;
            double size1 = 0;
            double size2 = 0;
        };
        std::vector<Keyed> keyed(m_parts.size());
        for (size_t i = 0; i < m_parts.size(); ++i) {
            keyed[i].row = i;
            SizeNumbers(m_parts[i].sizeText, keyed[i].size1, keyed[i].size2);
        }
        // later goes before earlier
        auto before = [&](const Keyed& laterKey, const Keyed& earlierKey) {
            const CPartSumRec& later = m_parts[laterKey.row];
            const CPartSumRec& earlier = m_parts[earlierKey.row];
            if (later.segNo != earlier.segNo)
                return later.segNo < earlier.segNo;
            if (later.kind != earlier.kind)
                return later.kind < earlier.kind;
            if (byMaterial && later.material != earlier.material)
                return static_cast<unsigned char>(later.material) > static_cast<unsigned char>(earlier.material);
            if (laterKey.size1 != earlierKey.size1)
                return laterKey.size1 < earlierKey.size1;
            if (laterKey.size2 != earlierKey.size2)
                return laterKey.size2 < earlierKey.size2;
            if (later.length < earlier.length)
                return true;
            // Lengths within 0.1 of each other count as equal: the part number decides.
            return later.length - earlier.length < 0.1 && CompareNoCase(later.partNo, earlier.partNo) < 0;
        };
        StableMergeSort(keyed, before);
        std::vector<CPartSumRec> sorted;
        sorted.reserve(m_parts.size());
        for (const Keyed& k : keyed)
            sorted.push_back(std::move(m_parts[k.row]));
        m_parts.swap(sorted);
    }
    ReindexParts();
}

void CMatSummary::SortLsRows()
{
    const bool split = m_segSplit;
    std::stable_sort(m_ls.begin(), m_ls.end(), [split](const CLsSumRec& a, const CLsSumRec& b) {
        if (a.moduleNo != b.moduleNo)
            return a.moduleNo < b.moduleNo;
        if (split && a.segNo != b.segNo)
            return a.segNo < b.segNo;
        if (int c = CompareNoCase(a.grade, b.grade))
            return c < 0;
        if (a.diameter != b.diameter)
            return a.diameter < b.diameter;
        if (a.length != b.length)
            return a.length < b.length;
        return a.footNail < b.footNail;
    });
    m_lsIndex.clear(); // the summary is built; bolt rows are no longer looked up
}
