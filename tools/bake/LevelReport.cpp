/*
 * Builds the text that describes a baked level to a person: a one-line summary and a list of its
 * colours.
 */
#include "LevelReport.h"

#include <cstdio>

namespace Bake
{
namespace
{
// "1 part", "3 parts".
std::string Counted(std::size_t count, const char* noun)
{
    // Only a count of exactly 1 drops the "s", so zero reads "0 parts".
    return std::to_string(count) + " " + noun + (count == 1 ? "" : "s");
}
} // namespace

std::string LevelSummary(const BakedLevel& level, double seconds)
{
    std::string line = "level " + std::to_string(level.m_Level) + " (" + level.m_Source +
                       "): " + Counted(level.m_Parts.size(), "part") + ", " + Counted(level.m_Pieces.size(), "piece");
    // A level without pieces gives null here, and the smallest-piece clause is left out.
    if (const BakedPiece* smallest = SmallestPiece(level)) {
        line += ", smallest piece " + std::to_string(smallest->m_Number) + " " + smallest->m_Description + " " +
                std::to_string(smallest->m_Sprite.m_Box.m_Width) + " x " +
                std::to_string(smallest->m_Sprite.m_Box.m_Height) + " pixels";
    }
    line += ", " + Counted(level.m_Colours.size(), "colour");
    char time[32];
    // Two decimals are printed, so 0.128 seconds becomes ", 0.13 s".
    std::snprintf(time, sizeof time, ", %.2f s", seconds);
    return line + time;
}

std::string ColourList(const BakedLevel& level)
{
    if (level.m_Colours.empty()) {
        return "none named";
    }
    std::string list;
    for (const std::string& colour : level.m_Colours) {
        // The separator goes before each colour but the first, so the list has no trailing space.
        list += list.empty() ? "" : " ";
        list += colour;
    }
    return list;
}
} // namespace Bake
