#include "UiDrawing.h"

#include "UiArtError.h"
#include "XmlTags.h"

#include <algorithm>
#include <charconv>
#include <cmath>
#include <fstream>
#include <map>
#include <sstream>
#include <utility>
#include <vector>

namespace UiArt
{
namespace
{
constexpr const char* SLICE_ATTRIBUTE = "data-slice";

/// Lower-case letters and digits in words joined by single dashes.
bool IsImageName(std::string_view name)
{
    if (name.empty() || name.front() == '-' || name.back() == '-') {
        return false;
    }
    char previous = '\0';
    for (const char c : name) {
        const bool word = (c >= 'a' && c <= 'z') || (c >= '0' && c <= '9');
        if (!word && !(c == '-' && previous != '-')) {
            return false;
        }
        previous = c;
    }
    return true;
}

bool IsWhole(double value)
{
    return std::fabs(value - std::round(value)) < 1e-9;
}

bool IsSeparator(char c)
{
    return c == ' ' || c == '\t' || c == '\n' || c == '\r' || c == ',';
}

/// Numbers separated by white space and/or commas, as SVG writes lists.
/// Returns false when anything else is in the list.
bool ParseNumbers(std::string_view text, std::vector<double>& numbers)
{
    numbers.clear();
    std::size_t i = 0;
    while (true) {
        while (i < text.size() && IsSeparator(text[i])) {
            ++i;
        }
        if (i == text.size()) {
            return true;
        }
        double value = 0.0;
        const char* begin = text.data() + i;
        const auto [next, error] = std::from_chars(begin, text.data() + text.size(), value);
        if (error != std::errc() || !std::isfinite(value)) {
            return false;
        }
        i += static_cast<std::size_t>(next - begin);
        if (i < text.size() && !IsSeparator(text[i])) {
            return false;
        }
        numbers.push_back(value);
    }
}

/// Reports the rules a drawing breaks, each message starting with its file name.
class DrawingCheck
{
public:
    explicit DrawingCheck(std::string fileName) : m_FileName(std::move(fileName)) {}

