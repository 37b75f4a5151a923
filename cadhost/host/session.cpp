// A run of the host.
#include "cadhost/host/session.h"

#include <fstream>

namespace cad {

HostSession::HostSession(IDisplay* display, Plotter plotter)
    : m_ui(m_editor)
{
    m_editor.SetDisplay(display);
    RegisterHostCommands(m_editor, { [this] { m_plugins.DrawingLoaded(); }, std::move(plotter) });
    m_previousUI = SetUI(&m_ui);
}

HostSession::~HostSession()
{
    m_plugins.UnloadAll();
    SetUI(m_previousUI);
}

bool HostSession::Start(const HostOptions& options)
{
    m_editor.SetStrict(options.strict);
    m_editor.SetAsksToSave(options.askToSave);
    // A script would take the question's answer from its lines: only a person is offered the
    // recovery copy of the last session.
    m_person = m_offerRecovery = options.askToSave;
    bool ok = true;
    std::vector<std::string> errors;
    std::vector<std::string> listed;
    for (const std::filesystem::path& file : { options.loadFile, options.rootLoadFile }) {
        if (file.empty())
            continue;
        for (std::string& module : PluginHost::ReadLoadFile(file))
            listed.push_back(std::move(module)); // a module named twice is loaded once
    }
    // Whoever wrote the load file may remove it now.
    if (!options.loadFileRead.empty())
        std::ofstream(options.loadFileRead) << "read\n";
    m_plugins.LoadAll(listed, errors);
    for (const auto& module : options.modules) {
        std::string error;
        if (!m_plugins.Load(module, &error))
            errors.push_back(error);
    }
    for (const std::string& error : errors) {
        m_editor.Print(error + "\n");
        ok = false;
    }
    if (!options.drawing.empty() && !OpenDrawing(m_editor, options.drawing))
        ok = false;
    m_plugins.DrawingLoaded();
    // What the plug-ins set up in a drawing they were given is no change of the user's.
    m_editor.NoteDrawingSaved();
    return ok;
}

int HostSession::Run(IInputSource& input)
{
    m_editor.SetInput(&input);
    if (m_offerRecovery) {
        m_offerRecovery = false;
        OfferRecoveryCopies();
    }
    while (!m_editor.QuitRequested() && m_editor.Failure().empty()) {
        InputEvent event = m_editor.NextInput("Command: ");
        if (event.kind == InputEvent::End) {
            // The terminal gone (or closed with Ctrl+D) under a person: nobody can be asked.
            if (m_person && !m_editor.QuitRequested())
                KeepUnsavedWork();
            break;
        }
        if (event.kind != InputEvent::Line || event.text.empty())
            continue;
        m_editor.RunCommandLine(event.text);
    }
    m_editor.SetInput(nullptr);
    if (!m_editor.Failure().empty()) {
        m_editor.Print("The run stopped: " + m_editor.Failure() + "\n");
        return 1;
    }
    return 0;
}

} // namespace cad
