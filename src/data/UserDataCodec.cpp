#include "data/UserDataCodec.h"

#include <algorithm>
#include <charconv>
#include <climits>
#include <cstring>
#include <optional>

#include <fmt/format.h>

#include "platform/json/Json.h"

namespace {

using Engine::Json::Value;

// Member names, in the order they are written.
constexpr std::string_view CURRENT_NORMAL_LEVEL = "current_normal_level";
constexpr std::string_view CURRENT_SPECIAL_LEVEL = "current_special_level";
constexpr std::string_view LAST_LEVEL_CLICKED = "last_level_clicked";
constexpr std::string_view MONEY = "money";
constexpr std::string_view CURRENT_LEVEL_HINTS = "current_level_hints";
constexpr std::string_view CURRENT_PIECES_COMPLETED = "current_pieces_completed";
constexpr std::string_view TOTAL_ITEM = "total_item";

/// Longest decimal form of an int ("-2147483648").
constexpr std::size_t INT_DIGITS = 11;

/// The names of a list; a null list (which only a direct write of the field can
/// make) is written as an empty one.
const std::vector<std::string>& NamesOf(const PieceList& list)
{
    static const std::vector<std::string> none;
    return list ? *list : none;
}

/// Whether a byte can be written inside quotes as it is.
bool IsPlain(char c)
{
    const auto byte = static_cast<unsigned char>(c);
    return byte >= 0x20 && byte <= 0x7e && c != '"' && c != '\\';
}

/// Writes `value` at `at`; returns the end.
char* PutInt(char* at, int value)
{
    return std::to_chars(at, at + INT_DIGITS, value).ptr;
}

/// Writes `"<level>":` at `at`; returns the end.
char* PutKey(char* at, int level)
{
    *at++ = '"';
    at = PutInt(at, level);
    *at++ = '"';
    *at++ = ':';
    return at;
}

/// Writes `text` in quotes at `at` and returns the end, or returns nullptr
/// (having written part of it) when it has a byte that needs escaping.
char* PutPlainString(char* at, std::string_view text)
{
    *at++ = '"';
    for (const char c : text) {
        if (!IsPlain(c))
            return nullptr;
        *at++ = c;
    }
    *at++ = '"';
    return at;
}

/// Writes the record into one string. Each entry first makes room for its
/// longest plain form and is then written through a local cursor without
/// checks; the string grows (rarely: it starts at a close estimate) only when
/// that room is missing.
class Output {
public:
    explicit Output(std::size_t estimate)
    {
        m_Text.resize(estimate);
        m_At = m_Text.data();
        m_End = m_At + m_Text.size();
    }

    /// The text written, taken out of the writer.
    std::string Take()
    {
        m_Text.resize(static_cast<std::size_t>(m_At - m_Text.data()));
        return std::move(m_Text);
    }

    /// Makes sure `bytes` more can be written.
    void Room(std::size_t bytes)
    {
        if (static_cast<std::size_t>(m_End - m_At) < bytes)
            Grow(bytes);
    }

    void Put(std::string_view text)
    {
        Room(text.size());
        std::memcpy(m_At, text.data(), text.size());
        m_At += text.size();
    }

    /// Writes `"<name>":` for a member name (which needs no escaping).
    void PutName(std::string_view name)
    {
        Put("\"");
        Put(name);
        Put("\":");
    }

    /// Writes `"<name>":<value>`.
    void PutIntMember(std::string_view name, int value)
    {
        PutName(name);
        Room(INT_DIGITS);
        m_At = PutInt(m_At, value);
    }

    void PutIntMap(const LevelMap<int>& map)
    {
        Room(map.Size() * INT_ENTRY + 2);
        // A local cursor: stores through char* could alias m_At and would make
        // the compiler reload it for every byte.
        char* at = m_At;
        *at++ = '{';
        bool first = true;
        for (const auto& [level, value] : map) {
            if (!first)
                *at++ = ',';
            first = false;
            at = PutInt(PutKey(at, level), value);
        }
        *at++ = '}';
        m_At = at;
    }

