// cadhost: the CAD host without a window. "cadhost [--load MODULE]... [--script FILE] [DRAWING]"
// loads the modules named in "Acad.rx" beside it and those given, opens the drawing, and reads
// commands from the terminal or, with --script, one input a line from the file. "--loaded MARK"
// makes the file MARK once "Acad.rx" was read, so whoever wrote it knows it may remove it.
#include "cadhost/host/inputs.h"
#include "cadhost/host/session.h"
#include "cadhost/plot/plotter.h"

#include "platform/paths.h"

#include <cstdio>
#include <cstring>

namespace {

int Usage()
{
    std::fputs("usage: cadhost [--load MODULE]... [--loaded MARK] [--script FILE] [DRAWING]\n", stderr);
    return 2;
}

} // namespace

int main(int argc, char** argv)
{
    cad::HostOptions options;
    std::filesystem::path script;
    for (int i = 1; i < argc; ++i) {
        if (std::strcmp(argv[i], "--load") == 0 && i + 1 < argc)
            options.modules.push_back(argv[++i]);
        else if (std::strcmp(argv[i], "--script") == 0 && i + 1 < argc)
            script = argv[++i];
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
    options.strict = !script.empty();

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
