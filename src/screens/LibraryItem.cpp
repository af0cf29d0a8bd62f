#include "screens/LibraryItem.h"

#include <algorithm>
#include <cmath>
#include <string>

#include <fmt/format.h>
#include <fmt/ranges.h>

#include "data/User.h"
#include "framework/view/Manager.h"
#include "platform/engine/Log.h"
#include "platform/engine/Object.h"
#include "platform/engine/Runtime.h"
#include "platform/ui/Image.h"
#include "platform/ui/Label.h"
#include "platform/ui/RectTransform.h"
#include "platform/ui/ScrollRect.h"
#include "screens/LibraryController.h"
#include "services/MaxManager.h"

namespace {

/// The game screen's scene, which a tap opens with the level number as its data.
constexpr const char* GAME_SCENE_NAME = "Game";
/// Game time before the library scrolls back to the level tapped last.
constexpr float SCROLL_BACK_DELAY_SECONDS = 1;
/// An entry shows its card within this many card heights of the view, and
/// hides it beyond twice as many, so that a card does not blink at the edge.
constexpr float SHOW_WITHIN_CARDS = 1;
constexpr float HIDE_BEYOND_CARDS = 2;

constexpr Engine::Color PICTURE_COLOR{1, 1, 1, 1};

void SetActive(const Engine::Handle<Engine::Object>& object, bool active)
{
    if (Engine::Object* target = object.Get())
        target->SetActive(active);
}

/// The vertical span of a rectangle in world space.
struct Span {
    float bottom = 0;
    float top = 0;
};

Span WorldSpan(const Engine::RectTransform& rect)
{
    const auto corners = rect.GetWorldCorners();
    Span span{corners[0].y, corners[0].y};
    for (const Engine::Vec3& corner : corners) {
        span.bottom = std::min(span.bottom, corner.y);
        span.top = std::max(span.top, corner.y);
    }
    return span;
}

} // namespace

void LibraryItem::SetUp(int id, int currentLevel, SpriteRef sprite)
{
    m_ID = id + 1;
    if (Engine::Label* text = m_TextID.Get())
        text->SetText(std::to_string(m_ID));
    SetUpHistory();

    const UserData& data = User::data();
    if (m_ID < currentLevel) {
        SetActive(m_CompletedThumb, true);
        SetActive(m_Lock, false);
        if (Engine::Image* image = m_Image.Get())
            ShowPicture(*image, std::move(sprite));
        if (m_ID == data.current_special_level)
            SetActive(m_BorderVip, true);
    } else if (m_ID == currentLevel) {
        SetActive(m_Pens, true);
        SetActive(m_Lock, false);
        const SpriteRef line(LINE_PATH_PREFIX + std::to_string(m_ID));
        Engine::Image* hintImage = m_Hint ? m_Hint->GetComponent<Engine::Image>() : nullptr;
        if (!line.Exists(GetRuntime()))
            Engine::Log::ErrorFormat("line drawing {} is missing; the card keeps its own picture", line.Path());
        else if (hintImage)
            ShowPicture(*hintImage, line);
        SetActive(m_Hint, true);
        if (m_ID == data.current_special_level) {
            m_ShowRewardAds = true;
            SetActive(m_IconVideoAds, true);
            SetActive(m_BorderVip, true);
        }
    }
}

void LibraryItem::SetUpHistory()
{
    const UserData& data = User::data();
    const int total = data.TotalItem(m_ID);
    const PieceList placed = data.GetCurrentPiecesCompleted(m_ID);
    if (total >= 1 && placed) {
        // Single precision, truncated toward zero, as the badge has always counted.
        const float share = static_cast<float>(placed->size()) / static_cast<float>(total) * 100.0f;
        const int percent = static_cast<int>(share);
        Engine::Log::InfoFormat("itemCompleted = [{}] tp  {}", fmt::join(*placed, ", "), percent);
        if (Engine::RectTransform* badge = m_ProgressHistory.Get()) {
            badge->GetObject().SetActive(percent > 0);
            if (auto* label = badge->GetObject().GetComponentInChildren<Engine::Label>(true))
                label->SetText(fmt::format("{}%", percent));
        }
    }
    if (m_ID == data.last_level_clicked)
        SetNomalizedcrollView();
}

