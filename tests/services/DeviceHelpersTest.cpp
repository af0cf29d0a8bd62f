/*
 * Checks the screen and banner helpers against a scripted Java bridge, so that Android's answers
 * can be chosen per case. A test makes a TestWorld carrying the device data, installs a bridge on
 * its runtime and calls the static helpers; a second Install on the same runtime replaces the
 * first bridge. The smart banner flag is stored by the height measurement, so the height has to be
 * asked for before the flag is read. Proxies are counted afterwards, since one left over is a Java
 * reference still held.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "framework/utils/Banner.h"
#include "framework/utils/Screen.h"
#include "platform/android/ScriptedJavaBridge.h"
#include "platform/engine/Log.h"
#include "support/TestWorld.h"

using namespace Testing;
using Orvel::Utils::Banner;
using Orvel::Utils::Screen;

namespace {

// The safe area leaves 48 pixels at the bottom and 48 at the top: of a height of 1920 it keeps
// 1824.
TestWorldOptions ScreenOf(int width, int height)
{
    TestWorldOptions options;
    options.device.screenWidth = width;
    options.device.screenHeight = height;
    options.device.safeArea = {0, 48, static_cast<float>(width), static_cast<float>(height - 96)};
    return options;
}

// The 1080 x 2340 screen keeps a width of 640 units, so its height is about 1386.67 with match 0.
// 720 x 1280 would give about 1137.8 by the same sum, yet it still gets the fixed 1136 and match
// 1.
TEST(ScreenHelpers, TheCanvasKeepsItsHeightOnWideScreensAndItsWidthOnTallOnes)
{
    struct Case {
        int width;
        int height;
        float logicHeight;
        float match;
    };
    const Case cases[] = {
        {720, 1280, 1136, 1},
        {1080, 2340, 640.0f * 2340 / 1080, 0},
        {1536, 2048, 1136, 1},
        {640, 1136, 1136, 1},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::to_string(c.width) + " x " + std::to_string(c.height));
        TestWorld world(ScreenOf(c.width, c.height));
        EXPECT_NEAR(Screen::GetLogicScreenHeight(), c.logicHeight, 0.01f);
        EXPECT_EQ(Screen::GetCanvasScalerMatch(), c.match);
    }
}

// With 1136 units over 1920 pixels, 100 units are about 169 pixels, so a smart banner of 150 fits
// and one of 200 gives way to the standard 168.
TEST(BannerHelpers, TheSmartBannerIsUsedWhereItFitsTheBottom100Units)
{
    struct Case {
        const char* name;
        int sdkInt;
        int smartPixels;
        float height;
        bool smart;
    };
    // On SDK 27 the height returned is still the smart banner's 150, not the standard 168; just
    // the flag is false.
    const Case cases[] = {
        {"150 px fits, SDK 28", 28, 150, 150, true},
        {"150 px fits, SDK 27", 27, 150, 150, false},
        {"200 px does not fit", 30, 200, 168, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        TestWorld world(ScreenOf(1080, 1920));
        auto& bridge = Android::JavaBridge::Install(world.Runtime(), Android::ScriptedJavaBridge::Phone({.sdkInt = c.sdkInt,
                                                                                                        .smartBannerPixels = c.smartPixels,
                                                                                                        .bannerPixels = 168}));
        EXPECT_EQ(Banner::GetBannerHeight(), c.height);
        EXPECT_EQ(Banner::isSmartBanner(), c.smart);
        EXPECT_FLOAT_EQ(Banner::GetBannerHeightRatio(), c.height / 1920);
        EXPECT_EQ(Banner::GetSdkInt(), c.sdkInt);
        EXPECT_EQ(bridge.LiveProxies(), 0) << "every proxy is released";
    }
}

// The flag shows how far a failed measurement got. An error on the smart banner leaves the true of
// the earlier measurement; once the banner has proved too tall the flag is already false, so an
// error on the standard one leaves it false.
TEST(BannerHelpers, ABridgeErrorReachesTheCallerAfterEveryProxyIsReleased)
{
    struct Case {
        const char* name;
        const char* failingMember;
        bool smartAfter;
    };
    const Case cases[] = {
        {"reading the smart banner", "SMART_BANNER", true},
        {"measuring the smart banner", "getHeightInPixels", true},
        {"reading the standard banner", "BANNER", false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        TestWorld world(ScreenOf(1080, 1920));
        // First a smart banner that fits, then one too tall to fit, so that the standard one is read.
        const auto fitting = Android::ScriptedJavaBridge::Phone({.sdkInt = 30, .smartBannerPixels = 150});
        // The local pointer lets the test still ask this bridge for its proxies after the second
        // Install has replaced it.
        Android::JavaBridge::Install(world.Runtime(), fitting);
        ASSERT_EQ(Banner::GetBannerHeight(), 150);
        ASSERT_TRUE(Banner::isSmartBanner());
        auto& tall = Android::JavaBridge::Install(world.Runtime(), Android::ScriptedJavaBridge::Phone({.sdkInt = 30, .smartBannerPixels = 400}));
        tall.FailOn(c.failingMember);
        EXPECT_THROW(Banner::GetBannerHeight(), Android::JavaError);
        EXPECT_EQ(Banner::isSmartBanner(), c.smartAfter);
        EXPECT_EQ(tall.LiveProxies(), 0);
        EXPECT_EQ(fitting->LiveProxies(), 0);
    }
}

// No bridge is installed here. Calls that need Java raise an error, while the canvas figures and
// the inset come from the device data and the flag from stored state.
TEST(DeviceHelpers, WithoutAndroidTheBridgeCallsRaiseAndTheScreenDataStillAnswers)
{
    TestWorld world(ScreenOf(720, 1280));
    auto expectNoAndroid = [](auto call, const char* name) {
        SCOPED_TRACE(name);
        try {
            call();
            ADD_FAILURE() << "no error";
        } catch (const Android::JavaError& error) {
            EXPECT_TRUE(std::string(error.what()).starts_with(Android::NO_ANDROID_SYSTEM)) << error.what();
        }
    };
    expectNoAndroid([] { Screen::GetSdkInt(); }, "GetSdkInt");
    expectNoAndroid([] { Screen::SetFullScreen(); }, "SetFullScreen");
    expectNoAndroid([] { Banner::GetBannerHeight(); }, "GetBannerHeight");
    expectNoAndroid([] { Banner::GetBannerHeightRatio(); }, "GetBannerHeightRatio");
    EXPECT_FALSE(Banner::isSmartBanner());
    EXPECT_EQ(Screen::GetLogicScreenHeight(), 1136);
    EXPECT_EQ(Screen::GetCanvasScalerMatch(), 1);
    EXPECT_EQ(Banner::GetSafeInsetBottom(), 48);
}

// Below SDK 28 the call stops after reading the SDK number. From 28 on it queues the window change
// and returns, so the mode stays 0 until RunUiThread.
TEST(ScreenHelpers, FullScreenReachesTheWindowOnlyFromSdk28OnTheUiThread)
{
    {
        TestWorld world;
        auto& bridge = Android::JavaBridge::Install(world.Runtime(), Android::ScriptedJavaBridge::Phone({.sdkInt = 27}));
        Screen::SetFullScreen();
        EXPECT_EQ(bridge.Calls(), (std::vector<std::string>{"Build$VERSION.SDK_INT"})) << "nothing more reaches Java";
    }
    TestWorld world;
    auto& bridge = Android::JavaBridge::Install(world.Runtime(), Android::ScriptedJavaBridge::Phone({.sdkInt = 28, .cutoutMode = 0}));
    Engine::Log::Capture log;
    Screen::SetFullScreen();
    Screen::SetFullScreen();
    EXPECT_EQ(bridge.PendingUiWork(), 2) << "the call returns at once";
    EXPECT_EQ(bridge.Named("attributes")->intFields["layoutInDisplayCutoutMode"], 0);
    EXPECT_EQ(bridge.LiveProxies(), 0);

    bridge.RunUiThread();
    EXPECT_EQ(bridge.Named("attributes")->intFields["layoutInDisplayCutoutMode"], Screen::CUTOUT_MODE_SHORT_EDGES);
    // Each run logs the mode it finds before it sets the new one.
    EXPECT_EQ(log.Count(Engine::Log::Level::Info, "layoutInDisplayCutoutMode: 0"), 1);
    EXPECT_EQ(log.Count(Engine::Log::Level::Info, "layoutInDisplayCutoutMode: 1"), 1) << "the second run finds the first one's change";
    EXPECT_EQ(std::count(bridge.Calls().begin(), bridge.Calls().end(), "window.setAttributes()"), 2);
    EXPECT_EQ(bridge.LiveProxies(), 0);
}

// The failure is set after SetFullScreen has returned, so it hits the queued work and comes out of
// RunUiThread, out of reach of SetFullScreen's caller.
TEST(ScreenHelpers, AnErrorOnTheUiThreadIsRaisedThereAfterItsProxiesAreReleased)
{
    TestWorld world;
    auto& bridge = Android::JavaBridge::Install(world.Runtime(), Android::ScriptedJavaBridge::Phone({.sdkInt = 30}));
    Screen::SetFullScreen();
    bridge.FailOn("setAttributes");
    EXPECT_THROW(bridge.RunUiThread(), Android::JavaError);
    EXPECT_EQ(bridge.LiveProxies(), 0);
}

} // namespace
