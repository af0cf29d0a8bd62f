#pragma once
/// A component that plays sound: one clip of its own (Play restarts it, with
/// the source's loop flag) and any number of overlapping one-shots. Its
/// volume, times the application's master volume, sets the loudness of all of
/// them; a one-shot's volume scale multiplies that again. Everything it plays
/// stops when it is destroyed.

#include <memory>

#include "platform/engine/AudioOutput.h"
#include "platform/engine/Component.h"

namespace Engine {

class AudioClip;
class AudioSystem;

class AudioSource : public Component {
public:
    AudioSource() = default;
    /// Stops everything the source plays.
    ~AudioSource() override;

    /// The source's own clip (nullptr: none). Changing it stops the clip playing
    /// or paused (and the one-shots with it).
    const std::shared_ptr<AudioClip>& GetClip() const { return m_Clip; }
    void SetClip(std::shared_ptr<AudioClip> clip);

    /// 0 to 1 (values outside are clamped); applies at once to what is playing.
    float GetVolume() const { return m_Volume; }
    void SetVolume(float volume);

    /// Playback speed and pitch, clamped to AudioOutput::MIN_PITCH..MAX_PITCH;
    /// applies to sounds started afterwards.
    float GetPitch() const { return m_Pitch; }
    void SetPitch(float pitch);

    /// Whether the own clip starts again at its end; applies from the next Play.
    bool GetLoop() const { return m_Loop; }
    void SetLoop(bool loop) { m_Loop = loop; }

    /// Plays the own clip from its start (a playing one restarts). Nothing
    /// plays without a clip.
    void Play();
    /// Plays a clip once over whatever plays already, at volume × volumeScale.
    /// A null clip plays nothing.
    void PlayOneShot(const std::shared_ptr<AudioClip>& clip, float volumeScale = 1);
    /// Stops the own clip and the one-shots.
    void Stop();
    /// Holds every sound of the source where it is; UnPause lets them go on.
    void Pause();
    void UnPause();
    /// The own clip is sounding: played, not paused, not stopped or finished.
    bool IsPlaying() const;

private:
    /// The output and this source's id in it, opened on first use and again
    /// when the output has been replaced; nullptr without a runtime.
    AudioOutput* Connect();
    /// The output, only if this source is open in it now.
    AudioOutput* Connected() const;
    bool MakeRequest(AudioSystem& audio, const std::shared_ptr<AudioClip>& clip, AudioPlayRequest& request) const;

    std::shared_ptr<AudioClip> m_Clip;
    float m_Volume = 1;
    float m_Pitch = 1;
    bool m_Loop = false;
    /// The own clip was sounding when Pause held it, and has not been let go since.
    bool m_OwnClipPaused = false;
    std::weak_ptr<AudioOutput> m_Output;
    AudioOutput::SourceId m_SourceId = 0;
};

} // namespace Engine
