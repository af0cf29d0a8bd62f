/*
 * Stands in for a real renderer by writing down each drawing call as a command and each texture
 * made as a record, without drawing anything. A frame runs from BeginFrame or BeginPartialFrame to
 * EndFrame, and its commands keep the order of the calls. Textures carry a name, size and source,
 * and text gets a size by a simple rule, so layouts come out the same without any font.
 */
#include "platform/backend/RecordingRenderDevice.h"

#include <algorithm>

#include <SDL_image.h>

#include "platform/engine/Log.h"

namespace Engine {

namespace {

/// Characters (code points) in UTF-8 text: every byte that does not continue a sequence.
int CountCodePoints(std::string_view utf8)
{
    // "é" takes two bytes, of which only the first is counted.
    int count = 0;
    for (char byte : utf8)
        if ((static_cast<unsigned char>(byte) & 0xc0u) != 0x80u)
            ++count;
    return count;
}

} // namespace

RecordingRenderDevice::RecordingRenderDevice(int width, int height) : m_Width(width), m_Height(height) {}

void RecordingRenderDevice::SetSize(int width, int height)
{
    m_Width = width;
    m_Height = height;
}

// Copies only the quads of Draw commands; those reported through LeftAsDrawn are not among them.
std::vector<DrawQuad> RecordingRenderDevice::Draws() const
{
    std::vector<DrawQuad> draws;
    for (const Command& command : m_Commands)
        if (command.kind == Command::Kind::Draw)
            draws.push_back(command.quad);
    return draws;
}

void RecordingRenderDevice::BeginFrame()
{
    // A whole frame is recorded as a BeginFrame command with an empty region list.
    BeginPartialFrame({});
}

void RecordingRenderDevice::BeginPartialFrame(const std::vector<Rect>& regions)
{
    // Unless all frames are kept, the old commands go only when the next frame begins, so a
    // finished frame can still be read after EndFrame.
    if (!m_KeepAllFrames)
        m_Commands.clear();
    // The reference is good only until the next command is added, as the vector may then move its
    // elements.
    Command& command = m_Commands.emplace_back();
    command.kind = Command::Kind::BeginFrame;
    command.regions = regions;
}

void RecordingRenderDevice::Clear(Color color)
{
    Command& command = m_Commands.emplace_back();
    command.kind = Command::Kind::Clear;
    command.color = color;
}

void RecordingRenderDevice::Draw(const DrawQuad& quad)
{
    Command& command = m_Commands.emplace_back();
    command.kind = Command::Kind::Draw;
    command.quad = quad;
}

void RecordingRenderDevice::LeftAsDrawn(const DrawQuad& quad)
{
    Command& command = m_Commands.emplace_back();
    command.kind = Command::Kind::LeftAsDrawn;
    command.quad = quad;
}

void RecordingRenderDevice::SetClip(std::optional<Rect> screenRect)
{
    Command& command = m_Commands.emplace_back();
    command.kind = Command::Kind::SetClip;
    command.clip = screenRect;
}

void RecordingRenderDevice::EndFrame()
{
    m_Commands.emplace_back().kind = Command::Kind::EndFrame;
    ++m_FramesEnded;
}

std::shared_ptr<Texture> RecordingRenderDevice::LoadTexture(const std::filesystem::path& file)
{
    SDL_Surface* image = IMG_Load(file.string().c_str());
    if (!image) {
        Log::ErrorFormat("cannot read the image {}: {}", file.string(), IMG_GetError());
        return nullptr;
    }
    // Only the size and the file name without folder and extension are taken, so the decoded
    // surface can be freed at once.
    auto texture = std::make_shared<RecordedTexture>(image->w, image->h, file.stem().string(), TextureSource::File);
    SDL_FreeSurface(image);
    return Keep(std::move(texture));
}

std::shared_ptr<Texture> RecordingRenderDevice::CreateTexture(int width, int height, const std::vector<std::uint32_t>& rgbaPixels, std::string name)
{
    // The signs are checked first, because a negative size cast to size_t would become a huge
    // number.
    if (width <= 0 || height <= 0 || rgbaPixels.size() != static_cast<size_t>(width) * static_cast<size_t>(height)) {
        Log::ErrorFormat("cannot make the texture {}: {} pixels do not fill {} x {}", name, rgbaPixels.size(), width, height);
        return nullptr;
    }
    return Keep(std::make_shared<RecordedTexture>(width, height, std::move(name), TextureSource::Pixels, rgbaPixels));
}

Vec2 RecordingRenderDevice::MeasureText(std::string_view utf8, const TextStyle& style)
{
    // Each character is half the pixel size wide: three characters at size 20 measure 30 x 20. The
    // text stays one line, since a line break counts as a character like any other.
    return {0.5f * static_cast<float>(style.pixelSize) * static_cast<float>(CountCodePoints(utf8)), static_cast<float>(style.pixelSize)};
}

std::shared_ptr<Texture> RecordingRenderDevice::RenderText(std::string_view utf8, const TextStyle& style)
{
    const Vec2 size = MeasureText(utf8, style);
    // Fractions are cut off and the size is kept at 1 or more, so empty text still gives a
    // texture. The text itself serves as the name.
    return Keep(std::make_shared<RecordedTexture>(std::max(1, static_cast<int>(size.x)), std::max(1, static_cast<int>(size.y)),
                                                  std::string(utf8), TextureSource::Text));
}

std::shared_ptr<Texture> RecordingRenderDevice::Keep(std::shared_ptr<RecordedTexture> texture)
{
    // LoadTexture, CreateTexture and RenderText all end here, so a texture that failed to load or
    // was refused leaves no record.
    m_Textures.push_back({texture->Name(), texture->Width(), texture->Height(), texture->Source(), texture});
    return texture;
}

bool RecordingRenderDevice::SaveScreenshot(const std::filesystem::path& file)
{
    Log::ErrorFormat("cannot save the screenshot {}: the recording device keeps no pixels", file.string());
    return false;
}

} // namespace Engine
