#pragma once
/// One frame's drawing as a list: every clear and quad with the clip it was
/// drawn under and the screen pixels it can change. The compositor records a
/// frame into a list before anything reaches the device, compares it with the
/// list of the frame before (FrameDamage.h), and replays it whole or inside
/// the regions that changed.

#include <cstdint>
#include <optional>
#include <vector>

#include "platform/engine/Math.h"
#include "platform/engine/RenderDevice.h"

namespace Engine {

/// One drawing call of a frame.
struct DisplayItem {
    enum class Kind : std::uint8_t { Clear, Draw };

    Kind kind = Kind::Draw;
    /// Kind::Draw: the quad. Its texture pointer is valid only during the
    /// frame it was recorded in; frames compare textures by textureId.
    DrawQuad quad;
    /// Kind::Draw: the Id of the quad's texture, 0 without one.
    std::uint64_t textureId = 0;
    /// Kind::Clear: the colour.
    Color color;
    /// The clip in force (nullopt: the whole picture).
    std::optional<Rect> clip;
    /// The screen pixels the call can change, in whole pixels: a box around
    /// the quad (or the clip for a clear), cut to the clip and the picture.
    /// Empty when the call changes nothing.
    Rect bounds;
    /// A hash of what SameAs compares.
    std::uint64_t hash = 0;

    /// Draws the same pixels: equal in everything but the texture pointer
    /// (textures compare by id) and the bounds, which follow from the rest.
    bool SameAs(const DisplayItem& other) const;
};

/// The recorded calls of one frame, in order, for a picture of a given size.
class DisplayList {
public:
    /// Empties the list for a new frame of a picture of this size; keeps its room.
    void Reset(int width, int height);
    /// Records a clear or a quad under a clip.
    void AddClear(Color color, const std::optional<Rect>& clip);
    void AddDraw(const DrawQuad& quad, const std::optional<Rect>& clip);

    const std::vector<DisplayItem>& Items() const { return m_Items; }
    int Width() const { return m_Width; }
    int Height() const { return m_Height; }

    /// Sends every call to the device between its frame's begin and end, as
    /// recorded. With a region, only the calls that reach into it, each
    /// clipped to it as well as to its own clip. Leaves the clip unset.
    void Replay(RenderDevice& device, const std::optional<Rect>& region = std::nullopt) const;
    /// Tells the device of every quad that reaches into none of the regions
    /// (RenderDevice::LeftAsDrawn): a partial frame leaves it as it was.
    void ReportLeftAsDrawn(RenderDevice& device, const std::vector<Rect>& regions) const;

    /// The rectangle a device's SetClip actually clips to: its edges on the
    /// nearest whole pixels.
    static Rect PixelClip(const Rect& clip);

private:
    DisplayItem& Add(DisplayItem::Kind kind, const std::optional<Rect>& clip, Rect bounds);

    std::vector<DisplayItem> m_Items;
    int m_Width = 0;
    int m_Height = 0;
};

/// A render device that records into a display list what it is asked to draw
/// and passes everything else (sizes, textures, text) to the device it stands
/// in for. The compositor keeps one and hands it to whatever draws a frame.
class DisplayListRecorder final : public RenderDevice {
public:
    /// Starts recording a frame into list (emptied for the target's size),
    /// standing in for target. Neither is owned; both must outlive Finish.
    void Start(DisplayList& list, RenderDevice& target);
    /// Stops recording; calls after it are dropped.
    void Finish();

    int Width() const override;
    int Height() const override;
    RetainedPicture Retains() const override;
    /// Frames are begun and ended by the compositor, not by what it draws: ignored.
    void BeginFrame() override {}
    void EndFrame() override {}
    void Clear(Color color) override;
    void Draw(const DrawQuad& quad) override;
    void SetClip(std::optional<Rect> screenRect) override;
    std::shared_ptr<Texture> LoadTexture(const std::filesystem::path& file) override;
    std::shared_ptr<Texture> CreateTexture(int width, int height, const std::vector<std::uint32_t>& rgbaPixels, std::string name) override;
    Vec2 MeasureText(std::string_view utf8, const TextStyle& style) override;
    std::shared_ptr<Texture> RenderText(std::string_view utf8, const TextStyle& style) override;
    bool SaveScreenshot(const std::filesystem::path& file) override;

private:
    DisplayList* m_List = nullptr;
    RenderDevice* m_Target = nullptr;
    std::optional<Rect> m_Clip;
};

/// The overlap of two rectangles; zero-sized (at the larger corner) when they do not meet.
Rect IntersectRects(const Rect& a, const Rect& b);
/// The rectangle holds no pixel.
inline bool IsEmptyRect(const Rect& rect) { return !(rect.width > 0 && rect.height > 0); }

} // namespace Engine
