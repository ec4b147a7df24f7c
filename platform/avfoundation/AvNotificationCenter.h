#pragma once

#include <cstdint>
#include <functional>
#include <mutex>
#include <string>
#include <vector>

namespace platform {

// The default notification centre of the media stand-ins: observers register for a name and,
// optionally, one sender; a post reaches the observers of its name whose sender matches.
class AvNotificationCenter {
public:
    using Handler = std::function<void(const void* sender)>;

    static AvNotificationCenter& DefaultCenter();

    // A null object observes every sender. Returns the token that removes the observer.
    std::uint64_t AddObserver(const std::string& name, const void* object, Handler handler);
    void RemoveObserver(std::uint64_t token);
    void Post(const std::string& name, const void* sender);
    std::size_t ObserverCount() const;

private:
    struct Observer {
        std::uint64_t token;
        std::string name;
        const void* object;
        Handler handler;
    };
    mutable std::mutex lock_;
    std::vector<Observer> observers_;
    std::uint64_t nextToken_ = 1;
};

inline constexpr const char* AVPlayerItemDidPlayToEndTimeNotification = "AVPlayerItemDidPlayToEndTimeNotification";

}  // namespace platform
