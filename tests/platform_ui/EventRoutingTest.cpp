/*
 * Drives a small user interface with simulated pointer input and checks which widgets hear about
 * it. A test builds canvases, images and rects through the fixture, attaches recorders that append
 * entries such as "List.Down" to one shared journal, plays a gesture through world and compares
 * the journal with the expected order of entries. Since the journal keeps growing, tests that play
 * several cases clear it before each gesture. Input set with PointerDown, PointerMove or PointerUp
 * is followed by a Step, so that the event system can act on it before the next change.
 */
#include <functional>

#include <gtest/gtest.h>

#include "platform/engine/Camera.h"
#include "platform/ui/Button.h"
#include "platform/ui/CanvasGroup.h"
#include "platform/ui/ScrollRect.h"
#include "UiTestSupport.h"

using namespace Engine;
using Testing::DragRecorder;
using Testing::Journal;
using Testing::PressRecorder;
using Testing::UiFixture;

namespace {

/// The journal with runs of the same entry written once.
Journal Collapsed(const Journal& journal)
{
    // Only neighbours are compared: Drag, Drag, EndDrag becomes Drag, EndDrag, but an entry that
    // comes back after a different one is kept. The number of Drag entries depends on how many
    // steps a gesture takes, and the tests that use this care only about the order.
    Journal result;
    for (const std::string& entry : journal)
        if (result.empty() || result.back() != entry)
            result.push_back(entry);
    return result;
}

// A complete press in the order a recorder sees it: Up comes before Click. Gestures that must not
// click are therefore expected to stop after Up.
Journal Tapped(const std::string& name)
{
    return {name + ".Down", name + ".Up", name + ".Click"};
}

class EventRouting : public UiFixture {
protected:
    // Returns the recorder so that a test can change it further, as the bubbling test does to
    // switch one off. An object may carry several.
    PressRecorder& Listen(Object& object, const char* name) { return object.AddComponent<PressRecorder>(journal, name); }

