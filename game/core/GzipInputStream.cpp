/*
 * Streams the contents of a gzip member through zlib behind an ordinary std::istream. A read on
 * GzipInputStream drains the nested Buffer's get area; when that is empty, underflow calls
 * Inflate, which refills the input from the source and sets up the next block of output. Reaching
 * the end of the member also checks that the source holds nothing more, and Close forces that
 * check for a reader that stopped early. ReadToEnd and Decompress run the same path under a size
 * limit, while Compress makes a member in one zlib call.
 */
#include "game/core/GzipInputStream.h"

#include <zlib.h>

#include <algorithm>
#include <limits>

namespace game {

namespace {

// 16 + window bits: zlib reads the gzip wrapper and checks the trailer's CRC-32 and length itself.
constexpr int GzipWindowBits = 16 + MAX_WBITS;
// Serves as the size of both zlib buffers and as the largest step by which ReadToEnd grows its
// result.
constexpr std::size_t ChunkSize = 64 * 1024;

}  // namespace

// Inflates the source chunk by chunk into its own output buffer.
class GzipInputStream::Buffer : public std::streambuf {
public:
    // inflateInit2 reads the allocator fields and next_in, so they are set before the call. If
    // this throws, the destructor does not run, so inflateEnd is paired only with a successful
    // set-up.
    explicit Buffer(std::istream& source) : source_(source) {
        stream_.zalloc = Z_NULL;
        stream_.zfree = Z_NULL;
        stream_.opaque = Z_NULL;
        stream_.next_in = Z_NULL;
        stream_.avail_in = 0;
        if (inflateInit2(&stream_, GzipWindowBits) != Z_OK) {
            throw GzipDataError("the gzip decompressor could not be set up");
        }
    }
    ~Buffer() override { inflateEnd(&stream_); }
    // A copy would share zlib's internal state and end it twice.
    Buffer(const Buffer&) = delete;
    Buffer& operator=(const Buffer&) = delete;

    // delivered_ counts a whole block as soon as it is inflated, so the part still waiting in the
    // get area is taken off: 100 bytes inflated with 30 unread gives 70.
    std::uint64_t Delivered() const noexcept { return delivered_ - static_cast<std::uint64_t>(egptr() - gptr()); }

    // Inflates what is left of the member; any byte of it was never handed out. The source is not
    // read again afterwards, whatever the outcome.
    void Finish() {
        if (closed_) {
            return;
        }
        const bool unread = gptr() < egptr();
        // The unread bytes leave the count before the get area is emptied, so Delivered gives the
        // same number before and after closing.
        delivered_ -= static_cast<std::uint64_t>(egptr() - gptr());
        setg(output_.get(), output_.get(), output_.get());
        // Set before anything can throw, so a second Finish returns at once even when the first
        // one failed.
        closed_ = true;
        if (unread) {
            throw GzipDataError("the gzip member holds bytes after those that were read");
        }
        // Inflate may produce nothing while it consumes only header or trailer bytes, so zero does
        // not mean the end; only finished_ does.
        while (!finished_) {
            if (Inflate() > 0) {
                throw GzipDataError("the gzip member holds bytes after those that were read");
            }
        }
    }

protected:
    int_type underflow() override {
        if (gptr() < egptr()) {
            return traits_type::to_int_type(*gptr());
        }
        // Loops because a call can use up input without producing output. The last block may
        // arrive together with finished_; it is still handed out, and the following call reports
        // the end.
        while (!finished_ && !closed_) {
            const std::size_t produced = Inflate();
            if (produced > 0) {
                setg(output_.get(), output_.get(), output_.get() + produced);
                delivered_ += produced;
                return traits_type::to_int_type(*gptr());
            }
        }
        return traits_type::eof();
    }

private:
    // Inflates into the output buffer; answers the bytes produced (0 once the member ended).
    std::size_t Inflate() {
        // Input left over from the last call is used up first, since one input chunk can inflate
        // to many output blocks. A short read is fine as long as it brought at least one byte;
        // zero bytes here means the member was cut off.
        if (stream_.avail_in == 0) {
            source_.read(reinterpret_cast<char*>(input_.get()), static_cast<std::streamsize>(ChunkSize));
            const auto got = source_.gcount();
            if (got <= 0) {
                throw GzipDataError("the gzip data ends before the end of its member");
            }
            stream_.next_in = input_.get();
            stream_.avail_in = static_cast<uInt>(got);
        }
        stream_.next_out = reinterpret_cast<Bytef*>(output_.get());
        stream_.avail_out = static_cast<uInt>(ChunkSize);
        const int result = inflate(&stream_, Z_NO_FLUSH);
        const std::size_t produced = ChunkSize - stream_.avail_out;
        switch (result) {
            case Z_OK:
            // Z_BUF_ERROR only says that no progress was possible with the buffers given; it is
            // not fatal, and the next call brings fresh input or output space.
            case Z_BUF_ERROR:
                return produced;
            case Z_STREAM_END:
                // zlib reports the end only after the trailer's checksum and length have matched.
                // If the check below throws, this block's bytes are never placed in the get area.
                finished_ = true;
                CheckNothingFollows();
                return produced;
            default:
                throw GzipDataError(std::string("the gzip data is damaged: ") +
                                    (stream_.msg != nullptr ? stream_.msg : "inflate failed"));
        }
    }

    // One member per file: bytes after the trailer mean the file is not what it claims to be.
    void CheckNothingFollows() {
        // Extra bytes can sit in the chunk already read or still be in the source, so both places
        // are looked at.
        if (stream_.avail_in > 0) {
            throw GzipDataError("bytes follow the end of the gzip member");
        }
        if (source_.peek() != std::char_traits<char>::eof()) {
            throw GzipDataError("bytes follow the end of the gzip member");
        }
        // Meeting the end of the source leaves its state bits set; they are cleared so that the
        // stream's owner does not inherit them.
        source_.clear();
    }

