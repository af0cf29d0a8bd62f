#pragma once
/// What a player sees on the screen, read from the runtime's object tree and
/// cameras: which screen is in front and whether it takes input, what can be
/// tapped there and where, and the screen's own facts (the library's cards,
/// the game screen's entries and the places of their pieces, the reward on
/// the completed screen, an advert's countdown, a popup's question). Every
/// position is in screen pixels, origin at the lower left, y up. The player
/// bot acts on it and the test probe writes it out; neither calls into the
/// screens.

#include <optional>
#include <string>
#include <vector>

#include "platform/engine/Math.h"

namespace Engine {
class Runtime;
} // namespace Engine

namespace App {

/// Names of the screens as readings give them: the screens' scene names, and
/// the overlays the advert SDK puts over everything.
inline constexpr const char* ADVERT_SCREEN = "Advert";
inline constexpr const char* DEBUGGER_SCREEN = "Debugger";

/// Something that takes a tap: a button, a library card, an item entry.
struct Tappable {
    /// The object's name ("Back Button", "Claim", "Close"); cards are "Level N", entries "Piece N".
    std::string name;
    /// Its rectangle on the screen.
    Engine::Rect rect;
};

/// One card of the library.
struct CardReading {
    int level = 0;
    /// "current", "completed" or "locked".
    std::string look;
    /// The special level that opens through a rewarded advert.
    bool special = false;
    /// The card's rectangle on the screen (where its list cell lies, also out of view).
    Engine::Rect rect;
    /// Wholly inside the list's view, where a tap reaches it.
    bool inView = false;
};

/// One entry of the game screen's item list.
struct EntryReading {
    /// The piece number.
    int piece = -1;
    /// The centre of what shows of the entry's cell in the list's view (of
    /// the whole cell when none of it shows).
    Engine::Vec2 centre;
    /// The cell's rectangle.
    Engine::Rect rect;
    /// Enough of it shows in the list's view to be pressed: half of it, or 60 pixels.
    bool visible = false;
    /// The piece belongs to the part being played: its place shows an outline and it can be placed now.
    bool current = false;
    /// The centre of the piece's place on the board.
    std::optional<Engine::Vec2> place;
    /// Where the pointer must let go for the dragged piece to sit on its place
    /// (the place less the level's drag offset).
    std::optional<Engine::Vec2> drop;
};

struct LibraryReading {
    /// The scrolling list's view.
    Engine::Rect list;
    std::vector<CardReading> cards;
};

struct GameReading {
    /// The level number the title shows; 0 without a level.
    int level = 0;
    /// The board is there (the level could be loaded).
    bool hasBoard = false;
    /// The picture is complete.
    bool completed = false;
    /// A piece is being dragged or is flying back to the list.
    bool pieceMoving = false;
    /// Pieces on the board (placed on this visit or earlier).
    int placed = 0;
    /// Pieces placed on this visit.
    int placedThisVisit = 0;
    /// The numbers of the pieces on the board, in placing order.
    std::vector<int> placedPieces;
    /// The level's pieces.
    int total = 0;
    /// The item list has all its entries.
    bool listBuilt = false;
    /// The item list's view and the board's rectangle on the screen.
    Engine::Rect list;
    Engine::Rect board;
    /// Screen pixels per world unit of the board.
    float pixelsPerUnit = 0;
    /// The hint button's label: a count, or "Ad".
    std::string hintLabel;
    /// The hand hint shows.
    bool handShown = false;
    std::vector<EntryReading> entries;
};

struct CompletedReading {
    /// The reward offered, as the plain claim says it ("Just $34 is enough"); 0 before it shows.
    int reward = 0;
    /// The advert claim has grown to its full size.
    bool adClaimShown = false;
    /// The plain claim's caption has faded in.
    bool claimShown = false;
    /// A claim has started: both buttons are gone.
    bool claimed = false;
};

struct AdvertReading {
    /// Seconds of the countdown left.
    double secondsLeft = 0;
    /// The close button is there.
    bool canClose = false;
};

struct PopupReading {
    std::string title;
    std::string text;
};

/// What the screen shows in one frame.
struct ScreenReading {
    /// The screen in front: a scene name ("LibraryNew", "Game", "Completed",
    /// "Popup"), an overlay (ADVERT_SCREEN, DEBUGGER_SCREEN), or empty.
    std::string screen;
    /// A fade or a transition is under way, and the screen takes no input.
    bool busy = false;
    /// The screen's size in pixels.
    Engine::Vec2 size;
    /// What can be tapped now, in front and uncovered, in drawing order of its screen.
    std::vector<Tappable> taps;
    std::optional<LibraryReading> library;
    std::optional<GameReading> game;
    std::optional<CompletedReading> completed;
    std::optional<AdvertReading> advert;
    std::optional<PopupReading> popup;

    /// The tappable of that name, or nullptr.
    const Tappable* Tap(const std::string& name) const;
};

/// Reads the screen of the runtime's present frame (after its layout pass).
ScreenReading ReadScreen(Engine::Runtime& runtime);

} // namespace App
