#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>

#include <fmt/ranges.h>

#include "GameWorld.h"
#include "content/LibraryScene.h"
#include "content/PopupScene.h"
#include "platform/engine/Log.h"
#include "platform/ui/Image.h"
#include "platform/ui/Label.h"
#include "platform/ui/ScrollRect.h"
#include "screens/PopupController.h"

using namespace Testing;
using Orvel::View::Manager;

namespace {

/// A stand-in for the game screen: it keeps the level it was opened with.
class OpenedGame : public Orvel::View::Controller {
public:
    // Keep this equal to the scene name registered in SetUp.
    std::string SceneName() const override { return "Game"; }
    void OnActive(const std::any& data) override
    {
        // The pointer form of any_cast gives null instead of throwing when the data is empty or
        // not an int, and openedLevel then keeps its value.
        if (const int* level = std::any_cast<int>(&data))
            openedLevel = *level;
    }
    // Stays 0 until an int arrives; levels count from 1, so 0 cannot be mistaken for one.
    int openedLevel = 0;
};

class Library : public ::testing::Test {
protected:
    void SetUp() override
    {
        game.world.RegisterScene("Game", [](Engine::Scene& scene) {
            auto root = std::make_unique<Engine::Object>("Game");
            root->AddComponent<OpenedGame>();
            Engine::Object& canvas = root->AddChild(std::make_unique<Engine::Object>("Canvas"));
            canvas.AddComponent<Engine::RectTransform>();
            canvas.AddComponent<Engine::Canvas>();
            scene.AddRoot(std::move(root));
        });
    }

    /// Opens the game with a record of that current level (levels before it closed with Next).
    void StartAt(int currentLevel, const std::string& extra = "")
    {
        // One hint entry for each level below the current one; StartAt(1) and StartAt(0) make
        // none.
        std::vector<std::string> hints;
        for (int level = 1; level < currentLevel; ++level)
            hints.push_back(fmt::format("\"{}\":1", level));
        // Doubled braces are literal ones to fmt. StartAt(3) stores
        // {"current_normal_level":3,"last_level_clicked":3,"current_level_hints":{"1":1,"2":1}}.
        // The extra text lands before the closing brace, so it must begin with a comma. The
        // minimum keeps the last clicked level on a real entry when the current level is levels +
        // 1.
        game.StoreRecord(fmt::format(R"({{"current_normal_level":{},"last_level_clicked":{},"current_level_hints":{{{}}}{}}})",
                                     currentLevel, std::min(currentLevel, levels), fmt::join(hints, ","), extra));
        // ASSERT macros return from the function they stand in, so this helper has to return void.
        ASSERT_TRUE(game.StartGame());
    }

    // An unset handle counts as not shown, just like an inactive object. Only the object's own
    // flag is read, not those of its parents.
    static bool Shown(const Engine::Handle<Engine::Object>& object) { return object && object->ActiveSelf(); }
    // Name of the entry's picture, or "" when its image has no sprite. The card must be built,
    // since m_Image is null for an entry far from the view.
    static std::string PictureOf(const LibraryItem& item)
    {
        const auto& sprite = item.m_Image->GetSprite();
        return sprite ? sprite->name : "";
    }
    // Like PictureOf, for the image on the hint object; m_Hint must be set.
    static std::string LineOf(const LibraryItem& item)
    {
        const auto& sprite = item.m_Hint->GetComponent<Engine::Image>()->GetSprite();
        return sprite ? sprite->name : "";
    }
    /// The level the stand-in game screen was opened with, once it is in front (0: it was not).
    int OpenedLevel()
    {
        // Gives up after 200 frames, about 3.3 s of game time. The result is also 0 when the
        // screen came up without an int.
        OpenedGame* opened = game.WaitForScreen<OpenedGame>(200);
        return opened ? opened->openedLevel : 0;
    }

