#pragma once
/// The stored form of the player record: compact JSON with the fields in their
/// declared order, level numbers as decimal member names.

#include <string>
#include <string_view>
#include <vector>

#include "data/UserData.h"

/// What reading a stored text gave.
struct UserDataReadResult {
    enum class Outcome {
        /// Every member present was read.
        Whole,
        /// The text is a JSON object, but some members or map entries could not
        /// be read: they kept their defaults or were dropped (see `problems`).
        Partial,
        /// The text is not JSON, or not a JSON object: `data` is a fresh record.
        Unreadable,
    };

    /// The record read; defaults for everything missing or unreadable.
    UserData data;
    Outcome outcome = Outcome::Whole;
    /// One sentence per member or entry that was not read, or the reason the
    /// text is unreadable.
    std::vector<std::string> problems;
};

/// Writes and reads the player record's stored form.
class UserDataCodec {
public:
    /// The record as compact JSON: the seven fields in declared order, map
    /// entries in their maps' order. Writes straight into one string.
    static std::string Write(const UserData& data);

    /// Reads a stored text into a fresh record. Members that are missing keep
    /// their defaults and members with other names are ignored, silently; a
    /// member of the wrong type (or an int outside 32 bits) keeps its default, and
    /// a map entry whose member name is not the decimal form of a 32-bit int or
    /// whose value is of the wrong type is dropped, each with a problem noted.
    /// Never throws.
    static UserDataReadResult Read(std::string_view text);
};
