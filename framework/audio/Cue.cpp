/*
 * Plays one of a cue's sounds, chosen at random at each Play, and keeps steering it from
 * variables. The constructor copies the engine's instance variables; SetVariable and Apply3D
 * change that copy, and UpdateParameterCurves turns it and the engine's globals into volume,
 * pitch, reverb and filter values for the current sound. Play runs the curves once before the
 * sound starts, and the engine's Update then repeats them while the cue is in its active list. The
 * engine is held weakly, so each transport call first checks that it still exists.
 */
#include "framework/audio/Cue.h"

#include <algorithm>
#include <cmath>
#include <mutex>

#include "framework/audio/AudioEmitterObject.h"
#include "framework/audio/AudioListenerObject.h"
#include "framework/audio/CueAudioEngine.h"
#include "framework/audio/CueErrors.h"
#include "framework/audio/CueSound.h"
#include "framework/audio/CueVolumeMath.h"
#include "framework/math/Vec3f.h"

namespace fw {
namespace {

constexpr double DegreesPerRadian = 57.29577951308232;

enum ParameterCode : std::int32_t { VolumeCode = 0, PitchCode = 1, ReverbCode = 2, FrequencyCode = 3, QCode = 4 };

}  // namespace

Cue::Cue(const std::shared_ptr<CueAudioEngine>& engine, std::string name,
         std::vector<std::shared_ptr<CueSound>> sounds)
    : engine_(engine), name_(std::move(name)), sounds_(std::move(sounds)) {
    if (!engine) {
        throw ArgumentNullError("engine: a cue needs its engine");
    }
    variables_ = engine->CopyInstanceVariables();
}

void Cue::Play() {
    const std::shared_ptr<CueAudioEngine> engine = engine_.lock();
    // With no sounds there is nothing to draw from; the cue stays as it was, prepared if it was
    // prepared.
    if (!engine || sounds_.empty()) {
        return;
    }
    {
        // One hold of the engine's lock covers listing, choosing and starting: an engine update in
        // between could find the last play's stopped sound and drop the cue from the list.
        std::lock_guard guard(engine->Lock());
        engine->AddActiveCue(shared_from_this());
        const auto count = static_cast<std::int32_t>(sounds_.size());
        currentSound_ = sounds_[static_cast<std::size_t>(CueVolumeMath::SharedRandom().NextBelow(count))];
        const float volume = UpdateParameterCurves();
        currentSound_->Play(volume, *engine);
    }
    played_ = true;
    prepared_ = false;
}

void Cue::Stop() {
    if (const auto engine = engine_.lock()) {
        std::lock_guard guard(engine->Lock());
        engine->RemoveActiveCue(*this);
        if (currentSound_) {
            currentSound_->Stop();
        }
    }
    prepared_ = false;
}

void Cue::Pause() {
    if (const auto engine = engine_.lock()) {
        std::lock_guard guard(engine->Lock());
        if (currentSound_) {
            currentSound_->Pause();
        }
    }
}

void Cue::Resume() {
    if (const auto engine = engine_.lock()) {
        std::lock_guard guard(engine->Lock());
        if (currentSound_) {
            currentSound_->Resume();
        }
    }
}

// Volume and reverb curves multiply, pitch curves add, and for filter frequency and Q the last
// curve wins. Two volume curves at -600 are -6 dB each and together leave about a quarter; pitch
// curves at 900 and 400 add to 1.3 and are held to 1. Without curves the sound's state is left
// alone and the volume is 1.
float Cue::UpdateParameterCurves() {
    const std::shared_ptr<CueAudioEngine> engine = engine_.lock();
    if (!engine || !currentSound_ || currentSound_->CurveIndexes().empty()) {
        return 1.0f;
    }
    float volume = 1.0f;
    float pitch = 0.0f;
    float reverb = 1.0f;
    std::optional<float> frequency;
    std::optional<float> q;
    const auto& curves = engine->Curves();
    for (const std::int32_t index : currentSound_->CurveIndexes()) {
        if (index < 0 || static_cast<std::size_t>(index) >= curves.size()) {
            throw IndexOutOfRangeError("curve " + std::to_string(index) + " does not exist");
        }
        const ParameterCurve& curve = curves[static_cast<std::size_t>(index)];
        float x = 0.0f;
        if (curve.IsGlobal) {
            x = engine->GetGlobalVariable(curve.VariableIndex);
        } else {
            if (curve.VariableIndex < 0 || static_cast<std::size_t>(curve.VariableIndex) >= variables_.size()) {
                throw IndexOutOfRangeError("cue variable " + std::to_string(curve.VariableIndex) + " does not exist");
            }
            x = variables_[static_cast<std::size_t>(curve.VariableIndex)].Value;
        }
        const float y = curve.Evaluate(x);
        switch (curve.ParameterCode) {
            case VolumeCode: volume = volume * CueVolumeMath::DecibelsToLinear(y / 100.0f); break;
            case PitchCode: pitch = pitch + y / 1000.0f; break;
            case ReverbCode: reverb = reverb * CueVolumeMath::DecibelsToLinear(y / 100.0f); break;
            case FrequencyCode: frequency = y; break;
            case QCode: q = y; break;
            // Codes from 5 up belong to the engine's reverb and end here if a sound lists such a
            // curve.
            default:
                throw ArgumentOutOfRangeError("curve parameter " + std::to_string(curve.ParameterCode) +
                                              " does not apply to a sound");
        }
    }
    pitch = std::clamp(pitch, -1.0f, 1.0f);
    if (volume < 0.0f) {
        volume = 0.0f;
    }
    currentSound_->UpdateState(*engine, volume, pitch, reverb, frequency, q);
    return volume;
}

void Cue::Update(float seconds) {
    if (currentSound_) {
        currentSound_->Update(seconds);
        UpdateParameterCurves();
    }
}

bool Cue::IsPaused() { return currentSound_ && currentSound_->IsPaused(); }

bool Cue::IsPlaying() { return currentSound_ && (currentSound_->IsPlaying() || currentSound_->IsPaused()); }

// Without a sound, a cue counts as stopped once Stop has cleared the prepared flag; a fresh or a
// disposed one does not.
bool Cue::IsStopped() {
    if (currentSound_) {
        return currentSound_->IsStopped();
    }
    return !disposed_ && !prepared_;
}

std::int32_t Cue::FindVariable(const std::string& name) const noexcept {
    for (std::size_t i = 0; i < variables_.size(); ++i) {
        if (variables_[i].Name == name) {
            return static_cast<std::int32_t>(i);
        }
    }
    return -1;
}

float Cue::GetVariable(const std::string& name) const {
    if (name.empty()) {
        throw ArgumentNullError("name: a variable name is required");
    }
    const std::int32_t index = FindVariable(name);
    // A private variable is reported just like a missing one.
    if (index < 0 || !variables_[static_cast<std::size_t>(index)].IsPublic()) {
        throw InvalidVariableNameError("the cue has no public variable named " + name);
    }
    return variables_[static_cast<std::size_t>(index)].Value;
}

void Cue::SetVariable(const std::string& name, float value) {
    if (name.empty()) {
        throw ArgumentNullError("name: a variable name is required");
    }
    const std::int32_t index = FindVariable(name);
    if (index < 0 || !variables_[static_cast<std::size_t>(index)].IsPublic()) {
        throw InvalidVariableNameError("the cue has no public variable named " + name);
    }
    // The sound hears of the new value at the next curve update.
    variables_[static_cast<std::size_t>(index)].SetValue(value);
}

void Cue::Apply3D(const AudioListenerObject* listener, const AudioEmitterObject* emitter) {
    if (!listener) {
        throw ArgumentNullError("listener: a listener is required");
    }
    if (!emitter) {
        throw ArgumentNullError("emitter: an emitter is required");
    }
    // The first placement must come before Play; after that it may be repeated while the cue
    // plays. Prepare starts this over.
    if (played_ && !applied3D_) {
        throw InvalidOperationError("a cue that played without 3D placement cannot be placed afterwards");
    }
    const std::shared_ptr<CueAudioEngine> engine = engine_.lock();
    // This points from the emitter to the listener, so an emitter dead ahead gives an angle of 180
    // degrees and one dead behind gives 0.
    Vec3f d = Vec3f::Subtract(listener->Position(), emitter->Position());
    if (engine) {
        std::lock_guard guard(engine->Lock());
        const float distance = d.Length();
        // A cue without the distance or angle variables is still placed: only its pan changes.
        if (const std::int32_t i = FindVariable(CueAudioEngine::DistanceVariable); i >= 0) {
            variables_[static_cast<std::size_t>(i)].SetValue(distance);
        }
        // At the same spot the vector stays zero, which avoids a division by zero and gives 90
        // degrees and a centred pan.
        if (distance > 0.0f) {
            d = d / distance;
        }
        // Rounding can push the cosine of a unit vector just past 1.
        const double cosine = std::clamp(static_cast<double>(Vec3f::Dot(d, listener->Forward())), -1.0, 1.0);
        const auto degrees = static_cast<float>(std::acos(cosine) * DegreesPerRadian);
        if (const std::int32_t i = FindVariable(CueAudioEngine::OrientationAngleVariable); i >= 0) {
            variables_[static_cast<std::size_t>(i)].SetValue(degrees);
        }
        if (currentSound_) {
            // With Y up and forward along negative Z the cross product is (-1, 0, 0); an emitter
            // to the right gives d = (-1, 0, 0) and so a pan of 1.
            const float pan = Vec3f::Dot(d, Vec3f::Cross(listener->Up(), listener->Forward()));
            // Listener vectors that are not unit length can give a pan past the instance's range.
            currentSound_->SetPan(std::isnan(pan) ? 0.0f : std::clamp(pan, -1.0f, 1.0f));
        }
    }
    applied3D_ = true;
}

void Cue::Dispose() {
    if (disposed_) {
        return;
    }
    // Set before the event, so a handler that calls Dispose again returns at once.
    disposed_ = true;
    prepared_ = false;
    created_ = false;
    disposing_.Raise(this);
}

// Makes the cue ready for another first play and placement, except that its variables keep their
// values.
void Cue::Prepare() {
    applied3D_ = false;
    played_ = false;
    prepared_ = true;
    created_ = false;
    disposed_ = false;
    currentSound_.reset();
}

}  // namespace fw
