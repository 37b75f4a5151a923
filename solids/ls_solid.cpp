// The bolt solid: rings of points in the bolt's system, caps and side faces, moved into model coordinates.
#include "solids/ls_solid.h"

#include "geometry/algorithms/ucs_funcs.h"
#include "geometry/containers/body.h"
#include "geometry/containers/placed_body.h"
#include "geometry/entities/tolerances.h"
#include "model/library/library_lookup.h"
#include "model/parts/bolt/lspart.h"
#include "model/settings/syspara.h"
#include "platform/cores.h"
#include "platform/exceptions.h"
#include "platform/ui.h"
#include "solids/solid_faces.h"

#include <algorithm>
#include <array>
#include <cstring>
#include <map>
#include <memory>
#include <mutex>
#include <atomic>
#include <cmath>
#include <condition_variable>
#include <exception>
#include <optional>
#include <string>
#include <thread>
#include <vector>

namespace {

// Washer disc radius by bolt diameter.
double WasherRadius(int d)
{
    switch (d) {
    case 12:
        return 12.0;
    case 16:
        return 15.0;
    case 20:
        return 18.5;
    case 24:
        return 22.0;
    default:
        return 15.0;
    }
}

uint32_t BoltColor(int d)
{
    switch (d) {
    case 12:
        return PartColor(kColorLsM12);
    case 16:
        return PartColor(kColorLsM16);
    case 20:
        return PartColor(kColorLsM20);
    case 24:
        return PartColor(kColorLsM24);
    default:
        return PartColor(kColorLsOther);
    }
}

// n points on a circle of radius r at height z, at angles k * 360 / n degrees from the X axis.
void AppendRing(fBody& body, int n, double r, double z)
{
    for (int k = 0; k < n; ++k) {
        const double a = GEOM_2PI * k / n;
        body.vertices.append(r * std::cos(a), r * std::sin(a), z);
    }
}

// The measures of a bolt's solid, from the bolt and the bolt library (whose head size goes into the
// bolt), as bits: two bolts with the same measures have one shape.
struct BoltMeasures {
    double R = 0, H = 0, Hn = 0, r = 0, L = 0, T = 0, Rw = 0, Zw = 0, Zt = 0;
    bool washers = false;
    bool antiTheft = false;
    uint32_t colour = 0, washerColour = 0;

