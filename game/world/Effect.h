#pragma once

#include "framework/base/BinaryReader.h"
#include "framework/base/Errors.h"

namespace game {

// An effect definition of the effect database. Its record layout is not readable yet, so a file that
// holds records of it is refused.
class Effect {
public:
    void Read(fw::BinaryReader& /*reader*/) {
        throw fw::NotImplementedError("effect definition records cannot be read yet");
    }
};

}  // namespace game
