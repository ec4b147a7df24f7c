#pragma once

#include <cstdint>
#include <memory>
#include <vector>

namespace fw {

class ShaderEffect;
class SceneEffectCollection;

// Walks an effect collection: MoveNext first, then Current. Shares the collection's list, so it
// stays valid whatever happens to the collection object it came from.
class SceneEffectEnumerator {
public:
    explicit SceneEffectEnumerator(const SceneEffectCollection& collection) noexcept;

    bool MoveNext() noexcept;
    // IndexOutOfRangeError before the first MoveNext and after the last effect.
    const std::shared_ptr<ShaderEffect>& Current() const;
    void Reset() noexcept { position_ = -1; }
    void Dispose() noexcept {}

private:
    std::shared_ptr<const std::vector<std::shared_ptr<ShaderEffect>>> items_;
    std::int64_t position_ = -1;
};

// The distinct effects a mesh's parts draw with, in the order they were first given. The mesh's
// parts keep it up to date; copies of the collection share one list.
class SceneEffectCollection {
public:
    using Items = std::vector<std::shared_ptr<ShaderEffect>>;

    SceneEffectCollection() : items_(std::make_shared<Items>()) {}

    std::int32_t Count() const noexcept { return static_cast<std::int32_t>(items_->size()); }
    // IndexOutOfRangeError outside 0..Count-1.
    const std::shared_ptr<ShaderEffect>& At(std::int32_t index) const;
    bool Contains(const ShaderEffect* effect) const noexcept { return IndexOf(effect) >= 0; }
    // The position of this very effect, -1 when the collection lacks it.
    std::int32_t IndexOf(const ShaderEffect* effect) const noexcept;
    // Appends the effect; ArgumentNullError without one (a model cannot draw with no effect).
    void Add(std::shared_ptr<ShaderEffect> effect);
    // Removes the first occurrence; false when the collection lacks the effect.
    bool Remove(const ShaderEffect* effect);

    std::shared_ptr<const Items> ItemArray() const noexcept { return items_; }
    SceneEffectEnumerator GetEnumerator() const noexcept { return SceneEffectEnumerator(*this); }
    Items::const_iterator begin() const noexcept { return items_->begin(); }
    Items::const_iterator end() const noexcept { return items_->end(); }

private:
    std::shared_ptr<Items> items_;
};

}  // namespace fw
