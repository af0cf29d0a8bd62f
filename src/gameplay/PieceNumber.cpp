/*
 * Turns a name into a piece number, accepting digits only.
 */
#include "gameplay/PieceNumber.h"

#include <charconv>

std::optional<int> ParsePieceNumber(std::string_view name)
{
    // from_chars would accept a leading minus, so "-1" is refused here.
    if (name.empty() || name.front() < '0' || name.front() > '9')
        return std::nullopt;
    int number = 0;
    const auto [end, error] = std::from_chars(name.data(), name.data() + name.size(), number);
    // "3a" stops before its end; a number too large for int sets the error.
    if (error != std::errc() || end != name.data() + name.size())
        return std::nullopt;
    return number;
}
