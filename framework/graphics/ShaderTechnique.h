#pragma once

#include <memory>
#include <string>

#include "framework/graphics/ShaderPassList.h"

namespace fw {

class ParamAnnotationList;
class ShaderEffect;

// A named, ordered list of passes.
class ShaderTechnique {
public:
    ShaderTechnique(std::string name, ShaderPassList passes, std::shared_ptr<ParamAnnotationList> annotations)
        : passes_(std::move(passes)), annotations_(std::move(annotations)), name_(std::move(name)) {}
    // The source's technique with pass clones bound to the effect; name and annotations shared.
    ShaderTechnique(ShaderEffect* effect, const ShaderTechnique& source)
        : passes_(source.passes_.Clone(effect)), annotations_(source.annotations_), name_(source.name_) {}
    ShaderTechnique(const ShaderTechnique&) = delete;
    ShaderTechnique& operator=(const ShaderTechnique&) = delete;

    const ShaderPassList& GetPasses() const noexcept { return passes_; }
    const std::shared_ptr<ParamAnnotationList>& GetAnnotations() const noexcept { return annotations_; }
    const std::string& GetName() const noexcept { return name_; }

private:
    ShaderPassList passes_;
    std::shared_ptr<ParamAnnotationList> annotations_;
    std::string name_;
};

}  // namespace fw
