#pragma once
/// A small scene that exercises the runtime headless and narrates what
/// happens: objects made and destroyed, routines, delayed calls, a scene
/// switch and the key-value store counting runs.

#include "platform/engine/Runtime.h"

namespace App {

/// Registers the demo's scenes and asks for the first one.
void StartRuntimeDemo(Engine::Runtime& runtime);

} // namespace App
