#pragma once
/// One entry of the library: a level's card, completed (its finished picture
/// and a check mark), current (its line drawing, the pens and the Play
/// badge) or locked (the template's own look), with its number, the progress
/// of an unfinished level as a percentage, and the special level's border and
/// video-advert icon. Tapping an open entry opens the game screen on its level,
/// through a rewarded advert for the special level while it is current.
///
/// The entry itself is a small record in the list's layout; its card (a copy
/// of m_CardTemplate, a LibraryCard) is built when the entry comes within one
/// card of the library's view and let go, with its pictures, when it is two
/// cards away. The card's references below are set while the card exists and
/// read empty otherwise. Pictures are decoded through the library, at most
/// one per frame, so opening and scrolling never stall on them.

#include <memory>
#include <optional>

#include "platform/engine/Component.h"
#include "platform/engine/Handle.h"
#include "screens/SpriteRef.h"

namespace Engine {
class Image;
class Label;
class Object;
class RectTransform;
class ScrollRect;
class Template;
} // namespace Engine

class LibraryController;

class LibraryItem : public Engine::Component {
public:
    /// Resource path of a level's line drawing, followed by the level number.
    static constexpr const char* LINE_PATH_PREFIX = "Lines/Line ";

    /// How the entry shows its level.
    enum class Look { Locked, Current, Completed };

    /// Completion mark on the card, shown on completed levels.
    Engine::Handle<Engine::Object> m_CompletedThumb;
    /// Current-level decoration (the pens and the Play badge).
    Engine::Handle<Engine::Object> m_Pens;
    /// The card's level number.
    Engine::Handle<Engine::Label> m_TextID;
    /// The card's picture: the finished picture once the level is completed.
    Engine::Handle<Engine::Image> m_Image;
    /// The current level's line drawing (an object with an image).
    Engine::Handle<Engine::Object> m_Hint;
    /// The special level's border.
    Engine::Handle<Engine::Object> m_BorderVip;
    /// The video-advert icon of the special level while it is current.
    Engine::Handle<Engine::Object> m_IconVideoAds;
    /// The progress badge; a label below it shows the percentage.
    Engine::Handle<Engine::RectTransform> m_ProgressHistory;
    /// The locked look, hidden once the level is open.
    Engine::Handle<Engine::Object> m_Lock;

    /// Level number of this entry (from 1).
    int m_ID = 0;
    /// The next tap goes through a rewarded advert.
    bool m_ShowRewardAds = false;
    /// The card copied while the entry is near the view; its root carries a LibraryCard.
    std::shared_ptr<const Engine::Template> m_CardTemplate;

    /// Prepares the entry for the level at index id (level id + 1), with the
    /// current level's number and the level's finished picture.
    void SetUp(int id, int currentLevel, SpriteRef sprite);
    /// Takes the level's saved progress for the badge, and scrolls the library
    /// back to this entry when it is the level tapped last.
    void SetUpHistory();
    /// The card's tap: opens the level unless it is locked.
    void OnButtonItem();
    /// Starts the scroll back to this entry (after 1 s of game time).
    void SetNomalizedcrollView();

    /// Finds the library and its scroll view, and builds the card if the entry is in view.
    void Start() override;
    /// Builds or lets go of the card as the entry comes near the view or leaves it.
    void Update() override;

    /// The look SetUp chose.
    Look GetLook() const { return m_Look; }
    /// The level is the special one.
    bool IsSpecial() const { return m_Special; }
    /// The badge's percentage (none: no badge; 0: a badge left hidden).
    std::optional<int> BadgePercent() const { return m_Percent; }
    /// The card is built (the entry is near the view).
    bool IsInView() const { return m_Card.Get() != nullptr; }
    /// The built card (what a tap presses), or nullptr.
    Engine::Object* Card() const { return m_Card.Get(); }
    /// Sets the card's picture (completed) or line drawing (current),
    /// decoding it; false when nothing needed decoding. The library calls it.
    bool ShowPictures();

private:
    Engine::Routine coSetScrollRect();
    /// Distance from the view in card heights: 0 inside it, or without a view.
    float DistanceFromView() const;
    void BuildCard();
    void ReleaseCard();
    /// Shows the level's state on the built card.
    void ApplyLook();

    Look m_Look = Look::Locked;
    bool m_Special = false;
    std::optional<int> m_Percent;
    SpriteRef m_Picture;
    SpriteRef m_LineDrawing;
    bool m_PicturesShown = false;
    bool m_PictureMissing = false;
    Engine::Handle<Engine::Object> m_Card;
    Engine::Handle<LibraryController> m_Library;
    Engine::Handle<Engine::ScrollRect> m_ScrollView;
};
