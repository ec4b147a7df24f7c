#pragma once

#include <cstdint>
#include <functional>
#include <map>
#include <mutex>
#include <string>
#include <vector>

namespace platform {

// Stand-in for the default notification centre: observers by name, posted to synchronously on the
// posting thread in registration order. User information is numbers under keys (what the audio
// session's notifications carry); no senders and no queues.
class NotificationCenter {
public:
    using UserInfo = std::map<std::string, std::int64_t>;
    using Handler = std::function<void(const std::string& name)>;
    using InfoHandler = std::function<void(const std::string& name, const UserInfo& info)>;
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
    // An observer that reads the notification's user information.
    Token AddObserver(const std::string& name, InfoHandler handler);
    void RemoveObserver(Token token);
    // Handlers added or removed while a post runs take effect from the next post.
    void Post(const std::string& name);
    void Post(const std::string& name, const UserInfo& info);
    std::size_t ObserverCount() const;
    // No observers (tests).
    void Reset();

private:
    struct Observer {
        Token token;
        std::string name;
        InfoHandler handler;
    };
    mutable std::mutex lock_;
    std::vector<Observer> observers_;
    Token nextToken_ = 1;
};

}  // namespace platform
