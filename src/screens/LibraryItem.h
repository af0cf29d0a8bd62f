#pragma once
/// One entry of the library: a level's card, completed (its finished picture
/// and a check mark), current (its line drawing, the pens and the Play
/// badge) or locked (the template's own look), with its number, the progress
/// of an unfinished level as a percentage, and the special level's border and
/// video-advert icon. Tapping an open entry opens the game screen on its level,
/// through a rewarded advert for the special level while it is current.
///
/// Pictures are decoded only while the entry is near the library's view: the
/// card's content is shown and its pictures set when the entry comes within
/// one card of the view, and hidden and released when it is two cards away.

#include <memory>
#include <vector>

#include "platform/engine/Component.h"
#include "platform/engine/Handle.h"
#include "platform/engine/Math.h"
#include "screens/SpriteRef.h"

namespace Engine {
class Image;
class Label;
class Object;
class RectTransform;
class ScrollRect;
struct Sprite;
} // namespace Engine

class LibraryItem : public Engine::Component {
public:
    /// Resource path of a level's line drawing, followed by the level number.
    static constexpr const char* LINE_PATH_PREFIX = "Lines/Line ";

    /// Completion mark, shown on completed levels. Hidden in the template.
    Engine::Handle<Engine::Object> m_CompletedThumb;
    /// Current-level decoration (the pens and the Play badge). Hidden in the template.
    Engine::Handle<Engine::Object> m_Pens;
    /// Shows the level number.
    Engine::Handle<Engine::Label> m_TextID;
    /// The entry's picture: the finished picture once completed, else what the template shows.
    Engine::Handle<Engine::Image> m_Image;
    /// The line drawing of the current level (an object with an image). Hidden in the template.
    Engine::Handle<Engine::Object> m_Hint;
    /// The special level's border. Hidden in the template.
    Engine::Handle<Engine::Object> m_BorderVip;
    /// The video-advert icon. Hidden in the template.
    Engine::Handle<Engine::Object> m_IconVideoAds;
    /// The progress badge; a label below it shows the percentage. Hidden in the template.
    Engine::Handle<Engine::RectTransform> m_ProgressHistory;
    /// The locked look (the lock on its plate): hidden once the level is open.
    Engine::Handle<Engine::Object> m_Lock;
    /// Everything the entry draws; shown only while the entry is near the view.
    Engine::Handle<Engine::Object> m_Card;

    /// Level number of this entry (from 1).
    int m_ID = 0;
    /// The next tap goes through a rewarded advert.
    bool m_ShowRewardAds = false;

    /// Prepares the entry for the level at index id (level id + 1), with the
    /// current level's number and the level's finished picture.
    void SetUp(int id, int currentLevel, SpriteRef sprite);
    /// Shows the level's saved progress, and scrolls the library back to this
    /// entry when it is the level tapped last.
    void SetUpHistory();
    /// The card's tap: opens the level unless it is locked.
    void OnButtonItem();
    /// Starts the scroll back to this entry (after 1 s of game time).
    void SetNomalizedcrollView();

    /// Finds the scroll view it sits in and shows the card if it is in view.
    void Start() override;
    /// Shows or hides the card as it comes near the view or leaves it.
    void Update() override;

    /// The card is shown (near the view) and its pictures are set.
    bool IsInView() const { return m_InView; }

private:
    /// A picture that the entry sets on an image while it is in view, and the
    /// template's look that it puts back after.
    struct LazyPicture {
        Engine::Handle<Engine::Image> image;
        SpriteRef picture;
        std::shared_ptr<Engine::Sprite> templateSprite;
        Engine::Color templateColor;
        /// The picture's file was looked for and is missing.
        bool missing = false;
    };

    Engine::Routine coSetScrollRect();
    void ShowPicture(Engine::Image& image, SpriteRef picture);
    /// Distance from the view in card heights: 0 inside it; -1 without a view.
    float DistanceFromView() const;
    void SetInView(bool inView);

    std::vector<LazyPicture> m_Pictures;
    Engine::Handle<Engine::ScrollRect> m_ScrollView;
    /// Decided on the first frame, once the list has been laid out.
    bool m_InView = false;
};
