#pragma once
/// The gallery screen: a screen of its own that the game never opens, with a
/// next button whose handler does nothing.

#include <string>

#include "framework/view/Controller.h"

class GalleryController : public Orvel::View::Controller {
public:
    /// The gallery screen's scene.
    static constexpr const char* GALLERY_SCENE_NAME = "Gallery";

    /// "Gallery".
    std::string SceneName() const override { return GALLERY_SCENE_NAME; }
    /// The next button's handler; it does nothing.
    void OnButtonNext() {}
};
