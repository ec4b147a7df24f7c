/*
 * Implements lookup by index and by name over a fixed annotation list, and builds an annotation
 * from an effect parameter. The annotation holds its own strings and numbers, so later changes to
 * the parameter do not reach it.
 */
#include "framework/graphics/ParamAnnotationList.h"

#include "framework/base/Errors.h"
#include "framework/graphics/EffectParam.h"

namespace fw {

ParamAnnotation::ParamAnnotation(const EffectParam& parameter)
    : ParamAnnotation(parameter.GetClass(), parameter.GetType(), parameter.GetName(), parameter.GetRowCount(),
                      parameter.GetColumnCount(), parameter.GetSemantic()) {}

// The list is built on the first call and shared by all callers, so the returned reference stays
// valid until static destruction.
const std::shared_ptr<ParamAnnotationList>& ParamAnnotationList::Empty() {
    static const std::shared_ptr<ParamAnnotationList> empty =
        std::make_shared<ParamAnnotationList>(std::vector<std::shared_ptr<ParamAnnotation>>{});
    return empty;
}

const std::shared_ptr<ParamAnnotation>& ParamAnnotationList::GetAt(std::int32_t index) const {
    if (index < 0 || static_cast<std::size_t>(index) >= annotations_.size()) {
        throw IndexOutOfRangeError("annotation index " + std::to_string(index));
    }
    return annotations_[static_cast<std::size_t>(index)];
}

// With duplicate names the first entry wins.
std::shared_ptr<ParamAnnotation> ParamAnnotationList::FindByName(std::string_view name) const {
    for (const std::shared_ptr<ParamAnnotation>& annotation : annotations_) {
        if (annotation && annotation->GetName() == name) {
            return annotation;
        }
    }
    return nullptr;
}

}  // namespace fw
