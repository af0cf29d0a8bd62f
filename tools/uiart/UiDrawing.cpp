/*
 * Reads an SVG drawing's start tags and checks them against the rules for interface images,
 * stopping at the first one broken. The name is checked first, then the root element and its
 * viewBox, the slice border measured against that viewBox, and last the tags one by one. Every
 * refusal goes through one object that puts the file name before the message. A drawing that
 * passes carries its sizes and a copy of its text with the root resized for rendering.
 */
#include "UiDrawing.h"

#include "UiArtError.h"
#include "svgcore/SvgText.h"
#include "svgcore/TextFile.h"
#include "svgcore/XmlScanner.h"

#include <charconv>
#include <cmath>
#include <map>
#include <utility>
#include <vector>

namespace UiArt
{
namespace
{
using SvgCore::XmlTag;

constexpr const char* SLICE_ATTRIBUTE = "data-slice";

/// Lower-case letters and digits in words joined by single dashes.
bool IsImageName(std::string_view name)
{
    if (name.empty() || name.front() == '-' || name.back() == '-') {
        return false;
    }
    // Remembers the last character so that a second dash in a row is refused: "button-sun" passes,
    // "button--sun" does not.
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
    // Allows for the rounding error of decimal input while still refusing a value such as 96.5.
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
    // An empty list succeeds with no numbers, and repeated commas count as one separator, so
    // callers must check the count themselves. After a failure the vector may hold the numbers
    // read so far.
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
        // from_chars ignores the locale, so a point is the decimal mark on every machine. It also
        // accepts "inf" and "nan", which the finite test below turns away.
        const auto [next, error] = std::from_chars(begin, text.data() + text.size(), value);
        if (error != std::errc() || !std::isfinite(value)) {
            return false;
        }
        i += static_cast<std::size_t>(next - begin);
        // A number must end at a separator or at the end of the text, so "10px" is refused, and so
        // is "0-5", instead of being read as 0 and -5.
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

    // Never returns, which is why callers go on to use a pointer or a list element straight after
    // the check that would have refused it.
    [[noreturn]] void Refuse(const std::string& what) const { throw UiArtError(m_FileName + ": " + what); }

private:
    std::string m_FileName;
};

// Takes the canvas size from the last two viewBox numbers; the first two only have to be numbers.
// It must run before ReadSlice, which compares the borders with this size.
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

// The attribute is optional: without it the drawing keeps its zero border and is not marked as
// sliced.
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
        // Half units are allowed, since 12.5 x 2 is 25 whole pixels; 12.25 would give 24.5 and is
        // refused.
        if (value < 0.0 || !IsWhole(value * PIXELS_PER_UNIT)) {
            check.Refuse(written + ": each border must be 0 or more and land on whole texture pixels at " +
                         std::to_string(PIXELS_PER_UNIT) + " pixels per unit");
        }
    }
    // The struct's fields stand in the order the attribute is written: left, top, right, bottom.
    drawing.m_Slice = {numbers[0], numbers[1], numbers[2], numbers[3]};
    // Equality is refused too: borders of 48 and 48 in a width of 96 leave a centre of 0.
    if (drawing.m_Slice.m_Left + drawing.m_Slice.m_Right >= drawing.m_WidthUnits) {
        check.Refuse(written + ": left and right borders leave no centre to stretch in a width of " +
                     std::to_string(drawing.m_WidthUnits) + " units");
    }
    if (drawing.m_Slice.m_Top + drawing.m_Slice.m_Bottom >= drawing.m_HeightUnits) {
        check.Refuse(written + ": top and bottom borders leave no centre to stretch in a height of " +
                     std::to_string(drawing.m_HeightUnits) + " units");
    }
    // Set only after every check, so a drawing marked as sliced has a centre in both directions.
    drawing.m_Sliced = true;
}

// Every start tag in document order, the root first. How the tags nest is
// left to librsvg, which refuses unbalanced tags with a message of its own.
std::vector<XmlTag> ReadStartTags(std::string_view text)
{
    SvgCore::XmlScanner scanner(text);
    std::vector<XmlTag> tags;
    for (SvgCore::XmlToken token = scanner.Next(); token != SvgCore::XmlToken::End; token = scanner.Next()) {
        if (token == SvgCore::XmlToken::StartTag) {
            // The tag is read straight into its place in the list. Every other kind of token is
            // skipped, so comments and end tags never reach the checks.
            scanner.ReadStartTag(tags.emplace_back());
        } else {
            scanner.Skip();
        }
    }
    return tags;
}
} // namespace

UiDrawing ReadUiDrawing(std::string_view text, const std::filesystem::path& file)
{
    UiDrawing drawing;
    drawing.m_File = file;
    drawing.m_FileName = file.filename().string();
    drawing.m_Name = file.stem().string();
    const DrawingCheck check(drawing.m_FileName);
    // The comparison is exact, so "button-sun.SVG" is refused as well.
    if (file.extension() != ".svg" || !IsImageName(drawing.m_Name)) {
        check.Refuse("an interface image is named <name>.svg, its name in lower-case letters and digits, words "
                     "joined by dashes (\"button-sun.svg\")");
    }

    std::vector<XmlTag> tags;
    try {
        // Only the scan is inside the try block. The refusals further down already begin with the
        // file name and would gain a second prefix if caught here.
        tags = ReadStartTags(text);
    } catch (const UiArtError& error) {
        check.Refuse(std::string("is not an SVG drawing: ") + error.what());
    }
    // Must come before the root is taken, as front() on an empty list is undefined.
    if (tags.empty()) {
        check.Refuse("is not an SVG drawing: holds no XML element");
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
            // emplace leaves an existing entry alone, so on a repeat the iterator still gives the
            // line where the id first appeared.
            const auto [it, added] = idLines.emplace(*id, tag.m_Line);
            if (!added) {
                check.Refuse("the id \"" + *id + "\" is given on line " + std::to_string(it->second) +
                             " and again on line " + std::to_string(tag.m_Line));
            }
        }
    }
    // One user unit renders as exactly PIXELS_PER_UNIT pixels at the render scale.
    drawing.m_RenderText =
        SvgCore::Edited(std::string(text), SvgCore::RootSizeEdits(root, drawing.m_WidthUnits, drawing.m_HeightUnits));
    return drawing;
}

UiDrawing LoadUiDrawing(const std::filesystem::path& file)
{
    // The file is read before its name is checked, as the name rules are applied in ReadUiDrawing.
    return ReadUiDrawing(SvgCore::ReadTextFile(file), file);
}
} // namespace UiArt
