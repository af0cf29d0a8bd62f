#pragma once
// Plain objects with one virtual frame method, made in their own file so the
// benchmark loop sees only the base class and must make real virtual calls.

#include <memory>

struct PlainBase {
    virtual ~PlainBase() = default;
    virtual void Update() = 0;
};

std::unique_ptr<PlainBase> MakePlainCounter();
