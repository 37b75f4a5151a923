// Many objects deleted at once: the indexes the deletions use instead of walks of every list, and
// what is done for all of them together at the end.
#include "model/tower/tower_delete_support.h"

#include "platform/ui.h"

#include <algorithm>
#include <iterator>
#include <limits>
#include <type_traits>

namespace vek::towerdel {

namespace {

// The batch of each tower; batches of one tower nest (the inner one does nothing of its own).
std::vector<CDeletionBatch*>& Batches()
{
    static std::vector<CDeletionBatch*> batches;
    return batches;
}

// Batches under which no progress window opens.
constexpr int kProgressFrom = 500;

void Add(std::unordered_map<uint32_t, std::vector<uint32_t>>& index, uint32_t key, uint32_t h)
{
    if (key >= kFirstHandle)
        index[key].push_back(h);
}

const std::vector<uint32_t>* Find(const std::unordered_map<uint32_t, std::vector<uint32_t>>& index, uint32_t key)
{
    auto found = index.find(key);
    return found != index.end() ? &found->second : nullptr;
}

// Builds an index once over a list: `keys` gives the keys an element is filed under.
template <class T, class Keys>
void Build(std::optional<std::unordered_map<uint32_t, std::vector<uint32_t>>>& index, CHandleList<T>& list, Keys keys)
{
    if (index)
        return;
    index.emplace();
    for (T& element : list)
        keys(element, [&](uint32_t key) { Add(*index, key, element.handle); });
}

} // namespace

CDeletionBatch::CDeletionBatch(CTower& tower, int steps) : m_tower(tower), m_outer(For(tower)), m_steps(steps)
{
    Batches().push_back(this);
    if (m_outer)
        return;
    // The view sets hold pointers to objects the batch frees: they are set aside, so that no walk
    // of theirs (each deletion used to walk them for its object) reads a freed object, and filled
    // again with the objects still there at the end.
    for (CPart*& part : tower.DispPartSet) {
        if (part)
            m_viewParts.emplace_back(part, part->handle);
    }
    for (CNode*& node : tower.DispNodeSet) {
        if (node)
            m_viewNodes.emplace_back(node, node->handle);
    }
    tower.DispPartSet.Empty();
    tower.DispNodeSet.Empty();
    int order = 0;
    for (CJgPart& jg : tower.Jg)
        m_order[jg.handle] = order++;
    for (CGroupJgPart& group : tower.GroupJg)
        m_order[group.handle] = order++;
    for (CNode& node : tower.Node)
        m_order[node.handle] = order++;
    if (steps >= kProgressFrom)
        m_progress = std::make_unique<CProgressScope>("正在删除...");
}

CDeletionBatch::~CDeletionBatch()
{
    Batches().erase(std::find(Batches().begin(), Batches().end(), this));
    if (m_outer)
        return;
    try {
        Finish();
    } catch (...) {
        // A reference without its object found while forgetting: the model keeps what was done.
    }
}

void CDeletionBatch::Finish()
{
    // The objects of the view sets that are still there, in the order they stood, then those the
    // deletions added (a split angle made whole again).
    auto refill = [](auto& set, const auto& saved, auto alive) {
        using P = typename std::decay_t<decltype(saved)>::value_type::first_type;
        std::vector<P> added;
        for (P& entry : set)
            added.push_back(entry);
        set.Empty();
        std::unordered_set<const void*> kept;
        for (const auto& [object, handle] : saved) {
            if (alive(object, handle) && kept.insert(object).second)
                set.Append(object);
        }
        for (P object : added) {
            if (object && kept.insert(object).second)
                set.Append(object);
        }
    };
    refill(m_tower.DispPartSet, m_viewParts,
        [this](CPart* part, uint32_t h) { return m_tower.FromHandle(h) == part; });
    refill(m_tower.DispNodeSet, m_viewNodes,
        [this](CNode* node, uint32_t h) { return m_tower.Node.FromHandle(h) == node; });
    // A handle that an object took over (a conversion keeps it) is still named.
    for (auto it = m_forgotten.begin(); it != m_forgotten.end();)
        it = m_tower.FromHandle(*it) ? m_forgotten.erase(it) : std::next(it);
    ForgetHandles(m_tower, m_forgotten);
    m_forgotten.clear();
    m_progress.reset();
}

CDeletionBatch* CDeletionBatch::For(const CTower& tower)
{
    // The outermost: a batch begun within another for the same tower leaves the work to it.
    for (CDeletionBatch* batch : Batches()) {
        if (&batch->m_tower == &tower)
            return batch;
    }
    return nullptr;
}

void CDeletionBatch::Step()
{
    if (m_outer) {
        m_outer->Step();
        return;
    }
    ++m_done;
    if (!m_progress || m_steps <= 0)
        return;
    const int percent = std::min(100, 100 * m_done / m_steps);
    if (percent != m_shown) {
        m_shown = percent;
        m_progress->SetPos(percent);
    }
}

const std::vector<CDeletionBatch::Holder>& CDeletionBatch::BoltHolders(uint32_t bolt)
{
    if (!m_boltHolders) {
        m_boltHolders.emplace();
        auto file = [this](CLsRefList* refs, Holder holder) {
            if (!refs)
                return;
            for (const CLsRef& ref : *refs) {
                if (ref.pLs)
                    (*m_boltHolders)[ref.pLs->handle].push_back(holder);
            }
        };
        for (CJgPart& jg : m_tower.Jg)
            file(jg.lsRefList, { Holder::jg, jg.handle });
        for (CGroupJgPart& group : m_tower.GroupJg)
            file(group.lsRefList, { Holder::group, group.handle });
        for (CPlankPart& plate : m_tower.Plank)
            file(plate.lsRefList, { Holder::plate, plate.handle });
    }
    static const std::vector<Holder> none;
    auto found = m_boltHolders->find(bolt);
    return found != m_boltHolders->end() ? found->second : none;
}

void CDeletionBatch::NoteBoltHolder(uint32_t bolt, Holder holder)
{
    if (!m_boltHolders)
        return; // made from the model as it is when first needed
    std::vector<Holder>& holders = (*m_boltHolders)[bolt];
    // Rods before plates, as the walks met them.
    auto at = holder.kind == Holder::plate
        ? holders.end()
        : std::find_if(holders.begin(), holders.end(), [](const Holder& h) { return h.kind == Holder::plate; });
    holders.insert(at, holder);
}

template <class T>
std::vector<T*> CDeletionBatch::InOrder(CHandleList<T>& list, const std::vector<uint32_t>* handles)
{
    std::vector<T*> found;
    if (!handles)
        return found;
    for (uint32_t h : *handles) {
        if (T* element = list.FromHandle(h))
            found.push_back(element);
    }
    auto place = [this](const T* element) {
        auto it = m_order.find(element->handle);
        return it != m_order.end() ? it->second : std::numeric_limits<int>::max();
    };
    std::stable_sort(found.begin(), found.end(), [&](const T* a, const T* b) { return place(a) < place(b); });
    found.erase(std::unique(found.begin(), found.end()), found.end());
    return found;
}

std::vector<CJgPart*> CDeletionBatch::Rods(const std::vector<uint32_t>* jgs, const std::vector<uint32_t>* groups)
{
    std::vector<CJgPart*> rods = InOrder(m_tower.Jg, jgs);
    for (CGroupJgPart* group : InOrder(m_tower.GroupJg, groups))
        rods.push_back(group);
    return rods;
}

std::vector<CJgPart*> CDeletionBatch::RodsEndingAt(uint32_t node)
{
    auto ends = [](const CJgPart& rod, auto file) {
        if (rod.startNode)
            file(rod.startNode->handle);
        if (rod.endNode)
            file(rod.endNode->handle);
    };
    Build(m_jgEndsAt, m_tower.Jg, ends);
    Build(m_groupEndsAt, m_tower.GroupJg, ends);
    return Rods(Find(*m_jgEndsAt, node), Find(*m_groupEndsAt, node));
}

std::vector<CJgPart*> CDeletionBatch::MirrorCopiesOf(uint32_t h)
{
    auto father = [](const CJgPart& rod, auto file) { file(rod.fatherJgHandle); };
    Build(m_jgMirrors, m_tower.Jg, father);
    Build(m_groupMirrors, m_tower.GroupJg, father);
    return Rods(Find(*m_jgMirrors, h), Find(*m_groupMirrors, h));
}

std::vector<CJgPart*> CDeletionBatch::EndsOnLineOf(uint32_t h)
{
    auto lines = [](const CJgPart& rod, auto file) {
        for (const CJgPosPara* para : { &rod.StartPosPara(), &rod.EndPosPara() }) {
            file(para->lineStartJgHandle);
            if (para->lineEndJgHandle != para->lineStartJgHandle)
                file(para->lineEndJgHandle);
        }
    };
    Build(m_jgLineEnds, m_tower.Jg, lines);
    Build(m_groupLineEnds, m_tower.GroupJg, lines);
    return Rods(Find(*m_jgLineEnds, h), Find(*m_groupLineEnds, h));
}

std::vector<CNode*> CDeletionBatch::NodesOnRod(uint32_t h)
{
    Build(m_nodesOnRod, m_tower.Node, [](const CNode& node, auto file) {
        file(node.fatherJgHandle);
        file(node.attachJg[0]);
        file(node.attachJg[1]);
    });
    return InOrder(m_tower.Node, Find(*m_nodesOnRod, h));
}

void CDeletionBatch::NoteFather(CNode& node, uint32_t h)
{
    if (m_nodesOnRod)
        Add(*m_nodesOnRod, h, node.handle);
}

std::vector<CNode*> CDeletionBatch::NodesOnNode(uint32_t h)
{
    Build(m_nodesOnNode, m_tower.Node, [](const CNode& node, auto file) {
        file(node.fatherNodeHandle);
        file(node.attachNode[0]);
        file(node.attachNode[1]);
    });
    return InOrder(m_tower.Node, Find(*m_nodesOnNode, h));
}

std::vector<CNode*> CDeletionBatch::NodesWithPlate(uint32_t h)
{
    Build(m_nodesWithPlate, m_tower.Node, [](const CNode& node, auto file) {
        for (const CNodeLinkRec* rec = &node.linkRec; rec; rec = rec->next) {
            for (uint32_t plate : rec->plankHandle)
                file(plate);
        }
    });
    return InOrder(m_tower.Node, Find(*m_nodesWithPlate, h));
}

std::vector<CPlankPart*> CDeletionBatch::PlatesBentOn(const CJgPart* rod)
{
    if (!m_platesBentOn) {
        m_platesBentOn.emplace();
        for (CPlankPart& plate : m_tower.Plank) {
            for (int i = 0; i < 2; ++i) {
                if (const CJgPart* datum = plate.Bends().huoQuDatum[i].jg)
                    (*m_platesBentOn)[datum].push_back(plate.handle);
            }
        }
    }
    std::vector<CPlankPart*> plates;
    auto found = m_platesBentOn->find(rod);
    if (found != m_platesBentOn->end()) {
        for (uint32_t h : found->second) {
            if (CPlankPart* plate = m_tower.Plank.FromHandle(h))
                plates.push_back(plate);
        }
    }
    return plates;
}

} // namespace vek::towerdel
