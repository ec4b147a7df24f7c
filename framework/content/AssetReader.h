#pragma once

#include <cstdint>
#include <functional>
#include <istream>
#include <memory>
#include <string>
#include <utility>
#include <vector>

#include "framework/base/BinaryReader.h"
#include "framework/base/Decimal128.h"
#include "framework/base/Disposable.h"
#include "framework/content/AssetObject.h"
#include "framework/content/ContentLoadError.h"
#include "framework/content/ReaderRegistry.h"
#include "framework/content/TypeReader.h"
#include "framework/math/BoundSphere.h"
#include "framework/math/Matrix4.h"
#include "framework/math/PackedColor.h"
#include "framework/math/QuaternionValue.h"
#include "framework/math/Vec2f.h"
#include "framework/math/Vec3f.h"
#include "framework/math/Vec4f.h"

namespace fw {

class AssetManager;
class RenderDevice;

using DisposalCallback = std::function<void(const std::shared_ptr<Disposable>&)>;

namespace detail {
// Owns the payload stream (an LZ4 decoder, say) so that it outlives the binary reader over it.
struct PayloadOwner {
    std::unique_ptr<std::istream> payloadStream;
};
}  // namespace detail

// Reads the payload of one asset file and rebuilds its object graph: the reader list, the root
// object, the shared resources and the fix-ups that wait for them. One asset reader serves one
// load of one file and is used by one thread.
class AssetReader : private detail::PayloadOwner, public BinaryReader {
public:
    // payload is the stream to read; ownedPayload, when given, is that same stream and is kept
    // alive (and released) by the asset reader.
    AssetReader(AssetManager& manager, std::istream& payload, std::unique_ptr<std::istream> ownedPayload,
                std::string assetName, std::int32_t version, DisposalCallback disposalCallback);
    AssetReader(const AssetReader&) = delete;
    AssetReader& operator=(const AssetReader&) = delete;

    AssetManager& Manager() const noexcept { return *manager_; }
    const std::string& AssetName() const noexcept { return assetName_; }
    std::int32_t FileVersion() const noexcept { return fileVersion_; }
    const std::vector<std::shared_ptr<TypeReader>>& FileReaders() const noexcept { return fileReaders_; }

    // The whole payload: reader list, root object (into existing when given), shared resources.
    AssetObject ReadAssetRootObject(const AssetObject& existing);
    template <typename T>
    T ReadAssetRoot() {
        return ReadAssetRootObject({}).template To<T>();
    }
    template <typename T>
    T ReadAssetRoot(T existing) {
        return ReadAssetRootObject(AssetObject::From<T>(existing)).template To<T>();
    }

    void InitializeReaders();
    void ReadSharedObjects();

    // An object preceded by its reader index (0 = nothing: existing comes back unchanged).
    AssetObject ReadIndexedObject(const AssetObject& existing);
    template <typename T>
    T ReadIndexed() {
        return ReadIndexedObject({}).template To<T>();
    }
    template <typename T>
    T ReadIndexed(T existing) {
        return ReadIndexedObject(AssetObject::From<T>(existing)).template To<T>();
    }

    // An object through a given reader. With an existing value, an object of reference kind still
    // carries its own reader index, which then decides the reader.
    template <typename T>
    T ReadWith(TypeReader& reader) {
        AssetObject result = reader.Read(*this, {});
        T typed = result.template To<T>();
        TrackDisposable(result);
        return typed;
    }
    template <typename T>
    T ReadWith(TypeReader& reader, T existing) {
        if (reader.HandledType() == nullptr) {
            throw InvalidOperationError("the type reader produces no single type");
        }
        if (reader.HandledType()->kind != TypeKind::Value) {
            return ReadIndexed<T>(std::move(existing));
        }
        AssetObject result = reader.Read(*this, AssetObject::From<T>(existing));
        T typed = result.template To<T>();
        TrackDisposable(result);
        return typed;
    }

    // An object through the file reader whose handled type is exactly T, without an index.
    template <typename T>
    T ReadRaw() {
        return ReadRawWith<T>(RawReaderFor(TypeCatalog::Instance().ForHandle<T>()));
    }
    template <typename T>
    T ReadRaw(T existing) {
        return ReadRawWith<T>(RawReaderFor(TypeCatalog::Instance().ForHandle<T>()),
                              std::move(existing));
    }
    template <typename T>
    T ReadRawWith(TypeReader& reader) {
        return reader.Read(*this, {}).template To<T>();
    }
    template <typename T>
    T ReadRawWith(TypeReader& reader, T existing) {
        return reader.Read(*this, AssetObject::From<T>(existing)).template To<T>();
    }