    std::array<uint64_t, 13> Key() const
    {
        std::array<uint64_t, 13> key {};
        const double d[9] = { R, H, Hn, r, L, T, Rw, Zw, Zt };
        for (int k = 0; k < 9; ++k)
            std::memcpy(&key[k], &d[k], sizeof d[k]);
        key[9] = washers;
        key[10] = antiTheft;
        key[11] = colour;
        key[12] = washerColour;
        return key;
    }
};

BoltMeasures MeasureBolt(CLsPart& ls)
{
    BoltMeasures m;
    const bool inLibrary = GetLsHeadSize(ls.GetDiameter(), &ls.headDiameter, &ls.headHeight) != 0;
    m.R = ls.headDiameter / 2;
    m.H = ls.headHeight;
    m.Hn = ls.doubleNut ? 2 * m.H : m.H;
    // The doubled height is written back only over a height fresh from the library: a bolt whose
    // diameter the library lacks would otherwise double its stored height on every rebuild.
    if (ls.doubleNut && inLibrary)
        ls.headHeight = m.Hn;
    m.r = ls.GetDiameter() / 2.0;
    m.L = ls.GetLength();
    m.T = ls.throughThick;
    m.washers = ls.gasket.gasketType == 0 && ls.gasket.count > 0;
    if (m.washers) {
        m.Rw = WasherRadius(ls.GetDiameter());
        m.Zw = ls.gasket.offset;
        m.Zt = m.Zw + double(ls.gasket.thick) * ls.gasket.count;
        m.washerColour = PartColor(kColorPlank);
    }
    m.antiTheft = ls.antiTheft != 0;
    m.colour = BoltColor(ls.GetDiameter());
    return m;
}

// The solid of bolts of these measures in the bolt's system (Z along the work normal, origin at the
// base point).
void BuildBoltShape(const BoltMeasures& m, fBody& body)
{
    const double R = m.R, H = m.H, Hn = m.Hn, r = m.r, L = m.L, T = m.T;
    const bool washers = m.washers;
    const bool antiTheft = m.antiTheft;

    AppendRing(body, 6, R, -H); // 0 head bottom
    AppendRing(body, 6, R, 0); // 6 head top
    AppendRing(body, 6, r, 0); // 12 shank bottom
    AppendRing(body, 6, r, L); // 18 shank top
    AppendRing(body, 6, R, T); // 24 nut bottom
    AppendRing(body, 6, R, T + Hn); // 30 nut top
    if (washers) {
        AppendRing(body, 12, m.Rw, m.Zw); // 36 washer bottom
        AppendRing(body, 12, m.Rw, m.Zt); // 48 washer top
    }

    const std::vector<f3dPoint*> v = BodyVertexTable(body);
    const uint32_t c = m.colour;
    AppendCycleFace(body, v, { 5, 4, 3, 2, 1, 0 }, c);
    AppendCycleFace(body, v, { 6, 7, 8, 9, 10, 11 }, c);
    AppendCycleFace(body, v, { 18, 19, 20, 21, 22, 23 }, c);
    if (antiTheft) {
        AppendCycleFace(body, v, { 29, 27, 25 }, c);
        AppendCycleFace(body, v, { 35, 31, 33 }, c);
    } else {
        AppendCycleFace(body, v, { 29, 28, 27, 26, 25, 24 }, c);
        AppendCycleFace(body, v, { 30, 31, 32, 33, 34, 35 }, c);
    }
    for (int k = 0; k < 6; ++k) {
        const int m = (k + 1) % 6;
        AppendCycleFace(body, v, { k, m, m + 6, k + 6 }, c);
        if (!antiTheft) {
            AppendCycleFace(body, v, { 24 + k, 24 + m, 30 + m, 30 + k }, c);
        } else if (k % 2 == 1) {
            const int m2 = (k + 2) % 6;
            AppendCycleFace(body, v, { 24 + k, 24 + m2, 30 + m2, 30 + k }, c);
        }
    }
    for (int k = 12; k <= 17; ++k) {
        const int m = k == 17 ? 12 : k + 1;
        AppendCycleFace(body, v, { k, m, m + 6, k + 6 }, c);
    }
    // The shank's bottom cap closes the shank on its own, so that every edge of the body has its
    // partner (the head top is a separate ring at the same height).
    AppendCycleFace(body, v, { 17, 16, 15, 14, 13, 12 }, c);
    if (washers) {
        const uint32_t cw = m.washerColour;
        AppendCycleFace(body, v, { 37, 36, 47, 46, 45, 44, 43, 42, 41, 40, 39, 38 }, cw);
        AppendCycleFace(body, v, { 59, 48, 49, 50, 51, 52, 53, 54, 55, 56, 57, 58 }, cw);
        for (int k = 0; k < 12; ++k) {
            const int m = (k + 1) % 12;
            AppendCycleFace(body, v, { 36 + k, 36 + m, 48 + m, 48 + k }, cw);
        }
    }
}

// The shapes of the bolts' kinds, kept while a bolt holds them.
struct ShapeStore {
    std::mutex mutex;
    std::map<std::array<uint64_t, 13>, std::weak_ptr<const fBody>> shapes;
    size_t purgeAt = 64;
};

ShapeStore& Shapes()
{
    static ShapeStore store;
    return store;
}

// The shape of the bolt's kind, made when no bolt holds it.
std::shared_ptr<const fBody> BoltShape(CLsPart& ls)
{
    const BoltMeasures m = MeasureBolt(ls);
    const auto key = m.Key();
    ShapeStore& store = Shapes();
    std::lock_guard<std::mutex> lock(store.mutex);
    std::weak_ptr<const fBody>& slot = store.shapes[key];
    if (std::shared_ptr<const fBody> shape = slot.lock())
        return shape;
    auto shape = std::make_shared<fBody>();
    BuildBoltShape(m, *shape);
    slot = shape;
    if (store.shapes.size() >= store.purgeAt) {
        std::erase_if(store.shapes, [](const auto& entry) { return entry.second.expired(); });
        store.purgeAt = std::max<size_t>(64, 2 * store.shapes.size());
    }
    return shape;
}

// The shape of a bolt whose solid could not be made: nothing.
const std::shared_ptr<const fBody>& NoShape()
{
    static const std::shared_ptr<const fBody> none = std::make_shared<const fBody>();
    return none;
}

} // namespace

