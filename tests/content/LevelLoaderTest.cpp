/*
 * Loads levels through the runtime's resources from a temporary asset folder and checks the
 * objects that come out, or the reason logged when nothing does. The fixture fills that folder in
 * three ways: by copying the level 1 the build baked, by running the baker on a test drawing, or
 * by writing and editing a manifest by hand. A test has to put its files in place before it asks
 * for the template. The good levels are compared with their own manifest or with the known content
 * of the drawing; the damaged ones must give a null template and one matching error line.
 */
#include <cstdlib>
#include <fstream>
#include <sstream>

#include <sys/wait.h>

#include <gtest/gtest.h>
#include <nlohmann/json.hpp>

#include "content/LevelLoader.h"
#include "gameplay/HintController.h"
#include "gameplay/LevelController.h"
#include "gameplay/PieceController.h"
#include "platform/backend/RecordingRenderDevice.h"
#include "platform/engine/BoxCollider.h"
#include "platform/engine/Log.h"
#include "platform/engine/Physics.h"
#include "platform/engine/SpriteLoader.h"
#include "platform/engine/SpriteRenderer.h"
#include "support/TestWorld.h"

using namespace Engine;

namespace {

/// A runtime whose asset root is a folder the test fills, with a recording device.
class LevelLoading : public ::testing::Test {
protected:
    LevelLoading()
    {
        // The recording device stands in for a real one, so pictures can be loaded without a
        // window. The templates are registered here so that each test can ask for "Levels/..."
        // paths at once.
        world.Runtime().SetRenderDevice(std::make_unique<RecordingRenderDevice>());
        Content::RegisterLevelTemplates(world.Runtime());
    }

    // Runs while `world` is being initialised, so it may use only members declared before `world`,
    // which `assets` is.
    Testing::TestWorldOptions Options()
    {
        Testing::TestWorldOptions options;
        options.assetRoot = assets.Path();
        return options;
    }

    /// Copies the build's baked level 1 under the test's asset root as level `number`.
    void InstallBakedLevel(int number)
    {
        const auto from = std::filesystem::path(PIECEWISE_BUILD_ASSET_DIR) / "Levels" / "Level 1";
        // A failed assertion in this helper returns from the helper only; the calling test carries
        // on and fails at its next step.
        ASSERT_TRUE(std::filesystem::exists(from / "level.json")) << "the build bakes level 1 into " << from;
        const auto to = assets.Path() / "Levels" / ("Level " + std::to_string(number));
        // The recursive copy creates the target folder but not the folders above it.
        std::filesystem::create_directories(to.parent_path());
        // The manifest is copied unchanged, so only the folder carries the new number.
        std::filesystem::copy(from, to, std::filesystem::copy_options::recursive);
    }

    /// Bakes a drawing of the test data as level `number` under the test's
    /// asset root with the build's baker; returns what it wrote to its error
    /// stream, or why it failed.
    std::string Bake(const std::string& drawing, int number)
    {
        // The command goes through a shell, so paths are wrapped in double quotes to keep one with
        // spaces in a single argument.
        const auto quoted = [](const std::filesystem::path& path) {
            std::string text(1, '"');
            text += path.string();
            text += '"';
            return text;
        };
        const auto errors = assets.Path() / "bake-errors.txt";
        const std::string command = quoted(std::filesystem::path(PIECEWISE_RUNTIME_DIR) / "piecewise-bake") + " " +
                                    quoted(std::filesystem::path(PIECEWISE_TEST_DATA_DIR) / drawing) + " --level " + std::to_string(number) +
                                    " --out " + quoted(assets.Path()) + " >/dev/null 2>" + quoted(errors);
        // std::system returns a wait status and not the exit code, which is why it is taken apart
        // with the WIFEXITED and WEXITSTATUS macros below. A baker ended by a signal counts as
        // failed too.
        const int status = std::system(command.c_str());
        std::ostringstream text;
        // A silent run leaves an empty file. Inserting nothing sets the fail bit of `text`, but
        // str() still gives the empty string that callers compare with.
        text << std::ifstream(errors).rdbuf();
        // Removed so that the asset root holds only what the baker produced.
        std::filesystem::remove(errors);
        if (!WIFEXITED(status) || WEXITSTATUS(status) != 0)
            return "the baker failed with status " + std::to_string(status) + ": " + text.str();
        return text.str();
    }

