#pragma once

#include <atomic>
#include <cstdint>
#include <functional>
#include <memory>
#include <utility>
#include <vector>

namespace fw {

// Ends one subscription when destroyed or reset. Outliving the event is harmless.
class Subscription {
public:
    Subscription() = default;
    explicit Subscription(std::function<void()> unsubscribe) : unsubscribe_(std::move(unsubscribe)) {}
    Subscription(Subscription&& other) noexcept : unsubscribe_(std::exchange(other.unsubscribe_, nullptr)) {}
    Subscription& operator=(Subscription&& other) noexcept {
        if (this != &other) {
            Reset();
            unsubscribe_ = std::exchange(other.unsubscribe_, nullptr);
        }
        return *this;
    }
    Subscription(const Subscription&) = delete;
    Subscription& operator=(const Subscription&) = delete;
    ~Subscription() { Reset(); }

    void Reset() {
        if (auto unsubscribe = std::exchange(unsubscribe_, nullptr)) {
            unsubscribe();
        }
    }
    bool Active() const noexcept { return static_cast<bool>(unsubscribe_); }

private:
    std::function<void()> unsubscribe_;
};

// A list of handlers called in subscription order. The list is immutable and replaced as a whole by
// compare-and-swap, so subscribing, unsubscribing and raising are safe from any thread, and a handler
// that changes the list during a raise affects only later raises.
template <typename... Args>
class Event {
public:
    using Handler = std::function<void(Args...)>;

    Event() : state_(std::make_shared<State>()) {}
    Event(const Event&) = delete;
    Event& operator=(const Event&) = delete;

    [[nodiscard]] Subscription Subscribe(Handler handler) {
        const std::uint64_t id = state_->nextId.fetch_add(1, std::memory_order_relaxed);
        // The change may run again when another thread wins the swap, so it copies the entry.
        const Entry entry{id, std::move(handler)};
        state_->Update([&entry](List& list) { list.push_back(entry); });
        std::weak_ptr<State> weak = state_;
        return Subscription([weak, id] {
            if (auto state = weak.lock()) {
                state->Update([id](List& list) {
                    std::erase_if(list, [id](const Entry& e) { return e.id == id; });
                });
            }
        });
    }

    void Raise(Args... args) const {
        const std::shared_ptr<const List> list = state_->handlers.load(std::memory_order_acquire);
        if (!list) {
            return;
        }
        for (const Entry& entry : *list) {
            entry.handler(args...);
        }
    }

    bool Empty() const {
        const auto list = state_->handlers.load(std::memory_order_acquire);
        return !list || list->empty();
    }

private:
    struct Entry {
        std::uint64_t id;
        Handler handler;
    };
    using List = std::vector<Entry>;

    struct State {
        std::atomic<std::shared_ptr<const List>> handlers;
        std::atomic<std::uint64_t> nextId{1};

        template <typename Change>
        void Update(Change&& change) {
            std::shared_ptr<const List> current = handlers.load(std::memory_order_acquire);
            for (;;) {
                auto next = current ? std::make_shared<List>(*current) : std::make_shared<List>();
                change(*next);
                if (handlers.compare_exchange_weak(current, std::shared_ptr<const List>(std::move(next)),
                                                   std::memory_order_acq_rel)) {
                    return;
                }
            }
        }
    };

    std::shared_ptr<State> state_;
};

}  // namespace fw
