#pragma once
/// The template of a dragged piece: a sprite renderer with its own dissolve
/// material (whole, at 1) and a PieceController that starts at number 201.

#include <memory>

#include "platform/engine/Template.h"

namespace Content {

/// Name of the template and of a fresh copy's object.
inline constexpr const char* PIECE_TEMPLATE_NAME = "Piece";

/// A new piece template; every copy is a fresh piece.
std::shared_ptr<const Engine::Template> MakePieceTemplate();

} // namespace Content
