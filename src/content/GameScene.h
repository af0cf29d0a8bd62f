#pragma once
/// The layout of the game screen's scene "Game", on the 640 x 1136 reference
/// canvas in portrait:
///
///   header       back button (top left), "Level N", hint button with its
///                count in a sun badge or "Ad" in a coral badge (top right)
///   board        the level's picture on a card, filling the room between the
///                header and the counter row; the pens lean on its corner
///   counter row  the counter "placed/total" and the part's progress bar
///   item list    the scrolling entries on a card strip, or the Next pill
///                once the picture is finished
///   banner strip the bottom strip, kept free for the banner advert
///
/// The board is drawn by the scene's own camera between two layers of the
/// interface: the paper backdrop and the card below it, the picture's rounded
/// corners above it, and the screen's buttons, list and hand in front. A
/// dragged piece and the completion particles draw in front of all of it.

namespace Engine {
class Runtime;
} // namespace Engine

namespace Content {

/// Canvas sorting orders of the layers drawn with the board's camera: the
/// paper, the card under the board, and the corners over the finished picture.
inline constexpr int BACKDROP_WORLD_ORDER = -2000;
inline constexpr int CARD_WORLD_ORDER = -1000;
inline constexpr int CORNERS_WORLD_ORDER = 650;
/// Height of the banner strip on the reference canvas when the banner's own
/// height is not known (no Android system) or is smaller.
inline constexpr float BANNER_STRIP_HEIGHT = 100;

/// Registers the scene "Game" and the level templates it loads.
void RegisterGameScene(Engine::Runtime& runtime);

/// The height kept free at the bottom of the reference canvas for the banner:
/// the banner's own logical height from the device helpers, at least 100.
float BannerStripHeight();

} // namespace Content
