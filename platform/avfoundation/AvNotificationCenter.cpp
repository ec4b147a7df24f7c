/*
 * Keeps a list of observers and calls those that match a posted name and sender, in the order they
 * were added. One lock guards the list, and the token given on adding is the only handle for
 * removal.
 */
#include "platform/avfoundation/AvNotificationCenter.h"

#include <algorithm>

namespace platform {

AvNotificationCenter& AvNotificationCenter::DefaultCenter() {
    static AvNotificationCenter* center = new AvNotificationCenter;
    return *center;
}

std::uint64_t AvNotificationCenter::AddObserver(const std::string& name, const void* object, Handler handler) {
    std::lock_guard guard(lock_);
    const std::uint64_t token = nextToken_++;
    observers_.push_back({token, name, object, std::move(handler)});
    return token;
}

// A token that is unknown or already removed changes nothing.
void AvNotificationCenter::RemoveObserver(std::uint64_t token) {
    std::lock_guard guard(lock_);
    std::erase_if(observers_, [token](const Observer& o) { return o.token == token; });
}

void AvNotificationCenter::Post(const std::string& name, const void* sender) {
    // Handlers are copied, so one removed while this post is running is still called.
    std::vector<Handler> handlers;
    {
        std::lock_guard guard(lock_);
        for (const Observer& o : observers_) {
            // An observer registered with a null object hears every sender of that name.
            if (o.name == name && (o.object == nullptr || o.object == sender)) {
                handlers.push_back(o.handler);
            }
        }
    }
    // Called outside the lock: a handler may add or remove observers.
    for (const Handler& handler : handlers) {
        handler(sender);
    }
}

std::size_t AvNotificationCenter::ObserverCount() const {
    std::lock_guard guard(lock_);
    return observers_.size();
}

}  // namespace platform
