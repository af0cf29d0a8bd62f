#pragma once
/// Rich-text markup of labels: <b>…</b>, <color=#rrggbb>…</color> (also
/// #rgb, #rgba, #rrggbbaa), <size=N>…</size>, nested. Anything else that
/// looks like a tag, a closing tag with nothing open, or a malformed value is
/// shown as it is written.

#include <string>
#include <string_view>
#include <vector>

#include "platform/engine/Math.h"

namespace Engine {

/// A stretch of text in one style.
struct TextRun {
    std::string text;
    int pixelSize = 32;
    bool bold = false;
    /// Without its own colour a run takes the label's colour.
    bool hasColor = false;
    Color color;

    friend bool operator==(const TextRun&, const TextRun&) = default;
};

/// Splits markup into runs of one style each, in order; neighbouring runs of
/// the same style are joined. Empty text gives no runs.
std::vector<TextRun> ParseRichText(std::string_view markup, int basePixelSize, bool baseBold);

/// Reads "#rgb", "#rgba", "#rrggbb" or "#rrggbbaa"; false for anything else.
bool ParseHexColor(std::string_view text, Color& color);

} // namespace Engine
