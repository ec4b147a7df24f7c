/*
 * Creates, shares and tears down the one audio controller of the process, and lends its sources to
 * sound instances. EnsureInitialized builds it under a lock and publishes it through an atomic
 * pointer, which the lookups read without locking. Construction opens the device, makes a context
 * current and only then generates sources, since those calls need a context. ReserveSource and
 * RecycleSource move source names between a free list and an in-use list under a second lock.
 * Disposal runs the other way: sources and filter first, then context, then device.
 */
#include "framework/audio/AudioController.h"

#include <algorithm>
#include <memory>

#include "framework/audio/AudioCaptureDevice.h"
#include "framework/audio/AudioErrors.h"
#include "framework/audio/OpenAlApi.h"
#include "framework/audio/OpenAlContextApi.h"
#include "framework/audio/OpenAlHeaders.h"
#include "framework/audio/SoundInstance.h"

namespace fw {
namespace {

// Held for creation and destruction, so the two cannot overlap.
std::mutex creationLock;
std::atomic<AudioController*> current{nullptr};
// Read when a controller is created; a change leaves a running controller's output as it is.
std::atomic<AudioController::Output> nextOutput{AudioController::Output::DefaultDevice};

}  // namespace

void AudioController::SetOutput(Output output) noexcept { nextOutput.store(output); }

void AudioController::EnsureInitialized() {
    // One lock around the check and the creation: two threads can never open two devices.
    std::lock_guard lock(creationLock);
    if (current.load(std::memory_order_acquire) != nullptr) {
        return;
    }
    AudioController* created = nullptr;
    try {
        // If construction throws, the shared pointer stays null and a later call tries again. The
        // two audio errors keep their type for callers that tell them apart; other standard
        // exceptions are wrapped as missing hardware with the cause attached.
        created = new AudioController(nextOutput.load());
    } catch (const AudioLibraryMissingError&) {
        throw;
    } catch (const NoAudioHardwareError&) {
        throw;
    } catch (const std::exception& error) {
        throw NoAudioHardwareError(std::string("the audio system failed to start: ") + error.what(),
                                   std::current_exception());
    }
    current.store(created, std::memory_order_release);
}

// The reference holds until DestroyInstance deletes the controller, so it must not be kept beyond
// that.
AudioController& AudioController::Instance() {
    AudioController* instance = current.load(std::memory_order_acquire);
    if (instance == nullptr) {
        throw NoAudioHardwareError("the audio system is not running");
    }
    return *instance;
}

AudioController* AudioController::Current() noexcept { return current.load(std::memory_order_acquire); }

bool AudioController::HasInstance() noexcept { return current.load(std::memory_order_acquire) != nullptr; }

OpenAlEfxBinding& AudioController::Efx() {
    // Kept for the process and never destroyed, so instances released at exit can still use it.
    static std::once_flag once;
    static OpenAlEfxBinding* efx = nullptr;
    // If the constructor throws, call_once leaves the flag unset and the next caller tries again.
    std::call_once(once, [] { efx = new OpenAlEfxBinding(); });
    return *efx;
}

void AudioController::DestroyInstance() {
    std::lock_guard lock(creationLock);
    // The pointer is cleared before disposal starts, so new lookups already find no controller
    // while this one is taken apart.
    AudioController* instance = current.exchange(nullptr, std::memory_order_acq_rel);
    if (instance != nullptr) {
        instance->Dispose(true);
        delete instance;
    }
}

AudioController::AudioController(Output output) : output_(output) {
    static std::atomic<std::uint64_t> generations{0};
    // The first controller gets 1, so 0 never marks a real one at the start of a run. A failed
    // construction uses up a number too.
    generation_ = generations.fetch_add(1) + 1;
    if (OpenAlApi::LibraryHandle() == nullptr) {
        throw AudioLibraryMissingError("the sound library libopenal.so.1 could not be opened");
    }
    if (!OpenDeviceAndContext()) {
        // A constructor that throws never reaches its destructor, so whatever was opened has to be
        // released by hand, here and in the catch below.
        CleanUpOpenAl();
        throw NoAudioHardwareError("no sound output device could be opened");
    }
    try {
        if (OpenAlContextApi::IsExtensionPresent(device_, "ALC_EXT_CAPTURE")) {
            AudioCaptureDevice::PopulateCaptureDevices();
        }
        allSources_.assign(SourceCount, 0);
        OpenAlApi::GenSources(allSources_);
        filter_ = 0;
        if (Efx().IsInitialized()) {
            filter_ = Efx().GenFilter();
        }
    } catch (...) {
        CleanUpOpenAl();
        throw;
    }
    availableSources_ = allSources_;
    // No more than 32 names can be in use, so with this room set aside lending a source does not
    // allocate.
    sourcesInUse_.reserve(SourceCount);
}

// Releases nothing in OpenAL; Dispose has to run before the delete, as DestroyInstance does.
AudioController::~AudioController() { disposed_ = true; }

bool AudioController::OpenDeviceAndContext() {
    try {
        std::vector<std::int32_t> attributes;
        if (output_ == Output::Loopback) {
            device_ = OpenAlContextApi::LoopbackOpenDevice();
            // A loopback device has no format of its own, so the context is told one: stereo float
            // at 44100 Hz, which RenderLoopback relies on for its two floats a frame.
            attributes = {ALC_FORMAT_CHANNELS_SOFT, ALC_STEREO_SOFT, ALC_FORMAT_TYPE_SOFT, ALC_FLOAT_SOFT,
                          ALC_FREQUENCY, LoopbackFrequency};
        } else {
            device_ = OpenAlContextApi::OpenDevice("");
        }
        OpenAlEfxBinding::Device = device_;
        if (device_ == nullptr) {
            return false;
        }
        context_ = OpenAlContextApi::CreateContext(device_, attributes);
        if (context_ == nullptr) {
            return false;
        }
        // The AL extension queries below ask the current context, so it must be set first. The
        // effects query goes to the device instead.
        OpenAlContextApi::MakeContextCurrent(context_);
        supportsIma4_ = OpenAlApi::IsExtensionPresent("AL_EXT_IMA4");
        supportsMsAdpcm_ = OpenAlApi::IsExtensionPresent("AL_SOFT_MSADPCM");
        supportsEffects_ = OpenAlContextApi::IsExtensionPresent(device_, "ALC_EXT_EFX");
        supportsFloat_ = OpenAlApi::IsExtensionPresent("AL_EXT_FLOAT32");
        return true;
    } catch (const std::exception& error) {
        CleanUpOpenAl();
        throw NoAudioHardwareError(std::string("opening the sound device failed: ") + error.what(),
                                   std::current_exception());
    }
}

std::int32_t AudioController::ReserveSource() {
    std::lock_guard lock(sourcesLock_);
    if (availableSources_.empty()) {
        throw InstancePlayLimitError("all 32 sound sources are in use");
    }
    // Takes the most recently returned source. It joins the in-use list before it leaves the free
    // one, both under the lock, so no two callers get the same name.
    const std::int32_t source = availableSources_.back();
    sourcesInUse_.push_back(source);
    availableSources_.pop_back();
    return source;
}

void AudioController::RecycleSource(std::int32_t source) {
    // Detaches the buffer while the source is still off the free list; done later, it could strip
    // the buffer from the source's next user. OpenAL refuses this on a playing or paused source,
    // so stop it first.
    OpenAlApi::SourceInt(source, AL_BUFFER, 0);
    std::lock_guard lock(sourcesLock_);
    const auto it = std::find(sourcesInUse_.begin(), sourcesInUse_.end(), source);
    // A name that is not lent out is left alone, so recycling twice cannot put it on the free list
    // twice.
    if (it != sourcesInUse_.end()) {
        sourcesInUse_.erase(it);
        availableSources_.push_back(source);
    }
}

void AudioController::FreeSource(SoundInstance& instance) {
    RecycleSource(instance.SourceName());
    instance.DetachSource();
}

double AudioController::SourceCurrentPosition(std::int32_t source) {
    // The position is counted in samples, not in seconds.
    return static_cast<double>(OpenAlApi::GetSourceInt(source, AL_SAMPLE_OFFSET));
}

std::size_t AudioController::AvailableSourceCount() {
    std::lock_guard lock(sourcesLock_);
    return availableSources_.size();
}

std::size_t AudioController::SourcesInUseCount() {
    std::lock_guard lock(sourcesLock_);
    return sourcesInUse_.size();
}

void AudioController::HandleInterruption(std::int32_t type) {
    // The context is detached and suspended when an interruption begins, then made current and
    // resumed when it ends. Other values do nothing.
    if (type == 1) {
        OpenAlContextApi::MakeContextCurrent(nullptr);
        OpenAlContextApi::SuspendContext(context_);
    } else if (type == 0) {
        OpenAlContextApi::MakeContextCurrent(context_);
        OpenAlContextApi::ProcessContext(context_);
    }
}

void AudioController::RenderLoopback(std::span<float> destination) {
    if (output_ != Output::Loopback) {
        throw InvalidOperationError("only a loopback controller renders on request");
    }
    // The library counts frames, so 882 floats ask for 441 frames, which is 10 ms. The last float
    // of an odd-sized span is left unwritten.
    OpenAlContextApi::RenderSamples(device_, destination.data(), static_cast<std::int32_t>(destination.size() / 2));
}

void AudioController::Dispose() { Dispose(true); }

void AudioController::Dispose(bool disposing) {
    // Makes a second disposal do nothing, whether it comes from a caller or from DestroyInstance.
    if (disposed_) {
        return;
    }
    if (disposing) {
        try {
            // Sources and filter belong to the open context and device, so they are deleted before
            // those close.
            for (const std::int32_t source : allSources_) {
                OpenAlApi::DeleteSource(source);
            }
            if (filter_ != 0 && Efx().IsInitialized()) {
                Efx().DeleteFilter(filter_);
            }
            AudioCaptureDevice::StopAll();
        } catch (...) {
            // Disposal goes on: the device and context are released below whatever failed above.
        }
        CleanUpOpenAl();
    }
    disposed_ = true;
}

void AudioController::CleanUpOpenAl() noexcept {
    try {
        // The order matters: OpenAL does not destroy a current context, nor close a device that
        // still has one. Nulling each handle lets this run again without releasing anything twice.
        OpenAlContextApi::MakeContextCurrent(nullptr);
        if (context_ != nullptr) {
            OpenAlContextApi::DestroyContext(context_);
            context_ = nullptr;
        }
        if (device_ != nullptr) {
            OpenAlContextApi::CloseDevice(device_);
            device_ = nullptr;
        }
    } catch (...) {
    }
}

}  // namespace fw
