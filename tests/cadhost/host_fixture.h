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

// The entities of model space of one type, in drawing order.
template <class T>
std::vector<const T*> AllOf(cad::Database& db)
{
    std::vector<const T*> found;
    db.ForEachEntity(db.ModelSpace(), [&](const cad::Entity& e) {
        if (auto* t = dynamic_cast<const T*>(&e))
            found.push_back(t);
    });
    return found;
}

inline cad::Handle AddLineTo(cad::Database& db, cad::Point3 a, cad::Point3 b, const char* layer = "0")
{
    auto line = std::make_unique<cad::Line>();
    line->start = a;
    line->end = b;
    line->layer = layer;
    return db.AppendEntity(std::move(line));
}

// Whether a line the host printed holds the text.
inline bool PrintedIn(const cad::Editor& editor, const std::string& text)
{
    const auto& lines = editor.Transcript();
    return std::any_of(lines.begin(), lines.end(), [&](const std::string& l) { return l.find(text) != std::string::npos; });
}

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
    bool Printed(const std::string& text) { return PrintedIn(Ed(), text); }
    template <class T>
    std::vector<const T*> All() { return AllOf<T>(Db()); }
    cad::Handle AddLine(cad::Point3 a, cad::Point3 b, const char* layer = "0") { return AddLineTo(Db(), a, b, layer); }
    cad::HostSession session;
    cad::ScriptInput input;
};

} // namespace cadtest
