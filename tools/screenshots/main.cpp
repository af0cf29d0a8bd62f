/// piecewise-screenshots OUT: headless screenshots of every screen of the
/// game, each from a staged run: the start-up screen, the library on a first
/// run and after a few levels, the quit question, and the level-completed
/// screen counting its reward up and offering it.

#include <cstdio>
#include <filesystem>
#include <string>

#include <CLI/CLI.hpp>

#include "Stage.h"
#include "framework/view/Manager.h"
#include "gameplay/CompletedController.h"
#include "platform/engine/Log.h"
#include "platform/ui/Label.h"
#include "screens/PopupController.h"

namespace {

using Screenshots::Stage;
using Orvel::View::Manager;

/// A player five levels in: level 3 (the special one) done, level 6 started.
constexpr const char* PLAYER_RECORD =
    R"({"current_normal_level":6,"current_special_level":3,"last_level_clicked":5,"money":135,)"
    R"("current_level_hints":{"1":1,"2":1,"3":1,"4":1,"5":1,"6":2},)"
    R"("current_pieces_completed":{"6":["0","1","2","3","4","5","6"]},)"
    R"("total_item":{"1":8,"2":10,"3":12,"4":14,"5":16,"6":30}})";

template <class Screen>
Screen* Front()
{
    return dynamic_cast<Screen*>(Manager::TopController());
}

bool Shoot(const std::filesystem::path& out, const std::filesystem::path& scratch)
{
    bool ok = true;
    auto save = [&ok, &out](Stage& stage, const char* name) { ok = stage.Save(out / name) && ok; };
    {
        Stage stage(scratch, "", 7);
        if (!stage.Ready())
            return false;
        stage.Start();
        // The pieces are landing and the fade to the library has barely begun.
        stage.Step(7);
        save(stage, "start-up.png");
    }
    {
        Stage stage(scratch, "", 7);
        stage.Start();
        ok = stage.WaitForLibrary() && ok;
        stage.StepSeconds(2);
        save(stage, "library-first-run.png");
        stage.PressBack();
        ok = stage.StepUntil([] { return Front<PopupController>() && !Manager::IsActiveShield(); }) && ok;
        save(stage, "quit.png");
    }
    {
        Stage stage(scratch, PLAYER_RECORD, 7);
        stage.Start();
        ok = stage.WaitForLibrary() && ok;
        stage.StepSeconds(2);
        save(stage, "library.png");
        Manager::Add(CompletedController::COMPLETED_SCENE_NAME);
        ok = stage.StepUntil([] { return Front<CompletedController>() && !Manager::IsActiveShield(); }) && ok;
        stage.StepSeconds(0.3);
        save(stage, "completed-count-up.png");
        ok = stage.StepUntil([] {
            auto* screen = Front<CompletedController>();
            return screen && screen->m_ClaimScore->GetColor().a >= 1;
        }) && ok;
        save(stage, "completed.png");
    }
    return ok;
}

} // namespace

int main(int argc, char** argv)
{
    CLI::App app{"Headless screenshots of every screen of Piecewise."};
    std::string out = "docs/screens";
    app.add_option("out", out, "Folder the PNG files go to (made if missing; default docs/screens)");
    CLI11_PARSE(app, argc, argv);

    std::error_code error;
    std::filesystem::create_directories(out, error);
    const std::filesystem::path scratch = std::filesystem::temp_directory_path() / "piecewise-screenshots";
    Engine::Log::SetConsoleEnabled(false);
    const bool ok = Shoot(out, scratch);
    std::filesystem::remove_all(scratch, error);
    if (!ok) {
        std::fprintf(stderr, "piecewise-screenshots: some screenshots could not be made; see the log above\n");
        return 1;
    }
    std::printf("piecewise-screenshots: wrote the screenshots into %s\n", out.c_str());
    return 0;
}
