// The host window as the editor's display and input: events from the command line, the canvas
// and the menus are queued, and Next() runs the event loop until one is there.
#include "cadhost/window/host_window.h"

#include "cadhost/commands/registration.h"
#include "cadhost/window/drawing_canvas.h"
#include "cadhost/window/window_ui.h"

#include "platform/session_signals.h"
#include "platform/settings.h"

#include <QCloseEvent>
#include <QDockWidget>
#include <QEventLoop>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QMenuBar>
#include <QPlainTextEdit>
#include <QScrollBar>
#include <QSocketNotifier>
#include <QTimer>
#include <QVBoxLayout>

#include <algorithm>

namespace cad {

namespace {

// Turns Qt's event-driven input into a blocking call: clicks, cursor moves, Esc and typed lines
// become events in one queue, and Next() spins a nested event loop until it can hand one to the
// editor. Menu commands take the same road as typing, because RunCommand() queues the name and its
// answers as lines. The prompt text doubles as state: while Next() waits at exactly this string,
// trailing space included, clicks build the pick-first selection; at another prompt they are
// queued as picks. Display calls go on to the canvas, whose scale also sets the editor's aperture.
constexpr const char* kCommandPrompt = "Command: ";
constexpr int kRecentCount = 4;
constexpr double kPickBoxPixels = 5.0;

} // namespace

HostWindow::HostWindow(Editor& editor, QWidget* parent)
    : QMainWindow(parent)
    , m_editor(editor)
{
    // A callback rather than a reference, because Db() can return another database once a drawing
    // is opened.
    m_canvas = new DrawingCanvas([this]() -> const Database& { return m_editor.Db(); }, this);
    setCentralWidget(m_canvas);
    m_canvas->onClicked = [this](Point3 point, Qt::MouseButton button) { OnClicked(point, button); };
    m_canvas->onMoved = [this](Point3 point) { OnMoved(point); };
    m_canvas->onKey = [this](QKeyEvent* event) {
        // Typing over the drawing goes to the command line, as in any CAD program.
        if (event->key() == Qt::Key_Escape) {
            OnEscape();
        } else if (event->key() == Qt::Key_Return || event->key() == Qt::Key_Enter) {
            OnLineEntered();
        } else if (!event->text().isEmpty() && !(event->modifiers() & (Qt::ControlModifier | Qt::AltModifier))) {
            // The focus moves first, so the next keys reach the input field directly; this key was
            // delivered to the canvas and has to be inserted by hand.
            m_input->setFocus();
            m_input->insert(event->text());
        } else {
            event->ignore(); // menu keys and shortcuts are the window's
        }
    };

    auto* dock = new QDockWidget(tr("Command line"), this);
    dock->setObjectName("commandLine");
    // Without DockWidgetClosable the dock has no close button, so the user cannot close the
    // command line away.
    dock->setFeatures(QDockWidget::DockWidgetMovable | QDockWidget::DockWidgetFloatable);
    auto* panel = new QWidget(dock);
    auto* layout = new QVBoxLayout(panel);
    layout->setContentsMargins(2, 2, 2, 2);
    m_history = new QPlainTextEdit(panel);
    m_history->setReadOnly(true);
    m_history->setMaximumBlockCount(2000);
    // Clicking the history leaves the keyboard focus where it was.
    m_history->setFocusPolicy(Qt::NoFocus);
    auto* row = new QHBoxLayout();
    m_prompt = new QLabel(panel);
    m_input = new QLineEdit(panel);
    m_input->setObjectName("commandInput");
    // Lets eventFilter() see Esc, Up and Down before the line edit does.
    m_input->installEventFilter(this);
    row->addWidget(m_prompt);
    row->addWidget(m_input, 1);
    layout->addWidget(m_history, 1);
    layout->addLayout(row);
    dock->setWidget(panel);
    addDockWidget(Qt::BottomDockWidgetArea, dock);
    connect(m_input, &QLineEdit::returnPressed, this, &HostWindow::OnLineEntered);

    BuildMenus();
    setWindowTitle(kHostName);
    resize(1280, 860);
}

HostWindow::~HostWindow()
{
    // Set only when WatchSessionEnd() got its pipe, so handlers that were not installed are not
    // released.
    if (m_watchingSignals)
        ReleaseSessionEndSignals();
}

namespace {

// The menu owns the action and is also the context of the connection, so the handler goes when the
// menu does.
QAction* AddItem(QMenu* menu, const QString& text, const char* name, std::function<void()> run,
    const QKeySequence& key = QKeySequence())
{
    QAction* action = menu->addAction(text);
    action->setObjectName(name);
    action->setShortcut(key);
    QObject::connect(action, &QAction::triggered, menu, [run = std::move(run)] { run(); });
    return action;
}

} // namespace

void HostWindow::BuildMenus()
{
    QMenu* file = menuBar()->addMenu(tr("&File"));
    file->setObjectName("fileMenu");
    AddItem(file, tr("&Open..."), "open", [this] { OpenDrawing(); }, QKeySequence::Open);
    AddItem(file, tr("&Save"), "save", [this] { RunCommand("QSAVE"); }, QKeySequence::Save);
    AddItem(file, tr("Save &As..."), "saveAs", [this] { SaveDrawingAs(); });
    AddItem(file, tr("&Plot to PDF..."), "plot", [this] { PlotToPdf(); });
    m_recentMenu = file->addMenu(tr("Recent &Files"));
    file->addSeparator();
    // Ends in closeEvent(), so a changed drawing is asked about here as well.
    AddItem(file, tr("E&xit"), "exit", [this] { close(); });
    QMenu* view = menuBar()->addMenu(tr("&View"));
    // Acts on the canvas at once, without the queue, so unlike the items below it does not cancel
    // a running command.
    AddItem(view, tr("Zoom &Extents"), "zoomExtents", [this] { m_canvas->ZoomExtents(); });
    AddItem(view, tr("Zoom &Window"), "zoomWindow", [this] { RunCommand("ZOOM", { "W" }); });
    AddItem(view, tr("Zoom &Previous"), "zoomPrevious", [this] { RunCommand("ZOOM", { "P" }); });
    AddItem(view, tr("&Regenerate"), "regen", [this] { RunCommand("REGEN"); });
    RefreshRecentMenu();
}

// A new menu starts wherever the group name changes, so a group's commands have to be adjacent in
// CommandList(): groups A, A, B, A would give three menus, two of them called A.
void HostWindow::RebuildCommandMenus()
{
    for (QMenu* menu : m_commandMenus)
        delete menu->menuAction();
    m_commandMenus.clear();
    QMenu* menu = nullptr;
    std::string group;
    for (const auto& [g, name] : m_editor.CommandList()) {
        if (g == kHostGroup)
            continue;
        if (!menu || g != group) {
            menu = menuBar()->addMenu(QString::fromStdString(g));
            menu->setObjectName(QString::fromStdString(g));
            m_commandMenus.push_back(menu);
            group = g;
        }
        // A lambda cannot capture a structured binding before C++20, hence this named copy.
        const std::string command = name;
        AddItem(menu, QString::fromStdString(name), "", [this, command] { RunCommand(command); });
    }
}

// Only queues and returns; the command starts when the editor takes the line through Next().
// During another command, "ZOOM" with the answer "W" becomes Cancel, Line "ZOOM", Line "W". The
// answers are queued before their questions are asked, so they must stand in the order the command
// asks.
void HostWindow::RunCommand(const std::string& name, const std::vector<std::string>& answers)
{
    if (!AtCommandPrompt())
        Queue({ InputEvent::Cancel, {}, {} });
    Queue({ InputEvent::Line, name, {} });
    for (const std::string& answer : answers)
        Queue({ InputEvent::Line, answer, {} });
}

// Empty slots are skipped, so the list may be shorter than kRecentCount and a position in it need
// not match the slot number.
std::vector<std::string> HostWindow::RecentFiles() const
{
    std::vector<std::string> files;
    for (int i = 1; i <= kRecentCount; ++i) {
        const CString path = GetProfileString("CadHost Recent", CString("File") + CString(std::to_string(i)));
        if (!path.IsEmpty())
            files.push_back(path.Str());
    }
    return files;
}

void HostWindow::AddRecentFile(const std::string& path)
{
    std::vector<std::string> files = RecentFiles();
    // Erasing before inserting moves a known path to the front instead of listing it twice: a, b,
    // c, d with c added becomes c, a, b, d; with a new e it becomes e, a, b, c.
    files.erase(std::remove(files.begin(), files.end(), path), files.end());
    files.insert(files.begin(), path);
    files.resize(std::min<std::size_t>(files.size(), kRecentCount));
    // Writes all the slots, the unused ones as empty strings, so no older path stays behind in
    // them.
    for (int i = 1; i <= kRecentCount; ++i)
        WriteProfileString("CadHost Recent", CString("File") + CString(std::to_string(i)),
            i <= static_cast<int>(files.size()) ? CString(files[static_cast<std::size_t>(i - 1)]) : CString());
    RefreshRecentMenu();
}

void HostWindow::RefreshRecentMenu()
{
    m_recentMenu->clear();
    const auto files = RecentFiles();
    int n = 0;
    for (const std::string& path : files) {
        // The path is filled in last, so a "%1" inside it is not taken for a placeholder. The "&"
        // makes the number the item's access key.
        AddItem(m_recentMenu, QString("&%1 %2").arg(++n).arg(QString::fromStdString(path)), "",
            [this, path] { RunCommand("OPEN", { path }); });
    }
    m_recentMenu->setEnabled(!files.empty());
}

void HostWindow::OpenDrawing()
{
    const QString path
        = ChooseFileInWindow(this, true, tr("Open drawing"), QString(), tr("Drawings (*.dxf *.dwg);;All files (*)"));
    if (!path.isEmpty())
        RunCommand("OPEN", { path.toStdString() });
}

void HostWindow::SaveDrawingAs()
{
    const QString path = ChooseFileInWindow(
        this, false, tr("Save drawing as"), QString::fromStdString(m_editor.DrawingPath()), tr("Drawings (*.dxf)"));
    if (!path.isEmpty())
        RunCommand("SAVEAS", { path.toStdString() });
}

void HostWindow::PlotToPdf()
{
    const QString path = ChooseFileInWindow(this, false, tr("Plot to PDF"), QString(), tr("PDF files (*.pdf)"));
    // The answers follow the order of -PLOT's questions; a change to those questions has to be
    // matched here.
    if (!path.isEmpty())
        RunCommand("-PLOT", { "No", "Extents", path.toStdString(), "Yes" });
}

// ---- IDisplay

void HostWindow::Regenerate() { m_canvas->Regenerate(); }

void HostWindow::SetView(const Extents& window)
{
    // Showing the box changes the scale, so the aperture has to be worked out after it.
    m_canvas->ShowWindow(window);
    UpdateAperture();
}

void HostWindow::Highlight(const std::vector<Handle>& entities, bool on) { m_canvas->SetHighlight(entities, on); }

void HostWindow::ShowDrag(const std::vector<Handle>& entities, const Matrix4& transform)
{
    m_canvas->SetDrag(entities, transform);
}

void HostWindow::ShowRubber(Rubber kind, Point3 base) { m_canvas->SetRubber(kind, base); }

void HostWindow::SetTitle(const std::string& title) { setWindowTitle(QString::fromStdString(title)); }

void HostWindow::Print(const std::string& text)
{
    m_history->appendPlainText(QString::fromStdString(text));
    // Scrolls to the newest text even when the user had scrolled back, which appending alone would
    // not do.
    m_history->verticalScrollBar()->setValue(m_history->verticalScrollBar()->maximum());
}

// ---- IInputSource

InputEvent HostWindow::Next(const std::string& prompt, bool tracking)
{
    // An empty prompt keeps the previous one, for the label as well as for AtCommandPrompt().
    m_waitingPrompt = prompt.empty() ? m_waitingPrompt : prompt;
    if (&m_editor.Db() != m_shownDrawing) {
        // Another drawing was opened: show it whole.
        m_shownDrawing = &m_editor.Db();
        m_canvas->ZoomExtents();
    }
    // A drawing opened or saved under a name joins the recent files.
    if (!m_editor.DrawingPath().empty() && m_editor.DrawingPath() != m_shownPath) {
        // Remembered so that the settings and the menu are rewritten when the path changes, not at
        // every wait.
        m_shownPath = m_editor.DrawingPath();
        AddRecentFile(m_shownPath);
    }
    m_tracking = tracking;
    m_prompt->setText(QString::fromStdString(m_waitingPrompt));
    // A selection window opened at the command prompt ends when a command starts.
    if (m_windowFrom && m_waitingPrompt != kCommandPrompt) {
        m_windowFrom.reset();
        m_canvas->SetRubber(Rubber::None);
    }
    m_waiting = true;
    UpdateAperture();
    // Posted rather than called, so the hook runs inside the loop below, when its input can wake
    // the wait. With input already queued there is no wait to report.
    if (m_waitHook && m_queue.empty())
        QTimer::singleShot(0, this, [this, p = m_waitingPrompt] {
            // The hook may have been cleared between posting and running.
            if (m_waitHook)
                m_waitHook(p);
        });
    // The condition is tested again after each loop, so a loop that ends with nothing queued
    // starts another wait. m_loop is set only while the local loop exists, which keeps Queue() and
    // EndInput() from quitting a destroyed one.
    while (m_queue.empty() && !m_closed) {
        QEventLoop loop;
        m_loop = &loop;
        loop.exec();
        m_loop = nullptr;
    }
    m_waiting = false;
    // Input queued before the close is still handed out first. After that every call returns End,
    // since m_closed is never reset.
    if (m_queue.empty())
        return { InputEvent::End, {}, {} };
    InputEvent event = m_queue.front();
    m_queue.pop_front();
    return event;
}

void HostWindow::Queue(InputEvent event)
{
    // Cursor moves only matter while tracked, and only the last one.
    if (event.kind == InputEvent::Move) {
        if (!m_tracking)
            return;
        // Only a move at the very end is replaced, which keeps the order around picks: Pick, Move
        // A, then Move B leaves Pick, Move B. The loop needs no second wake-up, as the replaced
        // move already gave one.
        if (!m_queue.empty() && m_queue.back().kind == InputEvent::Move) {
            m_queue.back() = event;
            return;
        }
    }
    m_queue.push_back(std::move(event));
    if (m_loop)
        m_loop->quit();
}

// Both tests are needed: m_waitingPrompt keeps its text after Next() returns, so m_waiting tells a
// command at work from an idle prompt.
bool HostWindow::AtCommandPrompt() const { return m_waiting && m_waitingPrompt == kCommandPrompt; }

// Pixels divided by pixels per drawing unit gives drawing units: at a scale of 20 the aperture is
// 0.25. It goes stale with each zoom, so it is refreshed before picks and waits.
void HostWindow::UpdateAperture() { m_editor.SetAperture(kPickBoxPixels / m_canvas->Scale()); }

Point3 HostWindow::Snapped(Point3 point) const
{
    // Points snap to POINT entities, and to the running snaps the drawing has set.
    std::string modes = "nod";
    // A set of bits, of which three are used here: 5 (1 + 4) gives "nod,end,cen". The other bits
    // are ignored.
    const int osmode = m_editor.Db().Header().osmode;
    if (osmode & 1)
        modes += ",end";
    if (osmode & 2)
        modes += ",mid";
    if (osmode & 4)
        modes += ",cen";
    Point3 snapped;
    return m_editor.Osnap(point, modes, snapped) ? snapped : point;
}

void HostWindow::OnClicked(Point3 point, Qt::MouseButton button)
{
    if (button == Qt::RightButton) {
        // The right button is Enter.
        Queue({ InputEvent::Line, {}, {} });
        return;
    }
    UpdateAperture();
    if (AtCommandPrompt()) {
        // Pick-first: entities picked before a command, one by one or by a window.
        SelectionSet& pickFirst = m_editor.PickFirst();
        if (m_windowFrom) {
            SelectionSet found;
            // Copied out first, because reset() destroys the stored corner.
            const Point3 from = *m_windowFrom;
            m_windowFrom.reset();
            m_canvas->SetRubber(Rubber::None);
            // The direction chooses the mode: from x = 10 to x = 4 is "C", from 4 to 10 is "W",
            // and equal x counts as "W".
            m_editor.Select(point.x >= from.x ? "W" : "C", { from, point }, {}, found);
            for (Handle h : found.Items())
                pickFirst.Add(h);
            m_canvas->SetHighlight(found.Items(), true);
            return;
        }
        // A null handle means nothing lies under the cursor, and the click becomes the first
        // corner of a selection window.
        if (Handle h = m_editor.PickAt(point)) {
            pickFirst.Add(h);
            m_canvas->SetHighlight({ h }, true);
        } else {
            m_windowFrom = point;
            m_canvas->SetRubber(Rubber::Selection, point);
        }
        return;
    }
    // No prompt is open for this pick to answer, so it is dropped; the right button's Enter above
    // is queued even then.
    if (!m_waiting)
        return;
    // Picks of entities are not snapped: the pick box finds what lies under the cursor.
    const bool selecting = m_waitingPrompt.find("Select objects") != std::string::npos;
    // The choice rests on the prompt's wording: a selection prompt without "Select objects" would
    // get a snapped point.
    Queue({ InputEvent::Pick, {}, selecting ? point : Snapped(point) });
}

void HostWindow::OnMoved(Point3 point)
{
    // Queue() makes the same test; making it here first spares the snap search for moves that
    // would be dropped.
    if (m_tracking)
        Queue({ InputEvent::Move, {}, Snapped(point) });
}

void HostWindow::OnLineEntered()
{
    const std::string text = m_input->text().trimmed().toStdString();
    m_input->clear();
    if (!text.empty()) {
        m_typed.push_back(text);
        // One past the newest line, so the first Up brings that line back.
        m_typedAt = m_typed.size();
    }
    // An empty line is queued too: it is a plain Enter, as from the right button.
    Queue({ InputEvent::Line, text, {} });
}

void HostWindow::OnEscape()
{
    m_input->clear();
    if (m_windowFrom) {
        m_windowFrom.reset();
        m_canvas->SetRubber(Rubber::None);
    }
    // At the command prompt there is no command to cancel, so Esc drops the pick-first selection
    // and queues nothing.
    if (AtCommandPrompt()) {
        m_editor.PickFirst().Clear();
        m_canvas->ClearHighlight();
        return;
    }
    Queue({ InputEvent::Cancel, {}, {} });
}

bool HostWindow::eventFilter(QObject* watched, QEvent* event)
{
    if (watched == m_input && event->type() == QEvent::KeyPress) {
        auto* key = static_cast<QKeyEvent*>(event);
        if (key->key() == Qt::Key_Escape) {
            OnEscape();
            return true;
        }
        // Up and Down walk the lines typed before.
        if ((key->key() == Qt::Key_Up || key->key() == Qt::Key_Down) && !m_typed.empty()) {
            if (key->key() == Qt::Key_Up && m_typedAt > 0)
                --m_typedAt;
            else if (key->key() == Qt::Key_Down && m_typedAt < m_typed.size())
                ++m_typedAt;
            // m_typedAt runs from 0 to m_typed.size(), the last standing for an empty field. With
            // three lines typed it starts at 3: Up shows the line at index 2, and Down returns to
            // 3 and clears the field.
            m_input->setText(m_typedAt < m_typed.size() ? QString::fromStdString(m_typed[m_typedAt]) : QString());
            return true;
        }
    }
    return QMainWindow::eventFilter(watched, event);
}

void HostWindow::WatchSessionEnd(std::function<void(int signal)> onSignal)
{
    const int pipe = CatchSessionEndSignals();
    if (pipe < 0)
        return;
    m_watchingSignals = true;
    // The notifier turns data on the pipe into an event of the Qt loop, so onSignal runs as
    // ordinary code and not inside a signal handler.
    auto* notifier = new QSocketNotifier(pipe, QSocketNotifier::Read, this);
    connect(notifier, &QSocketNotifier::activated, this, [this, onSignal = std::move(onSignal)] {
        // More than one signal may have come before this turn of the loop; zero means none is
        // left.
        while (const int signal = TakeSessionEndSignal()) {
            onSignal(signal);
            EndInput();
        }
    });
}

void HostWindow::EndInput()
{
    // The flag comes with the quit because Next() would otherwise start another loop. Outside a
    // wait m_loop is null, and the flag ends the next one.
    m_closed = true;
    if (m_loop)
        m_loop->quit();
}

void HostWindow::closeEvent(QCloseEvent* event)
{
    // A changed drawing goes through QUIT, which asks whether to save it; the window stays when
    // the question is cancelled.
    if (!m_closed && m_editor.AsksToSave() && m_editor.DrawingChanged()) {
        event->ignore();
        // Only queued, so the question comes after this handler has returned and the editor has
        // fetched the line.
        RunCommand("QUIT");
        return;
    }
    // Also reached when the input has already ended, so that close asks nothing.
    EndInput();
    event->accept();
}

} // namespace cad
