#pragma once

#include <cstdint>
#include <memory>
#include <optional>
#include <span>
#include <string>
#include <variant>
#include <vector>

#include "framework/math/Matrix4.h"
#include "framework/math/QuaternionValue.h"
#include "framework/math/Vec2f.h"
#include "framework/math/Vec3f.h"
#include "framework/math/Vec4f.h"

namespace fw {

class CubeTextureObject;
class EffectParamCollection;
class ParamAnnotationList;
class Texture2DObject;
class TextureObject;

// One named input of an effect's shaders. Numeric values live in a float array laid out the way the
// constant buffers upload it (matrices column by column), so an upload copies bytes unchanged.
// Every assignment takes a state key from one process-wide change counter; a constant buffer
// rewrites only parameters whose key is not older than its own last update.
//
// Assignments check class, type and the size of the data before writing anything: a refused
// assignment leaves the value and the key as they were.
class EffectParam {
public:
    enum Class : std::int32_t { Scalar = 0, Vector = 1, MatrixClass = 2, Object = 3, Struct = 4 };
    enum Type : std::int32_t { Void = 0, Bool = 1, Int = 2, Float = 3, String = 4, TextureFirst = 5, Texture2D = 7,
                               TextureCube = 9, TextureLast = 9 };

    using Data = std::variant<std::monostate, std::vector<float>, std::shared_ptr<TextureObject>, Matrix4,
                              std::vector<std::string>>;

    EffectParam(std::int32_t paramClass, std::int32_t paramType, std::string name, std::int32_t rowCount,
                std::int32_t columnCount, std::string semantic, std::shared_ptr<ParamAnnotationList> annotations,
                std::shared_ptr<EffectParamCollection> elements, std::shared_ptr<EffectParamCollection> members,
                Data data);
    // A clone: own copies of the float data, elements and members; a texture is not carried over.
    explicit EffectParam(const EffectParam& source);
    EffectParam& operator=(const EffectParam&) = delete;

    // The process-wide change counter (main thread only).
    static std::uint64_t GetNextStateKey() noexcept;
    static void SetNextStateKey(std::uint64_t key) noexcept;

    const std::string& GetName() const noexcept { return name_; }
    void SetName(std::string name) { name_ = std::move(name); }
    const std::string& GetSemantic() const noexcept { return semantic_; }
    std::int32_t GetClass() const noexcept { return class_; }
    std::int32_t GetType() const noexcept { return type_; }
    std::int32_t GetRowCount() const noexcept { return rowCount_; }
    std::int32_t GetColumnCount() const noexcept { return columnCount_; }
    const EffectParamCollection& GetElements() const noexcept { return *elements_; }
    const EffectParamCollection& GetMembers() const noexcept { return *members_; }
    const std::shared_ptr<ParamAnnotationList>& GetAnnotations() const noexcept { return annotations_; }
    const Data& GetData() const noexcept { return data_; }
    void SetData(Data data) { data_ = std::move(data); }
    std::uint64_t GetStateKey() const noexcept { return stateKey_; }
    void SetStateKey(std::uint64_t key) noexcept { stateKey_ = key; }
    // The float data, or none when the parameter holds something else.
    const std::vector<float>* FloatData() const noexcept { return std::get_if<std::vector<float>>(&data_); }

    void AssignBool(bool value);
    void AssignInt(std::int32_t value);
    void AssignFloat(float value);
    void AssignVec2(const Vec2f& value);
    void AssignVec3(const Vec3f& value);
    void AssignVec4(const Vec4f& value);
    void AssignQuaternion(const QuaternionValue& value);
    void AssignMatrix(const Matrix4& value);
    void AssignMatrixTransposed(const Matrix4& value);
    void AssignTexture(std::shared_ptr<TextureObject> texture);
    // The array forms check that every value has an element before assigning any.
    void AssignIntArray(std::span<const std::int32_t> values);
    void AssignFloatArray(std::span<const float> values);
    void AssignVec2Array(std::span<const Vec2f> values);
    void AssignVec3Array(std::span<const Vec3f> values);
    void AssignVec4Array(std::span<const Vec4f> values);
    void AssignMatrixArray(std::span<const Matrix4> values);

    bool GetBool() const;
    std::int32_t GetInt() const;
    float GetFloat() const;
    Vec2f GetVec2() const;
    Vec3f GetVec3() const;
    Vec4f GetVec4() const;
    QuaternionValue GetQuaternion() const;
    Matrix4 GetMatrix() const;
    std::vector<Matrix4> GetMatrixArray(std::int32_t count) const;
    std::string GetString() const;
    // The texture of a texture parameter (any of the texture types), or none.
    std::shared_ptr<TextureObject> GetTexture() const;
    // The typed getters take object parameters of the 2-D (7) or cube (9) type only; they answer none
    // without a texture and raise InvalidCastError when the parameter holds another kind of texture.
    std::shared_ptr<Texture2DObject> GetTexture2D() const;
    std::shared_ptr<CubeTextureObject> GetTextureCube() const;
    std::vector<float> GetFloatArray() const;
    std::vector<std::int32_t> GetIntArray() const;
    std::optional<std::vector<Vec2f>> GetVec2Array() const;
    std::optional<std::vector<Vec3f>> GetVec3Array() const;
    std::optional<std::vector<Vec4f>> GetVec4Array() const;

    std::string DescribeForDebugger() const;
    std::string DescribeValue() const;

private:
    void TakeStateKey() noexcept;
    void Require(std::int32_t paramClass, std::int32_t paramType, const char* operation) const;
    void RequireType(std::int32_t paramType, const char* operation) const;
    // The float data with room for count values; InvalidCastError or IndexOutOfRangeError otherwise.
    std::vector<float>& WritableFloats(std::size_t count, const char* operation);
    const std::vector<float>& ReadableFloats(std::size_t count, const char* operation) const;
    // Writes the matrix in this parameter's shape into target (nothing for an unknown shape).
    bool MatrixLayout(const Matrix4& value, bool transposed, float* target, std::size_t available) const;
    std::size_t MatrixFloatCount() const noexcept;
    template <typename Value, typename Assign>
    void AssignElements(std::span<const Value> values, Assign assign);
    template <typename Texture>
    std::shared_ptr<Texture> TypedTexture(std::int32_t paramType, const char* operation) const;

    std::string name_;
    std::string semantic_;
    std::int32_t class_;
    std::int32_t type_;
    std::int32_t rowCount_;
    std::int32_t columnCount_;
    std::shared_ptr<EffectParamCollection> elements_;
    std::shared_ptr<EffectParamCollection> members_;
    std::shared_ptr<ParamAnnotationList> annotations_;
    Data data_;
    std::uint64_t stateKey_ = 0;
};

}  // namespace fw
