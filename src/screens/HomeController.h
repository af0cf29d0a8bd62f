#pragma once
/// The home screen: a screen of its own that the game never opens; it only
/// names its scene.

#include <string>

#include "framework/view/Controller.h"

class HomeController : public Orvel::View::Controller {
public:
    /// The home screen's scene.
    static constexpr const char* HOME_SCENE_NAME = "Home";

    /// "Home".
    std::string SceneName() const override { return HOME_SCENE_NAME; }
};
