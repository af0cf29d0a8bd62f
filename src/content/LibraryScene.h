#pragma once
/// The library's scene "LibraryNew" on the 640 x 1136 reference canvas:
///
///   header       "Pictures" and the coin counter
///   list         two columns of level cards (4:5) in a vertical scroll view,
///                one card per baked level, between the header and the banner
///                strip kept free at the bottom
///
/// Behind it the paper with its dots, and over that a faint wash of the most
/// recently finished picture. An entry (the template "LibraryItem") is a cell
/// of the list's grid; its card (the template "Card", built while the entry
/// is near the view):
/// the picture area with its rounded corners, the lock on paper (locked),
/// the finished picture and the check mark (completed), the line drawing
/// with the pens and a pulsing Play badge (current), the number badge, the
/// leaf percentage badge of a started level, and the special level's lilac
/// border with its ribbon and video-advert icon.

#include <string>

namespace Engine {
class Resources;
class Runtime;
} // namespace Engine

namespace Content {

/// Names of the objects that tests and tools look for.
inline constexpr const char* LIBRARY_LIST_NAME = "List";
inline constexpr const char* LIBRARY_CONTENT_NAME = "Content";
inline constexpr const char* LIBRARY_ITEM_NAME = "LibraryItem";
inline constexpr const char* LIBRARY_CARD_NAME = "Card";
/// Resource path of a level's finished picture: LEVEL_FOLDER_PREFIX + N + FINISHED_PICTURE.
inline constexpr const char* LEVEL_FOLDER_PREFIX = "Levels/Level ";
inline constexpr const char* FINISHED_PICTURE = "/finished";

/// The number of baked levels: "Levels/Level 1", "Levels/Level 2", ... under
/// the asset root, counted until the first missing folder.
int CountBakedLevels(const Engine::Resources& resources);
/// The resource path of level N's finished picture.
std::string FinishedPicturePath(int level);

/// Registers the scene "LibraryNew".
void RegisterLibraryScene(Engine::Runtime& runtime);

} // namespace Content