    // Shared by all recorders of a test, which is what makes the order of events between different
    // widgets visible.
    Journal journal;
};

TEST_F(EventRouting, TheTopmostWidgetTakesThePress)
{
    // The high canvas is made first: its sorting order, not its age, puts it on top.
    Canvas& high = MakeCanvas("High", 5);
    Canvas& low = MakeCanvas("Low", 0);
    // Rects are x, y, width, height. LowPanel spans 100 to 400 on both axes, LowTop 60 to 140 and
    // HighPanel 200 to 500, so 120 lies in both low images, 250 in LowPanel and HighPanel, and 150
    // in LowPanel alone.
    Listen(MakeImage(low.GetObject(), "LowPanel", {100, 100, 300, 300}).GetObject(), "LowPanel");
    Listen(MakeImage(low.GetObject(), "LowTop", {60, 60, 80, 80}).GetObject(), "LowTop");
    Listen(MakeImage(high.GetObject(), "HighPanel", {200, 200, 300, 300}).GetObject(), "HighPanel");
    Image& decal = MakeImage(high.GetObject(), "Decal", {250, 250, 10, 10});
    Listen(decal.GetObject(), "Decal");
    // The decal has a recorder, so a press that reached it would show in the journal. HighPanel is
    // its sibling, not its parent, so the press gets there by hit testing and not by bubbling.
    decal.m_RaycastTarget = false;

    struct Case {
        const char* name;
        Vec2 point;
        Journal expected;
    };
    const Case cases[] = {
        {"overlap of two canvases: the higher sorting order", {250, 250}, Tapped("HighPanel")},
        {"graphic that takes no input is passed over", {255, 255}, Tapped("HighPanel")},
        {"overlap inside a canvas: the later sibling", {120, 120}, Tapped("LowTop")},
        {"one widget alone", {150, 150}, Tapped("LowPanel")},
        {"nothing there", {600, 600}, {}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        journal.clear();
        world.Tap(c.point);
        EXPECT_EQ(journal, c.expected);
    }
}

TEST_F(EventRouting, ACanvasInTheWorldOrderLiesBelowTheInterfaceWhateverItsOrder)
{
    Object& cameraObject = runtime.CreateObject("Camera");
    cameraObject.GetTransform().SetPosition({0, 0, -10});
    Camera& camera = cameraObject.AddComponent<Camera>();
    camera.m_OrthographicSize = 640;
    Canvas& card = MakeCanvas("Card", 50);
    card.SetRenderMode(Canvas::RenderMode::ScreenSpaceCamera);
    card.SetWorldCamera(&camera);
    // With a world order set, the card's sorting order of 50 no longer competes with the 0 of the
    // screen canvas. The tap at 250 lies inside both CardPanel (100 to 400) and List (200 to 500),
    // so the canvas order alone decides.
    card.SetWorldSortingOrder(10);
    Listen(MakeImage(card.GetObject(), "CardPanel", {100, 100, 300, 300}).GetObject(), "CardPanel");
    Canvas& screen = MakeCanvas("Screen", 0);
    Listen(MakeImage(screen.GetObject(), "List", {200, 200, 300, 300}).GetObject(), "List");

    world.Tap({250, 250});
    EXPECT_EQ(journal, Tapped("List"));
    journal.clear();
    // An empty optional takes the card out of the world order, and 50 against 0 counts again.
    card.SetWorldSortingOrder(std::nullopt);
    world.Tap({250, 250});
    EXPECT_EQ(journal, Tapped("CardPanel")) << "back in the interface order, its sorting order puts it on top";
}

TEST_F(EventRouting, AFullScreenImageBlocksEverythingBelow)
{
    struct Case {
        const char* name;
        std::function<void(Image& shield)> change;
        Journal expected;
    };
    const Case cases[] = {
        {"transparent shield blocks", [](Image&) {}, {}},
        {"a group that lets touches through", [](Image& shield) { shield.GetObject().AddComponent<CanvasGroup>().m_BlocksRaycasts = false; },
         Tapped("Button")},
        {"hidden shield", [](Image& shield) { shield.GetObject().SetActive(false); }, Tapped("Button")},
        {"shield that takes no input", [](Image& shield) { shield.m_RaycastTarget = false; }, Tapped("Button")},
        {"switched-off shield", [](Image& shield) { shield.SetEnabled(false); }, Tapped("Button")},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        Canvas& screen = MakeCanvas("Screen", 0);
        Listen(MakeImage(screen.GetObject(), "Button", {300, 600, 120, 80}).GetObject(), "Button");
        Canvas& top = MakeCanvas("Top", 10);
        // Covers the whole 720 by 1280 area on the higher canvas with an alpha of zero. Being
        // invisible does not let touches through; the cases show what does.
        Image& shield = MakeImage(top.GetObject(), "Shield", {0, 0, 720, 1280}, {0, 0, 0, 0});
        c.change(shield);
        journal.clear();
        world.Tap({350, 630});
        EXPECT_EQ(journal, c.expected);
        // Each case builds both canvases anew. A blocking shield left over from one case would
        // swallow the tap of the next, so both are destroyed and a step is run first.
        screen.GetObject().Destroy();
        top.GetObject().Destroy();
        world.Step();
    }
}

TEST_F(EventRouting, EventsBubbleToTheFirstObjectThatHandlesThem)
{
    Canvas& canvas = MakeCanvas("Canvas");
    Object& card = MakeRect(canvas.GetObject(), "Card", {100, 100, 400, 400}).GetObject();
    Listen(card, "Card");
    Listen(card, "CardToo");
    Object& row = MakeRect(card, "Row", {0, 0, 400, 100}).GetObject();
    // A recorder that is switched off does not count as a handler. If it did, the events would
    // stop at Row and never reach Card.
    Listen(row, "Off").SetEnabled(false);
    MakeImage(row, "Icon", {10, 10, 50, 50});

    // Row starts at 100, 100 and Icon covers 110 to 160, so the tap hits Icon, which handles
    // nothing. The events climb past Row to Card, where both recorders get each event, in the
    // order they were added, before the next event is sent.
    world.Tap({130, 130});
    EXPECT_EQ(journal, (Journal{"Card.Down", "CardToo.Down", "Card.Up", "CardToo.Up", "Card.Click", "CardToo.Click"}));
}

TEST_F(EventRouting, MovesUnderTheDragThresholdClickAndLongerOnesDrag)
{
    struct Case {
        const char* name;
        int threshold;
        float distance;
        Journal expected;
    };
    const Journal click = {"Entry.Down", "Entry.Up", "Entry.Click"};
    // Once the drag begins, the pressed entry gets its Up at once, between BeginDrag and the first
    // Drag, and no Click follows.
    const Journal drag = {"Entry.Down", "List.BeginDrag", "Entry.Up", "List.Drag", "List.EndDrag"};
    // The threshold is inclusive: 9.5 is still a click and 10 is a drag. The distance counts from
    // the press, not per step, since the 10 is covered in two steps that are each shorter than the
    // threshold.
    const Case cases[] = {
        {"no move", 10, 0, click},
        {"just under the threshold", 10, 9.5f, click},
        {"at the threshold", 10, 10, drag},
        {"well past it", 10, 60, drag},
        {"a larger threshold", 30, 25, click},
    };
    Canvas& canvas = MakeCanvas("Canvas");
    Object& list = MakeRect(canvas.GetObject(), "List", {0, 0, 720, 300}).GetObject();
    // The drag handler sits on the parent and the press handler on the child, so one press serves
    // two objects: Entry takes the press and List the drag.
    list.AddComponent<DragRecorder>(journal, "List");
    Listen(MakeImage(list, "Entry", {100, 100, 100, 100}).GetObject(), "Entry");

    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        eventSystem->m_PixelDragThreshold = c.threshold;
        journal.clear();
        world.Drag({150, 150}, {150 - c.distance, 150}, 2);
        EXPECT_EQ(Collapsed(journal), c.expected);
    }
}

TEST_F(EventRouting, AClickNeedsTheReleaseOnThePressedWidget)
{
    Canvas& canvas = MakeCanvas("Canvas");
    Listen(MakeImage(canvas.GetObject(), "Left", {0, 0, 100, 100}).GetObject(), "Left");
    Listen(MakeImage(canvas.GetObject(), "Right", {200, 0, 100, 100}).GetObject(), "Right");
    struct Case {
        const char* name;
        std::vector<Vec2> moves;
        Journal expected;
    };
    // Left spans 0 to 100 and Right 200 to 300, so x = 150 is the gap between them. Up goes to the
    // widget that was pressed wherever the pointer is let go, and Right hears nothing even when
    // the release is over it.
    const Case cases[] = {
        {"released on another widget", {{150, 50}, {250, 50}}, {"Left.Down", "Left.Up"}},
        {"released on empty space", {{150, 50}}, {"Left.Down", "Left.Up"}},
        // Nothing here takes a drag, so leaving and coming back is still a click.
        {"back on the pressed widget", {{250, 50}, {50, 50}}, Tapped("Left")},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        journal.clear();
        world.PointerDown({50, 50});
        world.Step();
        for (Vec2 move : c.moves) {
            world.PointerMove(move);
            world.Step();
        }
        // The release happens where the last move ended, so a case needs at least one move: back()
        // on an empty vector is undefined.
        world.PointerUp(c.moves.back());
        world.Step();
        EXPECT_EQ(journal, c.expected);
    }
}

TEST_F(EventRouting, APressOnAnEntryDragsTheScrollViewAroundIt)
{
    Canvas& canvas = MakeCanvas("Canvas");
    RectTransform& view = MakeRect(canvas.GetObject(), "List", {0, 0, 720, 200});
    view.GetObject().AddComponent<Image>();
    ScrollRect& scroll = view.GetObject().AddComponent<ScrollRect>();
    scroll.m_Vertical = false;
    // With inertia the content could go on moving after the release, and its end position could
    // not be checked exactly.
    scroll.m_Inertia = false;
    // The content is 1280 wider than the view, so the scroll of 75 stays well inside its range.
    RectTransform& content = MakeRect(view.GetObject(), "Content", {0, 0, 2000, 200});
    scroll.SetContent(&content);
    Listen(MakeImage(content.GetObject(), "Entry", {100, 50, 100, 100}).GetObject(), "Entry");

    // Four steps of 25 put the pointer at 125, 100, 75 and 50. The first already passes the
    // default threshold of 10, so the drag begins at 125 and the content moves by 50 - 125 = -75,
    // not by the full -100.
    world.Drag({150, 100}, {50, 100}, 4);
    EXPECT_EQ(journal, (Journal{"Entry.Down", "Entry.Up"}));
    // The content follows the pointer from where the drag began, past the threshold.
    EXPECT_NEAR(content.GetAnchoredPosition().x, -75, 1e-3f);
}

TEST_F(EventRouting, ButtonsClickOnlyWhileInteractable)
{
    struct Case {
        const char* name;
        std::function<void(Button&)> change;
        int clicks;
    };
    // The last case puts the group on the button's parent, the canvas object, so a button can be
    // blocked from above while its own flag is still on.
    const Case cases[] = {
        {"interactable", [](Button&) {}, 1},
        {"switched off", [](Button& button) { button.SetInteractable(false); }, 0},
        {"under a group that is not interactable",
         [](Button& button) { button.GetObject().Parent()->AddComponent<CanvasGroup>().m_Interactable = false; }, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        Canvas& canvas = MakeCanvas("Canvas");
        Button& button = MakeImage(canvas.GetObject(), "Button", {300, 600, 120, 80}).GetObject().AddComponent<Button>();
        int clicks = 0;
        // The listener refers to a local of this iteration, which is one more reason to destroy
        // the canvas before the iteration ends.
        button.AddClickListener([&clicks] { ++clicks; });
        c.change(button);
        world.Tap({350, 630});
        EXPECT_EQ(clicks, c.clicks);
        canvas.GetObject().Destroy();
        world.Step();
    }
}

TEST_F(EventRouting, AHeldButtonIsTintedWithoutChangingItsColour)
{
    Canvas& canvas = MakeCanvas("Canvas");
    Image& image = MakeImage(canvas.GetObject(), "Button", {300, 600, 120, 80}, {1, 0, 0, 1});
    Button& button = image.GetObject().AddComponent<Button>();

    world.PointerDown({350, 630});
    world.Step();
    // The tint is kept apart from the colour, so the image's own red survives the press and needs
    // no restoring afterwards.
    EXPECT_EQ(image.GetTint(), button.m_Colors.pressed);
    EXPECT_EQ(image.GetColor(), (Color{1, 0, 0, 1}));
    world.PointerUp({350, 630});
    world.Step();
    EXPECT_EQ(image.GetTint(), button.m_Colors.normal);
    button.SetInteractable(false);
    // Read without a step in between: switching the button off must change the tint at once, while
    // press and release show after a step.
    EXPECT_EQ(image.GetTint(), button.m_Colors.disabled);
}

TEST_F(EventRouting, AClickListenerMayDestroyItsButton)
{
    Canvas& canvas = MakeCanvas("Canvas");
    Button& button = MakeImage(canvas.GetObject(), "Button", {300, 600, 120, 80}).GetObject().AddComponent<Button>();
    Object& object = button.GetObject();
    int clicks = 0;
    // The first listener destroys the object in the middle of the click, with another listener
    // still waiting to be called.
    button.AddClickListener([&clicks, &object] {
        ++clicks;
        object.Destroy();
    });
    button.AddClickListener([&clicks] { ++clicks; });
    // The first tap counts 2, because the remaining listener still runs after the destruction. The
    // second tap finds no button and adds nothing.
    world.Tap({350, 630});
    world.Tap({350, 630});
    EXPECT_EQ(clicks, 2);
}

/// Destroys its own object when pressed.
class DestroyOnDown : public Component, public IPointerDownHandler, public IPointerUpHandler, public IPointerClickHandler {
public:
    explicit DestroyOnDown(Journal& journal) : m_Journal(journal) {}
    void OnPointerDown(const PointerEventData&) override
    {
        // Written before the destruction, so the entry shows that the press did arrive.
        m_Journal.push_back("Down");
        GetObject().Destroy();
    }
    // Up and Click are recorded only to show up in the journal if they were ever sent to the
    // destroyed object.
    void OnPointerUp(const PointerEventData&) override { m_Journal.push_back("Up"); }
    void OnPointerClick(const PointerEventData&) override { m_Journal.push_back("Click"); }

private:
    Journal& m_Journal;
};

TEST_F(EventRouting, AWidgetDestroyedOnPressGetsNoMoreEvents)
{
    Canvas& canvas = MakeCanvas("Canvas");
    Object& list = MakeRect(canvas.GetObject(), "List", {0, 0, 720, 300}).GetObject();
    list.AddComponent<DragRecorder>(journal, "List");
    MakeImage(list, "Entry", {100, 100, 100, 100}).GetObject().AddComponent<DestroyOnDown>(journal);

    // List is alive, so the drag runs its full course. Unlike in the threshold test, no Up stands
    // between BeginDrag and Drag, because the pressed entry is gone.
    world.Drag({150, 150}, {50, 150}, 2);
    EXPECT_EQ(Collapsed(journal), (Journal{"Down", "List.BeginDrag", "List.Drag", "List.EndDrag"}));
}

TEST_F(EventRouting, AReleaseMissedWhileTheEventSystemWasOffEndsThePressWithoutAClick)
{
    Canvas& canvas = MakeCanvas("Canvas");
    Listen(MakeImage(canvas.GetObject(), "Button", {100, 100, 100, 100}).GetObject(), "Button");
    Listen(MakeImage(canvas.GetObject(), "Other", {400, 400, 100, 100}).GetObject(), "Other");
    struct Case {
        const char* name;
        bool pressWhenBack;
    };
    const Case cases[] = {
        {"back on an idle frame", false},
        {"back on the frame of a new press", true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        journal.clear();
        world.PointerDown({150, 150});
        world.Step();
        // The pointer goes up while the system is off, so on its return it still holds a press
        // whose release it never saw. Ending that press gives Button an Up but no Click, although
        // the release was over it.
        eventSystem->SetEnabled(false);
        world.PointerUp({150, 150});
        world.Step();
        eventSystem->SetEnabled(true);
        if (c.pressWhenBack)
            world.PointerDown({450, 450});
        world.Step();
        // In the other case the new press is already down when the system returns. The old press
        // must still end first, so both ways lead to the same journal, with Button.Up before
        // Other.Down.
        if (!c.pressWhenBack) {
            EXPECT_EQ(journal, (Journal{"Button.Down", "Button.Up"})) << "the press ends as soon as the system is back";
            world.PointerDown({450, 450});
            world.Step();
        }
        world.PointerUp({450, 450});
        world.Step();
        EXPECT_EQ(journal, (Journal{"Button.Down", "Button.Up", "Other.Down", "Other.Up", "Other.Click"}));
    }
}

TEST_F(EventRouting, EventSystemCurrentIsTheFirstEnabledOne)
{
    EXPECT_EQ(EventSystem::Current(), eventSystem);
    EventSystem& second = runtime.CreateObject("Second").AddComponent<EventSystem>();
    EXPECT_EQ(EventSystem::Current(), eventSystem);
    EXPECT_EQ(eventSystem->m_PixelDragThreshold, 10);
    // Deactivating the object counts like disabling the component, so the next enabled system
    // takes over.
    eventSystem->GetObject().SetActive(false);
    EXPECT_EQ(EventSystem::Current(), &second);
    // The destroyed system must stop being current at once, without a step, and with the first
    // still inactive none is left.
    second.GetObject().Destroy();
    EXPECT_EQ(EventSystem::Current(), nullptr);
}

} // namespace