    void PutListMap(const LevelMap<PieceList>& map)
    {
        Room(1);
        *m_At++ = '{';
        bool first = true;
        for (const auto& [level, list] : map) {
            Room(LIST_ENTRY);
            char* at = m_At;
            if (!first)
                *at++ = ',';
            first = false;
            at = PutKey(at, level);
            *at++ = '[';
            bool firstName = true;
            for (const std::string& name : NamesOf(list)) {
                // A comma, the quoted name, and the closing bracket.
                at = Reserve(at, name.size() + 4);
                if (!firstName)
                    *at++ = ',';
                firstName = false;
                if (char* end = PutPlainString(at, name)) {
                    at = end;
                    continue;
                }
                m_At = at;
                PutEscaped(name);
                at = Reserve(m_At, 1);
            }
            *at++ = ']';
            m_At = at;
        }
        Room(1);
        *m_At++ = '}';
    }

    /// Longest written form of an int map entry with its comma.
    static constexpr std::size_t INT_ENTRY = 1 + 2 + INT_DIGITS + 1 + INT_DIGITS;
    /// Longest written form of a list map entry without its names.
    static constexpr std::size_t LIST_ENTRY = 1 + 2 + INT_DIGITS + 1 + 2;

private:
    /// Makes sure `bytes` more can be written at the local cursor `at`; returns
    /// the cursor, moved if the string grew.
    char* Reserve(char* at, std::size_t bytes)
    {
        if (static_cast<std::size_t>(m_End - at) >= bytes)
            return at;
        m_At = at;
        Grow(bytes);
        return m_At;
    }

    void Grow(std::size_t bytes)
    {
        const std::size_t used = static_cast<std::size_t>(m_At - m_Text.data());
        m_Text.resize(std::max(2 * m_Text.size(), used + bytes));
        m_At = m_Text.data() + used;
        m_End = m_Text.data() + m_Text.size();
    }

    /// Escapes and bytes that are not UTF-8 are rare (piece names are decimal
    /// numbers); a string with any is handed to the JSON writer, so it comes out
    /// as that writer writes it everywhere else.
    void PutEscaped(const std::string& text) { Put(Engine::Json::Write(Value(text))); }

    std::string m_Text;
    char* m_At = nullptr;
    char* m_End = nullptr;
};

/// Length of the record when ints take their longest form and names their
/// usual one (a number below 100); reading every name to measure it would cost
/// more than growing the string now and then.
std::size_t Estimate(const UserData& data)
{
    constexpr std::size_t USUAL_NAME = 2 + 3;
    std::size_t length = 256 + Output::INT_ENTRY * (data.current_level_hints.Size() + data.total_item.Size());
    for (const auto& [level, list] : data.current_pieces_completed)
        length += Output::LIST_ENTRY + USUAL_NAME * NamesOf(list).size();
    return length;
}

std::optional<int> ReadInt(const Value& value)
{
    if (value.is_number_unsigned()) {
        const auto number = value.get<std::uint64_t>();
        if (number <= static_cast<std::uint64_t>(INT_MAX))
            return static_cast<int>(number);
        return std::nullopt;
    }
    if (value.is_number_integer()) {
        const auto number = value.get<std::int64_t>();
        if (number >= INT_MIN && number <= INT_MAX)
            return static_cast<int>(number);
    }
    return std::nullopt;
}

/// The level number written as `name`: only the plain decimal form of a 32-bit
/// int ("12", "-3", "0"), the form Write() gives, so that no two names read as
/// the same level.
std::optional<int> ReadLevel(std::string_view name)
{
    if (name.empty() || name == "-0")
        return std::nullopt;
    const std::string_view digits = name.front() == '-' ? name.substr(1) : name;
    if (digits.empty() || (digits.front() == '0' && digits.size() > 1))
        return std::nullopt;
    int level = 0;
    const auto [end, error] = std::from_chars(name.data(), name.data() + name.size(), level);
    if (error != std::errc() || end != name.data() + name.size())
        return std::nullopt;
    return level;
}

std::optional<PieceList> ReadList(const Value& value)
{
    if (!value.is_array())
        return std::nullopt;
    auto list = std::make_shared<std::vector<std::string>>();
    list->reserve(value.size());
    for (const Value& name : value) {
        if (!name.is_string())
            return std::nullopt;
        list->push_back(name.get<std::string>());
    }
    return list;
}

class Reader {
public:
    explicit Reader(const Value& object, UserDataReadResult& result)
        : m_Object(object)
        , m_Result(result)
    {
    }

