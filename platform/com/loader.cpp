// Class objects and instances: in-process registrations, then libraries named by the registry.
#include "platform/com/loader.h"

#include "platform/com/registry.h"

#include <dlfcn.h>

#include <map>
#include <mutex>
#include <vector>

namespace {

// Finds the code behind a class identifier, loading it if need be, and makes objects from it.
// CoCreateInstance gets a factory from CoGetClassObject, which looks among the objects registered
// in this process, then takes a library path from the registry, passes it to LoadLibrary and calls
// the library's DllGetClassObject. Both tables live in one RuntimeState. Its lock covers the table
// accesses and the AddRef calls made with them; dlopen, QueryInterface, Release and the library
// entry points run outside it.
struct LoadedLibrary {
    std::string path;
    void* handle;
};

struct RegisteredObject {
    uint32_t cookie;
    CLSID clsid;
    IUnknown* object; // one reference held
};

// The runtime's tables. Component calls run on the host's user-interface thread, but loading is
// cheap to guard, so a lock keeps the tables sound if a helper thread creates an object.
struct RuntimeState {
    std::mutex lock;
    std::vector<LoadedLibrary> libraries;
    std::vector<RegisteredObject> objects;
    uint32_t nextCookie = 1;
};

RuntimeState& State()
{
    static RuntimeState* state = new RuntimeState; // never destroyed: libraries stay loaded to the end
    return *state;
}

// A successful call does not clear this text, so it is meaningful only right after a failure that
// set it.
thread_local std::string t_loadError;

// The handle of a library, loading it on first use.
void* LoadLibrary(const std::string& path)
{
    RuntimeState& st = State();
    {
        std::lock_guard<std::mutex> guard(st.lock);
        for (const LoadedLibrary& lib : st.libraries)
            if (lib.path == path)
                return lib.handle;
    }
    // dlopen runs the library's initialisers, which may call back into the runtime; the lock is
    // not recursive, so it must be free here.
    void* handle = ::dlopen(path.c_str(), RTLD_NOW | RTLD_LOCAL);
    if (!handle) {
        // dlerror clears its message when read, so it is called once and the result kept.
        const char* why = ::dlerror();
        t_loadError = why ? why : ("cannot load " + path);
        return nullptr;
    }
    std::lock_guard<std::mutex> guard(st.lock);
    // dlopen counts its calls, so the dlclose below gives back only this thread's extra count and
    // the library stays loaded.
    for (const LoadedLibrary& lib : st.libraries)
        if (lib.path == path) { // loaded meanwhile by another thread: keep one entry
            ::dlclose(handle);
            return lib.handle;
        }
    st.libraries.push_back({path, handle});
    return handle;
}

} // namespace

std::string ComponentLoadError() { return t_loadError; }

HRESULT CoGetClassObject(const CLSID& clsid, uint32_t context, const IID& iid, void** out)
{
    if (!out)
        return E_POINTER;
    *out = nullptr;
    if (!(context & CLSCTX_INPROC_SERVER))
        return REGDB_E_CLASSNOTREG;

    IUnknown* local = nullptr;
    {
        RuntimeState& st = State();
        std::lock_guard<std::mutex> guard(st.lock);
        for (const RegisteredObject& r : st.objects)
            if (r.clsid == clsid) {
                local = r.object;
                // Taken under the lock, so that a revoke on another thread cannot free the object
                // before QueryInterface runs.
                local->AddRef();
                break;
            }
    }
    if (local) {
        HRESULT hr = local->QueryInterface(iid, out);
        local->Release();
        return hr;
    }

    std::optional<ComponentClassEntry> entry = FindComponentClass(clsid);
    if (!entry || entry->inprocServer.empty()) {
        t_loadError = "class " + GuidToString(clsid) + " is not registered";
        return REGDB_E_CLASSNOTREG;
    }
    void* handle = LoadLibrary(entry->inprocServer.string());
    if (!handle)
        return CO_E_DLLNOTFOUND;
    auto getClassObject = reinterpret_cast<PFN_DllGetClassObject>(::dlsym(handle, "DllGetClassObject"));
    if (!getClassObject) {
        t_loadError = entry->inprocServer.string() + " has no DllGetClassObject";
        return CO_E_ERRORINDLL;
    }
    return getClassObject(&clsid, &iid, out);
}

