#pragma once

#include "UiBaker.h"

#include <filesystem>
#include <vector>

namespace UiArt
{
/// A review sheet of baked interface images on the paper background: each
/// image at texture size with its name, canvas size and slice border, and
/// each sliced image a second time stretched through its border, so broken
/// corners or a border in the wrong place show at a glance.
class ContactSheet
{
public:
    /// Adds an image to the end of the sheet. The image must outlive the sheet.
    void Add(const BakedUiImage& image);
    /// Draws every image added, in order, and writes the sheet as PNG.
    /// `scale` shrinks or grows the whole sheet (0.5: the half-size look).
    /// The baked "paper-dots" image, when added, tiles the background.
    /// Throws UiArtError when the file cannot be written.
    void Write(const std::filesystem::path& file, double scale) const;

private:
    std::vector<const BakedUiImage*> m_Images;
};
} // namespace UiArt
