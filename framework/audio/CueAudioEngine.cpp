/*
 * Loads a cue-engine settings file and then runs the cues frame by frame. The constructors end in
 * Read, which fills the categories, splits the variables into globals and per-cue templates, and
 * ties every curve to an index in one of those two lists. Cues enter the active list when they
 * play; Update steps them by the elapsed time, drops the finished ones and passes the reverb
 * values to AudioSystem. One lock guards the global values, the active cues and the wave-bank
 * table. The bundle opener is shared by all engines and must be set before a path is loaded.
 */
#include "framework/audio/CueAudioEngine.h"

#include <algorithm>
#include <chrono>
#include <iterator>
#include <utility>

#include "framework/audio/AudioSystem.h"
#include "framework/audio/Cue.h"
#include "framework/audio/CueErrors.h"
#include "framework/audio/CueFileReader.h"
#include "framework/audio/CueSound.h"
#include "framework/audio/CueVolumeMath.h"
#include "framework/audio/SoundClip.h"
#include "framework/base/Errors.h"
#include "framework/base/FileNotFoundError.h"
#include "framework/base/Utf8.h"

namespace fw {
namespace {

constexpr std::uint32_t SettingsSignature = 0x46534758;  // X, G, S, F
constexpr std::int32_t FirstReverbCode = 5;

// Ticks of 100 ns from a clock that never runs backwards, so a change of the system time cannot
// make an elapsed time negative.
std::int64_t SteadyTicks() {
    using namespace std::chrono;
    return duration_cast<duration<std::int64_t, std::ratio<1, 10'000'000>>>(steady_clock::now().time_since_epoch())
        .count();
}

}  // namespace

CueAudioEngine::CueAudioEngine(const std::string& settingsPath) : CueAudioEngine(settingsPath, 0, std::string()) {}

CueAudioEngine::CueAudioEngine(const std::string& settingsPath, std::int64_t, const std::string&) {
    if (settingsPath.empty()) {
        throw ArgumentNullError("settingsFile: a settings path is required");
    }
    const std::vector<std::uint8_t> bytes = OpenBankStream(settingsPath, false);
    Read(bytes);
}

CueAudioEngine::CueAudioEngine(std::span<const std::uint8_t> settingsFile) { Read(settingsFile); }

CueAudioEngine::~CueAudioEngine() = default;

namespace {

struct OpenerSlot {
    std::mutex lock;
    CueAudioEngine::BundleOpener opener;
};

OpenerSlot& Opener() {
    static OpenerSlot slot;
    return slot;
}

}  // namespace

void CueAudioEngine::SetBundleOpener(BundleOpener opener) {
    OpenerSlot& slot = Opener();
    std::lock_guard guard(slot.lock);
    slot.opener = std::move(opener);
}

std::vector<std::uint8_t> CueAudioEngine::OpenBankStream(const std::string& path, bool) {
    // The opener is copied under the lock and called after its release, so a slow open does not
    // block SetBundleOpener, and a replacement set meanwhile leaves this call on its own copy.
    BundleOpener opener;
    {
        OpenerSlot& slot = Opener();
        std::lock_guard guard(slot.lock);
        opener = slot.opener;
    }
    if (!opener) {
        throw InvalidOperationError("no bundle opener was handed to the cue engine");
    }
    const std::unique_ptr<std::istream> file = opener(path);
    std::vector<std::uint8_t> bytes((std::istreambuf_iterator<char>(*file)), std::istreambuf_iterator<char>());
    if (file->bad()) {
        throw FileNotFoundError("cannot read the bundle file " + path);
    }
    return bytes;
}

// Reads names that each end in a zero byte and lie one after another from the reader's position.
// An empty name is kept as an empty string, so that entry i still belongs to row i of the table.
std::vector<std::string> CueAudioEngine::ReadNameList(std::int32_t count, CueFileReader& reader) {
    std::vector<std::string> names;
    for (std::int32_t i = 0; i < count; ++i) {
        std::string raw;
        for (std::uint8_t b = reader.ReadByte(); b != 0; b = reader.ReadByte()) {
            raw.push_back(static_cast<char>(b));
        }
        names.push_back(utf8::Encode(utf8::Decode(raw)));
    }
    return names;
}

// Takes counts and table offsets from the header in file order, then seeks to each table. It
// appends to the engine's lists and so may run only once for each engine; indexes such as those in
// categoryIndexByName_ count on lists that start empty.
void CueAudioEngine::Read(std::span<const std::uint8_t> file) {
    CueFileReader reader(file);
    if (reader.ReadUInt32() != SettingsSignature) {
        throw ArgumentError("settingsFile: this is not a cue-engine settings file");
    }
    // Each skip is part of the layout: here 6 + 8 + 1 = 15 bytes, and one byte off would shift
    // every count and offset after it.
    reader.Skip(2 * 3 + 4 * 2 + 1);
    const std::uint16_t categoryCount = reader.ReadUInt16();
    const std::uint16_t variableCount = reader.ReadUInt16();
    reader.Skip(2 * 2);
    const std::uint16_t curveCount = reader.ReadUInt16();
    const std::uint16_t reverbPresetCount = reader.ReadUInt16();
    const std::uint16_t reverbParameterCount = reader.ReadUInt16();
    const std::uint32_t categoryTable = reader.ReadUInt32();
    const std::uint32_t variableTable = reader.ReadUInt32();
    reader.Skip(4 * 4);
    const std::uint32_t categoryNameTable = reader.ReadUInt32();
    const std::uint32_t variableNameTable = reader.ReadUInt32();
    const std::uint32_t curveTable = reader.ReadUInt32();
    reader.Skip(4);
    const std::uint32_t reverbPresetTable = reader.ReadUInt32();

    reader.Seek(categoryNameTable);
    const std::vector<std::string> categoryNames = ReadNameList(categoryCount, reader);
    reader.Seek(categoryTable);
    for (std::int32_t i = 0; i < categoryCount; ++i) {
        // A row is 10 bytes: the first three values, 3 skipped, the volume code, 1 skipped. Fades
        // are in milliseconds, so 1500 becomes 1.5 seconds.
        const std::uint8_t maxInstances = reader.ReadByte();
        const std::uint16_t fadeIn = reader.ReadUInt16();
        const std::uint16_t fadeOut = reader.ReadUInt16();
        reader.Skip(1 + 2);
        const std::uint8_t volumeCode = reader.ReadByte();
        reader.Skip(1);
        const std::string& name = categoryNames[static_cast<std::size_t>(i)];
        categories_.emplace_back(this, name, maxInstances, static_cast<float>(fadeIn) / 1000.0f,
                                 static_cast<float>(fadeOut) / 1000.0f, CueVolumeMath::ParseVolume(volumeCode));
        // A repeated name keeps its first category.
        categoryIndexByName_.emplace(name, i);
    }

    reader.Seek(variableNameTable);
    const std::vector<std::string> variableNames = ReadNameList(variableCount, reader);
    reader.Seek(variableTable);
    // Curves name a variable by its place in the file, so this list keeps that order while the
    // engine's own lists split it. If the file holds a global, an instance variable and another
    // global, file index 2 becomes global index 1.
    std::vector<CueVariable> allVariables;
    for (std::int32_t i = 0; i < variableCount; ++i) {
        CueVariable variable;
        variable.Name = variableNames[static_cast<std::size_t>(i)];
        variable.Flags = reader.ReadByte();
        variable.InitialValue = reader.ReadSingle();
        variable.Minimum = reader.ReadSingle();
        variable.Maximum = reader.ReadSingle();
        variable.Value = variable.InitialValue;
        allVariables.push_back(variable);
        if (variable.IsInstanceVariable()) {
            instanceVariableTemplates_.push_back(variable);
        } else {
            globalIndexByName_.emplace(variable.Name, static_cast<std::int32_t>(globalVariables_.size()));
            globalVariables_.push_back(variable);
        }
    }

    if (curveCount != 0) {
        reader.Seek(curveTable);
        for (std::int32_t i = 0; i < curveCount; ++i) {
            ParameterCurve curve;
            // Taken before the first field, because GetCurveIndex finds a curve by where it starts
            // in the file.
            curve.FileOffset = static_cast<std::int32_t>(reader.Position());
            const std::uint16_t variableIndex = reader.ReadUInt16();
            if (variableIndex >= allVariables.size()) {
                throw CueFormatError("curve " + std::to_string(i) + " names variable " +
                                     std::to_string(variableIndex) + " of " + std::to_string(allVariables.size()));
            }
            const CueVariable& variable = allVariables[variableIndex];
            curve.IsGlobal = !variable.IsInstanceVariable();
            const std::vector<CueVariable>& list = curve.IsGlobal ? globalVariables_ : instanceVariableTemplates_;
            // Turns the file index into an index within the chosen list by name; with a repeated
            // name the first one is used.
            const auto found = std::find_if(list.begin(), list.end(),
                                            [&](const CueVariable& v) { return v.Name == variable.Name; });
            curve.VariableIndex = found == list.end() ? -1 : static_cast<std::int32_t>(found - list.begin());
            const std::uint8_t pointCount = reader.ReadByte();
            if (pointCount == 0) {
                throw CueFormatError("curve " + std::to_string(i) + " has no points");
            }
            curve.ParameterCode = reader.ReadUInt16();
            // Codes 0 to 4 steer a sound and the next 22 the reverb, so 26 is the last one
            // accepted.
            if (curve.ParameterCode >= FirstReverbCode + ReverbSettings::ParameterCount) {
                throw CueFormatError("curve " + std::to_string(i) + " drives unknown parameter " +
                                     std::to_string(curve.ParameterCode));
            }
            // A point takes 9 bytes after the 5 of the curve's head, so a curve with 3 points is
            // 32 bytes long and the next begins right behind it.
            for (std::int32_t p = 0; p < pointCount; ++p) {
                CurvePoint point;
                point.X = reader.ReadSingle();
                point.Y = reader.ReadSingle();
                point.Shape = reader.ReadByte();
                curve.Points.push_back(point);
            }
            // Only a global can drive the reverb, since the engine has one reverb and Update looks
            // the index up among the globals. The copy must come before the move below empties the
            // curve.
            if (curve.ParameterCode >= FirstReverbCode && curve.IsGlobal) {
                reverbCurves_.push_back(curve);
            }
            curves_.push_back(std::move(curve));
        }
    }

    if (reverbPresetCount != 0) {
        if (reverbPresetCount != 1) {
            throw CueFormatError("a settings file holds at most one reverb preset, not " +
                                 std::to_string(reverbPresetCount));
        }
        if (reverbParameterCount != ReverbSettings::ParameterCount) {
            throw CueFormatError("a reverb preset has 22 parameters, not " + std::to_string(reverbParameterCount));
        }
        reader.Seek(reverbPresetTable);
        ReverbSettings reverb;
        for (std::int32_t i = 0; i < ReverbSettings::ParameterCount; ++i) {
            reader.Skip(1);
            DspParameter& parameter = reverb.Parameter(i);
            parameter.Value = reader.ReadSingle();
            parameter.Minimum = reader.ReadSingle();
            parameter.Maximum = reader.ReadSingle();
            reader.Skip(2);
        }
        reverb_ = reverb;
    }
    // Read last, so the time spent on loading does not count towards the first update.
    clockStart_ = Now();
}

std::int64_t CueAudioEngine::Now() const { return clock_ ? clock_() : SteadyTicks(); }

// The clock must count in the same 100 ns ticks as SteadyTicks, and an empty function brings that
// one back. Start and last time are reset together, or the next step would mix readings of two
// clocks.
void CueAudioEngine::SetClock(std::function<std::int64_t()> clock) {
    clock_ = std::move(clock);
    clockStart_ = Now();
    lastUpdateTime_ = 0;
}

std::int32_t CueAudioEngine::GetCurveIndex(std::int32_t fileOffset) const noexcept {
    for (std::size_t i = 0; i < curves_.size(); ++i) {
        if (curves_[i].FileOffset == fileOffset) {
            return static_cast<std::int32_t>(i);
        }
    }
    return -1;
}

std::vector<CueVariable> CueAudioEngine::CopyInstanceVariables() const { return instanceVariableTemplates_; }

CueCategory CueAudioEngine::GetCategory(const std::string& name) const {
    if (name.empty()) {
        throw ArgumentNullError("name: a category name is required");
    }
    const auto it = categoryIndexByName_.find(name);
    if (it == categoryIndexByName_.end()) {
        throw InvalidOperationError("there is no category named " + name);
    }
    return categories_[static_cast<std::size_t>(it->second)];
}

float CueAudioEngine::GetGlobalVariable(const std::string& name) {
    if (name.empty()) {
        throw ArgumentNullError("name: a variable name is required");
    }
    const auto it = globalIndexByName_.find(name);
    if (it == globalIndexByName_.end() || !globalVariables_[static_cast<std::size_t>(it->second)].IsPublic()) {
        throw InvalidVariableNameError("there is no public global variable named " + name);
    }
    std::lock_guard guard(lock_);
    return globalVariables_[static_cast<std::size_t>(it->second)].Value;
}

// Used by the curves, so private variables are readable here. Update already holds the lock when a
// cue's curves call this, so the mutex has to let one thread lock it again.
float CueAudioEngine::GetGlobalVariable(std::int32_t index) {
    std::lock_guard guard(lock_);
    if (index < 0 || static_cast<std::size_t>(index) >= globalVariables_.size()) {
        throw IndexOutOfRangeError("global variable " + std::to_string(index) + " does not exist");
    }
    return globalVariables_[static_cast<std::size_t>(index)].Value;
}

void CueAudioEngine::SetGlobalVariable(const std::string& name, float value) {
    if (name.empty()) {
        throw ArgumentNullError("name: a variable name is required");
    }
    const auto it = globalIndexByName_.find(name);
    if (it == globalIndexByName_.end() || !globalVariables_[static_cast<std::size_t>(it->second)].IsPublic()) {
        throw InvalidVariableNameError("there is no public global variable named " + name);
    }
    std::lock_guard guard(lock_);
    globalVariables_[static_cast<std::size_t>(it->second)].SetValue(value);
}

void CueAudioEngine::Update() {
    const std::int64_t now = Now() - clockStart_;
    const std::int64_t elapsed = now - lastUpdateTime_;
    lastUpdateTime_ = now;
    const auto dt = static_cast<float>(static_cast<double>(elapsed) * 1e-7);
    {
        std::lock_guard guard(lock_);
        // The index moves on only when the cue stays, since an erase slides the next cue into the
        // same place.
        for (std::size_t i = 0; i < activeCues_.size();) {
            // Held for the step: a cue's update may not drop the last reference to itself.
            const std::shared_ptr<Cue> cue = activeCues_[i];
            if (cue->CurrentSound()) {
                cue->CurrentSound()->Update(dt);
                cue->UpdateParameterCurves();
            }
            // Disposal is tested on its own because a disposed cue without a sound does not report
            // itself stopped.
            if (cue->IsStopped() || cue->IsDisposed()) {
                activeCues_.erase(activeCues_.begin() + static_cast<std::ptrdiff_t>(i));
            } else {
                ++i;
            }
        }
    }
    if (reverb_) {
        for (const ParameterCurve& curve : reverbCurves_) {
            const float y = curve.Evaluate(GetGlobalVariable(curve.VariableIndex));
            reverb_->SetParameter(curve.ParameterCode - FirstReverbCode, y);
        }
        const auto values = reverb_->Values();
        // Passed on at every update, but once the effect has been built AudioSystem returns early
        // and keeps the first values.
        AudioSystem::Instance().SetReverbSettings(values);
    }
}

void CueAudioEngine::Dispose() {
    if (disposed_) {
        return;
    }
    disposed_ = true;
    disposing_.Raise(this);
}

void CueAudioEngine::AddActiveCue(const std::shared_ptr<Cue>& cue) {
    std::lock_guard guard(lock_);
    // A cue played again while listed stays in once; a second entry would step its sound twice in
    // each update.
    if (std::find(activeCues_.begin(), activeCues_.end(), cue) == activeCues_.end()) {
        activeCues_.push_back(cue);
    }
}

void CueAudioEngine::RemoveActiveCue(const Cue& cue) {
    std::lock_guard guard(lock_);
    std::erase_if(activeCues_, [&](const std::shared_ptr<Cue>& c) { return c.get() == &cue; });
}

std::size_t CueAudioEngine::ActiveCueCount() {
    std::lock_guard guard(lock_);
    return activeCues_.size();
}

// The bank is not owned: it must be unregistered before it is destroyed, or FindWaveBank would
// hand out a dangling pointer.
void CueAudioEngine::RegisterWaveBank(const std::string& name, CueWaveBank* bank) {
    std::lock_guard guard(lock_);
    // The newest bank of a name wins, as a reload expects.
    waveBanksByName_[name] = bank;
}

// Matches by pointer and not by name, so an old bank that leaves does not remove the newer one
// registered under its name.
void CueAudioEngine::UnregisterWaveBank(const CueWaveBank* bank) noexcept {
    std::lock_guard guard(lock_);
    std::erase_if(waveBanksByName_, [&](const auto& entry) { return entry.second == bank; });
}

CueWaveBank* CueAudioEngine::FindWaveBank(const std::string& name) const {
    std::lock_guard guard(lock_);
    const auto it = waveBanksByName_.find(name);
    return it == waveBanksByName_.end() ? nullptr : it->second;
}

}  // namespace fw
