#include "platform/audio/MusicClock.h"

#include <algorithm>

#include "platform/audio/AudioService.h"
#include "platform/audio/AudioSource.h"

namespace sb {

MusicClock& MusicClock::Install(World& world) {
    if (auto* clock = world.Service<MusicClock>()) return *clock;
    MusicClock& clock = world.InstallService(std::make_unique<MusicClock>());
    world.AddSystem(FramePhase::Early, [](World& w, float) {
        if (auto* c = w.Service<MusicClock>()) c->Update(w);
    });
    return clock;
}

void MusicClock::Follow(const AudioSource& source) {
    source_ = Ref<const AudioSource>(&source);
    follower_.Reset();
    // A device on its own thread plays a sound put now only from its next block on, a lead later: the
    // run takes nothing of the frame in which it starts, or the scroll would be that frame ahead of the
    // music until the sound arrives. Headless the mixer renders this frame, and the run takes it.
    if (threadedDevice_) {
        delta_ = 0;
        follower_.StartsStanding();
    }
}

void MusicClock::StopFollowing() {
    source_.Reset();
    follower_.Reset();
}

bool MusicClock::IsFollowing(const AudioSource& source) const {
    return source_.Get() == &source;
}

void MusicClock::SetOffsetMilliseconds(int milliseconds) {
    offsetMs_ = std::clamp(milliseconds, -kMaxOffsetMilliseconds, kMaxOffsetMilliseconds);
}

void MusicClock::Update(World& world) {
    if (hasImposed_) {
        // A playback: the recorded frame stands for the device's readings, which would differ.
        hasImposed_ = false;
        playingBack_ = true;
        recorded_ = imposed_;
        delta_ = imposed_.runSeconds;
        threadedDevice_ = imposed_.threadedDevice;
        return;
    }
    playingBack_ = false;
    const double frame = world.Time().unscaledDeltaTime;
    MusicReading reading;
    AudioService* audio = world.Service<AudioService>();
    const AudioSource* source = source_.Get();
    AudioMixer::VoiceId voice;
    threadedDevice_ = audio && audio->Device().BlockSeconds() > 0;
    if (audio) {
        const int64_t cursor = audio->Mixer().CursorFrames();
        const IAudioDevice& device = audio->Device();
        follower_.NoteDevice(frame,
                             static_cast<double>(cursor) / std::max(1, audio->Mixer().SampleRate()) -
                                 device.CursorLeadSeconds(cursor, frame),
                             device.BlockSeconds());
    }
    if (audio && source) {
        AudioMixer& mixer = audio->Mixer();
        voice = source->Voice();
        const AudioMixer::VoiceTiming timing = mixer.Timing(voice);
        reading.playing = timing.playing;
        reading.voice = voice.serial;
        reading.jumps = timing.jumps;
        reading.position = timing.playing || timing.paused ? timing.position : source->Time();
        reading.cursor = timing.cursor;
        reading.sampleRate = mixer.SampleRate();
        reading.pitch = timing.pitch;
        reading.placed = timing.playing || timing.paused ? timing.placed : -1;
        if (timing.playing) {
            const IAudioDevice& device = audio->Device();
            reading.leadSeconds = device.CursorLeadSeconds(timing.cursor, frame) + offsetMs_ / 1000.0;
            reading.blockSeconds = device.BlockSeconds();
        }
    }
    delta_ = follower_.Step(frame, reading);
    if (const double shift = follower_.TakeMusicShift(); shift != 0 && audio && source) {
        // Read again: the device may have rendered a block since the reading.
        AudioMixer& mixer = audio->Mixer();
        mixer.SetPosition(voice, mixer.Position(voice) + shift);
        follower_.ExpectJump();
    }
    recorded_ = {static_cast<float>(delta_), static_cast<float>(follower_.Position()), threadedDevice_};
}

}  // namespace sb
