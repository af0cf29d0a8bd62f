#pragma once
/// The player bot behind `piecewise --autoplay N`: it plays N levels as a
/// player would, through the same pointer and key events a mouse, a finger
/// or the back key make, queued to the runtime's input; it never calls into
/// the screens. Each frame, after the frame is drawn, it reads the screen
/// (ScreenReader) and goes on with its gesture or chooses the next one: it
/// taps the current level in the library, drags pieces from the item list
/// onto their places along curved paths at a hand's speed, drops a piece in a
/// wrong place now and then, takes a hint, watches the adverts to their end
/// and closes them, presses Next, claims the reward (now and then the doubled
/// one through the rewarded advert) and goes on from the library. With noise
/// it adds random taps, drags and back keys on the library and the game
/// screen between its moves, and answers No to the quit question they raise.
///
/// Once N levels are completed and the library is back, it reads the player
/// record from the store file and compares it with what it played, then asks
/// the program to end. A bot that sees no progress for STUCK_SECONDS gives up.
/// The same seed and a headless run give the same play.

#include <cstdint>
#include <filesystem>
#include <optional>
#include <random>
#include <string>
#include <vector>

#include "app/play/Gesture.h"
#include "app/play/PlayLedger.h"
#include "app/play/ScreenReader.h"

namespace Engine {
class Runtime;
} // namespace Engine

namespace App {

struct PlayerBotOptions {
    /// Levels to complete.
    int levels = 1;
    /// Seed of the bot's own choices (the game's random numbers have their own).
    std::uint32_t seed = 1;
    /// Random taps, drags and back keys between the bot's moves.
    bool noise = false;
    /// The store file whose record is checked at the end.
    std::filesystem::path storeFile;
};

/// What the bot did, for the summary.
struct PlayCounts {
    int levels = 0;
    int pieces = 0;
    int wrongDrops = 0;
    int hints = 0;
    int adverts = 0;
    int noise = 0;
    std::int64_t frames = 0;
};

class PlayerBot {
public:
    /// Seconds without progress (a placement, a completion, a claim, a level
    /// opened) after which the bot gives up.
    static constexpr double STUCK_SECONDS = 120;

    /// Reads the record stored before the play and starts playing at the next frame.
    PlayerBot(Engine::Runtime& runtime, PlayerBotOptions options);
    /// Leaves the runtime's frames.
    ~PlayerBot();
    PlayerBot(const PlayerBot&) = delete;
    PlayerBot& operator=(const PlayerBot&) = delete;

    /// The bot is done: every level played and the record checked, or it gave up.
    bool Finished() const { return m_Finished; }
    /// The program's loop ended (the window closed, the frames ran out):
    /// a bot not yet finished gives up with that reason.
    void Stop(const std::string& reason);
    /// 0 when every level was completed and the stored record agrees with the play, else 1.
    int ExitStatus() const;
    /// One line: levels, pieces placed, wrong drops, hints, adverts, noise,
    /// frames, seconds, seed, and the verdict.
    std::string Summary() const;
    const PlayCounts& Counts() const { return m_Counts; }

private:
    /// What the bot is doing with the gesture under way.
    enum class Intent { None, Tap, Place, WrongDrop, Swipe, Noise };
    /// How the reward on the completed screen is being claimed.
    enum class Claim { Undecided, Plain, Doubled };
    /// One visit of the game screen.
    struct Visit {
        int level = 0;
        int total = 0;
        int placed = 0;
        int placedThisVisit = 0;
        bool completed = false;
        /// Placements after which the bot takes a hint (none: it takes no hint).
        bool hintPlanned = false;
        std::optional<int> hintAfter;
        int hintTaps = 0;
        /// The hand shows now, and it showed on this visit.
        bool handShown = false;
        bool handSeen = false;
    };

    void OnFrame();
    void Observe(const ScreenReading& reading);
    void ObserveGame(const GameReading& game);
    void ObserveCompleted(const CompletedReading& completed);
    void Decide(const ScreenReading& reading);
    void DecideLibrary(const ScreenReading& reading);
    void DecideGame(const ScreenReading& reading);
    void DecideCompleted(const ScreenReading& reading);
    void DecidePopup(const ScreenReading& reading);
    /// Tries a random gesture on the library or the game screen; true when it made one.
    bool MaybeNoise(const ScreenReading& reading);

    /// Starts a tap in the middle part of a rectangle (what is tapped, for the log).
    void TapIn(const Engine::Rect& rect, const std::string& name);
    /// Taps the named tappable when it stands still; false when there is none.
    bool TapNamed(const ScreenReading& reading, const std::string& name);
    /// Starts a gesture, then thinks for `thinkSeconds` after it; `what` goes to the log file.
    void Start(Gesture gesture, Intent intent, double thinkSeconds, const std::string& what);
    /// A drag with a hand's speed and a random bow.
    void DragBetween(Engine::Vec2 from, Engine::Vec2 to, Intent intent, const std::string& what);
    /// A swipe of a scrolling list along one axis (0: x, 1: y) by `distance` pixels, started at `grab`.
    void Swipe(Engine::Vec2 grab, int axis, float distance);
    /// The tappable stood on the same place in the previous frame.
    bool Steady(const std::string& name, const Engine::Rect& rect) const;
    void Wait(const char* what);
    void Progress();
    void Finish();
    void Fail(const std::string& reason);

    double Uniform(double low, double high);
    bool Chance(double probability);

    Engine::Runtime& m_Runtime;
    PlayerBotOptions m_Options;
    std::mt19937 m_Random;
    PlayLedger m_Ledger;
    PlayCounts m_Counts;
    int m_FrameHook = 0;
    double m_StartedAt = 0;
    double m_WallStart = 0;
    double m_Now = 0;

    std::optional<Gesture> m_Gesture;
    Intent m_Intent = Intent::None;
    double m_GestureStart = 0;
    double m_ThinkAfterGesture = 0;
    double m_ThinkUntil = 0;
    /// A wrong drop was made: it counts once its piece has flown back unplaced.
    bool m_PendingWrongDrop = false;
    int m_PlacedBeforeGesture = 0;

    std::optional<ScreenReading> m_Previous;
    std::string m_Screen;
    bool m_InAdvert = false;
    std::optional<Visit> m_Visit;
    double m_LibrarySince = -1;
    std::optional<int> m_LibraryTarget;
    /// How the bot means to claim, and the claim it tapped last.
    Claim m_ClaimPlan = Claim::Undecided;
    Claim m_ClaimTapped = Claim::Undecided;
    int m_OfferedReward = 0;
    bool m_AdClaimTried = false;
    /// An advert or a popup came after the advert claim was tapped, at that time.
    bool m_AdClaimAnswered = false;
    double m_AdClaimTappedAt = 0;
    bool m_Claimed = false;

    double m_LastProgress = 0;
    std::string m_Waiting;
    bool m_Finished = false;
    std::string m_Verdict;
    bool m_Passed = false;
};

} // namespace App
