// The part editor in the program: the main view and frame as its host, its pick rows and the
// handlers of its menu entries and handle bar buttons.
#pragma once

#include "commands/parteditor/part_editor.h"

class CMainFrame;
class CVekView;

class CVekViewEditorHost final : public IPartEditorHost {
public:
    explicit CVekViewEditorHost(CVekView& view) : m_view(view) {}
    IDrawEntities* Entities() override;
    IDrawSetup* Setup() override;
    IDrawPick* Pick() override;
    IDrawOperate* Operate() override;
    bool InPartEditor() override;
    void SetHandleBar(const CString& text, const std::vector<CString>& handles) override;
    std::deque<uint32_t>* History(bool forward) override;
    void Invalidate() override;
    void SetDocModified() override;
    void ShowPartProperty(CPart* part) override;
    bool IsClientMode() override;
    bool HasPermission(uint32_t ownerMask) override;
    void ResetPickMode() override;
    bool EditUcs(UCS_STRU& ucs, bool editZ) override;
    bool EditPoint(f3dPoint& point, bool canEdit) override;
    bool EditLineProp(EditorLineProp& line) override;
    bool EditProfileVertex(const f3dPoint& start, const f3dPoint& end, double& x, double& y) override;
    bool ChooseHuoQuFaceMode(EditorHuoQuFaceMode& mode) override;
    bool EditCutPlane(f3dPoint& base, f3dPoint& normal) override;
    std::optional<int32_t> InputInteger(const CString& label, int32_t initial) override;
    bool EditPadPlank(EditorPadPlank& pad) override;
    bool EditFillPlank(EditorFillPlank& fill) override;
    std::vector<uint32_t> SelectedIds() override;
    std::optional<uint32_t> AskHandle() override;

private:
    CVekView& m_view;
};

// Registers the editor's pick rows with the view's dispatcher, its redraw with the view and the
// handlers of its commands with the frame.
void InstallPartEditorCommands(CMainFrame& frame, CVekView& view);