HRESULT CoCreateInstance(const CLSID& clsid, IUnknown* outer, uint32_t context, const IID& iid, void** out)
{
    if (!out)
        return E_POINTER;
    *out = nullptr;
    ComPtr<IClassFactory> factory;
    HRESULT hr = CoGetClassObject(clsid, context, IID_IClassFactory, factory.PutVoid());
    if (Failed(hr))
        return hr;
    return factory->CreateInstance(outer, iid, out);
}

// A class may be registered twice: CoGetClassObject searches in order of registration, so the
// older entry answers until it is revoked.
HRESULT CoRegisterClassObject(const CLSID& clsid, IUnknown* classObject, uint32_t* cookie)
{
    if (!classObject || !cookie)
        return E_POINTER;
    RuntimeState& st = State();
    std::lock_guard<std::mutex> guard(st.lock);
    classObject->AddRef();
    *cookie = st.nextCookie++;
    st.objects.push_back({*cookie, clsid, classObject});
    return S_OK;
}

HRESULT CoRevokeClassObject(uint32_t cookie)
{
    IUnknown* object = nullptr;
    {
        RuntimeState& st = State();
        std::lock_guard<std::mutex> guard(st.lock);
        for (auto it = st.objects.begin(); it != st.objects.end(); ++it)
            if (it->cookie == cookie) {
                object = it->object;
                st.objects.erase(it);
                break;
            }
    }
    if (!object)
        return E_INVALIDARG;
    object->Release(); // outside the lock: the object's destructor may call back into the runtime
    return S_OK;
}

int CoFreeUnusedLibraries()
{
    RuntimeState& st = State();
    std::vector<LoadedLibrary> candidates;
    {
        std::lock_guard<std::mutex> guard(st.lock);
        // Works on a copy, since DllCanUnloadNow is the library's code and must run without the
        // lock.
        candidates = st.libraries;
    }
    int unloaded = 0;
    for (const LoadedLibrary& lib : candidates) {
        auto canUnload = reinterpret_cast<PFN_DllCanUnloadNow>(::dlsym(lib.handle, "DllCanUnloadNow"));
        if (!canUnload || canUnload() != S_OK)
            continue;
        {
            std::lock_guard<std::mutex> guard(st.lock);
            // The entry goes before the handle is closed, so that a later LoadLibrary opens the
            // library anew instead of finding a closed handle.
            std::erase_if(st.libraries, [&](const LoadedLibrary& l) { return l.handle == lib.handle; });
        }
        ::dlclose(lib.handle);
        ++unloaded;
    }
    return unloaded;
}

HRESULT RegisterServerLibrary(const std::string& libraryPath)
{
    // The library joins the same table and stays loaded after registration, until
    // CoFreeUnusedLibraries lets it go.
    void* handle = LoadLibrary(libraryPath);
    if (!handle)
        return CO_E_DLLNOTFOUND;
    auto registerServer = reinterpret_cast<PFN_DllRegisterServer>(::dlsym(handle, "DllRegisterServer"));
    if (!registerServer) {
        t_loadError = libraryPath + " has no DllRegisterServer";
        return CO_E_ERRORINDLL;
    }
    return registerServer();
}

std::string ModulePathOf(const void* address)
{
    Dl_info info{};
    if (!::dladdr(address, &info) || !info.dli_fname)
        return {};
    std::error_code ec;
    // dli_fname can be relative or go through a symbolic link; if it cannot be resolved, the
    // loader's name is returned as it is.
    std::filesystem::path p = std::filesystem::canonical(info.dli_fname, ec);
    return ec ? std::string(info.dli_fname) : p.string();
}
