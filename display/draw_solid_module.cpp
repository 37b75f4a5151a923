// The library's class factory and its three exported entry points.
#include "display/draw_solid_module.h"

#include "display/draw_solid.h"
#include "platform/com/registry.h"

CServerModule& PlexaModule()
{
    // Built at the first call, so it is ready for whichever entry point comes first.
    static CServerModule module;
    return module;
}

namespace {

CComClassFactory& Factory()
{
    // Passing PlexaModule() here builds the module before the factory, so it is also destroyed
    // after it.
    static CComClassFactory factory(PlexaModule(), &CDrawSolid::Create);
    return factory;
}

} // namespace

HRESULT DllGetClassObject(const CLSID* clsid, const IID* iid, void** out)
{
    if (!out)
        return E_POINTER;
    *out = nullptr;
    if (!clsid || !iid)
        return E_POINTER;
    // The output is already null by now, so a refused class leaves no stale pointer.
    if (*clsid != CLSID_DrawSolid)
        return CLASS_E_CLASSNOTAVAILABLE;
    return Factory().QueryInterface(*iid, out);
}

HRESULT DllCanUnloadNow()
{
    return PlexaModule().CanUnloadNow();
}

HRESULT DllRegisterServer()
{
    // An address inside this library finds the library's own path.
    std::string path = ModulePathOf(reinterpret_cast<const void*>(&DllRegisterServer));
    if (path.empty())
        return E_FAIL;
    return RegisterComponentClass({ CLSID_DrawSolid, kDrawSolidProgId, path });
}
