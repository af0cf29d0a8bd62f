/*
 * Builds a ScreenReading from the live object tree. ReadScreen first gathers the tappable buttons,
 * then settles what is in front: an advert card, else the debugger panel, else the top controller,
 * whose type picks the one reader that fills its optional part. The helpers turn an object's world
 * corners into a screen rectangle and ask the UI system whether a pointer at its centre would
 * reach it. The game reader adds the item list's entries to the taps itself and matches pieces to
 * places on the board by name. Missing objects leave their fields at the defaults.
 */
#include "app/play/ScreenReader.h"

#include <algorithm>
#include <cctype>
#include <unordered_map>

#include "framework/view/Controller.h"
#include "framework/view/Manager.h"
#include "gameplay/CompletedController.h"
#include "gameplay/GameController.h"
#include "gameplay/Hint.h"
#include "gameplay/HintController.h"
#include "gameplay/ItemController.h"
#include "gameplay/LevelController.h"
#include "gameplay/PieceNumber.h"
#include "platform/ads/MediationDebuggerPanel.h"
#include "platform/ads/TestAdvertCard.h"
#include "platform/engine/Camera.h"
#include "platform/engine/Object.h"
#include "platform/engine/Runtime.h"
#include "platform/ui/Button.h"
#include "platform/ui/Canvas.h"
#include "platform/ui/Graphic.h"
#include "platform/ui/Label.h"
#include "platform/ui/RectTransform.h"
#include "platform/ui/ScrollRect.h"
#include "platform/ui/UiSystem.h"
#include "screens/LibraryCard.h"
#include "screens/LibraryController.h"
#include "screens/LibraryItem.h"
#include "screens/PopupController.h"