    // A reference to a shared resource: the fix-up receives it once the root object is complete.
    template <typename T>
    void ReadSharedReference(std::function<void(T)> fixup) {
        RegisterFixup(ReadVarInt(), [fixup = std::move(fixup)](const AssetObject& shared) {
            if (!shared.template Is<T>()) {
                throw ContentLoadError("shared resource of type " + shared.Type()->name + " where " +
                                       TypeCatalog::Instance().ForHandle<T>().name +
                                       " was expected");
            }
            fixup(shared.template To<T>());
        });
    }

    // The untyped form, for readers that know their member types only by description: the fix-up
    // receives the shared resource whatever its type and checks it itself.
    void ReadSharedReferenceObject(std::function<void(const AssetObject&)> fixup) {
        RegisterFixup(ReadVarInt(), std::move(fixup));
    }

    // A reference to another asset file, loaded (and cached) through the same content manager.
    AssetObject ReadAssetLinkObject(const TypeDescription& type);
    template <typename T>
    T ReadAssetLink() {
        return ReadAssetLinkObject(TypeCatalog::Instance().ForHandle<T>()).template To<T>();
    }

    // Hands a disposable object to the disposal callback, or to the manager when there is none.
    void TrackDisposable(const AssetObject& value);
    template <typename T>
    void TrackDisposable(const T& value) {
        TrackDisposable(AssetObject::From<T>(value));
    }

    // The graphics device of the manager's services, asked afresh on every call; raises
    // InvalidOperationError when no device provider is registered.
    RenderDevice* FindGraphicsDevice() const;
    // The graphics device that a reader creates `what` on; InvalidOperationError when there is none.
    std::shared_ptr<RenderDevice> RequireGraphicsDevice(const std::string& what) const;

    // Runs work that must happen on the main thread (GL calls), through the manager's seam.
    void RunOnMainThread(const std::function<void()>& work);

    // How deep objects may nest inside objects (records in records, lists of lists): far beyond
    // real content, and well within the stack. Readers that read objects inside their own hold a
    // NestingScope while they do.
    static constexpr std::int32_t MaxNesting = 200;
    class NestingScope {
    public:
        // Raises ContentLoadError when the nesting would pass MaxNesting.
        explicit NestingScope(AssetReader& input);
        ~NestingScope() { --input_.nesting_; }
        NestingScope(const NestingScope&) = delete;
        NestingScope& operator=(const NestingScope&) = delete;

    private:
        AssetReader& input_;
    };

    // The asset files' variable-length signed 32-bit integer: at most five bytes.
    std::int32_t ReadVarInt();
    // A VarInt byte count and that many bytes of UTF-8. Hides BinaryReader::ReadString.
    std::string ReadString();
    // One UTF-8 character as a 16-bit character; characters beyond 16 bits are a format error.
    char16_t ReadChar();
    Matrix4 ReadMatrix4();
    QuaternionValue ReadQuaternion();
    Vec2f ReadVec2f();
    Vec3f ReadVec3f();
    Vec4f ReadVec4f();
    // Bytes red, green, blue, alpha; red ends in the low byte.
    PackedColor ReadPackedColor();
    // Centre x, y, z, then the radius.
    BoundSphere ReadBoundSphere();
    // Low, middle and high words of the magnitude, then the flags word. Flags outside the decimal's
    // scale and sign bits raise ContentLoadError with the argument error as its cause.
    Decimal128 ReadDecimal();

private:
    void RegisterFixup(std::int32_t index, std::function<void(const AssetObject&)> wrapper);
    TypeReader& RawReaderFor(const TypeDescription& type) const;
    // ContentLoadError when shared resources refer to each other in a cycle: shared ownership
    // along it would keep every member alive for ever.
    void RefuseSharedCycles(std::size_t sharedCount) const;

    struct Fixup {
        std::int32_t owner;  // the shared resource being read when it was registered; -1 for none
        std::int32_t index;  // the shared resource it receives
        std::function<void(const AssetObject&)> apply;
    };

    AssetManager* manager_;
    DisposalCallback disposalCallback_;
    std::unique_ptr<ReaderRegistry> registry_;
    std::string assetName_;
    std::vector<Fixup> fixups_;
    std::vector<std::shared_ptr<TypeReader>> fileReaders_;
    std::int32_t fileVersion_;
    std::int32_t sharedObjectCount_ = 0;
    std::int32_t nesting_ = 0;
    std::int32_t readingShared_ = -1;
};

}  // namespace fw
