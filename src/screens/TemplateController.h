#pragma once
/// The template screen: the starting point a new screen is copied from; it
/// only names its scene.

#include <string>

#include "framework/view/Controller.h"

class TemplateController : public Orvel::View::Controller {
public:
    /// The template screen's scene.
    static constexpr const char* TEMPLATE_SCENE_NAME = "Template";

    /// "Template".
    std::string SceneName() const override { return TEMPLATE_SCENE_NAME; }
};