    void Int(std::string_view name, int& field)
    {
        const Value* value = Member(name);
        if (!value)
            return;
        if (const std::optional<int> number = ReadInt(*value))
            field = *number;
        else
            Problem(fmt::format("member \"{}\" is not a 32-bit integer ({}): kept {}", name, Shown(*value), field));
    }

    template <class V, class ReadValue>
    void Map(std::string_view name, LevelMap<V>& map, ReadValue readValue, std::string_view valueKind)
    {
        const Value* value = Member(name);
        if (!value)
            return;
        if (!value->is_object()) {
            Problem(fmt::format("member \"{}\" is not an object ({}): kept empty", name, Shown(*value)));
            return;
        }
        map.Reserve(value->size());
        for (const auto& [key, entry] : value->items()) {
            const std::optional<int> level = ReadLevel(key);
            if (!level) {
                Problem(fmt::format("entry \"{}\" of \"{}\" is not a level number: dropped", key, name));
                continue;
            }
            std::optional<V> read = readValue(entry);
            if (!read) {
                Problem(fmt::format("entry \"{}\" of \"{}\" is not {} ({}): dropped", key, name, valueKind, Shown(entry)));
                continue;
            }
            map.Set(*level, std::move(*read));
        }
    }

private:
    const Value* Member(std::string_view name) const
    {
        const auto found = m_Object.find(name);
        return found == m_Object.end() ? nullptr : &*found;
    }

    void Problem(std::string text)
    {
        m_Result.outcome = UserDataReadResult::Outcome::Partial;
        m_Result.problems.push_back(std::move(text));
    }

    /// A short form of a value for messages.
    static std::string Shown(const Value& value)
    {
        std::string text = Engine::Json::Write(value);
        constexpr std::size_t LONGEST = 40;
        if (text.size() > LONGEST)
            text = text.substr(0, LONGEST) + "...";
        return text;
    }

    const Value& m_Object;
    UserDataReadResult& m_Result;
};

} // namespace

std::string UserDataCodec::Write(const UserData& data)
{
    Output out(Estimate(data));
    out.Put("{");
    out.PutIntMember(CURRENT_NORMAL_LEVEL, data.current_normal_level);
    out.Put(",");
    out.PutIntMember(CURRENT_SPECIAL_LEVEL, data.current_special_level);
    out.Put(",");
    out.PutIntMember(LAST_LEVEL_CLICKED, data.last_level_clicked);
    out.Put(",");
    out.PutIntMember(MONEY, data.money);
    out.Put(",");
    out.PutName(CURRENT_LEVEL_HINTS);
    out.PutIntMap(data.current_level_hints);
    out.Put(",");
    out.PutName(CURRENT_PIECES_COMPLETED);
    out.PutListMap(data.current_pieces_completed);
    out.Put(",");
    out.PutName(TOTAL_ITEM);
    out.PutIntMap(data.total_item);
    out.Put("}");
    return out.Take();
}

UserDataReadResult UserDataCodec::Read(std::string_view text)
{
    UserDataReadResult result;
    Engine::Json::ParseResult parsed = Engine::Json::Parse(text);
    if (!parsed.value) {
        result.outcome = UserDataReadResult::Outcome::Unreadable;
        result.problems.push_back("not JSON: " + parsed.error);
        return result;
    }
    if (!parsed.value->is_object()) {
        result.outcome = UserDataReadResult::Outcome::Unreadable;
        result.problems.push_back(fmt::format("not a JSON object but {}", parsed.value->type_name()));
        return result;
    }

    Reader reader(*parsed.value, result);
    UserData& data = result.data;
    reader.Int(CURRENT_NORMAL_LEVEL, data.current_normal_level);
    reader.Int(CURRENT_SPECIAL_LEVEL, data.current_special_level);
    reader.Int(LAST_LEVEL_CLICKED, data.last_level_clicked);
    reader.Int(MONEY, data.money);
    reader.Map(CURRENT_LEVEL_HINTS, data.current_level_hints, ReadInt, "a 32-bit integer");
    reader.Map(CURRENT_PIECES_COMPLETED, data.current_pieces_completed, ReadList, "a list of strings");
    reader.Map(TOTAL_ITEM, data.total_item, ReadInt, "a 32-bit integer");
    return result;
}
