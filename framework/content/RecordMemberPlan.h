#pragma once

#include <functional>
#include <vector>

#include "framework/content/AssetObject.h"
#include "framework/content/ReaderRegistry.h"
#include "framework/content/TypeDescription.h"

namespace fw {

class AssetReader;

// The prepared reading of one record type, built once from its description: the base record,
// the way to make a new record, and one step per member that is read.
class RecordMemberPlan {
public:
    using MemberStep = std::function<void(AssetReader& input, const AssetObject& record)>;

    // Decides every member. A member whose type has no reader fails with ContentLoadError naming
    // the type; so does a shared-resource member of a value record, whose fix-up could only ever
    // reach a copy of the record.
    void Build(const TypeDescription& type, ReaderRegistry& registry);

    // A new record through the description's parameterless constructor; ContentLoadError when
    // there is none.
    AssetObject Create() const;

    // Reads the base part, then runs every member step on the record.
    void Fill(AssetReader& input, const AssetObject& record) const;

    std::size_t StepCount() const noexcept { return members_.size(); }

private:
    // The step of one member, or an empty step when the member is not read.
    MemberStep MakeMemberStep(const TypeDescription& owner, const MemberDescription& member, ReaderRegistry& registry);

    const TypeDescription* type_ = nullptr;
    const TypeDescription* base_ = nullptr;
    std::vector<MemberStep> members_;
};

}  // namespace fw
