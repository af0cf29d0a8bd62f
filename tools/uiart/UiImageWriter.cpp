/*
 * Writes a baked image as a PNG and a JSON sidecar of the same name in the interface folder under
 * the asset root. Both are first written in full under temporary names and only then renamed, so a
 * failed write leaves an earlier pair as it was.
 */
#include "UiImageWriter.h"

#include "UiArtError.h"
#include "svgcore/TextFile.h"

#include <nlohmann/json.hpp>

#include <system_error>

namespace UiArt
{
namespace
{
std::filesystem::path TemporaryBeside(const std::filesystem::path& file)
{
    std::filesystem::path temporary = file;
    // Appends to the whole name, giving "button-sun.png.part", so the PNG and the sidecar get
    // different temporaries. Being in the same folder keeps the rename within one file system.
    temporary += ".part";
    return temporary;
}

void MoveIntoPlace(const std::filesystem::path& from, const std::filesystem::path& to)
{
    std::error_code error;
    std::filesystem::rename(from, to, error);
    if (error) {
        std::filesystem::remove(from, error);
        throw UiArtError("cannot write " + to.string() + ": " + error.message());
    }
}
} // namespace

std::string SidecarJson(const BakedUiImage& image)
{
    // The ordered type keeps keys as inserted, so equal images give equal text, such as
    // {"pixelsPerUnit":2,"border":[24,16,24,16]}.
    nlohmann::ordered_json sidecar;
    sidecar["pixelsPerUnit"] = PIXELS_PER_UNIT;
    sidecar["border"] = {image.m_Border.m_Left, image.m_Border.m_Bottom, image.m_Border.m_Right,
                         image.m_Border.m_Top};
    return sidecar.dump() + "\n";
}

void WriteUiImage(const BakedUiImage& image, const std::filesystem::path& assetRoot)
{
    const std::filesystem::path folder = assetRoot / UI_FOLDER;
    std::error_code error;
    std::filesystem::create_directories(folder, error);
    if (error) {
        throw UiArtError("cannot make the folder " + folder.string() + ": " + error.message());
    }
    const std::filesystem::path png = folder / (image.m_Name + ".png");
    const std::filesystem::path sidecar = folder / (image.m_Name + ".json");
    const std::filesystem::path pngPart = TemporaryBeside(png);
    const std::filesystem::path sidecarPart = TemporaryBeside(sidecar);
    try {
        image.m_Bitmap.WritePng(pngPart);
        SvgCore::WriteTextFile(sidecarPart, SidecarJson(image));
    } catch (const UiArtError&) {
        // The error code overload does not throw when a part was never made, so the original error
        // is the one passed on.
        std::filesystem::remove(pngPart, error);
        std::filesystem::remove(sidecarPart, error);
        throw;
    }
    MoveIntoPlace(pngPart, png);
    MoveIntoPlace(sidecarPart, sidecar);
}
} // namespace UiArt
