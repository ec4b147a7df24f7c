/*
 * Holds display modes in the order of ScreenMode::Compare. The constructor takes over the vector
 * and sorts it once; lookups then read it without changing it.
 */
#include "framework/resources/ScreenModeList.h"

#include <algorithm>
#include <string>

#include "framework/base/Errors.h"

namespace fw {

ScreenModeList::ScreenModeList(Modes modes) : modes_(std::move(modes)) { Sort(modes_); }

void ScreenModeList::Sort(Modes& modes) {
    // Checked first: a comparison that throws part-way would leave the list half sorted.
    for (const auto& mode : modes) {
        if (!mode && modes.size() > 1) {
            throw ArgumentNullError("a screen mode list cannot hold a missing mode");
        }
    }
    // Modes that compare equal keep the order they were given in.
    std::stable_sort(modes.begin(), modes.end(), [](const auto& a, const auto& b) {
        return ScreenMode::Compare(a.get(), b.get()) < 0;
    });
}

ScreenModeList::Modes ScreenModeList::ModesOfFormat(std::int32_t format) const {
    Modes result;
    for (const auto& mode : modes_) {
        // The null test is needed because Sort refuses a null only among several entries, so a
        // list of one may hold it.
        if (mode && mode->GetFormat() == format) {
            result.push_back(mode);
        }
    }
    return result;
}

const std::shared_ptr<ScreenMode>& ScreenModeList::operator[](std::size_t index) const {
    // The index is unsigned, so a negative value converted by a caller becomes huge and is refused
    // here too.
    if (index >= modes_.size()) {
        throw IndexOutOfRangeError("screen mode index " + std::to_string(index) + " is out of range");
    }
    return modes_[index];
}

}  // namespace fw
