// What the label tests read of a drawing: the entities of one kind in drawing order, and a
// selection typed as handles, as a plug-in hands entities to a prompt.
#pragma once

#include "cadhost/sdk/cad_editor.h"

#include <initializer_list>
#include <string>
#include <vector>

namespace labeltest {

template <class T>
std::vector<const T*> Drawn(cad::Database& db)
{
    std::vector<const T*> out;
    db.ForEachEntity(db.ModelSpace(), [&](const cad::Entity& e) {
        if (auto* t = dynamic_cast<const T*>(&e))
            out.push_back(t);
    });
    return out;
}

inline std::string Pick(std::initializer_list<cad::Handle> handles)
{
    cad::SelectionSet set;
    for (cad::Handle h : handles)
        set.Add(h);
    return cad::SelectionText(set);
}

} // namespace labeltest
