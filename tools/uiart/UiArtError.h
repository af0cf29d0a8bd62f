#pragma once

#include "svgcore/ToolError.h"

namespace UiArt
{
/// A drawing the interface baker refuses, or an output it cannot write. The
/// message is complete, names the file, and is meant for the artist. It is
/// the shared tools' error, so catching it catches what the shared code
/// throws.
using UiArtError = SvgCore::ToolError;
} // namespace UiArt
