// --service-faults: every item reaches its switch on the game service or the ads network, and a
// bad list is refused whole.
#include "app/ServiceFaults.h"

#include <gtest/gtest.h>

#include "services/ads/AdsNetwork.h"
#include "services/gameservices/LocalGameServices.h"
#include "tests/support/Harness.h"

namespace vesper {
namespace {

TEST(ServiceFaults, EveryItemSetsItsSwitch) {
    Options o;
    std::string error;
    ASSERT_TRUE(parseServiceFaults(
        "signin=fail,reorder,crash=before-rename,delay=2.5,slow-disk=0.2", o.serviceFaults, error))
        << error;
    // Parsing into the same switches again adds to them: the sign-in, delay and disk items of the
    // first list must still hold below. The three ads items share a key, yet each sets its own
    // switch instead of the last one winning.
    ASSERT_TRUE(parseServiceFaults("ads=nofill,ads=loadfail,ads=showfail,load=fail,save=fail",
                                   o.serviceFaults, error))
        << error;
    test::TempDir dir;
    o.dataDir = dir.path();
    // The world takes the options at construction, so the switches and the data folder are filled
    // in first. Declared after the folder, it is also destroyed before it.
    test::TestWorld w(o);
    const GameServiceSettings& s = w->system<LocalGameServices>()->settings;
    EXPECT_TRUE(s.signInFails);
    EXPECT_TRUE(s.reverseCallbacks);
    EXPECT_TRUE(s.crashBeforeRename);
    EXPECT_EQ(s.callbackDelay, 2.5f);
    EXPECT_EQ(s.signInDelay, 2.5f) << "the delay holds for the sign-in too";
    EXPECT_EQ(s.slowDisk, 0.2f);
    ASSERT_TRUE(s.fault);
    // Loading and saving share one hook that picks the fault by operation name, so an operation
    // not listed, such as ReportScore, gets None.
    EXPECT_EQ(s.fault("LoadFile", "Gold").kind, ServiceFault::Fail);
    EXPECT_EQ(s.fault("SaveFile", "Gold").kind, ServiceFault::Fail);
    EXPECT_EQ(s.fault("ReportScore", "x").kind, ServiceFault::None);
    const AdsSettings& a = w->system<AdsNetwork>()->settings;
    EXPECT_FALSE(a.fill);
    EXPECT_TRUE(a.loadFails);
    EXPECT_TRUE(a.showFails);
}

TEST(ServiceFaults, CallbacksThatNeverComeLeaveTheRequestsPending) {
    Options o;
    std::string error;
    ASSERT_TRUE(parseServiceFaults("callback=never", o.serviceFaults, error)) << error;
    test::TempDir dir;
    o.dataDir = dir.path();
    test::TestWorld w(o);
    auto* gs = w->system<LocalGameServices>();
    int calls = 0;
    gs->SignIn([&](bool, const std::string&) { ++calls; });
    gs->LoadFile("Gold", [&](bool, const std::string&) { ++calls; });
    // Both callbacks raise one counter whatever result they carry, so zero after three seconds
    // means neither success nor failure was reported.
    w.stepSeconds(3.0f);
    EXPECT_EQ(calls, 0);
}

TEST(ServiceFaults, ABadListChangesNothing) {
    ServiceFaultSwitches f;
    std::string error;
    EXPECT_FALSE(parseServiceFaults("signin=fail,ads=sometimes", f, error));
    // The whole text is compared, so a new item or another order in the known list has to be
    // changed here too.
    EXPECT_EQ(error,
              "--service-faults: unknown item 'ads=sometimes' (known: signin=fail load=fail "
              "save=fail callback=never reorder crash=before-rename crash=between-files ads=nofill "
              "ads=loadfail "
              "ads=showfail delay=SECONDS slow-disk=SECONDS)");
    EXPECT_FALSE(f.signInFails) << "the good item before the bad one is not kept either";
    EXPECT_FALSE(parseServiceFaults("delay=700", f, error));
    EXPECT_FALSE(f.delay);
    EXPECT_FALSE(parseServiceFaults("slow-disk=11", f, error));
    // The same string held the earlier messages, so an exact match also shows that each refusal
    // replaces the text.
    EXPECT_EQ(error, "--service-faults: slow-disk takes seconds from 0 to 10, not '11'");
    EXPECT_FALSE(f.slowDisk);
}

}  // namespace
}  // namespace vesper
