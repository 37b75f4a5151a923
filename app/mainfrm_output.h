// The File > Output commands of the main frame: the material, bolt and weld tables.
#pragma once

class CMainFrame;
class CDocument;

// Gives the table commands their handlers, run through the document (a CVekDoc; nothing for
// another kind of document).
void RegisterOutputCommands(CMainFrame& frame, CDocument* doc);
