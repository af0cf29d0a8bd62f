#pragma once
/// The kinds of attempt counter of a level.

/// Kind of attempt counted by Static::AddAttemp and read by Static::GetAttemp.
enum class AttempNumEnum : int {
    StartEnum = 0,
    CompleteEnum = 1,
    FailEnum = 2,
    RestartEnum = 3,
};
