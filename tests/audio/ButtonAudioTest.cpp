/*
 * Taps a button that carries a ButtonAudio and counts the tap sounds that reach the recording
 * output. MakeTapButton builds the event system, canvas and button that a simulated tap passes
 * through, while a ManagerWorld supplies the clip and, once started, the audio manager. Each case
 * builds its own world, so its sounds are counted apart from those of the other cases.
 */
#include <gtest/gtest.h>

#include "AudioTestSupport.h"
#include "audio/ButtonAudio.h"
#include "platform/engine/Log.h"
#include "platform/ui/Button.h"
#include "platform/ui/Canvas.h"
#include "platform/ui/EventSystem.h"
#include "platform/ui/Image.h"
#include "platform/ui/RectTransform.h"

namespace {

using AudioTesting::ManagerWorld;

constexpr Engine::Vec2 BUTTON_CENTRE{350, 630};

/// An event system and a canvas holding a button with a ButtonAudio around BUTTON_CENTRE.
Engine::Button& MakeTapButton(Engine::Runtime& runtime)
{
    Engine::Object& events = runtime.CreateObject("EventSystem");
    events.AddComponent<Engine::EventSystem>();
    events.AddComponent<Engine::StandaloneInputModule>();
    Engine::Object& canvas = runtime.CreateObject("Canvas");
    canvas.AddComponent<Engine::Canvas>();
    Engine::Object& object = runtime.CreateObject("Play button", &canvas);
    object.SetLayer(Engine::Layers::UI);
    Engine::RectTransform& rect = Engine::RectTransform::Of(object);
    // With anchors and pivot at (0, 0), the position is the button's own corner measured from the
    // canvas's, so the button covers x 300..420 and y 600..680. BUTTON_CENTRE has to stay within
    // that range.
    rect.SetAnchorMin({0, 0});
    rect.SetAnchorMax({0, 0});
    rect.SetPivot({0, 0});
    rect.SetAnchoredPosition({300, 600});
    rect.SetSizeDelta({120, 80});
    object.AddComponent<Engine::Image>();
    Engine::Button& button = object.AddComponent<Engine::Button>();
    object.AddComponent<ButtonAudio>();
    return button;
}

TEST(ButtonAudioTest, ClickPlaysTheTapEffectWhileAManagerLives)
{
    struct Case {
        const char* name;
        bool withManager;
        bool destroyButtonAudio;
        size_t expectedTaps;
    };
    const Case cases[] = {
        {"manager present", true, false, 2},
        {"no manager", false, false, 0},
        {"button audio destroyed", true, true, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        ManagerWorld audio;
        audio.AddClip("Sounds/Sfx/sfx_button_tap", 0.25);
        if (c.withManager)
            audio.Start();
        Engine::Button& button = MakeTapButton(audio.Runtime());
        if (c.destroyButtonAudio) {
            button.GetObject().GetComponent<ButtonAudio>()->Destroy();
            // The step lets a removal that waits for the end of a frame take effect before the
            // taps.
            audio.World().Step();
        }

        Engine::Log::Capture log;
        audio.World().Tap(BUTTON_CENTRE);
        audio.World().Tap(BUTTON_CENTRE);

        // SoundsOf lists sounds still being heard, so the count of 2 needs the first tap's clip to
        // outlast the second tap.
        EXPECT_EQ(audio.SoundsOf("sfx_button_tap").size(), c.expectedTaps);
        EXPECT_TRUE(log.Lines().empty());
    }
}

TEST(ButtonAudioTest, WithoutAButtonItSaysSoAndDoesNothing)
{
    ManagerWorld audio;
    Engine::Log::Capture log;
    audio.Runtime().CreateObject("Bare").AddComponent<ButtonAudio>();
    EXPECT_EQ(log.Count(Engine::Log::Level::Info, "ButtonAudio without a button on Bare"), 1);
}

} // namespace
