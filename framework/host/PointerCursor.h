#pragma once

#include <cstdint>
#include <memory>

namespace fw {

// A mouse cursor. This platform draws no cursors of its own: every cursor, the twelve shared
// standard ones included, carries the zero handle.
class PointerCursor {
public:
    explicit PointerCursor(std::int64_t handle) noexcept : handle_(handle) {}

    std::int64_t Handle() const noexcept { return handle_; }
    bool Disposed() const noexcept { return disposed_; }
    void Dispose() noexcept { disposed_ = true; }

    // A cursor from a texture, given by the one field the check reads: the texture's surface-format
    // code, which must be 0 or 30 (ArgumentError otherwise). The pixels are not used.
    static std::shared_ptr<PointerCursor> FromTexture(std::int32_t surfaceFormatCode);

    static std::shared_ptr<PointerCursor> Standard1();
    static std::shared_ptr<PointerCursor> Standard2();
    static std::shared_ptr<PointerCursor> Standard3();
    static std::shared_ptr<PointerCursor> Standard4();
    static std::shared_ptr<PointerCursor> Standard5();
    static std::shared_ptr<PointerCursor> Standard6();
    static std::shared_ptr<PointerCursor> Standard7();
    static std::shared_ptr<PointerCursor> Standard8();
    static std::shared_ptr<PointerCursor> Standard9();
    static std::shared_ptr<PointerCursor> Standard10();
    static std::shared_ptr<PointerCursor> Standard11();
    static std::shared_ptr<PointerCursor> Standard12();
    static void SetStandard1(std::shared_ptr<PointerCursor> cursor);
    static void SetStandard2(std::shared_ptr<PointerCursor> cursor);
    static void SetStandard3(std::shared_ptr<PointerCursor> cursor);
    static void SetStandard4(std::shared_ptr<PointerCursor> cursor);
    static void SetStandard5(std::shared_ptr<PointerCursor> cursor);
    static void SetStandard6(std::shared_ptr<PointerCursor> cursor);
    static void SetStandard7(std::shared_ptr<PointerCursor> cursor);
    static void SetStandard8(std::shared_ptr<PointerCursor> cursor);
    static void SetStandard9(std::shared_ptr<PointerCursor> cursor);
    static void SetStandard10(std::shared_ptr<PointerCursor> cursor);
    static void SetStandard11(std::shared_ptr<PointerCursor> cursor);
    static void SetStandard12(std::shared_ptr<PointerCursor> cursor);

private:
    static std::shared_ptr<PointerCursor>& Standard(int number);

    std::int64_t handle_;
    bool disposed_ = false;
};

}  // namespace fw
