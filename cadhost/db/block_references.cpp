// The soundness of a drawing's block references: no block inserts itself, directly or through
// others, and no reference stands for more entities than the host can draw in a moment.
#include "cadhost/sdk/cad_drawing.h"

#include <algorithm>
#include <unordered_map>

namespace cad {

namespace {

// A block as its references see it: the entities it draws itself and the blocks it inserts
// (once for each reference).
struct BlockUse {
    std::uint64_t own = 0;
    std::vector<Handle> inserted;
};

std::uint64_t AddCapped(std::uint64_t a, std::uint64_t b)
{
    return std::min(a + b, kMaxBlockExpansion + 1); // both are at most the cap + 1: no overflow
}

} // namespace

std::string BlockReferenceFault(const Database& db)
{
    std::unordered_map<Handle, BlockUse> uses;
    for (Handle block : db.Table(TableKind::Block)) {
        if (!db.GetAs<BlockRecord>(block))
            continue;
        BlockUse& use = uses[block];
        db.ForEachEntity(block, [&](const Entity& entity) {
            const auto* insert = dynamic_cast<const Insert*>(&entity);
            const Handle target = insert ? db.FindBlock(insert->block) : 0;
            // A reference to a missing block or to model space is drawn as its insertion point.
            if (target && target != db.ModelSpace() && db.GetAs<BlockRecord>(target))
                use.inserted.push_back(target);
            else
                ++use.own;
        });
    }
    auto name = [&](Handle block) { return std::string(db.GetAs<BlockRecord>(block)->name); };

    // What each block expands to, found depth first without recursion: a chain of references
    // as long as the file is must not run the stack out. A block met again while it is still
    // being expanded refers to itself.
    enum class State { Unseen, Open, Done };
    std::unordered_map<Handle, State> state;
    std::unordered_map<Handle, std::uint64_t> expanded;
    struct Frame {
        Handle block;
        std::size_t next = 0;
    };
    for (Handle root : db.Table(TableKind::Block)) {
        if (!uses.contains(root) || state[root] != State::Unseen)
            continue;
        std::vector<Frame> path { { root } };
        state[root] = State::Open;
        while (!path.empty()) {
            Frame& frame = path.back();
            const BlockUse& use = uses[frame.block];
            if (frame.next < use.inserted.size()) {
                const Handle inner = use.inserted[frame.next++];
                if (state[inner] == State::Open) {
                    std::string text = "block " + name(inner) + " refers to itself";
                    auto from = std::find_if(path.begin(), path.end(), [&](const Frame& f) { return f.block == inner; });
                    for (auto it = from + 1; it != path.end(); ++it)
                        text += (it == from + 1 ? " through block " : ", ") + name(it->block);
                    return text;
                }
                if (state[inner] == State::Unseen) {
                    state[inner] = State::Open;
                    path.push_back({ inner });
                }
                continue;
            }
            std::uint64_t count = use.own;
            for (Handle inner : use.inserted)
                count = AddCapped(count, expanded[inner]);
            expanded[frame.block] = count;
            state[frame.block] = State::Done;
            path.pop_back();
        }
    }

    // A block that stands for too much is named; then the spaces, whose references may be many
    // each within the limit.
    const std::string limit = std::to_string(kMaxBlockExpansion);
    const std::vector<Handle>& blocks = db.Table(TableKind::Block);
    const auto space = [&](Handle block) { return block == db.ModelSpace() || block == db.PaperSpace(); };
    for (Handle block : blocks)
        if (uses.contains(block) && !space(block) && expanded[block] > kMaxBlockExpansion)
            return "block " + name(block) + " stands for more than " + limit + " entities";
    for (Handle block : blocks) {
        auto found = uses.find(block);
        if (found == uses.end() || !space(block))
            continue;
        // The spaces' own entities are as many as the file holds; their references are not.
        std::uint64_t count = 0;
        for (Handle inner : found->second.inserted)
            count = AddCapped(count, expanded[inner]);
        if (count > kMaxBlockExpansion)
            return std::string("the block references of ") + (block == db.ModelSpace() ? "model" : "paper")
                + " space stand for more than " + limit + " entities";
    }
    return "";
}

} // namespace cad
