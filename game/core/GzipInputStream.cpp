#include "game/core/GzipInputStream.h"

namespace game {

class GzipInputStream::Buffer : public std::streambuf {};

GzipInputStream::GzipInputStream(std::istream&) : std::istream(nullptr), buffer_(std::make_unique<Buffer>()) {
    rdbuf(buffer_.get());
}
GzipInputStream::GzipInputStream(std::unique_ptr<std::istream> compressed)
    : std::istream(nullptr), owned_(std::move(compressed)), buffer_(std::make_unique<Buffer>()) {
    rdbuf(buffer_.get());
}
GzipInputStream::~GzipInputStream() = default;
std::uint64_t GzipInputStream::BytesRead() const noexcept { return 0; }
std::vector<std::uint8_t> GzipInputStream::ReadToEnd(std::istream&, std::size_t) { return {}; }
std::vector<std::uint8_t> GzipInputStream::Decompress(const std::vector<std::uint8_t>&, std::size_t) { return {}; }
std::vector<std::uint8_t> GzipInputStream::Compress(const std::vector<std::uint8_t>&, int) { return {}; }

}  // namespace game
