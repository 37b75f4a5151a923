// Which solids a refresh of the solid display makes again: those of the parts whose inputs changed since
// their solids were made, found by the numbers of their inputs noted when the display made them.
#include "app/display_rebuild.h"

#include "geometry/containers/body.h"
#include "model/tower/tower.h"
#include "platform/ui.h"
#include "solids/solid_inputs.h"

#include <algorithm>
#include <optional>
#include <unordered_map>

namespace {

// What was made of one part: the number of its inputs and the generation of the solid made from them.
struct Made {
    uint64_t inputs = 0;
    uint64_t generation = 0;
};

struct MadeSolids {
    const CTower* tower = nullptr;
    uint64_t settings = 0;
    std::unordered_map<const void*, Made> parts;
    size_t lastMarked = 0;
    size_t lastWritten = 0;

    // Begins anew for another tower or other settings: nothing made so far is known.
    bool Follow(const CTower& t)
    {
        const uint64_t now = SolidSettingsKey();
        if (tower == &t && settings == now)
            return true;
        tower = &t;
        settings = now;
        parts.clear();
        return false;
    }
};

MadeSolids& Seen()
{
    static MadeSolids seen;
    return seen;
}

uint64_t Generation(const fBody* body)
{
    return body ? body->generation : 0;
}

uint64_t Generation(const CLsPart& bolt)
{
    return bolt.HasSolid() && bolt.Solid().shape ? bolt.Solid().generation : 0;
}

bool MadeWhole(const CLsPart& bolt)
{
    return bolt.solidDirty == 0 && Generation(bolt) != 0 && bolt.Solid().shape->faces.GetNodeNum() > 0;
}

// Calls `visit(part, generation of its solid, made whole)` for every part of the tower that has a solid.
template <class Visit> void ForEachSolid(CTower& tower, Visit&& visit)
{
    for (CJgPart& jg : tower.Jg)
        visit(jg, Generation(jg.body), jg.isModified == 0);
    for (CHuoQuJgPart& bent : tower.HuoQuJg)
        visit(bent, Generation(bent.body), bent.isModified == 0);
    for (CPlankPart& plate : tower.Plank)
        visit(plate, Generation(plate.body), plate.isModified == 0);
    for (CLsPart& bolt : tower.Ls)
        // A bolt whose shape failed has one without faces: it is made again (and says why) every time.
        visit(bolt, Generation(bolt), MadeWhole(bolt));
}

void MarkToRemake(CJgPart& jg) { jg.SetModified(); }
void MarkToRemake(CHuoQuJgPart& bent)
{
    bent.isModified = 1;
    bent.MarkModified();
}
void MarkToRemake(CPlankPart& plate)
{
    plate.isModified = 1;
    plate.MarkModified();
}
void MarkToRemake(CLsPart& bolt)
{
    bolt.solidDirty = 1;
    bolt.MarkModified();
}

} // namespace

size_t MarkSolidsToRemake(CTower& tower, bool all)
{
    MadeSolids& seen = Seen();
    const bool known = seen.Follow(tower) && !all;
    size_t marked = 0;
    CSolidInputKeys keys(tower);
    ForEachSolid(tower, [&](auto& part, uint64_t generation, bool) {
        bool remake = !known || generation == 0;
        if (!remake) {
            auto found = seen.parts.find(&part);
            remake = found == seen.parts.end() || found->second.generation != generation
                || found->second.inputs != keys.Of(part);
        }
        if (remake) {
            MarkToRemake(part);
            ++marked;
        }
    });
    tower.SetModified();
    seen.lastMarked = marked;
    seen.lastWritten = keys.Written();
    return marked;
}

void NoteSolidsMade(CTower& tower, uint64_t since)
{
    MadeSolids& seen = Seen();
    seen.Follow(tower);
    CSolidInputKeys keys(tower);
    // Within the progress run of the switch to the solid view, the notes of a big tower show their
    // progress: they take a good part of a second at twenty thousand angles.
    const int64_t count = int64_t(tower.Jg.GetNodeNum()) + tower.HuoQuJg.GetNodeNum() + tower.Plank.GetNodeNum()
        + tower.Ls.GetNodeNum();
    std::optional<CProgressScope> progress;
    if (CProgressRun::Current() && count > 0 && count >= g_solidProgressFrom)
        progress.emplace(CString {});
    int64_t done = 0;
    int shown = -1;
    ForEachSolid(tower, [&](auto& part, uint64_t generation, bool whole) {
        // Only a solid made whole since `since` was made from the inputs the part has now: the model
        // does not change while the display makes its solids.
        if (generation > since && whole)
            seen.parts[&part] = Made { keys.Of(part), generation };
        if (progress) {
            const int percent = static_cast<int>(std::min(++done, count) * 100 / count);
            if (percent != shown)
                progress->SetPos(shown = percent);
        }
    });
}

void ForgetSolidsMade()
{
    Seen() = MadeSolids {};
}

size_t SolidsMarkedByLastRefresh()
{
    return Seen().lastMarked;
}

size_t RecordsWrittenByLastRefresh()
{
    return Seen().lastWritten;
}
