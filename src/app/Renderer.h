#pragma once
/// The choice of the window's renderer. SDL's software renderer starts at once
/// and draws this game's flat pictures fast, and redraws and shows only what
/// changed; an accelerated renderer pays off only with a graphics device,
/// since without one OpenGL itself is drawn on the CPU and costs a slow start,
/// tens of megabytes and a whole redraw at every frame. The backend itself
/// turns to the software renderer where OpenGL turns out to be drawn on the
/// CPU, unless a renderer is named in SDL's render-driver hint.

#include <string>

#include "app/CommandLine.h"

namespace App {

/// Sets SDL's render-driver hint before the window is made: "software" (and
/// its picture shown without an OpenGL texture) for the software renderer,
/// the first accelerated driver's name for the accelerated one, which the
/// backend then keeps even where it draws on the CPU; nothing for Automatic
/// on a machine with a graphics device, where the backend decides.
/// $SDL_RENDER_DRIVER and $SDL_FRAMEBUFFER_ACCELERATION, when set, always win.
void ChooseRenderer(RendererChoice choice);

/// The name of SDL's first accelerated render driver ("opengl"), or empty when it has none.
std::string FirstAcceleratedDriver();

/// The machine has a graphics device node (/dev/dri/renderD*, /dev/dri/card*).
bool HasGraphicsDevice();

} // namespace App
