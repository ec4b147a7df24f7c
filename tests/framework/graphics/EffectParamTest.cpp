/*
 * Checks effect parameters as typed value stores and the uniform block that packs them into bytes.
 * An assignment checks class, type and size, then writes the value and takes a new key from a
 * shared counter. UniformBlock depends on those keys: its update copies again only the parameters
 * that changed. The tests cover numbers, matrices, textures, arrays and clones first, then the
 * packing.
 */
#include <gtest/gtest.h>

#include <cstring>
#include <memory>
#include <vector>

#include "framework/base/Errors.h"
#include "framework/base/InvalidCastError.h"
#include "framework/graphics/EffectParam.h"
#include "framework/graphics/EffectParamCollection.h"
#include "framework/graphics/UniformBlock.h"
#include "tests/support/StubTexture.h"
#include "tests/support/TestDevice.h"

using namespace fw;

namespace {

// Builds a parameter without elements whose storage is rows * columns zeros, so a 1 x 4 vector
// starts as four zeros. The storage is float whatever type is passed.
std::shared_ptr<EffectParam> Numeric(std::int32_t paramClass, std::int32_t type, std::int32_t rows,
                                     std::int32_t columns, const std::string& name = "p") {
    return std::make_shared<EffectParam>(paramClass, type, name, rows, columns, "", nullptr, nullptr, nullptr,
                                         std::vector<float>(static_cast<std::size_t>(rows * columns)));
}

// Builds an array parameter whose values live in its elements; the array itself holds
// std::monostate, so reads and writes have to go through the elements.
std::shared_ptr<EffectParam> ArrayOf(std::int32_t count, std::int32_t paramClass, std::int32_t rows,
                                     std::int32_t columns) {
    std::vector<std::shared_ptr<EffectParam>> elements;
    for (std::int32_t i = 0; i < count; ++i) {
        elements.push_back(Numeric(paramClass, EffectParam::Float, rows, columns));
    }
    return std::make_shared<EffectParam>(paramClass, EffectParam::Float, "array", rows, columns, "", nullptr,
                                         std::make_shared<EffectParamCollection>(std::move(elements)), nullptr,
                                         std::monostate{});
}

// Filled row by row with 1 to 16, so a value tells its cell: M12 is 2, M21 is 5 and M41 is 13.
const Matrix4 Sample(1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 11, 12, 13, 14, 15, 16);

TEST(EffectParam, StateKeysFollowTheChangeCounter) {
    // The counter is static and shared by all parameters. Creation takes key 100 and the
    // assignment takes 101, which leaves 102 as the next.
    EffectParam::SetNextStateKey(100);
    auto p = Numeric(0, EffectParam::Float, 1, 1);
    EXPECT_EQ(p->GetStateKey(), 100u);
    p->AssignFloat(2.0f);
    EXPECT_EQ(p->GetStateKey(), 101u);
    EXPECT_EQ(EffectParam::GetNextStateKey(), 102u);
    // With the counter at the largest 64-bit value, the next assignment uses it up and the
    // unsigned counter wraps to 0. Later tests in the same process carry on from there.
    EffectParam::SetNextStateKey(~std::uint64_t{0});
    p->AssignFloat(3.0f);
    EXPECT_EQ(EffectParam::GetNextStateKey(), 0u);
}

TEST(EffectParam, AssignmentsCheckClassAndTypeFirst) {
    auto f = Numeric(0, EffectParam::Float, 1, 1);
    // An int is accepted by a float parameter and converted; the Bool parameter below refuses it.
    f->AssignInt(7);
    EXPECT_EQ(f->GetFloat(), 7.0f);
    auto b = Numeric(0, EffectParam::Bool, 1, 1);
    const std::uint64_t key = b->GetStateKey();
    EXPECT_THROW(b->AssignInt(1), InvalidCastError);
    // The refused assignment must not take a key, or a uniform block would see a change that never
    // happened.
    EXPECT_EQ(b->GetStateKey(), key);
    b->AssignBool(true);
    EXPECT_TRUE(b->GetBool());
    auto v = Numeric(1, EffectParam::Float, 1, 4);
    // A single float assigned to a four-component vector fills the first component and leaves the
    // others as they were.
    v->AssignFloat(5.0f);
    EXPECT_EQ(*v->FloatData(), (std::vector<float>{5, 0, 0, 0}));
    auto i = Numeric(0, EffectParam::Int, 1, 1);
    i->AssignInt(-3);
    EXPECT_EQ(i->GetInt(), -3);
    // Reading is stricter than assigning: an Int parameter does not convert to float on the way
    // out.
    EXPECT_THROW(i->GetFloat(), InvalidCastError);
}

TEST(EffectParam, AShortValueIsRefusedBeforeAnythingIsWritten) {
    auto v = Numeric(1, EffectParam::Float, 1, 2);
    v->AssignVec2(Vec2f(1, 2));
    const std::uint64_t key = v->GetStateKey();
    // Three components do not fit storage for two. The size is checked before the first write, so
    // 1, 2 and the old key survive.
    EXPECT_THROW(v->AssignVec3(Vec3f(7, 8, 9)), IndexOutOfRangeError);
    EXPECT_EQ(*v->FloatData(), (std::vector<float>{1, 2}));
    EXPECT_EQ(v->GetStateKey(), key);

    auto array = ArrayOf(2, 0, 1, 1);
    const std::vector<float> three{1, 2, 3};
    // Three values for two elements are refused as a whole; element 0 still reads 0 afterwards, so
    // there is no partial write.
    EXPECT_THROW(array->AssignFloatArray(three), IndexOutOfRangeError);
    EXPECT_EQ(array->GetElements().GetAt(0)->GetFloat(), 0.0f);
    array->AssignFloatArray(std::span(three).first(2));
    EXPECT_EQ(array->GetFloatArray(), (std::vector<float>{1, 2}));
}

TEST(EffectParam, MatricesAreStoredColumnByColumnAndReadBack) {
    auto m = Numeric(2, EffectParam::Float, 4, 4);
    m->AssignMatrix(Sample);
    // Index 1 is the second row of the first column, and index 4 starts the second column.
    EXPECT_EQ((*m->FloatData())[1], 5.0f);  // M21
    EXPECT_EQ((*m->FloatData())[4], 2.0f);  // M12
    const Matrix4 back = m->GetMatrix();
    EXPECT_EQ(std::memcmp(&back, &Sample, sizeof(Matrix4)), 0);
    // The transposed form stores rows where the plain form stores columns, so reading back swaps
    // the cells: M12 gives 5, the M21 of Sample.
    m->AssignMatrixTransposed(Sample);
    EXPECT_EQ(m->GetMatrix().M12, 5.0f);
    EXPECT_EQ(m->GetMatrix().M41, 4.0f);

    auto small = Numeric(2, EffectParam::Float, 2, 2);
    const std::uint64_t key = small->GetStateKey();
    // For a 2 x 2 parameter the assignment leaves the four zeros in place but still takes a new
    // key.
    small->AssignMatrix(Sample);
    EXPECT_EQ(*small->FloatData(), (std::vector<float>(4, 0.0f)));
    EXPECT_GT(small->GetStateKey(), key);
}

TEST(EffectParam, MatrixShapesWriteTheirLayouts) {
    struct Case {
        std::int32_t rows, columns;
        bool transposed;
        std::vector<float> expected;
    };
    // Plain cases list the source columns, each cut to the parameter's row count: 3 x 2 gives 1,
    // 5, 9 and then 2, 6, 10. Transposed cases list source rows: 4 x 3 gives four rows of three
    // values and 3 x 4 three rows of four. Transposed 3 x 2 takes two rows of three values, 1, 2,
    // 3 and 5, 6, 7, not three rows of two.
    const Case cases[] = {
        {4, 3, false, {1, 5, 9, 13, 2, 6, 10, 14, 3, 7, 11, 15}},
        {3, 4, false, {1, 5, 9, 2, 6, 10, 3, 7, 11, 4, 8, 12}},
        {3, 2, false, {1, 5, 9, 2, 6, 10}},
        {4, 3, true, {1, 2, 3, 5, 6, 7, 9, 10, 11, 13, 14, 15}},
        {3, 4, true, {1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 11, 12}},
        {3, 3, true, {1, 2, 3, 5, 6, 7, 9, 10, 11}},
        {3, 2, true, {1, 2, 3, 5, 6, 7}},
    };
    for (const Case& c : cases) {
        auto m = Numeric(2, EffectParam::Float, c.rows, c.columns);
        if (c.transposed) {
            m->AssignMatrixTransposed(Sample);
        } else {
            m->AssignMatrix(Sample);
        }
        EXPECT_EQ(*m->FloatData(), c.expected) << c.rows << "x" << c.columns << (c.transposed ? " transposed" : "");
    }
}

TEST(EffectParam, TexturesAreAssignedClearedAndNotCloned) {
    auto device = testsupport::MakeTestDevice();
    auto texture = testsupport::StubTexture::Make(device, -1, 0);
    auto p = std::make_shared<EffectParam>(3, EffectParam::Texture2D, "t", 0, 0, "", nullptr, nullptr, nullptr,
                                           std::monostate{});
    p->AssignTexture(texture);
    EXPECT_EQ(p->GetTexture(), texture);
    // The copy starts without a texture, although the source still holds one at this point.
    EffectParam clone(*p);
    EXPECT_EQ(clone.GetTexture(), nullptr);
    const std::uint64_t key = p->GetStateKey();
    // Null is a valid value that clears the texture, and it counts as a change, so the key grows.
    p->AssignTexture(nullptr);
    EXPECT_EQ(p->GetTexture(), nullptr);
    EXPECT_GT(p->GetStateKey(), key);
    EXPECT_THROW(Numeric(0, EffectParam::Float, 1, 1)->AssignTexture(texture), InvalidCastError);
}

// The typed getters answer none without a texture, refuse parameters of another class or type, and
// raise InvalidCastError (instead of answering none) for a texture of another kind.
TEST(EffectParam, TypedTextureGettersCheckTheParameterAndTheTexture) {
    auto device = testsupport::MakeTestDevice();
    const auto texture = [](std::int32_t paramClass, std::int32_t type) {
        return std::make_shared<EffectParam>(paramClass, type, "t", 0, 0, "", nullptr, nullptr, nullptr,
                                             std::monostate{});
    };
    auto flat = texture(3, EffectParam::Texture2D);
    auto cube = texture(3, EffectParam::TextureCube);
    EXPECT_EQ(flat->GetTexture2D(), nullptr);
    EXPECT_EQ(cube->GetTextureCube(), nullptr);
    EXPECT_THROW(flat->GetTextureCube(), InvalidCastError);
    EXPECT_THROW(cube->GetTexture2D(), InvalidCastError);
    // Class and type must both match: the right texture type under class 0 is still refused.
    EXPECT_THROW(texture(0, EffectParam::Texture2D)->GetTexture2D(), InvalidCastError);
    EXPECT_THROW(texture(3, 6)->GetTexture2D(), InvalidCastError);
    EXPECT_THROW(Numeric(0, EffectParam::Float, 1, 1)->GetTextureCube(), InvalidCastError);

    // A texture that is neither kind, accepted by the untyped assignment.
    const auto other = testsupport::StubTexture::Make(device, -1, 0);
    // The untyped assignment does not compare the texture's kind with the parameter's type, so the
    // mismatch shows only when a typed getter runs.
    flat->AssignTexture(other);
    cube->AssignTexture(other);
    EXPECT_THROW(flat->GetTexture2D(), InvalidCastError);
    EXPECT_THROW(cube->GetTextureCube(), InvalidCastError);
    EXPECT_EQ(flat->GetTexture(), other);
    // SetData replaces the stored value with floats. The getter must then throw, because null is
    // the answer for an empty parameter, not for one holding other data.
    flat->SetData(std::vector<float>{1.0f});
    EXPECT_THROW(flat->GetTexture2D(), InvalidCastError);
}

TEST(EffectParam, ClonesOwnTheirValues) {
    auto p = Numeric(1, EffectParam::Float, 1, 4);
    p->AssignVec4(Vec4f(1, 2, 3, 4));
    // The clone must have its own float storage; if it shared the vector, the assignment below
    // would change p.X from 1 to 5.
    EffectParam clone(*p);
    clone.AssignVec4(Vec4f(5, 6, 7, 8));
    EXPECT_EQ(p->GetVec4().X, 1.0f);
    EXPECT_NE(clone.GetStateKey(), p->GetStateKey());
}

TEST(EffectParam, ArrayReadsFollowElementsAndClass) {
    // A parameter without elements answers nullopt, which callers can tell from an empty array.
    EXPECT_FALSE(Numeric(1, EffectParam::Float, 1, 3)->GetVec3Array().has_value());
    auto array = ArrayOf(2, 1, 1, 3);
    const std::vector<Vec3f> values{Vec3f(1, 2, 3), Vec3f(4, 5, 6)};
    array->AssignVec3Array(values);
    ASSERT_TRUE(array->GetVec3Array().has_value());
    EXPECT_EQ((*array->GetVec3Array())[1].Z, 6.0f);
    // The float read flattens the elements: two of three components each give 6 values.
    EXPECT_EQ(array->GetFloatArray().size(), 6u);
    auto structure = std::make_shared<EffectParam>(4, 0, "s", 0, 0, "", nullptr, nullptr, nullptr, std::monostate{});
    EXPECT_THROW(structure->GetFloatArray(), NotImplementedError);
    EXPECT_THROW(Numeric(1, EffectParam::Int, 1, 2)->GetIntArray(), NotImplementedError);
}

TEST(UniformBlockPacking, MatricesFillOneRegisterPerColumnAndOnlyChangesAreRewritten) {
    auto device = testsupport::MakeTestDevice();
    auto matrix = Numeric(2, EffectParam::Float, 4, 4, "m");
    auto tint = Numeric(1, EffectParam::Float, 1, 4, "tint");
    EffectParamCollection parameters({matrix, tint});
    // The block has 80 bytes. Parameter 0, the matrix, sits at byte 0 and takes 64; parameter 1,
    // the tint, sits at byte 64 and takes 16. In floats the tint starts at 64 / 4 = 16.
    UniformBlock block(device, 80, {0, 1}, {0, 64}, "block");
    matrix->AssignMatrix(Sample);
    block.Update(parameters);
    std::vector<float> floats(20);
    std::memcpy(floats.data(), block.GetBytes().data(), 80);
    EXPECT_EQ(floats[0], 1.0f);
    EXPECT_EQ(floats[1], 5.0f);  // register 0 is the first column
    EXPECT_EQ(floats[4], 2.0f);
    EXPECT_TRUE(block.IsDirty());

    // A write straight into the storage survives an update that finds nothing changed.
    const std::vector<float> marker{42.0f};
    // This changes the block's bytes without touching the matrix parameter, so its key stays the
    // same and the next update has no reason to copy it.
    block.WriteValues(0, 1, 1, marker);
    block.Update(parameters);
    std::memcpy(floats.data(), block.GetBytes().data(), 80);
    EXPECT_EQ(floats[0], 42.0f);
    // Only the tint changes now. The 42 must still survive, which shows that changes are tracked
    // per parameter and not for the whole block.
    tint->AssignVec4(Vec4f(9, 8, 7, 6));
    block.Update(parameters);
    std::memcpy(floats.data(), block.GetBytes().data(), 80);
    EXPECT_EQ(floats[0], 42.0f);
    EXPECT_EQ(floats[16], 9.0f);

    // Index 5 points past the two parameters in the collection.
    UniformBlock outside(device, 16, {5}, {0}, "outside");
    EXPECT_THROW(outside.Update(parameters), IndexOutOfRangeError);
    // A 4 x 4 matrix needs 64 bytes, but this block has 32.
    UniformBlock tooSmall(device, 32, {0}, {0}, "small");
    EXPECT_THROW(tooSmall.Update(parameters), ArgumentError);
}

}  // namespace
