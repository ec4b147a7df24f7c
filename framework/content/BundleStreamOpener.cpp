/*
 * Opens bundle files for reading by relative name and holds the process-wide settings that steer
 * this: root path, high-resolution flag and scale factor. The settings live in one mutex-guarded
 * static, filled from the host facts on first use and replaceable through the setters.
 * OpenBundleFile checks the name, has it cleaned and lets OpenScaledFile pick a scaled variant or
 * the plain file; a failure in those last two steps surfaces as a not-found error carrying the
 * original as its cause.
 */
#include "framework/content/BundleStreamOpener.h"

#include <filesystem>
#include <fstream>
#include <mutex>
#include <system_error>

#include "framework/base/Errors.h"
#include "framework/base/FloatConvert.h"
#include "framework/base/HostFacts.h"
#include "framework/content/FilePathHelpers.h"

namespace fw {

namespace {

// The lock guards all three settings but is taken per access, so values fetched one after another
// need not stem from the same moment.
struct OpenerState {
    std::mutex lock;
    std::string rootPath;
    bool highResolution = false;
    std::int32_t scaleFactor = 1;
};

// Gives the state without triggering the first-use read. Code that runs inside State()'s call_once
// must use this one, because calling State() there would wait on itself.
OpenerState& RawState() {
    static OpenerState state;
    return state;
}

void StoreRootPath(const std::string& path) {
    OpenerState& state = RawState();
    std::lock_guard guard(state.lock);
    state.rootPath = path;
}

void ReadPlatform() {
    const HostFacts facts = HostFacts::Current();
    StoreRootPath(facts.BundleRoot);
    const double scale = facts.ScreenScale;
    OpenerState& state = RawState();
    std::lock_guard guard(state.lock);
    state.highResolution = scale >= 2.0;
    state.scaleFactor = RoundTo<std::int32_t>(scale);
}

// If the platform read throws, call_once leaves the flag unset and the next caller tries again.
OpenerState& State() {
    static std::once_flag once;
    std::call_once(once, [] {
        StoreRootPath(std::string());
        ReadPlatform();
    });
    return RawState();
}

}  // namespace

// Reads the platform on every call, so values set through the setters are replaced.
void BundleStreamOpener::PlatformInit() {
    State();
    ReadPlatform();
}

std::string BundleStreamOpener::RootPath() {
    OpenerState& state = State();
    std::lock_guard guard(state.lock);
    return state.rootPath;
}

void BundleStreamOpener::SetRootPath(const std::string& path) {
    // Forces the first-use read to happen before the store; otherwise a later State() would
    // overwrite the new path with the platform's.
    State();
    StoreRootPath(path);
}

bool BundleStreamOpener::HighResolution() {
    OpenerState& state = State();
    std::lock_guard guard(state.lock);
    return state.highResolution;
}

void BundleStreamOpener::SetHighResolution(bool highResolution) {
    OpenerState& state = State();
    std::lock_guard guard(state.lock);
    state.highResolution = highResolution;
}

std::int32_t BundleStreamOpener::ScaleFactor() {
    OpenerState& state = State();
    std::lock_guard guard(state.lock);
    return state.scaleFactor;
}

void BundleStreamOpener::SetScaleFactor(std::int32_t scaleFactor) {
    OpenerState& state = State();
    std::lock_guard guard(state.lock);
    state.scaleFactor = scaleFactor;
}

std::string BundleStreamOpener::CleanRelativePath(const std::string& name) {
    // Backslashes count as separators before dot segments are resolved, so that "..\\" cannot
    // climb out of the bundle once it turns into "../".
    const std::string separated = FilePathHelpers::NormalizeSeparators(name);
    std::string resolved = FilePathHelpers::ResolveDotSegments(separated);
    // Empty first segments (".//etc", "a/..///etc") must not leave a relative name rooted: joined
    // with an empty root it would name a file outside the bundle.
    if (!separated.starts_with('/')) {
        // When nothing but slashes is left, the search yields npos and the erase empties the whole
        // string.
        resolved.erase(0, resolved.find_first_not_of('/'));
    }
    return resolved;
}

FileNotFoundError BundleStreamOpener::MakeNotFoundError(const std::string& name, std::exception_ptr cause) {
    return FileNotFoundError("bundle file '" + name + "' not found", std::move(cause));
}

std::unique_ptr<std::istream> BundleStreamOpener::OpenScaledFile(const std::string& safe) {
    std::string path = FilePathHelpers::JoinPath(RootPath(), safe);
    if (HighResolution()) {
        const std::filesystem::path plain(path);
        const std::string stem = plain.stem().string();
        const std::string extension = plain.extension().string();
        // Tries the largest variant first: with factor 3 it looks for 3, then 2, then falls back
        // to the plain file. With factor 1 the loop does not run, even in high resolution.
        for (std::int32_t scale = ScaleFactor(); scale >= 2; --scale) {
            const std::filesystem::path candidate =
                plain.parent_path() / (stem + ScaleVariantPrefix + std::to_string(scale) + ScaleVariantSuffix + extension);
            // With an error code, a failed lookup counts as no such variant instead of throwing.
            std::error_code error;
            if (std::filesystem::is_regular_file(candidate, error)) {
                path = candidate.string();
                break;
            }
        }
    }
    // A folder opens as a stream whose first read throws the library's own failure, not ours.
    std::error_code folderError;
    if (std::filesystem::is_directory(path, folderError)) {
        throw FileNotFoundError("'" + path + "' is a folder, not a file");
    }
    auto stream = std::make_unique<std::ifstream>(path, std::ios::binary);
    if (!stream->is_open()) {
        std::error_code error;
        if (std::filesystem::exists(path, error)) {
            throw Error("cannot open '" + path + "' for reading");
        }
        throw FileNotFoundError("no file at '" + path + "'");
    }
    return stream;
}

std::unique_ptr<std::istream> BundleStreamOpener::OpenBundleFile(const std::string& name) {
    if (name.empty()) {
        throw ArgumentNullError("name");
    }
    // The system's file calls end a path at the first NUL, so a longer name would open a different
    // file than it states.
    if (name.find('\0') != std::string::npos) {
        throw ArgumentError("a bundle file name cannot contain a NUL character: " + name.substr(0, name.find('\0')));
    }
    const std::string converted = FilePathHelpers::NormalizeSeparators(name);
    // Checked after backslashes became separators: "\\etc" is as rooted as "/etc".
    if (converted.front() == '/') {
        throw ArgumentError("bundle files are opened by relative path, not '" + name + "'");
    }
    std::unique_ptr<std::istream> stream;
    try {
        stream = OpenScaledFile(CleanRelativePath(name));
    } catch (...) {
        // Callers see one error type whether the file is missing, is a folder or cannot be opened;
        // the cause tells these apart.
        throw MakeNotFoundError(name, std::current_exception());
    }
    if (stream == nullptr) {
        throw MakeNotFoundError(name, nullptr);
    }
    return stream;
}

}  // namespace fw
