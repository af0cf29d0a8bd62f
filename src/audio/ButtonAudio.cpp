/*
 * Hooks the tap effect onto a button at Awake and looks up the audio manager anew on each click.
 */
#include "audio/ButtonAudio.h"

#include "audio/AudioManager.h"
#include "platform/engine/Log.h"
#include "platform/engine/Object.h"
#include "platform/ui/Button.h"

void ButtonAudio::Awake()
{
    Engine::Button* button = GetObject().GetComponent<Engine::Button>();
    if (!button) {
        Engine::Log::InfoFormat("ButtonAudio without a button on {}", GetObject().Name());
        return;
    }
    // Holds a handle, not a bare `this`, because the button may outlive this component.
    button->AddClickListener([self = Engine::Handle<ButtonAudio>(this)] {
        if (!self)
            return;
        if (AudioManager* manager = AudioManager::instance())
            manager->PlayButtonTapSfx();
    });
}
