// -PLOT: the command-line plot. Its questions, in order, each with a default taken by Enter:
// detailed configuration (Yes); then layout, device (PDF or PNG), paper size, paper units,
// orientation and upside down; the plot area (Extents or Window with its two corners); then plot
// scale, offset, plot styles, style table, lineweights, lineweight scaling, the output file,
// saving the page setup and proceeding. A plug-in answers them by position.
#include "cadhost/commands/registration.h"

namespace cad {

namespace {

Plotter g_plotter;
int g_plots = 0;

bool AskDefault(Editor& ed, const std::string& prompt)
{
    std::string ignored;
    return ed.GetString(prompt, ignored) == RTNORM;
}

int Plot(Editor& ed)
{
    std::string detailed;
    if (ed.GetKeyword("Detailed plot configuration? [Yes/No] <No>: ", "Yes No", detailed) == RTCAN)
        return RTCAN;
    std::string device = "PDF";
    if (detailed == "Yes") {
        std::string answer;
        if (!AskDefault(ed, "Enter a layout name or [?] <Model>: "))
            return RTCAN;
        if (ed.GetString("Enter an output device name [PDF/PNG] <PDF>: ", answer) != RTNORM)
            return RTCAN;
        if (!answer.empty())
            device = answer;
        for (const char* prompt : { "Enter paper size <A3>: ", "Enter paper units [Inches/Millimeters] <Millimeters>: ",
                 "Enter drawing orientation [Portrait/Landscape] <Landscape>: ", "Plot upside down? [Yes/No] <No>: " })
            if (!AskDefault(ed, prompt))
                return RTCAN;
    }
    std::string area;
    const int status = ed.GetKeyword("Enter plot area [Extents/Window] <Extents>: ", "Extents Window", area);
    if (status == RTCAN)
        return RTCAN;
    Extents window = ed.Db().UpdateExtents();
    if (area == "Window") {
        Point3 a, b;
        if (ed.GetPoint("Enter lower left corner of window: ", a) != RTNORM
            || ed.GetCorner("Enter upper right corner of window: ", a, b) != RTNORM)
            return RTCAN;
        window = {};
        window.Add(a);
        window.Add(b);
    }
    const std::string stem = ed.DrawingPath().empty() ? "Drawing1"
                                                     : std::filesystem::path(ed.DrawingPath()).replace_extension().string();
    const bool png = SameName(device, "PNG");
    std::string file = stem + "-Model-" + std::to_string(++g_plots) + (png ? ".png" : ".pdf");
    if (detailed == "Yes")
        for (const char* prompt : { "Enter plot scale or [Fit] <Fit>: ", "Enter plot offset (x,y) or [Center] <Center>: ",
                 "Plot with plot styles? [Yes/No] <Yes>: ", "Enter plot style table name or [?] (enter . for none) <>: ",
                 "Plot with lineweights? [Yes/No] <Yes>: ", "Scale lineweights with plot scale? [Yes/No] <No>: " })
            if (!AskDefault(ed, prompt))
                return RTCAN;
    std::string answer;
    if (ed.GetString("Enter file name for plot <" + file + ">: ", answer) != RTNORM)
        return RTCAN;
    if (!answer.empty())
        file = answer;
    std::string proceed;
    if (detailed == "Yes" && !AskDefault(ed, "Save changes to page setup? [Yes/No] <N>: "))
        return RTCAN;
    if (ed.GetKeyword("Proceed with plot [Yes/No] <Y>: ", "Yes No", proceed) == RTCAN)
        return RTCAN;
    if (proceed == "No")
        return RTNORM;
    if (window.IsEmpty()) {
        ed.Print("Nothing to plot.\n");
        return RTERROR;
    }
    std::string error = "this host has no plotter";
    if (!g_plotter || !g_plotter(ed.Db(), window, file, &error)) {
        ed.Print("The plot was not written: " + error + "\n");
        return RTERROR;
    }
    ed.Print("Plot written to " + file + "\n");
    return RTNORM;
}

} // namespace

void RegisterPlotCommand(Editor& editor, Plotter plotter)
{
    g_plotter = std::move(plotter);
    editor.AddCommand(kHostGroup, "-PLOT", kNoUndoStep, Plot);
    editor.AddCommand(kHostGroup, "PLOT", kNoUndoStep, Plot);
}

void RegisterHostCommands(Editor& editor, HostHooks hooks)
{
    RegisterViewCommands(editor);
    RegisterLayerCommand(editor);
    RegisterSettingCommands(editor);
    RegisterEditCommands(editor);
    RegisterBoundaryCommand(editor);
    RegisterFileCommands(editor, std::move(hooks.drawingLoaded));
    RegisterPlotCommand(editor, std::move(hooks.plotter));
}

} // namespace cad
