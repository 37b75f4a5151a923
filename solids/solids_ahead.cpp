// The angles' and plates' bodies made by several threads taking slices of the lists in turn.
#include "solids/solids_ahead.h"

#include "model/parts/angle/jgpart.h"
#include "model/parts/plate/plankpart.h"
#include "solids/jg_solid_maker.h"
#include "platform/cores.h"
#include "solids/plank_solid_maker.h"

#include <algorithm>
#include <atomic>
#include <memory>
#include <thread>

namespace {

constexpr unsigned kMaxThreads = 8;
// The parts a thread takes at a time: few enough that the calling thread, which tells the progress
// between its slices, tells it often (a slice of a big tower's plates takes a tenth of a second).
constexpr size_t kSlice = 16;

} // namespace

void CreateSolidsAhead(const std::vector<CJgPart*>& angles, const std::vector<CPlankPart*>& plates,
    size_t togetherFrom, const std::function<void(size_t made)>& progress)
{
    const size_t count = angles.size() + plates.size();
    if (count == 0)
        return;
    unsigned threads = 1;
    if (count >= togetherFrom)
        threads = std::clamp(UsableCores(), 1u, kMaxThreads);
    // Whole: the part's flag is cleared afterwards. Each part is in the lists once, so no two threads
    // touch one part; the threads write nothing but the parts' bodies and this array.
    std::unique_ptr<bool[]> whole(new bool[count]());
    std::atomic<size_t> next { 0 };
    std::atomic<size_t> made { 0 };
    // Makes the next slice of the parts; false when none is left.
    auto takeSlice = [&] {
        const size_t from = next.fetch_add(kSlice, std::memory_order_relaxed);
        if (from >= count)
            return false;
        const size_t to = std::min(count, from + kSlice);
        CJgSolidMaker angleMaker;
        CPlankSolidMaker plateMaker;
        for (size_t i = from; i < to; ++i) {
            try {
                whole[i] = i < angles.size() ? angleMaker.MakeJgSolidQuietly(angles[i])
                                             : plateMaker.MakePlankSolidQuietly(plates[i - angles.size()]);
            } catch (...) {
                whole[i] = false; // out of memory, say: the walk tries again
            }
        }
        made.fetch_add(to - from, std::memory_order_relaxed);
        return true;
    };
    auto makeAll = [&takeSlice] {
        while (takeSlice()) {
        }
    };
    std::vector<std::thread> running;
    for (unsigned t = 1; t < threads; ++t)
        running.emplace_back(makeAll);
    // The calling thread tells how far they are between its own slices, and when all are made.
    size_t told = 0;
    while (takeSlice())
        if (progress)
            progress(told = made.load(std::memory_order_relaxed));
    for (std::thread& t : running)
        t.join();
    if (progress && told != count)
        progress(count);
    for (size_t i = 0; i < angles.size(); ++i)
        if (whole[i] && angles[i]->isModified)
            angles[i]->SetModified(0);
    for (size_t i = 0; i < plates.size(); ++i)
        if (whole[angles.size() + i] && plates[i]->isModified) {
            plates[i]->isModified = 0;
            plates[i]->MarkModified();
        }
}
