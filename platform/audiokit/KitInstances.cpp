/*
 * Runs event instances from creation to the end of their sound. An instance begins as plain data;
 * Start borrows a source from the system's limited pool, sets it up and plays it, and Silence
 * gives it back. Pause, pitch and parameter values are kept in the instance, so they can be set
 * with or without a voice, and Start applies the pause and the pitch. The helpers that touch a
 * source expect their caller to have made the system's context current.
 */
#include <algorithm>
#include <cmath>
#include <cstring>

#include "platform/audiokit/Kit.h"
#include "platform/audiokit/KitError.h"

namespace platform::audiokit {

namespace {

// The highest pitch SetPitch accepts, itself included.
constexpr float MaxPitch = 100.0f;

}  // namespace

Kit::EventInstance& Kit::InstanceOf(AudioKitEventInstance* handle) {
    EventInstance* instance = instances_.Find(handle);
    if (instance == nullptr) {
        throw KitError(AUDIOKIT_ERR_INVALID_HANDLE, "no such instance");
    }
    return *instance;
}

// Takes no voice yet, so any number of instances can exist beside the limited sources. Each
// parameter starts at 0.0, one for each name in the description.
AudioKitEventInstance* Kit::CreateInstance(AudioKitEventDescription* handle) {
    const Description& description = DescriptionOf(handle);
    EventInstance instance;
    instance.system = description.system;
    instance.description = IndexOf(handle, HandleKind::Description);
    instance.parameters.assign(description.parameters.size(), 0.0f);
    return instances_.Add(std::move(instance)).ToPointer<AudioKitEventInstance>();
}

// The source gain is bus volume times fade: a bus at 0.5 and a fade of 0.5 give 0.25. Without a
// source nothing happens, as Start calls this again.
void Kit::ApplyGain(const EventInstance& instance) {
    if (instance.source != 0) {
        const Bus* bus = buses_.At(descriptions_.At(instance.description)->bus);
        al_->alSourcef(instance.source, AL_GAIN, (bus != nullptr ? bus->volume : 1.0f) * instance.fade);
    }
}

// Stops the instance's voice and hands it back; the instance counts as stopped.
void Kit::Silence(EventInstance& instance) {
    if (instance.source != 0) {
        al_->alSourceStop(instance.source);
        // Detaches the buffer so that the bank can delete it later. The stop has to come first,
        // since OpenAL does not let the buffer of a playing or paused source be changed.
        al_->alSourcei(instance.source, AL_BUFFER, 0);
        systems_.At(instance.system)->idleSources.push_back(instance.source);
        instance.source = 0;
    }
    instance.state = State::Stopped;
    instance.fade = 1.0f;
}

// Returns a source that is no longer in the pool, or 0 if none can be had. It tries an idle
// source, then a new one within maxChannels, then one taken from a playing one-shot. With two
// channels busy with one-shots of start order 5 and 8, the one with 5 is silenced.
ALuint Kit::TakeVoice(System& system, std::uint32_t systemIndex) {
    if (system.idleSources.empty() && system.sourceCount < system.maxChannels) {
        ALuint source = 0;
        al_->alGetError();
        al_->alGenSources(1, &source);
        // A refused source is not an error here: the pool stays empty and the search goes on with
        // the busy voices.
        if (al_->alGetError() == AL_NO_ERROR && source != 0) {
            ++system.sourceCount;
            system.idleSources.push_back(source);
        }
    }
    if (system.idleSources.empty()) {
        // Every voice is busy: the oldest one-shot gives its voice up.
        EventInstance* oldest = nullptr;
        instances_.ForEach([&](std::uint32_t, EventInstance& instance) {
            // Looping instances are passed over, since they would not end by themselves. The
            // instance being started holds no source, so it cannot be chosen either.
            if (instance.system == systemIndex && instance.source != 0 &&
                !descriptions_.At(instance.description)->loop &&
                (oldest == nullptr || instance.startOrder < oldest->startOrder)) {
                oldest = &instance;
            }
        });
        if (oldest == nullptr) {
            return 0;
        }
        // Silence pushes the freed source into the pool, so back() below has something to return.
        Silence(*oldest);
    }
    const ALuint source = system.idleSources.back();
    system.idleSources.pop_back();
    return source;
}

void Kit::Start(AudioKitEventInstance* handle) {
    EventInstance& instance = InstanceOf(handle);
    System& system = *systems_.At(instance.system);
    const KitOpenAl& al = Al();
    ContextScope scope(al, system);
    instance.startOrder = ++system.starts;
    instance.fade = 1.0f;
    // An instance that still has its voice restarts on it and takes no second one.
    if (instance.source == 0) {
        instance.source = TakeVoice(system, instance.system);
    }
    // Finding no voice is not a failure for the caller: the instance counts as stopped and Start
    // returns normally.
    if (instance.source == 0) {
        instance.state = State::Stopped;
        return;
    }
    const Description& description = *descriptions_.At(instance.description);
    const ALuint source = instance.source;
    al.alGetError();
    // A restarted source may still be playing, and its buffer can only be set once it has stopped.
    al.alSourceStop(source);
    al.alSourcei(source, AL_BUFFER, static_cast<ALint>(description.buffer));
    al.alSourcei(source, AL_LOOPING, description.loop ? AL_TRUE : AL_FALSE);
    // Relative to the listener and at distance zero, so the listener's position does not affect
    // the sound.
    al.alSourcei(source, AL_SOURCE_RELATIVE, AL_TRUE);
    al.alSource3f(source, AL_POSITION, 0.0f, 0.0f, 0.0f);
    al.alSourcef(source, AL_PITCH, instance.pitch);
    ApplyGain(instance);
    al.alSourceRewind(source);
    al.alSourcePlay(source);
    // Plays and pauses at once, so the source is in AL_PAUSED, the state from which
    // SetPaused(false) resumes it.
    if (instance.paused) {
        al.alSourcePause(source);
    }
    instance.state = State::Playing;
    // One check for all the calls since the error was cleared. The voice goes back to the pool
    // before the throw, so a failed start does not use one up.
    if (al.alGetError() != AL_NO_ERROR) {
        Silence(instance);
        throw KitError(AUDIOKIT_ERR_INTERNAL, "the sound library refused to play");
    }
}

void Kit::Stop(AudioKitEventInstance* handle, int mode) {
    EventInstance& instance = InstanceOf(handle);
    if (mode != AUDIOKIT_STOP_ALLOWFADEOUT && mode != AUDIOKIT_STOP_IMMEDIATE) {
        throw KitError(AUDIOKIT_ERR_INVALID_PARAM, "unknown stop mode");
    }
    System& system = *systems_.At(instance.system);
    ContextScope scope(Al(), system);
    switch (instance.state) {
        case State::Created:
            instance.state = State::Stopped;
            break;
        case State::Playing:
            // A paused instance is not heard: nothing to fade.
            if (mode == AUDIOKIT_STOP_IMMEDIATE || instance.paused || instance.source == 0) {
                Silence(instance);
            } else {
                // The instance keeps its source and its present gain here; only the state and the
                // start time of the fade are recorded.
                instance.state = State::Stopping;
                instance.fadeStart = ClockNanoseconds(system);
            }
            break;
        // Asking for a fade again does not restart the one under way; only an immediate stop cuts
        // it short.
        case State::Stopping:
            if (mode == AUDIOKIT_STOP_IMMEDIATE) {
                Silence(instance);
            }
            break;
        case State::Stopped:
            break;
    }
}

void Kit::SetPaused(AudioKitEventInstance* handle, bool paused) {
    EventInstance& instance = InstanceOf(handle);
    if (instance.paused == paused) {
        return;
    }
    // Stored even without a voice, so an instance paused before Start begins paused.
    instance.paused = paused;
    if (instance.source == 0) {
        return;
    }
    const KitOpenAl& al = Al();
    ContextScope scope(al, *systems_.At(instance.system));
    ALint state = AL_STOPPED;
    // OpenAL is asked because a one-shot may have run out by itself, and playing a stopped source
    // would start it again from the beginning.
    al.alGetSourcei(instance.source, AL_SOURCE_STATE, &state);
    if (paused && state == AL_PLAYING) {
        al.alSourcePause(instance.source);
    } else if (!paused && state == AL_PAUSED) {
        al.alSourcePlay(instance.source);
    }
}

void Kit::SetPitch(AudioKitEventInstance* handle, float pitch) {
    EventInstance& instance = InstanceOf(handle);
    if (!std::isfinite(pitch) || pitch < 0.0f || pitch > MaxPitch) {
        throw KitError(AUDIOKIT_ERR_INVALID_PARAM, "pitch out of range");
    }
    // Kept for the next Start; a voice that is already held gets it straight away below.
    instance.pitch = pitch;
    if (instance.source != 0) {
        ContextScope scope(Al(), *systems_.At(instance.system));
        al_->alSourcef(instance.source, AL_PITCH, pitch);
    }
}

void Kit::ReleaseInstance(AudioKitEventInstance* handle) { InstanceOf(handle).released = true; }

// Finds the name's position among the description's parameters and returns the value at that
// position: with names "a" and "b", "b" gives slot 1. The match is exact, including case.
// CreateInstance sized the values to the names, so the position is in range.
float& Kit::ParameterSlot(AudioKitEventInstance* handle, const char* name) {
    EventInstance& instance = InstanceOf(handle);
    if (name == nullptr) {
        throw KitError(AUDIOKIT_ERR_INVALID_PARAM, "no parameter name");
    }
    const std::vector<std::string>& names = descriptions_.At(instance.description)->parameters;
    const auto found = std::find(names.begin(), names.end(), name);
    if (found == names.end()) {
        throw KitError(AUDIOKIT_ERR_PARAMETER_NOT_FOUND, std::string("no parameter ") + name);
    }
    return instance.parameters[static_cast<std::size_t>(found - names.begin())];
}

void Kit::SetParameter(AudioKitEventInstance* handle, const char* name, float value) {
    // The lookup comes first, so an unknown name is reported even when the value is bad too, and a
    // rejected value leaves the old one in place.
    float& slot = ParameterSlot(handle, name);
    if (!std::isfinite(value)) {
        throw KitError(AUDIOKIT_ERR_INVALID_PARAM, "a parameter value that is not a number");
    }
    slot = value;
    // Counts accepted calls, including those that set the same value again.
    ++InstanceOf(handle).parameterSets;
}

float Kit::Parameter(AudioKitEventInstance* handle, const char* name) { return ParameterSlot(handle, name); }

AudioKitTestInstanceInfo Kit::Info(AudioKitEventInstance* handle) {
    const EventInstance& instance = InstanceOf(handle);
    AudioKitTestInstanceInfo info{};
    switch (instance.state) {
        case State::Created:
            info.state = AUDIOKIT_TEST_INSTANCE_CREATED;
            break;
        case State::Playing:
            info.state = AUDIOKIT_TEST_INSTANCE_PLAYING;
            break;
        case State::Stopping:
            info.state = AUDIOKIT_TEST_INSTANCE_STOPPING;
            break;
        case State::Stopped:
            info.state = AUDIOKIT_TEST_INSTANCE_STOPPED;
            break;
    }
    info.paused = instance.paused;
    info.released = instance.released;
    // True for any instance that holds a source, so also for a paused one.
    info.audible = instance.source != 0;
    info.pitch = instance.pitch;
    const Bus* bus = buses_.At(descriptions_.At(instance.description)->bus);
    // Worked out by the same formula as ApplyGain and not read back from OpenAL, so it also has a
    // value without a voice.
    info.gain = (bus != nullptr ? bus->volume : 1.0f) * instance.fade;
    info.parameterSets = instance.parameterSets;
    return info;
}

}  // namespace platform::audiokit
