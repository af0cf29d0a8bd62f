/*
 * Checks the JSON through which an outside program can read the screen and find where to press.
 * Positions in the game count from the bottom left in pixels, while a window counts from the top
 * left in its own units, so a map shifts, scales and flips them. The first test checks that
 * conversion alone, and the second checks it again inside the written text.
 */
#include <gtest/gtest.h>

#include <nlohmann/json.hpp>

#include "app/play/Probe.h"

namespace {

using App::ScreenReading;
using App::WindowMap;
using nlohmann::json;

TEST(Probe, ScreenPointsBecomeWindowPointsFromTheTopLeft)
{
    struct Case {
        const char* name;
        WindowMap map;
        Engine::Vec2 screen;
        Engine::Vec2 window;
    };
    // With bars, x becomes 140 + 10 = 150 and y becomes 1280 - 1270 = 10. On the dense display, x
    // is 100 / 2 = 50, and the top edge at 2560 becomes 0.
    const Case cases[] = {
        {"a window of the picture's size", {{0, 0, 720, 1280}, 1, 1, 720, 1280}, {0, 0}, {0, 1280}},
        {"its top right", {{0, 0, 720, 1280}, 1, 1, 720, 1280}, {720, 1280}, {720, 0}},
        {"a wide window with bars left and right", {{140, 0, 720, 1280}, 1, 1, 1000, 1280}, {10, 1270}, {150, 10}},
        {"a high-density display", {{0, 0, 1440, 2560}, 2, 2, 720, 1280}, {100, 2560}, {50, 0}},
    };
    for (const Case& test : cases) {
        SCOPED_TRACE(test.name);
        EXPECT_EQ(test.map.ToWindow(test.screen), test.window);
    }
    const WindowMap bars{{140, 0, 720, 1280}, 1, 1, 1000, 1280};
    // The flip makes the top edge the reference: 1280 - (20 + 50) = 1210. The size stays the same
    // at a scale of 1.
    EXPECT_EQ(bars.ToWindow(Engine::Rect{10, 20, 100, 50}), (Engine::Rect{150, 1210, 100, 50})) << "a rectangle from its top left corner";
}

TEST(Probe, WritesTheScreenItsTapsAndTheEntriesInViewWithTheirPlaces)
{
    ScreenReading reading;
    reading.screen = "Game";
    reading.taps.push_back({"Back Button", {36, 1130, 108, 115}});
    App::GameReading& game = reading.game.emplace();
    game.level = 4;
    App::EntryReading inView;
    inView.piece = 7;
    inView.centre = {200.4f, 180};
    inView.visible = true;
    inView.current = true;
    inView.place = {360, 700};
    inView.drop = {360, 650};
    // A copy that differs only in its piece and in being out of view, so visibility alone must
    // decide what is written.
    App::EntryReading outOfView = inView;
    outOfView.piece = 9;
    outOfView.visible = false;
    game.entries = {inView, outOfView};

    const json written = json::parse(App::ProbeJson(reading, {{0, 0, 720, 1280}, 1, 1, 720, 1280}));
    EXPECT_EQ(written["screen"], "Game");
    EXPECT_EQ(written["busy"], false);
    EXPECT_EQ(written["window"], json::array({720, 1280}));
    EXPECT_EQ(written["taps"][0]["name"], "Back Button");
    // The button's top edge lies at 1130 + 115 = 1245, which is 35 below the window's top.
    EXPECT_EQ(written["taps"][0]["rect"], json::array({36, 35, 108, 115}));
    EXPECT_EQ(written["level"], 4);
    // Stops here if the count is wrong, before the first entry is read.
    ASSERT_EQ(written["entries"].size(), 1u) << "only the entries a person sees";
    const json& entry = written["entries"][0];
    EXPECT_EQ(entry["piece"], 7);
    // Coordinates are written as whole numbers: 200.4 becomes 200, and 1280 - 180 gives 1100.
    EXPECT_EQ(entry["centre"], json::array({200, 1100}));
    EXPECT_EQ(entry["place"], json::array({360, 580}));
    EXPECT_EQ(entry["drop"], json::array({360, 630}));
    EXPECT_EQ(entry["current"], true);
}

} // namespace
