#pragma once
/// How play may be steered from outside the game, set by the program at
/// start-up and kept per runtime.

namespace Engine {
class Runtime;
} // namespace Engine

struct GameplaySettings {
    /// Debug builds take the debug keys by default; the program's
    /// --debug-keys turns them on in any build.
#ifdef NDEBUG
    static constexpr bool DEBUG_KEYS_BY_DEFAULT = false;
#else
    static constexpr bool DEBUG_KEYS_BY_DEFAULT = true;
#endif

    /// The "C" key completes the level at once. Off for players, so that a
    /// keyboard never finishes a level by accident.
    bool debugKeys = DEBUG_KEYS_BY_DEFAULT;

    /// The settings of a runtime, made with the defaults on first use.
    static GameplaySettings& Of(Engine::Runtime& runtime);
};
