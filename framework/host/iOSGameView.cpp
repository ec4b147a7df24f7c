/*
 * Connects a UIKit view to OpenGL ES: it makes the context, builds a framebuffer over the view's
 * layer, presents frames and passes touches on in pixels. Entering a window creates the context
 * and framebuffer; once a render device exists, each layout pass rebuilds the framebuffer and
 * tells the device its new size and name. GL names of 0 and a null context mean "not built", and
 * the create and destroy steps rely on that. The context must exist before the framebuffer and
 * outlive it, and after Dispose the GL methods throw.
 */
#include "framework/host/iOSGameView.h"

#include <algorithm>
#include <cmath>
#include <string>

#include "framework/base/Errors.h"
#include "framework/base/FloatConvert.h"
#include "framework/gl/GlEntryPoints.h"
#include "framework/gl/GlEnumConversions.h"
#include "framework/gl/PlatformGlContext.h"
#include "framework/graphics/DeviceProviderService.h"
#include "framework/graphics/RenderDevice.h"
#include "framework/host/DeviceSettingsManager.h"
#include "framework/host/GameHost.h"
#include "framework/host/GameWindowBase.h"
#include "framework/host/IosHostPlatform.h"
#include "framework/host/MainThreadDispatch.h"
#include "framework/host/OrientationMapping.h"
#include "framework/host/iOSGameViewController.h"
#include "platform/uikit/Screen.h"

