/*
 * Collects the colours an SVG text names by scanning its characters, without parsing the XML. The
 * scan looks for a colour property at the start of a name, steps over the separator and any quote,
 * and has the value read as hex, rgb() or a colour name. Each form is brought to lower-case
 * "#rrggbb", so "white", "#FFF" and "rgb(255,255,255)" count as one colour. A set removes repeats
 * and gives the sorted order.
 */
#include "Palette.h"

#include <algorithm>
#include <array>
#include <cctype>
#include <cstdio>
#include <set>

namespace Bake
{
namespace
{
constexpr std::array<std::string_view, 5> COLOUR_PROPERTIES = {"stop-color", "flood-color", "stroke", "fill",
                                                                "color"};

struct NamedColour
{
    std::string_view m_Name;
    const char* m_Hex;
};
constexpr std::array<NamedColour, 8> NAMED_COLOURS = {{{"white", "#ffffff"},
                                                        {"black", "#000000"},
                                                        {"red", "#ff0000"},
                                                        {"green", "#008000"},
                                                        {"blue", "#0000ff"},
                                                        {"yellow", "#ffff00"},
                                                        {"gray", "#808080"},
                                                        {"grey", "#808080"}}};

bool IsHexDigit(char c)
{
    // The cast matters because the character functions are undefined for negative values, which
    // bytes of non-ASCII text can be where char is signed.
    return std::isxdigit(static_cast<unsigned char>(c)) != 0;
}

bool IsNameChar(char c)
{
    return std::isalnum(static_cast<unsigned char>(c)) != 0 || c == '-' || c == '_';
}

std::string Hex(int red, int green, int blue)
{
    // Seven characters and the terminator fit exactly. Clamping keeps each channel at two digits,
    // so 300, -5, 16 gives "#ff0010".
    char text[8];
    std::snprintf(text, sizeof text, "#%02x%02x%02x", std::clamp(red, 0, 255), std::clamp(green, 0, 255),
                  std::clamp(blue, 0, 255));
    return text;
}

// The colour at the start of `value`, or empty when it is none.
std::string ColourAt(std::string_view value)
{
    if (!value.empty() && value[0] == '#') {
        std::size_t digits = 1;
        while (digits < value.size() && IsHexDigit(value[digits])) {
            ++digits;
        }
        const std::string_view hex = value.substr(1, digits - 1);
        // A name character right after the digits means this is no hex colour, as in "#face-1".
        if (digits < value.size() && IsNameChar(value[digits])) {
            return {};
        }
        std::string out = "#";
        // The short form doubles each digit, so "#A1b" becomes "#aa11bb". Lengths other than 3 and
        // 6 give no colour.
        if (hex.size() == 3) {
            for (char c : hex) {
                out += static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
                out += static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
            }
            return out;
        }
        if (hex.size() == 6) {
            for (char c : hex) {
                out += static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
            }
            return out;
        }
        return {};
    }
    if (value.substr(0, 4) == "rgb(") {
        int red = 0;
        int green = 0;
        int blue = 0;
        // The view runs on to the end of the whole document and has no terminator, so a short copy
        // is made for sscanf.
        const std::string text(value.substr(0, std::min<std::size_t>(value.size(), 40)));
        // All three numbers must be read. Percentages stop the match at the first "%" and give no
        // colour.
        if (std::sscanf(text.c_str(), "rgb(%d ,%d ,%d", &red, &green, &blue) == 3) {
            return Hex(red, green, blue);
        }
        return {};
    }
    for (const NamedColour& named : NAMED_COLOURS) {
        // The character after the name is checked as well, so "redder" is not taken for "red". A
        // value outside the table, such as "none", gives an empty string.
        if (value.substr(0, named.m_Name.size()) == named.m_Name &&
            (value.size() == named.m_Name.size() || !IsNameChar(value[named.m_Name.size()]))) {
            return named.m_Hex;
        }
    }
    return {};
}
} // namespace

std::vector<std::string> ColoursUsed(std::string_view svgText)
{
    std::set<std::string> colours;
    for (std::size_t i = 0; i < svgText.size(); ++i) {
        // A property name starts where no name character stands before it.
        if (i > 0 && (IsNameChar(svgText[i - 1]) || svgText[i - 1] == ':')) {
            continue;
        }
        for (std::string_view property : COLOUR_PROPERTIES) {
            if (svgText.substr(i, property.size()) != property) {
                continue;
            }
            std::size_t cursor = i + property.size();
            while (cursor < svgText.size() && std::isspace(static_cast<unsigned char>(svgText[cursor])) != 0) {
                ++cursor;
            }
            // Longer names end here: "fill-opacity" matches "fill", but a "-" follows. No other
            // property in the list can start at the same place, so the search stops.
            if (cursor >= svgText.size() || (svgText[cursor] != '=' && svgText[cursor] != ':')) {
                break;
            }
            ++cursor;
            // Skipping blanks and quotes lets one path serve both fill="#fff" and the style form
            // fill: #fff.
            while (cursor < svgText.size() &&
                   (std::isspace(static_cast<unsigned char>(svgText[cursor])) != 0 || svgText[cursor] == '"' ||
                    svgText[cursor] == '\'')) {
                ++cursor;
            }
            const std::string colour = ColourAt(svgText.substr(cursor));
            if (!colour.empty()) {
                colours.insert(colour);
            }
            break;
        }
    }
    return {colours.begin(), colours.end()};
}
} // namespace Bake
