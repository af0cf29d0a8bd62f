#pragma once
/// The outside services of the program: the desktop advert SDKs in the mode
/// asked for and the event journal's destination. The game's first scene
/// carries the persistent ad manager and event logger; the previews, which
/// start elsewhere, make their own.

#include "app/CommandLine.h"

namespace Engine {
class Runtime;
} // namespace Engine

namespace App {

/// Installs the SDKs; call before the first frame.
void StartServices(Engine::Runtime& runtime, const Options& options);
/// Makes the persistent ad manager and event logger, with what the ad
/// manager's popup needs (the screen manager's object and the "Popup" scene),
/// for runs that do not start at the game's first scene.
void AddPersistentServices(Engine::Runtime& runtime);

} // namespace App
