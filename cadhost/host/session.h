// One run of the host: the editor with the host commands, the plug-ins, the UI seam on the
// command line, the start-up drawing, and the command loop over an input source.
#pragma once

#include "cadhost/commands/host_commands.h"
#include "cadhost/host/host_ui.h"
#include "cadhost/host/plugins.h"

#include <filesystem>
#include <functional>
#include <string>
#include <vector>

namespace cad {

struct HostOptions {
    std::filesystem::path loadFile;             // "Acad.rx" beside the host; empty: none
    std::filesystem::path rootLoadFile;         // "Acad.rx" under the configuration root (Vek's F8 writes it there); empty: none
    std::filesystem::path loadFileRead;         // made once the load file was read (--loaded)
    std::vector<std::filesystem::path> modules; // --load
    std::filesystem::path drawing;              // opened at the start
    bool strict = false;                        // a script: wrong input fails the run
    bool askToSave = false;                     // a person is there: a changed drawing is not dropped unasked
};

class HostSession {
public:
    explicit HostSession(IDisplay* display = nullptr, Plotter plotter = {});
    ~HostSession();
    Editor& Ed() { return m_editor; }
    PluginHost& Plugins() { return m_plugins; }
    // The UI seam the plug-ins talk to: the command line's unless a window gives its own.
    void SetUserInterface(IUserInterface* ui) { SetUI(ui ? ui : &m_ui); }
    // Loads the plug-ins and the drawing; false (with the messages printed) when one of them
    // failed. A failed start-up drawing leaves a new one.
    bool Start(const HostOptions& options);
    // Reads commands until QUIT or the end of the input. The run's status: 0 when all went well,
    // else 1 with the message printed. A person's first run offers the recovery copies the last
    // session ends left; the input ending under a person keeps a changed drawing in one.
    int Run(IInputSource& input);

    // The end of a session that nobody answers (SIGTERM, SIGHUP): a changed drawing is written
    // to a recovery copy of its own under the configuration root (beside the drawing, or in the
    // user's temporary folder, where the root cannot take it), said on the command line and noted
    // for the next start to offer; then the end function runs (by default the process exits).
    void EndUnanswered(int signal);
    void SetEndFunction(std::function<void(int signal)> end) { m_end = std::move(end); }
    // The recovery copy this session wrote; empty when none.
    const std::filesystem::path& LastRecoveryCopy() const { return m_recoveryCopy; }

private:
    // Writes a changed drawing to its recovery copy and notes it; false when there was nothing
    // to keep or it could not be written anywhere (said).
    bool KeepUnsavedWork();
    void OfferRecoveryCopies();

    Editor m_editor;
    PluginHost m_plugins;
    HostUI m_ui;
    IUserInterface* m_previousUI = nullptr;
    bool m_person = false;        // a person runs the host (no script)
    bool m_offerRecovery = false;
    std::filesystem::path m_recoveryCopy;
    std::function<void(int)> m_end;
};

} // namespace cad