    std::istream& source_;
    z_stream stream_{};
    // Left uninitialised: zlib writes before anything reads.
    std::unique_ptr<Bytef[]> input_{new Bytef[ChunkSize]};
    std::unique_ptr<char[]> output_{new char[ChunkSize]};
    std::uint64_t delivered_ = 0;
    bool finished_ = false;
    bool closed_ = false;
};

GzipInputStream::GzipInputStream(std::istream& compressed)
    : std::istream(nullptr), buffer_(std::make_unique<Buffer>(compressed)) {
    // The base starts without a buffer because buffer_ is built after it, which leaves badbit set.
    // rdbuf clears that state, so it has to come before exceptions(), which would otherwise throw
    // at once.
    rdbuf(buffer_.get());
    // Let the buffer's GzipDataError through instead of turning it into a silent bad state.
    exceptions(std::ios::badbit);
}

GzipInputStream::GzipInputStream(std::unique_ptr<std::istream> compressed)
    : std::istream(nullptr), owned_(std::move(compressed)) {
    if (!owned_) {
        throw fw::ArgumentNullError("compressed");
    }
    // owned_ is declared before buffer_, so the source is there first and outlives the buffer that
    // refers to it.
    buffer_ = std::make_unique<Buffer>(*owned_);
    rdbuf(buffer_.get());
    exceptions(std::ios::badbit);
}

// The base stream never touches its buffer while being destroyed, so the buffer may go first.
GzipInputStream::~GzipInputStream() = default;

std::uint64_t GzipInputStream::BytesRead() const noexcept { return buffer_->Delivered(); }

void GzipInputStream::Close() {
    // Drops an owned source on every way out, including when Finish throws. The buffer's reference
    // to it then dangles, but closed_ keeps underflow from using it. For a source that is not
    // owned the reset does nothing.
    struct ReleaseSource {
        std::unique_ptr<std::istream>& source;
        ~ReleaseSource() { source.reset(); }
    } release{owned_};
    buffer_->Finish();
}

std::vector<std::uint8_t> GzipInputStream::ReadToEnd(std::istream& compressed, std::size_t maxBytes) {
    GzipInputStream stream(compressed);
    std::vector<std::uint8_t> bytes;
    for (;;) {
        // Read straight into the result's tail; one byte past the limit tells an over-long member.
        const std::size_t left = maxBytes - bytes.size();
        // With maxBytes 100000 the first pass asks for 65536 bytes and the second for 34464 + 1. A
        // member of exactly 100000 bytes falls one short and is returned; a longer one fills the
        // extra byte and is refused.
        const std::size_t room = left >= ChunkSize ? ChunkSize : left + 1;
        const std::size_t at = bytes.size();
        bytes.resize(at + room);
        stream.read(reinterpret_cast<char*>(bytes.data() + at), static_cast<std::streamsize>(room));
        const auto got = static_cast<std::size_t>(stream.gcount());
        bytes.resize(at + got);
        if (bytes.size() > maxBytes) {
            throw GzipDataError("the gzip data inflates to more than " + std::to_string(maxBytes) + " bytes");
        }
        // A short read means underflow reported the end of data, so the trailer has been checked
        // by then.
        if (got < room) {
            return bytes;
        }
    }
}

std::vector<std::uint8_t> GzipInputStream::Decompress(const std::vector<std::uint8_t>& compressed,
                                                      std::size_t maxBytes) {
    struct SpanBuffer : std::streambuf {
        explicit SpanBuffer(const std::vector<std::uint8_t>& bytes) {
            // setg takes non-const pointers, but this buffer is only read from. The vector is not
            // copied; an empty one gives an immediate end, which Inflate reports as truncated
            // data.
            char* begin = const_cast<char*>(reinterpret_cast<const char*>(bytes.data()));
            setg(begin, begin, begin + bytes.size());
        }
    } source(compressed);
    std::istream input(&source);
    return ReadToEnd(input, maxBytes);
}

std::vector<std::uint8_t> GzipInputStream::Compress(const std::vector<std::uint8_t>& bytes, int level) {
    z_stream stream{};
    if (deflateInit2(&stream, level, Z_DEFLATED, GzipWindowBits, 9, Z_DEFAULT_STRATEGY) != Z_OK) {
        throw GzipDataError("the gzip compressor could not be set up");
    }
    // avail_in is a uInt, so a larger size would be cut down silently by the cast below. Nothing
    // releases the zlib state automatically here, so it is ended before the throw.
    if (bytes.size() > std::numeric_limits<uInt>::max()) {
        deflateEnd(&stream);
        throw fw::ArgumentOutOfRangeError("too many bytes for one gzip call");
    }
    // deflateBound gives the worst-case size for this input, which lets a single Z_FINISH call
    // complete; anything but Z_STREAM_END is treated as a failure.
    std::vector<std::uint8_t> out(deflateBound(&stream, static_cast<uLong>(bytes.size())) + 32);
    stream.next_in = const_cast<Bytef*>(bytes.data());
    stream.avail_in = static_cast<uInt>(bytes.size());
    stream.next_out = out.data();
    stream.avail_out = static_cast<uInt>(out.size());
    const int result = deflate(&stream, Z_FINISH);
    const std::size_t written = out.size() - stream.avail_out;
    deflateEnd(&stream);
    if (result != Z_STREAM_END) {
        throw GzipDataError("gzip compression did not finish");
    }
    out.resize(written);
    return out;
}

}  // namespace game
