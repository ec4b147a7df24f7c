#pragma once

#include <cstdint>
#include <memory>
#include <string_view>
#include <vector>

#include "framework/graphics/ParamAnnotation.h"

namespace fw {

// A fixed list of annotations; entries may be empty (what effect binaries hold). Name lookups step
// over empty entries instead of failing on them.
class ParamAnnotationList {
public:
    explicit ParamAnnotationList(std::vector<std::shared_ptr<ParamAnnotation>> annotations)
        : annotations_(std::move(annotations)) {}

    static const std::shared_ptr<ParamAnnotationList>& Empty();

    std::int32_t Count() const noexcept { return static_cast<std::int32_t>(annotations_.size()); }
    // IndexOutOfRangeError outside the list; the entry may be none.
    const std::shared_ptr<ParamAnnotation>& GetAt(std::int32_t index) const;
    std::shared_ptr<ParamAnnotation> FindByName(std::string_view name) const;

    auto begin() const noexcept { return annotations_.begin(); }
    auto end() const noexcept { return annotations_.end(); }

private:
    std::vector<std::shared_ptr<ParamAnnotation>> annotations_;
};

}  // namespace fw
