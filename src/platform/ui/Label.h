#pragma once
/// A rich-text label: text in DejaVu Sans, drawn by the render device, with
/// the markup of RichText.h, alignment inside its rectangle, and optional
/// wrapping at spaces. The rendered runs are kept until the text, its style or
/// (when wrapping) the rectangle's width changes.

#include <memory>
#include <string>
#include <vector>

#include "platform/ui/Graphic.h"
#include "platform/ui/RichText.h"
#include "platform/ui/TextAnchor.h"

namespace Engine {

class Label : public Graphic {
public:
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
    /// the rectangle stays whole on its own line).
    bool GetWrap() const { return m_Wrap; }
    void SetWrap(bool wrap);
    /// Read markup; false shows the text exactly as written.
    bool GetRichText() const { return m_RichText; }
    void SetRichText(bool richText);

    /// The text split into styled runs.
    std::vector<TextRun> Runs() const;
    /// Size of the laid-out text in canvas units for a rectangle of the given
    /// width, measured with the device (the layout is kept for drawing).
    Vec2 TextSize(RenderDevice& device, float width);

    /// Draws the kept runs, laying the text out again first if it changed.
    void Draw(const GraphicDrawArgs& args) override;

private:
    /// One rendered piece of a line in one style.
    struct Segment {
        std::shared_ptr<Texture> texture;
        int line = 0;
        /// From the start of its line.
        float x = 0;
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

    void MarkChanged() { m_Built = false; }
    void Build(RenderDevice& device, float width);

    std::string m_Text;
    int m_FontSize = 32;
    bool m_Bold = false;
    TextAnchor m_Alignment = TextAnchor::UpperLeft;
    bool m_Wrap = true;
    bool m_RichText = true;

    bool m_Built = false;
    // Identity only: textures belong to the device they were made with.
    const RenderDevice* m_BuiltWith = nullptr;
    float m_BuiltWidth = 0;
    std::vector<Segment> m_Segments;
    std::vector<Line> m_Lines;
    Vec2 m_BlockSize;
};

} // namespace Engine
