#pragma once
/// Turns baked levels into level templates: the resource "Levels/Level N" is
/// built from "<asset root>/Levels/Level N/level.json". A missing or damaged
/// level reads as a missing resource, with the reason in the log.
///
/// The template's tree:
///   "Level N"            LevelContent (sprites, settings, parts)
///     "Touch Area"       BoxCollider that pointer rays meet over the board and the item list
///     "Background"       SpriteRenderer, material "_FullAlphaDissolveFade" = 0;
///                        only when the level has a background
///     "Finished"         SpriteRenderer of the finished picture, hidden
///     "<part id>"...     one per part in playing order, SpriteRenderer of its outline
///       "<number>"...    one place per piece, SpriteRenderer of the piece at alpha 0
/// A level drawn without a background has no "Background" object and an empty
/// `m_BG`; whatever animates the background must check for it. Line drawings
/// ("Lines/Line N") are plain sprites, loaded with SpriteLoader.

#include <memory>
#include <string_view>
#include <vector>

#include "content/LevelManifest.h"
#include "platform/engine/Component.h"
#include "platform/engine/Handle.h"
#include "platform/engine/Runtime.h"
#include "platform/engine/SpriteRenderer.h"

namespace Content {

/// Sorting orders of a level's layers: places draw in piece order between the
/// outlines and a dragged piece, which must draw above every placed one.
inline constexpr int BACKGROUND_SORTING_ORDER = -100;
inline constexpr int OUTLINE_SORTING_ORDER = -50;
inline constexpr int PLACE_SORTING_ORDER = 0;
inline constexpr int DRAGGED_PIECE_SORTING_ORDER = 500;
inline constexpr int FINISHED_SORTING_ORDER = 600;
inline constexpr const char* LEVEL_PATH_PREFIX = "Levels/Level ";
inline constexpr const char* LINE_PATH_PREFIX = "Lines/Line ";

/// What a level brings beyond its objects, for the board to read.
class LevelContent : public Engine::Component {
public:
    int m_Level = 0;
    /// The pieces' images; the sprite at index k is named k.
    std::vector<std::shared_ptr<Engine::Sprite>> m_LstSprites;
    /// Added to the pointer's hit point to place a dragged piece.
    Engine::Vec3 m_OffSet;
    /// Idle time before the automatic hint, seconds.
    float m_TimeDelay = 5;
    Engine::Vec2 m_BoardSize;
    /// The background's renderer; empty when the level has no background.
    Engine::Handle<Engine::SpriteRenderer> m_BG;
    Engine::Handle<Engine::Object> m_SpriteCompleted;
    /// The part objects in playing order.
    std::vector<Engine::Handle<Engine::Object>> m_Parts;
};

/// Registers the provider of "Levels/Level N" with the runtime's resources.
void RegisterLevelTemplates(Engine::Runtime& runtime);

/// The level template of a manifest, its sprites loaded through the runtime's
/// sprite loader from the manifest's folder (a resource path such as
/// "Levels/Level 3"). Returns none, after a log line, when a sprite is missing.
std::optional<Engine::Template> MakeLevelTemplate(Engine::Runtime& runtime, const LevelManifest& manifest, std::string_view folderPath);

} // namespace Content
