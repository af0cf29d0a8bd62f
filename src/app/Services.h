#pragma once
/// The outside services of the program: the desktop advert SDKs in the mode
/// asked for, the event journal's destination, the persistent ad manager and
/// event logger (which the first scene carries in the design), and what the
/// ad manager's popup needs (the screen manager's object and the "Popup" scene).

#include "app/CommandLine.h"

namespace Engine {
class Runtime;
} // namespace Engine

namespace App {

/// Installs the SDKs and makes the persistent services; call before the first frame.
void StartServices(Engine::Runtime& runtime, const Options& options);

} // namespace App
