/*
 * Checks how an active InputCapture hides the pointer, and keys on request, from whatever reads
 * Input normally, while the raw readings go on. Events are queued on the TestWorld and the overlay
 * is switched between frames, so each step shows one combination of pointer and overlay. A press
 * that began under an overlay stays hidden until its release, even when the overlay has gone.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "platform/engine/Input.h"
#include "platform/engine/InputCapture.h"
#include "platform/engine/Object.h"
#include "platform/engine/Runtime.h"
#include "support/TestWorld.h"

using namespace Engine;
using Testing::TestWorld;

namespace {

/// One frame of a script: what happens before it, and what the game below
/// the overlays reads in it as "pressed held released" (p, h, r or -).
struct Frame {
    /// d: pointer down, u: up, m: move, c: the capture comes, x: it goes, or nothing.
    const char* before;
    const char* seen;
};

// Uses the filtered readings, not RawPointer(), so it shows what code below the overlays gets.
std::string Seen(const Input& input)
{
    std::string seen;
    seen += input.PointerPressed() ? 'p' : '-';
    seen += input.PointerHeld() ? 'h' : '-';
    seen += input.PointerReleased() ? 'r' : '-';
    return seen;
}

// In the drag case the overlay comes while the pointer is down: the game below reads a release at
// once ("--r"), so its drag can end. The real release two frames later then reads "---", because
// the end was already reported.
TEST(InputCapture, NothingBelowAnOverlaySeesThePointer)
{
    struct Case {
        const char* name;
        std::vector<Frame> frames;
    };
    const Case cases[] = {
        {"no overlay: every edge is seen", {{"d", "ph-"}, {"", "-h-"}, {"u", "--r"}}},
        {"a tap on the overlay", {{"c", "---"}, {"d", "---"}, {"u", "---"}, {"x", "---"}, {"d", "ph-"}}},
        {"a drag under way ends when the overlay comes", {{"d", "ph-"}, {"c", "--r"}, {"", "---"}, {"u", "---"}}},
        {"a press on the overlay stays hidden after it goes", {{"c", "---"}, {"d", "---"}, {"x", "---"}, {"", "---"}, {"u", "---"}, {"d", "ph-"}}},
        {"a tap within one frame on the overlay", {{"c", "---"}, {"du", "---"}, {"x", "---"}}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        TestWorld world;
        Object& overlay = world.Runtime().CreateObject("Overlay");
        overlay.AddComponent<InputCapture>();
        // Starts switched off, so that a script without 'c' runs with no capture at all.
        overlay.SetActive(false);
        for (size_t i = 0; i < c.frames.size(); ++i) {
            SCOPED_TRACE("frame " + std::to_string(i + 1));
            // All letters of one entry are applied before the same step, so "du" is a whole tap
            // inside one frame and an empty entry is a frame without events.
            for (const char* event = c.frames[i].before; *event; ++event) {
                switch (*event) {
                case 'd': world.PointerDown({10, 20}); break;
                case 'u': world.PointerUp({10, 20}); break;
                case 'c': overlay.SetActive(true); break;
                case 'x': overlay.SetActive(false); break;
                }
            }
            world.Step();
            EXPECT_EQ(Seen(world.Runtime().GetInput()), c.frames[i].seen);
        }
    }
}

TEST(InputCapture, TheRawPointerAndThePositionBeforeTheOverlayStayReadable)
{
    TestWorld world;
    Input& input = world.Runtime().GetInput();
    // Gives the game below a known position, (5, 5), before the overlay exists. The later move to
    // (100, 200) happens under the overlay and must show only in the raw pointer.
    world.PointerMove({5, 5});
    world.Step();
    Object& overlay = world.Runtime().CreateObject("Overlay");
    overlay.AddComponent<InputCapture>();
    world.PointerDown({100, 200});
    world.Step();
    EXPECT_TRUE(input.PointerCaptured());
    EXPECT_TRUE(input.RawPointer().pressed);
    EXPECT_EQ(input.RawPointer().position, (Vec2{100, 200}));
    EXPECT_EQ(input.PointerPosition(), (Vec2{5, 5})) << "the position below stays where the overlay found it";
}

TEST(InputCapture, KeysAreTakenOnlyWhenAsked)
{
    struct Case {
        const char* name;
        bool takesKeys;
    };
    for (const Case& c : {Case{"pointer only", false}, Case{"pointer and keys", true}}) {
        SCOPED_TRACE(c.name);
        TestWorld world;
        world.Runtime().CreateObject("Overlay").AddComponent<InputCapture>().m_TakesKeys = c.takesKeys;
        world.KeyDown(Key::Escape);
        world.Step();
        const Input& input = world.Runtime().GetInput();
        // Both the edge and the held state disappear when keys are taken, and both stay when they
        // are not. The raw edge is there in either case.
        EXPECT_EQ(input.KeyDown(Key::Escape), !c.takesKeys);
        EXPECT_EQ(input.KeyHeld(Key::Escape), !c.takesKeys);
        EXPECT_TRUE(input.RawKeyDown(Key::Escape));
    }
}

TEST(InputCapture, ACaptureCountsWhileItIsOnAndUntilItIsDestroyed)
{
    TestWorld world;
    Object& overlay = world.Runtime().CreateObject("Overlay");
    InputCapture& capture = overlay.AddComponent<InputCapture>();
    world.Step();
    EXPECT_TRUE(world.Runtime().GetInput().PointerCaptured());
    // Switches off the component alone, with its object still active.
    capture.SetEnabled(false);
    world.Step();
    EXPECT_FALSE(world.Runtime().GetInput().PointerCaptured()) << "switched off";
    // Switched on again before the destruction, since a capture that was still off would make the
    // next check pass without proving anything.
    capture.SetEnabled(true);
    overlay.Destroy();
    world.Step();
    EXPECT_FALSE(world.Runtime().GetInput().PointerCaptured()) << "destroyed";
    // A fresh press must come through in full, which shows that the destroyed capture left nothing
    // behind.
    world.PointerDown({1, 1});
    world.Step();
    EXPECT_TRUE(world.Runtime().GetInput().PointerPressed());
}

} // namespace
