// The per-thread registry of model objects whose derived geometry is being computed.
#include "model/parts/calc_guard.h"

#include <algorithm>
#include <vector>

namespace {

// Innermost last; the chains are short (the depth of one recursive update), so a vector suffices.
std::vector<const CPart*>& Registry()
{
    thread_local std::vector<const CPart*> registry;
    return registry;
}

} // namespace

CCalcGuard::CCalcGuard(const CPart* part)
    : m_part(part)
{
    if (IsBeingComputed(part))
        throw CCycleFound { part };
    Registry().push_back(part);
}

CCalcGuard::~CCalcGuard()
{
    std::vector<const CPart*>& registry = Registry();
    // Guards end in reverse order of their start, so this is the last entry.
    auto it = std::find(registry.rbegin(), registry.rend(), m_part);
    if (it != registry.rend())
        registry.erase(std::next(it).base());
}

bool CCalcGuard::IsBeingComputed(const CPart* part)
{
    const std::vector<const CPart*>& registry = Registry();
    return std::find(registry.begin(), registry.end(), part) != registry.end();
}
