#pragma once
/// Piece numbers as the level names them: the decimal name of a piece's
/// sprite, of its place and of the dragged piece.

#include <optional>
#include <string>
#include <string_view>

/// The number a name gives ("12" gives 12), or none for a name that is not a
/// plain non-negative decimal integer ("", "-1", "3a", "part-roof").
std::optional<int> ParsePieceNumber(std::string_view name);
