/*
 * Checks tabbed screens at three levels: the tab bar's layout alone, a whole tab screen, and a
 * page that lives without a tab controller. Scenes are built in code from pages and buttons that
 * record what they are told, so the tests compare journal entries, button looks and the scroll
 * content's position. A selection change, a programmed move, a drag or a page replacement all end
 * in the same notifications, whose order is part of what is checked. The tests of the whole screen
 * open the scene first, and then usually clear the journal so that the opening entries don't mix
 * with the ones under test.
 */
#include <memory>

#include <gtest/gtest.h>

#include "ScreenWorld.h"
#include "framework/view/HorizontalPageScroll.h"
#include "framework/view/TabBar.h"
#include "framework/view/TabButton.h"
#include "framework/view/TabController.h"
#include "framework/view/TabSubController.h"
#include "platform/engine/Log.h"
#include "platform/ui/Image.h"
#include "platform/ui/Mask.h"

using namespace Testing;
using Orvel::View::HorizontalPageScroll;
using Orvel::View::TabBar;
using Orvel::View::TabButton;
using Orvel::View::TabController;
using Orvel::View::TabSubController;

namespace {

/// A page that writes its notifications as "<name>.<notification>".
class RecordingPage : public TabSubController {
public:
    RecordingPage(Journal& journal, std::string name) : m_Journal(journal), m_Name(std::move(name)) {}
    std::string SceneName() const override { return m_Name; }
    // None of these overrides calls the base, so the back key leaves a journal entry here and does
    // nothing more.
    void OnKeyBack() override { Write("OnKeyBack"); }
    void OnActive(const std::any& data) override { Write("OnActive" + DataText(data)); }
    void OnShown() override { Write("OnShown"); }
    void OnHidden() override { Write("OnHidden"); }

private:
    void Write(const std::string& what) { m_Journal.push_back(m_Name + "." + what); }
    // Held by reference, so the journal must outlive the page. ScreenWorld declares its journal
    // before its world and therefore destroys it after the world.
    Journal& m_Journal;
    std::string m_Name;
};

/// A tab button that remembers its last look: 'A' active, 'N' normal.
class RecordingButton : public TabButton {
public:
    void SetNormal() override { look = 'N'; }
    void SetActive() override { look = 'A'; }
    // '-' means that neither SetNormal nor SetActive has been called yet, which tells an untouched
    // button from a normal one.
    char look = '-';
};

constexpr float PAGE_WIDTH = 600;
constexpr float PAGE_HEIGHT = 400;

/// A rectangle hanging from its parent's left edge at x, of the given size.
Engine::RectTransform& LeftAnchored(Engine::Object& object, float x, Engine::Vec2 size)
{
    auto& rect = object.AddComponent<Engine::RectTransform>();
    // Both anchors sit on the middle of the parent's left edge and the pivot on the object's own
    // left edge, so the anchored x is the plain distance between the two left edges.
    rect.SetAnchorMin({0, 0.5f});
    rect.SetAnchorMax({0, 0.5f});
    rect.SetPivot({0, 0.5f});
    rect.SetSizeDelta(size);
    rect.SetAnchoredPosition({x, 0});
    return rect;
}

// The page gets no RectTransform here. BuildTabScreen adds one through LeftAnchored, while a page
// used as a template or alone starts without it.
std::unique_ptr<Engine::Object> MakePage(Journal& journal, const std::string& name)
{
    auto page = std::make_unique<Engine::Object>(name);
    page->AddComponent<RecordingPage>(journal, name);
    return page;
}

/// Builds a tab screen on a 720 x 1280 overlay canvas: three pages of 600 x 400
/// in a scroll control centred on the screen, and a bar of three tabs 600 wide.
void BuildTabScreen(Engine::Scene& scene, Journal& journal, int startingScreen)
{
    auto root = std::make_unique<Engine::Object>("Tabs");
    auto& tab = root->AddComponent<TabController>();
    // Set while the tree is still being built, before AddRoot hands it to the scene, so the
    // controller has its starting page when the scene comes up.
    tab.m_StartingScreen = startingScreen;
    auto canvasObject = std::make_unique<Engine::Object>("Canvas");
    canvasObject->AddComponent<Engine::RectTransform>();
    canvasObject->AddComponent<Engine::Canvas>();

    auto scroll = std::make_unique<Engine::Object>("Scroll");
    scroll->AddComponent<Engine::RectTransform>().SetSizeDelta({PAGE_WIDTH, PAGE_HEIGHT});
    scroll->AddComponent<HorizontalPageScroll>();
    auto content = std::make_unique<Engine::Object>("Content");
    LeftAnchored(*content, 0, {3 * PAGE_WIDTH, PAGE_HEIGHT});
    // Pages stand at x 0, 600 and 1200 inside content 1800 wide, so page i fills the 600 wide
    // control when the content is at x = -600 * i.
    for (int i = 0; i < 3; ++i) {
        auto page = MakePage(journal, fmt::format("P{}", i));
        LeftAnchored(*page, static_cast<float>(i) * PAGE_WIDTH, {PAGE_WIDTH, PAGE_HEIGHT});
        content->AddChild(std::move(page));
    }
    scroll->AddChild(std::move(content));

    auto bar = std::make_unique<Engine::Object>("Bar");
    bar->AddComponent<Engine::RectTransform>().SetSizeDelta({PAGE_WIDTH, 80});
    tab.m_TabBar = &bar->AddComponent<TabBar>();
    for (int i = 0; i < 3; ++i) {
        auto button = std::make_unique<Engine::Object>(fmt::format("Tab{}", i));
        // The width of 10 is only a placeholder, because the bar sets the widths of its tabs when
        // it lays them out.
        button->AddComponent<Engine::RectTransform>().SetSizeDelta({10, 80});
        button->AddComponent<RecordingButton>();
        bar->AddChild(std::move(button));
    }
    tab.m_HorizontalScrollSnap = scroll.get();

    canvasObject->AddChild(std::move(scroll));
    canvasObject->AddChild(std::move(bar));
    root->AddChild(std::move(canvasObject));
    scene.AddRoot(std::move(root));
}

// One layout case. Widths, centres and looks hold one entry for each tab, in sibling order, and
// the centres are measured from the middle of the bar.
struct TabLayout {
    const char* name;
    int tabs;
    float barWidth;
    int current;
    std::vector<float> widths;
    std::vector<float> centres;
    std::string looks;
};

TEST(TabBarLayout, CurrentTabIsTwiceAsWideAndTheRowStartsAtTheLeftEdge)
{
    // The bar is divided into one share per tab plus one extra, and the current tab takes two
    // shares. With 400 and three tabs a share is 400 / 4 = 100; from the left edge at -200 the
    // widths 100, 200, 100 give centres -150, 0, 150. When the index matches no tab the extra
    // share stays empty at the right end, so the last centre is 50 instead of 150.
    const TabLayout cases[] = {
        {"three tabs, middle current", 3, 400, 1, {100, 200, 100}, {-150, 0, 150}, "NAN"},
        {"index matching no tab", 3, 400, 5, {100, 100, 100}, {-150, -50, 50}, "NNN"},
        {"four tabs, first current", 4, 500, 0, {200, 100, 100, 100}, {-150, 0, 100, 200}, "ANNN"},
    };
    for (const TabLayout& c : cases) {
        SCOPED_TRACE(c.name);
        ScreenWorld screens;
        auto barOwned = std::make_unique<Engine::Object>("Bar");
        barOwned->AddComponent<Engine::RectTransform>().SetSizeDelta({c.barWidth, 60});
        auto& bar = barOwned->AddComponent<TabBar>();
        std::vector<RecordingButton*> buttons;
        for (int i = 0; i < c.tabs; ++i) {
            auto button = std::make_unique<Engine::Object>("Tab");
            button->AddComponent<Engine::RectTransform>().SetSizeDelta({1, 60});
            buttons.push_back(&button->AddComponent<RecordingButton>());
            barOwned->AddChild(std::move(button));
        }
        // A child without a TabButton must not take a share: if it counted, 400 would be split
        // into five parts of 80 and the widths would not match.
        barOwned->AddChild(std::make_unique<Engine::Object>("not a tab"));
        // Only ownership moves here; the bar reference and the button pointers go on naming the
        // same components.
        screens.runtime.AddLive(std::move(barOwned));

        bar.SetCurrentTab(c.current);
        EXPECT_EQ(bar.GetCurrentTabIndex(), c.current);
        std::string looks;
        for (size_t i = 0; i < buttons.size(); ++i) {
            const auto* rect = buttons[i]->GetObject().GetComponent<Engine::RectTransform>();
            EXPECT_FLOAT_EQ(rect->GetSizeDelta().x, c.widths[i]) << "tab " << i;
            EXPECT_FLOAT_EQ(rect->GetSizeDelta().y, 60) << "tab " << i;
            EXPECT_EQ(rect->GetAnchoredPosition(), (Engine::Vec2{c.centres[i], 0})) << "tab " << i;
            looks += buttons[i]->look;
        }
        EXPECT_EQ(looks, c.looks);
    }
}

// The index is stored even though no tab exists to match it, and the bar object is given no
// RectTransform, so the call has to cope without one.
TEST(TabBarLayout, WithoutTabsNothingIsLaidOut)
{
    ScreenWorld screens;
    Engine::Object& object = screens.runtime.CreateObject("Bar");
    auto& bar = object.AddComponent<TabBar>();
    bar.SetCurrentTab(2);
    EXPECT_EQ(bar.GetCurrentTabIndex(), 2);
}

// Each test gets its own world through the ScreenWorld base. Open must come before Tab, Scroll,
// ContentX or Looks, because the first three dereference the result of a search and Looks would
// return an empty string.
class TabScreen : public ::testing::Test, public ScreenWorld {
protected:
    void Open(int startingScreen)
    {
        UseExactDurations();
        world.RegisterScene("Tabs", [this, startingScreen](Engine::Scene& scene) { BuildTabScreen(scene, journal, startingScreen); });
        world.LoadSceneNow("Tabs");
    }

