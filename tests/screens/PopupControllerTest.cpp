/*
 * Drives the popup scene inside a simulated game: the fixture opens a main screen, puts the popup
 * on top with a std::any payload and reads back labels, buttons and callbacks. The callbacks of a
 * record write into a journal, which stays empty until the closing transition has ended, so a test
 * waits for the popup to be gone before it expects an entry. The later tests check that the popup
 * cuts off the pointer from what lies below and that the ad manager raises the same popup.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "platform/engine/Log.h"
#include "platform/ui/Label.h"
#include "services/ServicesWorld.h"

using namespace Testing;
using Orvel::View::Manager;

namespace {

// The main screen opened by the constructor is the bottom of the stack, so the popup makes a stack
// count of 2.
class Popup : public ::testing::Test {
protected:
    Popup() { world.OpenMainScreen(); }

    /// Opens the popup with the data and waits until it is shown.
    PopupController& Open(std::any data)
    {
        Manager::Add(PopupData::SCENE_NAME, std::move(data));
        // Fatal gtest assertions need a function returning void, hence EXPECT here. Use the
        // returned reference only until the popup closes.
        EXPECT_TRUE(world.WaitForPopup());
        return *world.Popup();
    }
    bool Shown(const char* name) const { return world.Find(name) != nullptr; }
    /// A record whose callbacks write into the journal.
    PopupData Record(PopupType type, std::string title = "Quit?")
    {
        // Both callbacks capture the fixture, so a record must not be invoked after the test has
        // ended.
        return PopupData(std::move(title), "Leave this picture?", type, [this] { journal.push_back("ok"); },
                         [this] { journal.push_back("cancel"); });
    }

    ServicesWorld world;
    std::vector<std::string> journal;
};

TEST_F(Popup, ShowsTheButtonsOfItsKindAndTheRecordsTitleAndText)
{
    struct Case {
        PopupType type;
        bool ok;
        bool yesNo;
    };
    for (const Case& c : {Case{PopupType::OK, true, false}, Case{PopupType::YES_NO, false, true}}) {
        SCOPED_TRACE(static_cast<int>(c.type));
        PopupController& popup = Open(Record(c.type));
        EXPECT_EQ(Shown(Content::POPUP_OK_BUTTON_NAME), c.ok);
        EXPECT_EQ(Shown(Content::POPUP_YES_BUTTON_NAME), c.yesNo);
        EXPECT_EQ(Shown(Content::POPUP_NO_BUTTON_NAME), c.yesNo);
        EXPECT_EQ(popup.m_Title->GetText(), "Quit?");
        EXPECT_EQ(popup.m_Text->GetText(), "Leave this picture?");
        EXPECT_EQ(popup.SceneName(), "Popup");
        popup.CancelButtonTap();
        ASSERT_TRUE(world.WaitForPopupGone());
    }
}

TEST_F(Popup, EachWayOutCallsItsCallbackOnceThePopupIsHidden)
{
    struct Case {
        const char* name;
        PopupType type;
        /// A button to tap, or none for the back key.
        const char* button;
        const char* called;
    };
    const Case cases[] = {
        {"OK", PopupType::OK, Content::POPUP_OK_BUTTON_NAME, "ok"},
        {"Yes", PopupType::YES_NO, Content::POPUP_YES_BUTTON_NAME, "ok"},
        {"No", PopupType::YES_NO, Content::POPUP_NO_BUTTON_NAME, "cancel"},
        {"back key on Yes/No", PopupType::YES_NO, nullptr, "cancel"},
        {"back key on OK", PopupType::OK, nullptr, "cancel"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // The fixture and its journal live through all five cases, so the entry of the previous
        // one has to go.
        journal.clear();
        Open(Record(c.type));
        // The gtest macros are built to cope with a dangling else, so this branch works without
        // braces.
        if (c.button)
            ASSERT_TRUE(world.TapOn(c.button));
        else
            world.world.PressKey(Engine::Key::Escape);
        EXPECT_TRUE(journal.empty()) << "nothing before the closing transition has ended";
        EXPECT_EQ(Manager::stackCount(), 2);
        ASSERT_TRUE(world.WaitForPopupGone());
        // Comparing the whole journal also rules out a second call or a call of the other
        // callback.
        EXPECT_EQ(journal, (std::vector<std::string>{c.called}));
        EXPECT_NE(Manager::TopController(), nullptr) << "the screen below is in front again";
    }
}

TEST_F(Popup, WithoutARecordTheLayoutStaysAndNothingIsCalled)
{
    Engine::Log::Capture log;
    struct Case {
        const char* name;
        std::any data;
        int errors;
    };
    Case cases[] = {{"no data", std::any{}, 0}, {"data of another kind", std::any{42}, 1}};
    for (Case& c : cases) {
        SCOPED_TRACE(c.name);
        PopupController& popup = Open(c.data);
        EXPECT_EQ(popup.m_Title->GetText(), PopupData::DEFAULT_TITLE);
        EXPECT_EQ(popup.m_Text->GetText(), "");
        EXPECT_TRUE(Shown(Content::POPUP_OK_BUTTON_NAME));
        EXPECT_FALSE(Shown(Content::POPUP_NO_BUTTON_NAME));
        ASSERT_TRUE(world.TapOn(Content::POPUP_OK_BUTTON_NAME));
        ASSERT_TRUE(world.WaitForPopupGone());
    }
    // One capture spans both cases: the empty std::any adds no error and the int 42 adds one, so
    // the total is 1.
    EXPECT_EQ(log.Count(Engine::Log::Level::Error, "not a PopupData"), 1);
}

TEST(PopupRecord, TheShortFormCarriesTheDefaultTitle)
{
    const PopupData record("Saved.", PopupType::OK);
    EXPECT_EQ(record.title, "Thông báo");
    EXPECT_EQ(record.text, "Saved.");
    EXPECT_FALSE(record.onOk);
    EXPECT_FALSE(record.onCancel);
}

TEST_F(Popup, AComponentReadingThePointerDirectlyIsBlindWhileThePopupIsUp)
{
    PointerProbe& probe = world.AddPointerProbe();
    const Engine::Vec2 outside{360, 120};
    // The press begins before the popup exists, so the probe has a drag under way that the popup
    // must end.
    world.world.PointerDown(outside);
    world.Step();
    ASSERT_EQ(probe.presses, 1);
    Manager::Add(PopupData::SCENE_NAME, Record(PopupType::OK));
    ASSERT_TRUE(world.WaitForPopup());
    EXPECT_EQ(probe.releases, 1) << "the drag under way ended when the popup came";
    world.world.PointerUp(outside);
    world.Step();

    // Taken after the real release, so a single frame held during the tap or drag below would
    // raise it.
    const int heldBefore = probe.heldFrames;
    world.world.Tap(outside);
    world.world.Drag(outside, {600, 120});
    EXPECT_EQ(probe.presses, 1);
    EXPECT_EQ(probe.heldFrames, heldBefore);
    EXPECT_TRUE(journal.empty()) << "a tap on the shield closes nothing";

    ASSERT_TRUE(world.TapOn(Content::POPUP_OK_BUTTON_NAME));
    ASSERT_TRUE(world.WaitForPopupGone());
    world.world.Tap(outside);
    EXPECT_EQ(probe.presses, 2) << "the screen below has the pointer back";
}

TEST_F(Popup, TheAdManagersNotReadyMessageClosesWithOkAndWithTheBackKey)
{
    world.CreateMaxManager();
    world.ads.FireInitialized();
    for (bool backKey : {false, true}) {
        SCOPED_TRACE(backKey ? "back key" : "OK");
        // Initialisation alone brings no loaded reward advert, so the request is refused and the
        // popup explains why; the callback must not run at all.
        EXPECT_FALSE(MaxManager::ShowRewardAds([](bool) { ADD_FAILURE(); }));
        ASSERT_TRUE(world.WaitForPopup());
        EXPECT_EQ(world.Popup()->m_Text->GetText(), MaxManager::REWARD_NOT_READY_TEXT);
        EXPECT_EQ(world.Popup()->m_Title->GetText(), PopupData::DEFAULT_TITLE);
        if (backKey)
            world.world.PressKey(Engine::Key::Escape);
        else
            ASSERT_TRUE(world.TapOn(Content::POPUP_OK_BUTTON_NAME));
        ASSERT_TRUE(world.WaitForPopupGone());
    }
}

} // namespace
