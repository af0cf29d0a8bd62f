#pragma once
/// The record a message popup is opened with: its title, text, buttons and
/// the callbacks of its two outcomes. It lives beside the services that open
/// the popup (the ad manager's not-ready message) so that they need nothing
/// from the screens above them; the popup screen reads it.
///
///     Orvel::View::Manager::Add(PopupData::SCENE_NAME, PopupData("Saved.", PopupType::OK));

#include <string>

#include "framework/view/Manager.h"

/// Which buttons a popup shows.
enum class PopupType : int {
    /// One button: OK.
    OK = 0,
    /// Two buttons: Yes and No.
    YES_NO = 1,
};

class PopupData {
public:
    /// The scene of the popup screen, which takes this record as its data.
    static constexpr const char* SCENE_NAME = "Popup";
    /// The title given by the short constructor ("Notice").
    static constexpr const char* DEFAULT_TITLE = "Thông báo";

    /// Sets all five properties.
    PopupData(std::string title, std::string text, PopupType type, Orvel::View::Manager::Callback onOk,
              Orvel::View::Manager::Callback onCancel)
        : title(std::move(title)), text(std::move(text)), type(type), onOk(std::move(onOk)), onCancel(std::move(onCancel))
    {
    }
    /// The default title and the other four.
    PopupData(std::string text, PopupType type, Orvel::View::Manager::Callback onOk = {}, Orvel::View::Manager::Callback onCancel = {})
        : PopupData(DEFAULT_TITLE, std::move(text), type, std::move(onOk), std::move(onCancel))
    {
    }

    /// Title of the message.
    std::string title;
    /// The message.
    std::string text;
    /// Which buttons to show.
    PopupType type;
    /// Called after the popup has closed through OK or Yes; may be empty.
    Orvel::View::Manager::Callback onOk;
    /// Called after the popup has closed through No or the back key; may be empty.
    Orvel::View::Manager::Callback onCancel;
};