    [[noreturn]] void Refuse(const std::string& what) const { throw UiArtError(m_FileName + ": " + what); }

private:
    std::string m_FileName;
};

void ReadViewBox(const XmlTag& root, const DrawingCheck& check, UiDrawing& drawing)
{
    const std::string* viewBox = root.Attribute("viewBox");
    if (viewBox == nullptr) {
        check.Refuse("the root <svg> has no viewBox; give it one in canvas units, "
                     "e.g. viewBox=\"0 0 96 96\" for an image drawn 96 x 96 on the 640 x 1136 canvas");
    }
    std::vector<double> numbers;
    if (!ParseNumbers(*viewBox, numbers) || numbers.size() != 4) {
        check.Refuse("viewBox=\"" + *viewBox + "\" is not four numbers (min-x min-y width height)");
    }
    const double width = numbers[2];
    const double height = numbers[3];
    if (width <= 0.0 || height <= 0.0 || !IsWhole(width) || !IsWhole(height) || width > MAX_SIDE_UNITS ||
        height > MAX_SIDE_UNITS) {
        check.Refuse("viewBox=\"" + *viewBox + "\": the width and height must be whole numbers of canvas units from 1 to " +
                     std::to_string(MAX_SIDE_UNITS));
    }
    drawing.m_WidthUnits = static_cast<int>(std::lround(width));
    drawing.m_HeightUnits = static_cast<int>(std::lround(height));
}

void ReadSlice(const XmlTag& root, const DrawingCheck& check, UiDrawing& drawing)
{
    const std::string* slice = root.Attribute(SLICE_ATTRIBUTE);
    if (slice == nullptr) {
        return;
    }
    const std::string written = std::string(SLICE_ATTRIBUTE) + "=\"" + *slice + "\"";
    std::vector<double> numbers;
    if (!ParseNumbers(*slice, numbers) || numbers.size() != 4) {
        check.Refuse(written + " is not four numbers: left top right bottom, in canvas units");
    }
    for (const double value : numbers) {
        if (value < 0.0 || !IsWhole(value * PIXELS_PER_UNIT)) {
            check.Refuse(written + ": each border must be 0 or more and land on whole texture pixels at " +
                         std::to_string(PIXELS_PER_UNIT) + " pixels per unit");
        }
    }
    drawing.m_Slice = {numbers[0], numbers[1], numbers[2], numbers[3]};
    if (drawing.m_Slice.m_Left + drawing.m_Slice.m_Right >= drawing.m_WidthUnits) {
        check.Refuse(written + ": left and right borders leave no centre to stretch in a width of " +
                     std::to_string(drawing.m_WidthUnits) + " units");
    }
    if (drawing.m_Slice.m_Top + drawing.m_Slice.m_Bottom >= drawing.m_HeightUnits) {
        check.Refuse(written + ": top and bottom borders leave no centre to stretch in a height of " +
                     std::to_string(drawing.m_HeightUnits) + " units");
    }
    drawing.m_Sliced = true;
}

// librsvg sizes the document by the root's width and height (a file may say
// width="100%" or a size in mm): make them the viewBox size, so one user
// unit renders as exactly PIXELS_PER_UNIT pixels at the render scale.
std::string SizedToViewBox(std::string_view text, const XmlTag& root, const UiDrawing& drawing)
{
    struct Edit
    {
        std::size_t m_Offset;
        std::size_t m_Length;
        std::string m_Text;
    };
    std::vector<Edit> edits;
    for (const char* name : {"width", "height"}) {
        const std::string value = std::to_string(name[0] == 'w' ? drawing.m_WidthUnits : drawing.m_HeightUnits);
        const int index = root.AttributeIndex(name);
        if (index < 0) {
            edits.push_back({root.m_NameEnd, 0, std::string(" ") + name + "=\"" + value + "\""});
        } else {
            const auto [offset, length] = root.m_ValueRanges[static_cast<std::size_t>(index)];
            edits.push_back({offset, length, value});
        }
    }
    std::sort(edits.begin(), edits.end(), [](const Edit& a, const Edit& b) { return a.m_Offset > b.m_Offset; });
    std::string out(text);
    for (const Edit& edit : edits) {
        out.replace(edit.m_Offset, edit.m_Length, edit.m_Text);
    }
    return out;
}
} // namespace

UiDrawing ReadUiDrawing(std::string_view text, const std::filesystem::path& file)
{
    UiDrawing drawing;
    drawing.m_File = file;
    drawing.m_FileName = file.filename().string();
    drawing.m_Name = file.stem().string();
    const DrawingCheck check(drawing.m_FileName);
    if (file.extension() != ".svg" || !IsImageName(drawing.m_Name)) {
        check.Refuse("an interface image is named <name>.svg, its name in lower-case letters and digits, words "
                     "joined by dashes (\"button-sun.svg\")");
    }

    std::vector<XmlTag> tags;
    try {
        tags = ReadXmlTags(text);
    } catch (const UiArtError& error) {
        check.Refuse(std::string("is not an SVG drawing: ") + error.what());
    }
    const XmlTag& root = tags.front();
    if (root.LocalName() != "svg") {
        check.Refuse("is not an SVG drawing: the root element is <" + root.m_Name + ">");
    }
    ReadViewBox(root, check, drawing);
    ReadSlice(root, check, drawing);
    // librsvg resolves a reference to an id given twice to the first
    // element silently: a clip or gradient copied from another drawing would
    // quietly use the wrong shape.
    std::map<std::string, int> idLines;
    for (const XmlTag& tag : tags) {
        if (tag.LocalName() == "text") {
            check.Refuse("line " + std::to_string(tag.m_Line) +
                         ": <text> renders with whatever fonts the baking machine has; draw lettering as paths");
        }
        if (const std::string* id = tag.Attribute("id")) {
            const auto [it, added] = idLines.emplace(*id, tag.m_Line);
            if (!added) {
                check.Refuse("the id \"" + *id + "\" is given on line " + std::to_string(it->second) +
                             " and again on line " + std::to_string(tag.m_Line));
            }
        }
    }
    drawing.m_RenderText = SizedToViewBox(text, root, drawing);
    return drawing;
}

UiDrawing LoadUiDrawing(const std::filesystem::path& file)
{
    std::ifstream in(file, std::ios::binary);
    if (!in) {
        throw UiArtError(file.filename().string() + ": cannot be read (" + file.string() + ")");
    }
    std::ostringstream text;
    text << in.rdbuf();
    return ReadUiDrawing(text.str(), file);
}
} // namespace UiArt
