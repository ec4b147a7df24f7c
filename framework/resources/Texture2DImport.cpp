/*
 * Turns encoded image files, streams or already decoded images into textures. ImportFile opens the
 * file and hands it to ImportStream, which reads all bytes, decodes them, lets the processor edit
 * the pixels, then creates a texture and writes level 0. FromImage skips reading and processing
 * and has the image draw itself into the buffer. The pixel helpers work in place on four bytes per
 * pixel with alpha last.
 */
#include <fstream>
#include <istream>
#include <iterator>
#include <vector>

#include "framework/base/Errors.h"
#include "framework/resources/GfxDeviceLink.h"
#include "framework/resources/GlWorkDispatch.h"
#include "framework/resources/Texture2DObject.h"
#include "platform/coregraphics/CGImage.h"

namespace fw {
namespace {

// Image files larger than this are refused before they are read whole.
constexpr std::streamoff MaxImageFileBytes = std::streamoff{256} * 1024 * 1024;

std::vector<std::uint8_t> ReadWholeStream(std::istream& stream) {
    const std::istream::pos_type position = stream.tellg();
    // A stream that cannot report a position is read from wherever it stands.
    if (position != std::istream::pos_type(-1)) {
        stream.seekg(0, std::ios::end);
        const std::istream::pos_type end = stream.tellg();
        // A stream left at its end (just written, say) is read from the start.
        stream.seekg(position == end ? std::istream::pos_type(0) : position);
    }
    std::vector<std::uint8_t> bytes;
    char buffer[65536];
    while (stream) {
        stream.read(buffer, sizeof buffer);
        // The last read is usually short and sets the stream's fail state, but gcount still tells
        // how many bytes arrived, so they are kept before the loop ends.
        const std::streamsize got = stream.gcount();
        if (got <= 0) {
            break;
        }
        // Tested before the append, so the buffer never grows past the limit even when the
        // stream's length is unknown. Exactly 256 MiB still passes.
        if (static_cast<std::streamoff>(bytes.size()) + got > MaxImageFileBytes) {
            throw ArgumentError("stream: the image file is too large");
        }
        bytes.insert(bytes.end(), buffer, buffer + got);
    }
    return bytes;
}

void RequirePixels(std::span<std::uint8_t> rgba) {
    if (rgba.empty()) {
        throw IndexOutOfRangeError("no pixels to process");
    }
}

}  // namespace

void Texture2DObject::ZeroTransparentPixels(std::span<std::uint8_t> rgba) {
    RequirePixels(rgba);
    // The bound leaves an incomplete pixel at the end untouched instead of reading past the span.
    for (std::size_t i = 0; i + 3 < rgba.size(); i += 4) {
        if (rgba[i + 3] == 0) {
            rgba[i] = rgba[i + 1] = rgba[i + 2] = 0;
        }
    }
}

void Texture2DObject::PremultiplyAlpha(std::span<std::uint8_t> rgba) {
    RequirePixels(rgba);
    for (std::size_t i = 0; i + 3 < rgba.size(); i += 4) {
        // Alpha 128 gives about 0.502, so a colour of 200 becomes 100.39 and is stored as 100.
        // Alpha 255 gives exactly 1 and leaves the colour as it was; the alpha byte itself is not
        // changed.
        const float a = static_cast<float>(rgba[i + 3]) / 255.0f;
        for (std::size_t c = 0; c < 3; ++c) {
            rgba[i + c] = static_cast<std::uint8_t>(static_cast<double>(rgba[i + c]) * static_cast<double>(a));
        }
    }
}

std::shared_ptr<Texture2DObject> Texture2DObject::ImportStream(const std::shared_ptr<GfxDeviceLink>& device,
                                                               std::istream& stream, const ColorProcessor& processor) {
    // Checked outside the try block, so a missing device arrives as a plain ArgumentNullError and
    // not nested.
    if (!device) {
        throw ArgumentNullError("device");
    }
    try {
        const std::vector<std::uint8_t> bytes = ReadWholeStream(stream);
        const auto image = platform::CGImage::Decode(bytes, device->MaxTextureSize());
        if (!image) {
            throw ArgumentError("stream: not a decodable image, or larger than the device's texture size");
        }
        // Copied because the processor needs writable bytes. It receives a span, so it can change
        // values but not the number of bytes.
        std::vector<std::uint8_t> rgba(image->Pixels().begin(), image->Pixels().end());
        // An empty processor leaves the decoded pixels as they are.
        if (processor) {
            processor(rgba);
        }
        auto texture = std::make_shared<Texture2DObject>(device, image->Width(), image->Height());
        texture->WriteData(std::span<const std::uint8_t>(rgba));
        return texture;
    } catch (...) {
        // Must be called inside the handler: that is where the current exception can be captured
        // as the nested cause.
        std::throw_with_nested(InvalidOperationError("the image could not be imported"));
    }
}

std::shared_ptr<Texture2DObject> Texture2DObject::ImportFile(const std::shared_ptr<GfxDeviceLink>& device,
                                                             const std::string& path, const ColorProcessor& processor) {
    // Binary mode keeps the platform from translating line endings, which would corrupt image
    // data.
    std::ifstream file(path, std::ios::binary);
    if (!file) {
        // Thrown before ImportStream runs, so a file that cannot be opened is not wrapped in
        // InvalidOperationError.
        throw ArgumentError("path: cannot open " + path);
    }
    return ImportStream(device, file, processor);
}

std::shared_ptr<Texture2DObject> Texture2DObject::FromImage(const std::shared_ptr<GfxDeviceLink>& device,
                                                            const std::shared_ptr<platform::CGImage>& image) {
    if (!image) {
        throw ArgumentNullError("image");
    }
    if (!device) {
        throw ArgumentNullError("device");
    }
    // Both sides are widened before multiplying so that the product is not formed in 32 bits. A
    // 100 x 50 image takes 20000 bytes, all zero before the image is drawn.
    std::vector<std::uint8_t> rgba(static_cast<std::size_t>(image->Width()) * static_cast<std::size_t>(image->Height()) *
                                   4u);
    image->DrawPremultipliedRgba(rgba);
    auto texture = std::make_shared<Texture2DObject>(device, image->Width(), image->Height());
    texture->WriteData(std::span<const std::uint8_t>(rgba));
    return texture;
}

}  // namespace fw
