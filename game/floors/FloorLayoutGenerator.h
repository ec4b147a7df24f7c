#pragma once

#include "framework/base/BinaryReader.h"
#include "game/floors/FloorLayoutParameters.h"

namespace game {

// The floor-layout generator: for now its per-level growth parameters, built in and then loaded once
// from the bundle's parameter file.
class FloorLayoutGenerator {
public:
    static FloorLayoutGenerator& Instance() {
        static FloorLayoutGenerator instance;
        return instance;
    }

    // Opens the bundle's parameter file, inflates it and reads the eight level records. The file is
    // applied whole: a missing file, damaged gzip data (its trailer is checked, the bytes after the
    // records are inflated but not used) or a file shorter than the records throws and keeps every
    // value as it was.
    void LoadParameters();
    // Reads the eight level records from inflated bytes; on an error nothing changes.
    void ReadParameters(fw::BinaryReader& reader);

    const FloorLayoutParameters& Parameters() const noexcept { return parameters_; }
    // Built-in values again (tests).
    void ResetParameters() { parameters_ = FloorLayoutParameters{}; }
    bool IsLoaded() const noexcept { return loaded_; }

private:
    FloorLayoutParameters parameters_;
    bool loaded_ = false;
};

}  // namespace game
