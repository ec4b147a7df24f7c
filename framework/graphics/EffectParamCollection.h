#pragma once

#include <cstdint>
#include <memory>
#include <string>
#include <string_view>
#include <unordered_map>
#include <vector>

namespace fw {

class EffectParam;

// The parameters of an effect (or the elements or members of one parameter), fixed at construction,
// with a name index that clones share. A parameter with an empty name is reachable by position
// only; of two parameters with the same name the first is found.
class EffectParamCollection {
public:
    using NameIndex = std::unordered_map<std::string, std::int32_t>;

    explicit EffectParamCollection(std::vector<std::shared_ptr<EffectParam>> parameters);
    EffectParamCollection(std::vector<std::shared_ptr<EffectParam>> parameters,
                          std::shared_ptr<const NameIndex> nameIndex);

    // The shared collection without entries.
    static const std::shared_ptr<EffectParamCollection>& Empty();

    // Every parameter cloned with its own values; the name index is shared.
    std::shared_ptr<EffectParamCollection> Clone() const;

    std::int32_t Count() const noexcept { return static_cast<std::int32_t>(parameters_.size()); }
    // IndexOutOfRangeError outside 0..Count - 1.
    const std::shared_ptr<EffectParam>& GetAt(std::int32_t index) const;
    // None when the name is absent.
    std::shared_ptr<EffectParam> FindByName(std::string_view name) const;

    auto begin() const noexcept { return parameters_.begin(); }
    auto end() const noexcept { return parameters_.end(); }

private:
    std::vector<std::shared_ptr<EffectParam>> parameters_;
    std::shared_ptr<const NameIndex> nameIndex_;
};

}  // namespace fw
