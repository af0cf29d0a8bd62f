// A level drawing, read and checked as the baker reads an SVG file (without
// rendering it). The text that an accepted drawing hands to the renderer
// (with an id on every piece) must read back as the same drawing.

#include <optional>
#include <string>

#include "BakeError.h"
#include "Drawing.h"
#include "FuzzSupport.h"
#include "LevelBaker.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    const std::filesystem::path file = "01-fuzz.svg";
    std::optional<Bake::Drawing> drawing;
    try {
        drawing = Bake::Drawing::Parse(std::string(Fuzz::AsText(data, size)), file, Bake::MAX_PIECES);
    } catch (const Bake::BakeError&) {
        return 0;
    }
    std::optional<Bake::Drawing> again;
    try {
        again = Bake::Drawing::Parse(drawing->Text(), file, Bake::MAX_PIECES);
    } catch (const Bake::BakeError& error) {
        Fuzz::Check(false, std::string("the text for rendering reads back: ") + error.what());
    }
    Fuzz::Check(again->Parts().size() == drawing->Parts().size(), "the text for rendering has the same parts");
    for (std::size_t part = 0; part < drawing->Parts().size(); ++part) {
        const auto& pieces = drawing->Parts()[part].m_Pieces;
        const auto& piecesAgain = again->Parts()[part].m_Pieces;
        Fuzz::Check(piecesAgain.size() == pieces.size(), "the text for rendering has the same pieces");
        for (std::size_t piece = 0; piece < pieces.size(); ++piece)
            Fuzz::Check(piecesAgain[piece].m_Id == pieces[piece].m_RenderId, "every piece keeps the id it is rendered by");
    }
    Fuzz::Check(again->HasBackground() == drawing->HasBackground() && again->HasFinish() == drawing->HasFinish(),
                "the text for rendering has the same background and finish");
    return 0;
}
