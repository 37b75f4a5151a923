// Small component objects for the component runtime's tests.
#pragma once

#include "platform/com/connection.h"
#include "platform/com/server.h"

#include <stdexcept>
#include <vector>

namespace comptest {

// Supplies the component tests with a counter object and an event sink that differ in lifetime.
// CCounter lives on the heap, reports its creation and end to a CServerModule and deletes itself
// with its last reference. CRecordingSink belongs to the test and only counts references, so its
// count can still be read after it has been released. Both add a reference for each interface they
// hand out and set the pointer to null when they refuse.
inline constexpr IID IID_ICounter = GuidLiteral("{11111111-2222-3333-4444-555555555555}");
inline constexpr IID IID_ITestEvents = GuidLiteral("{99999999-8888-7777-6666-555555555555}");
inline constexpr CLSID CLSID_Counter = GuidLiteral("{AAAAAAAA-BBBB-CCCC-DDDD-EEEEEEEEEEEE}");

class ICounter : public IUnknown {
public:
    virtual int Next() = 0;

protected:
    // Protected and not virtual: nobody can delete an object through ICounter, so its life ends
    // through Release.
    ~ICounter() = default;
};

// A counted object of a test module; counts its own destruction.
class CCounter final : public ICounter {
public:
    // Paired with ObjectDestroyed in Release. The count starts at 0, so the creator must call
    // AddRef first; a Release from 0 would wrap the unsigned count and never reach the deletion.
    CCounter(CServerModule& module, int* destroyed) : module_(module), destroyed_(destroyed) { module_.ObjectCreated(); }
    HRESULT QueryInterface(const IID& iid, void** out) override
    {
        if (iid == IID_IUnknown || iid == IID_ICounter) {
            *out = static_cast<ICounter*>(this);
            AddRef();
            return S_OK;
        }
        *out = nullptr;
        return E_NOINTERFACE;
    }
    uint32_t AddRef() override { return ++refs_; }
    uint32_t Release() override
    {
        // Copied because refs_ no longer exists once the object has deleted itself.
        uint32_t r = --refs_;
        if (r == 0) {
            if (destroyed_)
                ++*destroyed_;
            // Must come before the deletion, since module_ is a member.
            module_.ObjectDestroyed();
            delete this;
        }
        return r;
    }
    int Next() override { return ++value_; }

private:
    // Private, so a counter cannot be placed on the stack, where deleting itself would be wrong.
    ~CCounter() = default;
    CServerModule& module_;
    int* destroyed_;
    uint32_t refs_ = 0;
    int value_ = 0;
};

// An event sink that records the calls it receives; it may be told to throw or to fail.
class CRecordingSink final : public IDispatch {
public:
    enum class Mode { Answer, Throw, Fail };
    explicit CRecordingSink(Mode mode = Mode::Answer, int32_t answer = 0) : mode_(mode), answer_(answer) {}

    HRESULT QueryInterface(const IID& iid, void** out) override
    {
        if (iid == IID_IUnknown || iid == IID_IDispatch || iid == IID_ITestEvents) {
            *out = static_cast<IDispatch*>(this);
            AddRef();
            return S_OK;
        }
        *out = nullptr;
        return E_NOINTERFACE;
    }
    uint32_t AddRef() override { return ++refs; }
    // Never deletes, so tests can expect the count to return to 1.
    uint32_t Release() override { return --refs; }
    HRESULT GetTypeInfoCount(uint32_t*) override { return E_NOTIMPL; }
    HRESULT GetTypeInfo(uint32_t, void**) override { return E_NOTIMPL; }
    HRESULT GetIDsOfNames(const char* const*, uint32_t, DISPID*) override { return E_NOTIMPL; }
    HRESULT Invoke(DISPID member, const DISPPARAMS* params, VARIANT* result) override
    {
        // Recorded before the mode is looked at, so a sink that throws or fails still shows that
        // it was called.
        calls.push_back(member);
        // With two arguments the first one is at index 1. It is expected to be a VT_I4, as lVal is
        // read directly.
        if (params && params->cArgs > 0)
            lastArg = params->rgvarg[params->cArgs - 1].lVal; // the first argument is stored last
        if (mode_ == Mode::Throw)
            throw std::runtime_error("sink failure");
        if (mode_ == Mode::Fail)
            return E_FAIL;
        // A caller that wants no answer may pass null.
        if (result)
            *result = MakeVariantI4(answer_);
        return S_OK;
    }

    uint32_t refs = 1; // the test holds the first reference; the sink lives on its stack
    std::vector<DISPID> calls;
    int32_t lastArg = 0;

private:
    Mode mode_;
    int32_t answer_;
};

} // namespace comptest