namespace fw {

namespace {

// Present passes the length of this list as a literal 2, so the two must change together.
constexpr std::uint32_t DiscardList[] = {iOSGameView::GlDepthAttachment, iOSGameView::GlStencilAttachment};

// Kinds other than the two named get 0x81A5, even None, so the caller must rule out None first.
GLenum DepthInternalFormat(DepthBufferKind kind) {
    switch (kind) {
        case DepthBufferKind::Bits24:
            return 0x81A6;
        case DepthBufferKind::Bits24Stencil8:
            return 0x88F0;
        default:
            return 0x81A5;
    }
}

// Runs in the constructor's initialiser list, so a null platform throws before platform_ is set;
// the other methods use platform_ without a check.
IosHostPlatform* RequirePlatform(IosHostPlatform* platform) {
    if (platform == nullptr) {
        throw ArgumentNullError("platform");
    }
    return platform;
}

}  // namespace

iOSGameView::iOSGameView(IosHostPlatform* platform, const platform::Rect& frame)
    : platform::View(frame), platform_(RequirePlatform(platform)) {
    ApplyViewDefaults();
}

// Defined here because the header only forward-declares PlatformGlContext, and unique_ptr needs
// the complete type to delete it.
iOSGameView::~iOSGameView() = default;

void iOSGameView::ApplyViewDefaults() {
    SetOpaque(true);
    SetMultipleTouchEnabled(true);
}

void iOSGameView::DoTick() { platform_->HostTick(); }

void iOSGameView::DidMoveToWindow() {
    // UIKit also calls this when the view leaves its window, as during RemoveFromSuperview in
    // Dispose; nothing must be built then.
    if (GetWindow() == nullptr) {
        return;
    }
    if (!context_) {
        CreateContext();
    }
    // A view that comes back to a window keeps the context and framebuffer it already has.
    if (framebuffer_ == 0) {
        CreateSurfaceFramebuffer();
    }
}

void iOSGameView::LayoutSubviews() {
    platform::View::LayoutSubviews();
    const auto* provider = platform_->Host().Services().GetService<DeviceProviderService>();
    // Until there is a device, the framebuffer made in DidMoveToWindow stays as it is.
    if (provider == nullptr || provider->Device() == nullptr) {
        return;
    }
    // A failed build leaves its names here, so this deletes them too.
    if (framebuffer_ != 0 || colorRenderbuffer_ != 0 || depthRenderbuffer_ != 0) {
        DestroyFramebuffer();
    }
    if (!context_) {
        CreateContext();
    }
    // The buffer sizes come from the layer's bounds, which a layout may have changed, so the
    // buffers are built anew rather than resized.
    CreateSurfaceFramebuffer();
}

void iOSGameView::CreateContext() {
    AssertNotDisposed();
    GetLayer().SetDrawableProperties(false, "RGBA8");
    // Must be set before the framebuffer is built: the scale read back from the layer turns points
    // into pixels there and in ScalePosition.
    GetLayer().SetContentsScale(platform::Screen::Main().Scale());
    try {
        context_ = GlEntryPoints::MakePlatformContext();
    } catch (const std::exception& error) {
        throw GeneralError(std::string("no GL ES context could be created: ") + error.what());
    }
    if (!context_) {
        throw GeneralError("no GL ES context could be created");
    }
    // The new context is current while the entry points load; CreateSurfaceFramebuffer needs both.
    MakeCurrent();
    GlEntryPoints::LoadAllFunctions();
}

// Generates new names without deleting old ones, so a caller must first destroy the old
// framebuffer or know that there is none. Depth is attached before colour, and the device is
// updated after the completeness check, so a failed build leaves the device's settings and default
// framebuffer alone.
void iOSGameView::CreateSurfaceFramebuffer() {
    MakeCurrent();
    const platform::Layer& layer = GetLayer();
    const double scale = layer.ContentsScale();
    // Points times scale gives pixels: a layer of 375 x 667 points at scale 2 gives 750 x 1334.
    const std::int32_t height = RoundTo<std::int32_t>(layer.Bounds().Height * scale);
    const std::int32_t width = RoundTo<std::int32_t>(layer.Bounds().Width * scale);

    GlEntryPoints::glGenFramebuffers(1, &framebuffer_);
    GlEntryPoints::glBindFramebuffer(GlFramebuffer, framebuffer_);

    ServiceRegistry& services = platform_->Host().Services();
    // With no manager service, or one of another type, the cast gives null and the framebuffer
    // gets no depth buffer.
    const auto* manager = dynamic_cast<DeviceSettingsManager*>(services.GetService<DeviceManagerService>());
    if (manager != nullptr && manager->PreferredDepthFormat() != DepthBufferKind::None) {
        const DepthBufferKind kind = manager->PreferredDepthFormat();
        GlEntryPoints::glGenRenderbuffers(1, &depthRenderbuffer_);
        GlEntryPoints::glBindRenderbuffer(GlRenderbuffer, depthRenderbuffer_);
        GlEntryPoints::glRenderbufferStorage(GlRenderbuffer, DepthInternalFormat(kind), width, height);
        GlEntryPoints::glFramebufferRenderbuffer(GlFramebuffer, GlDepthAttachment, GlRenderbuffer, depthRenderbuffer_);
        // The combined format holds depth and stencil in one renderbuffer, so the same name is
        // attached at both points.
        if (kind == DepthBufferKind::Bits24Stencil8) {
            GlEntryPoints::glFramebufferRenderbuffer(GlFramebuffer, GlStencilAttachment, GlRenderbuffer,
                                                     depthRenderbuffer_);
        }
    }

    GlEntryPoints::glGenRenderbuffers(1, &colorRenderbuffer_);
    // The binding has to come first, because the drawable's storage goes to the renderbuffer bound
    // at this target.
    GlEntryPoints::glBindRenderbuffer(GlRenderbuffer, colorRenderbuffer_);
    // A refusal (a layer of no size) leaves the renderbuffer without storage; the status check
    // below reports it.
    context_->StorageFromDrawable(GlRenderbuffer, &layer);
    GlEntryPoints::glFramebufferRenderbuffer(GlFramebuffer, GlColorAttachment0, GlRenderbuffer, colorRenderbuffer_);

    const GLenum status = GlEntryPoints::glCheckFramebufferStatus(GlFramebuffer);
    if (status != GlFramebufferComplete) {
        throw InvalidOperationError("the view's framebuffer is incomplete (status " + std::to_string(status) + ")");
    }
    GlEntryPoints::glViewport(0, 0, width, height);
    GlEntryPoints::glScissor(0, 0, width, height);

    const auto* provider = services.GetService<DeviceProviderService>();
    if (provider != nullptr && provider->Device() != nullptr) {
        RenderDevice& device = *provider->Device();
        std::int32_t w = width;
        std::int32_t h = height;
        // Under the game's own controller, the window's orientation decides which side is the
        // width, whatever way round the layer is. A 750 x 1334 layer in landscape gives a back
        // buffer of 1334 x 750. Otherwise the layer's own width and height are kept.
        if (dynamic_cast<iOSGameViewController*>(Controller()) != nullptr && platform_->Window() != nullptr) {
            if (OrientationMapping::IsLandscape(platform_->Window()->Orientation())) {
                w = std::max(width, height);
                h = std::min(width, height);
            } else {
                w = std::min(width, height);
                h = std::max(width, height);
            }
        }
        BackBufferSettings& settings = device.Settings();
        settings.SetHeight(h);
        settings.SetWidth(w);
        device.SetViewport(ViewportValue(0, 0, settings.GetWidth(), settings.GetHeight()));
        device.ApplyViewport();
        // A rebuild can yield a different name, so the device must be given the current one each
        // time.
        device.DefaultFramebuffer = framebuffer_;
    }

    // The first successful build sets the shared background context; later rebuilds keep the one
    // that is there.
    if (!MainThreadDispatch::BackgroundContext()) {
        MainThreadDispatch::SetBackgroundContext(context_->MakeSharedContext());
    }
}

// Each name is tested by itself, so a half-built framebuffer can be cleaned up and a second call
// deletes nothing. Resetting to 0 matters, as DidMoveToWindow and LayoutSubviews read 0 as "not
// built".
void iOSGameView::DestroyFramebuffer() {
    AssertNotDisposed();
    AssertValidContext();
    context_->MakeCurrent();
    if (framebuffer_ != 0) {
        GlEntryPoints::glDeleteFramebuffers(1, &framebuffer_);
        framebuffer_ = 0;
    }
    if (colorRenderbuffer_ != 0) {
        GlEntryPoints::glDeleteRenderbuffers(1, &colorRenderbuffer_);
        colorRenderbuffer_ = 0;
    }
    if (depthRenderbuffer_ != 0) {
        GlEntryPoints::glDeleteRenderbuffers(1, &depthRenderbuffer_);
        depthRenderbuffer_ = 0;
    }
}

void iOSGameView::DestroyContext() {
    AssertNotDisposed();
    AssertValidContext();
    // The GL names go first, because deleting them needs a living context.
    DestroyFramebuffer();
    context_->Dispose();
    context_.reset();
}

void iOSGameView::MakeCurrent() {
    AssertNotDisposed();
    AssertValidContext();
    if (!context_->IsCurrent()) {
        context_->MakeCurrent();
    }
}

void iOSGameView::Present() {
    AssertNotDisposed();
    AssertValidContext();
    MakeCurrent();
    GlEntryPoints::glBindFramebuffer(GlFramebuffer, framebuffer_);
    // The swap shows the renderbuffer bound here, so the colour buffer must be bound again in case
    // drawing left another one bound.
    GlEntryPoints::glBindRenderbuffer(GlRenderbuffer, colorRenderbuffer_);
    // Nothing of one frame's depth and stencil is kept for the next.
    if (GlEntryPoints::IsLoaded(GlEntryId::glInvalidateFramebuffer)) {
        // Colour is not in the list, since its content is about to be shown.
        GlEntryPoints::glInvalidateFramebuffer(GlFramebuffer, 2, DiscardList);
    }
    // The device's presentation interval decides how many display refreshes a swap waits for.
    if (const auto* provider = platform_->Host().Services().GetService<DeviceProviderService>();
        provider != nullptr && provider->Device() != nullptr) {
        context_->SetSwapInterval(GlEnumConversions::ToSwapInterval(provider->Device()->Settings().GetIntervalSetting()));
    }
    context_->SwapBuffers();
}

void iOSGameView::Dispose() {
    if (disposed_) {
        return;
    }
    // DestroyContext throws without a context, so a view that never had one skips it.
    if (context_) {
        DestroyContext();
    }
    RemoveFromSuperview();
    // Set last, because DestroyContext and DestroyFramebuffer refuse to run on a disposed view.
    disposed_ = true;
}

void iOSGameView::AssertNotDisposed() const {
    if (disposed_) {
        throw ObjectDisposedError("iOSGameView");
    }
}

void iOSGameView::AssertValidContext() const {
    if (!context_) {
        throw InvalidOperationError("the game view has no GL context");
    }
}

// The four callbacks share one path, since each touch carries its own phase; the phase, not the
// callback, decides the kind reported.
void iOSGameView::TouchesBegan(const platform::TouchSet& touches) { ForwardTouches(touches); }
void iOSGameView::TouchesMoved(const platform::TouchSet& touches) { ForwardTouches(touches); }
void iOSGameView::TouchesEnded(const platform::TouchSet& touches) { ForwardTouches(touches); }
void iOSGameView::TouchesCancelled(const platform::TouchSet& touches) { ForwardTouches(touches); }

void iOSGameView::ForwardTouches(const platform::TouchSet& touches) {
    for (const auto& touch : touches) {
        if (!touch) {
            continue;
        }
        TouchKind kind;
        switch (touch->TouchPhase) {
            case platform::Touch::Began:
                kind = TouchKind::Pressed;
                break;
            case platform::Touch::Moved:
                kind = TouchKind::Moved;
                break;
            case platform::Touch::Ended:
            // A cancelled touch is reported as released, so the receiver gets an end for it as
            // well.
            case platform::Touch::Cancelled:
                kind = TouchKind::Released;
                break;
            default:
                // Goes on to the next touch; other phases are not reported.
                continue;
        }
        const Vec2f position =
            ScalePosition(Vec2f{static_cast<float>(touch->X), static_cast<float>(touch->Y)}, true);
        // The touch object lives from press to release, so its address identifies it.
        const auto address = reinterpret_cast<std::uintptr_t>(touch.get());
        // Keeps the low 32 bits, so an id can be negative: address 0x180000010 becomes 0x80000010,
        // which is -2147483632.
        const auto id = static_cast<std::int32_t>(static_cast<std::uint32_t>(address & 0xFFFFFFFFu));
        if (touchSink_) {
            touchSink_(id, kind, position);
        }
    }
}

// Turns points into pixels when asked: at scale 2, (100, 50) becomes (200, 100).
Vec2f iOSGameView::ScalePosition(Vec2f position, bool scale) const {
    if (!scale) {
        return position;
    }
    const float factor = static_cast<float>(GetLayer().ContentsScale());
    return Vec2f{position.X * factor, position.Y * factor};
}

}  // namespace fw
