#include "framework/content/CountedBytes.h"

#include <algorithm>
#include <exception>
#include <utility>

#include "framework/base/Errors.h"
#include "framework/content/AssetReader.h"
#include "framework/content/ContentLoadError.h"
#include "framework/content/TextureLevelData.h"

namespace fw {

namespace {

// Storage taken before any byte has arrived; beyond it the buffer doubles as data keeps coming.
constexpr std::int64_t kFirstChunk = 1 << 20;

}  // namespace

CountedBytes::CountedBytes(AssetReader& input, std::int64_t count, const std::string& what) {
    if (count < 0 || count > MaxCount) {
        throw ContentLoadError(what + ": " + std::to_string(count) + " bytes is not a valid length");
    }
    buffer_ = Pool().Get(static_cast<std::int32_t>(std::min(count, kFirstChunk)));
    std::int64_t done = 0;
    try {
        while (done < count) {
            if (static_cast<std::int64_t>(buffer_.size()) <= done) {
                buffer_.resize(static_cast<std::size_t>(std::min(count, done * 2)));
            }
            const std::int64_t part = std::min(count, static_cast<std::int64_t>(buffer_.size())) - done;
            input.ReadExactly(std::span<std::uint8_t>(buffer_.data() + done, static_cast<std::size_t>(part)));
            done += part;
        }
    } catch (const EndOfDataError&) {
        Pool().Return(std::move(buffer_));
        throw ContentLoadError(what + ": the file ends within its " + std::to_string(count) + " bytes",
                               std::current_exception());
    } catch (...) {
        Pool().Return(std::move(buffer_));
        throw;
    }
    count_ = static_cast<std::size_t>(count);
}

CountedBytes::~CountedBytes() {
    if (buffer_.empty()) {
        return;  // handed out through TakeBuffer
    }
    try {
        Pool().Return(std::move(buffer_));
    } catch (...) {
        // Only the pool's bookkeeping can fail here; the buffer is then simply freed.
    }
}

ByteBufferPool& CountedBytes::Pool() { return TextureLevelData::Pool(); }

}  // namespace fw
