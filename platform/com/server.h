// Building blocks of an in-process component library: the counts that decide whether it can
// unload, and a class factory for one class.
#pragma once

#include "platform/com/unknown.h"

#include <atomic>

// Live objects and server locks of one component library. Each library has its own instance.
class CServerModule {
public:
    void ObjectCreated() { ++objects_; }
    void ObjectDestroyed() { --objects_; }
    void Lock() { ++locks_; }
    void Unlock() { --locks_; }
    int32_t ObjectCount() const { return objects_; }
    int32_t LockCount() const { return locks_; }
    // S_OK when no object is alive and no lock is held, else S_FALSE.
    HRESULT CanUnloadNow() const { return objects_ == 0 && locks_ == 0 ? S_OK : S_FALSE; }

private:
    std::atomic<int32_t> objects_{0};
    std::atomic<int32_t> locks_{0};
};

// Creates a new object of the class: on success *out holds the asked interface.
using ComponentCreateFn = HRESULT (*)(const IID& iid, void** out);

// The class object of one class. It lives as long as its library (a static object): its own
// reference count only reports; LockServer holds the library.
class CComClassFactory final : public IClassFactory {
public:
    CComClassFactory(CServerModule& module, ComponentCreateFn create) : module_(module), create_(create) {}

    HRESULT QueryInterface(const IID& iid, void** out) override
    {
        if (!out)
            return E_POINTER;
        if (iid == IID_IUnknown || iid == IID_IClassFactory) {
            *out = static_cast<IClassFactory*>(this);
            AddRef();
            return S_OK;
        }
        *out = nullptr;
        return E_NOINTERFACE;
    }
    uint32_t AddRef() override { return static_cast<uint32_t>(++refs_); }
    uint32_t Release() override { return static_cast<uint32_t>(--refs_); }

    HRESULT CreateInstance(IUnknown* outer, const IID& iid, void** out) override
    {
        if (!out)
            return E_POINTER;
        *out = nullptr;
        if (outer)
            return CLASS_E_NOAGGREGATION;
        return create_(iid, out);
    }
    HRESULT LockServer(bool lock) override
    {
        if (lock)
            module_.Lock();
        else
            module_.Unlock();
        return S_OK;
    }

private:
    CServerModule& module_;
    ComponentCreateFn create_;
    std::atomic<int32_t> refs_{1};
};
