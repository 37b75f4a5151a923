// cadhost: the CAD host. "cadhost [--load MODULE]... [--script FILE] [--window] [DRAWING]" loads
// the modules named in "Acad.rx" beside it and in the configuration root's "Acad.rx" (where Vek's
// F8 writes it, the program folder being only read) and those given, opens the drawing, and reads commands
// in its window when there is a display (or --window asks for one), else from the terminal or,
// with --script, one input a line from the file. "--loaded MARK" makes the file MARK once
// "Acad.rx" was read, so whoever wrote it knows it may remove it.
#include "cadhost/host/inputs.h"
#include "cadhost/host/session.h"
#include "cadhost/plot/plotter.h"
#include "cadhost/window/host_window.h"
#include "cadhost/window/window_ui.h"

#include "platform/paths.h"
#include "platform/session_signals.h"

#include <QApplication>
#include <QLineEdit>

#include <cstdio>
#include <cstdlib>
#include <cstring>

namespace {

int Usage()
{
    std::fputs("usage: cadhost [--load MODULE]... [--loaded MARK] [--script FILE] [--window] [DRAWING]\n", stderr);
    return 2;
}

// The host in its window, until the window is closed or QUIT is typed.
int RunWindow(int argc, char** argv, const cad::HostOptions& options)
{
    QApplication app(argc, argv);
    cad::HostSession session(nullptr, cad::PlotToFile);
    cad::HostWindow window(session.Ed());
    session.Ed().SetDisplay(&window);
    cad::WindowUI ui(session.Ed(), &window);
    session.SetUserInterface(&ui);
    window.show();
    // Typing goes to the command line from the start, with or without a window manager to hand
    // the window the keyboard.
    window.activateWindow();
    window.CommandInput()->setFocus();
    session.Start(options);
    window.RebuildCommandMenus();
    // A logout or a closed terminal keeps the unsaved drawing in a recovery copy.
    window.WatchSessionEnd([&session](int signal) { session.EndUnanswered(signal); });
    const int status = session.Run(window);
    session.SetUserInterface(nullptr);
    session.Ed().SetDisplay(nullptr);
    return status;
}

} // namespace

int main(int argc, char** argv)
{
    cad::HostOptions options;
    std::filesystem::path script;
    bool window = false;
    for (int i = 1; i < argc; ++i) {
        if (std::strcmp(argv[i], "--load") == 0 && i + 1 < argc)
            options.modules.push_back(argv[++i]);
        else if (std::strcmp(argv[i], "--script") == 0 && i + 1 < argc)
            script = argv[++i];
        else if (std::strcmp(argv[i], "--window") == 0)
            window = true;
        else if (std::strcmp(argv[i], "--loaded") == 0 && i + 1 < argc)
            options.loadFileRead = argv[++i];
        else if (argv[i][0] == '-')
            return Usage();
        else if (options.drawing.empty())
            options.drawing = argv[i];
        else
            return Usage();
    }
    options.loadFile = GetProgramFolder() / "Acad.rx";
    options.rootLoadFile = GetConfigRoot() / "Acad.rx";
    options.strict = !script.empty();
    options.askToSave = script.empty();
    if (script.empty() && (window || std::getenv("DISPLAY") || std::getenv("WAYLAND_DISPLAY")))
        return RunWindow(argc, argv, options);

    cad::ScriptInput scriptInput;
    cad::TerminalInput terminal;
    std::string error;
    if (!script.empty() && !scriptInput.Load(script, &error)) {
        std::fprintf(stderr, "%s\n", error.c_str());
        return 1;
    }
    // Without a window the transcript goes to the terminal as it is written.
    struct Echo : cad::IDisplay {
        void Regenerate() override {}
        void SetView(const cad::Extents&) override {}
        void Highlight(const std::vector<cad::Handle>&, bool) override {}
        void ShowDrag(const std::vector<cad::Handle>&, const cad::Matrix4&) override {}
        void SetTitle(const std::string& title) override { std::printf("Title: %s\n", title.c_str()); }
        void Print(const std::string& text) override { std::printf("%s\n", text.c_str()); }
    } echo;
    cad::HostSession session(&echo, cad::PlotToFile);
    // A person's terminal session keeps the unsaved drawing in a recovery copy when the session
    // ends under it (a logout, the terminal closed); a script ends as it always did.
    if (script.empty())
        terminal.WatchSignals(CatchSessionEndSignals(), [&session](int signal) { session.EndUnanswered(signal); });
    const bool started = session.Start(options);
    if (!started && options.strict)
        return 1;
    int status = session.Run(script.empty() ? static_cast<cad::IInputSource&>(terminal) : scriptInput);
    if (status == 0 && !script.empty() && scriptInput.LinesLeft() > 0) {
        std::printf("%zu lines of the script were not taken.\n", scriptInput.LinesLeft());
        status = 1;
    }
    std::fflush(stdout);
    return status;
}
