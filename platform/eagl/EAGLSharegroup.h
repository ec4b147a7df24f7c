#pragma once

#include <memory>
#include <mutex>
#include <vector>

namespace platform {

// The set of contexts that share GL objects (textures, buffers, shaders, programs; not
// framebuffers or vertex arrays). A new context joins by naming the group of a live member.
class EAGLSharegroup {
public:
    EAGLSharegroup() = default;
    EAGLSharegroup(const EAGLSharegroup&) = delete;
    EAGLSharegroup& operator=(const EAGLSharegroup&) = delete;

    // A live member's native context to share with, or null when the group is empty.
    void* AnyMember() const;
    void Join(void* nativeContext);
    void Leave(void* nativeContext);
    std::size_t MemberCount() const;

private:
    mutable std::mutex lock_;
    std::vector<void*> members_;
};

}  // namespace platform
