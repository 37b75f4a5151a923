// The standard views and the handle-list and view-file commands of the main view.
#include "app/viewsets/viewsets.h"

#include "app/viewsets/view_files.h"
#include "model/settings/syspara.h"
#include "model/tower/tower.h"
#include "platform/file_dialog.h"
#include "platform/paths.h"

#include <cctype>

namespace {

// Fills the tower's view part and node sets, shows them through the host, and saves or loads them
// as files. DispPartSet and DispNodeSet are the state shared by these commands: a standard view
// refills them from the layer filters, a part-list import adds to them, and a view import replaces
// them. The sets have to be complete before the host's SetViewUcs or RefreshDisplay, which bring
// them to the screen. File commands return false when no file is chosen or when reading or writing
// fails.
const char kHstFilter[] = "构件句柄文件(*.hst)|*.hst||";
const char kVewFilter[] = "Vek视图文件(*.vew)|*.vew||";

// "字符1" to "字符3" of the condition filter: the letter equals one of the set, ignoring case; an
// empty set gives false. The part's layer is read without changing it.
bool LetterInSet(char letter, const CString& set)
{
    if (letter == '\0')
        return false;
    // The cast keeps letters above 127 from reaching toupper as negative values, for which it is
    // undefined.
    int up = std::toupper(static_cast<unsigned char>(letter));
    for (char c : set.Str()) {
        if (std::toupper(static_cast<unsigned char>(c)) == up)
            return true;
    }
    return false;
}

bool LayerPasses(const CPart& part, const CString& f1, const CString& f2, const CString& f3)
{
    // A shorter code ends with its terminator, which no set holds.
    const char* layer = part.layer;
    // The early returns also bound the reading: for the layer "A" the second character is the
    // terminator and fails, so the third is not read.
    if (!LetterInSet(layer[0], f1))
        return false;
    if (!LetterInSet(layer[1], f2))
        return false;
    return LetterInSet(layer[2], f3);
}

template <class P>
bool SetHolds(CHandleList<P*>& set, uint32_t h)
{
    return set.FromHandle(h) != nullptr;
}

} // namespace

// In each case the Y axis points along negative Z of the model, and the Z axis is the cross
// product of X and Y. For the front view, (1,0,0) x (0,0,-1) = (0,1,0). A changed axis needs its
// partners changed too to keep the system right-handed.
UCS_STRU StandardViewUcs(int32_t viewType)
{
    UCS_STRU ucs;
    ucs.origin = f3dPoint(0, 0, 0);
    switch (viewType) {
    case VIEW_TYPE_BACK:
        ucs.axis_x = f3dPoint(-1, 0, 0);
        ucs.axis_y = f3dPoint(0, 0, -1);
        ucs.axis_z = f3dPoint(0, -1, 0);
        break;
    case VIEW_TYPE_RIGHT:
        ucs.axis_x = f3dPoint(0, -1, 0);
        ucs.axis_y = f3dPoint(0, 0, -1);
        ucs.axis_z = f3dPoint(1, 0, 0);
        break;
    case VIEW_TYPE_LEFT:
        ucs.axis_x = f3dPoint(0, 1, 0);
        ucs.axis_y = f3dPoint(0, 0, -1);
        ucs.axis_z = f3dPoint(-1, 0, 0);
        break;
    default: // front and perspective
        ucs.axis_x = f3dPoint(1, 0, 0);
        ucs.axis_y = f3dPoint(0, 0, -1);
        ucs.axis_z = f3dPoint(0, 1, 0);
        break;
    }
    return ucs;
}

// The result is the index into the three layerFilter arrays in FillStandardViewSets. A type
// without a case of its own uses the perspective filters.
int StandardViewFilterKind(int32_t viewType)
{
    switch (viewType) {
    case VIEW_TYPE_FRONT:
        return kViewFront;
    case VIEW_TYPE_BACK:
        return kViewBack;
    case VIEW_TYPE_RIGHT:
        return kViewRight;
    case VIEW_TYPE_LEFT:
        return kViewLeft;
    default:
        return kViewPerspective;
    }
}

