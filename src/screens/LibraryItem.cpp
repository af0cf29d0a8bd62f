/*
 * Keeps one level's state for the whole visit but holds a visible card only near the view. SetUp
 * derives the look, pictures and progress, and ApplyLook copies that state onto each newly built
 * card, so nothing is lost when a card goes. Update measures the distance from the view and calls
 * BuildCard or ReleaseCard. A new card queues its entry with the library, which calls ShowPictures
 * when its turn comes; without a library the picture is loaded at once.
 */
#include "screens/LibraryItem.h"

#include <algorithm>
#include <string>

#include <fmt/format.h>
#include <fmt/ranges.h>

#include "data/User.h"
#include "framework/view/Manager.h"
#include "platform/engine/Log.h"
#include "platform/engine/Object.h"
#include "platform/engine/Runtime.h"
#include "platform/engine/Template.h"
#include "platform/ui/Image.h"
#include "platform/ui/Label.h"
#include "platform/ui/RectTransform.h"
#include "platform/ui/ScrollRect.h"
#include "screens/LibraryCard.h"
#include "screens/LibraryController.h"
#include "services/MaxManager.h"

namespace {

/// The game screen's scene, which a tap opens with the level number as its data.
constexpr const char* GAME_SCENE_NAME = "Game";
/// Game time before the library scrolls back to the level tapped last.
constexpr float SCROLL_BACK_DELAY_SECONDS = 1;
/// An entry builds its card within this many card heights of the view, and
/// lets it go beyond twice as many, so that a card does not blink at the edge.
constexpr float BUILD_WITHIN_CARDS = 1;
constexpr float RELEASE_BEYOND_CARDS = 2;

constexpr Engine::Color PICTURE_COLOR{1, 1, 1, 1};

void Show(const Engine::Handle<Engine::Object>& object, bool shown)
{
    if (Engine::Object* target = object.Get())
        target->SetActive(shown);
}

Engine::Image* ImageOf(const Engine::Handle<Engine::Object>& object)
{
    return object ? object->GetComponent<Engine::Image>() : nullptr;
}

/// The vertical span of a rectangle in world space.
struct Span {
    float bottom = 0;
    float top = 0;
};

Span WorldSpan(const Engine::RectTransform& rect)
{
    const auto corners = rect.GetWorldCorners();
    // Starting from a real corner keeps a stray 0 out of the span; taking the minimum and maximum
    // makes the order of the corners irrelevant.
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
    // Looks the progress up by m_ID, so the number has to be set first.
    SetUpHistory();

    const UserData& data = User::data();
    m_Special = m_ID == data.current_special_level;
    // With current level 5, level 4 is completed, 5 is current and 6 is locked.
    if (m_ID < currentLevel) {
        m_Look = Look::Completed;
        m_Picture = std::move(sprite);
    } else if (m_ID == currentLevel) {
        m_Look = Look::Current;
        SpriteRef line(LINE_PATH_PREFIX + std::to_string(m_ID));
        if (line.Exists(GetRuntime()))
            m_LineDrawing = std::move(line);
        else
            Engine::Log::ErrorFormat("line drawing {} is missing; the card keeps its own picture", line.Path());
        if (m_Special)
            m_ShowRewardAds = true;
    } else {
        m_Look = Look::Locked;
    }
    ApplyLook();
}

void LibraryItem::SetUpHistory()
{
    const UserData& data = User::data();
    // A total below 1 or no saved pieces leaves m_Percent empty, which also keeps the division
    // below away from zero.
    const int total = data.TotalItem(m_ID);
    const PieceList placed = data.GetCurrentPiecesCompleted(m_ID);
    if (total >= 1 && placed) {
        // Single precision, truncated toward zero, as the badge has always counted.
        const float share = static_cast<float>(placed->size()) / static_cast<float>(total) * 100.0f;
        // For example, 199 of 200 pieces give 99.5 and the badge reads 99%, not 100%.
        m_Percent = static_cast<int>(share);
        Engine::Log::InfoFormat("itemCompleted = [{}] tp  {}", fmt::join(*placed, ", "), *m_Percent);
        ApplyLook();
    }
    if (m_ID == data.last_level_clicked)
        SetNomalizedcrollView();
}

void LibraryItem::ApplyLook()
{
    // Without a card the state just stays in the fields; BuildCard calls this again once there is
    // something to show it on.
    if (!m_Card)
        return;
    if (Engine::Label* text = m_TextID.Get())
        text->SetText(std::to_string(m_ID));
    // Locked has no branch: it relies on the card being a fresh copy that still has the template's
    // look.
    if (m_Look == Look::Completed) {
        Show(m_CompletedThumb, true);
        Show(m_Lock, false);
        Show(m_BorderVip, m_Special);
    } else if (m_Look == Look::Current) {
        Show(m_Pens, true);
        Show(m_Lock, false);
        Show(m_Hint, true);
        Show(m_IconVideoAds, m_Special);
        Show(m_BorderVip, m_Special);
    }
    if (Engine::RectTransform* badge = m_ProgressHistory.Get(); badge && m_Percent) {
        badge->GetObject().SetActive(*m_Percent > 0);
        if (auto* label = badge->GetObject().GetComponentInChildren<Engine::Label>(true))
            label->SetText(fmt::format("{}%", *m_Percent));
    }
}

void LibraryItem::OnButtonItem()
{
    UserData& data = User::data();
    // Compares with the record as it is at the tap, not with the level given to SetUp. A locked
    // level returns before anything is loaded or saved.
    if (data.current_normal_level < m_ID)
        return;
    const int level = m_ID;
    if (m_ShowRewardAds) {
        // Cleared before the advert is requested, so a further tap on this entry takes the direct
        // branch.
        m_ShowRewardAds = false;
        // The callback captures the level number by value and not the entry, so it does not depend
        // on the entry still existing when it runs.
        MaxManager::ShowRewardAds(
            [level](bool) {
                Engine::Log::Info("Đã thưởng !");
                Orvel::View::Manager::Load(GAME_SCENE_NAME, level);
            },
            "");
    } else {
        Orvel::View::Manager::Load(GAME_SCENE_NAME, level);
    }
    // SetUpHistory compares this number on the next visit to choose the entry to scroll back to.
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
    // Searched for through the parents instead of read from m_Library, so the routine does not
    // depend on Start having run.
    auto* library = GetObject().GetComponentInParent<LibraryController>();
    auto* rect = GetObject().GetComponent<Engine::RectTransform>();
    if (library && rect)
        library->SetNomalizedcrollView(*rect);
}

void LibraryItem::Start()
{
    m_Library = GetObject().GetComponentInParent<LibraryController>();
    m_ScrollView = GetObject().GetComponentInParent<Engine::ScrollRect>();
    if (DistanceFromView() <= BUILD_WITHIN_CARDS)
        BuildCard();
}

void LibraryItem::Update()
{
    // Between one and two card heights neither branch applies, so the entry keeps whatever it has:
    // at 1.5 a built card stays and an absent one is not built.
    const float distance = DistanceFromView();
    if (!m_Card && distance <= BUILD_WITHIN_CARDS)
        BuildCard();
    else if (m_Card && distance > RELEASE_BEYOND_CARDS)
        ReleaseCard();
}

float LibraryItem::DistanceFromView() const
{
    // Each missing piece, and a card without height, gives 0, which counts as in view: the card is
    // then built and not released.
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
    // At most one of the two differences is positive, and both are negative on overlap. With a
    // view from 0 to 1000 and a card from -300 to -100, the gap is 100 and the result 100 / 200 =
    // 0.5, near enough to build.
    const float gap = std::max(card.bottom - view.top, view.bottom - card.top);
    return std::max(gap, 0.0f) / height;
}

void LibraryItem::BuildCard()
{
    if (!m_CardTemplate)
        return;
    Engine::Object& card = GetRuntime().Instantiate(*m_CardTemplate, &GetObject());
    m_Card = &card;
    if (const LibraryCard* parts = card.GetComponent<LibraryCard>()) {
        m_CompletedThumb = parts->m_CompletedThumb;
        m_Pens = parts->m_Pens;
        m_TextID = parts->m_TextID;
        m_Image = parts->m_Image;
        m_Hint = parts->m_Hint;
        m_BorderVip = parts->m_BorderVip;
        m_IconVideoAds = parts->m_IconVideoAds;
        m_ProgressHistory = parts->m_ProgressHistory;
        m_Lock = parts->m_Lock;
    }
    ApplyLook();
    // Has to be reset before ShowPictures can run, which would otherwise return at once and leave
    // the new card without its picture.
    m_PicturesShown = false;
    if (LibraryController* library = m_Library.Get())
        library->RequestPictures(*this);
    else
        ShowPictures();
}

bool LibraryItem::ShowPictures()
{
    // An entry can wait in the queue twice, or lose its card while waiting; such a turn returns
    // false and the library goes on to the next entry in the same frame.
    if (!m_Card || m_PicturesShown)
        return false;
    m_PicturesShown = true;
    // A locked entry gets no image here, so its turn costs no decoding.
    Engine::Image* image = m_Look == Look::Completed ? m_Image.Get() : m_Look == Look::Current ? ImageOf(m_Hint) : nullptr;
    const SpriteRef& picture = m_Look == Look::Completed ? m_Picture : m_LineDrawing;
    if (!image || !picture.IsSet() || m_PictureMissing)
        return false;
    if (std::shared_ptr<Engine::Sprite> sprite = picture.Load(GetRuntime())) {
        image->SetSprite(std::move(sprite));
        image->SetColor(PICTURE_COLOR);
    } else {
        // Reported once by the loader; the card keeps the template's look from now on.
        m_PictureMissing = true;
    }
    // True even after a failed load: the attempt uses up this frame's turn.
    return true;
}

void LibraryItem::ReleaseCard()
{
    // Read before the flag is reset below; a card released before its turn in the queue skips the
    // unloading.
    const bool hadPictures = m_PicturesShown;
    // Let go of the pictures now: the card's memory goes only at the end of the frame.
    if (Engine::Image* image = m_Image.Get())
        image->SetSprite(nullptr);
    if (Engine::Image* line = ImageOf(m_Hint))
        line->SetSprite(nullptr);
    if (Engine::Object* card = m_Card.Get())
        card->Destroy();
    // Emptied by hand because the object lives until the end of the frame; Update can then build a
    // new card when the entry comes back.
    m_Card = nullptr;
    m_PicturesShown = false;
    // Pictures that only the loader's cache still holds are freed at once, so
    // that scrolling through the library keeps only the cards in view decoded.
    if (hadPictures)
        GetRuntime().GetResources().UnloadUnusedAssets();
}
