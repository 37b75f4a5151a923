// CDesignContext: everything a designer of node plates, joints or feet takes from the program, in one
// object, so that the same design runs in Vek and under tests with scripted picks and answers.
//
// What a designer gets from where
// -------------------------------
//   tower        the one tower it reads and changes (CTower: lists, handles, lookups, deletion);
//   view         the main view that started the design (IDesignView below): its view kind, the
//                modal picks of a line or a point, highlights, the command lock, the document's
//                modified flag;
//   settings     the system settings record (CSysPara: "火曲线间隙(mm)", "顶点间隙(mm)",
//                "角钢间隙(mm)", "连接板邻边内角最小值:", "脚钉代孔范围");
//   libraries    the standard libraries are the program's tables (model/library:
//                GetJgZhunJu, GetLsSpace, SelLsGuiGeByL0, QueryJgInnerR ...); tests reset them with
//                ResetLibraryTables;
//   people       messages, questions, prompts and dialog records go through the UI seam
//                (platform/ui.h: ShowMessage, AskYesNo, ShowPrompt, RunDialog); the context adds
//                the design's own "Vek"-captioned question (AskYesNo below);
//   rights       HasPermission: standalone grants everything; in collaboration client mode the
//                owner mask must hold the user's bit (model/base/client_mode.h).
//
// Tests (tests/design/design_fixture.h) build a context over a tower of their own, a scripted view
// (picks queued by handle, cancels, the view kind) and the scripted UI.
#pragma once

#include "geometry/entities/line3d.h"
#include "geometry/entities/point3d.h"
#include "platform/text.h"

#include <cstdint>
#include <memory>
#include <optional>

class CTower;
class CSysPara;
class CDesignUndoStep;

// The main view as the designers see it. Vek implements it over the view and its display server
// (app/designcmd); tests implement it with a queue of picks.
class IDesignView {
public:
    virtual ~IDesignView() = default;

    // The view kind: 0 perspective, 1 front, 2 back, 3 left, 4 right, 5 any other face.
    virtual int32_t GetViewType() const = 0;
    // The Z axis of the view's display coordinate system: the direction towards the viewer.
    virtual f3dPoint GetViewAxisZ() const = 0;

    // IDrawPick::PickLine: waits until the user clicks a line or cancels (right click, Esc).
    // The identifier of the picked line (the handle of the part it shows), with the line's end
    // points in *line when given; nullopt when the user cancelled or the click hit nothing.
    // allowSelected 1 lets an already highlighted line be picked.
    virtual std::optional<uint32_t> PickLine(int32_t allowSelected, f3dLine* line = nullptr) = 0;
    // IDrawPick::PickPoint: the same for a point entity (a node); nullopt when cancelled.
    virtual std::optional<uint32_t> PickPoint(int32_t allowSelected) = 0;

    // IDrawEntities::SetEntitySelected and ClearSelection: the highlight of a node or part.
    virtual void SetEntitySelected(uint32_t id, int32_t state) = 0;
    virtual void ClearSelection() = 0;

    // The view's command lock: true when taken; false when another command holds it (the view
    // has then shown "有一函数命令正在执行，请按ESC键取消该命令后再执行其它操作!").
    virtual bool BeginFuncCommand() = 0;
    virtual void EndFuncCommand() = 0;

    // The document marked modified.
    virtual void SetDocModified() = 0;
};

// The design run in a context is one undo step: what it makes, changes and removes is taken back
// together by the undo command, and a design that changes nothing leaves no step. At its end the
// parts take the leg words and segment numbers of their nodes and members, as opening the saved
// model gives them.
class CDesignContext {
public:
    CDesignContext(CTower& tower, IDesignView& view);
    CDesignContext(CTower& tower, IDesignView& view, CSysPara& settings);
    ~CDesignContext();
    CDesignContext(const CDesignContext&) = delete;
    CDesignContext& operator=(const CDesignContext&) = delete;

    CTower& tower;
    IDesignView& view;
    CSysPara& settings;

    // Collaboration client mode of the run.
    bool IsClientMode() const;
    // 1 when the user may change an object of that owner mask: always standalone, else when the
    // mask holds the user's bit.
    int HasPermission(uint32_t ownerMask) const;

    // A Yes/No message box captioned "Vek" (the designs' questions); true for Yes. icon and
    // default button as MB_* flags (MB_ICONQUESTION, MB_DEFBUTTON2 ...).
    static bool AskYesNo(const CString& text, unsigned extraFlags = 0);
    static bool AskYesNoCaptioned(const CString& text, const CString& caption, unsigned extraFlags = 0);

private:
    std::unique_ptr<CDesignUndoStep> m_undoStep;
};
