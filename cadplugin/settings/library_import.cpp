// The library-import commands: the angle (.jgt) and bolt (.lst) size libraries.
#include "cadplugin/settings/library_import.h"

#include "model/library/library_files.h"
#include "platform/file_dialog.h"
#include "platform/paths.h"

// Each command lets the user pick one size library in an open-file dialog and passes the chosen
// path to that library's reader; cancelling the dialog ends the command with nothing loaded.
void JgGuiGeFileImport()
{
    CFileDialogRecord dialog(true, "角钢规格文件(*.jgt)|*.jgt||", "jgt", "Tower");
    if (auto path = ChooseFile(dialog))
        ReadWriteJgGuiGeFile(FromPath(*path).GetString(), 0);
}

void LsGuiGeFileImport()
{
    CFileDialogRecord dialog(true, "螺栓规格文件(*.lst)|*.lst||", "lst", "Tower");
    if (auto path = ChooseFile(dialog))
        ReadWriteLsGuiGeFile(FromPath(*path).GetString(), 0);
}
