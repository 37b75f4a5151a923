// A host window for the server object's tests: a fixed client size, the messages posted to it, the
// cursors it was asked to show and the frames it was handed; and an IDrawEvents sink.
#pragma once

#include "display/draw_solid.h"
#include "display/draw_solid_module.h"
#include "platform/com/loader.h"
#include "platform/com/registry.h"

#include <gtest/gtest.h>

#include <functional>
#include <stdexcept>
#include <vector>

namespace servertest {

struct Posted {
    uint32_t message;
    uintptr_t wParam;
    intptr_t lParam;
};

class TestHost : public IHostWindow {
public:
    TestHost(int w = 200, int h = 100)
        : width(w)
        , height(h)
    {
    }
    void GetClientSize(int* w, int* h) override
    {
        *w = width;
        *h = height;
    }
    void PostMessage(uint32_t message, uintptr_t wParam, intptr_t lParam) override
    {
        posted.push_back({ message, wParam, lParam });
    }
    void SetCursor(int cursorId) override { cursors.push_back(cursorId); }
    void PresentFrame(const uint8_t* rgba, int w, int h) override
    {
        frame.assign(rgba, rgba + static_cast<size_t>(w) * h * 4);
        frameWidth = w;
        frameHeight = h;
        ++frames;
    }
    void SetCapture() override { }
    void ReleaseCapture() override { }
    void ProcessEvents() override { }
    bool HasFocus() override { return focused; }

    // 0x00BBGGRR of pixel (x, y) of the last frame, y from the top.
    uint32_t Pixel(int x, int y) const
    {
        if (x < 0 || y < 0 || x >= frameWidth || y >= frameHeight)
            return 0xFFFFFFFFu;
        const uint8_t* p = &frame[(static_cast<size_t>(y) * frameWidth + x) * 4];
        return p[0] | (p[1] << 8) | (p[2] << 16);
    }
    int PostedCount(uint32_t message) const
    {
        int n = 0;
        for (const Posted& p : posted)
            n += p.message == message;
        return n;
    }

    int width;
    int height;
    std::vector<Posted> posted;
    std::vector<int> cursors;
    std::vector<uint8_t> frame;
    int frameWidth = 0;
    int frameHeight = 0;
    int frames = 0;
    bool focused = true;
};

// A host whose event loop runs the user's scripted actions, one a turn, while a modal pick waits.
// A wait that outlasts its script fails the test instead of hanging it.
class ScriptedHost : public TestHost {
public:
    using TestHost::TestHost;
    void ProcessEvents() override
    {
        ++pumped;
        if (pumped > 1000)
            throw std::runtime_error("modal pick never ended");
        if (!actions.empty()) {
            auto run = std::move(actions.front());
            actions.erase(actions.begin());
            run();
        }
    }
    std::vector<std::function<void()>> actions;
    int pumped = 0;
};

// An IDrawEvents sink living on the test's stack. Answers ResolvePickedId with `answer` (or
// throws), and records OnExportWindow's rectangle.
class EventSink final : public IDrawEvents {
public:
    HRESULT QueryInterface(const IID& iid, void** out) override
    {
        if (iid == IID_IUnknown || iid == IID_IDispatch || iid == IID_IDrawEvents) {
            *out = static_cast<IDrawEvents*>(this);
            AddRef();
            return S_OK;
        }
        *out = nullptr;
        return E_NOINTERFACE;
    }
    uint32_t AddRef() override { return ++refs; }
    uint32_t Release() override { return --refs; }
    HRESULT GetTypeInfoCount(uint32_t*) override { return E_NOTIMPL; }
    HRESULT GetTypeInfo(uint32_t, void**) override { return E_NOTIMPL; }
    HRESULT GetIDsOfNames(const char* const*, uint32_t, DISPID*) override { return E_NOTIMPL; }
    HRESULT Invoke(DISPID member, const DISPPARAMS* params, VARIANT* result) override
    {
        if (!params || params->cArgs == 0)
            return S_FALSE;
        if (member == DISPID_DRAW_RESOLVE_PICKED_ID) {
            resolved.push_back(params->rgvarg[0].lVal);
            if (throws)
                throw std::runtime_error("sink failure");
            if (result)
                *result = MakeVariantI4(answer);
            return S_OK;
        }
        if (member == DISPID_DRAW_ON_EXPORT_WINDOW && params->cArgs == 4) {
            // Stored last first: left is the fourth entry, bottom the first.
            exported.push_back({ params->rgvarg[3].lVal, params->rgvarg[2].lVal, params->rgvarg[1].lVal,
                params->rgvarg[0].lVal });
            return S_OK;
        }
        return S_FALSE;
    }