namespace {

// PlaceLsSolid without showing anything: the text of a failure goes to `failure`.
int PlaceLs(CLsPart* pLs, std::optional<CString>& failure)
{
    if (!pLs)
        return 0;
    if (pLs->Solid().shape && !pLs->solidDirty)
        return 1;
    // A body made from the solid before is stale now.
    delete pLs->body;
    pLs->body = nullptr;
    pLs->solidDirty = 0;
    fPlacedBody& solid = pLs->EditSolid();
    solid.generation = fBody::NextGeneration();
    solid.where = fPlacement {};
    solid.shape = NoShape();
    try {
        const UCS_STRU ucs = pLs->GetUcs();
        solid.shape = BoltShape(*pLs);
        if (!solid.where.SetFrom(ucs))
            return 0; // a failed move into model coordinates is not reported: the shape stays in the bolt system
    } catch (const char* text) {
        failure = CString(text);
        return 0;
    } catch (const CString& text) {
        failure = text;
        return 0;
    } catch (const std::string& text) {
        failure = CString(text.c_str());
        return 0;
    }
    return 1;
}

// CreateLsSolid without showing anything: the body is the placed solid's, made again when that is.
int MakeLsSolid(CLsPart* pLs, std::optional<CString>& failure)
{
    if (!pLs)
        return 0;
    if (pLs->body && !pLs->solidDirty)
        return 1;
    int made = 1;
    fBody* body = pLs->body; // kept through the placing, so that the bolt keeps its body object
    pLs->body = nullptr;
    if (!pLs->Solid().shape || pLs->solidDirty)
        made = PlaceLs(pLs, failure);
    if (!body)
        body = new fBody();
    pLs->body = body;
    *body = *pLs->Solid().shape;
    PlaceBody(*pLs->Solid().shape, pLs->Solid().where, *body);
    return made;
}

// Bolts under this many are made on the calling thread alone.
constexpr size_t kParallelBolts = 512;
constexpr unsigned kMaxBoltThreads = 8;
// The bolts a thread takes at a time; the calling thread tells how far they are after each slice made.
constexpr size_t kBoltSlice = 256;

} // namespace

int CreateLsSolid(CLsPart* pLs)
{
    std::optional<CString> failure;
    const int made = MakeLsSolid(pLs, failure);
    if (failure)
        ShowMessage(*failure, MB_OK);
    return made;
}

namespace {

// Makes each bolt of the list by `make`, several at a time for a long list; the messages of the
// bolts that failed are shown afterwards in the order of the list.
void MakeEach(const std::vector<CLsPart*>& bolts, const std::function<void(size_t made)>& progress,
    int (*make)(CLsPart*, std::optional<CString>&))
{
    const size_t count = bolts.size();
    if (count == 0)
        return;
    unsigned threads = 1;
    if (count >= kParallelBolts)
        threads = std::clamp(UsableCores(), 1u, kMaxBoltThreads);
    std::vector<std::optional<CString>> failures(count);
    std::vector<std::exception_ptr> errors(count);
    // The bolts made so far, counted by every thread as it finishes a slice; the calling thread tells
    // `progress` after each slice any thread finished, so that the count moves on also when the
    // other threads took every slice.
    std::mutex madeMutex;
    std::condition_variable madeChanged;
    size_t made = 0;
    // Each slice of the list is made by one thread; a bolt is in the list once, so no two touch one bolt.
    auto work = [&](size_t from, size_t to) {
        for (size_t i = from; i < to; ++i) {
            try {
                make(bolts[i], failures[i]);
            } catch (...) {
                errors[i] = std::current_exception();
            }
        }
        {
            std::lock_guard<std::mutex> lock(madeMutex);
            made += to - from;
        }
        madeChanged.notify_one();
    };
    // The threads take the slices of the list in turn, so that one the busy machine gives less time
    // holds the others up by a slice at most.
    std::atomic<size_t> next { 0 };
    auto takeSlice = [&] {
        const size_t from = next.fetch_add(kBoltSlice, std::memory_order_relaxed);
        if (from >= count)
            return false;
        work(from, std::min(count, from + kBoltSlice));
        return true;
    };
    size_t told = 0;
    auto tell = [&] {
        size_t now = 0;
        {
            std::lock_guard<std::mutex> lock(madeMutex);
            now = made;
        }
        if (progress && now != told)
            progress(now);
        told = now;
    };
    std::vector<std::thread> running;
    for (unsigned t = 1; t < threads; ++t)
        running.emplace_back([&takeSlice] {
            while (takeSlice()) {
            }
        });
    while (takeSlice())
        tell();
    // The other threads' last slices: each is told as it is finished, the last with the whole list.
    while (told < count) {
        {
            std::unique_lock<std::mutex> lock(madeMutex);
            madeChanged.wait(lock, [&] { return made != told; });
        }
        tell();
    }
    for (std::thread& t : running)
        t.join();
    // What went wrong is said in the order of the list, as one bolt after another would have.
    for (size_t i = 0; i < count; ++i) {
        if (errors[i])
            std::rethrow_exception(errors[i]);
        if (failures[i])
            ShowMessage(*failures[i], MB_OK);
    }
}

} // namespace

void CreateLsSolids(const std::vector<CLsPart*>& bolts, const std::function<void(size_t made)>& progress)
{
    MakeEach(bolts, progress, MakeLsSolid);
}

int PlaceLsSolid(CLsPart* pLs)
{
    std::optional<CString> failure;
    const int made = PlaceLs(pLs, failure);
    if (failure)
        ShowMessage(*failure, MB_OK);
    return made;
}

void PlaceLsSolids(const std::vector<CLsPart*>& bolts, const std::function<void(size_t made)>& progress)
{
    MakeEach(bolts, progress, PlaceLs);
}
