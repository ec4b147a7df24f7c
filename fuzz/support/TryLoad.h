#pragma once

// Loads (or rereads into an existing object) an asset from the fuzzed bytes, where failing with one
// of the framework's errors is the expected answer; any other exception escapes to the fuzzer.
#include <string>

#include "framework/base/Errors.h"
#include "framework/content/AssetManager.h"

namespace fuzzsupport {

template <typename T>
void TryLoad(fw::AssetManager& manager, const std::string& name) {
    try {
        manager.Load<T>(name);
    } catch (const fw::Error&) {
    }
}

template <typename T>
void TryReread(fw::AssetManager& manager, const std::string& name, const T& existing) {
    try {
        manager.RereadAsset<T>(name, existing);
    } catch (const fw::Error&) {
    }
}

}  // namespace fuzzsupport
