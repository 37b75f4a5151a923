// Outgoing interfaces: a component's connection points, on which hosts advise their event sinks.
#pragma once

#include "platform/com/dispatch.h"

#include <functional>
#include <vector>

inline constexpr IID IID_IConnectionPointContainer = GuidLiteral("{B196B284-BAB4-101A-B69C-00AA00341D07}");
inline constexpr IID IID_IConnectionPoint = GuidLiteral("{B196B286-BAB4-101A-B69C-00AA00341D07}");

class IConnectionPointContainer;

class IConnectionPoint : public IUnknown {
public:
    virtual HRESULT GetConnectionInterface(IID* iid) = 0;
    virtual HRESULT GetConnectionPointContainer(IConnectionPointContainer** container) = 0;
    // The sink must answer the outgoing interface; *cookie (never 0) names the connection.
    virtual HRESULT Advise(IUnknown* sink, uint32_t* cookie) = 0;
    virtual HRESULT Unadvise(uint32_t cookie) = 0;

protected:
    ~IConnectionPoint() = default;
};

class IConnectionPointContainer : public IUnknown {
public:
    virtual HRESULT FindConnectionPoint(const IID& iid, IConnectionPoint** point) = 0;

protected:
    ~IConnectionPointContainer() = default;
};

// A connection point embedded in a component object. Its references are the object's: AddRef and
// Release go to the owner. Sinks are held with one reference each until Unadvise or destruction.
class CConnectionPoint final : public IConnectionPoint {
public:
    CConnectionPoint(const IID& eventIid, IUnknown* owner, IConnectionPointContainer* container);
    ~CConnectionPoint();
    CConnectionPoint(const CConnectionPoint&) = delete;
    CConnectionPoint& operator=(const CConnectionPoint&) = delete;

    HRESULT QueryInterface(const IID& iid, void** out) override;
    uint32_t AddRef() override;
    uint32_t Release() override;
    HRESULT GetConnectionInterface(IID* iid) override;
    HRESULT GetConnectionPointContainer(IConnectionPointContainer** container) override;
    HRESULT Advise(IUnknown* sink, uint32_t* cookie) override;
    HRESULT Unadvise(uint32_t cookie) override;

    const IID& EventIid() const { return eventIid_; }
    size_t ConnectionCount() const { return sinks_.size(); }

    // Calls fn for each sink in advise order, each as the outgoing interface. A sink that throws
    // is passed over; the others are still called. Sinks advised or unadvised during the walk
    // do not disturb it.
    void ForEachSink(const std::function<void(IUnknown*)>& fn);

    // Invokes a member of a dispatch event interface on every sink; returns the number of sinks
    // whose Invoke succeeded. When result is given it holds the last successful sink's result.
    int FireDispatch(DISPID member, const DISPPARAMS* params, VARIANT* result);

    // Drops every connection.
    void UnadviseAll();

private:
    struct Connection {
        uint32_t cookie;
        IUnknown* sink; // as the outgoing interface, one reference held
    };
    IID eventIid_;
    IUnknown* owner_;
    IConnectionPointContainer* container_;
    std::vector<Connection> sinks_;
    uint32_t nextCookie_ = 1;
};
