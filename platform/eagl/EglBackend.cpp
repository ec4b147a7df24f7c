/*
 * Holds the process-wide backend choice behind a mutex and fills an empty slot with a headless
 * backend on request.
 */
#include "platform/eagl/EglBackend.h"

#include <mutex>
#include <utility>

#include "platform/backend/headless/HeadlessEglBackend.h"

namespace platform {

namespace {

struct ActiveBackend {
    std::mutex lock;
    std::shared_ptr<EglBackend> backend;
};

ActiveBackend& Slot() {
    // Built on first use, so it is ready even for calls made during static initialisation.
    static ActiveBackend slot;
    return slot;
}

}  // namespace

std::shared_ptr<EglBackend> EglBackend::Active() {
    ActiveBackend& slot = Slot();
    std::lock_guard<std::mutex> guard(slot.lock);
    if (!slot.backend) {
        slot.backend = std::make_shared<HeadlessEglBackend>();
    }
    return slot.backend;
}

void EglBackend::Install(std::shared_ptr<EglBackend> backend) {
    ActiveBackend& slot = Slot();
    std::lock_guard<std::mutex> guard(slot.lock);
    slot.backend = std::move(backend);
}

}  // namespace platform
