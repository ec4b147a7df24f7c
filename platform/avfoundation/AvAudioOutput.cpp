/*
 * Chooses where decoded sound goes: the installed factory's output, or a silent one when there is
 * no factory or it returns null. The factory is shared by the process and guarded by one lock.
 */
#include "platform/avfoundation/AvAudioOutput.h"

#include <mutex>

namespace platform {
namespace {

class SilentOutput : public AvAudioOutput {
public:
    void Submit(std::span<const std::int16_t>) override {}
    std::int64_t QueuedFrames() override { return 0; }
    void Play() override {}
    void Pause() override {}
    void Flush() override {}
    void SetVolume(float) override {}
};

// Allocated and never deleted, so it remains usable while other statics are destroyed at exit.
std::mutex& FactoryLock() {
    static std::mutex* lock = new std::mutex;
    return *lock;
}

AvAudioOutput::Factory& CurrentFactory() {
    static AvAudioOutput::Factory* factory = new AvAudioOutput::Factory;
    return *factory;
}

}  // namespace

void AvAudioOutput::SetFactory(Factory factory) {
    std::lock_guard guard(FactoryLock());
    CurrentFactory() = std::move(factory);
}

std::unique_ptr<AvAudioOutput> AvAudioOutput::Create() {
    Factory factory;
    {
        // Only the copy is made under the lock; the factory runs outside it and may itself call
        // SetFactory.
        std::lock_guard guard(FactoryLock());
        factory = CurrentFactory();
    }
    if (factory) {
        if (auto output = factory()) {
            return output;
        }
    }
    return std::make_unique<SilentOutput>();
}

}  // namespace platform
