/*
 * Shows one message and reports its outcome later. OnActive copies the record, a tap or the back
 * key closes the screen and notes the choice in m_OkTapped, and OnHidden uses both to pick the
 * callback.
 */
#include "screens/PopupController.h"

#include "platform/engine/Log.h"
#include "platform/engine/Object.h"
#include "platform/ui/Label.h"

namespace {

void SetShown(const Engine::Handle<Engine::Object>& object, bool shown)
{
    if (Engine::Object* target = object.Get())
        target->SetActive(shown);
}

} // namespace

void PopupController::OnActive(const std::any& data)
{
    // The pointer form of any_cast gives nullptr for empty or foreign data instead of throwing.
    const PopupData* record = std::any_cast<PopupData>(&data);
    if (!record) {
        if (data.has_value())
            Engine::Log::Error("The popup was opened with data that is not a PopupData; it shows its own layout");
        // Drops the record of an earlier showing, so OnHidden cannot call its callbacks.
        m_PopupData.reset();
        return;
    }
    m_PopupData = *record;
    switch (record->type) {
    case PopupType::OK:
        SetShown(m_OkButton, true);
        SetShown(m_YesButton, false);
        SetShown(m_NoButton, false);
        break;
    case PopupType::YES_NO:
        SetShown(m_OkButton, false);
        SetShown(m_YesButton, true);
        SetShown(m_NoButton, true);
        break;
    }
    // The title follows the record, so that a message never sits under another message's title.
    if (Engine::Label* title = m_Title.Get())
        title->SetText(record->title);
    if (Engine::Label* text = m_Text.Get())
        text->SetText(record->text);
}

void PopupController::OkButtonTap()
{
    Orvel::View::Manager::Close();
    // Set after Close returns, so the choice relies on OnHidden running later and not inside
    // Close.
    m_OkTapped = true;
}

void PopupController::CancelButtonTap()
{
    Orvel::View::Manager::Close();
    m_OkTapped = false;
}

void PopupController::OnKeyBack()
{
    CancelButtonTap();
}

void PopupController::OnHidden()
{
    if (!m_PopupData)
        return;
    // Copied: the callback may open another popup or otherwise reach this record.
    const Orvel::View::Manager::Callback callback = m_OkTapped ? m_PopupData->onOk : m_PopupData->onCancel;
    // Either callback may be empty, as the library's onCancel is for its quit question; No then
    // simply closes the popup.
    if (callback)
        callback();
}
