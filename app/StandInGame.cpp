/*
 * Paints each frame with direct GL calls, then passes it to the base host.
 */
#include "app/StandInGame.h"

#include "framework/gl/GlEntryPoints.h"
#include "framework/graphics/RenderDevice.h"

namespace app {

StandInGame::StandInGame() : deviceManager_(std::make_unique<fw::DeviceSettingsManager>(this)) {}

StandInGame::~StandInGame() = default;

void StandInGame::Draw(const fw::FrameTime& time) {
    // With no device the clear is skipped, but the base Draw still runs.
    if (fw::RenderDevice* device = Device()) {
        const fw::BackBufferSettings& settings = device->Settings();
        // glClear writes to whichever framebuffer is bound, so this bind must come first.
        fw::GlEntryPoints::glBindFramebuffer(GL_FRAMEBUFFER, device->DefaultFramebuffer);
        fw::GlEntryPoints::glViewport(0, 0, settings.GetWidth(), settings.GetHeight());
        fw::GlEntryPoints::glClearColor(ClearRed, ClearGreen, ClearBlue, 1.0f);
        fw::GlEntryPoints::glClear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT);
    }
    fw::GameHost::Draw(time);
}

}  // namespace app
