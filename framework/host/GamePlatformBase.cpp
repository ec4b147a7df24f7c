/*
 * Keeps the state shared by the platforms: the registered factory, the active flag, mouse
 * visibility, the window and disposal. Activation and mouse visibility react only to a real
 * change. The first window set is also handed to pointer and touch input, and ReleaseBase clears
 * the primary window of both. Dispose and the destructor both lead there, and its work is done
 * once.
 */
#include "framework/host/GamePlatformBase.h"

#include <utility>

#include "framework/base/Errors.h"
#include "framework/base/Ticks.h"
#include "framework/host/GameWindowBase.h"
#include "framework/host/KeyboardFeed.h"
#include "framework/host/PointerInput.h"
#include "framework/host/TouchInputFacade.h"
#include "framework/host/TouchInputState.h"

namespace fw {
namespace {

GamePlatformBase::Factory& RegisteredFactory() {
    // A function-local static is built on first use, so a factory can be registered during the
    // static initialisation of another source.
    static GamePlatformBase::Factory factory;
    return factory;
}

}  // namespace

GamePlatformBase::GamePlatformBase(GameHost* host) : inactiveSleep_(20 * TicksPerMillisecond) {
    if (host == nullptr) {
        throw ArgumentNullError("host");
    }
    host_ = host;
}

GamePlatformBase::~GamePlatformBase() {
    // A virtual call here would not reach a derived class, so the destructor goes straight to
    // ReleaseBase.
    if (!disposeCalled_) {
        ReleaseBase();
    }
}

std::unique_ptr<GamePlatformBase> GamePlatformBase::Create(GameHost& host) {
    const Factory& factory = RegisteredFactory();
    if (!factory) {
        throw InvalidOperationError("no platform is registered for this system");
    }
    return factory(host);
}

void GamePlatformBase::SetFactory(Factory factory) { RegisteredFactory() = std::move(factory); }

bool GamePlatformBase::HasFactory() { return static_cast<bool>(RegisteredFactory()); }

void GamePlatformBase::SetIsActive(bool active) {
    if (active_ == active) {
        return;
    }
    // Set before the events, so handlers that ask IsActive get the new state.
    active_ = active;
    if (active) {
        activated_.Raise(this, EventArgs::Empty());
    } else {
        // Touches and keys held now will not see their release while the game is away: end them, so
        // that nothing stays pressed when it comes back.
        if (window_) {
            window_->TouchState().ReleaseAll();
        }
        KeyboardFeed::ReleaseAll();
        deactivated_.Raise(this, EventArgs::Empty());
    }
}

void GamePlatformBase::SetMouseVisible(bool visible) {
    if (mouseVisible_ == visible) {
        return;
    }
    mouseVisible_ = visible;
    MouseVisibleChanged();
}

void GamePlatformBase::SetWindow(std::shared_ptr<GameWindowBase> window) {
    if (!window_) {
        PointerInput::SetPrimaryWindow(window);
        TouchInputFacade::SetPrimaryWindow(window);
    }
    // Moved from last, because the calls above still need the pointer.
    window_ = std::move(window);
}

void GamePlatformBase::Dispose() {
    DisposeCore(true);
    // Set only once DisposeCore has returned: if it throws, the destructor still releases the
    // base.
    disposeCalled_ = true;
}

void GamePlatformBase::PrepareInitialize() { SetIsActive(true); }

void GamePlatformBase::DisposeCore(bool) { ReleaseBase(); }

void GamePlatformBase::ReleaseBase() noexcept {
    if (disposed_) {
        return;
    }
    PointerInput::SetPrimaryWindow(nullptr);
    TouchInputFacade::SetPrimaryWindow(nullptr);
    disposed_ = true;
}

}  // namespace fw
