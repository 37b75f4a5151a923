// A host run in the test process: the session with its commands, fed lines as a script is.
#pragma once

#include "cadhost/host/inputs.h"
#include "cadhost/host/session.h"
#include "cadhost/plot/plotter.h"

#include <algorithm>
#include <memory>
#include <string>
#include <vector>

namespace cadtest {

struct Host {
    explicit Host(bool strict = false)
        : session(nullptr, cad::PlotToFile)
    {
        cad::HostOptions options;
        options.strict = strict;
        session.Start(options);
    }
    cad::Editor& Ed() { return session.Ed(); }
    cad::Database& Db() { return session.Ed().Db(); }
    // Runs the lines as a script; the run's status.
    int Run(std::vector<std::string> lines)
    {
        input.SetLines(std::move(lines));
        return session.Run(input);
    }
    // Whether a printed line holds the text.
    bool Printed(const std::string& text) const
    {
        const auto& lines = const_cast<Host*>(this)->Ed().Transcript();
        return std::any_of(lines.begin(), lines.end(), [&](const std::string& l) { return l.find(text) != std::string::npos; });
    }
    template <class T>
    std::vector<const T*> All()
    {
        std::vector<const T*> found;
        Db().ForEachEntity(Db().ModelSpace(), [&](const cad::Entity& e) {
            if (auto* t = dynamic_cast<const T*>(&e))
                found.push_back(t);
        });
        return found;
    }
    cad::Handle AddLine(cad::Point3 a, cad::Point3 b, const char* layer = "0")
    {
        auto line = std::make_unique<cad::Line>();
        line->start = a;
        line->end = b;
        line->layer = layer;
        return Db().AppendEntity(std::move(line));
    }
    cad::HostSession session;
    cad::ScriptInput input;
};

} // namespace cadtest
