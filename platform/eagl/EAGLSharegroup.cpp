/*
 * Keeps a mutex-guarded list of native context handles and offers the longest-standing one as the
 * share partner for a new context.
 */
#include "platform/eagl/EAGLSharegroup.h"

#include <algorithm>

namespace platform {

void* EAGLSharegroup::AnyMember() const {
    std::lock_guard<std::mutex> guard(lock_);
    return members_.empty() ? nullptr : members_.front();
}

void EAGLSharegroup::Join(void* nativeContext) {
    std::lock_guard<std::mutex> guard(lock_);
    members_.push_back(nativeContext);
}

void EAGLSharegroup::Leave(void* nativeContext) {
    std::lock_guard<std::mutex> guard(lock_);
    // A handle that is not listed changes nothing; one listed twice goes completely.
    members_.erase(std::remove(members_.begin(), members_.end(), nativeContext), members_.end());
}

std::size_t EAGLSharegroup::MemberCount() const {
    std::lock_guard<std::mutex> guard(lock_);
    return members_.size();
}

}  // namespace platform
