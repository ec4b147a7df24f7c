/*
 * Packs effect parameters into a float array and sends it to GL as one vec4 array uniform. Update
 * copies in the parameters whose state keys show a change and sets dirty_; Upload then calls GL
 * only if dirty_ is set, the program differs from the last one, or an atomic shared by all blocks
 * names another block as last uploaded. Update has to run before Upload for new values to reach
 * the program.
 */
#include "framework/graphics/UniformBlock.h"

#include <atomic>
#include <cstring>
#include <utility>
#include <variant>

#include "framework/base/Errors.h"
#include "framework/base/Fnv1aHash.h"
#include "framework/gl/GlEntryPoints.h"
#include "framework/graphics/EffectParam.h"
#include "framework/graphics/EffectParamCollection.h"
#include "framework/graphics/RenderDevice.h"
#include "framework/resources/LinkedProgram.h"

namespace fw {
namespace {

// Ids start at 1, which leaves 0 free to mean no block in LastUploaded(). Relaxed order is enough,
// since only the uniqueness of the number matters.
std::uint64_t NextBlockId() {
    static std::atomic<std::uint64_t> next{1};
    return next.fetch_add(1, std::memory_order_relaxed);
}

// The buffer uploaded most recently, by id; 0 for none.
std::atomic<std::uint64_t>& LastUploaded() {
    static std::atomic<std::uint64_t> last{0};
    return last;
}

// Rounds up to whole floats: 16 bytes need 4, 17 bytes need 5.
std::size_t FloatsFor(std::int32_t bytes) { return (static_cast<std::size_t>(bytes) + 3) / 4; }

}  // namespace

UniformBlock::UniformBlock(const std::shared_ptr<RenderDevice>& device, std::int32_t sizeInBytes,
                           std::vector<std::int32_t> parameterIndexes, std::vector<std::int32_t> offsets,
                           std::string name)
    : sizeInBytes_(sizeInBytes), name_(std::move(name)), id_(NextBlockId()) {
    if (sizeInBytes < 0) {
        throw ArgumentOutOfRangeError("constant buffer size " + std::to_string(sizeInBytes));
    }
    // Update and ComputeHashKey read offsets[i] for each parameter index, so a shorter list would
    // be read past its end. Surplus offsets are accepted and ignored.
    if (offsets.size() < parameterIndexes.size()) {
        throw IndexOutOfRangeError("constant buffer has fewer offsets than parameters");
    }
    storage_.assign(FloatsFor(sizeInBytes), 0.0f);
    parameterIndexes_ = std::make_shared<const std::vector<std::int32_t>>(std::move(parameterIndexes));
    offsets_ = std::make_shared<const std::vector<std::int32_t>>(std::move(offsets));
    AttachDevice(device);
    ComputeHashKey();
}

// The layout vectors are const, so both blocks can share them. Fields not listed take their
// defaults; stateKey_ 0 makes the copy's first Update rewrite every packed parameter.
UniformBlock::UniformBlock(const UniformBlock& source)
    : GfxResourceBase(),
      storage_(source.storage_),
      sizeInBytes_(source.sizeInBytes_),
      parameterIndexes_(source.parameterIndexes_),
      offsets_(source.offsets_),
      name_(source.name_),
      id_(NextBlockId()) {
    AttachDevice(source.GetDevice());
    ComputeHashKey();
}

UniformBlock::~UniformBlock() {
    ReleaseLastUploaded();
    UnregisterFromDevice();
}

std::span<const std::uint8_t> UniformBlock::GetBytes() const noexcept {
    return {reinterpret_cast<const std::uint8_t*>(storage_.data()), static_cast<std::size_t>(sizeInBytes_)};
}

std::uint8_t* UniformBlock::Bytes() noexcept { return reinterpret_cast<std::uint8_t*>(storage_.data()); }

void UniformBlock::ComputeHashKey() {
    const std::vector<std::int32_t>& indexes = *parameterIndexes_;
    const std::vector<std::int32_t>& offsets = *offsets_;
    // Index 3 at offset 16 gives the byte 3 | 16 = 19. Different layouts can give equal bytes (1 |
    // 16 and 17 | 0 are both 17), so equal keys do not prove equal layouts.
    std::vector<std::uint8_t> bytes(indexes.size());
    for (std::size_t i = 0; i < indexes.size(); ++i) {
        bytes[i] = static_cast<std::uint8_t>(static_cast<std::uint32_t>(indexes[i] | offsets[i]) & 0xFFu);
    }
    hashKey_ = Fnv1aHash::HashBytes(bytes);
}

void UniformBlock::WriteValues(std::int32_t offset, std::int32_t rows, std::int32_t columns,
                               std::span<const float> data) {
    if (offset < 0 || rows < 0 || columns < 0) {
        throw ArgumentError("constant buffer write at offset " + std::to_string(offset) + " of " +
                            std::to_string(rows) + " x " + std::to_string(columns));
    }
    // A 4 x 4 shape can be copied in one piece because its rows already fill 16 bytes each.
    const bool contiguous = rows == 1 || (rows == 4 && columns == 4);
    const std::int64_t floats = static_cast<std::int64_t>(rows) * columns;
    if (static_cast<std::int64_t>(data.size()) < floats) {
        throw ArgumentError("constant buffer write has fewer values than its shape");
    }
    // The last row carries no padding: 3 x 3 at offset 16 ends at 16 + 2 * 16 + 12 = 60. The sums
    // are 64-bit so that a large shape cannot wrap round and pass the check. An empty shape ends
    // at its offset, which must still lie within the block or at its end.
    const std::int64_t rowBytes = static_cast<std::int64_t>(columns) * 4;
    const std::int64_t end = floats == 0    ? offset
                             : contiguous   ? offset + floats * 4
                                            : offset + static_cast<std::int64_t>(rows - 1) * 16 + rowBytes;
    if (end > sizeInBytes_) {
        throw ArgumentError("constant buffer write ends at byte " + std::to_string(end) + " past its " +
                            std::to_string(sizeInBytes_) + " bytes");
    }
    if (floats == 0) {
        return;
    }
    std::uint8_t* const bytes = Bytes();
    if (contiguous) {
        std::memcpy(bytes + offset, data.data(), static_cast<std::size_t>(floats) * 4);
        return;
    }
    for (std::int32_t r = 0; r < rows; ++r) {
        std::memcpy(bytes + offset + static_cast<std::int64_t>(r) * 16, data.data() + static_cast<std::size_t>(r) * columns,
                    static_cast<std::size_t>(rowBytes));
    }
}

std::int32_t UniformBlock::WriteParam(std::int32_t offset, const EffectParam& parameter) {
    const EffectParamCollection& elements = parameter.GetElements();
    if (elements.Count() > 0) {
        std::int32_t total = 0;
        for (const std::shared_ptr<EffectParam>& element : elements) {
            const std::int32_t written = WriteParam(offset, *element);
            // Dividing keeps the test itself from overflowing; past it, offset + written * 16 fits
            // in 32 bits.
            if (written > (0x7FFFFFFF - offset) / 16) {
                throw ArgumentError("constant buffer write runs past its storage");
            }
            offset += written * 16;
            total += written;
        }
        return total;
    }
    // A parameter without a value leaves the bytes as they were.
    if (std::holds_alternative<std::monostate>(parameter.GetData())) {
        return 0;
    }
    const std::int32_t type = parameter.GetType();
    const std::vector<float>* const floats = parameter.FloatData();
    if ((type != EffectParam::Bool && type != EffectParam::Int && type != EffectParam::Float) || floats == nullptr) {
        throw NotSupportedError("parameter '" + parameter.GetName() + "' cannot be packed into a constant buffer");
    }
    // Matrices are stored column by column: each column fills one register.
    const bool matrix = parameter.GetClass() == EffectParam::MatrixClass;
    // A matrix of 3 rows and 4 columns is written as 4 x 3: four registers of three floats each,
    // returning 4. Its floats must therefore already lie column by column.
    const std::int32_t rows = matrix ? parameter.GetColumnCount() : parameter.GetRowCount();
    const std::int32_t columns = matrix ? parameter.GetRowCount() : parameter.GetColumnCount();
    WriteValues(offset, rows, columns, *floats);
    return rows;
}

void UniformBlock::Update(const EffectParamCollection& parameters) {
    const std::uint64_t next = EffectParam::GetNextStateKey();
    // A stored key above the current counter cannot be compared with the parameters' keys; 0 lets
    // each of them pass the test below.
    if (stateKey_ > next) {
        stateKey_ = 0;
    }
    const std::vector<std::int32_t>& indexes = *parameterIndexes_;
    const std::vector<std::int32_t>& offsets = *offsets_;
    for (std::size_t i = 0; i < indexes.size(); ++i) {
        const EffectParam& parameter = *parameters.GetAt(indexes[i]);
        // Equality counts as changed: with stateKey_ 10, a parameter with key 10 is written again
        // and one with key 9 is skipped. dirty_ is set before the write, so an array that throws
        // halfway still has its changed bytes uploaded.
        if (parameter.GetStateKey() >= stateKey_) {
            dirty_ = true;
            WriteParam(offsets[i], parameter);
        }
    }
    stateKey_ = next;
}

void UniformBlock::Upload(LinkedProgram& program) {
    if (program.GetId() != lastProgramId_) {
        // When the uniform is not found, no field has changed yet: dirty_ survives and the next
        // call looks again.
        const std::int32_t location = program.FindUniform(name_);
        if (location == -1) {
            return;
        }
        lastProgramId_ = program.GetId();
        location_ = location;
        // GL keeps uniform values per program, so unchanged bytes must still be sent to a
        // different one.
        dirty_ = true;
    }
    const std::uint64_t last = LastUploaded().load(std::memory_order_relaxed);
    if (last == id_ && !dirty_) {
        return;
    }
    const GLsizei count = sizeInBytes_ / 16;
    GlEntryPoints::SetUniformVec4Array(location_, count, std::span<const float>(storage_));
    dirty_ = false;
    LastUploaded().store(id_, std::memory_order_relaxed);
}

void UniformBlock::ForgetLastUploaded() noexcept { LastUploaded().store(0, std::memory_order_relaxed); }

// Clears the record only while it names this block. Comparing and storing in one atomic step keeps
// an upload by another block, recorded in between, from being wiped.
void UniformBlock::ReleaseLastUploaded() noexcept {
    std::uint64_t expected = id_;
    LastUploaded().compare_exchange_strong(expected, 0, std::memory_order_relaxed);
}

void UniformBlock::DisposeCore(bool disposing) {
    ReleaseLastUploaded();
    GfxResourceBase::DisposeCore(disposing);
}

}  // namespace fw
