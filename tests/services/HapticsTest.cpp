/*
 * Checks that a haptic call goes to the device installed on the runtime, to a log line when the
 * desktop default is in use, and nowhere when there is no runtime.
 */
#include <gtest/gtest.h>

#include <functional>

#include "platform/engine/Log.h"
#include "platform/haptics/Haptics.h"
#include "platform/haptics/RecordingHaptics.h"
#include "support/TestWorld.h"

using Testing::TestWorld;

namespace {

// One row per feedback, shared by both tests: the function to call, the value a device should
// record and the text the desktop logs.
struct Case {
    const char* name;
    void (*play)();
    Haptics::Feedback feedback;
    const char* line;
};
const Case CASES[] = {
    {"selection", &Haptics::Selection, Haptics::Feedback::Selection, "haptic feedback: selection"},
    {"light impact", &Haptics::LightImpact, Haptics::Feedback::LightImpact, "haptic feedback: light impact"},
    {"success", &Haptics::Success, Haptics::Feedback::Success, "haptic feedback: success"},
};

TEST(Haptics, TheDesktopWritesADebugLineAndAnInstalledDevicePlaysInstead)
{
    for (const Case& c : CASES) {
        SCOPED_TRACE(c.name);
        TestWorld world;
        {
            // Closed before the second capture opens, which must stay empty once a device is
            // installed.
            Engine::Log::Capture log;
            c.play();
            EXPECT_EQ(log.Count(Engine::Log::Level::Info, c.line), 1);
        }
        auto& recording = Haptics::Install(world.Runtime(), std::make_shared<Haptics::RecordingHaptics>());
        Engine::Log::Capture log;
        c.play();
        EXPECT_EQ(recording.Played(), (std::vector<Haptics::Feedback>{c.feedback}));
        EXPECT_TRUE(log.Lines().empty());
    }
}

TEST(Haptics, WithoutARuntimeNothingPlays)
{
    Engine::Log::Capture log;
    for (const Case& c : CASES)
        c.play();
    EXPECT_TRUE(log.Lines().empty());
}

} // namespace
