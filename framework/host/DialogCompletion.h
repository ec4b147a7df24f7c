#pragma once

#include <exception>
#include <functional>
#include <future>
#include <memory>

namespace fw {

// The pending result of one shown dialog. Each alert holds its own completion, so a late dismissal
// of an earlier alert can never complete a later one. The first completion wins; later ones are
// ignored. Before the result is published the completion tells its dialog kind, which marks itself
// closed when this is still its current completion.
template <class T>
class DialogCompletion {
public:
    explicit DialogCompletion(std::function<void(const DialogCompletion*)> onComplete)
        : onComplete_(std::move(onComplete)) {}

    std::future<T> Future() { return promise_.get_future(); }
    bool IsCompleted() const noexcept { return completed_; }

    void Complete(T value) {
        if (completed_) {
            return;
        }
        completed_ = true;
        if (onComplete_) {
            onComplete_(this);
        }
        promise_.set_value(std::move(value));
    }

    // A future that has already failed with the given error.
    template <class Error>
    static std::future<T> Failed(const Error& error) {
        std::promise<T> promise;
        promise.set_exception(std::make_exception_ptr(error));
        return promise.get_future();
    }

private:
    std::promise<T> promise_;
    std::function<void(const DialogCompletion*)> onComplete_;
    bool completed_ = false;
};

}  // namespace fw
