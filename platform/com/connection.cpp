// Connection points: advise and unadvise sinks, and fire events on them.
#include "platform/com/connection.h"

#include <algorithm>

CConnectionPoint::CConnectionPoint(const IID& eventIid, IUnknown* owner, IConnectionPointContainer* container)
    : eventIid_(eventIid), owner_(owner), container_(container)
{
}

CConnectionPoint::~CConnectionPoint() { UnadviseAll(); }

HRESULT CConnectionPoint::QueryInterface(const IID& iid, void** out)
{
    if (!out)
        return E_POINTER;
    if (iid == IID_IUnknown || iid == IID_IConnectionPoint) {
        *out = static_cast<IConnectionPoint*>(this);
        AddRef();
        return S_OK;
    }
    *out = nullptr;
    return E_NOINTERFACE;
}

uint32_t CConnectionPoint::AddRef() { return owner_ ? owner_->AddRef() : 1; }

uint32_t CConnectionPoint::Release() { return owner_ ? owner_->Release() : 1; }

HRESULT CConnectionPoint::GetConnectionInterface(IID* iid)
{
    if (!iid)
        return E_POINTER;
    *iid = eventIid_;
    return S_OK;
}

HRESULT CConnectionPoint::GetConnectionPointContainer(IConnectionPointContainer** container)
{
    if (!container)
        return E_POINTER;
    *container = container_;
    if (!container_)
        return E_FAIL;
    container_->AddRef();
    return S_OK;
}

HRESULT CConnectionPoint::Advise(IUnknown* sink, uint32_t* cookie)
{
    if (cookie)
        *cookie = 0;
    if (!sink || !cookie)
        return E_POINTER;
    void* asEvents = nullptr;
    if (Failed(sink->QueryInterface(eventIid_, &asEvents)) || !asEvents)
        return CONNECT_E_CANNOTCONNECT;
    if (nextCookie_ == 0) // after four billion advises the numbers would repeat
        nextCookie_ = 1;
    uint32_t c = nextCookie_++;
    sinks_.push_back({c, static_cast<IUnknown*>(asEvents)});
    *cookie = c;
    return S_OK;
}

HRESULT CConnectionPoint::Unadvise(uint32_t cookie)
{
    auto it = std::find_if(sinks_.begin(), sinks_.end(), [&](const Connection& c) { return c.cookie == cookie; });
    if (it == sinks_.end())
        return CONNECT_E_NOCONNECTION;
    IUnknown* sink = it->sink;
    sinks_.erase(it);
    sink->Release();
    return S_OK;
}

void CConnectionPoint::UnadviseAll()
{
    std::vector<Connection> old;
    old.swap(sinks_);
    for (const Connection& c : old)
        c.sink->Release();
}

void CConnectionPoint::ForEachSink(const std::function<void(IUnknown*)>& fn)
{
    // A snapshot with its own references: a sink may unadvise itself or others while called.
    std::vector<IUnknown*> snapshot;
    snapshot.reserve(sinks_.size());
    for (const Connection& c : sinks_) {
        c.sink->AddRef();
        snapshot.push_back(c.sink);
    }
    for (IUnknown* sink : snapshot) {
        try {
            fn(sink);
        } catch (...) {
            // An event handler of the host must not break the component: ignore and go on.
        }
    }
    for (IUnknown* sink : snapshot)
        sink->Release();
}

int CConnectionPoint::FireDispatch(DISPID member, const DISPPARAMS* params, VARIANT* result)
{
    int delivered = 0;
    ForEachSink([&](IUnknown* sink) {
        // Sinks were asked for the event interface, which is a dispatch interface.
        auto* disp = static_cast<IDispatch*>(static_cast<void*>(sink));
        VARIANT one;
        if (Succeeded(disp->Invoke(member, params, result ? &one : nullptr))) {
            ++delivered;
            if (result)
                *result = one;
        }
    });
    return delivered;
}
