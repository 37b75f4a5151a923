// Creation of component objects: class objects from registered libraries (loaded with dlopen) or
// registered in this process, and the entry points a component library exports.
#pragma once

#include "platform/com/unknown.h"

#include <string>
#include <string_view>

// Where a class object may come from; only in-process servers exist here.
enum : uint32_t {
    CLSCTX_INPROC_SERVER = 0x1,
};

// Entry points of a component library, exported by these names with C linkage.
using PFN_DllGetClassObject = HRESULT (*)(const CLSID* clsid, const IID* iid, void** out);
using PFN_DllCanUnloadNow = HRESULT (*)();
using PFN_DllRegisterServer = HRESULT (*)();

// Marks the entry points of a component library for export (the rest can stay hidden).
#define VEK_COM_EXPORT extern "C" __attribute__((visibility("default")))

// The class object of clsid, asked for iid:
// - a class object registered in this process (CoRegisterClassObject) comes first;
// - else the registry names the library: REGDB_E_CLASSNOTREG when the class is not registered;
// - the library is loaded once and kept: CO_E_DLLNOTFOUND when it cannot be loaded,
//   CO_E_ERRORINDLL when it lacks DllGetClassObject;
// - then the library's DllGetClassObject answers (CLASS_E_CLASSNOTAVAILABLE for a class it
//   does not serve).
HRESULT CoGetClassObject(const CLSID& clsid, uint32_t context, const IID& iid, void** out);

// Class object, CreateInstance, release of the class object.
HRESULT CoCreateInstance(const CLSID& clsid, IUnknown* outer, uint32_t context, const IID& iid, void** out);

// The reason of the last failed library load on this thread (the loader's text), for messages.
std::string ComponentLoadError();

// Registers a class object of this process; CoGetClassObject finds it before the registry.
// The runtime holds a reference until CoRevokeClassObject.
HRESULT CoRegisterClassObject(const CLSID& clsid, IUnknown* classObject, uint32_t* cookie);
HRESULT CoRevokeClassObject(uint32_t cookie);

// Asks every library loaded by the runtime whether it can unload (DllCanUnloadNow) and unloads
// those that answer S_OK. Returns the number unloaded.
int CoFreeUnusedLibraries();

// Loads a library and calls its DllRegisterServer (the registration tool uses this).
HRESULT RegisterServerLibrary(const std::string& libraryPath);

// The path of the shared library (or program) holding the given code or data address; empty when
// unknown. A library's DllRegisterServer passes one of its own functions.
std::string ModulePathOf(const void* address);
