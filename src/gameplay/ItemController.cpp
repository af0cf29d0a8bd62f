#include "gameplay/ItemController.h"

#include <algorithm>

#include "gameplay/LevelController.h"
#include "gameplay/PieceNumber.h"
#include "platform/engine/Log.h"
#include "platform/engine/Object.h"
#include "platform/engine/Runtime.h"
#include "platform/tween/UiTweens.h"
#include "platform/ui/Image.h"
#include "platform/ui/RectTransform.h"

Engine::Vec2 ItemController::SizeFor(float width, float height)
{
    if (width <= 0 || height <= 0)
        return {EXTRA_WIDTH, 0};
    const float shown = height < SMALL_PICTURE_HEIGHT ? SMALL_PICTURE_SCALE * height : std::min(height, MAX_PICTURE_HEIGHT);
    return {width * shown / height + EXTRA_WIDTH, shown};
}

bool ItemController::SetUp(std::shared_ptr<Engine::Sprite> sprite)
{
    m_Rect = &Engine::RectTransform::Of(GetObject());
    const std::optional<int> number = sprite ? ParsePieceNumber(sprite->name) : std::nullopt;
    if (!number) {
        Engine::Log::ErrorFormat("the picture \"{}\" is not named with a piece number; it gets no entry", sprite ? sprite->name : "");
        return false;
    }
    m_ID = *number;
    if (Engine::Image* image = m_Image.Get()) {
        image->SetSprite(std::move(sprite));
        SetSize();
    }
    return true;
}

void ItemController::SetSize()
{
    Engine::RectTransform* rect = m_Rect.Get();
    const Engine::Image* image = m_Image.Get();
    if (!rect || !image || !image->GetSprite())
        return;
    const Engine::Rect& texture = image->GetSprite()->rect;
    m_FullSize = SizeFor(texture.width, texture.height);
    rect->SetSizeDelta({1, 1});
    m_Growing = Engine::Tween::Size(*rect, m_FullSize, GROW_SECONDS);
}

void ItemController::FinishGrowing()
{
    if (!m_Growing.IsActive())
        return;
    m_Growing.Kill();
    if (Engine::RectTransform* rect = m_Rect.Get())
        rect->SetSizeDelta(m_FullSize);
}

void ItemController::TouchItem()
{
    if (m_ID < 0)
        return;
    if (LevelController* board = GetRuntime().FindFirstObjectOfType<LevelController>())
        board->Spawn(m_ID, m_Rect.Get());
}

float ItemController::GetPosition(float width) const
{
    return GetTransform().LocalPosition().x / width;
}

void ItemController::OnPointerDown(const Engine::PointerEventData& /*data*/)
{
    TouchItem();
}
