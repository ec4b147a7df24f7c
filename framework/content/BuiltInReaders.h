#pragma once

namespace fw {

class ReaderList;

// The framework's own value, math and collection readers and the types they produce.
class BuiltInReaders {
public:
    // Describes the types and adds the readers; the reader list calls it once, when it is made.
    static void AddTo(ReaderList& list);
};

}  // namespace fw
