/*
 * Supplies the window's shared behaviour: its touch state, caption tracking and a screen change
 * that fills in the size.
 */
#include "framework/host/GameWindowBase.h"

#include "framework/base/Errors.h"
#include "framework/host/TouchInputState.h"

namespace fw {

GameWindowBase::GameWindowBase() : touchState_(std::make_unique<TouchInputState>(*this)) {}

// Defined here, where TouchInputState is a complete type, as deleting it through unique_ptr
// requires.
GameWindowBase::~GameWindowBase() = default;

void GameWindowBase::SetUnsupportedFlag(bool) {
    throw NotImplementedError("this window has no such setting");
}

void GameWindowBase::EndScreenChangeWithClientSize(const std::string& screenName) {
    const std::int32_t width = ClientArea().Width;
    const std::int32_t height = ClientArea().Height;
    EndScreenChange(screenName, width, height);
}

void GameWindowBase::SetCaption(const std::string& caption) {
    if (caption == caption_) {
        return;
    }
    ApplyCaption(caption);
    // Stored after ApplyCaption, so a change that throws can be tried again.
    caption_ = caption;
}

}  // namespace fw
