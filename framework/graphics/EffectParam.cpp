/*
 * Holds one effect parameter: a fixed shape (class, type, rows, columns) and a value in a variant,
 * where booleans and integers are kept as floats too. Assign methods check the shape, fetch the
 * float store through WritableFloats, write into it and take a new state key; getters make similar
 * checks and read through ReadableFloats. Array calls work on the child parameters in elements_,
 * not on the parent's own data_. State keys come from one counter shared by all parameters, so a
 * key that differs from a remembered one tells that the parameter was assigned since.
 */
#include "framework/graphics/EffectParam.h"

#include <algorithm>
#include <sstream>
#include <utility>

#include "framework/base/Errors.h"
#include "framework/base/FloatConvert.h"
#include "framework/base/InvalidCastError.h"
#include "framework/graphics/EffectParamCollection.h"
#include "framework/graphics/ParamAnnotationList.h"
#include "framework/resources/CubeTextureObject.h"
#include "framework/resources/Texture2DObject.h"
#include "framework/resources/TextureObject.h"

namespace fw {
namespace {

// Returned by reference so that reading, setting and advancing all act on the same counter.
std::uint64_t& NextKey() noexcept {
    static std::uint64_t next = 0;
    return next;
}

// Component (row, column), both from 1, of a row-by-row matrix.
float At(const Matrix4& m, int row, int column) noexcept {
    // Relies on the sixteen floats of Matrix4 lying one after another from M11, row by row: row 2,
    // column 3 is index 6.
    const float* const values = &m.M11;
    return values[(row - 1) * 4 + (column - 1)];
}

}  // namespace

// Null lists are replaced by Empty(), so the other methods use elements_, members_ and
// annotations_ without null checks.
EffectParam::EffectParam(std::int32_t paramClass, std::int32_t paramType, std::string name, std::int32_t rowCount,
                         std::int32_t columnCount, std::string semantic,
                         std::shared_ptr<ParamAnnotationList> annotations,
                         std::shared_ptr<EffectParamCollection> elements,
                         std::shared_ptr<EffectParamCollection> members, Data data)
    : name_(std::move(name)),
      semantic_(std::move(semantic)),
      class_(paramClass),
      type_(paramType),
      rowCount_(rowCount),
      columnCount_(columnCount),
      elements_(elements ? std::move(elements) : EffectParamCollection::Empty()),
      members_(members ? std::move(members) : EffectParamCollection::Empty()),
      annotations_(annotations ? std::move(annotations) : ParamAnnotationList::Empty()),
      data_(std::move(data)) {
    TakeStateKey();
}

// Elements and members are cloned so that assigning to the copy's children does not touch the
// source's; the annotations are shared between both.
EffectParam::EffectParam(const EffectParam& source)
    : name_(source.name_),
      semantic_(source.semantic_),
      class_(source.class_),
      type_(source.type_),
      rowCount_(source.rowCount_),
      columnCount_(source.columnCount_),
      elements_(source.elements_->Clone()),
      members_(source.members_->Clone()),
      annotations_(source.annotations_) {
    // Values are copied; a texture belongs to the effect it was assigned to.
    if (!std::holds_alternative<std::shared_ptr<TextureObject>>(source.data_)) {
        data_ = source.data_;
    }
    // The copy gets a key of its own, so it is not mistaken for the source by anything that
    // compares keys.
    TakeStateKey();
}

// Looks at the key the next assignment will take without using it up.
std::uint64_t EffectParam::GetNextStateKey() noexcept { return NextKey(); }

// Moves the counter only; parameters keep the keys they already hold. Setting it back makes later
// keys repeat earlier ones.
void EffectParam::SetNextStateKey(std::uint64_t key) noexcept { NextKey() = key; }

// With the counter at 7, this parameter gets 7 and the next one to ask gets 8.
void EffectParam::TakeStateKey() noexcept {
    stateKey_ = NextKey();
    ++NextKey();  // unsigned: wraps at 2^64
}

// Both class and type must match. The operation text describes the value and opens the error
// message.
void EffectParam::Require(std::int32_t paramClass, std::int32_t paramType, const char* operation) const {
    if (class_ != paramClass || type_ != paramType) {
        throw InvalidCastError(std::string(operation) + " does not fit parameter '" + name_ + "' (class " +
                               std::to_string(class_) + ", type " + std::to_string(type_) + ")");
    }
}

// The looser check, for calls that accept any class as long as the component type fits.
void EffectParam::RequireType(std::int32_t paramType, const char* operation) const {
    if (type_ != paramType) {
        throw InvalidCastError(std::string(operation) + " does not fit parameter '" + name_ + "' of type " +
                               std::to_string(type_));
    }
}

// Gives the live float store after checking that it holds at least count values; nothing is
// changed when it throws. No value at all raises InvalidOperationError, a value of another kind
// InvalidCastError, and too few floats IndexOutOfRangeError. A larger store is accepted and the
// caller leaves its rest alone: AssignVec2 on four floats changes the first two. Callers take the
// state key themselves after writing.
std::vector<float>& EffectParam::WritableFloats(std::size_t count, const char* operation) {
    auto* floats = std::get_if<std::vector<float>>(&data_);
    if (floats == nullptr) {
        if (std::holds_alternative<std::monostate>(data_)) {
            throw InvalidOperationError(std::string(operation) + ": parameter '" + name_ + "' holds no value");
        }
        throw InvalidCastError(std::string(operation) + ": parameter '" + name_ + "' holds no float values");
    }
    if (floats->size() < count) {
        throw IndexOutOfRangeError(std::string(operation) + " writes " + std::to_string(count) +
                                   " values into parameter '" + name_ + "' of " + std::to_string(floats->size()));
    }
    return *floats;
}

const std::vector<float>& EffectParam::ReadableFloats(std::size_t count, const char* operation) const {
    // The cast is sound because WritableFloats itself modifies nothing, and the result is const
    // again.
    return const_cast<EffectParam*>(this)->WritableFloats(count, operation);
}

void EffectParam::AssignBool(bool value) {
    Require(Scalar, Bool, "a boolean");
    WritableFloats(1, "AssignBool")[0] = value ? 1.0f : 0.0f;
    TakeStateKey();
}

void EffectParam::AssignInt(std::int32_t value) {
    // A float parameter accepts integers by conversion. The early return avoids a second state
    // key, since AssignFloat has taken one.
    if (type_ == Float) {
        AssignFloat(static_cast<float>(value));
        return;
    }
    Require(Scalar, Int, "an integer");
    // Whole numbers are exact in a float up to 16777216; 16777217 would be stored as 16777216.
    WritableFloats(1, "AssignInt")[0] = static_cast<float>(value);
    TakeStateKey();
}

// Checks the type but not the class, so on a vector or matrix of floats it sets the first
// component. GetFloat is stricter and wants a scalar.
void EffectParam::AssignFloat(float value) {
    RequireType(Float, "a float");
    WritableFloats(1, "AssignFloat")[0] = value;
    TakeStateKey();
}

void EffectParam::AssignVec2(const Vec2f& value) {
    Require(Vector, Float, "a 2-vector");
    std::vector<float>& data = WritableFloats(2, "AssignVec2");
    data[0] = value.X;
    data[1] = value.Y;
    TakeStateKey();
}

// The store must have room for three floats; in a four-float parameter the last one keeps its
// value.
void EffectParam::AssignVec3(const Vec3f& value) {
    Require(Vector, Float, "a 3-vector");
    std::vector<float>& data = WritableFloats(3, "AssignVec3");
    data[0] = value.X;
    data[1] = value.Y;
    data[2] = value.Z;
    TakeStateKey();
}

void EffectParam::AssignVec4(const Vec4f& value) {
    Require(Vector, Float, "a 4-vector");
    std::vector<float>& data = WritableFloats(4, "AssignVec4");
    data[0] = value.X;
    data[1] = value.Y;
    data[2] = value.Z;
    data[3] = value.W;
    TakeStateKey();
}

// Stored in the same X, Y, Z, W order as a 4-vector, so GetVec4 reads the same four numbers.
void EffectParam::AssignQuaternion(const QuaternionValue& value) {
    Require(Vector, Float, "a quaternion");
    std::vector<float>& data = WritableFloats(4, "AssignQuaternion");
    data[0] = value.X;
    data[1] = value.Y;
    data[2] = value.Z;
    data[3] = value.W;
    TakeStateKey();
}

// Number of floats for the shapes that can be laid out: 4 x 4, 4 x 3, 3 x 4, 3 x 3 and 3 x 2. A 4
// x 3 parameter gives 12; another shape, such as 2 x 2, gives 0, which MatrixLayout takes as
// nothing to write.
std::size_t EffectParam::MatrixFloatCount() const noexcept {
    const bool known = (rowCount_ == 4 && (columnCount_ == 4 || columnCount_ == 3)) ||
                       (rowCount_ == 3 && (columnCount_ == 4 || columnCount_ == 3 || columnCount_ == 2));
    return known ? static_cast<std::size_t>(rowCount_) * static_cast<std::size_t>(columnCount_) : 0;
}

// Writes exactly MatrixFloatCount() floats from target[0] on and returns true, or writes nothing
// and returns false when the shape is not covered or the target is too short. Entries of m beyond
// the parameter's shape are dropped.
bool EffectParam::MatrixLayout(const Matrix4& m, bool transposed, float* target, std::size_t available) const {
    const std::size_t count = MatrixFloatCount();
    if (count == 0 || available < count) {
        return false;
    }
    std::size_t k = 0;
    if (!transposed) {
        // One column of rowCount values after another.
        for (int c = 1; c <= columnCount_; ++c) {
            // For a 4 x 3 parameter this gives (1,1), (2,1), (3,1), (4,1), then the same rows of
            // columns 2 and 3: 12 floats.
            for (int r = 1; r <= rowCount_; ++r) {
                target[k++] = At(m, r, c);
            }
        }
        return true;
    }
    // The 3 x 2 shape keeps the first two rows, three entries each; the others go row by row.
    const int rows = (rowCount_ == 3 && columnCount_ == 2) ? 2 : (rowCount_ == 4 && columnCount_ == 3) ? 4 : rowCount_;
    const int columns = (rowCount_ == 3 && columnCount_ == 2) ? 3 : (rowCount_ == 4 && columnCount_ == 3) ? 3
                                                                                                          : columnCount_;
    // A 3 x 2 parameter gets (1,1), (1,2), (1,3), (2,1), (2,2), (2,3): still six floats, as
    // MatrixFloatCount() promises.
    for (int r = 1; r <= rows; ++r) {
        for (int c = 1; c <= columns; ++c) {
            target[k++] = At(m, r, c);
        }
    }
    return true;
}

void EffectParam::AssignMatrix(const Matrix4& value) {
    Require(MatrixClass, Float, "a matrix");
    // For a shape that MatrixFloatCount() does not cover, this asks for 0 floats and the layout
    // call writes nothing; the state key still moves on.
    std::vector<float>& data = WritableFloats(MatrixFloatCount(), "AssignMatrix");
    MatrixLayout(value, false, data.data(), data.size());
    TakeStateKey();
}

// Same store as AssignMatrix, but filled row by row, so on a 4 x 4 parameter GetMatrix afterwards
// returns the transpose of value.
void EffectParam::AssignMatrixTransposed(const Matrix4& value) {
    Require(MatrixClass, Float, "a matrix");
    std::vector<float>& data = WritableFloats(MatrixFloatCount(), "AssignMatrixTransposed");
    MatrixLayout(value, true, data.data(), data.size());
    TakeStateKey();
}

// Accepts any texture type in the range from TextureFirst to TextureLast. Whether the object is of
// the matching kind is not checked here but on reading, in TypedTexture.
void EffectParam::AssignTexture(std::shared_ptr<TextureObject> texture) {
    if (type_ < TextureFirst || type_ > TextureLast) {
        throw InvalidCastError("a texture does not fit parameter '" + name_ + "' of type " + std::to_string(type_));
    }
    if (texture) {
        data_ = std::move(texture);
    } else {
        // A null texture is kept as "no value" instead of as a null pointer, so it reads back as
        // null.
        data_ = std::monostate{};
    }
    TakeStateKey();
}

template <typename Value, typename Assign>
void EffectParam::AssignElements(std::span<const Value> values, Assign assign) {
    // Too many values are refused before the first is written. Fewer are fine: the remaining
    // elements keep their values.
    if (values.size() > static_cast<std::size_t>(elements_->Count())) {
        throw IndexOutOfRangeError("parameter '" + name_ + "' has " + std::to_string(elements_->Count()) +
                                   " elements, " + std::to_string(values.size()) + " values given");
    }
    for (std::size_t i = 0; i < values.size(); ++i) {
        // An element that rejects its value ends the loop: those before it stay written, and the
        // array's own key does not change.
        assign(*elements_->GetAt(static_cast<std::int32_t>(i)), values[i]);
    }
    // Each element took a key in its own assign call; the array needs one as well, so that a look
    // at the parent alone shows the change.
    TakeStateKey();
}

void EffectParam::AssignIntArray(std::span<const std::int32_t> values) {
    // Goes through AssignInt, so an array of float elements takes integers too.
    AssignElements(values, [](EffectParam& p, std::int32_t v) { p.AssignInt(v); });
}

void EffectParam::AssignFloatArray(std::span<const float> values) {
    AssignElements(values, [](EffectParam& p, float v) { p.AssignFloat(v); });
}

void EffectParam::AssignVec2Array(std::span<const Vec2f> values) {
    AssignElements(values, [](EffectParam& p, const Vec2f& v) { p.AssignVec2(v); });
}

void EffectParam::AssignVec3Array(std::span<const Vec3f> values) {
    AssignElements(values, [](EffectParam& p, const Vec3f& v) { p.AssignVec3(v); });
}

void EffectParam::AssignVec4Array(std::span<const Vec4f> values) {
    AssignElements(values, [](EffectParam& p, const Vec4f& v) { p.AssignVec4(v); });
}

// Lays each matrix out by this parameter's own shape, column by column. Given fewer matrices than
// elements, the rest keep their values.
void EffectParam::AssignMatrixArray(std::span<const Matrix4> values) {
    Require(MatrixClass, Float, "a matrix array");
    if (values.size() > static_cast<std::size_t>(elements_->Count())) {
        throw IndexOutOfRangeError("parameter '" + name_ + "' has fewer elements than matrices given");
    }
    const std::size_t count = MatrixFloatCount();
    // Every element is checked before the first is written.
    for (std::size_t i = 0; i < values.size(); ++i) {
        elements_->GetAt(static_cast<std::int32_t>(i))->WritableFloats(count, "AssignMatrixArray");
    }
    for (std::size_t i = 0; i < values.size(); ++i) {
        // Cannot fail, because the loop above passed the same check on the same elements.
        std::vector<float>& data = elements_->GetAt(static_cast<std::int32_t>(i))->WritableFloats(count, "");
        MatrixLayout(values[i], false, data.data(), data.size());
    }
    // The elements were written directly instead of through AssignMatrix, so their own keys stay
    // as they were and the array's key alone marks the change.
    TakeStateKey();
}

bool EffectParam::GetBool() const {
    Require(Scalar, Bool, "a boolean");
    return ReadableFloats(1, "GetBool")[0] != 0.0f;
}

// The value lives in a float, hence the conversion back to an integer.
std::int32_t EffectParam::GetInt() const {
    Require(Scalar, Int, "an integer");
    return TruncateTo<std::int32_t>(ReadableFloats(1, "GetInt")[0]);
}

float EffectParam::GetFloat() const {
    Require(Scalar, Float, "a float");
    return ReadableFloats(1, "GetFloat")[0];
}

Vec2f EffectParam::GetVec2() const {
    Require(Vector, Float, "a 2-vector");
    const std::vector<float>& d = ReadableFloats(2, "GetVec2");
    return Vec2f(d[0], d[1]);
}

Vec3f EffectParam::GetVec3() const {
    Require(Vector, Float, "a 3-vector");
    const std::vector<float>& d = ReadableFloats(3, "GetVec3");
    return Vec3f(d[0], d[1], d[2]);
}

Vec4f EffectParam::GetVec4() const {
    Require(Vector, Float, "a 4-vector");
    const std::vector<float>& d = ReadableFloats(4, "GetVec4");
    return Vec4f(d[0], d[1], d[2], d[3]);
}

QuaternionValue EffectParam::GetQuaternion() const {
    Require(Vector, Float, "a quaternion");
    const std::vector<float>& d = ReadableFloats(4, "GetQuaternion");
    return QuaternionValue(d[0], d[1], d[2], d[3]);
}

Matrix4 EffectParam::GetMatrix() const {
    Require(MatrixClass, Float, "a matrix");
    // The smaller shapes do not store all sixteen entries, so a whole matrix cannot be rebuilt
    // from them.
    if (rowCount_ != 4 || columnCount_ != 4) {
        throw InvalidCastError("parameter '" + name_ + "' is not a 4 x 4 matrix");
    }
    const std::vector<float>& d = ReadableFloats(16, "GetMatrix");
    Matrix4 m;
    float* const values = &m.M11;
    for (int r = 0; r < 4; ++r) {
        for (int c = 0; c < 4; ++c) {
            // Undoes the column-by-column order of AssignMatrix: row 0, column 1 is read from
            // d[4].
            values[r * 4 + c] = d[static_cast<std::size_t>(c * 4 + r)];
        }
    }
    return m;
}

// A count of 0 gives an empty list. Elements are read through GetMatrix, so each one asked for
// must be 4 x 4, although AssignMatrixArray also fills smaller shapes.
std::vector<Matrix4> EffectParam::GetMatrixArray(std::int32_t count) const {
    Require(MatrixClass, Float, "a matrix array");
    if (count < 0 || count > elements_->Count()) {
        throw IndexOutOfRangeError("parameter '" + name_ + "' has fewer elements than matrices asked for");
    }
    std::vector<Matrix4> result;
    result.reserve(static_cast<std::size_t>(count));
    for (std::int32_t i = 0; i < count; ++i) {
        result.push_back(elements_->GetAt(i)->GetMatrix());
    }
    return result;
}

std::string EffectParam::GetString() const {
    Require(Object, String, "a string");
    const auto* strings = std::get_if<std::vector<std::string>>(&data_);
    if (strings == nullptr || strings->empty()) {
        throw InvalidCastError("parameter '" + name_ + "' holds no string");
    }
    return strings->front();
}

// Makes no check of class or type: a parameter that holds anything but a texture answers null.
std::shared_ptr<TextureObject> EffectParam::GetTexture() const {
    const auto* texture = std::get_if<std::shared_ptr<TextureObject>>(&data_);
    return texture != nullptr ? *texture : nullptr;
}

// Separates "nothing assigned", which gives null, from a value of the wrong kind, which raises
// InvalidCastError. The cast is checked at run time because AssignTexture accepts any texture
// object for any texture type.
template <typename Texture>
std::shared_ptr<Texture> EffectParam::TypedTexture(std::int32_t paramType, const char* operation) const {
    Require(Object, paramType, operation);
    if (std::holds_alternative<std::monostate>(data_)) {
        return nullptr;
    }
    const auto* texture = std::get_if<std::shared_ptr<TextureObject>>(&data_);
    if (texture == nullptr) {
        throw InvalidCastError("parameter '" + name_ + "' holds no texture");
    }
    if (*texture == nullptr) {
        return nullptr;
    }
    std::shared_ptr<Texture> typed = std::dynamic_pointer_cast<Texture>(*texture);
    if (!typed) {
        throw InvalidCastError("parameter '" + name_ + "' holds a texture that is not " + operation);
    }
    return typed;
}

std::shared_ptr<Texture2DObject> EffectParam::GetTexture2D() const {
    return TypedTexture<Texture2DObject>(Texture2D, "a 2-D texture");
}

std::shared_ptr<CubeTextureObject> EffectParam::GetTextureCube() const {
    return TypedTexture<CubeTextureObject>(TextureCube, "a cube texture");
}

// An array is flattened by calling this method on each element; a parameter without elements gives
// its own values.
std::vector<float> EffectParam::GetFloatArray() const {
    if (elements_->Count() > 0) {
        // Negative dimensions count as 0, since the cast to an unsigned type would turn them into
        // huge sizes.
        const std::size_t stride = static_cast<std::size_t>(std::max(rowCount_, 0)) *
                                   static_cast<std::size_t>(std::max(columnCount_, 0));
        std::vector<float> result(stride * static_cast<std::size_t>(elements_->Count()));
        for (std::int32_t i = 0; i < elements_->Count(); ++i) {
            const std::vector<float> values = elements_->GetAt(i)->GetFloatArray();
            if (values.size() > stride) {
                throw IndexOutOfRangeError("an element of parameter '" + name_ + "' holds more values than its shape");
            }
            // Element i starts at stride * i: with three elements of shape 1 x 4 the result has 12
            // floats and element 2 starts at 8. An element with fewer values than the stride
            // leaves zeros behind it.
            std::copy(values.begin(), values.end(), result.begin() + static_cast<std::ptrdiff_t>(stride * i));
        }
        return result;
    }
    if (class_ == Scalar) {
        // GetFloat insists on the float type, so a boolean or integer scalar raises
        // InvalidCastError here.
        return {GetFloat()};
    }
    if (class_ == Vector || class_ == MatrixClass) {
        if (const auto* floats = std::get_if<std::vector<float>>(&data_)) {
            return *floats;
        }
        if (const auto* matrix = std::get_if<Matrix4>(&data_)) {
            const auto values = matrix->ToFloatArray();
            return std::vector<float>(values.begin(), values.end());
        }
        // A vector or matrix without a value gives an empty list, not an error.
        if (std::holds_alternative<std::monostate>(data_)) {
            return {};
        }
        throw InvalidCastError("parameter '" + name_ + "' holds no float values");
    }
    throw NotImplementedError("float values of a parameter of class " + std::to_string(class_));
}

// Lays elements out as GetFloatArray does, but the innermost parameters must be integer scalars; a
// vector raises NotImplementedError.
std::vector<std::int32_t> EffectParam::GetIntArray() const {
    if (elements_->Count() > 0) {
        const std::size_t stride = static_cast<std::size_t>(std::max(rowCount_, 0)) *
                                   static_cast<std::size_t>(std::max(columnCount_, 0));
        std::vector<std::int32_t> result(stride * static_cast<std::size_t>(elements_->Count()));
        for (std::int32_t i = 0; i < elements_->Count(); ++i) {
            const std::vector<std::int32_t> values = elements_->GetAt(i)->GetIntArray();
            if (values.size() > stride) {
                throw IndexOutOfRangeError("an element of parameter '" + name_ + "' holds more values than its shape");
            }
            std::copy(values.begin(), values.end(), result.begin() + static_cast<std::ptrdiff_t>(stride * i));
        }
        return result;
    }
    if (class_ == Scalar) {
        return {GetInt()};
    }
    throw NotImplementedError("integer values of a parameter of class " + std::to_string(class_));
}

namespace {

// Builds one N-component vector per element from its first N floats and ignores further ones. No
// elements gives nullopt instead of an empty list, so callers can tell that the parameter is not
// an array.
template <typename VectorType, std::size_t N>
std::optional<std::vector<VectorType>> VectorsOf(const EffectParamCollection& elements) {
    if (elements.Count() == 0) {
        return std::nullopt;
    }
    std::vector<VectorType> result;
    for (std::int32_t i = 0; i < elements.Count(); ++i) {
        const std::vector<float> f = elements.GetAt(i)->GetFloatArray();
        if (f.size() < N) {
            throw IndexOutOfRangeError("an element holds fewer values than the vector");
        }
        if constexpr (N == 2) {
            result.emplace_back(f[0], f[1]);
        } else if constexpr (N == 3) {
            result.emplace_back(f[0], f[1], f[2]);
        } else {
            result.emplace_back(f[0], f[1], f[2], f[3]);
        }
    }
    return result;
}

}  // namespace

// The check covers the array parameter itself; the elements are then read through GetFloatArray,
// which has its own conditions.
std::optional<std::vector<Vec2f>> EffectParam::GetVec2Array() const {
    Require(Vector, Float, "a 2-vector array");
    return VectorsOf<Vec2f, 2>(*elements_);
}

std::optional<std::vector<Vec3f>> EffectParam::GetVec3Array() const {
    Require(Vector, Float, "a 3-vector array");
    return VectorsOf<Vec3f, 3>(*elements_);
}

std::optional<std::vector<Vec4f>> EffectParam::GetVec4Array() const {
    Require(Vector, Float, "a 4-vector array");
    return VectorsOf<Vec4f, 4>(*elements_);
}

std::string EffectParam::DescribeValue() const {
    std::ostringstream text;
    if (elements_->Count() > 0 || members_->Count() > 0) {
        // Elements come before members, so an array of structures is listed element by element,
        // each in its own braces. Two 2-vectors (1, 0) and (0, 1) read "{1 0, 0 1}".
        const EffectParamCollection& parts = elements_->Count() > 0 ? *elements_ : *members_;
        text << '{';
        for (std::int32_t i = 0; i < parts.Count(); ++i) {
            text << (i > 0 ? ", " : "") << parts.GetAt(i)->DescribeValue();
        }
        text << '}';
        return text.str();
    }
    if (const auto* floats = std::get_if<std::vector<float>>(&data_)) {
        for (std::size_t i = 0; i < floats->size(); ++i) {
            text << (i > 0 ? " " : "") << (*floats)[i];
        }
    } else if (std::holds_alternative<std::shared_ptr<TextureObject>>(data_)) {
        text << "texture";
    } else if (const auto* strings = std::get_if<std::vector<std::string>>(&data_)) {
        // An empty list prints nothing, and further strings after the first are left out, as in
        // GetString.
        text << (strings->empty() ? std::string() : strings->front());
    } else {
        text << "(none)";
    }
    return text.str();
}

// A scalar of class 0 and type 3 named Alpha with value 0.5 and no semantic gives "class 0 type 3
// Alpha = 0.5"; a semantic would stand before the name.
std::string EffectParam::DescribeForDebugger() const {
    std::string text = "class " + std::to_string(class_) + " type " + std::to_string(type_) + " ";
    if (!semantic_.empty()) {
        text += semantic_ + " ";
    }
    return text + name_ + " = " + DescribeValue();
}

}  // namespace fw
