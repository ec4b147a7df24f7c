#pragma once

#include <string>

#include "framework/base/Errors.h"

namespace fw {

// Disposal state shared by framework objects: Dispose() runs DisposeCore(true) once; later calls do
// nothing. A destructor releases what the object owns itself (virtual calls do not reach derived
// classes there), so derived destructors check IsDisposed() and release without the virtual path.
class Disposable {
public:
    Disposable() = default;
    Disposable(const Disposable&) = delete;
    Disposable& operator=(const Disposable&) = delete;
    virtual ~Disposable() = default;

    void Dispose() {
        if (disposed_) {
            return;
        }
        DisposeCore(true);
        disposed_ = true;
    }

    bool IsDisposed() const noexcept { return disposed_; }

protected:
    virtual void DisposeCore(bool disposing) = 0;

    void MarkDisposed() noexcept { disposed_ = true; }

    void ThrowIfDisposed(const char* typeName) const {
        if (disposed_) {
            throw ObjectDisposedError(typeName);
        }
    }

private:
    bool disposed_ = false;
};

}  // namespace fw
