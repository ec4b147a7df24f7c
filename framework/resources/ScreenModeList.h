#pragma once

#include <cstdint>
#include <memory>
#include <vector>

#include "framework/resources/ScreenMode.h"

namespace fw {

// The display modes an adapter supports, sorted once by ScreenMode::Compare and then read-only.
class ScreenModeList {
public:
    using Modes = std::vector<std::shared_ptr<ScreenMode>>;

    // Sorts the modes; a missing mode raises ArgumentNullError.
    explicit ScreenModeList(Modes modes);

    // The modes of one format, in stored order; empty (never missing) when there are none.
    Modes ModesOfFormat(std::int32_t format) const;

    std::size_t Count() const noexcept { return modes_.size(); }
    const std::shared_ptr<ScreenMode>& operator[](std::size_t index) const;
    Modes::const_iterator begin() const noexcept { return modes_.begin(); }
    Modes::const_iterator end() const noexcept { return modes_.end(); }

    // Sorts modes in place by ScreenMode::Compare; a missing mode raises ArgumentNullError.
    static void Sort(Modes& modes);

private:
    Modes modes_;
};

}  // namespace fw
