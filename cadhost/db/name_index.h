// The live records of a database's tables by name, kept as records are added, renamed, erased
// and put back by undo, so that a table is searched by name in constant time.
#pragma once

#include "cadhost/sdk/cad_objects.h"

#include <cctype>
#include <string>
#include <string_view>
#include <unordered_map>
#include <utility>

namespace cad {

class NameIndex {
public:
    static constexpr int kTables = 5;

    void Add(int table, Handle record, std::string_view name) { m_names[table].emplace(Fold(name), record); }
    // False when the record was not there under that name.
    bool Remove(int table, Handle record, std::string_view name)
    {
        auto [it, end] = m_names[table].equal_range(Fold(name));
        for (; it != end; ++it) {
            if (it->second == record) {
                m_names[table].erase(it);
                return true;
            }
        }
        return false;
    }
    void Renamed(int table, Handle record, std::string_view before, std::string_view after)
    {
        if (Remove(table, record, before))
            Add(table, record, after);
    }
    // How many live records of the table have the name, and one of them (0 when none).
    std::pair<std::size_t, Handle> Find(int table, std::string_view name) const
    {
        auto [it, end] = m_names[table].equal_range(Fold(name));
        if (it == end)
            return { 0, 0 };
        const Handle first = it->second;
        std::size_t count = 0;
        for (; it != end; ++it)
            ++count;
        return { count, first };
    }
    void Clear()
    {
        for (auto& table : m_names)
            table.clear();
    }

private:
    // The key of a name: names that compare alike (SameName) have the same key.
    static std::string Fold(std::string_view name)
    {
        std::string key(name);
        for (char& c : key)
            c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
        return key;
    }

    std::unordered_multimap<std::string, Handle> m_names[kTables];
};

} // namespace cad
