// A sound recipe, read as the synthesizer reads a recipe file. A recipe that
// the reader accepts and that is short (at most MAX_RENDERED_SECONDS, with at
// most MAX_RENDERED_NOTES notes) is also rendered: every sample of the clip
// must be a number from -1 to 1. Any failure other than a recipe error is a
// fault: it would reach the tool's top level as a raw library message.

#include <cmath>
#include <string>

#include "FuzzSupport.h"
#include "synth/Recipe.h"
#include "synth/Renderer.h"

namespace {

/// Longer clips are only read: rendering them would slow the fuzzer without
/// reaching new paths of the renderer.
constexpr double MAX_RENDERED_SECONDS = 0.05;
constexpr std::size_t MAX_RENDERED_NOTES = 16;

void RenderAndCheck(const Synth::Recipe& recipe)
{
    Synth::Clip clip;
    try {
        clip = Synth::Render(recipe);
    } catch (const Synth::RecipeError&) {
        return;
    }
    Fuzz::Check(clip.m_Channels == recipe.m_Channels, "the clip has the recipe's channels");
    for (const float sample : clip.m_Samples)
        Fuzz::Check(std::isfinite(sample) && std::abs(sample) <= 1.0f, "every sample is a number from -1 to 1");
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    Synth::Recipe recipe;
    try {
        recipe = Synth::ParseRecipe(std::string(Fuzz::AsText(data, size)), "fuzz.json");
    } catch (const Synth::RecipeError& error) {
        Fuzz::Check(std::string(error.what()).rfind("fuzz.json", 0) == 0, "a recipe error names the file");
        return 0;
    }
    if (recipe.m_LengthSeconds <= MAX_RENDERED_SECONDS && recipe.m_Notes.size() <= MAX_RENDERED_NOTES)
        RenderAndCheck(recipe);
    return 0;
}
