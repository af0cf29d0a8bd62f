#pragma once
/// The message popup: a small screen stacked on whatever is shown, with a
/// title, a text and either OK or Yes and No. It is opened with the screen
/// manager's Add, scene "Popup", a PopupData as its data; the record's
/// callback of the outcome runs after the popup has been hidden, when the
/// screen below is in front again. The back key counts as No.

#include <any>
#include <optional>
#include <string>

#include "framework/view/Controller.h"
#include "platform/engine/Handle.h"
#include "services/PopupData.h"

namespace Engine {
class Label;
class Object;
} // namespace Engine

class PopupController : public Orvel::View::Controller {
public:
    /// The popup's scene.
    static constexpr const char* POPUP_SCENE_NAME = PopupData::SCENE_NAME;

    /// "Popup".
    std::string SceneName() const override { return POPUP_SCENE_NAME; }
    /// Takes the record: shows its title, text and buttons. Without a record
    /// the layout stays as it is; data that is not a PopupData is logged and
    /// treated as none.
    void OnActive(const std::any& data) override;
    /// Calls the record's onOk after OK or Yes, its onCancel otherwise.
    void OnHidden() override;
    /// The back key acts as No.
    void OnKeyBack() override;

    /// OK and Yes: closes the popup; onOk follows once it is hidden.
    virtual void OkButtonTap();
    /// No: closes the popup; onCancel follows once it is hidden.
    virtual void CancelButtonTap();

    /// The title label and the message label.
    Engine::Handle<Engine::Label> m_Title;
    Engine::Handle<Engine::Label> m_Text;
    /// The OK, Yes and No buttons' objects.
    Engine::Handle<Engine::Object> m_OkButton;
    Engine::Handle<Engine::Object> m_YesButton;
    Engine::Handle<Engine::Object> m_NoButton;

protected:
    /// The record of the current showing, if any.
    std::optional<PopupData> m_PopupData;
    /// The popup was closed through OK or Yes.
    bool m_OkTapped = false;
};
