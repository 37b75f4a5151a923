// MapZun.arx: the entry points the CAD host calls.
#include "cadhost/sdk/cad_host.h"
#include "cadplugin/frame/command_table.h"

extern "C" int acrxGetApiVersion() { return cad::kCadApiVersion; }

extern "C" int acrxEntryPoint(int message, void* app) { return MapZunEntryPoint(message, app); }
