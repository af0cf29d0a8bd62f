#pragma once
/// A rich-text label: text drawn by the render device (Quicksand, bold or
/// medium), with the markup of RichText.h, alignment inside its rectangle,
/// optional wrapping at spaces, and fitting to its rectangle so that a text
/// never overflows it. Text is rendered at the screen's density (the canvas's
/// pixels per unit), so it stays sharp at any window size. The rendered runs
/// are kept until the text, its style, the density or (when wrapping or
/// fitting) the rectangle's size changes.

#include <memory>
#include <string>
#include <vector>

#include "platform/ui/Graphic.h"
#include "platform/ui/RichText.h"
#include "platform/ui/TextAnchor.h"

namespace Engine {

class Label : public Graphic {
public:
    /// The smallest share of its size a text shrinks to before it wraps.
    static constexpr float MIN_FIT_SCALE = 0.8f;

    /// The text as written, markup included; a change lays the label out again on its next draw.
    const std::string& GetText() const { return m_Text; }
    void SetText(std::string text);
    /// Text size in canvas units (a <size=N> tag overrides it inside the tag).
    int GetFontSize() const { return m_FontSize; }
    void SetFontSize(int size);
    /// Bold for the whole text (a <b> tag makes a part bold).
    bool GetBold() const { return m_Bold; }
    void SetBold(bool bold);
    /// Where the block of lines sits in the rectangle, and each line across it.
    TextAnchor GetAlignment() const { return m_Alignment; }
    void SetAlignment(TextAnchor alignment) { m_Alignment = alignment; }
    /// Break lines at spaces to fit the rectangle's width (a word wider than
    /// the rectangle stays whole on its own line unless the label fits it).
    bool GetWrap() const { return m_Wrap; }
    void SetWrap(bool wrap);
    /// Read markup; false shows the text exactly as written.
    bool GetRichText() const { return m_RichText; }
    void SetRichText(bool richText);
    /// Keep the text inside the rectangle (on by default). A text that does
    /// not fit at its size shrinks on its lines, down to MIN_FIT_SCALE of its
    /// size; if that is not enough and the label wraps, it wraps at the
    /// largest size from its own down to MIN_FIT_SCALE that fits; only a text
    /// that fits in neither way shrinks further, until it fits.
    bool GetFitToBox() const { return m_FitToBox; }
    void SetFitToBox(bool fit);
    /// The share of its size the text was last drawn at (1 unless it was fitted).
    float GetFitScale() const { return m_FitScale; }

    /// The text split into styled runs.
    std::vector<TextRun> Runs() const;
    /// Size in canvas units of the text at its own size, wrapped at the width
    /// when the label wraps, measured with the device for text drawn at
    /// pixelsPerUnit screen pixels per canvas unit (what a size fitter gives it).
    Vec2 PreferredSize(RenderDevice& device, float width, float pixelsPerUnit = 1);

    /// Draws the kept runs, laying the text out again first if it changed.
    void Draw(const GraphicDrawArgs& args) override;

private:
    /// One piece of a line in one style.
    struct Segment {
        std::string text;
        TextStyle style;
        std::shared_ptr<Texture> texture;
        int line = 0;
        /// From the start of its line, canvas units.
        float x = 0;
        /// Canvas units.
        Vec2 size;
        bool hasColor = false;
        Color color;
    };
    struct Line {
        float width = 0;
        float height = 0;
        /// From the top of the text block down to the line's top.
        float top = 0;
    };
    /// The text laid out, without rendering.
    struct Arrangement {
        std::vector<Segment> segments;
        std::vector<Line> lines;
        Vec2 block;
    };
    /// How a layout is asked for.
    struct LayoutRequest {
        float width = 0;
        float scale = 1;
        float pixelsPerUnit = 1;
        bool wrap = false;
    };

    void MarkChanged();
    /// Lays the runs out, measuring with the device; renders nothing.
    static void Arrange(RenderDevice& device, const std::vector<TextRun>& runs, int baseSize, bool baseBold, const LayoutRequest& request,
                        Arrangement& out);
    /// The scale that keeps the text inside the rectangle, with the layout made at it.
    float FitScale(RenderDevice& device, const std::vector<TextRun>& runs, Vec2 box, float pixelsPerUnit, Arrangement& out) const;
    void Build(RenderDevice& device, Vec2 box, float pixelsPerUnit);
    bool NeedsBuild(const RenderDevice& device, Vec2 box, float pixelsPerUnit) const;

    std::string m_Text;
    int m_FontSize = 32;
    bool m_Bold = false;
    TextAnchor m_Alignment = TextAnchor::UpperLeft;
    bool m_Wrap = true;
    bool m_RichText = true;
    bool m_FitToBox = true;

    bool m_Built = false;
    // Identity only: textures belong to the device they were made with.
    const RenderDevice* m_BuiltWith = nullptr;
    Vec2 m_BuiltBox;
    float m_BuiltDensity = 1;
    float m_FitScale = 1;
    Arrangement m_Arranged;

    // The last PreferredSize, kept until the text or the request changes.
    bool m_PreferredValid = false;
    const RenderDevice* m_PreferredWith = nullptr;
    float m_PreferredWidth = 0;
    float m_PreferredDensity = 1;
    Vec2 m_Preferred;
};

} // namespace Engine
