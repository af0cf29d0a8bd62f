/*
 * Turns the text of an SVG level drawing into a Drawing: board size, settings, parts with their
 * pieces, and a text ready for rendering. Parse works on an XML tree but never changes it; it
 * collects insertions into the original text and applies them together at the end. Ids are
 * gathered before the pieces are walked, because generated ids must not clash with the drawing's
 * own. DrawingChecker holds the file name, so that each refusal it throws starts with it.
 */
#include "Drawing.h"

#include "BakeError.h"
#include "svgcore/SvgText.h"
#include "svgcore/TextFile.h"
#include "svgcore/XmlDocument.h"

#include <algorithm>
#include <cctype>
#include <cmath>
#include <cstdlib>
#include <map>
#include <set>

namespace Bake
{
namespace
{
using SvgCore::XmlElement;

constexpr std::string_view PART_PREFIX = "part-";
constexpr std::string_view BACKGROUND_ID = "background";
constexpr std::string_view FINISH_ID = "finish";
constexpr std::string_view GENERATED_ID_PREFIX = "piecewise-piece-";

// Elements that paint something; every other element (definitions,
// metadata, editor data) is not a piece.
bool IsRenderingElement(const XmlElement& element)
{
    static const std::set<std::string, std::less<>> names = {
        "g", "path", "rect", "circle", "ellipse", "line", "polyline", "polygon",
        "text", "use", "image", "svg", "switch", "a"};
    // A prefixed element does not count even if its local name is in the list, so an editor's own
    // elements never become pieces.
    return !element.IsPrefixed() && names.count(element.m_Name) != 0;
}

// Numbers separated by spaces and/or commas; false when anything else is there.
bool ParseNumbers(const std::string& text, std::vector<double>& out)
{
    out.clear();
    const char* cursor = text.c_str();
    for (;;) {
        while (*cursor == ' ' || *cursor == ',' || *cursor == '\t' || *cursor == '\n' || *cursor == '\r') {
            ++cursor;
        }
        // Empty text, or separators alone, also ends here with true and no values; Numbers then
        // refuses it by its count.
        if (*cursor == '\0') {
            return true;
        }
        char* end = nullptr;
        const double value = std::strtod(cursor, &end);
        // strtod also accepts "inf" and "nan" and turns an overflow such as 1e999 into infinity,
        // so the value must be checked as well as the end pointer.
        if (end == cursor || !std::isfinite(value)) {
            return false;
        }
        out.push_back(value);
        // No separator is required between numbers: "1-2" gives 1 and -2. In "40px" the 40 is
        // read, then "px" makes the next round return false.
        cursor = end;
    }
}

class DrawingChecker
{
public:
    explicit DrawingChecker(const std::string& fileName) : m_FileName(fileName) {}

    [[noreturn]] void Refuse(const std::string& what) const
    {
        throw BakeError(m_FileName + ": " + what);
    }

    // Walks the tree with a list of its own, in document order.
    void CollectIds(const XmlElement& root, std::map<std::string, const XmlElement*>& ids) const
    {
        std::vector<const XmlElement*> pending{&root};
        while (!pending.empty()) {
            // Refers to an element of the tree, not to the list entry, so it stays valid after
            // pop_back.
            const XmlElement& element = *pending.back();
            pending.pop_back();
            if (const std::string* id = element.Attribute("id")) {
                // emplace keeps the first element stored under an id, so the message can describe
                // both it and the repeat. The map points into the tree, which must outlive it
                // unchanged.
                const auto [it, added] = ids.emplace(*id, &element);
                if (!added) {
                    Refuse("duplicate id \"" + *id + "\": " + it->second->Describe() + " and " + element.Describe());
                }
            }
            // Children are pushed last to first, so the first child is popped next and the walk
            // keeps document order.
            for (auto child = element.m_Children.rbegin(); child != element.m_Children.rend(); ++child) {
                pending.push_back(&*child);
            }
        }
    }

    [[noreturn]] void BadAttribute(const XmlElement& root, std::string_view name, const char* meaning) const
    {
        const std::string* text = root.Attribute(name);
        // A missing attribute is shown as an empty value, so a drawing without a viewBox is told
        // that viewBox="" must be four numbers.
        Refuse(root.Describe() + ": " + std::string(name) + "=\"" + (text ? *text : "") + "\" must be " + meaning);
    }

