/*
 * Checks how command line arguments become options, and what is printed when they are refused. A
 * helper builds an argument array, captures both output streams around the parser and returns
 * everything in one value. The tests then look at whether options came back, at the exit code and
 * at the text. Missing options mean that the program should stop: with a non-zero code after an
 * error, with zero after the help.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "app/CommandLine.h"
#include "support/TestWorld.h"

namespace {

/// Parses the arguments as the program would, keeping what it printed on the error stream.
struct Parsed {
    // Empty when the arguments were refused or only asked for the help.
    std::optional<App::Options> options;
    // Starts at zero, so a non-zero value can only have been set by the parser.
    int exitCode = 0;
    std::string errors;
    std::string output;
};

// Takes the arguments by value because the parser wants pointers to writable characters.
Parsed Parse(std::vector<std::string> arguments)
{
    // The program's name takes the first place, as in a real argv, so the given arguments start at
    // index 1.
    arguments.insert(arguments.begin(), "piecewise");
    // These pointers lead into the strings of arguments, which therefore must not be changed or
    // moved until the parser has returned.
    std::vector<char*> argv;
    for (std::string& argument : arguments)
        argv.push_back(argument.data());
    Parsed parsed;
    // Capturing starts just before the call and ends just after it, so GoogleTest's own output is
    // not swallowed.
    testing::internal::CaptureStderr();
    testing::internal::CaptureStdout();
    parsed.options = App::ParseCommandLine(static_cast<int>(argv.size()), argv.data(), parsed.exitCode);
    parsed.output = testing::internal::GetCapturedStdout();
    parsed.errors = testing::internal::GetCapturedStderr();
    return parsed;
}

TEST(CommandLine, FramesMustBeAWholeNumberOfOneOrMore)
{
    // 2.5 and 12x begin with a valid number, so a parser that stops at the first odd character
    // would wrongly accept them.
    for (const char* value : {"-1", "0", "abc", "2.5", "", "12x"}) {
        SCOPED_TRACE(value);
        const Parsed parsed = Parse({"--frames", value});
        EXPECT_FALSE(parsed.options);
        EXPECT_NE(parsed.exitCode, 0);
        EXPECT_NE(parsed.errors.find(App::FRAMES_MESSAGE), std::string::npos) << parsed.errors;
    }
    const Parsed good = Parse({"--frames", "120"});
    ASSERT_TRUE(good.options);
    EXPECT_EQ(good.options->frames, 120);
}

// The parser itself checks the target folder, so a wrong path is reported before any frame is
// drawn, and the check must not create the folder.
TEST(CommandLine, AScreenshotIntoAFolderThatDoesNotExistIsRefused)
{
    Testing::TempFolder folder;
    const std::string missing = (folder.Path() / "no-such-folder" / "shot.png").string();
    const Parsed refused = Parse({"--screenshot", missing});
    EXPECT_FALSE(refused.options);
    EXPECT_NE(refused.exitCode, 0);
    EXPECT_NE(refused.errors.find("does not exist"), std::string::npos) << refused.errors;
    EXPECT_FALSE(std::filesystem::exists(folder.Path() / "no-such-folder")) << "no folder is made";

    // The bare file name has no folder part; it must be accepted and not taken for a file in a
    // missing folder.
    for (const std::string& file : {(folder.Path() / "shot.png").string(), std::string("shot.png")}) {
        SCOPED_TRACE(file);
        const Parsed accepted = Parse({"--screenshot", file});
        ASSERT_TRUE(accepted.options);
        EXPECT_TRUE(accepted.options->headless) << "a screenshot is taken headless";
        EXPECT_EQ(accepted.options->screenshot, std::filesystem::path(file));
    }
}

// Help gives no options but exit code 0, and goes to the standard output instead of the error
// stream.
TEST(CommandLine, HelpStatesTheDefaultsTheProgramUses)
{
    const Parsed help = Parse({"--help"});
    EXPECT_FALSE(help.options);
    EXPECT_EQ(help.exitCode, 0);
    const std::string& text = help.output;
    // The frame count is built from the constant, so the help text has to follow when the default
    // changes.
    for (const std::string& fragment : {std::to_string(App::DEFAULT_HEADLESS_FRAMES), std::string("until it is closed"),
                                        std::string("~/.local/share/piecewise"), std::string("$PIECEWISE_ASSETS"),
                                        std::string("from the clock"), std::string("Esc is the back key")}) {
        SCOPED_TRACE(fragment);
        EXPECT_NE(text.find(fragment), std::string::npos) << text;
    }
}

// No argument leaves the choice automatic, and an unknown name is refused instead of falling back
// to that default.
TEST(CommandLine, TheRendererCanBeNamed)
{
    EXPECT_EQ(Parse({}).options->renderer, App::RendererChoice::Automatic);
    EXPECT_EQ(Parse({"--renderer", "software"}).options->renderer, App::RendererChoice::Software);
    EXPECT_EQ(Parse({"--renderer", "accelerated"}).options->renderer, App::RendererChoice::Accelerated);
    EXPECT_FALSE(Parse({"--renderer", "vulkan"}).options);
}

TEST(CommandLine, TheBotsOptionsAreCheckedAndNoiseNeedsTheBot)
{
    const Parsed bot = Parse({"--autoplay", "20", "--noise", "--seed", "5"});
    ASSERT_TRUE(bot.options);
    EXPECT_EQ(bot.options->autoplay, 20);
    EXPECT_TRUE(bot.options->noise);

    struct Case {
        const char* name;
        std::vector<std::string> arguments;
    };
    // The first two break the rule for the level count. The last two hold valid options in a wrong
    // combination: noise without the bot, and the bot together with a preview.
    const Case refused[] = {
        {"no levels", {"--autoplay", "0"}},
        {"not a number", {"--autoplay", "all"}},
        {"noise alone", {"--noise"}},
        {"the bot on a preview", {"--autoplay", "1", "--preview", "framework"}},
    };
    for (const Case& test : refused) {
        SCOPED_TRACE(test.name);
        const Parsed parsed = Parse(test.arguments);
        EXPECT_FALSE(parsed.options);
        EXPECT_NE(parsed.exitCode, 0);
        EXPECT_FALSE(parsed.errors.empty());
    }
}

// Both sides must be whole numbers within limits, and without the option the size is 720 by 1280.
TEST(CommandLine, TheSizeIsWidthByHeightWithinBounds)
{
    const Parsed size = Parse({"--size", "360x640"});
    ASSERT_TRUE(size.options);
    EXPECT_EQ(size.options->width, 360);
    EXPECT_EQ(size.options->height, 640);
    const Parsed standard = Parse({});
    ASSERT_TRUE(standard.options);
    EXPECT_EQ(standard.options->width, 720);
    EXPECT_EQ(standard.options->height, 1280);
    // The list covers a missing side, a width below the lower bound (89), a height above the upper
    // one (9000), a third number, a sign and spaces. All of them must give the same message.
    for (const char* value : {"360", "x640", "360x", "89x640", "360x9000", "360x640x2", "-360x640", "360 x 640"}) {
        SCOPED_TRACE(value);
        const Parsed parsed = Parse({"--size", value});
        EXPECT_FALSE(parsed.options);
        EXPECT_NE(parsed.errors.find(App::SIZE_MESSAGE), std::string::npos) << parsed.errors;
    }
}

} // namespace
