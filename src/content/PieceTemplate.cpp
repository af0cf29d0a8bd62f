/*
 * Makes the template for dragged pieces, whose builder runs anew for each copy, so no two share a
 * renderer or controller.
 */
#include "content/PieceTemplate.h"

#include "gameplay/PieceController.h"
#include "platform/engine/Material.h"
#include "platform/engine/SpriteRenderer.h"

namespace Content {

std::shared_ptr<const Engine::Template> MakePieceTemplate()
{
    return std::make_shared<const Engine::Template>(PIECE_TEMPLATE_NAME, [] {
        auto piece = std::make_unique<Engine::Object>(PIECE_TEMPLATE_NAME);
        auto& renderer = piece->AddComponent<Engine::SpriteRenderer>();
        renderer.GetMaterial().SetFloat(Engine::Material::DISSOLVE_PROPERTY, 1);
        renderer.SetSortingOrder(PieceController::DRAGGED_SORTING_ORDER);
        // The renderer sits on the same object, so the stored pointer lives as long as the piece.
        piece->AddComponent<PieceController>().m_Renderer = &renderer;
        return piece;
    });
}

} // namespace Content
