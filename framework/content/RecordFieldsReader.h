#pragma once

#include <functional>
#include <memory>
#include <vector>

#include "framework/content/AssetReader.h"
#include "framework/content/RecordMemberPlan.h"
#include "framework/content/TypedReader.h"

namespace fw {

// Reads a described record member by member: its base record's part first (through the base's
// own reader), then its kept properties and fields in declaration order. Which members are read,
// and with what, is decided once in Initialize (RecordMemberPlan); a read runs the prepared steps.
// T is std::shared_ptr<R> for a class record, R itself for a value record.
template <typename T>
class RecordFieldsReader final : public TypedReader<T> {
public:
    using TypedReader<T>::Read;

    void Initialize(ReaderRegistry& registry) override { plan_.Build(*this->HandledType(), registry); }
    bool CanReadIntoExisting() const override { return this->HandledType()->kind == TypeKind::Reference; }

    T Read(AssetReader& input, T existing) override {
        AssetObject record;
        if constexpr (HandleTraits<T>::isShared) {
            record = existing ? AssetObject::From<T>(existing) : plan_.Create();
        } else {
            // A value record starts from the given value (zero when none was given).
            record = AssetObject::From<T>(existing);
        }
        plan_.Fill(input, record);
        return record.template To<T>();
    }

private:
    RecordMemberPlan plan_;
};

}  // namespace fw
