// The plug-in holds one tower for the whole program, and its benchmarks take turns in it, also
// interleaved (--benchmark_enable_random_interleaving runs the repetitions of all benchmarks in a
// random order). Each benchmark builds the tower it times at its start, in a tower emptied through
// EmptyPluginTower; one that keeps its tower from one run to the next builds it again when the
// count of emptyings has moved since it built it.
#pragma once

#include "cadplugin/model/import_vek.h"
#include "model/tower/tower.h"

#include <cstdint>

inline uint64_t& PluginTowerEmptyings()
{
    static uint64_t count = 0;
    return count;
}

// The plug-in's tower emptied, for a benchmark to build its own in it.
inline CTower& EmptyPluginTower()
{
    CTower& tower = PluginTower();
    tower.Empty();
    ++PluginTowerEmptyings();
    return tower;
}