    uint32_t refs = 1;
    bool throws = false;
    int32_t answer = 0;
    std::vector<int32_t> resolved;
    std::vector<std::vector<int32_t>> exported;
};

// A server object made through the class factory, held through its four interfaces.
struct Server {
    Server()
    {
        ComPtr<IClassFactory> factory;
        EXPECT_EQ(DllGetClassObject(&CLSID_DrawSolid, &IID_IClassFactory, factory.PutVoid()), S_OK);
        EXPECT_EQ(factory->CreateInstance(nullptr, IID_IDrawEntities, entities.PutVoid()), S_OK);
        EXPECT_EQ(entities.As(IID_IDrawSetup, &setup), S_OK);
        EXPECT_EQ(entities.As(IID_IDrawPick, &pick), S_OK);
        EXPECT_EQ(entities.As(IID_IDrawOperate, &operate), S_OK);
    }
    // The object behind the interfaces, for reading its state.
    CDrawSolid& Object() const { return *static_cast<CDrawSolid*>(entities.Get()); }

    ComPtr<IDrawEntities> entities;
    ComPtr<IDrawSetup> setup;
    ComPtr<IDrawPick> pick;
    ComPtr<IDrawOperate> operate;
};

// The host outlives the server object: it is the first base.
struct ScriptedHostHolder {
    ScriptedHostHolder(int w, int h)
        : host(w, h)
    {
    }
    ScriptedHost host;
};

// A w × h window (400 × 400 by default) rendering world 0 .. 100 in x and y, axes hidden on black:
// world (x, y) is pixel (4x, 400 − 4y) in the default window.
struct PickServer : ScriptedHostHolder, Server {
    explicit PickServer(int w = 400, int h = 400)
        : ScriptedHostHolder(w, h)
    {
        setup->Init(&host);
        entities->InitDisplay();
        setup->SetShowAxes(0);
        entities->AddPointXyz(0, 0, 0, 0x100); // corners that fix the scope
        entities->AddPointXyz(100, 100, 0, 0x101);
        operate->ZoomAll(1.0);
        entities->Render();
    }
    void Click(int x, int y)
    {
        operate->OnLButtonDown(x, y);
        operate->OnLButtonUp(x, y);
    }
    void Move(int x, int y) { operate->OnMouseMove(x, y, 0); }
    // The notices 1035 and 1036 posted so far, in order.
    std::vector<Posted> Picks() const
    {
        std::vector<Posted> out;
        for (const Posted& p : host.posted)
            if (p.message == WM_DRAW_PICKED || p.message == WM_DRAW_FENCED)
                out.push_back(p);
        return out;
    }
    // Connects an IDrawEvents sink; the cookie for Unadvise.
    uint32_t Advise(EventSink& sink)
    {
        ComPtr<IConnectionPointContainer> container;
        EXPECT_EQ(setup.As(IID_IConnectionPointContainer, &container), S_OK);
        EXPECT_EQ(container->FindConnectionPoint(IID_IDrawEvents, eventPoint.Put()), S_OK);
        uint32_t cookie = 0;
        EXPECT_EQ(eventPoint->Advise(&sink, &cookie), S_OK);
        return cookie;
    }
    ComPtr<IConnectionPoint> eventPoint;
};

} // namespace servertest
