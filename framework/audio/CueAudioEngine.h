#pragma once

#include <cstdint>
#include <functional>
#include <istream>
#include <map>
#include <memory>
#include <mutex>
#include <optional>
#include <span>
#include <string>
#include <vector>

#include "framework/audio/CueCategory.h"
#include "framework/audio/CueVariable.h"
#include "framework/audio/ParameterCurve.h"
#include "framework/audio/ReverbSettings.h"
#include "framework/base/Event.h"

namespace fw {

class Cue;
class CueFileReader;
class CueWaveBank;

// Root of the cue-based audio engine, made from an authored settings file: the categories, the
// variables, the parameter curves and at most one reverb preset. Banks and cues are made against an
// engine held in a std::shared_ptr; its owner calls Update once per frame.
class CueAudioEngine : public std::enable_shared_from_this<CueAudioEngine> {
public:
    // The names of the per-cue variables that Cue::Apply3D fills.
    static constexpr const char* DistanceVariable = "Distance";
    static constexpr const char* OrientationAngleVariable = "OrientationAngle";

    // Reads the settings file at the path within the application bundle.
    explicit CueAudioEngine(const std::string& settingsPath);
    CueAudioEngine(const std::string& settingsPath, std::int64_t lookAheadTicks, const std::string& rendererId);
    // The same from the file's bytes.
    explicit CueAudioEngine(std::span<const std::uint8_t> settingsFile);
    ~CueAudioEngine();
    CueAudioEngine(const CueAudioEngine&) = delete;
    CueAudioEngine& operator=(const CueAudioEngine&) = delete;

    // Opens a file by its path within the application bundle: ArgumentError for a path that is not
    // relative, FileNotFoundError for one that cannot be opened.
    using BundleOpener = std::function<std::unique_ptr<std::istream>(const std::string& path)>;
    // The host hands in the bundle's opener at start-up; without one, bank files cannot be opened.
    static void SetBundleOpener(BundleOpener opener);

    // The whole bundle file (bank files are always read whole, so the copy flag changes nothing).
    static std::vector<std::uint8_t> OpenBankStream(const std::string& path, bool copyToMemory);
    // Reads count zero-terminated UTF-8 names.
    static std::vector<std::string> ReadNameList(std::int32_t count, CueFileReader& reader);

    std::int32_t GetCurveIndex(std::int32_t fileOffset) const noexcept;
    std::vector<CueVariable> CopyInstanceVariables() const;
    std::vector<CueCategory>& Categories() noexcept { return categories_; }
    const std::vector<CueCategory>& Categories() const noexcept { return categories_; }
    CueCategory GetCategory(const std::string& name) const;
    float GetGlobalVariable(const std::string& name);
    float GetGlobalVariable(std::int32_t index);
    void SetGlobalVariable(const std::string& name, float value);
    const std::vector<ParameterCurve>& Curves() const noexcept { return curves_; }
    const std::vector<ParameterCurve>& ReverbCurves() const noexcept { return reverbCurves_; }
    const std::optional<ReverbSettings>& Reverb() const noexcept { return reverb_; }
    const std::vector<CueVariable>& GlobalVariables() const noexcept { return globalVariables_; }

    void Update();
    // Ticks of 100 ns from a monotonic clock; tests drive time through it.
    void SetClock(std::function<std::int64_t()> clock);

    void Dispose();
    bool IsDisposed() const noexcept { return disposed_; }
    Event<CueAudioEngine*>& Disposing() noexcept { return disposing_; }

    // Used by cues and banks.
    std::recursive_mutex& Lock() noexcept { return lock_; }
    void AddActiveCue(const std::shared_ptr<Cue>& cue);
    void RemoveActiveCue(const Cue& cue);
    std::size_t ActiveCueCount();
    void RegisterWaveBank(const std::string& name, CueWaveBank* bank);
    void UnregisterWaveBank(const CueWaveBank* bank) noexcept;
    CueWaveBank* FindWaveBank(const std::string& name) const;

private:
    void Read(std::span<const std::uint8_t> file);
    std::int64_t Now() const;

    std::vector<CueCategory> categories_;
    std::map<std::string, std::int32_t> categoryIndexByName_;
    std::vector<CueVariable> globalVariables_;
    std::map<std::string, std::int32_t> globalIndexByName_;
    std::vector<CueVariable> instanceVariableTemplates_;
    std::optional<ReverbSettings> reverb_;
    std::vector<ParameterCurve> reverbCurves_;
    std::vector<std::shared_ptr<Cue>> activeCues_;
    std::map<std::string, CueWaveBank*> waveBanksByName_;
    std::vector<ParameterCurve> curves_;
    mutable std::recursive_mutex lock_;
    Event<CueAudioEngine*> disposing_;
    std::function<std::int64_t()> clock_;
    std::int64_t clockStart_ = 0;
    std::int64_t lastUpdateTime_ = 0;
    bool disposed_ = false;
};

}  // namespace fw
