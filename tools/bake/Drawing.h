#pragma once

#include <array>
#include <filesystem>
#include <string>
#include <string_view>
#include <vector>

namespace Bake
{
/// Level values a drawing may set with attributes on its root `<svg>`.
struct LevelSettings
{
    double m_PixelsPerUnit = 100.0;                      ///< data-pixels-per-unit: board pixels in one board unit
    std::array<double, 3> m_DragOffset{0.0, 0.5, 0.0};   ///< data-drag-offset: added to the finger's point while dragging
    double m_HintDelaySeconds = 5.0;                     ///< data-hint-delay: idle time before the automatic hint
};

/// One piece as drawn: a direct child of a part group.
struct PieceSource
{
    std::string m_RenderId;    ///< id used to render it (the drawn id, or one the baker gave it)
    std::string m_Id;          ///< id as drawn; empty when the drawing gave none
    std::string m_Description; ///< how messages name the element
};

/// One part as drawn: a top-level group whose id starts with "part-".
struct PartSource
{
    std::string m_Id;                 ///< the group's id
    std::string m_Description;        ///< how messages name the element
    std::vector<PieceSource> m_Pieces; ///< in document order
};

/// A level drawing read and checked against the drawing convention: its
/// parts and pieces in order, its board size and settings, and the SVG text
/// ready for rendering (every piece carries an id).
class Drawing
{
public:
    /// Reads and checks `file`. Throws BakeError naming the file and the
    /// element when the drawing breaks the convention.
    static Drawing Read(const std::filesystem::path& file, int maxPieces);
    /// Checks SVG `text` as if read from `file` (whose folder resolves links).
    static Drawing Parse(std::string text, const std::filesystem::path& file, int maxPieces);

    /// The file name, as messages show it.
    const std::string& FileName() const { return m_FileName; }
    /// The drawing's file.
    const std::filesystem::path& File() const { return m_File; }
    /// SVG text with an id on every piece.
    const std::string& Text() const { return m_Text; }
    /// Board width in pixels (the viewBox width).
    int BoardWidthPixels() const { return m_BoardWidthPixels; }
    /// Board height in pixels (the viewBox height).
    int BoardHeightPixels() const { return m_BoardHeightPixels; }
    /// Settings from the root's attributes, defaults where absent.
    const LevelSettings& Settings() const { return m_Settings; }
    /// The parts in playing order.
    const std::vector<PartSource>& Parts() const { return m_Parts; }
    /// True when the drawing has a top-level element with id "background".
    bool HasBackground() const { return m_HasBackground; }
    /// True when the drawing has a top-level element with id "finish".
    bool HasFinish() const { return m_HasFinish; }

private:
    Drawing() = default;

    std::filesystem::path m_File;
    std::string m_FileName;
    std::string m_Text;
    int m_BoardWidthPixels = 0;
    int m_BoardHeightPixels = 0;
    LevelSettings m_Settings;
    std::vector<PartSource> m_Parts;
    bool m_HasBackground = false;
    bool m_HasFinish = false;
};

/// The level number at the start of a drawing's file name ("07-car.svg" is
/// level 7). Throws BakeError when the name does not start with a number and a dash.
int LevelNumberFromFileName(const std::filesystem::path& file);
} // namespace Bake
