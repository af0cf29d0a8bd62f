#pragma once
/// A small scene that shows the runtime at work until the game's screens take
/// over: level 1's pieces fly into their places to music, with labels, tweens,
/// a dissolve, particles and sounds; then a second scene counts the demo's runs
/// in the key-value store. Everything that happens is written to the log.

#include "platform/engine/Runtime.h"

namespace App {

/// Game time the demo takes from start to its second scene.
inline constexpr float DEMO_SECONDS = 9.0f;

/// Registers the demo's scenes and asks for the first one.
void StartRuntimeDemo(Engine::Runtime& runtime);

} // namespace App
