/*
 * Builds a variant of an effect by cloning a linked effect asset and setting parameters from a
 * dictionary of values of mixed types. Read makes the clone, looks up each named parameter in it
 * and passes the matches to Assign. Assign walks a fixed table that pairs a type description with
 * a setter call, and the first accepting entry ends the search. The linked effect itself is not
 * written to; the values go into the clone.
 */
#include "framework/content/EffectParamSetReader.h"

#include <array>
#include <cstdint>
#include <functional>
#include <span>
#include <string>

#include "framework/base/Errors.h"
#include "framework/content/AssetArray.h"
#include "framework/content/AssetReader.h"
#include "framework/content/ContentLoadError.h"
#include "framework/content/ObjectDictionaryReader.h"
#include "framework/content/TypeCatalog.h"
#include "framework/content/TypeInspection.h"
#include "framework/graphics/EffectParam.h"
#include "framework/graphics/EffectParamCollection.h"
#include "framework/math/Matrix4.h"
#include "framework/math/QuaternionValue.h"
#include "framework/math/Vec2f.h"
#include "framework/math/Vec3f.h"
#include "framework/math/Vec4f.h"
#include "framework/resources/TextureObject.h"

namespace fw {

namespace {

// One row of the table: the type to test against and the call that unpacks and sets a value. The
// call does no type check of its own, so it must run only after the type has been accepted.
struct ValueKind {
    const TypeDescription* type;
    std::function<void(EffectParam&, const AssetObject&)> assign;
};

// For setters that take their argument by value; Single below does the same for setters that take
// a const reference. The type description and the unpacking both come from T, so the two cannot
// disagree.
template <typename T>
ValueKind Scalar(void (EffectParam::*setter)(T)) {
    return {&TypeCatalog::Instance().ForHandle<T>(),
            [setter](EffectParam& p, const AssetObject& v) { (p.*setter)(v.To<T>()); }};
}

template <typename T>
ValueKind Single(void (EffectParam::*setter)(const T&)) {
    return {&TypeCatalog::Instance().ForHandle<T>(),
            [setter](EffectParam& p, const AssetObject& v) { (p.*setter)(v.To<T>()); }};
}

template <typename T>
ValueKind Array(void (EffectParam::*setter)(std::span<const T>)) {
    using Handle = std::shared_ptr<AssetArray<T>>;
    return {&TypeCatalog::Instance().ForHandle<Handle>(), [setter](EffectParam& p, const AssetObject& v) {
                // The handle stays in a local variable so that the elements outlive the span
                // passed to the setter.
                const Handle array = v.To<Handle>();
                (p.*setter)(std::span<const T>(array->Elements()));
            }};
}

// The kinds in the order they are tried: the first that accepts a value's type sets it.
const std::vector<ValueKind>& ValueKinds() {
    // Built on the first call and shared from then on; the language makes this initialisation safe
    // across threads. Supporting another value type takes one more row here, placed with care
    // because an earlier row wins when both accept a type.
    static const std::vector<ValueKind> kinds = [] {
        std::vector<ValueKind> list;
        list.push_back({&TypeCatalog::Instance().ForHandle<std::shared_ptr<TextureObject>>(),
                        [](EffectParam& p, const AssetObject& v) {
                            p.AssignTexture(v.To<std::shared_ptr<TextureObject>>());
                        }});
        list.push_back(Scalar<std::int32_t>(&EffectParam::AssignInt));
        list.push_back(Array<std::int32_t>(&EffectParam::AssignIntArray));
        list.push_back(Scalar<bool>(&EffectParam::AssignBool));
        list.push_back(Scalar<float>(&EffectParam::AssignFloat));
        list.push_back(Array<float>(&EffectParam::AssignFloatArray));
        list.push_back(Single<Vec2f>(&EffectParam::AssignVec2));
        list.push_back(Array<Vec2f>(&EffectParam::AssignVec2Array));
        list.push_back(Single<Vec3f>(&EffectParam::AssignVec3));
        list.push_back(Array<Vec3f>(&EffectParam::AssignVec3Array));
        list.push_back(Single<Vec4f>(&EffectParam::AssignVec4));
        list.push_back(Array<Vec4f>(&EffectParam::AssignVec4Array));
        list.push_back(Single<Matrix4>(&EffectParam::AssignMatrix));
        list.push_back(Array<Matrix4>(&EffectParam::AssignMatrixArray));
        list.push_back(Single<QuaternionValue>(&EffectParam::AssignQuaternion));
        return list;
    }();
    return kinds;
}

}  // namespace

void EffectParamSetReader::Assign(EffectParam& parameter, const AssetObject& value) {
    // This test comes first because the search and the final error message both use the value's
    // type.
    if (value.IsEmpty()) {
        throw ContentLoadError("effect parameter " + parameter.GetName() + " is given no value");
    }
    for (const ValueKind& kind : ValueKinds()) {
        if (TypeInspection::AcceptsType(kind.type, value.Type())) {
            kind.assign(parameter, value);
            return;
        }
    }
    throw NotSupportedError("effect parameter " + parameter.GetName() + " cannot take a value of type " +
                            value.Type()->name);
}

std::shared_ptr<ShaderEffect> EffectParamSetReader::Read(AssetReader& input, std::shared_ptr<ShaderEffect> /*existing*/) {
    // The link precedes the dictionary in the file, so the two reads must keep this order. The
    // existing effect is ignored and a new clone is returned instead.
    const std::shared_ptr<ShaderEffect> source = input.ReadAssetLink<std::shared_ptr<ShaderEffect>>();
    std::shared_ptr<ShaderEffect> clone;
    // The source handle stays alive in this method while the clone is made from its raw pointer.
    // Cloning is handed to the main thread, and the code below needs it finished when the call
    // returns.
    input.RunOnMainThread([&] { clone = std::make_shared<ShaderEffect>(source.get()); });
    const std::shared_ptr<ObjectDictionary> values = input.ReadIndexed<std::shared_ptr<ObjectDictionary>>();
    if (!values) {
        throw ContentLoadError("an effect parameter set without its parameter values");
    }
    for (const auto& [name, value] : *values) {
        // The lookup is done on the clone. An entry whose name is not found never reaches Assign,
        // so even an empty value or an unsupported type does not fail the load there.
        const std::shared_ptr<EffectParam> parameter = clone->GetParameters()->FindByName(name);
        if (parameter) {
            Assign(*parameter, value);
        }
    }
    return clone;
}

}  // namespace fw
