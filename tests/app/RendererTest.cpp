/*
 * Checks which SDL hints App::ChooseRenderer leaves behind for a given choice, without opening a
 * window. SDL hints and environment variables are state of the whole process, so the fixture
 * clears both around a test, and the loops clear them again before each choice.
 */
#include <gtest/gtest.h>

#include <cstdlib>
#include <string>

#include <SDL.h>

#include "app/Renderer.h"

namespace {

/// The value of an SDL hint, from a call or the environment; empty when unset.
std::string HintOf(const char* name)
{
    // SDL gives null for an unset hint, and a std::string must not be built from null.
    const char* value = SDL_GetHint(name);
    return value ? value : "";
}

/// Each case starts from no hint and no renderer named in the environment.
class RendererChoiceTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        unsetenv("SDL_RENDER_DRIVER");
        unsetenv("SDL_FRAMEBUFFER_ACCELERATION");
        SDL_ResetHints();
    }
    // Clearing again afterwards keeps the hints set here from reaching tests that run later in the
    // same process.
    void TearDown() override { SetUp(); }
};

TEST_F(RendererChoiceTest, EachChoiceNamesTheDriverTheBackendThenKeeps)
{
    const std::string accelerated = App::FirstAcceleratedDriver();
    ASSERT_FALSE(accelerated.empty()) << "SDL here has an OpenGL renderer";
    struct Case {
        const char* name;
        App::RendererChoice choice;
        std::string driver;
        std::string framebufferAcceleration;
    };
    // The automatic row depends on the machine: with a graphics device both hints stay empty,
    // without one it expects the same pair as the software row.
    const Case cases[] = {
        {"software", App::RendererChoice::Software, "software", "0"},
        {"accelerated, kept where OpenGL is drawn on the CPU", App::RendererChoice::Accelerated, accelerated, ""},
        {"automatic", App::RendererChoice::Automatic, App::HasGraphicsDevice() ? "" : "software", App::HasGraphicsDevice() ? "" : "0"},
    };
    for (const Case& test : cases) {
        SCOPED_TRACE(test.name);
        SetUp();
        App::ChooseRenderer(test.choice);
        EXPECT_EQ(HintOf(SDL_HINT_RENDER_DRIVER), test.driver);
        EXPECT_EQ(HintOf(SDL_HINT_FRAMEBUFFER_ACCELERATION), test.framebufferAcceleration);
    }
}

TEST_F(RendererChoiceTest, ARendererNamedInTheEnvironmentWins)
{
    for (App::RendererChoice choice : {App::RendererChoice::Software, App::RendererChoice::Accelerated}) {
        SCOPED_TRACE(static_cast<int>(choice));
        SetUp();
        // Set after SetUp, which would otherwise remove it again.
        setenv("SDL_RENDER_DRIVER", "opengles2", 1);
        App::ChooseRenderer(choice);
        EXPECT_EQ(HintOf(SDL_HINT_RENDER_DRIVER), "opengles2");
    }
}

} // namespace