    /// Replaces the first `from` in the manifest of level `number`.
    void EditManifest(int number, const std::string& from, const std::string& to)
    {
        const auto file = assets.Path() / "Levels" / ("Level " + std::to_string(number)) / "level.json";
        std::ostringstream text;
        // The temporary input stream is closed at the end of this statement, before the same file
        // is opened for truncation below.
        text << std::ifstream(file).rdbuf();
        std::string edited = text.str();
        const auto at = edited.find(from);
        // Without this check a changed manifest layout would leave the file intact, and the test
        // would go on with an undamaged level.
        ASSERT_NE(at, std::string::npos) << from;
        edited.replace(at, from.size(), to);
        std::ofstream(file, std::ios::trunc) << edited;
    }

    void WriteManifest(int number, const std::string& text)
    {
        const auto folder = assets.Path() / "Levels" / ("Level " + std::to_string(number));
        std::filesystem::create_directories(folder);
        std::ofstream(folder / "level.json") << text;
    }

    // Declared before `world`, whose options need its path. Members are destroyed in reverse
    // order, so the folder also outlives the runtime that reads from it.
    Testing::TempFolder assets;
    Testing::TestWorld world{Options()};
};

TEST_F(LevelLoading, BuildsTheTemplateWithPartsAndNamedPlaces)
{
    InstallBakedLevel(1);
    std::string error;
    // The manifest is read separately from the template, so the expected counts and places follow
    // the baked drawing and need no change here when level 1 is redrawn.
    const auto manifest = Content::ReadLevelManifest(assets.Path() / "Levels" / "Level 1" / "level.json", error);
    ASSERT_TRUE(manifest) << error;

    auto levelTemplate = world.Runtime().GetResources().LoadTemplate("Levels/Level 1");
    ASSERT_TRUE(levelTemplate);
    Object& level = world.Runtime().Instantiate(*levelTemplate);
    EXPECT_EQ(level.Name(), "Level 1");

    auto* content = level.GetComponent<LevelController>();
    ASSERT_NE(content, nullptr);
    // Fatal, because the loop and the lookups by piece number further down index both lists.
    ASSERT_EQ(content->m_LstSprites.size(), manifest->pieces.size());
    for (size_t k = 0; k < content->m_LstSprites.size(); ++k)
        EXPECT_EQ(content->m_LstSprites[k]->name, std::to_string(k)) << "the sprite at index k is named k";
    EXPECT_EQ(content->m_OffSet, manifest->dragOffset);
    EXPECT_FLOAT_EQ(content->m_TimeDelay, manifest->hintDelaySeconds);
    ASSERT_TRUE(content->m_BG);
    EXPECT_FLOAT_EQ(content->m_BG->GetMaterial().GetFloat("_FullAlphaDissolveFade"), 0);
    ASSERT_TRUE(content->m_SpriteCompleted);
    EXPECT_FALSE(content->m_SpriteCompleted->ActiveSelf());

    ASSERT_TRUE(content->m_PieceTemplate);
    // The checks run on an instance of the piece template, since the values a fresh copy starts
    // with are what matters in play.
    Object& pieceCopy = world.Runtime().Instantiate(*content->m_PieceTemplate);
    const auto* piece = pieceCopy.GetComponent<PieceController>();
    ASSERT_NE(piece, nullptr);
    EXPECT_EQ(piece->m_ID, 201) << "a fresh piece carries the dragged piece's drawing order";
    ASSERT_TRUE(piece->m_Renderer);
    EXPECT_FLOAT_EQ(piece->m_Renderer->GetMaterial().GetFloat("_FullAlphaDissolveFade"), 1) << "its own dissolve, whole";

    ASSERT_EQ(content->m_LstHints.size(), manifest->parts.size());
    for (size_t p = 0; p < manifest->parts.size(); ++p) {
        const HintController& hint = *content->m_LstHints[p];
        const Object& part = hint.GetObject();
        // The list has one entry more than the part has pieces: entry 0 is the part itself, so
        // child c is found at c + 1.
        ASSERT_EQ(hint.ChildsTransform().size(), manifest->parts[p].pieces.size() + 1) << "the part, then its places";
        EXPECT_EQ(hint.ChildsTransform().front().Get(), &part);
        EXPECT_EQ(hint.m_Sprite.Get(), part.GetComponent<SpriteRenderer>());
        EXPECT_EQ(hint.m_Sprite->GetColor().a, 0) << "outlines start invisible";
        EXPECT_EQ(part.Name(), manifest->parts[p].id);
        ASSERT_EQ(part.ChildCount(), static_cast<int>(manifest->parts[p].pieces.size()));
        for (int c = 0; c < part.ChildCount(); ++c) {
            // Children follow the order of the part's own list, while the number found there
            // indexes the pieces and sprites of the whole level. A part listing pieces 4 and 6 has
            // children 0 and 1 named "4" and "6".
            const int number = manifest->parts[p].pieces[static_cast<size_t>(c)];
            const Object& place = *part.Child(c);
            SCOPED_TRACE("piece " + std::to_string(number));
            EXPECT_EQ(place.Name(), std::to_string(number));
            EXPECT_EQ(hint.ChildsTransform()[static_cast<size_t>(c) + 1].Get(), &place);
            const Vec3 position = place.GetTransform().Position();
            EXPECT_NEAR(position.x, manifest->pieces[static_cast<size_t>(number)].sprite.place.x, 1e-5);
            EXPECT_NEAR(position.y, manifest->pieces[static_cast<size_t>(number)].sprite.place.y, 1e-5);
            const auto* renderer = place.GetComponent<SpriteRenderer>();
            ASSERT_NE(renderer, nullptr);
            EXPECT_EQ(renderer->GetColor().a, 0) << "places start invisible";
            EXPECT_EQ(renderer->GetSprite(), content->m_LstSprites[static_cast<size_t>(number)]);
        }
    }

    RaycastHit hit;
    // The ray starts at z = -10 and runs along +z, a full board height below the origin, so it
    // hits only if the collider extends past the board itself.
    EXPECT_TRUE(Physics::Raycast({{0, -manifest->boardSize.y, -10}, {0, 0, 1}}, 500, hit))
        << "the touch area reaches below the board, over the item list";
}

TEST_F(LevelLoading, ServesTheRequestedNumberAndLineDrawings)
{
    InstallBakedLevel(7);
    auto levelTemplate = world.Runtime().GetResources().LoadTemplate("Levels/Level 7");
    ASSERT_TRUE(levelTemplate);
    // The files are those of level 1, so the name has to come from the path that was asked for.
    EXPECT_EQ(world.Runtime().Instantiate(*levelTemplate).Name(), "Level 7");

    std::filesystem::create_directories(assets.Path() / "Lines");
    std::filesystem::copy_file(std::filesystem::path(PIECEWISE_BUILD_ASSET_DIR) / "Lines" / "Line 1.png", assets.Path() / "Lines" / "Line 7.png");
    EXPECT_NE(SpriteLoader::Of(world.Runtime()).LoadSprite(std::string(Content::LINE_PATH_PREFIX) + "7"), nullptr);
}

TEST_F(LevelLoading, ALevelDrawnWithoutABackgroundIsPlayedWithNoBackgroundObject)
{
    // An empty result means exit status 0 and nothing on the error stream, so the drawing also
    // bakes without a warning.
    ASSERT_EQ(Bake("05-no-background.svg", 5), "");
    std::string error;
    const auto manifest = Content::ReadLevelManifest(assets.Path() / "Levels" / "Level 5" / "level.json", error);
    ASSERT_TRUE(manifest) << error;
    EXPECT_FALSE(manifest->background);

    // Started before the template is loaded, so the two checks for an empty log cover loading,
    // instantiating and the set-up that follows.
    Log::Capture log;
    auto levelTemplate = world.Runtime().GetResources().LoadTemplate("Levels/Level 5");
    ASSERT_TRUE(levelTemplate);
    Object& level = world.Runtime().Instantiate(*levelTemplate);
    EXPECT_TRUE(log.Lines().empty());
    EXPECT_EQ(level.FindChild("Background"), nullptr);
    const auto* content = level.GetComponent<LevelController>();
    ASSERT_NE(content, nullptr);
    EXPECT_FALSE(content->m_BG);
    EXPECT_EQ(content->m_LstSprites.size(), 4u);
    ASSERT_EQ(content->m_LstHints.size(), 2u);
    EXPECT_EQ(content->m_LstHints[0]->GetObject().Name(), "part-ground");
    EXPECT_EQ(content->m_LstHints[1]->GetObject().ChildCount(), 2);
    ASSERT_TRUE(content->m_SpriteCompleted);
    EXPECT_NE(content->m_SpriteCompleted->GetComponent<SpriteRenderer>()->GetSprite(), nullptr);

    // Past the board's set-up, which dissolves a background in when there is one.
    world.StepFor(LevelController::SET_UP_DELAY_SECONDS + 0.2);
    EXPECT_TRUE(log.Lines().empty()) << "the level draws and sets up without a background";
}

TEST_F(LevelLoading, MissingOrDamagedLevelsReadAsMissingWithTheReason)
{
    // Each damaged level gets its own number so that one runtime can try them all. Number 2 is
    // never installed and stands for a level that does not exist.
    InstallBakedLevel(3);
    std::filesystem::remove(assets.Path() / "Levels" / "Level 3" / "0.png");
    WriteManifest(4, "{\"format\": 1, \"level\": 4");
    WriteManifest(5, R"({"format": 2})");
    InstallBakedLevel(6);
    {
        std::ifstream in(assets.Path() / "Levels" / "Level 6" / "level.json");
        std::string text((std::istreambuf_iterator<char>(in)), {});
        const auto at = text.find("\"0.png\"");
        ASSERT_NE(at, std::string::npos);
        // The 7 characters replaced are "0.png" with both its quotes. The new name climbs out of
        // the level's folder, which the loader has to refuse by the path alone, since no such file
        // is created.
        text.replace(at, 7, "\"../../Lines/x.png\"");
        std::ofstream(assets.Path() / "Levels" / "Level 6" / "level.json") << text;
    }

    // The text before the first bracket is 36 characters long and the object is level 1, so
    // bracket n opens level n + 1 at column 36 + n. Bracket 256 opens level 257, the first past
    // the limit, at column 292, which is the position the expected message names.
    WriteManifest(8, R"({"format": 1, "level": 8, "pieces": )" + std::string(300000, '[') + std::string(300000, ']') + "}");
    InstallBakedLevel(9);
    // 1e39 is a valid JSON number but exceeds the largest float, about 3.4e38. The old value moves
    // to a key named "was", which keeps the text well-formed, so the range is the only thing
    // wrong.
    EditManifest(9, "\"x\": ", "\"x\": 1e39, \"was\": ");
    InstallBakedLevel(10);
    // The same trick: "finished" becomes null and its former object hangs on "was".
    EditManifest(10, "\"finished\": {", "\"finished\": null, \"was\": {");
    InstallBakedLevel(11);
    {
        // 201 pieces: their numbers would draw above the dragged piece.
        const auto file = assets.Path() / "Levels" / "Level 11" / "level.json";
        nlohmann::json manifest = nlohmann::json::parse(std::ifstream(file));
        manifest["level"] = 11;
        // Copied before the list is emptied on the next line, as it is the pattern for all the
        // pieces added below.
        const nlohmann::json piece = manifest["pieces"][0];
        manifest["pieces"] = nlohmann::json::array();
        manifest["parts"] = nlohmann::json::array({manifest["parts"][0]});
        manifest["parts"][0]["pieces"] = nlohmann::json::array();
        // The bound is inclusive, so numbers 0 to 200 make 201 pieces, one over the limit.
        for (int number = 0; number <= Content::MAX_LEVEL_PIECES; ++number) {
            nlohmann::json copy = piece;
            // Number, part and id are rewritten to agree with the part's list, so that the count
            // is what the loader objects to and not a duplicate or a dangling number.
            copy["number"] = number;
            copy["part"] = 0;
            copy["id"] = "piece-" + std::to_string(number);
            manifest["pieces"].push_back(copy);
            manifest["parts"][0]["pieces"].push_back(number);
        }
        std::ofstream(file, std::ios::trunc) << manifest.dump();
    }

    const struct {
        const char* path;
        // Part of the expected error line, or null where only the missing template is checked.
        const char* reason;
    } cases[] = {
        {"Levels/Level 2", "no Levels/Level 2/level.json"},
        {"Levels/Level 3", "missing pictures"},
        {"Levels/Level 4", "parse error"},
        {"Levels/Level 5", "unknown format 2"},
        {"Levels/Level 6", "outside the level"},
        {"Levels/Level 8", "nested deeper than 256 levels at line 1, column 292"},
        {"Levels/Level 9", "\"x\" is out of range"},
        {"Levels/Level 10", "missing \"file\""},
        {"Levels/Level 11", "has 201 pieces, more than the 200 a level may have"},
        {"Levels/Level x", nullptr},
    };
    for (const auto& test : cases) {
        SCOPED_TRACE(test.path);
        // A new capture for each case, so an error from an earlier level cannot satisfy the count.
        Log::Capture log;
        EXPECT_EQ(world.Runtime().GetResources().LoadTemplate(test.path), nullptr);
        if (test.reason) {
            // Exactly one line: the reason must be logged, and must not be repeated.
            EXPECT_EQ(log.Count(Log::Level::Error, test.reason), 1);
        }
    }
}

} // namespace