    std::vector<double> Numbers(const XmlElement& root, std::string_view name, std::size_t count,
                                const char* meaning) const
    {
        std::vector<double> values;
        const std::string* text = root.Attribute(name);
        // BadAttribute never returns, so callers get exactly `count` values and may index them
        // without a check.
        if (text == nullptr || !ParseNumbers(*text, values) || values.size() != count) {
            BadAttribute(root, name, meaning);
        }
        return values;
    }

    void ReadSettings(const XmlElement& root, LevelSettings& settings) const
    {
        // Each setting is optional: without its attribute the value already in `settings` stays.
        // An attribute that is present but malformed is refused, not ignored.
        if (root.Attribute("data-pixels-per-unit") != nullptr) {
            constexpr const char* meaning = "one positive number";
            settings.m_PixelsPerUnit = Numbers(root, "data-pixels-per-unit", 1, meaning)[0];
            if (settings.m_PixelsPerUnit <= 0.0) {
                BadAttribute(root, "data-pixels-per-unit", meaning);
            }
        }
        if (root.Attribute("data-drag-offset") != nullptr) {
            const std::vector<double> values = Numbers(root, "data-drag-offset", 3, "three numbers (x y z in units)");
            std::copy(values.begin(), values.end(), settings.m_DragOffset.begin());
        }
        if (root.Attribute("data-hint-delay") != nullptr) {
            constexpr const char* meaning = "one number of seconds, 0 or more";
            settings.m_HintDelaySeconds = Numbers(root, "data-hint-delay", 1, meaning)[0];
            if (settings.m_HintDelaySeconds < 0.0) {
                BadAttribute(root, "data-hint-delay", meaning);
            }
        }
    }

