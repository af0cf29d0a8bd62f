#pragma once

#include "svgcore/Image.h"

#include <filesystem>
#include <string>
#include <string_view>

typedef struct _RsvgHandle RsvgHandle;
typedef struct _GError GError;

namespace SvgCore
{
/// A box with fractional edges, in viewport pixels, as librsvg measures ink.
struct InkBounds
{
    double m_Left = 0.0;   ///< left edge
    double m_Top = 0.0;    ///< top edge
    double m_Width = 0.0;  ///< width; 0 or less when the element paints nothing
    double m_Height = 0.0; ///< height; 0 or less when the element paints nothing
};

/// An SVG text loaded into librsvg, drawn onto a viewport of a fixed pixel
/// size at the origin with the viewBox fitted to it. librsvg measures
/// elements in the document's own size: give the text the viewBox size
/// first (RootSizeEdits), so that measures and renders agree. Every error
/// is a ToolError that starts with the file name.
class SvgDocument
{
public:
    /// Loads `text`, read from `file` (whose folder resolves relative
    /// references), for a viewport of `viewportWidth` x `viewportHeight`
    /// pixels. Throws when librsvg cannot read the text.
    SvgDocument(std::string_view text, const std::filesystem::path& file, int viewportWidth, int viewportHeight);
    /// Releases the loaded document.
    ~SvgDocument();
    /// One object per loaded document.
    SvgDocument(const SvgDocument&) = delete;
    /// One object per loaded document.
    SvgDocument& operator=(const SvgDocument&) = delete;

    /// The whole drawing on a transparent image of the viewport's size.
    Image Render() const;
    /// The ink box of element `id` with its ancestors' transforms. It is
    /// loose: inside rotated groups and around blurs it holds more than the
    /// ink.
    InkBounds MeasureElement(const std::string& id) const;
    /// Element `id` alone, with its ancestors' transforms, on a transparent
    /// image that covers `area` of the viewport.
    Image RenderElement(const std::string& id, const PixelBox& area) const;
    /// Adds a user style sheet that applies to every later render.
    void Restyle(const std::string& css);

private:
    [[noreturn]] void Fail(const std::string& what, GError* error) const;

    std::string m_FileName;
    int m_ViewportWidth = 0;
    int m_ViewportHeight = 0;
    RsvgHandle* m_Handle = nullptr;
};
} // namespace SvgCore
