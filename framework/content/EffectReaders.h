#pragma once

namespace fw {

class ReaderList;

// The readers of effect assets and the types they produce: compiled effects, parameter sets over
// them, and the built-in effects filled from stored values.
class EffectReaders {
public:
    static void AddTo(ReaderList& list);
};

}  // namespace fw
