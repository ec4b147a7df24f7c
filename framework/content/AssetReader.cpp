/*
 * Decodes the payload of one asset file into an object graph. ReadAssetRootObject fixes the order:
 * reader table, shared resource count, root object, then shared resources. References to shared
 * resources are kept as fix-ups while objects are read and applied at the end, once every target
 * exists. Links to other assets go back to the manager, as do disposables unless the caller gave a
 * callback. The remaining methods decode primitive values, and each must consume its exact bytes,
 * since the next read starts where the last one stopped.
 */
#include "framework/content/AssetReader.h"

#include "framework/base/Errors.h"
#include "framework/base/ServiceRegistry.h"
#include "framework/content/AssetManager.h"
#include "framework/content/FilePathHelpers.h"
#include "framework/graphics/DeviceProviderService.h"
#include "framework/graphics/RenderDevice.h"

namespace fw {

AssetReader::AssetReader(AssetManager& manager, std::istream& payload, std::unique_ptr<std::istream> ownedPayload,
                         std::string assetName, std::int32_t version, DisposalCallback disposalCallback)
    : detail::PayloadOwner{std::move(ownedPayload)},
      BinaryReader(payload),
      manager_(&manager),
      disposalCallback_(std::move(disposalCallback)),
      assetName_(std::move(assetName)),
      fileVersion_(version) {}

// The steps follow the layout of the payload and cannot be reordered. The root is complete only
// after the last step, which fills in its references to shared resources.
AssetObject AssetReader::ReadAssetRootObject(const AssetObject& existing) {
    InitializeReaders();
    AssetObject result = ReadIndexedObject(existing);
    ReadSharedObjects();
    return result;
}

void AssetReader::InitializeReaders() {
    registry_ = std::make_unique<ReaderRegistry>();
    fileReaders_ = registry_->LoadFileReaders(*this);
    sharedObjectCount_ = ReadVarInt();
    fixups_.clear();
}

// Index 0 stands for no object and answers what was passed in; others count from 1. With three
// readers, 1 to 3 are valid and 4 is refused. ReadVarInt can give a negative number, so that is
// tested before the cast to an unsigned size.
AssetObject AssetReader::ReadIndexedObject(const AssetObject& existing) {
    const std::int32_t index = ReadVarInt();
    if (index == 0) {
        return existing;
    }
    if (index < 0 || static_cast<std::size_t>(index) > fileReaders_.size()) {
        throw ContentLoadError("bad type reader index " + std::to_string(index) + " in asset " + assetName_ + " (" +
                               std::to_string(fileReaders_.size()) + " readers)");
    }
    AssetObject result = fileReaders_[static_cast<std::size_t>(index) - 1]->Read(*this, existing);
    TrackDisposable(result);
    return result;
}

void AssetReader::ReadSharedObjects() {
    if (sharedObjectCount_ <= 0) {
        return;
    }
    // The count is untrusted: every shared resource costs at least one byte, so the list grows
    // with the data instead of being allocated up front.
    std::vector<AssetObject> shared;
    for (std::int32_t i = 0; i < sharedObjectCount_; ++i) {
        // Fix-ups registered during this read record i as their owner, which gives
        // RefuseSharedCycles its edges.
        readingShared_ = i;
        shared.push_back(ReadIndexedObject({}));
    }
    readingShared_ = -1;
    for (const Fixup& fixup : fixups_) {
        // All targets are checked before the cycle search, which uses them as indices without
        // testing them. RegisterFixup lets no negative index through, so the upper bound is
        // enough. Messages add 1 to match the numbering in the file.
        if (static_cast<std::size_t>(fixup.index) >= shared.size()) {
            throw ContentLoadError("shared resource " + std::to_string(fixup.index + 1) + " referenced in asset " +
                                   assetName_ + ", which has " + std::to_string(shared.size()));
        }
    }
    // Refused before any fix-up runs, so no reference of the cycle is ever made.
    RefuseSharedCycles(shared.size());
    // Fix-ups registered while the shared resources were read were appended and run here too.
    for (const Fixup& fixup : fixups_) {
        fixup.apply(shared[static_cast<std::size_t>(fixup.index)]);
    }
}

// Treats each fix-up made inside a shared resource as an edge from owner to target and throws if
// the edges form a circle. If resource 1 refers to 2 and 2 to 1, the walk goes from 1 to 2, finds
// 1 still on the path and throws. Every index must already be in range.
void AssetReader::RefuseSharedCycles(std::size_t sharedCount) const {
    std::vector<std::vector<std::int32_t>> refersTo(sharedCount);
    for (const Fixup& fixup : fixups_) {
        // References held outside the shared resources have no owner among them and cannot close a
        // circle.
        if (fixup.owner >= 0) {
            refersTo[static_cast<std::size_t>(fixup.owner)].push_back(fixup.index);
        }
    }
    // Depth-first walk without recursion (the file decides how deep it goes): a reference back to a
    // resource still on the path closes a cycle.
    enum class Mark : std::uint8_t { Unvisited, OnPath, Done };
    std::vector<Mark> marks(sharedCount, Mark::Unvisited);
    // Holds the resources from the start to the current one, each with the position of its next
    // reference to follow.
    std::vector<std::pair<std::int32_t, std::size_t>> path;
    for (std::size_t start = 0; start < sharedCount; ++start) {
        if (marks[start] != Mark::Unvisited) {
            continue;
        }
        marks[start] = Mark::OnPath;
        path.emplace_back(static_cast<std::int32_t>(start), 0);
        while (!path.empty()) {
            auto& [node, next] = path.back();
            const std::vector<std::int32_t>& targets = refersTo[static_cast<std::size_t>(node)];
            // All references are followed, so the resource is finished. Meeting it again by
            // another route is sharing, not a circle, and it is not walked twice.
            if (next == targets.size()) {
                marks[static_cast<std::size_t>(node)] = Mark::Done;
                path.pop_back();
                continue;
            }
            // The position is advanced before anything is pushed: emplace_back may move the path's
            // storage, after which node and next must not be used. The next round binds them
            // afresh.
            const std::int32_t target = targets[next++];
            if (marks[static_cast<std::size_t>(target)] == Mark::OnPath) {
                throw ContentLoadError("shared resource " + std::to_string(node + 1) + " of asset " + assetName_ +
                                       " refers back to shared resource " + std::to_string(target + 1) +
                                       ", closing a cycle");
            }
            if (marks[static_cast<std::size_t>(target)] == Mark::Unvisited) {
                marks[static_cast<std::size_t>(target)] = Mark::OnPath;
                path.emplace_back(target, 0);
            }
        }
    }
}

// Takes the index as the file has it, counted from 1, where 0 means no reference. It is stored
// from 0, so 3 becomes 2. The wrapper runs later, in ReadSharedObjects.
void AssetReader::RegisterFixup(std::int32_t index, std::function<void(const AssetObject&)> wrapper) {
    if (index <= 0) {
        return;
    }
    fixups_.push_back(Fixup{readingShared_, index - 1, std::move(wrapper)});
}

// Searches only the readers this file's table lists, so a type the file does not name throws even
// if a reader for it exists elsewhere.
TypeReader& AssetReader::RawReaderFor(const TypeDescription& type) const {
    for (const auto& reader : fileReaders_) {
        if (reader->HandledType() == &type) {
            return *reader;
        }
    }
    throw NotSupportedError("");
}

// The link is resolved against this asset's own name. Loading through the manager lets several
// links to one asset share the cached object and puts the link under the manager's depth and
// circle checks. An empty link gives an empty object.
AssetObject AssetReader::ReadAssetLinkObject(const TypeDescription& type) {
    const std::string link = ReadString();
    if (link.empty()) {
        return {};
    }
    return manager_->LoadObject(FilePathHelpers::CombineRelative(assetName_, link), type);
}

// A callback takes the place of the manager's list: objects handed to it are not disposed by
// Unload, so the callback's owner has to see to them.
void AssetReader::TrackDisposable(const AssetObject& value) {
    std::shared_ptr<Disposable> disposable = value.AsDisposable();
    if (disposable == nullptr) {
        return;
    }
    if (disposalCallback_) {
        disposalCallback_(disposable);
    } else {
        manager_->TrackDisposable(disposable);
    }
}

// A missing service registry and a missing device service fail alike. The answer may still be null
// when the service has no device yet; RequireGraphicsDevice turns that into an error.
RenderDevice* AssetReader::FindGraphicsDevice() const {
    ServiceRegistry* services = manager_->ServiceProvider();
    DeviceProviderService* provider = services == nullptr ? nullptr : services->GetService<DeviceProviderService>();
    if (provider == nullptr) {
        throw InvalidOperationError("no graphics device service is registered");
    }
    return provider->Device();
}

std::shared_ptr<RenderDevice> AssetReader::RequireGraphicsDevice(const std::string& what) const {
    RenderDevice* device = FindGraphicsDevice();
    if (device == nullptr) {
        throw InvalidOperationError("no graphics device to create " + what + " on");
    }
    return device->GetRenderDevice();
}

void AssetReader::RunOnMainThread(const std::function<void()>& work) { manager_->RunOnMainThread(work); }

// Takes seven bits from each byte, lowest group first, while the top bit is set. The bytes AC 02
// give 0x2C + (2 << 7) = 300. Five bytes can fill all 32 bits, so FF FF FF FF 0F gives -1; callers
// that need a count or index must test the sign. Collecting in an unsigned value keeps the shifts
// clear of signed overflow.
std::int32_t AssetReader::ReadVarInt() {
    std::uint32_t value = 0;
    for (int group = 0; group < 4; ++group) {
        const std::uint8_t byte = ReadByte();
        value |= static_cast<std::uint32_t>(byte & 0x7Fu) << (7 * group);
        if ((byte & 0x80u) == 0) {
            return static_cast<std::int32_t>(value);
        }
    }
    // The fifth byte brings bits 28-31; a continuation bit there would need a sixth byte.
    const std::uint8_t last = ReadByte();
    if ((last & 0x80u) != 0) {
        throw GeneralError("variable-length integer longer than five bytes");
    }
    value |= static_cast<std::uint32_t>(last & 0x0Fu) << 28;
    return static_cast<std::int32_t>(value);
}

// The length counts bytes, not characters, and the bytes are taken over without checking their
// encoding.
std::string AssetReader::ReadString() {
    const std::int32_t length = ReadVarInt();
    if (length < 0) {
        throw GeneralError("negative text length " + std::to_string(length));
    }
    // ReadBytes grows its buffer as bytes arrive, so a hostile length cannot allocate ahead of the data.
    const std::vector<std::uint8_t> bytes = ReadBytes(static_cast<std::size_t>(length));
    return std::string(bytes.begin(), bytes.end());
}

// Decodes one UTF-8 character of up to three bytes. E2 82 AC starts with 0x02, becomes 0x82 and
// ends as 0x20AC. Malformed input gives U+FFFD instead of an exception, with the bytes read so far
// consumed.
char16_t AssetReader::ReadChar() {
    const std::uint8_t lead = ReadByte();
    if (lead < 0x80) {
        return lead;
    }
    int extra = 0;
    std::uint32_t code = 0;
    if ((lead & 0xE0u) == 0xC0u) {
        extra = 1;
        code = lead & 0x1Fu;
    } else if ((lead & 0xF0u) == 0xE0u) {
        extra = 2;
        code = lead & 0x0Fu;
    } else if ((lead & 0xF8u) == 0xF0u) {
        // Four-byte characters lie beyond the 16-bit character; truncating would corrupt the text.
        throw GeneralError("a character outside the 16-bit range cannot be read as one character");
    } else {
        // A continuation byte, or a lead byte no pattern matches, cannot start a character.
        return u'\uFFFD';
    }
    for (int i = 0; i < extra; ++i) {
        const std::uint8_t next = ReadByte();
        if ((next & 0xC0u) != 0x80u) {
            return u'\uFFFD';
        }
        code = (code << 6) | (next & 0x3Fu);
    }
    // Overlong forms spell a character in more bytes than it needs: C1 81 would decode to 0x41,
    // which belongs in one byte. Surrogate halves are not characters by themselves.
    const bool overlong = (extra == 1 && code < 0x80) || (extra == 2 && code < 0x800);
    const bool surrogate = code >= 0xD800 && code <= 0xDFFF;
    return overlong || surrogate ? u'\uFFFD' : static_cast<char16_t>(code);
}

Matrix4 AssetReader::ReadMatrix4() {
    Matrix4 m;
    // The file holds the matrix row by row, so the order of this list is the file layout.
    float* fields[] = {&m.M11, &m.M12, &m.M13, &m.M14, &m.M21, &m.M22, &m.M23, &m.M24,
                       &m.M31, &m.M32, &m.M33, &m.M34, &m.M41, &m.M42, &m.M43, &m.M44};
    for (float* field : fields) {
        *field = ReadSingle();
    }
    return m;
}

QuaternionValue AssetReader::ReadQuaternion() {
    QuaternionValue q;
    q.X = ReadSingle();
    q.Y = ReadSingle();
    q.Z = ReadSingle();
    q.W = ReadSingle();
    return q;
}

Vec2f AssetReader::ReadVec2f() {
    Vec2f v;
    v.X = ReadSingle();
    v.Y = ReadSingle();
    return v;
}

Vec3f AssetReader::ReadVec3f() {
    Vec3f v;
    v.X = ReadSingle();
    v.Y = ReadSingle();
    v.Z = ReadSingle();
    return v;
}

Vec4f AssetReader::ReadVec4f() {
    Vec4f v;
    v.X = ReadSingle();
    v.Y = ReadSingle();
    v.Z = ReadSingle();
    v.W = ReadSingle();
    return v;
}

AssetReader::NestingScope::NestingScope(AssetReader& input) : input_(input) {
    // Tested before the count goes up: when a constructor throws, its destructor does not run, so
    // a raised count would never come down again.
    if (input_.nesting_ >= MaxNesting) {
        throw ContentLoadError("objects nested more than " + std::to_string(MaxNesting) + " deep in asset " +
                               input_.assetName_);
    }
    ++input_.nesting_;
}

PackedColor AssetReader::ReadPackedColor() {
    // Read in separate statements because C++ does not fix the order in which call arguments are
    // evaluated; reading inside the call could swap channels.
    const std::uint8_t red = ReadByte();
    const std::uint8_t green = ReadByte();
    const std::uint8_t blue = ReadByte();
    const std::uint8_t alpha = ReadByte();
    return PackedColor::FromRgbaBytes(red, green, blue, alpha);
}

BoundSphere AssetReader::ReadBoundSphere() {
    BoundSphere sphere;
    sphere.Center = ReadVec3f();
    sphere.Radius = ReadSingle();
    return sphere;
}

Decimal128 AssetReader::ReadDecimal() {
    // The four words are read outside the try, so a failed read keeps its own exception type. Only
    // bits that FromBits rejects are reported as an invalid decimal, with the cause nested.
    const std::uint32_t low = ReadUInt32();
    const std::uint32_t middle = ReadUInt32();
    const std::uint32_t high = ReadUInt32();
    const std::uint32_t flags = ReadUInt32();
    try {
        return Decimal128::FromBits(low, middle, high, flags);
    } catch (const ArgumentError&) {
        throw ContentLoadError("invalid decimal value in asset " + assetName_, std::current_exception());
    }
}

}  // namespace fw
