#pragma once
/// The library, the hub of the game: one entry per level in a vertically
/// scrolling list, in level order, rebuilt from the player record on every
/// visit. Completed levels show their finished picture, the current level its
/// line drawing, later levels are locked; the list scrolls back to the entry
/// tapped last. The back key asks whether to quit the game.

#include <any>
#include <deque>
#include <memory>
#include <string>
#include <vector>

#include "framework/view/Controller.h"
#include "platform/engine/Handle.h"
#include "screens/SpriteRef.h"

namespace Engine {
class Image;
class RectTransform;
class Template;
} // namespace Engine

class LibraryItem;

class LibraryController : public Orvel::View::Controller {
public:
    /// The library's scene.
    static constexpr const char* LIBRARY_SCENE_NAME = "LibraryNew";
    /// The question the back key asks while the library is the only screen, and its title.
    static constexpr const char* QUIT_QUESTION = "Quit the game?";
    static constexpr const char* QUIT_TITLE = "Time for a break?";
    /// The number the library makes the special level on every visit.
    static constexpr int SPECIAL_LEVEL = 3;
    /// Game time the scroll back to an entry takes.
    static constexpr float SCROLL_SECONDS = 0.5f;

    /// Content of the scroll view; entries are made as its children and its layout places them.
    Engine::Handle<Engine::RectTransform> m_Content;
    /// Template copied once per level; its root carries a LibraryItem.
    std::shared_ptr<const Engine::Template> m_LibraryItem;
    /// The finished picture of each level (index: level number − 1); its length is the number of levels.
    std::vector<SpriteRef> m_LstSprites;
    /// Background image of the screen.
    Engine::Handle<Engine::Image> m_BG;
    /// The object that holds the scroll view.
    Engine::Handle<Engine::RectTransform> m_ScrollRect;
    /// Number of entries made.
    int m_LevelTotal = 0;
    /// The level shown as current: the record's current level, at most the number of levels.
    int m_CurrentLevel = 0;
    /// Levels whose baked files cannot be played, in ascending order: they get
    /// no entry, and a current level among them passes to the next one.
    std::vector<int> m_LeftOut;

    /// "LibraryNew".
    std::string SceneName() const override { return LIBRARY_SCENE_NAME; }
    /// Ignores the data and builds the list.
    void OnActive(const std::any& data) override;
    /// The fade-in has ended: notes in the log file that the library takes input.
    void OnShown() override;
    /// Asks "Quit the game?" with Yes and No; Yes ends the program.
    void OnKeyBack() override;

    /// Builds the list from the player record.
    void SetUp();
    /// Queues an entry whose card wants its picture; Update decodes one a frame.
    void RequestPictures(LibraryItem& item);
    /// Shows the pictures of the next waiting entry (decoding at most one
    /// picture), from the library's second frame on.
    void Update() override;

    /// Scrolls the list, over SCROLL_SECONDS, so that the entry of that
    /// rectangle (a child of the content) sits in the middle of the view, or
    /// as near it as the list's ends allow.
    void SetNomalizedcrollView(Engine::RectTransform& rect);

private:
    bool IsLeftOut(int level) const;

    std::deque<Engine::Handle<LibraryItem>> m_PictureQueue;
    bool m_FirstFrameDrawn = false;
};
