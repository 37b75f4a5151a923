// The host's main window: the drawing canvas, the command line dock, the File menu and a menu of
// each plug-in's commands. It is the editor's display and its input source: the editor asks for
// the next input and the window runs its event loop until the user types, clicks or presses Esc.
#pragma once

#include "cadhost/sdk/cad_editor.h"

#include <QMainWindow>

#include <deque>
#include <functional>
#include <optional>

class QEventLoop;
class QLabel;
class QLineEdit;
class QMenu;
class QPlainTextEdit;

namespace cad {

class DrawingCanvas;

class HostWindow : public QMainWindow, public IDisplay, public IInputSource {
public:
    explicit HostWindow(Editor& editor, QWidget* parent = nullptr);
    ~HostWindow() override;

    DrawingCanvas* Canvas() const { return m_canvas; }
    QLineEdit* CommandInput() const { return m_input; }
    QPlainTextEdit* History() const { return m_history; }
    QLabel* PromptLabel() const { return m_prompt; }
    // The prompt the editor waits at ("" while a command runs without asking).
    const std::string& Prompt() const { return m_waitingPrompt; }
    bool Waiting() const { return m_waiting; }
    bool HasQueuedInput() const { return !m_queue.empty(); }

    // Fills a menu for every command group but the host's, in registration order ("VEK-MENU"
    // for the drawing plug-in). Called after the plug-ins loaded.
    void RebuildCommandMenus();
    // Runs a command as if its name were typed (a running command is cancelled first).
    void RunCommand(const std::string& name, const std::vector<std::string>& answers = {});
    // The recent drawings, newest first (kept in the settings store).
    std::vector<std::string> RecentFiles() const;
    void AddRecentFile(const std::string& path);

    // SIGTERM and SIGHUP from now on run onSignal at the event loop's next turn (whatever window
    // is open), then end the input; the window gives them back their default action when it goes.
    void WatchSessionEnd(std::function<void(int signal)> onSignal);
    // Ends the input: the editor's wait returns the end of the input.
    void EndInput();

    // Tests: called (through the event loop) whenever the window starts waiting for input.
    void SetWaitHook(std::function<void(const std::string& prompt)> hook) { m_waitHook = std::move(hook); }

    // ---- IDisplay
    void Regenerate() override;
    void SetView(const Extents& window) override;
    void Highlight(const std::vector<Handle>& entities, bool on) override;
    void ShowDrag(const std::vector<Handle>& entities, const Matrix4& transform) override;
    void SetTitle(const std::string& title) override;
    void Print(const std::string& text) override;
    void ShowRubber(Rubber kind, Point3 base) override;

    // ---- IInputSource
    InputEvent Next(const std::string& prompt, bool tracking) override;

protected:
    void closeEvent(QCloseEvent* event) override;
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    void BuildMenus();
    void RefreshRecentMenu();
    void Queue(InputEvent event);
    void OnClicked(Point3 point, Qt::MouseButton button);
    void OnMoved(Point3 point);
    void OnLineEntered();
    void OnEscape();
    bool AtCommandPrompt() const;
    Point3 Snapped(Point3 point) const;
    void UpdateAperture();
    void OpenDrawing();
    void SaveDrawingAs();
    void PlotToPdf();

    Editor& m_editor;
    DrawingCanvas* m_canvas = nullptr;
    QPlainTextEdit* m_history = nullptr;
    QLabel* m_prompt = nullptr;
    QLineEdit* m_input = nullptr;
    QMenu* m_recentMenu = nullptr;
    std::vector<QMenu*> m_commandMenus;
    std::deque<InputEvent> m_queue;
    std::vector<std::string> m_typed; // input history, oldest first
    std::size_t m_typedAt = 0;
    std::string m_waitingPrompt;
    bool m_waiting = false;
    bool m_tracking = false;
    bool m_closed = false;
    bool m_watchingSignals = false;
    std::optional<Point3> m_windowFrom; // first corner of a selection window at the command prompt
    std::function<void(const std::string&)> m_waitHook;
    QEventLoop* m_loop = nullptr;           // the loop Next() waits in
    const Database* m_shownDrawing = nullptr;
    std::string m_shownPath;
};

} // namespace cad
