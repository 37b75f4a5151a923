// The Plexa library as a component server: its live-object and lock counts, and its entry points.
#pragma once

#include "platform/com/loader.h"
#include "platform/com/server.h"

// Objects and server locks of this library; DllCanUnloadNow answers from them.
CServerModule& PlexaModule();

// Exported entry points of the library.
VEK_COM_EXPORT HRESULT DllGetClassObject(const CLSID* clsid, const IID* iid, void** out);
VEK_COM_EXPORT HRESULT DllCanUnloadNow();
// Writes the registry entries of the class: ProgID "DrawSolid" -> its CLSID -> this library's path.
VEK_COM_EXPORT HRESULT DllRegisterServer();