    TabController& Tab() { return *runtime.FindFirstObjectOfType<TabController>(); }
    HorizontalPageScroll& Scroll() { return *runtime.FindFirstObjectOfType<HorizontalPageScroll>(); }
    float ContentX() { return Scroll().m_Content->GetAnchoredPosition().x; }
    std::string Looks()
    {
        std::string looks;
        // The expected strings such as "NAN" rely on the search returning the buttons in tab
        // order.
        for (RecordingButton* button : runtime.FindObjectsOfType<RecordingButton>())
            looks += button->look;
        return looks;
    }
};

TEST_F(TabScreen, PagesOpenInSiblingOrderAndTheStartingTabIsMarked)
{
    Open(1);
    // Every page is activated on opening, not just the starting one, and none has been told
    // OnShown at this point.
    EXPECT_EQ(journal, (Journal{"P0.OnActive()", "P1.OnActive()", "P2.OnActive()"}));
    EXPECT_EQ(Tab().GetCurrentTabIndex(), 1);
    ASSERT_NE(Tab().Current(), nullptr);
    EXPECT_EQ(Tab().Current()->SceneName(), "P1");
    for (TabSubController* page : Tab().GetSubControllers())
        EXPECT_EQ(page->GetTab(), &Tab());
    EXPECT_EQ(Looks(), "NAN");
    EXPECT_FLOAT_EQ(ContentX(), -PAGE_WIDTH) << "the scroll control stands at the starting page";
}

TEST_F(TabScreen, SortBySiblingIndexComparesThePagesPlaces)
{
    Open(0);
    const std::vector<TabSubController*> pages = Tab().GetSubControllers();
    // The result is the sign of the first page's place minus the second's: 2 against 0 gives 1, 0
    // against 1 gives -1, and a page against itself gives 0.
    EXPECT_EQ(TabController::SortBySiblingIndex(*pages[2], *pages[0]), 1);
    EXPECT_EQ(TabController::SortBySiblingIndex(*pages[0], *pages[1]), -1);
    EXPECT_EQ(TabController::SortBySiblingIndex(*pages[1], *pages[1]), 0);
}

TEST_F(TabScreen, SelectionChangeShowsTheNewPageThenHidesTheOld)
{
    Open(1);
    journal.clear();
    Tab().OnSelectionChangeEndEvent(1);
    EXPECT_TRUE(journal.empty()) << "the current index changes nothing";
    Tab().OnSelectionChangeEndEvent(2);
    EXPECT_EQ(journal, (Journal{"P2.OnShown", "P1.OnHidden"}));
    EXPECT_EQ(Tab().GetCurrentTabIndex(), 2);
    EXPECT_EQ(Looks(), "NNA");
}

TEST_F(TabScreen, BackKeyAndOnShownGoToTheCurrentPageOnly)
{
    Open(2);
    journal.clear();
    Tab().OnKeyBack();
    Tab().OnShown();
    EXPECT_EQ(journal, (Journal{"P2.OnKeyBack", "P2.OnShown"}));
}

TEST_F(TabScreen, GoToScreenMovesTheScrollOnRealTimeAndReportsAtRest)
{
    Open(0);
    journal.clear();
    // With game time stopped, the move can only advance on real time.
    runtime.GetTime().SetTimeScale(0);
    Tab().GoToScreen(2);
    EXPECT_EQ(Looks(), "NNA") << "the tab is marked at once";
    // Two frames of 1/16 s are half of the 0.25 s run, so the content is between the pages and
    // nothing has been reported. The next two frames complete the run, and only then do the
    // notifications arrive.
    Step(2);
    EXPECT_GT(ContentX(), -2 * PAGE_WIDTH);
    EXPECT_LT(ContentX(), 0);
    EXPECT_TRUE(journal.empty());
    Step(2);
    EXPECT_FLOAT_EQ(ContentX(), -2 * PAGE_WIDTH);
    EXPECT_EQ(journal, (Journal{"P2.OnShown", "P0.OnHidden"}));
    EXPECT_EQ(Tab().GetCurrentTabIndex(), 2);
}

TEST_F(TabScreen, GoToScreenMessageNeedsAnIntIndex)
{
    Open(0);
    Engine::Log::Capture capture;
    // The payload is a string where an int is needed: one error is logged and no move starts. The
    // eight frames that follow last 0.5 s, twice as long as a move would take.
    Tab().m_HorizontalScrollSnap->SendMessage(TabController::GO_TO_SCREEN_MESSAGE, std::string("two"));
    EXPECT_EQ(capture.Count(Engine::Log::Level::Error, "GoToScreen"), 1);
    Step(8);
    EXPECT_FLOAT_EQ(ContentX(), 0);
}

TEST_F(TabScreen, DragSnapsToTheNearestPage)
{
    struct Case {
        const char* name;
        float dragBy;
        int page;
        Journal reported;
    };
    // Starting at content x -600, a full drag of -400 gives -1000, nearest to page 2 at -1200. A
    // drag of -200 gives -800, nearest to page 1 again, so nothing is reported. A drag of 350
    // gives -250, nearer to 0 than to -600.
    const Case cases[] = {
        {"past half a page to the left", -400, 2, {"P2.OnShown", "P1.OnHidden"}},
        {"less than half a page", -200, 1, {}},
        {"past half a page to the right", 350, 0, {"P0.OnShown", "P1.OnHidden"}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // Loading the scene again puts each case back on page 1; otherwise it would start from the
        // page where the previous drag ended.
        world.RegisterScene("Tabs", [this](Engine::Scene& scene) { BuildTabScreen(scene, journal, 1); });
        world.LoadSceneNow("Tabs");
        UseExactDurations();
        Settle();
        journal.clear();
        // The control covers x 60 to 660, so the press lands on the page. The longer drags end at
        // 0 and 750, outside the control, and still count.
        const Engine::Vec2 from{400, 640};
        world.Drag(from, {from.x + c.dragBy, from.y}, 8);
        Settle();
        EXPECT_EQ(Scroll().GetCurrentPage(), c.page);
        EXPECT_FLOAT_EQ(ContentX(), -PAGE_WIDTH * static_cast<float>(c.page));
        EXPECT_EQ(journal, c.reported);
    }
}

TEST_F(TabScreen, LoadReplacesTheCurrentPageInPlaceAndFadesItIn)
{
    // The resource path is the folder and the name given to Load, joined by a slash.
    runtime.GetResources().RegisterTemplate("Pages/Fresh", Engine::Template("Fresh", [this] { return MakePage(journal, "Fresh"); }));
    Open(1);
    journal.clear();
    // Copied by value before Load, since the old page and its RectTransform are gone afterwards.
    const Engine::Vec2 oldPosition = Tab().Current()->GetObject().GetComponent<Engine::RectTransform>()->GetAnchoredPosition();
    // A handle instead of a pointer, so that the test can ask whether the object still exists
    // after Load.
    Engine::Handle<Engine::Object> old = &Tab().Current()->GetObject();

    Tab().Load("Fresh", 4, "Pages");
    // Both entries are written inside the call: the old page is hidden before the new one receives
    // its data. OnShown waits for the end of the fade.
    EXPECT_EQ(journal, (Journal{"P1.OnHidden", "Fresh.OnActive(4)"}));
    EXPECT_FALSE(old);
    TabSubController* fresh = Tab().Current();
    ASSERT_NE(fresh, nullptr);
    EXPECT_EQ(fresh->SceneName(), "Fresh");
    EXPECT_EQ(fresh->GetTab(), &Tab());
    EXPECT_EQ(fresh->GetObject().SiblingIndex(), 1);
    const auto* rect = fresh->GetObject().GetComponent<Engine::RectTransform>();
    // The template has no RectTransform of its own, so these values must have been taken over from
    // the replaced page.
    EXPECT_EQ(rect->GetAnchoredPosition(), oldPosition);
    EXPECT_EQ(rect->GetSizeDelta(), (Engine::Vec2{PAGE_WIDTH, PAGE_HEIGHT}));
    EXPECT_EQ(rect->GetAnchorMin(), (Engine::Vec2{0, 0.5f}));
    EXPECT_EQ(rect->GetPivot(), (Engine::Vec2{0, 0.5f}));

    auto* group = fresh->GetObject().GetComponent<Engine::CanvasGroup>();
    EXPECT_EQ(group->GetAlpha(), 0);
    // Two frames are 0.125 s of a 0.25 s fade, so t = 0.5 and the eased alpha is 0.5 * 0.5 = 0.25.
    Step(2);
    EXPECT_FLOAT_EQ(group->GetAlpha(), 0.25f) << "easeInQuad at half the fade";
    Step(2);
    EXPECT_EQ(group->GetAlpha(), 1);
    EXPECT_EQ(journal.back(), "Fresh.OnShown");
}

TEST_F(TabScreen, LoadWithAMissingTemplateKeepsThePage)
{
    Open(1);
    journal.clear();
    Engine::Log::Capture capture;
    // The failed lookup must come before any change to the current page: the journal stays empty,
    // so P1 was not even told that it was hidden.
    Tab().Load("Nowhere", {}, "Pages");
    EXPECT_EQ(capture.Count(Engine::Log::Level::Error, "Pages/Nowhere"), 1);
    EXPECT_TRUE(journal.empty());
    EXPECT_EQ(Tab().Current()->SceneName(), "P1");
}

TEST(TabPageAlone, OpensItselfAndShowsAfterTheAnimationDurationOfGameTime)
{
    ScreenWorld screens;
    screens.UseExactDurations();
    screens.world.RegisterScene("Alone", [&screens](Engine::Scene& scene) {
        // No TabController stands above this page, so the page itself has to do the opening.
        auto holder = std::make_unique<Engine::Object>("Holder");
        holder->AddChild(MakePage(screens.journal, "Page"));
        scene.AddRoot(std::move(holder));
    });
    screens.world.LoadSceneNow("Alone");
    EXPECT_EQ(screens.journal, (Journal{"Page.OnActive()"}));
    Engine::Object* page = &screens.runtime.FindFirstObjectOfType<RecordingPage>()->GetObject();
    // MakePage adds only the RecordingPage, so the group, the image and the mask come from the
    // page's own setup.
    EXPECT_NE(page->GetComponent<Engine::CanvasGroup>(), nullptr);
    EXPECT_NE(page->GetComponent<Engine::Image>(), nullptr);
    ASSERT_NE(page->GetComponent<Engine::Mask>(), nullptr);
    EXPECT_FALSE(page->GetComponent<Engine::Mask>()->m_ShowMaskGraphic) << "the image is there only to clip";
    // Three frames make 0.1875 s, still short of 0.25 s; the fourth reaches it exactly.
    screens.Step(3);
    EXPECT_EQ(screens.journal.size(), 1u);
    screens.Step();
    EXPECT_EQ(screens.journal, (Journal{"Page.OnActive()", "Page.OnShown"}));
}

} // namespace