    // Must stay above levels, whose initializer already uses the game's runtime.
    GameWorld game;
    const int levels = Content::CountBakedLevels(game.runtime.GetResources());
};

TEST_F(Library, ListsEveryBakedLevel)
{
    ASSERT_GE(levels, 5) << "the baked game has its levels";
    StartAt(1);
    const std::vector<LibraryItem*> entries = game.Entries();
    // Asserted rather than expected, because the loop below indexes the list up to levels.
    ASSERT_EQ(static_cast<int>(entries.size()), levels);
    int withCards = 0;
    for (int i = 0; i < levels; ++i) {
        const LibraryItem& entry = *entries[static_cast<size_t>(i)];
        EXPECT_EQ(entry.m_ID, i + 1) << "in level order";
        // The number label belongs to the card, so it is read only for entries in view.
        if (entry.IsInView()) {
            EXPECT_EQ(entry.m_TextID->GetText(), std::to_string(i + 1));
            ++withCards;
        }
    }
    EXPECT_EQ(game.Library()->m_LevelTotal, levels);
    EXPECT_GE(withCards, 6) << "the cards in view are built";
    EXPECT_LT(withCards, levels) << "those far below are not";
}

TEST_F(Library, FirstRunShowsLevelOneCurrentAndTheRestLocked)
{
    StartAt(1);
    const LibraryItem& first = *game.Entry(1);
    EXPECT_TRUE(Shown(first.m_Pens));
    EXPECT_TRUE(Shown(first.m_Hint));
    EXPECT_EQ(LineOf(first), "Line 1");
    EXPECT_FALSE(Shown(first.m_Lock));
    EXPECT_FALSE(Shown(first.m_CompletedThumb));
    EXPECT_FALSE(first.m_ShowRewardAds);
    EXPECT_EQ(first.GetLook(), LibraryItem::Look::Current);
    for (int level = 2; level <= levels; ++level) {
        SCOPED_TRACE(level);
        const LibraryItem& locked = *game.Entry(level);
        EXPECT_EQ(locked.GetLook(), LibraryItem::Look::Locked);
        // The look is known for entries without a card too; the checks below need the card's
        // objects.
        if (!locked.IsInView())
            continue;
        EXPECT_TRUE(Shown(locked.m_Lock));
        EXPECT_FALSE(Shown(locked.m_Pens) || Shown(locked.m_Hint) || Shown(locked.m_CompletedThumb) || Shown(locked.m_BorderVip));
        EXPECT_EQ(PictureOf(locked), "");
    }
    for (LibraryItem* item : game.Entries()) {
        EXPECT_FALSE(item->BadgePercent()) << "no badge anywhere";
        if (item->IsInView()) {
            EXPECT_FALSE(item->m_ProgressHistory->GetObject().ActiveSelf());
        }
    }
    EXPECT_EQ(game.Library()->m_BG->GetSprite(), nullptr) << "the background keeps its template image";
}

TEST_F(Library, ScrollsBackToTheFirstEntryOnAFirstRun)
{
    // Capturing starts before the game does, so messages logged during start-up are counted as
    // well.
    Engine::Log::Capture log;
    StartAt(1);
    auto* scroll = game.Library()->m_ScrollRect->GetObject().GetComponent<Engine::ScrollRect>();
    // 0 is the bottom of the list. Moving away from the top first means that the 1 expected below
    // can only come from the library scrolling back by itself.
    scroll->SetVerticalNormalizedPosition(0);
    game.StepSeconds(1.6);
    EXPECT_FLOAT_EQ(scroll->GetVerticalNormalizedPosition(), 1) << "the first entry is at the top of the list";
    // The spelling is part of the logged text, so correct it here only together with the screen.
    EXPECT_EQ(log.Count(Engine::Log::Level::Info, "SET SetNomalizedcrollView 1"), 2);
    EXPECT_EQ(log.Count(Engine::Log::Level::Info, "Set verticalNormalizedPos scene library at here1"), 1);
}

TEST_F(Library, LevelThreeIsTheSpecialLevelBehindARewardedAdvert)
{
    StartAt(3);
    for (int level : {1, 2}) {
        SCOPED_TRACE(level);
        const LibraryItem& done = *game.Entry(level);
        EXPECT_TRUE(Shown(done.m_CompletedThumb));
        EXPECT_EQ(PictureOf(done), "finished");
        EXPECT_FALSE(Shown(done.m_BorderVip));
    }
    LibraryItem& special = *game.Entry(3);
    EXPECT_TRUE(Shown(special.m_IconVideoAds));
    EXPECT_TRUE(Shown(special.m_BorderVip));
    EXPECT_TRUE(special.m_ShowRewardAds);
    EXPECT_EQ(User::data().current_special_level, 3);
    ASSERT_NE(game.Library()->m_BG->GetSprite(), nullptr);
    // Textures are compared, not sprites. Level 2's card must be in view for this, or its m_Image
    // would be null.
    EXPECT_EQ(game.Library()->m_BG->GetSprite()->texture, game.Entry(2)->m_Image->GetSprite()->texture)
        << "the background shows level 2's picture";

    // Has to come before the tap: with no advert loaded the tap raises a popup instead, as the
    // next test shows.
    game.MakeRewardedReady();
    game.TapOn(*special.Card());
    EXPECT_EQ(game.ads.CountCalls("ShowRewardedAd"), 1);
    // The tap itself clears the flag, before any reward is paid.
    EXPECT_FALSE(special.m_ShowRewardAds);
    EXPECT_EQ(User::data().last_level_clicked, 3) << "stored before the advert's outcome is known";
    // Half a second of frames, so a screen switch that did not wait for the reward would show up.
    game.Step(30);
    EXPECT_EQ(Manager::MainController(), game.Library()) << "no game screen before the reward";
    game.PayReward();
    EXPECT_EQ(OpenedLevel(), 3);
}

// No advert is ever made ready here, so it cannot be a reward that opens the level on the second
// tap.
TEST_F(Library, ASecondTapAfterTheNotReadyPopupOpensTheSpecialLevel)
{
    StartAt(3);
    game.TapOn(*game.Entry(3)->Card());
    PopupController* popup = game.WaitForScreen<PopupController>();
    ASSERT_NE(popup, nullptr) << "no advert is ready: the popup says so";
    ASSERT_TRUE(game.TapOn(Content::POPUP_OK_BUTTON_NAME));
    // The library must be in front again with no shield up before the next tap is sent.
    ASSERT_NE(game.WaitForScreen<LibraryController>(), nullptr);
    game.TapOn(*game.Entry(3)->Card());
    EXPECT_EQ(OpenedLevel(), 3);
}

// Level 3 lies below the current level 5, so it counts as done: the special border stays while the
// advert icon and the advert itself are gone.
TEST_F(Library, LevelFiveShowsLevelThreeDoneAndOpensWithoutAdvert)
{
    StartAt(5);
    const LibraryItem& third = *game.Entry(3);
    EXPECT_TRUE(Shown(third.m_CompletedThumb));
    EXPECT_TRUE(Shown(third.m_BorderVip));
    EXPECT_FALSE(Shown(third.m_IconVideoAds));
    EXPECT_FALSE(third.m_ShowRewardAds);
    game.TapOn(*game.Entry(3)->Card());
    EXPECT_EQ(game.ads.CountCalls("ShowRewardedAd"), 0);
    EXPECT_EQ(OpenedLevel(), 3);
    // StartAt(5) stored 5 here, so the 3 comes from the tap.
    EXPECT_EQ(User::data().last_level_clicked, 3);
}

// The record's current level is one past the end. The library brings it back to the last level,
// which then looks current rather than finished although it has been played.
TEST_F(Library, EveryLevelCompletedShowsTheLastAsCurrent)
{
    Engine::Log::Capture log;
    StartAt(levels + 1);
    game.StepSeconds(1.6);
    EXPECT_EQ(game.Library()->m_CurrentLevel, levels);
    EXPECT_EQ(log.Count(Engine::Log::Level::Info, "CHUC MUNG BAN DA PHA DAO GAME NAY"), 1);
    const LibraryItem& last = *game.Entry(levels);
    ASSERT_TRUE(last.IsInView()) << "scrolled back to the last level";
    EXPECT_EQ(last.GetLook(), LibraryItem::Look::Current);
    EXPECT_TRUE(Shown(last.m_Pens));
    EXPECT_TRUE(Shown(last.m_Hint));
    EXPECT_FALSE(Shown(last.m_CompletedThumb));
    EXPECT_EQ(LineOf(last), "Line " + std::to_string(levels));
    // The list starts at index 0, so level N - 1 sits at N - 2; with five levels that is level 4
    // at index 3.
    const SpriteRef& beforeLast = game.Library()->m_LstSprites[static_cast<size_t>(levels - 2)];
    EXPECT_EQ(game.Library()->m_BG->GetSprite(), beforeLast.Load(game.runtime)) << "level N - 1's picture";
    game.TapOn(*game.Entry(levels)->Card());
    EXPECT_EQ(OpenedLevel(), levels) << "every entry opens";
}

// The progress text is a JSON fragment with a leading comma, appended to the record. A null text
// means the label is not checked.
struct BadgeCase {
    const char* name;
    const char* progress;
    bool shown;
    const char* text;
};

TEST(LibraryBadge, ShowsTheShareOfPlacedPieces)
{
    // Keys are level numbers. 7 of 30 is 23.3 and 1 of 3 is 33.3, shown without decimals. An empty
    // list or a missing total hides the badge.
    const BadgeCase cases[] = {
        {"7 of 30 placed", R"(,"current_pieces_completed":{"2":["1","2","3","4","5","6","7"]},"total_item":{"2":30})", true, "23%"},
        {"a list with no names", R"(,"current_pieces_completed":{"2":[]},"total_item":{"2":30})", false, nullptr},
        {"a list but no total", R"(,"current_pieces_completed":{"2":["1","2"]})", false, nullptr},
        {"1 of 3 placed", R"(,"current_pieces_completed":{"2":["4"]},"total_item":{"2":3})", true, "33%"},
    };
    for (const BadgeCase& c : cases) {
        SCOPED_TRACE(c.name);
        GameWorld fresh;
        fresh.StoreRecord(std::string(R"({"current_normal_level":2,"last_level_clicked":2)") + c.progress + "}");
        ASSERT_TRUE(fresh.StartGame());
        // The handle is set only on a built card, hence the null check before it is used.
        Engine::RectTransform* badge = fresh.Entry(2)->m_ProgressHistory.Get();
        ASSERT_NE(badge, nullptr) << "the second card is in view";
        EXPECT_EQ(badge->GetObject().ActiveSelf(), c.shown);
        if (c.text) {
            EXPECT_EQ(badge->GetObject().GetComponentInChildren<Engine::Label>(true)->GetText(), c.text);
        }
    }
}

TEST_F(Library, ALockedTapChangesNothingAndStoresNothing)
{
    StartAt(2);
    // Both values are taken after start-up, so anything written while starting is not blamed on
    // the tap. Comparing the whole text covers every key of the record.
    const std::string stored = game.StoredRecord();
    const int lastClicked = User::data().last_level_clicked;
    game.TapOn(*game.Entry(4)->Card());
    game.Step(30);
    EXPECT_EQ(Manager::MainController(), game.Library());
    EXPECT_FALSE(Manager::IsActiveShield()) << "no switch of screen began";
    EXPECT_EQ(User::data().last_level_clicked, lastClicked);
    EXPECT_EQ(game.StoredRecord(), stored);
}

TEST_F(Library, ScrollsBackToTheLevelTappedLast)
{
    // The record now holds last_level_clicked twice, and the test relies on the later value, 7,
    // being the one read.
    StartAt(8, R"(,"last_level_clicked":7)");
    game.StepSeconds(1.6);
    Engine::RectTransform& list = *game.Library()->m_ScrollRect;
    const auto view = list.GetWorldCorners();
    const auto entry = game.Entry(7)->GetObject().GetComponent<Engine::RectTransform>()->GetWorldCorners();
    // Corner 0 is a lower one and corner 1 an upper one, so the two checks together need the whole
    // height of the entry inside the list.
    EXPECT_GE(entry[0].y, view[0].y) << "the entry's bottom is in view";
    EXPECT_LE(entry[1].y, view[1].y) << "the entry's top is in view";
}

TEST_F(Library, DecodesPicturesOnlyForEntriesNearTheView)
{
    // With every level finished, almost any card could load a "finished" picture; the last click
    // on level 1 keeps the list at its top.
    StartAt(levels + 1, R"(,"last_level_clicked":1)");
    game.StepSeconds(1.6);
    // Counts textures still held by someone, so a picture drops out only when its last owner lets
    // go.
    const int decoded = game.LiveFileTextures("finished");
    EXPECT_GT(decoded, 0);
    // Three rows of two make six, the background a seventh; the limit leaves some room.
    EXPECT_LE(decoded, 10) << "about three rows of two cards, and the background";
    auto* scroll = game.Library()->m_ScrollRect->GetObject().GetComponent<Engine::ScrollRect>();
    scroll->SetVerticalNormalizedPosition(0);
    game.Step(3);
    EXPECT_LE(game.LiveFileTextures("finished"), 10) << "the pictures scrolled away are released";
    EXPECT_TRUE(game.Entry(levels)->IsInView());
    EXPECT_FALSE(game.Entry(1)->IsInView()) << "an entry far from the view keeps no card and no picture";
    EXPECT_EQ(game.Entry(1)->m_Image.Get(), nullptr);
}

TEST_F(Library, ARecordWithoutACurrentLevelStartsFromLevelOne)
{
    Engine::Log::Capture log;
    // Stores the number 0 as current level, with no hints. It is replaced by 1 and reported once
    // as an error.
    StartAt(0);
    EXPECT_EQ(User::data().current_normal_level, 1);
    EXPECT_EQ(log.Count(Engine::Log::Level::Error, "the saved current level 0 is not a level"), 1);
    EXPECT_TRUE(Shown(game.Entry(1)->m_Pens));
}

// A null button means the question is answered with a second press of the back key.
struct QuitCase {
    const char* name;
    const char* button;
    bool quits;
};

TEST(LibraryBackKey, AsksWhetherToQuit)
{
    const QuitCase cases[] = {{"Yes ends the program", Content::POPUP_YES_BUTTON_NAME, true},
                              {"No stays", Content::POPUP_NO_BUTTON_NAME, false},
                              {"the back key stays", nullptr, false}};
    for (const QuitCase& c : cases) {
        SCOPED_TRACE(c.name);
        // The quit request is kept by the runtime, so a shared world would carry the "Yes" case
        // into the next ones.
        GameWorld fresh;
        ASSERT_TRUE(fresh.StartGame());
        fresh.PressBack();
        PopupController* popup = fresh.WaitForScreen<PopupController>();
        ASSERT_NE(popup, nullptr);
        EXPECT_EQ(popup->m_Text->GetText(), LibraryController::QUIT_QUESTION);
        EXPECT_NE(fresh.Find(Content::POPUP_YES_BUTTON_NAME), nullptr);
        EXPECT_NE(fresh.Find(Content::POPUP_NO_BUTTON_NAME), nullptr);
        if (c.button)
            ASSERT_TRUE(fresh.TapOn(c.button));
        else
            fresh.PressBack();
        // Waits for the popup to be gone, also after "Yes", before the quit flag is read.
        EXPECT_NE(fresh.WaitForScreen<LibraryController>(), nullptr);
        EXPECT_EQ(fresh.runtime.Application().quitRequested, c.quits);
    }
}

// Folder 4 is missing, so the count stops at 3 and folder 5 is not reached.
TEST(BakedLevels, AreCountedUntilTheFirstMissingFolder)
{
    // Declared before the world, so it outlives the resources that read from it.
    TempFolder assets;
    for (int level : {1, 2, 3, 5})
        std::filesystem::create_directories(assets.Path() / "Levels" / ("Level " + std::to_string(level)));
    TestWorldOptions options;
    options.assetRoot = assets.Path();
    TestWorld world(options);
    EXPECT_EQ(Content::CountBakedLevels(world.Runtime().GetResources()), 3);
}

} // namespace
