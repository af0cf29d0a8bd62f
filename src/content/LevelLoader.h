#pragma once
/// Turns baked levels into level templates: the resource "Levels/Level N" is
/// built from "<asset root>/Levels/Level N/level.json". A missing or damaged
/// level reads as a missing resource, with the reason in the log.
///
/// The template's tree:
///   "Level N"            LevelController with the level's sprites, parts,
///                        piece template, drag offset, background, finished
///                        picture and idle-hint delay
///     "Touch Area"       BoxCollider that pointer rays meet over the board and the item list
///     "Background"       SpriteRenderer, material "_FullAlphaDissolveFade" = 0;
///                        only when the level has a background
///     "Finished"         SpriteRenderer of the finished picture, hidden
///     "<part id>"...     one per part in playing order, HintController and the
///                        SpriteRenderer of its outline
///       "<number>"...    one place per piece, SpriteRenderer of the piece at alpha 0
/// A level drawn without a background has no "Background" object and an empty
/// `m_BG`; whatever animates the background must check for it. Line drawings
/// ("Lines/Line N") are plain sprites, loaded with SpriteLoader.

#include <memory>
#include <string_view>
#include <vector>

#include "content/LevelManifest.h"
#include "platform/engine/Runtime.h"
#include "platform/engine/Template.h"

namespace Content {

/// Sorting orders of a level's layers: places and placed pieces draw at
/// their piece numbers, between the outlines and a dragged piece (201), which
/// must draw above every placed one; the finished picture covers them all.
inline constexpr int BACKGROUND_SORTING_ORDER = -100;
inline constexpr int OUTLINE_SORTING_ORDER = -50;
inline constexpr int PLACE_SORTING_ORDER = 0;
inline constexpr int FINISHED_SORTING_ORDER = 600;
/// The most pieces a level may have: piece numbers stay below the dragged
/// piece's drawing order.
inline constexpr int MAX_LEVEL_PIECES = 200;
inline constexpr const char* LEVEL_PATH_PREFIX = "Levels/Level ";
inline constexpr const char* LINE_PATH_PREFIX = "Lines/Line ";

/// Registers the provider of "Levels/Level N" with the runtime's resources.
void RegisterLevelTemplates(Engine::Runtime& runtime);

/// The level template of a manifest, its sprites loaded through the runtime's
/// sprite loader from the manifest's folder (a resource path such as
/// "Levels/Level 3"). Returns none, after a log line, when a sprite is
/// missing or the level has more than MAX_LEVEL_PIECES pieces.
std::optional<Engine::Template> MakeLevelTemplate(Engine::Runtime& runtime, const LevelManifest& manifest, std::string_view folderPath);

} // namespace Content