void FillStandardViewSets(CTower& tower, const CSysPara& para, int32_t viewType)
{
    // Emptying first matters beyond dropping old entries: the check for combined angles below
    // takes a group found in the set as already added by this run.
    tower.DispPartSet.Empty();
    tower.DispNodeSet.Empty();
    int kind = StandardViewFilterKind(viewType);
    const CString& f1 = para.layerFilter1[kind];
    const CString& f2 = para.layerFilter2[kind];
    const CString& f3 = para.layerFilter3[kind];

    auto fillNodes = [&] {
        for (CNode* node = tower.Node.GetFirst(); node; node = tower.Node.GetNext()) {
            if (LayerPasses(*node, f1, f2, f3))
                tower.DispNodeSet.Append(node);
        }
    };
    auto fillParts = [&] {
        // A list without a cursor saves nothing, so nothing is restored for it.
        const int pushed1 = tower.Jg.PushStack();
        for (CJgPart* jg = tower.Jg.GetFirst(); jg; jg = tower.Jg.GetNext()) {
            if (!(jg->classFlags & (JG_CLASS_PLAIN | JG_CLASS_SEGMENT)) || !jg->startNode || !jg->endNode)
                continue;
            bool son = (jg->classFlags & JG_CLASS_SON) != 0;
            // With two sub-angles of one group that both pass, the first adds the group and the
            // second stops here.
            if (son && SetHolds(tower.DispPartSet, jg->groupJgHandle))
                continue;
            // For a sub-angle its own layer is tested, not that of the combined angle, so one
            // passing sub-angle is enough to bring in the whole group.
            if (!LayerPasses(*jg, f1, f2, f3))
                continue;
            if (son) {
                // A sub-angle stands for its combined angle; nothing when that is gone.
                if (CGroupJgPart* group = tower.GroupJg.FromHandle(jg->groupJgHandle))
                    tower.DispPartSet.Append(group);
            } else {
                tower.DispPartSet.Append(jg);
            }
        }
        if (pushed1)
            tower.Jg.PopStack();
    };
    // Each fill reads its own lists and writes its own set, so the order does not change what the
    // sets hold.
    if (viewType == VIEW_TYPE_PERSPECTIVE) {
        fillNodes();
        fillParts();
    } else {
        fillParts();
        fillNodes();
    }
}

// The sets are filled before the rebuild and before SetViewUcs, because the host passes the
// tower's sets along with the coordinate system.
void DisplayStandardView(IViewSetHost& host, CTower& tower, const CSysPara& para, int32_t viewType)
{
    host.SetViewType(viewType);
    FillStandardViewSets(tower, para, viewType);
    if (host.IsSolidDisplay() && host.GetDisplayMode() != 0)
        host.RebuildSolids();
    host.SetViewUcs(StandardViewUcs(viewType));
    if (viewType == VIEW_TYPE_PERSPECTIVE) {
        host.Repaint();
    } else {
        host.ZoomAll(0.95);
        host.ResetView();
    }
}

int AddHandlesToViewSets(CTower& tower, const std::vector<uint32_t>& handles)
{
    int added = 0;
    for (uint32_t h : handles) {
        if (h < kFirstHandle)
            continue;
        // Rods are looked up first, and a handle that names a rod is not tried as a node. One
        // already in its set is neither added nor counted, so a handle given twice counts once.
        if (CRodPart* rod = tower.FromRodHandle(h)) {
            if (!SetHolds(tower.DispPartSet, h)) {
                tower.DispPartSet.Append(rod);
                ++added;
            }
        } else if (CNode* node = tower.Node.FromHandle(h)) {
            if (!SetHolds(tower.DispNodeSet, h)) {
                tower.DispNodeSet.Append(node);
                ++added;
            }
        }
    }
    return added;
}