    std::string m_FileName;
};
} // namespace

Drawing Drawing::Read(const std::filesystem::path& file, int maxPieces)
{
    // The file is used again in Parse only for its name, so text from elsewhere can be parsed in
    // the same way.
    return Parse(SvgCore::ReadTextFile(file), file, maxPieces);
}

Drawing Drawing::Parse(std::string text, const std::filesystem::path& file, int maxPieces)
{
    Drawing drawing;
    drawing.m_File = file;
    drawing.m_FileName = file.filename().string();
    const DrawingChecker check(drawing.m_FileName);

    XmlElement root;
    try {
        root = SvgCore::ParseXml(text);
    } catch (const SvgCore::XmlDepthError& error) {
        // A depth error gets only the file name in front, without the claim that the file is not
        // an SVG drawing.
        check.Refuse(error.what());
    } catch (const BakeError& error) {
        check.Refuse(std::string("is not an SVG drawing: ") + error.what());
    }
    if (root.m_Name != "svg") {
        check.Refuse("is not an SVG drawing: the root element is " + root.Describe());
    }

    const std::vector<double> viewBox =
        check.Numbers(root, "viewBox", 4, "four numbers (min-x min-y width height) with a positive width and height");
    // Rounds to whole pixels before the range check: 1199.6 becomes 1200, while 0.4 becomes 0 and
    // is refused, as is a negative size.
    drawing.m_BoardWidthPixels = static_cast<int>(std::lround(viewBox[2]));
    drawing.m_BoardHeightPixels = static_cast<int>(std::lround(viewBox[3]));
    if (drawing.m_BoardWidthPixels < 1 || drawing.m_BoardHeightPixels < 1 || drawing.m_BoardWidthPixels > 8192 ||
        drawing.m_BoardHeightPixels > 8192) {
        check.Refuse(root.Describe() + ": the viewBox must be 1 to 8192 units wide and high");
    }
    check.ReadSettings(root, drawing.m_Settings);

    std::map<std::string, const XmlElement*> ids;
    // Must run before the pieces are walked, since the naming loop below needs every id in the
    // drawing, including those deep inside groups and definitions.
    check.CollectIds(root, ids);

    // The text for rendering: sized to the viewBox, so measures and renders
    // share one pixel per unit, and with an id on every piece.
    std::vector<SvgCore::TextEdit> edits =
        SvgCore::RootSizeEdits(root, drawing.m_BoardWidthPixels, drawing.m_BoardHeightPixels);
    // Counts across all parts, so a generated id is not used twice in one drawing.
    int generated = 0;
    int pieceCount = 0;
    for (const XmlElement& top : root.m_Children) {
        if (!IsRenderingElement(top)) {
            continue;
        }
        const std::string* id = top.Attribute("id");
        if (id != nullptr && (*id == BACKGROUND_ID || *id == FINISH_ID)) {
            // The "or" keeps a flag that is already set when the other layer is met. Both layers
            // skip the rest of the loop, so they add no part and do not count as pieces.
            drawing.m_HasBackground = drawing.m_HasBackground || *id == BACKGROUND_ID;
            drawing.m_HasFinish = drawing.m_HasFinish || *id == FINISH_ID;
            continue;
        }
        if (id == nullptr || id->rfind(PART_PREFIX, 0) != 0) {
            check.Refuse(top.Describe() +
                         ": a top-level element must be a part (a group with an id starting \"part-\"), "
                         "\"background\" or \"finish\"");
        }
        if (top.m_Name != "g") {
            check.Refuse(top.Describe() + ": a part must be a group <g>");
        }
        // The reference holds only until m_Parts grows again, so it is used within this pass
        // alone; `piece` follows the same rule.
        PartSource& part = drawing.m_Parts.emplace_back();
        part.m_Id = *id;
        part.m_Description = top.Describe();
        for (const XmlElement& child : top.m_Children) {
            if (!IsRenderingElement(child)) {
                continue;
            }
            PieceSource& piece = part.m_Pieces.emplace_back();
            piece.m_Description = child.Describe();
            if (const std::string* pieceId = child.Attribute("id")) {
                // m_Id is set only from the drawing's own id, whereas m_RenderId gets a value for
                // every piece, so rendering can address unnamed pieces too.
                piece.m_Id = *pieceId;
                piece.m_RenderId = *pieceId;
            } else {
                // The counter also moves on after a clash: if the drawing already uses
                // piecewise-piece-0, the first unnamed piece becomes piecewise-piece-1.
                do {
                    piece.m_RenderId = std::string(GENERATED_ID_PREFIX) + std::to_string(generated++);
                } while (ids.count(piece.m_RenderId) != 0);
                // Replaces nothing and inserts the id straight after the element name, so <path
                // d="..."> becomes <path id="piecewise-piece-0" d="...">. Positions refer to the
                // unedited text, so no edit may be applied before all are collected.
                edits.push_back({child.m_NameEnd, 0, " id=\"" + piece.m_RenderId + "\""});
            }
            ++pieceCount;
        }
        if (part.m_Pieces.empty()) {
            check.Refuse(part.m_Description + ": the part has no pieces (each direct child shape or group is a piece)");
        }
    }
    if (drawing.m_Parts.empty()) {
        check.Refuse("no parts: draw each part as a top-level group with an id starting \"part-\"");
    }
    // Checked after the loop so that the message can give the full count; exactly maxPieces is
    // still accepted.
    if (pieceCount > maxPieces) {
        check.Refuse(std::to_string(pieceCount) + " pieces; a level holds at most " + std::to_string(maxPieces) +
                     ", so that the piece being dragged draws above every placed one");
    }

    // `text` is moved away here, so it must not be used after this line.
    drawing.m_Text = SvgCore::Edited(std::move(text), std::move(edits));
    return drawing;
}

// Reads the leading digits of the file name: "07-car.svg" gives 7.
int LevelNumberFromFileName(const std::filesystem::path& file)
{
    const std::string name = file.filename().string();
    std::size_t digits = 0;
    // The cast matters because isdigit is undefined for negative char values, which bytes outside
    // ASCII can have.
    while (digits < name.size() && std::isdigit(static_cast<unsigned char>(name[digits])) != 0) {
        ++digits;
    }
    // At most four digits keeps stoi well inside the range of int. "12345-car.svg", "7.svg" and
    // "car.svg" all fail here and become 0, which is refused below together with a real level 0.
    const bool wellFormed = digits > 0 && digits <= 4 && digits < name.size() && name[digits] == '-';
    const int number = wellFormed ? std::stoi(name.substr(0, digits)) : 0;
    if (number < 1) {
        throw BakeError(name +
                        ": the file name must start with the level number and a dash, as in \"07-car.svg\" "
                        "(or give --level)");
    }
    return number;
}
} // namespace Bake
