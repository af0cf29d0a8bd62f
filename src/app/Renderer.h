#pragma once
/// The choice of the window's renderer. SDL's software renderer starts at once
/// and draws this game's flat pictures fast; an accelerated renderer pays off
/// only with a graphics device, since without one OpenGL itself is drawn on
/// the CPU and costs a slow start and tens of megabytes.

#include "app/CommandLine.h"

namespace App {

/// Sets SDL's render-driver hint (and, for the software renderer, shows its
/// picture without an OpenGL texture) before the window is made;
/// $SDL_RENDER_DRIVER and $SDL_FRAMEBUFFER_ACCELERATION, when set, always win.
void ChooseRenderer(RendererChoice choice);

/// The machine has a graphics device node (/dev/dri/renderD*, /dev/dri/card*).
bool HasGraphicsDevice();

} // namespace App
