/*
 * Turns a frame's clears and quads into items that carry their clip, the pixels they can touch and
 * a hash, and sends them on to a device whole or cut to a region. The recorder stands in front of
 * the real device: Start binds a list and a target, Clear and Draw append under the clip last set,
 * and Finish unbinds both. Partial redraw rests on two rules kept here: the hash covers just the
 * fields SameAs compares, and a quad's box is widened outward, since replay skips an item by its
 * box alone.
 */
#include "platform/engine/DisplayList.h"

#include <algorithm>
#include <bit>
#include <cmath>

namespace Engine {

namespace {

/// Pixels around an upright quad's box: devices put its edges on the nearest whole pixels.
constexpr float STRAIGHT_MARGIN = 1;
/// Pixels around a turned quad's box: its rotated corners are rounded outward too.
constexpr float TURNED_MARGIN = 2;

/// Mixes one more value into a hash (the finaliser of SplitMix64 over a running sum).
std::uint64_t Mix(std::uint64_t hash, std::uint64_t value)
{
    // The sum wraps in unsigned arithmetic. The added constant makes a zero value change the hash
    // too, and each result feeds the next call, so the order of the values counts.
    std::uint64_t z = hash + 0x9e3779b97f4a7c15ull + value;
    z = (z ^ (z >> 30)) * 0xbf58476d1ce4e5b9ull;
    z = (z ^ (z >> 27)) * 0x94d049bb133111ebull;
    return z ^ (z >> 31);
}

// SameAs compares numbers with ==, where both zeros are equal, but rejects on the hash first;
// different hashes for them would report a change that isn't there.
std::uint64_t Mix(std::uint64_t hash, float value)
{
    // +0 and -0 draw alike, so they hash alike.
    return Mix(hash, static_cast<std::uint64_t>(std::bit_cast<std::uint32_t>(value == 0 ? 0.0f : value)));
}

std::uint64_t Mix(std::uint64_t hash, const Rect& rect)
{
    return Mix(Mix(Mix(Mix(hash, rect.x), rect.y), rect.width), rect.height);
}

std::uint64_t Mix(std::uint64_t hash, const Color& color)
{
    return Mix(Mix(Mix(Mix(hash, color.r), color.g), color.b), color.a);
}

std::uint64_t HashOf(const DisplayItem& item)
{
    std::uint64_t hash = Mix(0, static_cast<std::uint64_t>(item.kind));
    // The 1 or 0 ahead of the clip separates a clipped item from an unclipped one.
    hash = item.clip ? Mix(Mix(hash, std::uint64_t{1}), *item.clip) : Mix(hash, std::uint64_t{0});
    // A clear leaves its quad at the defaults, so only the colour counts, as in SameAs.
    if (item.kind == DisplayItem::Kind::Clear)
        return Mix(hash, item.color);
    const DrawQuad& quad = item.quad;
    hash = Mix(Mix(hash, item.textureId), quad.source);
    hash = Mix(Mix(Mix(Mix(hash, quad.center.x), quad.center.y), quad.size.x), quad.size.y);
    hash = Mix(Mix(Mix(hash, quad.rotationDegrees), quad.color), quad.dissolve);
    return Mix(Mix(hash, quad.tile.x), quad.tile.y);
}

bool Finite(const Rect& rect)
{
    return std::isfinite(rect.x) && std::isfinite(rect.y) && std::isfinite(rect.width) && std::isfinite(rect.height);
}

/// The whole pixels around a quad as it is drawn, or nullopt when its numbers are not finite.
std::optional<Rect> QuadBox(const DrawQuad& quad)
{
    // The absolute value keeps the box the right way round for a negative size.
    const float halfWidth = std::abs(quad.size.x) / 2;
    const float halfHeight = std::abs(quad.size.y) / 2;
    float extentX = halfWidth;
    float extentY = halfHeight;
    float margin = STRAIGHT_MARGIN;
    if (quad.rotationDegrees != 0) {
        const float radians = quad.rotationDegrees * DEG_TO_RAD;
        const float cosine = std::abs(std::cos(radians));
        const float sine = std::abs(std::sin(radians));
        // Half extents of the upright box around the turned quad. A 100 by 20 quad turned by 90
        // degrees has cosine 0 and sine 1, giving 10 across and 50 up.
        extentX = cosine * halfWidth + sine * halfHeight;
        extentY = sine * halfWidth + cosine * halfHeight;
        margin = TURNED_MARGIN;
    }
    // Rounds outward after adding the margin. An upright quad 4 wide centred at 10.5 spans 7.5 to
    // 13.5 with its margin, so the box runs from 7 to 14.
    const float left = std::floor(quad.center.x - extentX - margin);
    const float bottom = std::floor(quad.center.y - extentY - margin);
    const float right = std::ceil(quad.center.x + extentX + margin);
    const float top = std::ceil(quad.center.y + extentY + margin);
    const Rect box{left, bottom, right - left, top - bottom};
    // Tested on the result, so finite inputs that overflow on the way are caught too.
    if (!Finite(box))
        return std::nullopt;
    return box;
}

bool Overlap(const Rect& a, const Rect& b)
{
    // Strict comparisons: boxes that only share an edge don't overlap. A zero-sized box strictly
    // inside the other does count, so callers to whom that matters test IsEmptyRect first.
    return a.x < b.XMax() && b.x < a.XMax() && a.y < b.YMax() && b.y < a.YMax();
}

} // namespace

Rect IntersectRects(const Rect& a, const Rect& b)
{
    const float x = std::max(a.x, b.x);
    const float y = std::max(a.y, b.y);
    // Without the clamp, spans 0 to 10 and 20 to 30 would give a width of -10 instead of 0.
    return {x, y, std::max(0.0f, std::min(a.XMax(), b.XMax()) - x), std::max(0.0f, std::min(a.YMax(), b.YMax()) - y)};
}

bool DisplayItem::SameAs(const DisplayItem& other) const
{
    // The hash is a cheap way out for items that differ. Equal hashes prove nothing, so the fields
    // are still compared below and a collision can't hide a change.
    if (hash != other.hash || kind != other.kind || clip != other.clip)
        return false;
    if (kind == Kind::Clear)
        return color == other.color;
    const DrawQuad& a = quad;
    const DrawQuad& b = other.quad;
    return textureId == other.textureId && a.source == b.source && a.center == b.center && a.size == b.size
        && a.rotationDegrees == b.rotationDegrees && a.color == b.color && a.dissolve == b.dissolve && a.tile == b.tile;
}

Rect DisplayList::PixelClip(const Rect& clip)
{
    // Rounds the edges, not the size, so clips that share an edge still share it afterwards. A
    // clip from 0.4 to 10.7 becomes 0 to 11.
    const float left = std::round(clip.x);
    const float bottom = std::round(clip.y);
    return {left, bottom, std::max(0.0f, std::round(clip.XMax()) - left), std::max(0.0f, std::round(clip.YMax()) - bottom)};
}

void DisplayList::Reset(int width, int height)
{
    m_Items.clear();
    m_Width = width;
    m_Height = height;
}

DisplayItem& DisplayList::Add(DisplayItem::Kind kind, const std::optional<Rect>& clip, Rect bounds)
{
    const Rect picture{0, 0, static_cast<float>(m_Width), static_cast<float>(m_Height)};
    bounds = IntersectRects(bounds, picture);
    if (clip)
        bounds = Finite(*clip) ? IntersectRects(bounds, PixelClip(*clip)) : Rect{};
    // The reference points into the vector and holds only until the next Add. The hash is left to
    // the caller, who must compute it last, once the colour or the quad and texture id are filled
    // in.
    DisplayItem& item = m_Items.emplace_back();
    item.kind = kind;
    item.clip = clip;
    item.bounds = bounds;
    return item;
}

void DisplayList::AddClear(Color color, const std::optional<Rect>& clip)
{
    DisplayItem& item = Add(DisplayItem::Kind::Clear, clip, {0, 0, static_cast<float>(m_Width), static_cast<float>(m_Height)});
    item.color = color;
    item.hash = HashOf(item);
}

void DisplayList::AddDraw(const DrawQuad& quad, const std::optional<Rect>& clip)
{
    // A quad whose numbers are not finite could land anywhere: it may change the whole picture.
    const std::optional<Rect> box = QuadBox(quad);
    DisplayItem& item = Add(DisplayItem::Kind::Draw, clip, box.value_or(Rect{0, 0, static_cast<float>(m_Width), static_cast<float>(m_Height)}));
    item.quad = quad;
    item.textureId = quad.texture ? quad.texture->Id() : 0;
    item.hash = HashOf(item);
}

void DisplayList::Replay(RenderDevice& device, const std::optional<Rect>& region) const
{
    // An unset clip equals the initial value of current, so this flag makes the first item sent
    // set its clip even when that is nullopt, whatever clip the device had before.
    bool clipSet = false;
    std::optional<Rect> current;
    for (const DisplayItem& item : m_Items) {
        std::optional<Rect> clip = item.clip;
        if (region) {
            if (!Overlap(item.bounds, *region))
                continue;
            // The clip is rounded before it is cut, so its edge falls where PixelClip puts it for
            // a whole frame. A clip from 0.4 to 10.7 in a region from 5 to 20 gives 5 to 11.
            clip = clip ? IntersectRects(PixelClip(*clip), *region) : *region;
        }
        if (!clipSet || clip != current) {
            device.SetClip(clip);
            current = clip;
            clipSet = true;
        }
        if (item.kind == DisplayItem::Kind::Clear)
            device.Clear(item.color);
        else
            device.Draw(item.quad);
    }
    if (current)
        device.SetClip(std::nullopt);
}

void DisplayList::ReportLeftAsDrawn(RenderDevice& device, const std::vector<Rect>& regions) const
{
    for (const DisplayItem& item : m_Items) {
        // Clears have no quad to report, and a quad with empty bounds had no pixels on the screen.
        if (item.kind != DisplayItem::Kind::Draw || IsEmptyRect(item.bounds))
            continue;
        // With no regions the test holds for every quad that gets here, so all of them are
        // reported.
        if (std::none_of(regions.begin(), regions.end(), [&item](const Rect& region) { return Overlap(item.bounds, region); }))
            device.LeftAsDrawn(item.quad);
    }
}

void DisplayListRecorder::Start(DisplayList& list, RenderDevice& target)
{
    m_List = &list;
    m_Target = &target;
    // A clip left from the last frame must not apply to this one's first calls.
    m_Clip.reset();
    list.Reset(target.Width(), target.Height());
}

void DisplayListRecorder::Finish()
{
    // Null pointers are the idle state: Clear and Draw then do nothing, sizes read 0, and requests
    // for textures return null.
    m_List = nullptr;
    m_Target = nullptr;
}

int DisplayListRecorder::Width() const
{
    return m_Target ? m_Target->Width() : 0;
}

int DisplayListRecorder::Height() const
{
    return m_Target ? m_Target->Height() : 0;
}

RetainedPicture DisplayListRecorder::Retains() const
{
    return m_Target ? m_Target->Retains() : RetainedPicture::None;
}

void DisplayListRecorder::Clear(Color color)
{
    // The list copies the clip into the item, so a later SetClip doesn't alter what is already
    // recorded.
    if (m_List)
        m_List->AddClear(color, m_Clip);
}

void DisplayListRecorder::Draw(const DrawQuad& quad)
{
    if (m_List)
        m_List->AddDraw(quad, m_Clip);
}

void DisplayListRecorder::SetClip(std::optional<Rect> screenRect)
{
    m_Clip = screenRect;
}

std::shared_ptr<Texture> DisplayListRecorder::LoadTexture(const std::filesystem::path& file)
{
    // Texture and text requests go to the target at once rather than into the list, because the
    // quads recorded next need the finished textures.
    return m_Target ? m_Target->LoadTexture(file) : nullptr;
}

std::shared_ptr<Texture> DisplayListRecorder::CreateTexture(int width, int height, const std::vector<std::uint32_t>& rgbaPixels, std::string name)
{
    return m_Target ? m_Target->CreateTexture(width, height, rgbaPixels, std::move(name)) : nullptr;
}

Vec2 DisplayListRecorder::MeasureText(std::string_view utf8, const TextStyle& style)
{
    return m_Target ? m_Target->MeasureText(utf8, style) : Vec2{};
}

std::shared_ptr<Texture> DisplayListRecorder::RenderText(std::string_view utf8, const TextStyle& style)
{
    return m_Target ? m_Target->RenderText(utf8, style) : nullptr;
}

bool DisplayListRecorder::SaveScreenshot(const std::filesystem::path& file)
{
    // The target answers at once, before the calls recorded so far have been replayed to it.
    return m_Target && m_Target->SaveScreenshot(file);
}

} // namespace Engine
