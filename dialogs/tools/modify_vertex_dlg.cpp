// The vertex dialog on its named controls.
#include "dialogs/tools/modify_vertex_dlg.h"

#include "model/base/clipboard_files.h"

// Shows a vertex in three edits with one button whose direction follows m_bPasteMode. In copy mode
// the button reads the edits into the record and writes that point to the clipboard; in paste mode
// it replaces the record's vertex and refreshes the edits.
void CModifyVertexDlgBehaviour::OnInitDialog(IDialogControls& c)
{
    if (!m_r.m_bPasteMode) {
        for (const char* axis : { "m_vertexX", "m_vertexY", "m_vertexZ" })
            c.SetReadOnly(axis, true);
        c.SetText("btnPaste", "拷贝");
    }
    UpdateData(c, false);
    c.SetCaption(m_r.m_sTitle);
}

void CModifyVertexDlgBehaviour::OnControl(IDialogControls& c, const std::string& name, ControlEvent)
{
    if (name != "btnPaste")
        return;
    if (!m_r.m_bPasteMode) {
        if (UpdateData(c, true))
            WriteClipPoint(m_r.m_vertex);
        return;
    }
    // Reading into a local keeps the vertex unchanged when the read fails.
    f3dPoint point;
    if (ReadClipPoint(point)) {
        m_r.m_vertex = point;
        UpdateData(c, false);
    }
}