namespace App {

namespace {

using Engine::Object;
using Engine::Rect;
using Engine::Vec2;

/// A rectangle is inside another, give or take a pixel of rounding.
constexpr float INSIDE_TOLERANCE = 1;
/// An entry shows enough of itself to be pressed when this much of it, or half of it, is in the list's view.
constexpr float MIN_SHOWN_PIXELS = 60;
/// A tween that ends at 1 may stop a hair short of it.
constexpr float FULL = 0.999f;

// Takes two opposite corners in either order: (30, 80) and (10, 20) give x 10, y 20, width 20,
// height 60.
Rect Bounds(Vec2 a, Vec2 b)
{
    const float left = std::min(a.x, b.x);
    const float bottom = std::min(a.y, b.y);
    return {left, bottom, std::max(a.x, b.x) - left, std::max(a.y, b.y) - bottom};
}

/// The smallest rectangle holding `rect` and `point`.
Rect Grow(const Rect& rect, Vec2 point)
{
    return Bounds({std::min(rect.x, point.x), std::min(rect.y, point.y)}, {std::max(rect.XMax(), point.x), std::max(rect.YMax(), point.y)});
}

/// The part two rectangles share (empty when they do not meet).
Rect Intersection(const Rect& a, const Rect& b)
{
    const float left = std::max(a.x, b.x);
    const float bottom = std::max(a.y, b.y);
    const float right = std::min(a.XMax(), b.XMax());
    const float top = std::min(a.YMax(), b.YMax());
    // The comparisons are strict, so rectangles that only touch share nothing. Horizontal spans 0
    // to 100 and 60 to 200 share x 60, width 40.
    return right > left && top > bottom ? Rect{left, bottom, right - left, top - bottom} : Rect{};
}

bool Inside(const Rect& inner, const Rect& outer)
{
    // The tolerance applies to each side: a card starting at -0.6 in a list starting at 0 still
    // passes, one starting at -3 does not.
    return inner.x >= outer.x - INSIDE_TOLERANCE && inner.y >= outer.y - INSIDE_TOLERANCE
        && inner.XMax() <= outer.XMax() + INSIDE_TOLERANCE && inner.YMax() <= outer.YMax() + INSIDE_TOLERANCE;
}

/// Where an interface object's rectangle is on the screen.
std::optional<Rect> ScreenRect(const Object& object)
{
    const auto* rect = object.GetComponent<Engine::RectTransform>();
    if (!rect)
        return std::nullopt;
    const auto corners = rect->GetWorldCorners();
    const Engine::Canvas* canvas = Engine::Canvas::RootOf(object);
    const Engine::Camera* camera = canvas ? canvas->EventCamera() : nullptr;
    // Without an event camera the world coordinates are taken as screen pixels as they are.
    const auto toScreen = [camera](Engine::Vec3 world) { return camera ? camera->WorldToScreenPoint(world).XY() : world.XY(); };
    return Bounds(toScreen(corners[0]), toScreen(corners[2]));
}

// Climbs from the object through its parents. The ancestor itself counts, and a null object gives
// false.
bool IsAtOrBelow(const Object* object, const Object& ancestor)
{
    for (; object; object = object->Parent())
        if (object == &ancestor)
            return true;
    return false;
}

/// The pointer at `point` reaches `target`: the topmost widget there is it or part of it.
bool Reaches(Engine::UiSystem& ui, const Object& target, Vec2 point)
{
    const Engine::UiSystem::Hit hit = ui.Raycast(point);
    // The hit may be a child of the target, such as a button's caption, hence the climb. No
    // graphic under the point means the target is not reached.
    const Engine::Graphic* graphic = hit.graphic.Get();
    return graphic && IsAtOrBelow(&graphic->GetObject(), target);
}

/// The first whole number in a text ("Just $34 is enough" gives 34), or 0.
int FirstNumber(const std::string& text)
{
    int value = 0;
    bool found = false;
    for (char c : text) {
        // isdigit is undefined for negative values, which a plain char can hold for bytes outside
        // ASCII, so the cast is needed.
        if (std::isdigit(static_cast<unsigned char>(c))) {
            found = true;
            value = value * 10 + (c - '0');
            if (value > 1'000'000'000)
                break;
        } else if (found) {
            // A non-digit ends the number only once a digit was seen; before that it is skipped.
            break;
        }
    }
    return value;
}

const char* LookName(LibraryItem::Look look)
{
    switch (look) {
    case LibraryItem::Look::Current: return "current";
    case LibraryItem::Look::Completed: return "completed";
    // Locked leaves the switch for the shared return, so a value outside the enum reads as locked
    // too.
    case LibraryItem::Look::Locked: break;
    }
    return "locked";
}

/// The name a reading gives a button: a library card is "Level N".
std::string TapName(const Engine::Button& button)
{
    const Object& object = button.GetObject();
    // The number comes from the LibraryItem found upwards from the card; when there is none, the
    // object's own name is used.
    if (object.GetComponent<LibraryCard>())
        if (const LibraryItem* item = object.GetComponentInParent<LibraryItem>())
            return "Level " + std::to_string(item->m_ID);
    return object.Name();
}

void ReadTaps(Engine::Runtime& runtime, Engine::UiSystem& ui, ScreenReading& reading)
{
    for (Engine::Button* button : runtime.FindObjectsOfType<Engine::Button>()) {
        if (!button->IsActiveAndEnabled() || !button->IsInteractable())
            continue;
        const std::optional<Rect> rect = ScreenRect(button->GetObject());
        // Only the centre is tested: a button covered there is left out even when its edges show.
        // One under a pixel in width or height is dropped before the raycast.
        if (!rect || rect->width < 1 || rect->height < 1 || !Reaches(ui, button->GetObject(), rect->Center()))
            continue;
        reading.taps.push_back({TapName(*button), *rect});
    }
}

void ReadLibrary(const LibraryController& library, Engine::Runtime& runtime, ScreenReading& reading)
{
    LibraryReading& out = reading.library.emplace();
    // The list's view must be read before the cards, because inView is judged against it. Without
    // a list it stays empty, and a card of ordinary size then counts as out of view.
    if (const Engine::RectTransform* list = library.m_ScrollRect.Get())
        out.list = ScreenRect(list->GetObject()).value_or(Rect{});
    for (const LibraryItem* item : runtime.FindObjectsOfType<LibraryItem>()) {
        CardReading card;
        card.level = item->m_ID;
        card.look = LookName(item->GetLook());
        card.special = item->IsSpecial();
        card.rect = ScreenRect(item->GetObject()).value_or(Rect{});
        card.inView = item->Card() && Inside(card.rect, out.list);
        out.cards.push_back(std::move(card));
    }
}

void ReadGame(const GameController& game, Engine::UiSystem& ui, ScreenReading& reading)
{
    GameReading& out = reading.game.emplace();
    out.level = game.LevelID();
    out.completed = game.Completed();
    if (const Engine::ScrollRect* list = game.m_ScrollRect.Get())
        out.list = ScreenRect(list->GetObject()).value_or(Rect{});
    if (const Object* hintButton = game.m_Hint.Get())
        if (const Hint* hint = hintButton->GetComponent<Hint>())
            if (const Engine::Label* label = hint->m_Text.Get())
                out.hintLabel = label->GetText();
    if (const Engine::RectTransform* hand = game.m_HandTutorial.Get())
        out.handShown = hand->GetObject().ActiveInHierarchy();

    const LevelController* board = game.Level();
    const Engine::Camera* camera = Engine::Camera::Main();
    // Without a board or a main camera the reading keeps only what was set above, with hasBoard
    // false and no entries.
    if (!board || !camera)
        return;
    out.hasBoard = true;
    out.pieceMoving = board->OnDrag();
    // Names that do not parse as a piece number are dropped, so the count taken below covers only
    // the parsed ones.
    if (const PieceList& placed = board->LstPiecesCompleted())
        for (const std::string& name : *placed)
            if (const std::optional<int> number = ParsePieceNumber(name))
                out.placedPieces.push_back(*number);
    out.placed = static_cast<int>(out.placedPieces.size());
    out.placedThisVisit = board->ItemCount();
    out.total = static_cast<int>(board->m_LstSprites.size());
    // The list counts as built once rans holds at least as many elements as the level has sprites.
    out.listBuilt = static_cast<int>(game.rans.size()) >= out.total;
    out.pixelsPerUnit = camera->PixelsPerUnit();

    // Every place of the board by its piece's number, and the board's extent from them.
    std::unordered_map<std::string, const Object*> places;
    std::optional<Rect> extent;
    for (const auto& part : board->LstHint()) {
        const HintController* hint = part.Get();
        if (!hint)
            continue;
        const Object& partObject = hint->GetObject();
        for (int i = 0; i < partObject.ChildCount(); ++i) {
            const Object* place = partObject.Child(i);
            // When two places share a name, emplace keeps the first.
            places.emplace(place->Name(), place);
            const Vec2 centre = camera->WorldToScreenPoint(place->GetTransform().Position()).XY();
            // The first centre starts a rectangle of no size; growing from an empty Rect would
            // pull in the point (0, 0). Only centres are used, so the board's rectangle ends at
            // the middle of its outermost places.
            extent = extent ? Grow(*extent, centre) : Rect{centre.x, centre.y, 0, 0};
        }
    }
    out.board = extent.value_or(Rect{});
    std::vector<const Object*> currentPart;
    // Starts at index 1, so the element at 0 is not taken for a place of the current part; an
    // empty list runs no turn.
    for (size_t i = 1; i < board->Pieces().size(); ++i)
        if (const Object* place = board->Pieces()[i].Get())
            currentPart.push_back(place);

    for (const auto& handle : game.m_LstItem) {
        const ItemController* entry = handle.Get();
        if (!entry || !entry->GetObject().ActiveInHierarchy())
            continue;
        const Object* cell = entry->GetObject().FindChild("Cell");
        EntryReading entryReading;
        entryReading.piece = entry->id();
        entryReading.rect = ScreenRect(cell ? *cell : entry->GetObject()).value_or(Rect{});
        // A cell wider than the list never fits it whole: what shows of it is what a finger presses.
        const Rect shown = Intersection(entryReading.rect, out.list);
        entryReading.centre = shown.width > 0 ? shown.Center() : entryReading.rect.Center();
        // A cell 200 pixels wide needs 60 in view, one 100 wide needs 50. When nothing is shared
        // the height is 0, so the height test rejects even a cell of no width.
        entryReading.visible = shown.width >= std::min(entryReading.rect.width * 0.5f, MIN_SHOWN_PIXELS) && shown.height >= 1
            && Reaches(ui, entry->GetObject(), entryReading.centre);
        // Places go by the bare piece number, so the id is looked up as text. Without a match,
        // place and drop stay empty and current stays false.
        const auto place = places.find(std::to_string(entry->id()));
        if (place != places.end()) {
            const Engine::Vec3 position = place->second->GetTransform().Position();
            entryReading.place = camera->WorldToScreenPoint(position).XY();
            // The offset is taken off in world units, before the projection to pixels: a place at
            // (2, 3) with an offset of (0, 1) is projected from (2, 2).
            entryReading.drop = camera->WorldToScreenPoint(position - board->m_OffSet).XY();
            entryReading.current = std::find(currentPart.begin(), currentPart.end(), place->second) != currentPart.end();
        }
        // The tap carries the whole cell, which can reach past the list's view; the point tested
        // above is the entry's centre.
        if (entryReading.visible)
            reading.taps.push_back({"Piece " + std::to_string(entryReading.piece), entryReading.rect});
        out.entries.push_back(std::move(entryReading));
    }
}

void ReadCompleted(const CompletedController& completed, ScreenReading& reading)
{
    CompletedReading& out = reading.completed.emplace();
    if (const Engine::Label* caption = completed.m_ClaimScore.Get()) {
        out.reward = FirstNumber(caption->GetText());
        out.claimShown = caption->GetColor().a >= FULL && caption->GetObject().ActiveInHierarchy();
    }
    const Engine::RectTransform* adClaim = completed.m_BtnAdClaim.Get();
    const Engine::RectTransform* claim = completed.m_BtnClaim.Get();
    const bool adClaimActive = adClaim && adClaim->GetObject().ActiveInHierarchy();
    const bool claimActive = claim && claim->GetObject().ActiveInHierarchy();
    // The button grows by its scale, so at 0.5 it is not yet shown and from 0.999 on it is.
    out.adClaimShown = adClaimActive && adClaim->GetTransform().LocalScale().x >= FULL;
    // Joins the caption's state, set above, with the button's: both must hold, so this has to
    // follow the caption block.
    out.claimShown = out.claimShown && claimActive;
    // A missing button counts as inactive, so this is also true when neither button exists.
    out.claimed = !adClaimActive && !claimActive;
}

void ReadPopup(const PopupController& popup, ScreenReading& reading)
{
    PopupReading& out = reading.popup.emplace();
    if (const Engine::Label* title = popup.m_Title.Get())
        out.title = title->GetText();
    if (const Engine::Label* text = popup.m_Text.Get())
        out.text = text->GetText();
}

} // namespace

const Tappable* ScreenReading::Tap(const std::string& name) const
{
    // On duplicate names the first in the list wins. The pointer leads into taps, so it must not
    // be used after the reading is gone or taps has grown.
    for (const Tappable& tap : taps)
        if (tap.name == name)
            return &tap;
    return nullptr;
}

ScreenReading ReadScreen(Engine::Runtime& runtime)
{
    ScreenReading reading;
    reading.size = {static_cast<float>(runtime.Device().screenWidth), static_cast<float>(runtime.Device().screenHeight)};
    Engine::UiSystem& ui = Engine::UiSystem::Of(runtime);
    // Taps are gathered before the overlays are looked for, so the readings returned early below
    // carry them too.
    ReadTaps(runtime, ui, reading);

    // An overlay ends the reading here: the controller beneath is not read, and busy stays false
    // whatever its state.
    if (const Ads::TestAdvertCard* card = runtime.FindFirstObjectOfType<Ads::TestAdvertCard>()) {
        reading.screen = ADVERT_SCREEN;
        reading.advert = AdvertReading{card->SecondsLeft(), card->CanClose()};
        return reading;
    }
    if (runtime.FindFirstObjectOfType<Ads::MediationDebuggerPanel>()) {
        reading.screen = DEBUGGER_SCREEN;
        return reading;
    }
    Orvel::View::Controller* top = Orvel::View::Manager::TopController();
    // Without a controller the screen's name stays empty, but the taps are kept.
    if (!top)
        return reading;
    reading.screen = top->SceneName();
    reading.busy = Orvel::View::Manager::IsActiveShield();
    // At most one part is filled. A controller of another type gives just its scene name, the busy
    // flag and the taps.
    if (const auto* library = dynamic_cast<const LibraryController*>(top))
        ReadLibrary(*library, runtime, reading);
    else if (const auto* game = dynamic_cast<const GameController*>(top))
        ReadGame(*game, ui, reading);
    else if (const auto* completed = dynamic_cast<const CompletedController*>(top))
        ReadCompleted(*completed, reading);
    else if (const auto* popup = dynamic_cast<const PopupController*>(top))
        ReadPopup(*popup, reading);
    return reading;
}

} // namespace App
