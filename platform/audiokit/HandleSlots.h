#pragma once

#include <cstdint>
#include <cstring>
#include <optional>
#include <utility>
#include <vector>

namespace platform::audiokit {

// What a handle refers to; part of the handle, so that a handle of one kind never finds an object
// of another.
enum class HandleKind : std::uint8_t { Studio = 1, Core = 2, Description = 3, Instance = 4, Bus = 5, Bank = 6 };

// A handle is a number shaped like a pointer: kind in the top byte, a 24-bit generation, then the
// slot index plus one. It is never dereferenced; a stale handle finds a newer generation and fails.
struct HandleCode {
    HandleKind kind{};
    std::uint32_t index = 0;
    std::uint32_t generation = 0;

    template <typename T>
    T* ToPointer() const noexcept {
        const std::uint64_t bits = (static_cast<std::uint64_t>(kind) << 56) |
                                   (static_cast<std::uint64_t>(generation & 0xFFFFFFu) << 32) |
                                   (static_cast<std::uint64_t>(index) + 1u);
        const auto value = static_cast<std::uintptr_t>(bits);
        T* pointer = nullptr;
        static_assert(sizeof(pointer) == sizeof(value));
        std::memcpy(&pointer, &value, sizeof(pointer));
        return pointer;
    }

    static std::optional<HandleCode> FromPointer(const void* pointer, HandleKind kind) noexcept {
        std::uintptr_t value = 0;
        std::memcpy(&value, &pointer, sizeof(value));
        const auto bits = static_cast<std::uint64_t>(value);
        const std::uint64_t low = bits & 0xFFFFFFFFu;
        if (static_cast<HandleKind>(bits >> 56) != kind || low == 0) {
            return std::nullopt;
        }
        return HandleCode{kind, static_cast<std::uint32_t>(low - 1), static_cast<std::uint32_t>((bits >> 32) & 0xFFFFFFu)};
    }
};

// Objects of one kind in reusable slots; removing one moves its slot to the next generation.
template <typename T>
class HandleSlots {
public:
    explicit HandleSlots(HandleKind kind) : kind_(kind) {}

    HandleCode Add(T value) {
        std::uint32_t index = 0;
        if (!free_.empty()) {
            index = free_.back();
            free_.pop_back();
        } else {
            index = static_cast<std::uint32_t>(slots_.size());
            slots_.emplace_back();
        }
        slots_[index].value.emplace(std::move(value));
        return Code(index);
    }

    T* Find(const void* pointer) noexcept {
        const std::optional<HandleCode> code = HandleCode::FromPointer(pointer, kind_);
        if (!code || code->index >= slots_.size()) {
            return nullptr;
        }
        Slot& slot = slots_[code->index];
        return slot.value && slot.generation == code->generation ? &*slot.value : nullptr;
    }

    T* At(std::uint32_t index) noexcept {
        return index < slots_.size() && slots_[index].value ? &*slots_[index].value : nullptr;
    }

    HandleCode Code(std::uint32_t index) const noexcept { return HandleCode{kind_, index, slots_[index].generation}; }

    void Remove(std::uint32_t index) {
        Slot& slot = slots_[index];
        if (!slot.value) {
            return;
        }
        slot.value.reset();
        slot.generation = (slot.generation + 1) & 0xFFFFFFu;
        free_.push_back(index);
    }

    // Calls f(index, object) for every live object; f may remove the object it is given.
    template <typename F>
    void ForEach(F&& f) {
        for (std::uint32_t i = 0; i < slots_.size(); ++i) {
            if (slots_[i].value) {
                f(i, *slots_[i].value);
            }
        }
    }

private:
    struct Slot {
        std::uint32_t generation = 0;
        std::optional<T> value;
    };
    HandleKind kind_;
    std::vector<Slot> slots_;
    std::vector<std::uint32_t> free_;
};

}  // namespace platform::audiokit
