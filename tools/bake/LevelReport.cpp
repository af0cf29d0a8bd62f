#include "LevelReport.h"

#include <cstdio>

namespace Bake
{
std::string LevelSummary(const BakedLevel& level, double seconds)
{
    std::string line = "level " + std::to_string(level.m_Level) + " (" + level.m_Source +
                       "): " + std::to_string(level.m_Parts.size()) + " parts, " +
                       std::to_string(level.m_Pieces.size()) + " pieces";
    if (const BakedPiece* smallest = SmallestPiece(level)) {
        line += ", smallest piece " + std::to_string(smallest->m_Number) + " " + smallest->m_Description + " " +
                std::to_string(smallest->m_Sprite.m_Box.m_Width) + " x " +
                std::to_string(smallest->m_Sprite.m_Box.m_Height) + " pixels";
    }
    line += ", " + std::to_string(level.m_Colours.size()) + (level.m_Colours.size() == 1 ? " colour" : " colours");
    char time[32];
    std::snprintf(time, sizeof time, ", %.2f s", seconds);
    return line + time;
}

std::string ColourList(const BakedLevel& level)
{
    std::string list;
    for (const std::string& colour : level.m_Colours) {
        list += list.empty() ? "" : " ";
        list += colour;
    }
    return list;
}
} // namespace Bake
