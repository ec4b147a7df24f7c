/*
 * Keeps a light's colours and direction beside the effect parameters that show them to the shader.
 * The setters store the value first and then write the parameter, except that colours are held
 * back while the light is off; SetEnabled later writes either the stored colours or zero.
 */
#include "framework/graphics/EffectDirLight.h"

#include "framework/graphics/EffectParam.h"

namespace fw {

EffectDirLight::EffectDirLight(std::shared_ptr<EffectParam> directionParam, std::shared_ptr<EffectParam> diffuseParam,
                               std::shared_ptr<EffectParam> specularParam, const EffectDirLight* source)
    : diffuseParam_(std::move(diffuseParam)),
      directionParam_(std::move(directionParam)),
      specularParam_(std::move(specularParam)),
      diffuse_(Vec3f::Zero),
      direction_(Vec3f::Zero),
      specular_(Vec3f::Zero) {
    // The fields are set directly, because going through the setters would write the parameters.
    if (source != nullptr) {
        diffuse_ = source->diffuse_;
        direction_ = source->direction_;
        specular_ = source->specular_;
        enabled_ = source->enabled_;
    }
}

void EffectDirLight::SetDiffuse(const Vec3f& value) {
    diffuse_ = value;
    // A colour set while the light is off is kept in diffuse_ and reaches the parameter once
    // SetEnabled(true) runs.
    if (enabled_ && diffuseParam_) {
        diffuseParam_->AssignVec3(value);
    }
}

void EffectDirLight::SetDirection(const Vec3f& value) {
    direction_ = value;
    if (directionParam_) {
        directionParam_->AssignVec3(value);
    }
}

void EffectDirLight::SetSpecular(const Vec3f& value) {
    specular_ = value;
    if (enabled_ && specularParam_) {
        specularParam_->AssignVec3(value);
    }
}

void EffectDirLight::SetEnabled(bool value) {
    if (enabled_ == value) {
        return;
    }
    enabled_ = value;
    // The stored colours are left alone when the light goes off, so switching it on again restores
    // them.
    const Vec3f& diffuse = value ? diffuse_ : Vec3f::Zero;
    const Vec3f& specular = value ? specular_ : Vec3f::Zero;
    if (diffuseParam_) {
        diffuseParam_->AssignVec3(diffuse);
    }
    if (specularParam_) {
        specularParam_->AssignVec3(specular);
    }
}

}  // namespace fw
