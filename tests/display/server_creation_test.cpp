// The server library as a component: registration, creation by ProgID through the registry and
// dlopen, the refused class, server locks, interfaces and the life of the object.
#include "server_test_host.h"
#include "test_env.h"

#include <fstream>
#include <sstream>

using namespace servertest;

namespace {

TEST(ServerComponent, RegistersAndIsCreatedByProgId)
{
    ASSERT_EQ(DllRegisterServer(), S_OK);
    std::optional<ComponentClassEntry> entry = FindComponentClass(CLSID_DrawSolid);
    ASSERT_TRUE(entry);
    EXPECT_EQ(entry->progId, "DrawSolid");
    EXPECT_EQ(entry->inprocServer.filename(), "libplexa.so");
    EXPECT_EQ(ComponentRegistryPath().parent_path(), vektest::Home());

    // The host's road: ProgID, class object of the in-process server, lock, one instance, the
    // four custom interfaces, release of the class object.
    CLSID clsid;
    ASSERT_EQ(CLSIDFromProgID(kDrawSolidProgId, &clsid), S_OK);
    EXPECT_EQ(clsid, CLSID_DrawSolid);
    ComPtr<IClassFactory> factory;
    ASSERT_EQ(CoGetClassObject(clsid, CLSCTX_INPROC_SERVER, IID_IClassFactory, factory.PutVoid()), S_OK);
    ASSERT_EQ(factory->LockServer(true), S_OK);
    ComPtr<IUnknown> unknown;
    ASSERT_EQ(factory->CreateInstance(nullptr, IID_IUnknown, unknown.PutVoid()), S_OK);
    EXPECT_EQ(CDrawSolid::LiveObjects(), 1);
    ComPtr<IDrawEntities> entities;
    ComPtr<IDrawSetup> setup;
    ComPtr<IDrawPick> pick;
    ComPtr<IDrawOperate> operate;
    ComPtr<IConnectionPointContainer> container;
    EXPECT_EQ(unknown.As(IID_IDrawEntities, &entities), S_OK);
    EXPECT_EQ(unknown.As(IID_IDrawSetup, &setup), S_OK);
    EXPECT_EQ(unknown.As(IID_IDrawPick, &pick), S_OK);
    EXPECT_EQ(unknown.As(IID_IDrawOperate, &operate), S_OK);
    EXPECT_EQ(setup.As(IID_IConnectionPointContainer, &container), S_OK);
    ComPtr<IDispatch> none;
    EXPECT_EQ(unknown.As(IID_IDispatch, &none), E_NOINTERFACE);
    IClassFactory* kept = factory.Get(); // kept by the host for LockServer(false); the library stays
    factory.Reset();
    unknown.Reset();

    // All interfaces are one object: a query through any of them gives the same identity.
    ComPtr<IUnknown> a, b;
    EXPECT_EQ(pick.As(IID_IUnknown, &a), S_OK);
    EXPECT_EQ(operate.As(IID_IUnknown, &b), S_OK);
    EXPECT_EQ(a.Get(), b.Get());
    a.Reset();
    b.Reset();

    EXPECT_EQ(DllCanUnloadNow(), S_FALSE);
    entities.Reset();
    setup.Reset();
    pick.Reset();
    operate.Reset();
    container.Reset();
    EXPECT_EQ(CDrawSolid::LiveObjects(), 0);
    EXPECT_EQ(DllCanUnloadNow(), S_FALSE); // the lock still holds the library
    kept->LockServer(false);
    EXPECT_EQ(DllCanUnloadNow(), S_OK);
}

TEST(ServerComponent, UnusedLibrariesAreLetGoAndLoadedAgain)
{
    ASSERT_EQ(DllRegisterServer(), S_OK);
    ComPtr<IClassFactory> factory;
    ASSERT_EQ(
        CoGetClassObject(CLSID_DrawSolid, CLSCTX_INPROC_SERVER, IID_IClassFactory, factory.PutVoid()), S_OK);
    factory->LockServer(true);
    EXPECT_EQ(CoFreeUnusedLibraries(), 0); // locked
    factory->LockServer(false);
    factory.Reset();
    EXPECT_EQ(CoFreeUnusedLibraries(), 1);
    EXPECT_EQ(CoFreeUnusedLibraries(), 0);
    ComPtr<IDrawSetup> setup;
    ASSERT_EQ(
        CoCreateInstance(CLSID_DrawSolid, nullptr, CLSCTX_INPROC_SERVER, IID_IDrawSetup, setup.PutVoid()),
        S_OK);
    EXPECT_EQ(setup->GetOperType(), DRAW_OPER_DEFAULT);
}

TEST(ServerComponent, TheHostTellsAMissingClassFromAMissingLibrary)
{
    CLSID clsid;
    EXPECT_EQ(CLSIDFromProgID(kDrawSolidProgId, &clsid), CO_E_CLASSSTRING); // "未找到Plexa组件"
    ASSERT_EQ(
        RegisterComponentClass({ CLSID_DrawSolid, kDrawSolidProgId, vektest::Home() / "libplexa.so" }), S_OK);
    ASSERT_EQ(CLSIDFromProgID(kDrawSolidProgId, &clsid), S_OK);
    void* out = nullptr;
    EXPECT_EQ(CoGetClassObject(clsid, CLSCTX_INPROC_SERVER, IID_IClassFactory, &out),
        CO_E_DLLNOTFOUND); // "未找到Plexa.dll"
}

TEST(ServerComponent, RefusesAnUnknownClass)
{
    constexpr CLSID other = GuidLiteral("{673F28AB-A302-4E24-B136-54049705B824}");
    void* out = reinterpret_cast<void*>(1);
    EXPECT_EQ(DllGetClassObject(&other, &IID_IClassFactory, &out), CLASS_E_CLASSNOTAVAILABLE);
    EXPECT_EQ(out, nullptr);
    EXPECT_EQ(DllGetClassObject(&CLSID_DrawSolid, &IID_IDrawSetup, &out), E_NOINTERFACE);
    EXPECT_EQ(DllGetClassObject(&CLSID_DrawSolid, &IID_IClassFactory, nullptr), E_POINTER);
}

TEST(ServerComponent, ALockKeepsTheLibraryWithoutAnyObject)
{
    ComPtr<IClassFactory> factory;
    ASSERT_EQ(DllGetClassObject(&CLSID_DrawSolid, &IID_IClassFactory, factory.PutVoid()), S_OK);
    EXPECT_EQ(DllCanUnloadNow(), S_OK);
    factory->LockServer(true);
    EXPECT_EQ(CDrawSolid::LiveObjects(), 0);
    EXPECT_EQ(DllCanUnloadNow(), S_FALSE);
    factory->LockServer(false);
    EXPECT_EQ(DllCanUnloadNow(), S_OK);
}

TEST(ServerComponent, ARefusedInterfaceLeavesNoObject)
{
    ComPtr<IClassFactory> factory;
    ASSERT_EQ(DllGetClassObject(&CLSID_DrawSolid, &IID_IClassFactory, factory.PutVoid()), S_OK);
    void* out = reinterpret_cast<void*>(1);
    EXPECT_EQ(factory->CreateInstance(nullptr, IID_IDispatch, &out), E_NOINTERFACE);
    EXPECT_EQ(out, nullptr);
    EXPECT_EQ(CDrawSolid::LiveObjects(), 0);
    {
        Server s;
        EXPECT_EQ(factory->CreateInstance(s.entities.Get(), IID_IUnknown, &out), CLASS_E_NOAGGREGATION);
    }
    EXPECT_EQ(DllCanUnloadNow(), S_OK);
}

TEST(ServerComponent, AFreshObjectHasTheDefaults)
{
    Server s;
    CDrawSolid& o = s.Object();
    EXPECT_EQ(s.setup->GetOperType(), DRAW_OPER_DEFAULT);
    EXPECT_EQ(s.setup->GetPickMode(), DRAW_SHAPE_LINE);
    EXPECT_EQ(o.PickFilter(), -1);
    EXPECT_EQ(o.PickAperture(), 4);
    PEN_STRU pen = s.setup->SetPenCsw(0xFFFFFF, 0, 1);
    EXPECT_EQ(pen.crColor, 0xFFFFFFu);
    EXPECT_EQ(pen.width, 1);
    EXPECT_EQ(pen.style, 0);
    EXPECT_EQ(o.Scale(), 1.0);
    int32_t mode = -1;
    s.setup->GetDisplayMode(&mode);
    EXPECT_EQ(mode, 0);
    EXPECT_EQ(o.ShowAxes(), 1);
    EXPECT_EQ(o.ShowLineEnds(), 1);
    uint32_t back = 1;
    s.setup->GetBackColor(&back);
    EXPECT_EQ(back, 0u);
    int32_t zoomMode = -1;
    s.setup->GetZoomCentreMode(&zoomMode);
    EXPECT_EQ(zoomMode, 1);
    double divisor = 0;
    s.setup->GetRotateStep(&divisor);
    EXPECT_EQ(divisor, 1000.0);
    EXPECT_EQ(s.setup->GetWireOverSolid(), 0);
    EXPECT_EQ(s.setup->GetStoredReal(), 0.0);
    EXPECT_EQ(o.GlReady(), 0);
    EXPECT_EQ(o.Host(), nullptr);
    // The display and work systems are the world axes.
    EXPECT_EQ(o.DisplayUcs().axis_x, f3dPoint(1, 0, 0));
    EXPECT_EQ(o.DisplayUcs().axis_z, f3dPoint(0, 0, 1));
    UCS_STRU work;
    s.setup->GetWorkUcs(&work);
    EXPECT_EQ(work.axis_y, f3dPoint(0, 1, 0));
    EXPECT_EQ(work.origin, f3dPoint(0, 0, 0));
    // The axis icon turns about its origin on the window, the model about the world origin.
    EXPECT_EQ(o.AxisIconArcBall().Centre(), f3dPoint(100, 150, 0));
    EXPECT_EQ(o.RotationArcBall().Centre(), f3dPoint(0, 0, 0));
    EXPECT_EQ(o.RotationArcBall().Divisor(), 1000.0);
    // Empty boxes and no saved view.
    EXPECT_GT(o.ViewBox().fMinX, o.ViewBox().fMaxX);
    EXPECT_GT(o.EntityScope().fMinX, o.EntityScope().fMaxX);
    EXPECT_EQ(o.SavedViewCount(), 0u);
}

TEST(ServerComponent, AnObjectNeverInitialisedRendersNothingAndDiesCleanly)
{
    {
        Server s;
        s.entities->AddPointXyz(1, 2, 3, 0x20);
        s.entities->AddLineXyz(0, 0, 0, 10, 0, 0, 0x21);
        EXPECT_EQ(s.entities->Render(), S_OK);
        EXPECT_EQ(s.entities->RebuildSolids(), S_OK);
        EXPECT_EQ(s.operate->ZoomAll(0.95), 1);
        // Setters still work.
        uint32_t colour = 0x123456;
        s.setup->SetBackColor(&colour);
        EXPECT_EQ(s.Object().BackColor(), 0x123456u);
        EXPECT_EQ(s.Object().Store().buffer.lineList.GetNodeNum(), 1);
    }
    EXPECT_EQ(CDrawSolid::LiveObjects(), 0);
}

// Init leaves the renderer to its first use, the driver loading meanwhile on a thread of its own:
// InitDisplay makes it, or a compile of the solids before it, and frames come as before.
TEST(ServerComponent, TheRendererIsMadeWhereItIsFirstNeeded)
{
    for (bool compileFirst : {false, true}) {
        TestHost host; // outlives the object
        Server s;
        ASSERT_EQ(s.setup->Init(&host), 1);
        EXPECT_FALSE(s.Object().HasRenderer());
        if (compileFirst) {
            EXPECT_EQ(s.entities->RebuildSolids(), S_OK);
            EXPECT_TRUE(s.Object().HasRenderer());
        }
        EXPECT_EQ(s.entities->InitDisplay(), S_OK);
        EXPECT_TRUE(s.Object().HasRenderer());
        // A second Init keeps the renderer it has.
        ASSERT_EQ(s.setup->Init(&host), 1);
        EXPECT_TRUE(s.Object().HasRenderer());
        s.setup->SetShowAxes(0);
        uint32_t back = 0x00336699;
        s.setup->SetBackColor(&back);
        EXPECT_EQ(s.entities->Render(), S_OK);
        EXPECT_EQ(host.frames, 1) << compileFirst;
        EXPECT_EQ(host.frameWidth, 200);
        EXPECT_EQ(host.frameHeight, 100);
        EXPECT_EQ(host.Pixel(150, 20), 0x00336699u) << compileFirst;
    }
}

TEST(ServerComponent, NothingIsPostedBeforeInitAndPaintsAreCoalescedAfter)
{
    TestHost host; // outlives the object, as the host's window outlives its server
    Server s;
    ASSERT_EQ(s.setup->Init(&host), 1);
    EXPECT_EQ(s.Object().Host(), &host);
    s.entities->AddPointXyz(1, 2, 3, 0x20);
    s.entities->AddPointXyz(4, 5, 6, 0x21);
    // One repaint asked for two changes; no pick or fence notice.
    EXPECT_EQ(host.PostedCount(WM_DRAW_INVALIDATE), 1);
    EXPECT_EQ(host.PostedCount(WM_DRAW_PICKED), 0);
    EXPECT_EQ(host.PostedCount(WM_DRAW_FENCED), 0);
}

} // namespace
