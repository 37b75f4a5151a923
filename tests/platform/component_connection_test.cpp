// Connection points: advising sinks with cookies, and firing events past sinks that throw.
#include "component_test_objects.h"

#include <gtest/gtest.h>

using namespace comptest;

namespace {

// A plain owner whose reference count the connection point borrows.
struct Owner final : IUnknown {
    // Refuses every interface, IUnknown included, which also lets an Owner serve as an unsuitable
    // sink below.
    HRESULT QueryInterface(const IID&, void** out) override
    {
        *out = nullptr;
        return E_NOINTERFACE;
    }
    uint32_t AddRef() override { return ++refs; }
    // Reaching zero deletes nothing, because owners here are fixture members or locals.
    uint32_t Release() override { return --refs; }
    uint32_t refs = 1;
};

class ComponentConnection : public ::testing::Test {
protected:
    // Must stay declared before the point, which is given its address: members are built in this
    // order and destroyed in reverse.
    Owner owner;
    CConnectionPoint point{IID_ITestEvents, &owner, nullptr};
};

TEST_F(ComponentConnection, AdvisesWithDistinctCookiesAndHoldsOneReference)
{
    CRecordingSink a, b;
    uint32_t ca = 0, cb = 0;
    ASSERT_EQ(point.Advise(&a, &ca), S_OK);
    ASSERT_EQ(point.Advise(&b, &cb), S_OK);
    EXPECT_NE(ca, 0u);
    EXPECT_NE(cb, 0u);
    EXPECT_NE(ca, cb);
    // One reference is the test's own, the other belongs to the point.
    EXPECT_EQ(a.refs, 2u);
    EXPECT_EQ(point.ConnectionCount(), 2u);

    EXPECT_EQ(point.Unadvise(ca), S_OK);
    EXPECT_EQ(a.refs, 1u);
    // A cookie is spent once it has been unadvised, and a second use is reported like a number
    // never handed out.
    EXPECT_EQ(point.Unadvise(ca), CONNECT_E_NOCONNECTION);
    EXPECT_EQ(point.Unadvise(12345), CONNECT_E_NOCONNECTION);
    point.UnadviseAll();
    EXPECT_EQ(b.refs, 1u);

    IID iid;
    EXPECT_EQ(point.GetConnectionInterface(&iid), S_OK);
    EXPECT_EQ(iid, IID_ITestEvents);
    IConnectionPointContainer* container = nullptr;
    EXPECT_EQ(point.GetConnectionPointContainer(&container), E_FAIL);
}

TEST_F(ComponentConnection, RefusesSinksWithoutTheEventInterface)
{
    Owner notASink;
    // Starts nonzero so that the refused Advise can be seen to clear it.
    uint32_t cookie = 7;
    EXPECT_EQ(point.Advise(&notASink, &cookie), CONNECT_E_CANNOTCONNECT);
    EXPECT_EQ(cookie, 0u);
    EXPECT_EQ(point.Advise(nullptr, &cookie), E_POINTER);
    EXPECT_EQ(point.ConnectionCount(), 0u);
}

TEST_F(ComponentConnection, ReferencesOfThePointAreTheOwners)
{
    void* out = nullptr;
    ASSERT_EQ(point.QueryInterface(IID_IConnectionPoint, &out), S_OK);
    // The point's QueryInterface raises the owner's count from 1 to 2, so whoever holds the point
    // keeps the owner alive, and releasing the point lowers the same count.
    EXPECT_EQ(owner.refs, 2u);
    static_cast<IConnectionPoint*>(out)->Release();
    EXPECT_EQ(owner.refs, 1u);
    EXPECT_EQ(point.QueryInterface(IID_IDispatch, &out), E_NOINTERFACE);
}

TEST_F(ComponentConnection, FiringPassesOverSinksThatThrowOrFail)
{
    CRecordingSink first(CRecordingSink::Mode::Answer, 11);
    CRecordingSink thrower(CRecordingSink::Mode::Throw);
    CRecordingSink failer(CRecordingSink::Mode::Fail);
    CRecordingSink last(CRecordingSink::Mode::Answer, 22);
    uint32_t c;
    for (CRecordingSink* s : {&first, &thrower, &failer})
        ASSERT_EQ(point.Advise(s, &c), S_OK);

    VARIANT arg = MakeVariantI4(0x2A);
    DISPPARAMS params{&arg, 1};
    VARIANT result;
    // The last good answer stands when later sinks throw or fail.
    EXPECT_EQ(point.FireDispatch(0, &params, &result), 1);
    EXPECT_EQ(result.vt, VT_I4);
    EXPECT_EQ(result.lVal, 11);
    // The failing sink was advised after the throwing one, so its single call shows that the
    // exception did not end the walk.
    for (CRecordingSink* s : {&first, &thrower, &failer}) {
        ASSERT_EQ(s->calls.size(), 1u);
        EXPECT_EQ(s->lastArg, 0x2A);
    }

    ASSERT_EQ(point.Advise(&last, &c), S_OK);
    // Of four sinks only the first and the last answer, hence 2. The last good answer replaces the
    // earlier one, so 22 stands and not 11.
    EXPECT_EQ(point.FireDispatch(1, &params, &result), 2);
    EXPECT_EQ(result.lVal, 22);
    // This sink joined after the first firing, so it knows only member 1.
    EXPECT_EQ(last.calls, std::vector<DISPID>{1});

    // The references taken for the walk are given back.
    point.UnadviseAll();
    for (CRecordingSink* s : {&first, &thrower, &failer, &last})
        EXPECT_EQ(s->refs, 1u);
}

TEST_F(ComponentConnection, ASinkMayUnadviseWhileCalled)
{
    CRecordingSink a, b;
    uint32_t ca, cb;
    ASSERT_EQ(point.Advise(&a, &ca), S_OK);
    ASSERT_EQ(point.Advise(&b, &cb), S_OK);
    int called = 0;
    // The first call drops both connections, yet the second sink is still called. The walk
    // therefore has to go over its own referenced list and not the live one. In the second call
    // both Unadvise calls find nothing, and their results are ignored.
    point.ForEachSink([&](IUnknown*) {
        ++called;
        point.Unadvise(ca);
        point.Unadvise(cb);
    });
    EXPECT_EQ(called, 2);
    EXPECT_EQ(point.ConnectionCount(), 0u);
    EXPECT_EQ(a.refs, 1u);
    EXPECT_EQ(b.refs, 1u);
}

} // namespace
