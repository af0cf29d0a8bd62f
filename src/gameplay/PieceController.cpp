/*
 * Brings a dragged piece onto the screen and settles it once it is placed. SetUp dresses a fresh
 * copy and starts its growth; OnCompleted later relies on the number stored there, and its shake
 * leads into the dissolve through OnShakeEnded. Without a live renderer the drawing steps are
 * skipped, while the scale animations still run.
 */
#include "gameplay/PieceController.h"

#include <string>

#include "platform/engine/Material.h"
#include "platform/engine/Object.h"
#include "platform/haptics/Haptics.h"
#include "platform/tween/SpriteTweens.h"
#include "platform/tween/Tween.h"

void PieceController::SetUp(std::shared_ptr<Engine::Sprite> sprite, int id)
{
    if (Engine::SpriteRenderer* renderer = m_Renderer.Get()) {
        renderer->SetSprite(std::move(sprite));
        // Must come before m_ID takes the new number: a fresh copy still holds 201 here, so piece
        // 12 is dragged at order 201, not 12.
        renderer->SetSortingOrder(m_ID);
        renderer->SetInterfaceOrder(m_DragInterfaceOrder);
    }
    m_ID = id;
    GetObject().SetName(std::to_string(id));
    GetTransform().SetLocalScale({SPAWN_SCALE, SPAWN_SCALE, SPAWN_SCALE});
    Engine::Tween::Scale(GetTransform(), 1, GROW_SECONDS);
}

void PieceController::OnCompleted()
{
    Haptics::LightImpact();
    if (Engine::SpriteRenderer* renderer = m_Renderer.Get()) {
        renderer->SetSortingOrder(m_ID);
        renderer->SetInterfaceOrder(std::nullopt);
    }
    Engine::ShakeOptions shake;
    shake.strength = SHAKE_STRENGTH;
    shake.vibrato = SHAKE_VIBRATO;
    shake.randomness = SHAKE_RANDOMNESS;
    shake.fadeOut = true;
    // The callback holds a handle, not a bare pointer, so a piece destroyed during the shake is
    // skipped.
    Engine::Handle<PieceController> self(this);
    Engine::Tween::ShakeScale(GetTransform(), SHAKE_SECONDS, shake).OnComplete([self] {
        if (PieceController* piece = self.Get())
            piece->OnShakeEnded();
    });
}

void PieceController::OnShakeEnded()
{
    Engine::SpriteRenderer* renderer = m_Renderer.Get();
    if (!renderer)
        return;
    renderer->GetMaterial().SetFloat(Engine::Material::DISSOLVE_PROPERTY, 0);
    Engine::Tween::MaterialFloat(*renderer, Engine::Material::DISSOLVE_PROPERTY, 1, DISSOLVE_SECONDS);
}
