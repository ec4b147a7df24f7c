/*
 * Describes a window through what the platform must implement, such as its client area and screen
 * changes, and keeps the common state: caption, touch state, mouse snapshot and events. The public
 * Raise methods let code outside the class report a change to those who subscribed through the
 * matching event accessors. Caption changes pass through SetCaption, which hands the text to
 * ApplyCaption before recording it.
 */
#pragma once

#include <cstdint>
#include <memory>
#include <string>

#include "framework/base/ScreenOrientation.h"
#include "framework/host/EventArgs.h"
#include "framework/host/PointerSnapshot.h"
#include "framework/host/TypedTextArgs.h"
#include "framework/math/IntRect.h"

namespace fw {

// Only declared here; the constructor and destructor are therefore defined in the source file,
// where the type is complete.
class TouchInputState;

// The game window as the host, the device manager and the input devices see it.
class GameWindowBase {
public:
    GameWindowBase();
    // Deleting the copy operations also rules out moves, so the object handed to the touch state's
    // constructor keeps its address.
    GameWindowBase(const GameWindowBase&) = delete;
    GameWindowBase& operator=(const GameWindowBase&) = delete;
    virtual ~GameWindowBase();

    virtual bool UserResizable() const = 0;
    virtual void SetUserResizable(bool resizable) = 0;
    virtual IntRect ClientArea() const = 0;
    virtual bool OptionFlag() const { return optionFlag_; }
    virtual void SetOptionFlag(bool flag) { optionFlag_ = flag; }
    virtual ScreenOrientation Orientation() const = 0;
    virtual std::uintptr_t NativeHandle() const = 0;
    virtual std::string ScreenName() const = 0;
    // Reads as false by default, and the matching setter throws NotImplementedError; a window that
    // has the setting overrides both.
    virtual bool UnsupportedFlag() const { return false; }
    virtual void SetUnsupportedFlag(bool flag);
    virtual void BeginScreenChange(bool willBeFullScreen) = 0;
    virtual void EndScreenChange(const std::string& screenName, std::int32_t width, std::int32_t height) = 0;
    virtual void SetAllowedOrientations(ScreenOrientation orientations) = 0;

    // EndScreenChange with the client area's width and height.
    void EndScreenChangeWithClientSize(const std::string& screenName);

    const std::string& Caption() const noexcept { return caption_; }
    void SetCaption(const std::string& caption);

    // Created with the window and not replaced by this class, so the reference holds for the
    // window's lifetime.
    TouchInputState& TouchState() const noexcept { return *touchState_; }
    // The window's mouse, as PointerInput reads and writes it.
    PointerSnapshot& MouseState() noexcept { return mouseState_; }
    const PointerSnapshot& MouseState() const noexcept { return mouseState_; }

    HostEvent<>& ClientAreaChanged() noexcept { return clientAreaChanged_; }
    HostEvent<>& OrientationChanged() noexcept { return orientationChanged_; }
    HostEvent<>& ScreenNameChanged() noexcept { return screenNameChanged_; }
    // Raised for every character typed while the window has the keyboard.
    HostEvent<TypedTextArgs>& TextTyped() noexcept { return textTyped_; }

    void RaiseClientAreaChanged() { clientAreaChanged_.Raise(this, EventArgs::Empty()); }
    void RaiseOrientationChanged() { orientationChanged_.Raise(this, EventArgs::Empty()); }
    void RaiseScreenNameChanged() { screenNameChanged_.Raise(this, EventArgs::Empty()); }
    void RaiseTextTyped(const TypedTextArgs& args) { textTyped_.Raise(this, args); }

protected:
    // Called only when the text differs; Caption() still returns the old one meanwhile.
    virtual void ApplyCaption(const std::string& caption) = 0;

private:
    std::string caption_;
    std::unique_ptr<TouchInputState> touchState_;
    PointerSnapshot mouseState_;
    HostEvent<> clientAreaChanged_;
    HostEvent<> orientationChanged_;
    HostEvent<> screenNameChanged_;
    HostEvent<TypedTextArgs> textTyped_;
    bool optionFlag_ = true;
};

}  // namespace fw
