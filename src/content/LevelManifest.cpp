/*
 * Reads a level's manifest from JSON into checked structures. ReadLevelManifest loads and parses
 * the text, then Read walks it from the top, using small typed accessors that throw a
 * ManifestError at the first thing that does not fit. The exception ends in ReadLevelManifest,
 * which turns it into the error text, so callers get either a complete manifest or none. Pieces
 * are read before parts, because the parts refer to them by number.
 */
#include "content/LevelManifest.h"

#include <cmath>
#include <fstream>
#include <limits>
#include <sstream>

#include "platform/json/Json.h"

namespace Content {

namespace {

using Engine::Json::Value;

/// Raised while reading; caught at the boundary and turned into the error text.
struct ManifestError {
    // States only the fault; the file's name is put in front where the error is caught.
    std::string message;
};

// A member whose value is null counts as present, which lets OptionalSpriteOf tell a deliberate
// null from a forgotten entry. The result refers into the parsed document and must not outlive it.
const Value& Member(const Value& object, const char* name)
{
    if (!object.is_object() || !object.contains(name))
        throw ManifestError{std::string("missing \"") + name + "\""};
    return object.at(name);
}

/// A JSON number as a float; one beyond a float's range is refused rather
/// than turned into infinity.
float ToFloat(const Value& value, const char* name)
{
    if (!value.is_number())
        throw ManifestError{std::string("\"") + name + "\" is not a number"};
    const double number = value.get<double>();
    // The test is written as a negated comparison so that a value that is not a number fails it
    // too.
    if (!(std::abs(number) <= std::numeric_limits<float>::max()))
        throw ManifestError{std::string("\"") + name + "\" is out of range"};
    return static_cast<float>(number);
}

float Number(const Value& object, const char* name)
{
    return ToFloat(Member(object, name), name);
}

// Accepts 0 to 1,000,000. The range is checked on the wide type before the cast to int, and
// callers rely on never receiving a negative value.
int Integer(const Value& object, const char* name)
{
    const Value& value = Member(object, name);
    if (!value.is_number_integer())
        throw ManifestError{std::string("\"") + name + "\" is not an integer"};
    const auto number = value.get<long long>();
    if (number < 0 || number > 1'000'000)
        throw ManifestError{std::string("\"") + name + "\" is out of range"};
    return static_cast<int>(number);
}

std::string Text(const Value& object, const char* name)
{
    const Value& value = Member(object, name);
    if (!value.is_string())
        throw ManifestError{std::string("\"") + name + "\" is not a string"};
    return value.get<std::string>();
}

ManifestSprite SpriteOf(const Value& object, const char* name)
{
    const Value& entry = Member(object, name);
    ManifestSprite sprite{Text(entry, "file"), Integer(entry, "width"), Integer(entry, "height"), {Number(entry, "x"), Number(entry, "y")}};
    // Files are plain names beside the manifest: nothing may point elsewhere.
    const std::filesystem::path file(sprite.file);
    // "3.png" passes, while "../3.png" and "art/3.png" are refused because they have a parent
    // path. A bare ".." has none, so it needs its own test.
    if (sprite.file.empty() || file.has_parent_path() || file.is_absolute() || sprite.file == "..")
        throw ManifestError{std::string("\"") + name + "\" names a file outside the level: " + sprite.file};
    if (sprite.width <= 0 || sprite.height <= 0)
        throw ManifestError{std::string("\"") + name + "\" has an empty size"};
    return sprite;
}

/// A sprite entry that may be null, for a picture the level may lack.
std::optional<ManifestSprite> OptionalSpriteOf(const Value& object, const char* name)
{
    if (Member(object, name).is_null())
        return std::nullopt;
    return SpriteOf(object, name);
}

LevelManifest Read(const Value& root)
{
    // The format is checked before any other member, so a file in another format is reported as
    // such and not as lacking some entry.
    if (Integer(root, "format") != LevelManifest::FORMAT)
        throw ManifestError{"unknown format " + std::to_string(Integer(root, "format"))};
    LevelManifest manifest;
    manifest.level = Integer(root, "level");
    // Must be positive, since it is the scale between picture pixels and board units with which
    // the level's sprites are loaded.
    manifest.pixelsPerUnit = Number(root, "pixelsPerUnit");
    if (!(manifest.pixelsPerUnit > 0))
        throw ManifestError{"\"pixelsPerUnit\" must be above 0"};
    const Value& board = Member(root, "board");
    manifest.boardSize = {Number(board, "width"), Number(board, "height")};
    const Value& offset = Member(root, "dragOffset");
    if (!offset.is_array() || offset.size() != 3)
        throw ManifestError{"\"dragOffset\" is not three numbers"};
    manifest.dragOffset = {ToFloat(offset[0], "dragOffset"), ToFloat(offset[1], "dragOffset"), ToFloat(offset[2], "dragOffset")};
    manifest.hintDelaySeconds = Number(root, "hintDelay");
    manifest.background = OptionalSpriteOf(root, "background");
    manifest.finished = SpriteOf(root, "finished");
    manifest.lineDrawing = SpriteOf(root, "lineDrawing");

    const Value& pieces = Member(root, "pieces");
    if (!pieces.is_array() || pieces.empty())
        throw ManifestError{"\"pieces\" is empty"};
    // All slots exist before reading starts, so the file may list pieces in any order: entries
    // numbered 2, 0, 1 still end up at their own indices.
    manifest.pieces.resize(pieces.size());
    std::vector<bool> seen(pieces.size(), false);
    for (const Value& entry : pieces) {
        ManifestPiece piece{Integer(entry, "number"), Integer(entry, "part"), Text(entry, "id"), {}};
        piece.sprite = {Text(entry, "file"), Integer(entry, "width"), Integer(entry, "height"), {Number(entry, "x"), Number(entry, "y")}};
        const std::filesystem::path file(piece.sprite.file);
        if (piece.sprite.file.empty() || file.has_parent_path() || piece.sprite.file == "..")
            throw ManifestError{"piece " + std::to_string(piece.number) + " names a file outside the level"};
        // The range test must come first, as it guards the index into the list of seen numbers.
        // Because there are as many entries as slots, numbers in range without repeats fill every
        // slot: with three entries, 0, 1, 2 pass, 0, 1, 3 fail on the 3, and 0, 1, 1 fail on the
        // second 1. No separate search for gaps is needed.
        if (piece.number >= static_cast<int>(pieces.size()) || seen[static_cast<size_t>(piece.number)])
            throw ManifestError{"piece numbers must run from 0 without gaps or repeats (" + std::to_string(piece.number) + ")"};
        seen[static_cast<size_t>(piece.number)] = true;
        manifest.pieces[static_cast<size_t>(piece.number)] = std::move(piece);
    }

    const Value& parts = Member(root, "parts");
    if (!parts.is_array() || parts.empty())
        throw ManifestError{"\"parts\" is empty"};
    // Holds the index of the part that claimed each piece, with -1 for a piece not claimed yet.
    std::vector<int> partOfPiece(manifest.pieces.size(), -1);
    for (const Value& entry : parts) {
        ManifestPart part{Text(entry, "id"), SpriteOf(entry, "outline"), {}};
        const Value& numbers = Member(entry, "pieces");
        if (!numbers.is_array() || numbers.empty())
            throw ManifestError{"part " + part.id + " has no pieces"};
        // Taken before the part is appended, so the current size is the index the part is about to
        // get.
        const int partIndex = static_cast<int>(manifest.parts.size());
        for (const Value& number : numbers) {
            // The type is tested before the value is read, and the range before narrowing to int.
            // The check also keeps the index below within bounds: with three pieces, 3 and -1 are
            // both refused.
            if (!number.is_number_integer() || number.get<long long>() < 0 || number.get<long long>() >= static_cast<long long>(manifest.pieces.size()))
                throw ManifestError{"part " + part.id + " names an unknown piece"};
            const int piece = number.get<int>();
            if (partOfPiece[static_cast<size_t>(piece)] != -1)
                throw ManifestError{"piece " + std::to_string(piece) + " is in two parts"};
            partOfPiece[static_cast<size_t>(piece)] = partIndex;
            part.pieces.push_back(piece);
        }
        manifest.parts.push_back(std::move(part));
    }
    // Repeats were refused above, so what remains is to find unclaimed pieces. With pieces 0 to 2
    // and parts holding 0 and 2, entry 1 is still -1 and the level is refused.
    for (size_t piece = 0; piece < partOfPiece.size(); ++piece)
        if (partOfPiece[piece] == -1)
            throw ManifestError{"piece " + std::to_string(piece) + " is in no part"};
    return manifest;
}

} // namespace

// The error text is written only on failure; on success the caller's string is left as it was.
std::optional<LevelManifest> ReadLevelManifest(const std::filesystem::path& file, std::string& error)
{
    std::ifstream stream(file, std::ios::binary);
    if (!stream) {
        error = "cannot read " + file.string();
        return std::nullopt;
    }
    std::ostringstream text;
    text << stream.rdbuf();
    // Parse failures come back as an empty value with a reason, not as a ManifestError, so they
    // are handled before the try block.
    Engine::Json::ParseResult parsed = Engine::Json::Parse(text.str());
    if (!parsed.value) {
        error = file.string() + ": " + parsed.error;
        return std::nullopt;
    }
    // ManifestError does not derive from std::exception, so it needs its own handler. The second
    // one catches standard exceptions, such as those from the path or string handling, so that
    // they also end as an unreadable level. Both fall through to the empty result.
    try {
        return Read(*parsed.value);
    } catch (const ManifestError& failure) {
        error = file.string() + ": " + failure.message;
    } catch (const std::exception& failure) {
        error = file.string() + ": " + failure.what();
    }
    return std::nullopt;
}

} // namespace Content
