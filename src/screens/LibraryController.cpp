#include "screens/LibraryController.h"

#include <algorithm>
#include <cmath>

#include "data/User.h"
#include "framework/view/Manager.h"
#include "platform/engine/Log.h"
#include "platform/engine/Object.h"
#include "platform/engine/Runtime.h"
#include "platform/engine/Template.h"
#include "platform/tween/UiTweens.h"
#include "platform/ui/Image.h"
#include "platform/ui/RectTransform.h"
#include "platform/ui/ScrollRect.h"
#include "platform/ui/UiSystem.h"
#include "screens/LibraryItem.h"
#include "screens/PopupController.h"

void LibraryController::OnActive(const std::any& /*data*/)
{
    SetUp();
}

void LibraryController::OnShown()
{
    Engine::Log::Detail("the library takes input");
}

void LibraryController::OnKeyBack()
{
    auto quit = [] {
        if (Engine::Runtime* runtime = Engine::Runtime::CurrentOrNull())
            runtime->Application().quitRequested = true;
    };
    Orvel::View::Manager::Add(PopupController::POPUP_SCENE_NAME, PopupData(QUIT_TITLE, QUIT_QUESTION, PopupType::YES_NO, quit, {}));
}

void LibraryController::SetUp()
{
    UserData& data = User::data();
    if (data.current_normal_level < 1) {
        // Nothing stores a level below 1; such a record would lock every entry for good.
        Engine::Log::ErrorFormat("the saved current level {} is not a level; the library starts from level 1", data.current_normal_level);
        data.current_normal_level = 1;
    }
    data.current_special_level = SPECIAL_LEVEL;
    m_LevelTotal = static_cast<int>(m_LstSprites.size());
    // A current level that cannot be played would stop the player for good:
    // the next one becomes current, and the record says so from its next save.
    int current = data.current_normal_level;
    while (current <= m_LevelTotal && IsLeftOut(current))
        ++current;
    if (current != data.current_normal_level) {
        Engine::Log::InfoFormat("level {} cannot be played; level {} is the current level", data.current_normal_level, current);
        data.current_normal_level = current;
    }
    m_CurrentLevel = data.current_normal_level;
    if (data.current_normal_level > m_LevelTotal) {
        m_CurrentLevel = m_LevelTotal;
        while (m_CurrentLevel > 0 && IsLeftOut(m_CurrentLevel))
            --m_CurrentLevel;
        Engine::Log::Info("CHUC MUNG BAN DA PHA DAO GAME NAY ");
    }
    Engine::Log::Info("Set up Library");
    if (m_LevelTotal == 0)
        Engine::Log::Error("the library has no levels to show");

    // The background shows the picture completed last.
    int completedLast = m_CurrentLevel - 1;
    while (completedLast >= 1 && IsLeftOut(completedLast))
        --completedLast;
    if (completedLast >= 1)
        if (Engine::Image* background = m_BG.Get())
            if (std::shared_ptr<Engine::Sprite> picture = m_LstSprites[static_cast<size_t>(completedLast - 1)].Load(GetRuntime()))
                background->SetSprite(std::move(picture));

    Engine::RectTransform* content = m_Content.Get();
    if (!content || !m_LibraryItem) {
        Engine::Log::Error("the library has no list to fill");
        return;
    }
    for (int id = 0; id < m_LevelTotal; ++id) {
        if (IsLeftOut(id + 1))
            continue;
        Engine::Object& copy = GetRuntime().Instantiate(*m_LibraryItem, &content->GetObject());
        if (auto* item = copy.GetComponent<LibraryItem>())
            item->SetUp(id, m_CurrentLevel, m_LstSprites[static_cast<size_t>(id)]);
    }
    // Placed now, so that each entry knows on its first frame whether it is in view.
    Engine::UiSystem::Of(GetRuntime()).UpdateLayout();
}

bool LibraryController::IsLeftOut(int level) const
{
    return std::binary_search(m_LeftOut.begin(), m_LeftOut.end(), level);
}

void LibraryController::RequestPictures(LibraryItem& item)
{
    m_PictureQueue.emplace_back(&item);
}

void LibraryController::Update()
{
    // One decoding per frame, from the frame after the first: a picture takes
    // a few milliseconds, the library's first frame shows at once, and the
    // cards fill in while it fades in or scrolls.
    if (!m_FirstFrameDrawn) {
        m_FirstFrameDrawn = true;
        Engine::Log::Detail("the library is built and draws its first frame");
        return;
    }
    while (!m_PictureQueue.empty()) {
        Engine::Handle<LibraryItem> next = m_PictureQueue.front();
        m_PictureQueue.pop_front();
        if (LibraryItem* item = next.Get(); item && item->ShowPictures())
            return;
    }
}

void LibraryController::SetNomalizedcrollView(Engine::RectTransform& rect)
{
    Engine::RectTransform* content = m_Content.Get();
    Engine::ScrollRect* scroll = m_ScrollRect ? m_ScrollRect->GetObject().GetComponent<Engine::ScrollRect>() : nullptr;
    if (!content || !scroll)
        return;
    Engine::RectTransform* viewport = scroll->GetViewport();
    if (!viewport)
        viewport = m_ScrollRect.Get();
    const float contentHeight = content->GetRect().height;
    const float viewHeight = viewport->GetRect().height;
    // The entry's centre, measured down from the content's top edge.
    const Engine::Rect entry = rect.GetRect();
    const float entryCentre = rect.GetTransform().LocalPosition().y + entry.y + entry.height / 2;
    const float fromTop = content->GetRect().YMax() - entryCentre;
    // Normalized 1 shows the top of the content, 0 its bottom; the target puts
    // the entry's centre in the middle of the view.
    const float scrollable = contentHeight - viewHeight;
    const float target = scrollable > 0 ? std::clamp(1 - (fromTop - viewHeight / 2) / scrollable, 0.0f, 1.0f) : 1.0f;
    Engine::Log::InfoFormat("Set verticalNormalizedPos scene library at here{}", target);
    Engine::Tween::ScrollVertical(*scroll, target, SCROLL_SECONDS);
}
