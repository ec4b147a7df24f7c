#pragma once

#include "framework/content/TypeDescription.h"

namespace fw {

// The two catch-all types of content: the most general object (what an asset link yields, since
// the link itself does not say what it leads to) and the general array (what every array is, and
// the one key under which every array of two or more dimensions finds its reader).
class GeneralTypes {
public:
    static const TypeDescription& Object();
    static const TypeDescription& Array();
    // Records that a type is an array of two or more dimensions.
    static void MarkGrid(const TypeDescription& type);
    // The key under which the readers of a type are filed: the general array for grid types, the
    // type itself otherwise.
    static const TypeDescription* ReaderKey(const TypeDescription* type);
};

}  // namespace fw
