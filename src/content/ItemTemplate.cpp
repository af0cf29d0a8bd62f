/*
 * Builds the template from which item list entries are made. The sprite is loaded once, and a
 * factory then assembles an object tree for each entry, with the controller wired to the picture
 * it shows.
 */
#include "content/ItemTemplate.h"

#include "content/Interface.h"
#include "gameplay/ItemController.h"
#include "platform/engine/Object.h"
#include "platform/ui/Image.h"
#include "platform/ui/RectTransform.h"

namespace Content {

std::shared_ptr<const Engine::Template> MakeItemTemplate(Engine::Runtime& runtime)
{
    // The factory holds this shared pointer, so all entries use one sprite, which lives at least
    // as long as the template.
    auto cellSprite = LoadInterfaceSprite(runtime, "item-cell");
    return std::make_shared<const Engine::Template>(ITEM_TEMPLATE_NAME, [cellSprite] {
        auto item = MakeUiObject(ITEM_TEMPLATE_NAME);
        auto& controller = item->AddComponent<ItemController>();

        auto cell = MakeUiObject("Cell");
        auto& cellRect = *cell->GetComponent<Engine::RectTransform>();
        cellRect.SetAnchorMin({0, 0.5f});
        cellRect.SetAnchorMax({1, 0.5f});
        // The anchors span the slot's width but share one height, so the width is relative and the
        // height absolute: a slot 100 wide gets a cell of 88 by 128.
        cellRect.SetSizeDelta({-ITEM_CELL_GAP, ITEM_CELL_HEIGHT});
        auto& cellImage = cell->AddComponent<Engine::Image>();
        cellImage.SetSprite(cellSprite);
        SliceImage(cellImage);

        auto picture = MakeUiObject("Picture");
        auto& pictureRect = *picture->GetComponent<Engine::RectTransform>();
        pictureRect.SetAnchorMin({0, 0});
        pictureRect.SetAnchorMax({1, 1});
        pictureRect.SetSizeDelta({-ItemController::EXTRA_WIDTH, 0});
        auto& pictureImage = picture->AddComponent<Engine::Image>();
        // The cell takes the press; the picture only shows.
        pictureImage.m_RaycastTarget = false;
        controller.m_Image = &pictureImage;

        item->AddChild(std::move(cell));
        item->AddChild(std::move(picture));
        return item;
    });
}

} // namespace Content
