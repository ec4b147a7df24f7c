/*
 * Loads one effect asset in two stages: the code bytes are gathered in a pooled buffer on the
 * calling thread, then the effect is built and linked on the main thread. The buffer goes back to
 * the pool on both the normal and the failing path, and the asset's name is set only after linking
 * has succeeded.
 */
#include "framework/content/ShaderEffectReader.h"

#include <algorithm>
#include <exception>
#include <span>
#include <string>

#include "framework/base/Errors.h"
#include "framework/content/AssetReader.h"
#include "framework/content/ContentLoadError.h"
#include "framework/content/TextureLevelData.h"
#include "framework/graphics/RenderDevice.h"

namespace fw {

namespace {

// The stored count is not trusted with an allocation: the buffer grows by this much as the bytes
// actually arrive.
constexpr std::size_t kReadChunk = 1024 * 1024;

}  // namespace

std::shared_ptr<ShaderEffect> ShaderEffectReader::Read(AssetReader& input, std::shared_ptr<ShaderEffect> /*existing*/) {
    const std::int32_t count = input.ReadInt32();
    if (count < 0) {
        throw ContentLoadError("effect code of " + std::to_string(count) + " bytes");
    }
    const std::shared_ptr<RenderDevice> device = input.RequireGraphicsDevice("the effect");
    const std::size_t total = static_cast<std::size_t>(count);
    ByteBufferPool& pool = TextureLevelData::Pool();
    // At most one chunk is requested up front, however large the stored count is.
    ByteBufferPool::Buffer buffer = pool.Get(static_cast<std::int32_t>(std::min(total, kReadChunk)));
    std::shared_ptr<ShaderEffect> effect;
    try {
        // A count of 2621440 arrives as parts of 1048576, 1048576 and 524288 bytes; a count of 0
        // skips the loop.
        for (std::size_t done = 0; done < total;) {
            const std::size_t part = std::min(total - done, kReadChunk);
            if (buffer.size() < done + part) {
                buffer.resize(done + part);
            }
            input.ReadExactly(std::span<std::uint8_t>(buffer.data() + done, part));
            done += part;
        }
        input.RunOnMainThread([&] {
            // The buffer is only ever grown, so it can be longer than the code; count is passed
            // beside the span for that reason.
            effect = std::make_shared<ShaderEffect>(device,
                                                    std::span<const std::uint8_t>(buffer.data(), buffer.size()), 0,
                                                    count);
            // A shader the driver refuses fails the load here, not the first draw.
            try {
                effect->LinkPrograms();
            } catch (const InvalidOperationError& error) {
                throw ContentLoadError("effect " + input.AssetName() + ": " + error.what(), std::current_exception());
            }
        });
    } catch (...) {
        pool.Return(std::move(buffer));
        throw;
    }
    pool.Return(std::move(buffer));
    // Reading effect here relies on RunOnMainThread having finished the lambda, which also
    // captures locals by reference.
    effect->SetName(input.AssetName());
    return effect;
}

}  // namespace fw
