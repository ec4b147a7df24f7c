#pragma once

#include <memory>

#include "framework/math/Vec3f.h"

namespace fw {

class EffectParam;

// One directional light of a lit built-in effect, bound to that effect's light parameters. Every
// change goes straight into the parameters, so the effect needs no dirty bit for its lights. A
// disabled light shows zero colours to the shader; its direction is written all the same. A null
// parameter (an effect without specular lights) is skipped.
class EffectDirLight {
public:
    // With a source, its four values are copied but no parameter is written: a clone's parameters
    // already hold the source effect's values.
    EffectDirLight(std::shared_ptr<EffectParam> directionParam, std::shared_ptr<EffectParam> diffuseParam,
                   std::shared_ptr<EffectParam> specularParam, const EffectDirLight* source);

    const Vec3f& GetDiffuse() const noexcept { return diffuse_; }
    void SetDiffuse(const Vec3f& value);
    // Stored as given, not normalised.
    const Vec3f& GetDirection() const noexcept { return direction_; }
    void SetDirection(const Vec3f& value);
    const Vec3f& GetSpecular() const noexcept { return specular_; }
    void SetSpecular(const Vec3f& value);
    bool GetEnabled() const noexcept { return enabled_; }
    // Nothing happens when the value does not change.
    void SetEnabled(bool value);

private:
    std::shared_ptr<EffectParam> diffuseParam_;
    std::shared_ptr<EffectParam> directionParam_;
    std::shared_ptr<EffectParam> specularParam_;
    Vec3f diffuse_;
    Vec3f direction_;
    Vec3f specular_;
    bool enabled_ = false;
};

}  // namespace fw
