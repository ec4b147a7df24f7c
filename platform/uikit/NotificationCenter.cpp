/*
 * Delivers named notifications to registered handlers. Both kinds of handler sit in one list, the
 * simpler kind wrapped to ignore the information. A post copies the matching handlers under the
 * lock and calls them after releasing it, so a handler may add, remove or post without deadlock.
 */
#include "platform/uikit/NotificationCenter.h"

#include <algorithm>
#include <utility>

namespace platform {

NotificationCenter& NotificationCenter::Default() {
    static NotificationCenter center;
    return center;
}

NotificationCenter::Token NotificationCenter::AddObserver(const std::string& name, Handler handler) {
    if (!handler) {
        // Passed on as an empty handler, which Post skips; wrapped in the lambda below it would
        // look callable and throw when run. The caller still gets a token.
        return AddObserver(name, InfoHandler{});
    }
    return AddObserver(name, [handler = std::move(handler)](const std::string& posted, const UserInfo&) {
        handler(posted);
    });
}

NotificationCenter::Token NotificationCenter::AddObserver(const std::string& name, InfoHandler handler) {
    std::lock_guard guard(lock_);
    const Token token = nextToken_++;
    observers_.push_back(Observer{token, name, std::move(handler)});
    return token;
}

void NotificationCenter::RemoveObserver(Token token) {
    std::lock_guard guard(lock_);
    std::erase_if(observers_, [token](const Observer& o) { return o.token == token; });
}

void NotificationCenter::Post(const std::string& name) { Post(name, UserInfo{}); }

void NotificationCenter::Post(const std::string& name, const UserInfo& info) {
    std::vector<InfoHandler> handlers;
    {
        std::lock_guard guard(lock_);
        for (const Observer& observer : observers_) {
            if (observer.name == name && observer.handler) {
                handlers.push_back(observer.handler);
            }
        }
    }
    // An observer removed during this loop may still be called once from the copy. An exception
    // from a handler skips the remaining ones and reaches the poster.
    for (const InfoHandler& handler : handlers) {
        handler(name, info);
    }
}

std::size_t NotificationCenter::ObserverCount() const {
    std::lock_guard guard(lock_);
    return observers_.size();
}

void NotificationCenter::Reset() {
    std::lock_guard guard(lock_);
    observers_.clear();
}

}  // namespace platform
