/*
 * Builds the library screen as one detached object tree and hands it to the scene once it is
 * complete. List entries come in two stages: BuildLibrary makes a template for the entries, and
 * each entry carries a shared template from which its card is built later. The builders only lay
 * out the widgets and store pointers to them in the controller and the card component, which work
 * through those pointers afterwards. Card parts that depend on a level's progress start inactive.
 * Levels are numbered from 1, in the folder names as well as in the picture list.
 */
#include "content/LibraryScene.h"

#include <filesystem>
#include <memory>

#include "content/GameScene.h"
#include "content/MoneyCounter.h"
#include "content/Pulse.h"
#include "content/ScreenKit.h"
#include "platform/engine/Resources.h"
#include "platform/engine/Runtime.h"
#include "platform/engine/Template.h"
#include "platform/ui/Button.h"
#include "platform/ui/GridLayoutGroup.h"
#include "platform/ui/Image.h"
#include "platform/ui/Label.h"
#include "platform/ui/Mask.h"
#include "platform/ui/RectTransform.h"
#include "platform/ui/ScrollRect.h"
#include "screens/LibraryCard.h"
#include "content/LevelCatalog.h"
#include "screens/LibraryController.h"
#include "screens/LibraryItem.h"

namespace Content {

namespace {

using namespace Kit;

constexpr float HEADER_HEIGHT = 136;
// Measured from the header's top edge to the title's middle, so the title sits 4 units below the
// header's own middle at 68.
constexpr float HEADER_CENTRE = 72;
/// Two columns of 4:5 cards, 24 apart, inside the side margins.
constexpr int COLUMNS = 2;
// Width divided by height: a cell 200 wide becomes 250 tall.
constexpr float CARD_ASPECT = 0.8f;
constexpr float CARD_GAP = 24;
/// The picture area inside a card: 12 in from the card's edges at the sides
/// and top; the rest below is the card's foot (its shadow takes the last 6).
constexpr float PICTURE_INSET = 12;
constexpr float PICTURE_FOOT = 51;
/// How much the finished picture shows through the paper behind the list.
constexpr float WASH_ALPHA = 0.15f;
/// The finished pictures are 680 x 760; the wash covers the screen's height.
constexpr Engine::Vec2 WASH_SIZE{CANVAS_HEIGHT * 680 / 760, CANVAS_HEIGHT};

// The arguments run left, bottom, right, top. The paper, both picture slots and the corners share
// this placement, so a change here keeps them aligned.
Placement PictureArea()
{
    return Stretched(PICTURE_INSET, PICTURE_FOOT, PICTURE_INSET, PICTURE_INSET);
}

/// An image over the picture area that shows a picture at its own aspect, clear until it has one.
Engine::Image& AddPictureSlot(Engine::Object& card, const char* name)
{
    Engine::Object& slot = AddUi(card, name, PictureArea());
    auto& image = slot.AddComponent<Engine::Image>();
    image.m_PreserveAspect = true;
    image.SetColor(Palette::CLEAR);
    // The slot lies over the card, whose button must still receive the tap.
    image.m_RaycastTarget = false;
    return image;
}

/// The entry: a cell of the list's grid; its card is built while it is near the view.
std::unique_ptr<Engine::Object> BuildLibraryItem(std::shared_ptr<const Engine::Template> card)
{
    // The entry gets no size of its own, because the grid it is placed in lays out its cells.
    auto root = std::make_unique<Engine::Object>(LIBRARY_ITEM_NAME);
    root->SetLayer(Engine::Layers::UI);
    root->AddComponent<Engine::RectTransform>();
    root->AddComponent<LibraryItem>().m_CardTemplate = std::move(card);
    return root;
}

std::unique_ptr<Engine::Object> BuildLibraryCard()
{
    auto root = std::make_unique<Engine::Object>(LIBRARY_CARD_NAME);
    root->SetLayer(Engine::Layers::UI);
    // The card has no parent while its template builds it, so AddUi cannot place it. The stretched
    // anchors and size are copied by hand, to make it fill whichever entry it is put into.
    Placement whole = Stretched();
    auto& rootRect = root->AddComponent<Engine::RectTransform>();
    rootRect.SetAnchorMin(whole.anchorMin);
    rootRect.SetAnchorMax(whole.anchorMax);
    rootRect.SetSizeDelta(whole.size);
    LibraryCard& card = root->AddComponent<LibraryCard>();
    AddArt(*root, "card", Palette::CARD, true);
    // The listener holds a handle instead of a pointer, and does nothing if the card is gone. The
    // entry is looked up at the time of the tap because the card has no parent yet when this runs.
    root->AddComponent<Engine::Button>().AddClickListener([self = Engine::Handle<LibraryCard>(&card)] {
        if (LibraryCard* live = self.Get())
            if (auto* item = live->GetObject().GetComponentInParent<LibraryItem>())
                item->OnButtonItem();
    });

    Engine::Object& paper = AddUi(*root, "Paper", PictureArea());
    AddArt(paper, "card-inner-paper", Palette::PAPER);
    Engine::Object& lock = AddUi(paper, "Lock", Centred({0, 0}, {96, 96}));
    AddArt(lock, "lock", Palette::INK.WithAlpha(0.6f));
    card.m_Lock = &lock;

    card.m_Image = &AddPictureSlot(*root, "Picture");
    // The line drawing has its own slot, apart from the finished picture, so that it can be
    // switched as a whole object through m_Hint.
    Engine::Image& line = AddPictureSlot(*root, "LineDrawing");
    card.m_Hint = &line.GetObject();
    line.GetObject().SetActive(false);
    AddArt(AddUi(*root, "Corners", PictureArea()), "picture-corners", Palette::CLEAR);

    Engine::Object& special = AddUi(*root, "SpecialBorder", Stretched());
    AddArt(special, "border-special", Palette::LILAC);
    // Hangs from the middle of the card's top edge and rises 2 units above it. As a child of the
    // border it appears and disappears with it.
    AddArt(AddUi(special, "Ribbon", {{0.5f, 1}, {0.5f, 1}, {0.5f, 1}, {0, 2}, {52, 76}}), "ribbon-special", Palette::LILAC);
    special.SetActive(false);
    card.m_BorderVip = &special;

    // Offsets count from the given corner, so negative values move the badge inwards from the top
    // right.
    Engine::Object& progress = AddUi(*root, "Progress", At({1, 1}, {-22, -22}, {88, 40}));
    AddArt(progress, "badge-leaf", Palette::LEAF);
    AddText(AddUi(progress, "Percent", Stretched(6, 2, 6, 0)), "0%", TextSize::SMALL, true);
    progress.SetActive(false);
    card.m_ProgressHistory = &RectOf(progress);

    Engine::Object& check = AddUi(*root, "Completed", At({1, 0}, {-16, 30}, {60, 60}));
    AddArt(check, "check", Palette::LEAF);
    check.SetActive(false);
    card.m_CompletedThumb = &check;

    // Groups the pens and the Play badge under one object. m_Pens points to this group, so
    // switching it also switches the Play badge.
    Engine::Object& current = AddUi(*root, "Current", Stretched());
    // The pens rest on the card's foot beside the Play badge, tips towards the drawing.
    AddArt(AddUi(current, "Pens", At({1, 0}, {-8, 12}, {56, 84})), "pens", Palette::SUN);
    Engine::Object& play = AddUi(current, "Play", At({0.5f, 0}, {0, 22}, {148, 70}));
    AddArt(play, "badge-play", Palette::SUN);
    AddText(AddUi(play, "Text", Stretched(8, 8, 8, 2)), "Play", 30, true);
    play.AddComponent<Pulse>();
    // Positive offsets from the top right corner push the icon out past the badge's edge. It has
    // its own switch, and stays hidden when the group is shown until it is activated too.
    Engine::Object& video = AddUi(play, "Video", At({1, 1}, {14, 14}, {48, 36}));
    AddArt(video, "video", Palette::CORAL);
    video.SetActive(false);
    card.m_IconVideoAds = &video;
    current.SetActive(false);
    card.m_Pens = &current;

    Engine::Object& number = AddUi(*root, "Number", At({0, 1}, {22, -22}, {48, 48}));
    AddArt(number, "badge-number", Palette::CARD);
    // The "1" is only a starting text; the card keeps the label to write its level number.
    card.m_TextID = &AddText(AddUi(number, "Text", Stretched()), "1", 24, true);
    return root;
}

void BuildLibrary(Engine::Scene& scene)
{
    Engine::Runtime& runtime = Engine::Runtime::Current();
    auto root = std::make_unique<Engine::Object>(LibraryController::LIBRARY_SCENE_NAME);
    LibraryController& library = root->AddComponent<LibraryController>();
    Engine::Object& canvas = AddScreenCanvas(*root);

    AddPaper(canvas);
    // At the full height of 1136 the wash is about 1016 wide, more than the 640 of the canvas, so
    // the picture runs off both sides instead of leaving gaps.
    Engine::Object& wash = AddUi(canvas, "Background", Centred({0, 0}, WASH_SIZE));
    auto& background = wash.AddComponent<Engine::Image>();
    background.SetColor(Palette::WHITE.WithAlpha(WASH_ALPHA));
    background.m_RaycastTarget = false;
    // No sprite is set here; the controller gets the image to fill in.
    library.m_BG = &background;

    Engine::Object& header = AddUi(canvas, "Header", {{0, 1}, {1, 1}, {0.5f, 1}, {0, 0}, {0, HEADER_HEIGHT}});
    Engine::Object& title = AddUi(header, "Title", {{0, 1}, {0, 1}, {0, 0.5f}, {MARGIN, -HEADER_CENTRE}, {360, 72}});
    AddText(title, "Pictures", TextSize::TITLE, true).SetAlignment(Engine::TextAnchor::MiddleLeft);
    AddMoneyCounter(header, {{1, 1}, {1, 1}, {1, 0.5f}, {-MARGIN, -HEADER_CENTRE + 3}, MONEY_COUNTER_SIZE});

    Engine::Object& list = AddUi(canvas, LIBRARY_LIST_NAME, Stretched(0, BannerStripHeight(), 0, HEADER_HEIGHT));
    auto& viewport = list.AddComponent<Engine::Image>();
    viewport.SetColor(Palette::CLEAR);
    // Clips cards that scroll beyond the list's edges, which would otherwise run over the header
    // and the banner strip. The image serves as the mask's shape and is not drawn.
    list.AddComponent<Engine::Mask>().m_ShowMaskGraphic = false;
    auto& scroll = list.AddComponent<Engine::ScrollRect>();
    scroll.m_Horizontal = false;
    // The controller receives the list's rectangle here, not the ScrollRect component.
    library.m_ScrollRect = &RectOf(list);

    // Pinned to the top edge with its pivot there and a height of 0. The grid then fits the height
    // to its children, so the content grows downwards: five levels need three rows.
    Engine::Object& content = AddUi(list, LIBRARY_CONTENT_NAME, {{0, 1}, {1, 1}, {0.5f, 1}, {0, 0}, {0, 0}});
    auto& grid = content.AddComponent<Engine::GridLayoutGroup>();
    grid.m_ColumnCount = COLUMNS;
    grid.m_CellAspect = CARD_ASPECT;
    grid.m_Spacing = {CARD_GAP, CARD_GAP};
    grid.m_Padding = {MARGIN, MARGIN, 12, MARGIN};
    grid.m_FitToChildren = true;
    scroll.SetContent(&RectOf(content));
    library.m_Content = &RectOf(content);

    auto card = std::make_shared<Engine::Template>(LIBRARY_CARD_NAME, &BuildLibraryCard);
    // The lambda keeps its own reference to the card template, so all entries share one template
    // and it outlives this function.
    library.m_LibraryItem = std::make_shared<Engine::Template>(LIBRARY_ITEM_NAME, [card] { return BuildLibraryItem(card); });
    const LevelCatalog& catalog = LevelCatalog::Of(runtime);
    const int levels = catalog.Count();
    library.m_LeftOut = catalog.LeftOut();
    // Filled in level order, so level N's picture is at index N - 1.
    library.m_LstSprites.reserve(static_cast<size_t>(levels));
    for (int level = 1; level <= levels; ++level)
        library.m_LstSprites.emplace_back(FinishedPicturePath(level));
    // Moving the root hands over ownership without relocating the objects, so the pointers stored
    // in the controller stay valid.
    scene.AddRoot(std::move(root));
}

} // namespace

// Levels 1, 2 and 4 give 2, since the gap ends the count. The error code overload makes an
// unreadable folder count as missing instead of throwing.
int CountBakedLevels(const Engine::Resources& resources)
{
    const std::filesystem::path levels = resources.AssetRoot() / "Levels";
    int count = 0;
    std::error_code error;
    while (std::filesystem::is_directory(levels / ("Level " + std::to_string(count + 1)), error))
        ++count;
    return count;
}

// Level 7 gives "Levels/Level 7/finished", without a file extension. The number is not checked.
std::string FinishedPicturePath(int level)
{
    return LEVEL_FOLDER_PREFIX + std::to_string(level) + FINISHED_PICTURE;
}

void RegisterLibraryScene(Engine::Runtime& runtime)
{
    runtime.Scenes().RegisterScene(LibraryController::LIBRARY_SCENE_NAME, &BuildLibrary);
}

} // namespace Content
