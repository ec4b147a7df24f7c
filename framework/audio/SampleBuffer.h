#pragma once

#include <cstdint>
#include <span>

#include "framework/base/Disposable.h"

namespace fw {

// One buffer of the sound library holding the samples of a clip or of one streamed block. The
// library copies the data during a bind, so the caller's bytes may be reused at once.
class SampleBuffer : public Disposable {
public:
    SampleBuffer();
    ~SampleBuffer() override;

    // Binds the first `size` bytes of data. sampleAlignment is the samples per ADPCM block (0 when
    // not given).
    void BindDataBuffer(std::span<const std::uint8_t> data, std::int32_t format, std::int32_t size,
                        std::int32_t sampleRate, std::int32_t sampleAlignment = 0);

    std::int32_t Buffer() const noexcept { return buffer_; }
    std::int32_t Format() const noexcept { return format_; }
    std::int32_t Size() const noexcept { return size_; }
    double Duration() const noexcept { return duration_; }
    void SetDuration(double seconds) noexcept { duration_ = seconds; }

protected:
    void DisposeCore(bool disposing) override;

private:
    void Release() noexcept;

    std::int32_t buffer_ = 0;
    std::int32_t format_ = 0;
    std::int32_t size_ = 0;
    double duration_ = 0.0;
};

}  // namespace fw