namespace {

// The handles of a view set in set order; the set's cursor is kept.
template <class P>
std::vector<uint32_t> SetHandles(CHandleList<P*>& set)
{
    std::vector<uint32_t> handles;
    handles.reserve(static_cast<size_t>(set.GetNodeNum()));
    const int pushed2 = set.PushStack();
    for (P** item = set.GetFirst(); item; item = set.GetNext()) {
        // Null entries are left out, so the result can be shorter than the set's count.
        if (*item)
            handles.push_back((*item)->handle);
    }
    if (pushed2)
        set.PopStack();
    return handles;
}

} // namespace

std::vector<uint32_t> ViewNodeHandles(CTower& tower) { return SetHandles(tower.DispNodeSet); }

std::vector<uint32_t> ViewPartHandles(CTower& tower) { return SetHandles(tower.DispPartSet); }

namespace {

std::optional<std::filesystem::path> AskFile(bool open, const char* filter, const char* ext)
{
    CFileDialogRecord dlg(open, filter, ext, "part");
    // What is exported is offered beside the model.
    if (!open)
        OfferBesideModel(dlg);
    return ChooseFile(dlg);
}

void ShowCannotWrite(const std::filesystem::path& path)
{
    ShowMessage(FormatText("无法写入文件%s", path.string()), MB_OK | MB_ICONWARNING);
}

} // namespace

bool OnExportPartList(IViewSetHost& host)
{
    // The selection is read before the file dialog opens, so the file holds what was selected when
    // the command was given.
    std::vector<uint32_t> ids = host.GetSelectedIds();
    std::optional<std::filesystem::path> path = AskFile(false, kHstFilter, "hst");
    if (!path)
        return false;
    if (!WriteHandleListFile(*path, ids)) {
        ShowCannotWrite(*path);
        return false;
    }
    // An empty selection still writes an empty file and counts as success; only the report is left
    // out.
    if (!ids.empty())
        ShowTextReport(*path);
    return true;
}

bool OnImportPartList(IViewSetHost& host, CTower& tower)
{
    std::optional<std::filesystem::path> path = AskFile(true, kHstFilter, "hst");
    if (!path)
        return false;
    std::vector<uint32_t> handles;
    if (!ReadHandleListFile(*path, &handles))
        return false;
    // The sets are not emptied, so the listed elements join those already in view. Handles this
    // tower does not know are passed over, and the command still returns true.
    AddHandlesToViewSets(tower, handles);
    host.RefreshDisplay();
    return true;
}

bool OnExportView(IViewSetHost& host, CTower& tower)
{
    std::optional<std::filesystem::path> path = AskFile(false, kVewFilter, "vew");
    if (!path)
        return false;
    // The coordinate system comes from the view and the handles from the tower's sets, nodes
    // before parts as FormatViewFile expects.
    if (!WriteViewFile(*path, host.GetViewUcs(), ViewNodeHandles(tower), ViewPartHandles(tower))) {
        ShowCannotWrite(*path);
        return false;
    }
    return true;
}

bool OnImportView(IViewSetHost& host, CTower& tower)
{
    std::optional<std::filesystem::path> path = AskFile(true, kVewFilter, "vew");
    if (!path)
        return false;
    CRelativeUcsDlgRecord dlg;
    std::vector<uint32_t> handles;
    // The file's coordinate system goes into the dialog record, so the user sees it and can change
    // it before it is applied.
    if (ReadViewFile(*path, &dlg.ucs, &handles) != ViewFileRead::ok)
        return false;
    if (RunDialog(dlg) != IDOK)
        return false;
    // From here on the current view is replaced. An unreadable file or a cancelled dialog has
    // returned earlier, with the sets and the view as they were.
    tower.DispPartSet.Empty();
    tower.DispNodeSet.Empty();
    AddHandlesToViewSets(tower, handles);
    host.SetViewUcs(dlg.ucs);
    host.ZoomAll(0.95);
    host.ResetView();
    // The type must be set before the refresh. The builder that the view runs on updates refills
    // the sets from the layer filters for types 0 to 4, which would discard the imported elements;
    // for this type it keeps them.
    host.SetViewType(VIEW_TYPE_ANY_FACE);
    host.RefreshDisplay();
    return true;
}
