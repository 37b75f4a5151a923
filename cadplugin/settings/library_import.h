// Commands: load an angle or bolt size library chosen in a file dialog into the plug-in's libraries.
#pragma once

void JgGuiGeFileImport();
void LsGuiGeFileImport();
