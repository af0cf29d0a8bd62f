#pragma once

#include "svgcore/ToolError.h"

namespace Bake
{
/// A drawing the baker refuses, or an output it cannot write. The message is
/// complete and meant for the person who made the drawing. It is the shared
/// tools' error, so catching it catches what the shared code throws.
using BakeError = SvgCore::ToolError;
} // namespace Bake
