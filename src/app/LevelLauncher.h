#pragma once
/// Opens the game screen on one level straight after the start-up work
/// (--level N): for players who want a level at once, and for testing.

namespace Engine {
class Runtime;
} // namespace Engine

namespace App {

/// Registers the game screen and what it needs (the screen manager's object,
/// the level templates, a persistent audio manager), and on the first frame
/// loads "Game" with the level number.
void StartLevel(Engine::Runtime& runtime, int level);

} // namespace App