void LibraryItem::OnButtonItem()
{
    UserData& data = User::data();
    if (data.current_normal_level < m_ID)
        return;
    const int level = m_ID;
    if (m_ShowRewardAds) {
        m_ShowRewardAds = false;
        MaxManager::ShowRewardAds(
            [level](bool) {
                Engine::Log::Info("Đã thưởng !");
                Orvel::View::Manager::Load(GAME_SCENE_NAME, level);
            },
            "");
    } else {
        Orvel::View::Manager::Load(GAME_SCENE_NAME, level);
    }
    data.last_level_clicked = level;
    User::Save();
}

void LibraryItem::SetNomalizedcrollView()
{
    StartRoutine(coSetScrollRect());
    Engine::Log::InfoFormat("SET SetNomalizedcrollView {}", m_ID);
}

Engine::Routine LibraryItem::coSetScrollRect()
{
    co_await Engine::WaitSeconds{SCROLL_BACK_DELAY_SECONDS};
    Engine::Log::InfoFormat("SET SetNomalizedcrollView {}", m_ID);
    auto* library = GetObject().GetComponentInParent<LibraryController>();
    auto* rect = GetObject().GetComponent<Engine::RectTransform>();
    if (library && rect)
        library->SetNomalizedcrollView(*rect);
}

void LibraryItem::ShowPicture(Engine::Image& image, SpriteRef picture)
{
    m_Pictures.push_back({&image, std::move(picture), image.GetSprite(), image.GetColor()});
    if (m_InView)
        SetInView(true);
}

void LibraryItem::Start()
{
    m_ScrollView = GetObject().GetComponentInParent<Engine::ScrollRect>();
    const float distance = DistanceFromView();
    SetInView(distance <= SHOW_WITHIN_CARDS);
}

void LibraryItem::Update()
{
    const float distance = DistanceFromView();
    if (!m_InView && distance <= SHOW_WITHIN_CARDS)
        SetInView(true);
    else if (m_InView && distance > HIDE_BEYOND_CARDS)
        SetInView(false);
}

float LibraryItem::DistanceFromView() const
{
    Engine::ScrollRect* scroll = m_ScrollView.Get();
    auto* own = GetObject().GetComponent<Engine::RectTransform>();
    if (!scroll || !own)
        return 0;
    Engine::RectTransform* viewport = scroll->GetViewport();
    if (!viewport)
        viewport = scroll->GetObject().GetComponent<Engine::RectTransform>();
    if (!viewport)
        return 0;
    const Span card = WorldSpan(*own);
    const Span view = WorldSpan(*viewport);
    const float height = card.top - card.bottom;
    if (height <= 0)
        return 0;
    const float gap = std::max(card.bottom - view.top, view.bottom - card.top);
    return std::max(gap, 0.0f) / height;
}

void LibraryItem::SetInView(bool inView)
{
    const bool released = m_InView && !inView;
    m_InView = inView;
    SetActive(m_Card, inView);
    for (LazyPicture& lazy : m_Pictures) {
        Engine::Image* image = lazy.image.Get();
        if (!image)
            continue;
        if (inView && !lazy.missing) {
            if (std::shared_ptr<Engine::Sprite> sprite = lazy.picture.Load(GetRuntime())) {
                image->SetSprite(std::move(sprite));
                image->SetColor(PICTURE_COLOR);
            } else {
                lazy.missing = true;
            }
        } else if (!inView) {
            image->SetSprite(lazy.templateSprite);
            image->SetColor(lazy.templateColor);
        }
    }
    // Pictures that only the loader's cache still holds are freed at once, so
    // that scrolling through the library keeps only the cards in view decoded.
    if (released && !m_Pictures.empty())
        GetRuntime().GetResources().UnloadUnusedAssets();
}
