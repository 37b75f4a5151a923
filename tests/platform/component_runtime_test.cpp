// The component runtime: the registry file, creation by ProgID and the failures a host tells apart.
#include "component_test_objects.h"
#include "platform/com/loader.h"
#include "platform/com/registry.h"
#include "test_env.h"

#include <gtest/gtest.h>

#include <fstream>
#include <sstream>

using namespace comptest;

namespace {

// Follows a component from its ProgID to a live object. The registry file maps a ProgID to a class
// identifier and that to a library path; the loader then obtains a class object, which creates
// instances. Each stage has its own failure code, and the tests keep these apart. The last test
// needs no library, as it registers a class object of this process and counts lifetimes through
// g_module and g_destroyed.
std::string ReadAll(const std::filesystem::path& p)
{
    std::ifstream in(p);
    std::stringstream s;
    s << in.rdbuf();
    return s.str();
}

TEST(ComponentRegistry, LivesUnderTheConfigurationRoot)
{
    EXPECT_EQ(ComponentRegistryPath(), vektest::Home() / "components.ini");
}

TEST(ComponentRegistry, RegistersAndFindsAClass)
{
    // Only the entry is written; the path need not name an existing library, as the loader tests
    // below rely on.
    ASSERT_EQ(RegisterComponentClass({CLSID_Counter, "Test.Counter", "/opt/x/libcounter.so"}), S_OK);
    CLSID found;
    ASSERT_EQ(CLSIDFromProgID("Test.Counter", &found), S_OK);
    EXPECT_EQ(found, CLSID_Counter);
    std::optional<ComponentClassEntry> entry = FindComponentClass(CLSID_Counter);
    ASSERT_TRUE(entry);
    EXPECT_EQ(entry->progId, "Test.Counter");
    EXPECT_EQ(entry->inprocServer, "/opt/x/libcounter.so");

    std::string text = ReadAll(ComponentRegistryPath());
    // Pins the exact layout of the file: the class identifier in braces and capitals, and the
    // server path before the ProgID.
    EXPECT_NE(text.find("[ProgID]\nTest.Counter={AAAAAAAA-BBBB-CCCC-DDDD-EEEEEEEEEEEE}\n"), std::string::npos);
    EXPECT_NE(text.find("[CLSID {AAAAAAAA-BBBB-CCCC-DDDD-EEEEEEEEEEEE}]\nInprocServer=/opt/x/libcounter.so\n"
                        "ProgID=Test.Counter\n"),
              std::string::npos);
}

TEST(ComponentRegistry, ReRegisteringKeepsOtherEntriesAndReplacesThePath)
{
    constexpr CLSID other = GuidLiteral("{12345678-1234-1234-1234-123456789ABC}");
    ASSERT_EQ(RegisterComponentClass({other, "Other", "/a/libother.so"}), S_OK);
    ASSERT_EQ(RegisterComponentClass({CLSID_Counter, "Test.Counter", "/old/lib.so"}), S_OK);
    ASSERT_EQ(RegisterComponentClass({CLSID_Counter, "Test.Counter", "/new/lib.so"}), S_OK);
    // The class was registered twice, and the later path wins while the other class keeps its own.
    EXPECT_EQ(FindComponentClass(CLSID_Counter)->inprocServer, "/new/lib.so");
    EXPECT_EQ(FindComponentClass(other)->inprocServer, "/a/libother.so");
    // No temporary file is left behind.
    int files = 0;
    for ([[maybe_unused]] auto& e : std::filesystem::directory_iterator(vektest::Home()))
        ++files;
    // The one file is the registry itself, which holds only if the test's home folder starts out
    // empty.
    EXPECT_EQ(files, 1);

    EXPECT_EQ(UnregisterComponentClass(CLSID_Counter), S_OK);
    CLSID found;
    // Unregistering by class identifier takes the ProgID entry away as well.
    EXPECT_EQ(CLSIDFromProgID("Test.Counter", &found), CO_E_CLASSSTRING);
    EXPECT_FALSE(FindComponentClass(CLSID_Counter));
    EXPECT_TRUE(FindComponentClass(other));
    // Removing what is not there is no error: S_FALSE is still a success code.
    EXPECT_EQ(UnregisterComponentClass(CLSID_Counter), S_FALSE);
}

TEST(ComponentRegistry, DamagedLinesCostOnlyThemselves)
{
    {
        // The enclosing block closes the stream, so the text is on disk before the first lookup
        // reads it.
        std::ofstream out(ComponentRegistryPath());
        out << "garbage without section\n[ProgID]\nnot a pair\nBroken={NOT-A-GUID}\n"
               "Test.Counter = {AAAAAAAA-BBBB-CCCC-DDDD-EEEEEEEEEEEE} \r\n[unterminated\n";
    }
    CLSID found;
    // The good line has blanks around the equals sign and a carriage return at its end, and is
    // found all the same.
    EXPECT_EQ(CLSIDFromProgID("Test.Counter", &found), S_OK);
    EXPECT_EQ(found, CLSID_Counter);
    EXPECT_EQ(CLSIDFromProgID("Broken", &found), CO_E_CLASSSTRING);
    // The identifier held CLSID_Counter from the lookup before, so this shows that a failed lookup
    // clears it.
    EXPECT_EQ(found, GUID_NULL);
}

TEST(ComponentLoader, TellsAMissingClassFromAMissingLibrary)
{
    CLSID clsid;
    // Nothing registered under the ProgID: the host says the component is missing.
    EXPECT_EQ(CLSIDFromProgID("DrawSolid", &clsid), CO_E_CLASSSTRING);
    // A class identifier without an entry.
    void* out = reinterpret_cast<void*>(1);
    // The pointer goes in as a non-null dummy so that the check below can see the failed call set
    // it to null.
    EXPECT_EQ(CoGetClassObject(CLSID_Counter, CLSCTX_INPROC_SERVER, IID_IClassFactory, &out), REGDB_E_CLASSNOTREG);
    EXPECT_EQ(out, nullptr);

    // Registered, but the library is not there: the host says the library is missing.
    ASSERT_EQ(RegisterComponentClass({CLSID_Counter, "Test.Counter", (vektest::Home() / "libgone.so").string()}),
              S_OK);
    ASSERT_EQ(CLSIDFromProgID("Test.Counter", &clsid), S_OK);
    EXPECT_EQ(CoGetClassObject(clsid, CLSCTX_INPROC_SERVER, IID_IClassFactory, &out), CO_E_DLLNOTFOUND);
    EXPECT_NE(ComponentLoadError().find("libgone.so"), std::string::npos);
    EXPECT_EQ(CoCreateInstance(clsid, nullptr, CLSCTX_INPROC_SERVER, IID_IUnknown, &out), CO_E_DLLNOTFOUND);
    EXPECT_EQ(out, nullptr);
}

TEST(ComponentLoader, RefusesALibraryWithoutTheEntryPoint)
{
    // The platform library itself loads fine but serves no class.
    std::string platformLibrary = ModulePathOf(reinterpret_cast<const void*>(&GuidToString));
    // The path is found from the address of a function that the platform library contains. An
    // empty path would make the checks below test something else.
    ASSERT_FALSE(platformLibrary.empty());
    ASSERT_EQ(RegisterComponentClass({CLSID_Counter, "Test.Counter", platformLibrary}), S_OK);
    void* out = nullptr;
    // The library is found but cannot serve classes, which is told apart from a library that is
    // not there.
    EXPECT_EQ(CoGetClassObject(CLSID_Counter, CLSCTX_INPROC_SERVER, IID_IClassFactory, &out), CO_E_ERRORINDLL);
    EXPECT_EQ(RegisterServerLibrary(platformLibrary), CO_E_ERRORINDLL);
    EXPECT_EQ(RegisterServerLibrary((vektest::Home() / "none.so").string()), CO_E_DLLNOTFOUND);
}

CServerModule g_module;
int g_destroyed = 0;

HRESULT CreateCounter(const IID& iid, void** out)
{
    auto* c = new CCounter(g_module, &g_destroyed);
    // A new counter starts with no references. This one keeps it alive during the query; the
    // Release below then leaves only the caller's reference, or destroys the object if the
    // interface was refused.
    c->AddRef();
    HRESULT hr = c->QueryInterface(iid, out);
    c->Release();
    return hr;
}

TEST(ComponentLoader, CreatesThroughAClassObjectOfThisProcess)
{
    // Lives on the stack, so the registration and the references to it have to end before the test
    // returns.
    CComClassFactory factory(g_module, &CreateCounter);
    uint32_t cookie = 0;
    ASSERT_EQ(CoRegisterClassObject(CLSID_Counter, &factory, &cookie), S_OK);
    g_destroyed = 0;

    ComPtr<IClassFactory> cf;
    ASSERT_EQ(CoGetClassObject(CLSID_Counter, CLSCTX_INPROC_SERVER, IID_IClassFactory, cf.PutVoid()), S_OK);
    ASSERT_EQ(cf->LockServer(true), S_OK);
    EXPECT_EQ(g_module.CanUnloadNow(), S_FALSE); // locked, no object alive

    ComPtr<IUnknown> unk;
    ASSERT_EQ(cf->CreateInstance(nullptr, IID_IUnknown, unk.PutVoid()), S_OK);
    ComPtr<ICounter> counter;
    // Both pointers now refer to one object, each with its own reference.
    ASSERT_EQ(unk.As(IID_ICounter, &counter), S_OK);
    EXPECT_EQ(counter->Next(), 1);
    EXPECT_EQ(counter->Next(), 2);
    ComPtr<IDispatch> none;
    EXPECT_EQ(unk.As(IID_IDispatch, &none), E_NOINTERFACE);
    EXPECT_FALSE(none);

    // Aggregation is refused.
    void* out = nullptr;
    EXPECT_EQ(cf->CreateInstance(unk.Get(), IID_IUnknown, &out), CLASS_E_NOAGGREGATION);

    // Still 1: the refused aggregation left no object behind.
    EXPECT_EQ(g_module.ObjectCount(), 1);
    unk.Reset();
    counter.Reset();
    // The object goes only when both pointers are reset, and exactly once.
    EXPECT_EQ(g_destroyed, 1);
    EXPECT_EQ(g_module.CanUnloadNow(), S_FALSE); // the lock still holds it
    cf->LockServer(false);
    EXPECT_EQ(g_module.CanUnloadNow(), S_OK);

    // CoCreateInstance in one call.
    ASSERT_EQ(CoCreateInstance(CLSID_Counter, nullptr, CLSCTX_INPROC_SERVER, IID_ICounter, counter.PutVoid()), S_OK);
    // A fresh object counts from 1 again, whereas the earlier one had reached 2.
    EXPECT_EQ(counter->Next(), 1);
    counter.Reset();

    // Gives back the reference to the factory while that stack object still exists.
    cf.Reset();
    EXPECT_EQ(CoRevokeClassObject(cookie), S_OK);
    EXPECT_EQ(CoRevokeClassObject(cookie), E_INVALIDARG);
    // With the class object revoked and no entry in the registry file, the class is unknown again.
    EXPECT_EQ(CoGetClassObject(CLSID_Counter, CLSCTX_INPROC_SERVER, IID_IClassFactory, &out), REGDB_E_CLASSNOTREG);
}

} // namespace
