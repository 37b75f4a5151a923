// A run of the host that nobody can answer any more: the unsaved drawing kept in a recovery copy
// under the configuration root, and offered at the next start of a person's session.
#include "cadhost/host/session.h"

#include "cadhost/sdk/cad_dxf.h"

#include "platform/paths.h"
#include "platform/recovery_note.h"
#include "platform/ui.h"

#include <cstdio>
#include <unistd.h>

namespace cad {

namespace {

// Where the last session end noted its recovery copy and the drawing it was taken from.
constexpr const char* kRecoverySection = "CadHost Recovery";
constexpr const char* kRecoveryDrawing = "Drawing";

} // namespace

bool HostSession::KeepUnsavedWork()
{
    if (!m_editor.DrawingChanged())
        return false;
    // The copy is named after the drawing's file (never a folder of it), "Drawing1" before it has one.
    const std::filesystem::path drawing = m_editor.DrawingPath();
    std::string stem = drawing.stem().string();
    if (stem.empty() || stem == "." || stem == "..")
        stem = "Drawing1";
    const std::filesystem::path copy = GetConfigFilePath("recovery") / (stem + ".recover.dxf");
    std::error_code ec;
    std::filesystem::create_directories(copy.parent_path(), ec);
    std::string error;
    m_editor.Db().UpdateExtents();
    if (!WriteDxf(m_editor.Db(), copy, &error)) {
        m_editor.Print("The unsaved changes of the drawing could not be kept: " + error + "\n");
        return false;
    }
    m_recoveryCopy = copy;
    WriteRecoveryNote(kRecoverySection, kRecoveryDrawing, { copy, FromPath(drawing) });
    m_editor.Print("The unsaved changes of the drawing were kept in " + copy.string() + "\n");
    return true;
}

void HostSession::EndUnanswered(int signal)
{
    KeepUnsavedWork();
    m_editor.RequestQuit();
    if (m_end) {
        m_end(signal);
        return;
    }
    std::fflush(stdout);
    ::_exit(0);
}

void HostSession::OfferRecoveryCopy()
{
    const std::optional<RecoveryNote> note = TakeRecoveryNote(kRecoverySection, kRecoveryDrawing);
    if (!note)
        return;
    const CString& drawingText = note->source;
    const std::filesystem::path& copy = note->copy;
    const std::string drawing = drawingText.IsEmpty() ? "A new drawing" : "The drawing " + drawingText.Str();
    const std::string question = drawing + " had unsaved changes when the host was ended. They were kept in\n"
        + copy.string() + "\nOpen the recovery copy?";
    if (ShowMessage(CString(question), MB_YESNO | MB_ICONQUESTION) != IDYES)
        return;
    if (!OpenDrawing(m_editor, copy))
        return;
    // The recovered work stands for the drawing it was taken from, changed, so that SAVE writes
    // that drawing and QUIT asks first.
    m_editor.SetDrawing(nullptr, drawingText.Str());
    // The drawing's file as it is now: the recovered work is what the user meant to save over it.
    NoteDrawingFileOnDisk(ToPath(drawingText));
    m_plugins.DrawingLoaded();
    m_editor.NoteDrawingChanged();
    std::error_code ec;
    std::filesystem::remove(copy, ec);
}

} // namespace cad
