/*
 * Computes the values that stock effects upload and writes them through the parameters passed in.
 * For matrices and fog the caller hands over its dirty bits, a step runs if its bit is set, and
 * the returned bits replace the caller's; for material colours the caller checks the bit itself.
 * The fog step uses the world-view matrix that the step before it refreshes.
 */
#include "framework/graphics/StockEffectMath.h"

#include <string>

#include "framework/base/Errors.h"
#include "framework/graphics/EffectDirLight.h"
#include "framework/graphics/EffectParam.h"
#include "framework/graphics/EffectParamCollection.h"
#include "framework/graphics/ShaderEffect.h"
#include "framework/math/Vec4f.h"

namespace fw {
namespace {

// Working in double leaves a single rounding to float at the end. Inputs 0.5 and 0.25 with alpha
// 0.5 give 0.375.
float PremultipliedSum(float product, float addend, float alpha) {
    return static_cast<float>((static_cast<double>(product) + static_cast<double>(addend)) * static_cast<double>(alpha));
}

}  // namespace

std::int32_t StockEffectMath::UpdateWorldViewProjAndFog(std::int32_t dirtyBits, const Matrix4& world,
                                                        const Matrix4& view, const Matrix4& projection,
                                                        Matrix4& worldView, bool fogEnabled, float fogStart,
                                                        float fogEnd, EffectParam& worldViewProjParam,
                                                        EffectParam& fogVectorParam) {
    if ((dirtyBits & DirtyWorldViewProj) != 0) {
        Matrix4::MultiplyRef(world, view, worldView);
        Matrix4 worldViewProj;
        Matrix4::MultiplyRef(worldView, projection, worldViewProj);
        worldViewProjParam.AssignMatrix(worldViewProj);
        dirtyBits &= ~DirtyWorldViewProj;
    }
    if (fogEnabled) {
        // The vector is built from worldView, yet the matrix mark alone does not refresh it; a
        // change of world or view has to set DirtyFogVector too.
        if ((dirtyBits & (DirtyFogVector | DirtyFogEnable)) != 0) {
            UpdateFogVector(worldView, fogStart, fogEnd, fogVectorParam);
            dirtyBits &= ~(DirtyFogVector | DirtyFogEnable);
        }
    } else if ((dirtyBits & DirtyFogEnable) != 0) {
        // A zero vector yields no fog at any position. DirtyFogVector is not cleared, so it still
        // stands when fog comes back on.
        fogVectorParam.AssignVec4(Vec4f(0.0f, 0.0f, 0.0f, 0.0f));
        dirtyBits &= ~DirtyFogEnable;
    }
    return dirtyBits;
}

void StockEffectMath::UpdateFogVector(const Matrix4& worldView, float fogStart, float fogEnd,
                                      EffectParam& fogVectorParam) {
    // Equal distances would divide by zero below. The vector (0, 0, 0, 1) gives 1, full fog, for
    // every position whose w is 1.
    if (fogStart == fogEnd) {
        fogVectorParam.AssignVec4(Vec4f(0.0f, 0.0f, 0.0f, 1.0f));
        return;
    }
    // The dot product of a position with this vector is (view z + fogStart) / (fogStart - fogEnd),
    // with z negative in front of the camera. For start 10 and end 110 the scale is -0.01, so z =
    // -60 gives (-60 + 10) * -0.01 = 0.5.
    const auto scale =
        static_cast<float>(1.0 / (static_cast<double>(fogStart) - static_cast<double>(fogEnd)));
    const auto w = static_cast<float>((static_cast<double>(worldView.M43) + static_cast<double>(fogStart)) *
                                      static_cast<double>(scale));
    fogVectorParam.AssignVec4(Vec4f(worldView.M13 * scale, worldView.M23 * scale, worldView.M33 * scale, w));
}

std::int32_t StockEffectMath::UpdateLightingMatrices(std::int32_t dirtyBits, const Matrix4& world,
                                                     const Matrix4& view, EffectParam& worldParam,
                                                     EffectParam& worldInverseTransposeParam,
                                                     EffectParam& eyePositionParam) {
    if ((dirtyBits & DirtyWorld) != 0) {
        Matrix4 worldInverse;
        // The inverse transpose keeps normals perpendicular to surfaces under uneven scaling: a
        // world matrix that doubles x halves the x of normals.
        Matrix4::InvertRef(world, worldInverse);
        Matrix4 worldInverseTranspose;
        Matrix4::TransposeRef(worldInverse, worldInverseTranspose);
        worldParam.AssignMatrix(world);
        worldInverseTransposeParam.AssignMatrix(worldInverseTranspose);
        dirtyBits &= ~DirtyWorld;
    }
    if ((dirtyBits & DirtyEyePosition) != 0) {
        Matrix4 viewInverse;
        // Row 4 of the inverted view is the camera's world position; a view that only shifts by
        // (0, 0, -5) gives the eye (0, 0, 5).
        Matrix4::InvertRef(view, viewInverse);
        eyePositionParam.AssignVec3(Vec3f(viewInverse.M41, viewInverse.M42, viewInverse.M43));
        dirtyBits &= ~DirtyEyePosition;
    }
    return dirtyBits;
}

void StockEffectMath::UpdateMaterialColor(bool lightingEnabled, float alpha, const Vec3f& diffuse,
                                          const Vec3f& emissive, const Vec3f& ambient, EffectParam& diffuseParam,
                                          EffectParam& emissiveParam) {
    // Colours are premultiplied by alpha, and the ambient share joins emissive. Diffuse 0.8,
    // ambient 0.5, emissive 0.1 and alpha 0.5 give a diffuse of 0.4 and an emissive of (0.4 + 0.1)
    // * 0.5 = 0.25.
    if (lightingEnabled) {
        diffuseParam.AssignVec4(Vec4f(diffuse.X * alpha, diffuse.Y * alpha, diffuse.Z * alpha, alpha));
        // The products with the ambient colour stay in double until the one rounding at the end.
        const auto channel = [alpha](float d, float a, float e) {
            return static_cast<float>(
                (static_cast<double>(d) * static_cast<double>(a) + static_cast<double>(e)) * static_cast<double>(alpha));
        };
        emissiveParam.AssignVec3(Vec3f(channel(diffuse.X, ambient.X, emissive.X),
                                       channel(diffuse.Y, ambient.Y, emissive.Y),
                                       channel(diffuse.Z, ambient.Z, emissive.Z)));
        return;
    }
    // Without lighting, emissive is added to diffuse and ambient is ignored: the same numbers give
    // (0.8 + 0.1) * 0.5 = 0.45. The emissive parameter is not written.
    diffuseParam.AssignVec4(Vec4f(PremultipliedSum(diffuse.X, emissive.X, alpha),
                                  PremultipliedSum(diffuse.Y, emissive.Y, alpha),
                                  PremultipliedSum(diffuse.Z, emissive.Z, alpha), alpha));
}

std::shared_ptr<EffectParam> StockEffectMath::RequireParameter(const ShaderEffect& effect, const char* name) {
    std::shared_ptr<EffectParam> parameter = effect.GetParameters()->FindByName(name);
    // Throwing here lets callers store the handle and use it without a null check.
    if (!parameter) {
        throw InvalidOperationError(std::string("the built-in effect has no parameter '") + name + "'");
    }
    return parameter;
}

// Overwrites the direction, colours and switch of all three lights. As lights 1 and 2 end up on,
// the next UpdateSingleLight moves the effect off the one-light techniques.
Vec3f StockEffectMath::ApplyThreeLightRig(EffectDirLight& light0, EffectDirLight& light1, EffectDirLight& light2) {
    const auto setUp = [](EffectDirLight& light, const Vec3f& direction, const Vec3f& diffuse, const Vec3f& specular) {
        light.SetDirection(direction);
        light.SetDiffuse(diffuse);
        light.SetSpecular(specular);
        light.SetEnabled(true);
    };
    setUp(light0, Vec3f(-0.5265408f, -0.5735765f, -0.6275069f), Vec3f(1.0f, 0.9607844f, 0.8078432f),
          Vec3f(1.0f, 0.9607844f, 0.8078432f));
    setUp(light1, Vec3f(0.7198464f, 0.3420201f, 0.6040227f), Vec3f(0.9647059f, 0.7607844f, 0.4078432f),
          Vec3f(0.0f, 0.0f, 0.0f));
    setUp(light2, Vec3f(0.4545195f, -0.7660444f, 0.4545195f), Vec3f(0.3231373f, 0.3607844f, 0.3937255f),
          Vec3f(0.3231373f, 0.3607844f, 0.3937255f));
    // Ambient belongs to no single light, so it goes back to the caller, which stores it and marks
    // the material colour.
    return Vec3f(0.05333332f, 0.09882354f, 0.1819608f);
}

}  // namespace fw
