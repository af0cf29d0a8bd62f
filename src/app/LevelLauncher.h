#pragma once
/// Opens the game screen on one level straight after the start-up work
/// (--level N): for players who want a level at once, and for testing.

namespace Engine {
class Runtime;
} // namespace Engine

namespace App {

/// Once the start-up screen has asked for the library, asks for "Game" with
/// the level number instead; the one fade in between ends on the game screen.
/// The game's content must be registered.
void StartLevel(Engine::Runtime& runtime, int level);

} // namespace App
