#pragma once

#include <cstdint>
#include <memory>
#include <string_view>
#include <vector>

#include "framework/graphics/ShaderTechnique.h"

namespace fw {

// The techniques of an effect, fixed at construction.
class ShaderTechniqueList {
public:
    ShaderTechniqueList() = default;
    explicit ShaderTechniqueList(std::vector<std::shared_ptr<ShaderTechnique>> techniques)
        : techniques_(std::move(techniques)) {}

    ShaderTechniqueList Clone(ShaderEffect* effect) const;

    std::int32_t Count() const noexcept { return static_cast<std::int32_t>(techniques_.size()); }
    const std::shared_ptr<ShaderTechnique>& GetAt(std::int32_t index) const;
    std::shared_ptr<ShaderTechnique> FindByName(std::string_view name) const;
    // The position of this very technique, -1 when the list lacks it.
    std::int32_t IndexOf(const ShaderTechnique* technique) const noexcept;

    auto begin() const noexcept { return techniques_.begin(); }
    auto end() const noexcept { return techniques_.end(); }

private:
    std::vector<std::shared_ptr<ShaderTechnique>> techniques_;
};

}  // namespace fw
