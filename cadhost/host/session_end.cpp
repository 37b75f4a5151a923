// A run of the host that nobody can answer any more: the unsaved drawing kept in a recovery copy
// (under the configuration root, else beside the drawing, else in the user's temporary folder),
// and offered at the next start of a person's session. Every host on one configuration root
// keeps a copy of its own and a note of its own.
#include "cadhost/host/session.h"

#include "cadhost/dxf/whole_file.h"
#include "cadhost/sdk/cad_dxf.h"

#include "platform/paths.h"
#include "platform/recovery_note.h"
#include "platform/ui.h"

#include <fcntl.h>
#include <unistd.h>

#include <cerrno>
#include <cstdio>

namespace cad {

namespace {

// Where the session ends note their recovery copies and the drawings they were taken from.
constexpr const char* kRecoverySection = "CadHost Recovery";
constexpr const char* kRecoveryDrawing = "Drawing";

// Writes the drawing to a recovery copy of a name no other copy in the folder has ("front.recover.dxf",
// else "front-2.recover.dxf", …): the name is taken by creating its file before the drawing is
// written over it, so that two hosts ending at once never take the same one. The copy's path, or
// empty with the reason in *error.
std::filesystem::path WriteRecoveryCopy(const Database& db, const std::filesystem::path& folder, const std::string& stem,
    std::string* error)
{
    for (int n = 1; n < 1000; ++n) {
        const std::filesystem::path copy = folder / (stem + (n == 1 ? "" : "-" + std::to_string(n)) + ".recover.dxf");
        const int fd = ::open(copy.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_NOFOLLOW | O_CLOEXEC, 0666);
        if (fd < 0 && errno == EEXIST)
            continue;
        if (fd < 0) {
            *error = "cannot write " + copy.string() + ": " + dxf::WriteFailureCause(errno, folder);
            return {};
        }
        ::close(fd);
        if (!WriteDxf(db, copy, error)) {
            ::unlink(copy.c_str());
            return {};
        }
        return copy;
    }
    *error = "the folder " + folder.string() + " holds recovery copies of every name tried";
    return {};
}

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
    m_editor.Db().UpdateExtents();
    // Where the copy may go, in order: the recovery folder under the configuration root; where
    // that cannot take it (its disk full, say), beside the drawing; else the user's own folder
    // under the temporary folder.
    std::vector<std::filesystem::path> folders { GetConfigRoot() / "recovery" };
    if (drawing.has_parent_path())
        folders.push_back(drawing.parent_path());
    else if (!drawing.empty())
        folders.push_back(".");
    std::string temporaryError;
    if (const std::filesystem::path temporary = GetPrivateTemporaryFolder(&temporaryError); !temporary.empty())
        folders.push_back(temporary);
    std::string reasons;
    std::filesystem::path copy;
    for (const std::filesystem::path& folder : folders) {
        std::string error;
        std::error_code ec;
        if (folder == folders.front() && !std::filesystem::create_directories(folder, ec) && ec)
            error = "cannot make the folder: " + dxf::WriteFailureCause(ec.value(), folder.parent_path());
        else if (copy = WriteRecoveryCopy(m_editor.Db(), folder, stem, &error); !copy.empty())
            break;
        m_editor.Print("The unsaved changes of the drawing cannot be kept in " + folder.string() + ": " + error + "\n");
        reasons += (reasons.empty() ? "" : "; ") + error;
    }
    if (copy.empty()) {
        if (!temporaryError.empty())
            reasons += "; " + temporaryError;
        m_editor.Print("The unsaved changes of the drawing could not be kept: " + reasons + "\n");
        return false;
    }
    m_recoveryCopy = copy;
    m_editor.Print("The unsaved changes of the drawing were kept in " + copy.string() + "\n");
    std::string noteError;
    if (!AddRecoveryNote(kRecoverySection, kRecoveryDrawing, { copy, FromPath(drawing) }, &noteError))
        m_editor.Print("The next start cannot offer the copy (" + noteError + "): open it with OPEN.\n");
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

void HostSession::OfferRecoveryCopies()
{
    // One drawing is open at a time: each copy noted is asked about in turn until one is opened;
    // a copy declined stays on disk and is not asked about again, and those after the one opened
    // stay noted for the next start, which asks about them.
    while (const std::optional<RecoveryNote> note = TakeRecoveryNote(kRecoverySection, kRecoveryDrawing)) {
        const CString& drawingText = note->source;
        const std::filesystem::path& copy = note->copy;
        const std::string drawing = drawingText.IsEmpty() ? "A new drawing" : "The drawing " + drawingText.Str();
        const std::string question = drawing + " had unsaved changes when the host was ended. They were kept in\n"
            + copy.string() + "\nOpen the recovery copy?";
        if (AskAsHost(question, MB_YESNO | MB_ICONQUESTION) != IDYES || !OpenDrawing(m_editor, copy))
            continue;
        // The recovered work stands for the drawing it was taken from, changed, so that SAVE writes
        // that drawing and QUIT asks first.
        m_editor.SetDrawing(nullptr, drawingText.Str());
        // The drawing's file as it is now: the recovered work is what the user meant to save over it.
        NoteDrawingFileOnDisk(ToPath(drawingText));
        m_plugins.DrawingLoaded();
        m_editor.NoteDrawingChanged();
        std::error_code ec;
        std::filesystem::remove(copy, ec);
        const std::vector<RecoveryNote> others = RecoveryNotes(kRecoverySection, kRecoveryDrawing);
        if (others.empty())
            return;
        std::string list;
        for (const RecoveryNote& other : others)
            list += "\n  " + other.copy.string() + " (" + (other.source.IsEmpty() ? "a new drawing" : other.source.Str()) + ")";
        m_editor.Print("More drawings had unsaved changes; the next start of the host offers them:" + list + "\n");
        return;
    }
}

} // namespace cad
