// A host run in the test process: the session with its commands, fed lines as a script is.
#pragma once

#include "cadhost/host/inputs.h"
#include "cadhost/host/session.h"
#include "cadhost/plot/plotter.h"
#include "cadhost/sdk/cad_dxf.h"

#include <gtest/gtest.h>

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

// A drawing file of that many lines (one above the other, 10 long) at the path, its folders made,
// as another program or host leaves it. The path.
inline std::filesystem::path WriteLinesDrawing(const std::filesystem::path& path, int lines)
{
    cad::Database db;
    for (int i = 0; i < lines; ++i)
        AddLineTo(db, { 0, double(i), 0 }, { 10, double(i), 0 });
    std::error_code ec;
    std::filesystem::create_directories(path.parent_path(), ec);
    std::string error;
    EXPECT_TRUE(cad::WriteDxf(db, path, &error)) << error;
    return path;
}

// How many entities the drawing file holds in model space.
inline std::size_t EntitiesIn(const std::filesystem::path& path)
{
    cad::Database db;
    std::string error;
    EXPECT_TRUE(cad::ReadDxf(db, path, &error)) << error;
    return db.Entities().size();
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
