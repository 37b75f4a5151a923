// ImportVek and CloseVek: the model file read into the plug-in's tower and kept open.
#include "cadplugin/model/import_vek.h"

#include "cadhost/sdk/cad_host.h"
#include "cadplugin/cad/cad_access.h"
#include "cadplugin/settings/sys_set_para.h"
#include "model/file/towerfile.h"
#include "model/tower/tower.h"
#include "platform/archive.h"
#include "platform/exceptions.h"
#include "platform/file_dialog.h"
#include "platform/paths.h"
#include "platform/ui.h"

#include <algorithm>
#include <memory>
#include <vector>

namespace {

constexpr const char* kProductTitle = "Vekora";
// The plug-in reads a file of any version: none is too new for it.
constexpr const char* kAnyVersion = "65535.65535.65535.65535";

std::unique_ptr<CArchive> g_modelFile;

} // namespace

CTower& PluginTower()
{
    static CTower* tower = [] {
        auto* made = new CTower(); // lives until the module is unloaded
        CTower::SetCurTower(made);
        return made;
    }();
    return *tower;
}

CString& TowerTabulator()
{
    static CString tabulator;
    return tabulator;
}

int16_t& TowerStoredLegCount()
{
    static int16_t count = 0;
    return count;
}

bool IsModelFileOpen() { return g_modelFile != nullptr; }

CString ModelPathStem(const CString& path)
{
    const int slash = std::max(path.ReverseFind('/'), path.ReverseFind('\\'));
    const int dot = path.Find('.', slash + 1);
    return dot < 0 ? CString() : path.Left(dot);
}

int ReadPluginModelBody(CArchive& ar)
{
    CTower& tower = PluginTower();
    try {
        ReadModelFile(ar, tower);
    } catch (...) {
        ShowCurrentException();
        return 0;
    }
    TowerStoredLegCount() = tower.m_nStoredA;
    return 1;
}

namespace {

// The header: 1 read, 0 refused (message shown).
int ReadHeader(CArchive& ar, CTower& tower)
{
    try {
        ReadModelFileHeader(ar, tower, kProductTitle, kAnyVersion);
        return 1;
    } catch (const CString&) {
        ShowMessage("非预期的文件格式");
    } catch (...) {
        ShowCurrentException();
    }
    return 0;
}

void AfterBody()
{
    CTower& tower = PluginTower();
    tower.SyncLegWordFromNodes();
    tower.RelinkHandleRefs();
    cad::Editor& ed = cad::Ed();
    ed.Print("数据顺利导入\n");
    ed.Command({ std::string("pdmode"), std::string("1") });
    ed.Command({ std::string("textstyle"), std::string("standard") });
    ShowMessage("文件顺利导入,你可以绘制铁塔工程图了");
}

} // namespace

int ReadPluginModel(std::span<const uint8_t> bytes)
{
    CTower& tower = PluginTower();
    CArchive ar(bytes);
    if (!ReadHeader(ar, tower))
        return 0;
    return ReadPluginModelBody(ar);
}

namespace {

std::vector<void (*)()>& ModelFreedHandlers()
{
    static std::vector<void (*)()> handlers;
    return handlers;
}

} // namespace

void OnModelFreed(void (*empty)())
{
    auto& handlers = ModelFreedHandlers();
    if (std::find(handlers.begin(), handlers.end(), empty) == handlers.end())
        handlers.push_back(empty);
}

void CloseVek()
{
    for (void (*empty)() : ModelFreedHandlers())
        empty();
    if (g_modelFile) {
        g_modelFile.reset();
        ShowMessage("原文件已关闭,以后不能再对其进行操作");
    }
    PluginTower().Empty();
}

namespace {

// A body that did not read to its end leaves only part of the tower: however far the read
// came, none of it is kept, so that no drawing or bill is made from part of a model.
void DropIncompleteModel(const std::filesystem::path& path)
{
    for (void (*empty)() : ModelFreedHandlers())
        empty();
    PluginTower().Empty();
    ShowMessage("模型文件" + FromPath(path) + "没有完整读出,模型没有导入,不能据此绘图;请检查文件后重新导入");
}

} // namespace

void ImportVekFile(const std::filesystem::path& path)
{
    InitDrawingLayers();
    CloseVek();
    g_sysSetPara.ModelFilePath = ModelPathStem(FromPath(path));
    try {
        g_modelFile = std::make_unique<CArchive>(CArchive::load, path);
    } catch (...) {
        ShowMessage("打不开指定文件！\n" + FromPath(path));
        return;
    }
    CTower& tower = PluginTower();
    if (!ReadHeader(*g_modelFile, tower))
        return; // the file stays open; the tower stays empty; the line-type scale is not touched
    if (ReadPluginModelBody(*g_modelFile))
        AfterBody();
    else
        DropIncompleteModel(path);
    GetCurDatabase().HeaderForWrite().ltscale = 20.0;
}

void ImportVek()
{
    CFileDialogRecord dialog(true, "Vek文件(*.vek)|*.vek|Zun文件(*.zun)|*.zun|所有文件(*.*)|*.*||", "vek", "VEK");
    // Where the user last imported a model, else the home folder: never the folder the host
    // happens to run in.
    dialog.m_initialFolder = GetWorkingFolder();
    auto path = ChooseFile(dialog);
    if (!path)
        return;
    // The next import starts in the folder of this one.
    std::error_code ec;
    SetWorkingFolder(std::filesystem::absolute(*path, ec).parent_path());
    ImportVekFile(*path);
}
