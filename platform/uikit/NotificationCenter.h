#pragma once

#include <cstdint>
#include <functional>
#include <mutex>
#include <string>
#include <vector>

namespace platform {

// Stand-in for the default notification centre: observers by name, posted to synchronously on the
// posting thread in registration order. It carries no user info, no senders and no queues.
class NotificationCenter {
public:
    using Handler = std::function<void(const std::string& name)>;
    using Token = std::uint64_t;

    static constexpr const char* ApplicationDidBecomeActive = "ApplicationDidBecomeActive";
    static constexpr const char* ApplicationWillResignActive = "ApplicationWillResignActive";
    static constexpr const char* ApplicationWillTerminate = "ApplicationWillTerminate";

    static NotificationCenter& Default();

    NotificationCenter() = default;
    NotificationCenter(const NotificationCenter&) = delete;
    NotificationCenter& operator=(const NotificationCenter&) = delete;

    // The token removes the observer again; tokens are never reused.
    Token AddObserver(const std::string& name, Handler handler);
    void RemoveObserver(Token token);
    // Handlers added or removed while a post runs take effect from the next post.
    void Post(const std::string& name);
    std::size_t ObserverCount() const;
    // No observers (tests).
    void Reset();

private:
    struct Observer {
        Token token;
        std::string name;
        Handler handler;
    };
    mutable std::mutex lock_;
    std::vector<Observer> observers_;
    Token nextToken_ = 1;
};

}  // namespace platform
