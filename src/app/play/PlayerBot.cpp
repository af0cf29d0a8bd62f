/*
 * Plays the game from a frame hook: on each frame it reads what the screen shows, brings its own
 * account up to date, and then either continues the gesture under way or, once its think time is
 * over, chooses the next step. Observing comes before deciding, so a choice rests on the current
 * visit and claim state. Buttons, cards and pieces are touched only after standing still since the
 * previous frame. The play ends in the library once enough levels are done, where the ledger is
 * compared with the stored record, or earlier when no progress is made for too long.
 */
#include "app/play/PlayerBot.h"

#include <algorithm>
#include <chrono>
#include <cmath>
#include <cstdio>
#include <fstream>
#include <unistd.h>

#include "app/play/StoredRecord.h"
#include "content/CompletedScene.h"
#include "content/PopupScene.h"
#include "gameplay/Hint.h"
#include "platform/ads/TestAdvertCard.h"
#include "platform/engine/Log.h"
#include "platform/engine/Runtime.h"
#include "screens/LibraryController.h"

namespace App {

namespace {

using Engine::Rect;
using Engine::Vec2;

/// Chances of the bot's own moves.
constexpr double WRONG_DROP_CHANCE = 0.07;
constexpr double HINT_VISIT_CHANCE = 0.35;
constexpr double DOUBLED_CLAIM_CHANCE = 0.3;
constexpr double NOISE_CHANCE = 0.15;
/// Seconds the bot waits for the rewarded advert after the advert claim before it takes the plain one.
constexpr double AD_ANSWER_SECONDS = 10;
/// A hint is asked for at most this many times a visit (an advert may come first).
constexpr int MAX_HINT_TAPS = 3;
/// Seconds a player looks at the library before tapping: it scrolls back to
/// the level tapped last one second after it opens, for half a second.
constexpr double LIBRARY_LOOK_SECONDS = 1.7;
/// A hand moves this fast across the screen, in screen heights per second.
constexpr double SLOWEST_DRAG = 0.7;
constexpr double FASTEST_DRAG = 1.3;
/// A piece is let go within this many board units of where it sits on its place (it snaps at 0.5).
constexpr float DROP_SCATTER_UNITS = 0.2f;
/// A wrong drop lands at least this far from the piece's place.
constexpr float WRONG_DROP_UNITS = 1.5f;
/// A dragged piece's path heads up until it is this far above the item list.
constexpr float RISE_PAST_LIST_PIXELS = 24;
/// A swipe moves a list by at most this share of its view.
constexpr float SWIPE_SHARE = 0.6f;
/// The shortest swipe the bot makes, well past the event system's drag threshold.
constexpr float MIN_SWIPE_PIXELS = 60;
/// A rectangle that moved less than this between two frames stands still.
constexpr float STEADY_PIXELS = 0.5f;
constexpr const char* NEXT_BUTTON = "Next Button";
constexpr const char* BACK_BUTTON = "Back Button";
constexpr const char* HINT_BUTTON = "Hint Button";

double WallSeconds()
{
    return std::chrono::duration<double>(std::chrono::steady_clock::now().time_since_epoch()).count();
}

/// The process's resident memory in MiB, from /proc/self/statm.
double ResidentMebibytes()
{
    std::ifstream statm("/proc/self/statm");
    long long size = 0;
    long long resident = 0;
    if (!(statm >> size >> resident))
        return 0;
    // The second number in statm counts pages, not bytes: 25600 pages of 4096 bytes give 100 MiB.
    // An unreadable file gives 0.
    return static_cast<double>(resident) * static_cast<double>(sysconf(_SC_PAGESIZE)) / (1024.0 * 1024.0);
}

bool SameRect(const Rect& a, const Rect& b)
{
    return std::abs(a.x - b.x) < STEADY_PIXELS && std::abs(a.y - b.y) < STEADY_PIXELS && std::abs(a.width - b.width) < STEADY_PIXELS
        && std::abs(a.height - b.height) < STEADY_PIXELS;
}

std::string Where(Vec2 point)
{
    char text[48];
    std::snprintf(text, sizeof text, "(%ld, %ld)", std::lround(point.x), std::lround(point.y));
    return text;
}

float Distance(Vec2 a, Vec2 b)
{
    return std::hypot(a.x - b.x, a.y - b.y);
}

} // namespace

// The ledger takes its starting point from the store file here, before the first frame is played;
// a record that cannot be read counts as a fresh one. The initialisers read m_Options because
// options has already been moved from.
PlayerBot::PlayerBot(Engine::Runtime& runtime, PlayerBotOptions options)
    : m_Runtime(runtime)
    , m_Options(std::move(options))
    , m_Random(m_Options.seed)
    , m_Ledger(ReadStoredRecord(m_Options.storeFile).record.value_or(UserData{}))
{
    m_WallStart = WallSeconds();
    m_FrameHook = m_Runtime.AddFrameHook(Engine::FramePass::Render, [this] { OnFrame(); });
}

PlayerBot::~PlayerBot()
{
    // The hook's function holds this object's address, so it must be gone before the object is.
    m_Runtime.RemoveFrameHook(m_FrameHook);
}

double PlayerBot::Uniform(double low, double high)
{
    return std::uniform_real_distribution<double>(low, high)(m_Random);
}

bool PlayerBot::Chance(double probability)
{
    return Uniform(0, 1) < probability;
}

// Runs one step of the bot. A running gesture shuts out new decisions, and the think time counts
// from the frame that queued its release, not from its start.
void PlayerBot::OnFrame()
{
    if (m_Finished)
        return;
    m_Now = m_Runtime.GetTime().RealTimePrecise();
    if (m_Counts.frames++ == 0) {
        m_StartedAt = m_Now;
        m_LastProgress = m_Now;
    }
    ScreenReading reading = ReadScreen(m_Runtime);
    Observe(reading);
    if (!m_Finished) {
        if (m_Gesture) {
            if (!m_Gesture->Feed(m_Runtime.GetInput(), m_Now - m_GestureStart)) {
                m_Gesture.reset();
                m_ThinkUntil = m_Now + m_ThinkAfterGesture;
            }
        } else if (m_Now >= m_ThinkUntil) {
            Decide(reading);
        }
    }
    if (!m_Finished && m_Now - m_LastProgress > STUCK_SECONDS)
        Fail("stuck on " + (m_Screen.empty() ? std::string("no screen") : m_Screen) + " for " + std::to_string(static_cast<int>(STUCK_SECONDS))
             + " s, waiting for " + m_Waiting);
    // Stored last, so that during Decide m_Previous still holds the frame before; otherwise Steady
    // would compare a reading with itself.
    m_Previous = std::move(reading);
}

// Compares the reading with what was remembered from earlier frames and passes the changes to the
// ledger. It also runs while a gesture is under way, so effects that show in the middle of one are
// not missed.
void PlayerBot::Observe(const ScreenReading& reading)
{
    const bool advert = reading.screen == ADVERT_SCREEN;
    if (advert && !m_InAdvert)
        ++m_Counts.adverts;
    // Remembering the last state makes an advert count once, on the frame it appears, however many
    // frames it stays.
    m_InAdvert = advert;
    // The advert claim answers with the rewarded advert, or with a popup when none is ready.
    if (advert || reading.popup)
        m_AdClaimAnswered = true;

    if (reading.screen != m_Screen) {
        m_Screen = reading.screen;
        Engine::Log::Detail("autoplay: the screen in front is " + (m_Screen.empty() ? std::string("none") : m_Screen));
        if (reading.library) {
            if (m_Visit && !m_Visit->completed)
                m_Ledger.LevelLeft(m_Visit->level, m_Visit->placed, m_Visit->total);
            // Coming back to the library ends the visit. An unfinished one has just been entered
            // in the ledger with its last seen piece count; a completed one was entered when its
            // picture became complete.
            m_Visit.reset();
            m_LibrarySince = m_Now;
            m_LibraryTarget.reset();
        }
    }
    if (reading.library && !reading.busy) {
        std::vector<int> levels;
        int current = 0;
        for (const CardReading& card : reading.library->cards) {
            levels.push_back(card.level);
            if (card.look == "current")
                current = card.level;
        }
        if (current > 0)
            m_Ledger.LibraryShows(current, levels);
    }
    // A visit begins with the first settled frame that shows a board. Its level is read from the
    // game and not from m_LibraryTarget, so a noise tap that opens another card is still recorded
    // correctly.
    if (reading.game && !reading.busy && reading.game->hasBoard && !m_Visit) {
        m_Visit.emplace();
        m_Visit->level = reading.game->level;
        if (m_LibrarySince >= 0)
            m_Ledger.LevelTapped(m_Visit->level);
        // Clears the mark that the library was in front, so a later board counts as tapped only if
        // the library has come up again in between.
        m_LibrarySince = -1;
        Progress();
    }
    if (reading.game && m_Visit)
        ObserveGame(*reading.game);
    if (reading.completed)
        ObserveCompleted(*reading.completed);
}

void PlayerBot::ObserveGame(const GameReading& game)
{
    Visit& visit = *m_Visit;
    // Readings of another level must not change this visit's counts.
    if (!game.hasBoard || game.level != visit.level)
        return;
    visit.total = game.total;
    visit.placed = game.placed;
    // The hint is planned once per visit, as soon as the total is known. With 20 pieces the hint
    // falls due after 0 to 19 placed ones; a total of 0 is kept out because the range 0 to -1 is
    // invalid.
    if (!visit.hintPlanned && game.total > 0) {
        visit.hintPlanned = true;
        if (Chance(HINT_VISIT_CHANCE))
            visit.hintAfter = std::uniform_int_distribution<int>(0, game.total - 1)(m_Random);
    }
    // Counts the difference, since several pieces may settle between two readings: going from 3 to
    // 5 adds 2. A lower number changes nothing.
    if (game.placedThisVisit > visit.placedThisVisit) {
        m_Counts.pieces += game.placedThisVisit - visit.placedThisVisit;
        visit.placedThisVisit = game.placedThisVisit;
        Progress();
    }
    if (game.handShown && !visit.handShown)
        ++m_Counts.hints;
    visit.handShown = game.handShown;
    visit.handSeen = visit.handSeen || game.handShown;
    // The visit's own flag lets this run once per visit, though the game goes on reporting
    // completion on later frames.
    if (game.completed && !visit.completed) {
        visit.completed = true;
        // The completed screen that follows offers this level's reward: one claim,
        // whatever adverts or popups come in front of it meanwhile.
        m_ClaimPlan = Claim::Undecided;
        m_ClaimTapped = Claim::Undecided;
        m_AdClaimTried = false;
        m_Claimed = false;
        m_Ledger.LevelCompleted(visit.level, visit.total);
        ++m_Counts.levels;
        Progress();
        Engine::Log::InfoFormat("autoplay: {} levels done (level {}, {} pieces); resident memory {:.1f} MiB", m_Counts.levels, visit.level,
                                visit.total, ResidentMebibytes());
    }
}

void PlayerBot::ObserveCompleted(const CompletedReading& completed)
{
    // The last positive offer is kept, so the amount is still known if the reading that shows the
    // claim no longer carries it.
    if (completed.reward > 0)
        m_OfferedReward = completed.reward;
    if (completed.claimed && !m_Claimed) {
        m_Claimed = true;
        // The amount follows the button tapped last, not the plan: an offer of 50 adds 100 after
        // the advert claim, but 50 if the plain claim was tapped in the end.
        m_Ledger.Claimed(m_ClaimTapped == Claim::Doubled ? 2 * m_OfferedReward : m_OfferedReward);
        Progress();
    }
}

// Chooses at most one gesture for this frame. The order matters: an advert, the debugger and a
// popup are dealt with before the screen that the same reading may also describe. Where nothing
// can be done yet, the reason goes to Wait and the next frame tries again.
void PlayerBot::Decide(const ScreenReading& reading)
{
    if (reading.screen.empty() || reading.busy) {
        Wait("a fade or a screen transition");
        return;
    }
    if (reading.screen == ADVERT_SCREEN) {
        if (reading.advert->secondsLeft > 0)
            Wait("the advert's countdown");
        else if (!TapNamed(reading, Ads::TestAdvertCard::CLOSE_BUTTON_NAME))
            Wait("the advert's close button");
        return;
    }
    if (reading.screen == DEBUGGER_SCREEN) {
        if (!TapNamed(reading, Ads::TestAdvertCard::CLOSE_BUTTON_NAME))
            Wait("the mediation debugger's close button");
        return;
    }
    if (reading.popup)
        DecidePopup(reading);
    else if (reading.library)
        DecideLibrary(reading);
    else if (reading.game)
        DecideGame(reading);
    else if (reading.completed)
        DecideCompleted(reading);
    else
        Wait("a screen to play on");
}

void PlayerBot::DecidePopup(const ScreenReading& reading)
{
    // The bot never quits: the quit question comes from its noise.
    if (reading.popup->text == LibraryController::QUIT_QUESTION && TapNamed(reading, Content::POPUP_NO_BUTTON_NAME))
        return;
    // OK is tried first, and No only if OK is missing or still moving. The short circuit keeps a
    // second tap from replacing the first.
    if (TapNamed(reading, Content::POPUP_OK_BUTTON_NAME) || TapNamed(reading, Content::POPUP_NO_BUTTON_NAME))
        return;
    Wait("the popup's buttons");
}

void PlayerBot::DecideLibrary(const ScreenReading& reading)
{
    // The count rises as soon as a picture is complete, yet the play ends only here, so the bot
    // first returns to the library before the record is compared.
    if (m_Counts.levels >= m_Options.levels) {
        Finish();
        return;
    }
    if (m_Now - m_LibrarySince < LIBRARY_LOOK_SECONDS) {
        Wait("the library to scroll back");
        return;
    }
    if (MaybeNoise(reading))
        return;
    const LibraryReading& library = *reading.library;
    // The target is kept across swipes until the library is entered anew or its card disappears. A
    // fresh random choice on each call could send the list back and forth.
    if (!m_LibraryTarget) {
        int last = 0;
        int current = 0;
        std::vector<int> open;
        for (const CardReading& card : library.cards) {
            last = std::max(last, card.level);
            if (card.look == "current")
                current = card.level;
            if (card.look != "locked")
                open.push_back(card.level);
        }
        // Past this point at least one card is not locked, the current one, so open cannot be
        // empty and open.size() - 1 below cannot wrap round.
        if (current == 0) {
            Wait("the library to show the current level");
            return;
        }
        // Every level completed: the player goes back to pictures of their choice.
        if (m_Ledger.CurrentLevel() > last)
            m_LibraryTarget = open[std::uniform_int_distribution<size_t>(0, open.size() - 1)(m_Random)];
        else
            m_LibraryTarget = current;
    }
    const auto card = std::find_if(library.cards.begin(), library.cards.end(), [&](const CardReading& c) { return c.level == *m_LibraryTarget; });
    if (card == library.cards.end()) {
        m_LibraryTarget.reset();
        Wait("the level's card");
        return;
    }
    if (card->inView) {
        // A press on a list that still scrolls could meet a neighbouring card, so the card must
        // have kept its place since the last frame and be tappable now.
        if (Steady("Level " + std::to_string(card->level), card->rect) && reading.Tap("Level " + std::to_string(card->level)))
            TapIn(card->rect, "Level " + std::to_string(card->level));
        else
            Wait("the library's list to stand still");
        return;
    }
    // Screen y grows upward, so a card below the view gives a positive distance and an upward
    // swipe. In a list 1000 high with its centre at 500, a card at -900 needs 1400, which is cut
    // to 600; the next decisions swipe again until the card is in view.
    const float needed = library.list.Center().y - card->rect.Center().y;
    float distance = std::clamp(needed, -SWIPE_SHARE * library.list.height, SWIPE_SHARE * library.list.height);
    if (std::abs(distance) < MIN_SWIPE_PIXELS)
        distance = std::copysign(MIN_SWIPE_PIXELS, distance);
    // Starting half the distance back centres the swipe on the list: a swipe of 600 round 500 runs
    // from 200 to 800 and stays inside the view.
    const Vec2 grab{library.list.Center().x + static_cast<float>(Uniform(-0.2, 0.2)) * library.list.width, library.list.Center().y - distance / 2};
    Swipe(grab, 1, distance);
}

void PlayerBot::DecideGame(const ScreenReading& reading)
{
    const GameReading& game = *reading.game;
    if (!game.hasBoard) {
        // The level cannot be played: a player goes back to the library.
        if (!TapNamed(reading, BACK_BUTTON))
            Wait("the game screen's back button");
        return;
    }
    if (!m_Visit) {
        Wait("the game screen to open");
        return;
    }
    // Next is looked for before completion is tested, because the branch for a completed picture
    // only waits and would keep the button from being pressed.
    if (reading.Tap(NEXT_BUTTON)) {
        if (TapNamed(reading, NEXT_BUTTON))
            m_Ledger.NextPressed(m_Visit->level);
        else
            Wait("the next button to stand still");
        return;
    }
    if (game.completed) {
        Wait("the completion sequence");
        return;
    }
    // Until the piece has settled, placedThisVisit may not yet include it, and the wrong drop
    // check below depends on that number.
    if (game.pieceMoving) {
        Wait("the piece to settle");
        return;
    }
    if (m_PendingWrongDrop) {
        m_PendingWrongDrop = false;
        // A drop meant to be wrong counts as one only if no piece was placed since it began.
        if (game.placedThisVisit == m_PlacedBeforeGesture)
            ++m_Counts.wrongDrops;
    }
    if (MaybeNoise(reading))
        return;
    Visit& visit = *m_Visit;
    // A planned hint is asked for until the hand has been seen or three taps are spent. If the
    // button is missing or moving, play goes on with a piece instead of waiting.
    if (visit.hintAfter && game.placedThisVisit >= *visit.hintAfter && !visit.handSeen && visit.hintTaps < MAX_HINT_TAPS
        && TapNamed(reading, HINT_BUTTON)) {
        ++visit.hintTaps;
        return;
    }

    std::vector<const EntryReading*> ready;
    const EntryReading* nearestHidden = nullptr;
    // Sorts the entries that can be placed now into those in view, which are ready to drag, and
    // the hidden one nearest to the middle of the list, which takes the shortest scroll to reach.
    for (const EntryReading& entry : game.entries) {
        if (!entry.current || !entry.drop)
            continue;
        if (entry.visible) {
            ready.push_back(&entry);
        } else if (!nearestHidden
                   || std::abs(entry.centre.x - game.list.Center().x) < std::abs(nearestHidden->centre.x - game.list.Center().x)) {
            nearestHidden = &entry;
        }
    }
    if (ready.empty()) {
        if (!nearestHidden) {
            Wait(game.listBuilt ? "a piece of the part to place" : "the item list to fill");
            return;
        }
        // Grab the list above its cells, where a press meets the list and not an entry.
        float distance = std::clamp(game.list.Center().x - nearestHidden->rect.Center().x, -SWIPE_SHARE * game.list.width,
                                    SWIPE_SHARE * game.list.width);
        // A shorter move is no swipe but a tap.
        if (std::abs(distance) < MIN_SWIPE_PIXELS)
            distance = std::copysign(MIN_SWIPE_PIXELS, distance);
        // Centres the swipe on the list and keeps its start 4 pixels inside the edges. With a list
        // 720 wide centred at 360 and an entry at 900, the distance -540 is cut to -432, so the
        // hand goes from 576 to 144.
        const float grabX = std::clamp(game.list.Center().x - distance / 2, game.list.x + 4, game.list.XMax() - 4);
        Swipe({grabX, game.list.YMax() - game.list.height * 0.035f}, 0, distance);
        return;
    }
    const EntryReading& entry = *ready[std::uniform_int_distribution<size_t>(0, ready.size() - 1)(m_Random)];
    if (!Steady("Piece " + std::to_string(entry.piece), entry.rect)) {
        Wait("the item list to stand still");
        return;
    }
    const Vec2 from = entry.centre
        + Vec2{static_cast<float>(Uniform(-0.2, 0.2)) * entry.rect.width, static_cast<float>(Uniform(-0.2, 0.2)) * entry.rect.height};
    const float unit = game.pixelsPerUnit;
    if (Chance(WRONG_DROP_CHANCE) && game.board.width > 0) {
        // Stands in if all 12 random points fall too near the piece's place. At 100 pixels per
        // unit a point must be at least 150 pixels away, and this one is 300 to the right.
        Vec2 target = *entry.drop + Vec2{2 * WRONG_DROP_UNITS * unit, 0};
        for (int attempt = 0; attempt < 12; ++attempt) {
            const Vec2 candidate{static_cast<float>(Uniform(game.board.x, game.board.XMax())),
                                 static_cast<float>(Uniform(game.board.y, game.board.YMax()))};
            if (Distance(candidate, *entry.drop) >= WRONG_DROP_UNITS * unit) {
                target = candidate;
                break;
            }
        }
        m_PendingWrongDrop = true;
        // DecideGame compares this with the count after the drop to tell whether the piece was
        // placed after all.
        m_PlacedBeforeGesture = game.placedThisVisit;
        DragBetween(from, target, Intent::WrongDrop, "a wrong drop of piece " + std::to_string(entry.piece));
        return;
    }
    const double angle = Uniform(0, 2 * M_PI);
    // The square root spreads the drops evenly over the disc; a plain random radius would crowd
    // them round the centre. A draw of 0.25 gives half the full radius, 0.1 units, and the
    // largest, 0.2, is still well inside the snap distance.
    const float radius = static_cast<float>(std::sqrt(Uniform(0, 1))) * DROP_SCATTER_UNITS * unit;
    DragBetween(from, *entry.drop + Vec2{radius * static_cast<float>(std::cos(angle)), radius * static_cast<float>(std::sin(angle))},
                Intent::Place, "piece " + std::to_string(entry.piece) + " onto its place");
}

void PlayerBot::DecideCompleted(const ScreenReading& reading)
{
    const CompletedReading& completed = *reading.completed;
    if (completed.claimed) {
        Wait("the coins to reach the counter");
        return;
    }
    // Drawn once for each completed picture, as ObserveGame resets the plan; a new draw on each
    // frame would soon turn nearly every claim into a doubled one.
    if (m_ClaimPlan == Claim::Undecided)
        m_ClaimPlan = Chance(DOUBLED_CLAIM_CHANCE) ? Claim::Doubled : Claim::Plain;
    if (m_ClaimPlan == Claim::Doubled && !m_AdClaimTried && completed.adClaimShown
        && TapNamed(reading, Content::COMPLETED_AD_CLAIM_NAME)) {
        m_AdClaimTried = true;
        // Observe sets this on any advert or popup, so it may still be true from an earlier one
        // and has to be cleared at the tap.
        m_AdClaimAnswered = false;
        m_AdClaimTappedAt = m_Now;
        m_ClaimTapped = Claim::Doubled;
        return;
    }
    // Until the advert (or the popup saying none is ready) comes, the plain claim waits.
    if (m_AdClaimTried && !m_AdClaimAnswered && m_Now - m_AdClaimTappedAt < AD_ANSWER_SECONDS) {
        Wait("the rewarded advert");
        return;
    }
    // Also reached after an advert claim that was answered, or not answered in 10 seconds, without
    // the reward being claimed. The tap then turns m_ClaimTapped back to plain, so the ledger adds
    // the single amount.
    if ((m_ClaimPlan == Claim::Plain || m_AdClaimTried) && completed.claimShown && TapNamed(reading, Content::COMPLETED_CLAIM_NAME)) {
        m_ClaimTapped = Claim::Plain;
        return;
    }
    Wait("the reward's offer");
}

bool PlayerBot::MaybeNoise(const ScreenReading& reading)
{
    // With noise off no random number is drawn here. With it on, the chance is taken anew at each
    // decision that gets this far, not once per screen.
    if (!m_Options.noise || !Chance(NOISE_CHANCE))
        return false;
    ++m_Counts.noise;
    const auto anywhere = [&] {
        return Vec2{static_cast<float>(Uniform(0, reading.size.x)), static_cast<float>(Uniform(0, reading.size.y))};
    };
    const double kind = Uniform(0, 1);
    // One draw picks the kind: 45 percent taps, 40 percent drags and 15 percent presses of the
    // back key.
    if (kind < 0.45) {
        const Vec2 at = anywhere();
        Start(Gesture::Tap(at, Uniform(0.05, 0.2)), Intent::Noise, Uniform(0.2, 0.6), "noise: a tap at " + Where(at));
    } else if (kind < 0.85) {
        DragPath path;
        path.from = anywhere();
        path.to = anywhere();
        path.bow = static_cast<float>(Uniform(-0.3, 0.3));
        path.pressSeconds = Uniform(0.02, 0.2);
        path.moveSeconds = Uniform(0.15, 0.6);
        path.restSeconds = Uniform(0, 0.1);
        path.tremblePixels = 2;
        Start(Gesture::Drag(path, static_cast<std::uint32_t>(m_Random())), Intent::Noise, Uniform(0.2, 0.6),
              "noise: a drag from " + Where(path.from) + " to " + Where(path.to));
    } else {
        Start(Gesture::KeyPress(Engine::Key::Escape), Intent::Noise, Uniform(0.2, 0.6), "noise: the back key");
    }
    return true;
}

void PlayerBot::TapIn(const Rect& rect, const std::string& name)
{
    // Stays within the middle half of the rectangle, so a button 200 wide is hit at most 50 pixels
    // from its centre.
    const Vec2 at{rect.Center().x + static_cast<float>(Uniform(-0.25, 0.25)) * rect.width,
                  rect.Center().y + static_cast<float>(Uniform(-0.25, 0.25)) * rect.height};
    Start(Gesture::Tap(at, Uniform(0.06, 0.14)), Intent::Tap, Uniform(0.35, 0.8), "a tap on " + name + " at " + Where(at));
}

// Starts a tap on the named element and returns true, or returns false with nothing started when
// it is absent or has moved since the last frame. Callers use false to wait or to try another
// button.
bool PlayerBot::TapNamed(const ScreenReading& reading, const std::string& name)
{
    const Tappable* tap = reading.Tap(name);
    if (!tap || !Steady(name, tap->rect))
        return false;
    TapIn(tap->rect, name);
    return true;
}

void PlayerBot::Start(Gesture gesture, Intent intent, double thinkSeconds, const std::string& what)
{
    Engine::Log::Detail("autoplay: " + what);
    m_Gesture.emplace(std::move(gesture));
    m_Intent = intent;
    m_GestureStart = m_Now;
    m_ThinkAfterGesture = thinkSeconds;
    m_Waiting = "its own gesture to end";
    // The press goes out in the frame of the decision. OnFrame feeds the rest from the next frame
    // on, with the time measured from m_GestureStart.
    m_Gesture->Feed(m_Runtime.GetInput(), 0);
}

// Drags with a slight bow and tremble at a speed that follows the screen height. On the game
// screen the path first rises clear of the list: from y 120 with the list's top at 200, the rise
// is 80 + 24 = 104 pixels.
void PlayerBot::DragBetween(Vec2 from, Vec2 to, Intent intent, const std::string& what)
{
    const double screenHeight = std::max(1.0f, m_Previous ? m_Previous->size.y : 1280.0f);
    const double speed = Uniform(SLOWEST_DRAG, FASTEST_DRAG) * screenHeight;
    DragPath path;
    path.from = from;
    path.to = to;
    path.bow = static_cast<float>(Uniform(-0.15, 0.15));
    path.pressSeconds = Uniform(0.08, 0.16);
    // At 1280 pixels per second a drag of 640 takes 0.5 s; the limits keep short drags from being
    // instant and long ones from dragging on.
    path.moveSeconds = std::clamp(Distance(from, to) / speed, 0.2, 1.2);
    path.restSeconds = Uniform(0.04, 0.12);
    path.tremblePixels = 1.5f;
    // A piece leaves the item list upward: a sideways move there scrolls the list.
    if (m_Previous && m_Previous->game)
        path.rise = std::max(0.0f, m_Previous->game->list.YMax() - from.y) + RISE_PAST_LIST_PIXELS;
    Start(Gesture::Drag(path, static_cast<std::uint32_t>(m_Random())), intent, Uniform(0.1, 0.35),
          what + " from " + Where(from) + " to " + Where(to));
}

// Moves a list by a straight drag, sideways for axis 0 and up or down otherwise. The seed can be a
// constant because without tremble no random number is drawn from it.
void PlayerBot::Swipe(Vec2 grab, int axis, float distance)
{
    DragPath path;
    path.from = grab;
    path.to = axis == 0 ? Vec2{grab.x + distance, grab.y} : Vec2{grab.x, grab.y + distance};
    path.pressSeconds = Uniform(0.03, 0.08);
    path.moveSeconds = Uniform(0.25, 0.4);
    path.restSeconds = Uniform(0.03, 0.08);
    path.tremblePixels = 0;
    Start(Gesture::Drag(path, 0), Intent::Swipe, Uniform(0.7, 1.0), "a swipe from " + Where(path.from) + " to " + Where(path.to));
}

// Tells whether the named element stood at the same place in the previous frame. Tappable elements
// are looked up first, then library cards and list entries by the names the bot builds for them.
// Anything not found there, and everything on the first frame, counts as moving.
bool PlayerBot::Steady(const std::string& name, const Rect& rect) const
{
    if (!m_Previous)
        return false;
    if (const Tappable* before = m_Previous->Tap(name))
        return SameRect(before->rect, rect);
    if (m_Previous->library)
        for (const CardReading& card : m_Previous->library->cards)
            if ("Level " + std::to_string(card.level) == name)
                return SameRect(card.rect, rect);
    if (m_Previous->game)
        for (const EntryReading& entry : m_Previous->game->entries)
            if ("Piece " + std::to_string(entry.piece) == name)
                return SameRect(entry.rect, rect);
    return false;
}

void PlayerBot::Wait(const char* what)
{
    // Causes no delay; the text only serves the message given when the bot is stuck.
    m_Waiting = what;
}

// Called for a new visit, a placed piece, a completed picture and a claimed reward. Gestures alone
// do not count, so a bot that taps without effect still runs into the time limit.
void PlayerBot::Progress()
{
    m_LastProgress = m_Now;
}

void PlayerBot::Finish()
{
    // The file is read again now, as the game left it, and a record that cannot be read fails the
    // run instead of passing unchecked.
    const StoredRecord stored = ReadStoredRecord(m_Options.storeFile);
    if (!stored.record) {
        m_Verdict = "the stored record cannot be checked: " + stored.problem;
        m_Passed = false;
    } else if (const std::vector<std::string> differences = m_Ledger.Compare(*stored.record); !differences.empty()) {
        m_Verdict = "the stored record differs from the play: ";
        for (size_t i = 0; i < differences.size(); ++i)
            m_Verdict += (i ? "; " : "") + differences[i];
        m_Passed = false;
    } else {
        m_Verdict = "the stored record agrees with the play";
        m_Passed = true;
    }
    m_Finished = true;
    m_Runtime.Application().quitRequested = true;
}

void PlayerBot::Fail(const std::string& reason)
{
    m_Verdict = reason;
    m_Passed = false;
    m_Finished = true;
    m_Runtime.Application().quitRequested = true;
}

void PlayerBot::Stop(const std::string& reason)
{
    // A verdict already reached stands. Unlike Fail, this does not ask the application to quit.
    if (m_Finished)
        return;
    m_Verdict = reason;
    m_Passed = false;
    m_Finished = true;
}

int PlayerBot::ExitStatus() const
{
    // Both are needed: a matching record and the full number of levels. A run that was stopped or
    // got stuck has m_Passed false and gives 1.
    return m_Passed && m_Counts.levels >= m_Options.levels ? 0 : 1;
}

std::string PlayerBot::Summary() const
{
    char line[512];
    std::snprintf(line, sizeof line,
                  "autoplay: %d of %d levels, %d pieces placed, %d wrong drops, %d hints, %d adverts, %d noise gestures, %lld frames, "
                  "%.1f s of play in %.1f s, seed %u; ",
                  m_Counts.levels, m_Options.levels, m_Counts.pieces, m_Counts.wrongDrops, m_Counts.hints, m_Counts.adverts, m_Counts.noise,
                  static_cast<long long>(m_Counts.frames), m_Now - m_StartedAt, WallSeconds() - m_WallStart, m_Options.seed);
    // The verdict is joined on outside the fixed buffer, so a long list of differences is not cut
    // off at 512 characters.
    return line + (m_Verdict.empty() ? std::string("still playing") : m_Verdict);
}

} // namespace App
