/*
 * Turns the description of a record into a list of prepared steps and runs them on an object while
 * an asset is read. Build decides once which members take part and how each is read; Create makes
 * an empty record and Fill reads the base part and then the members into it. Build must come
 * before the other two. The steps keep pointers to type descriptions but no reader, because the
 * plan may serve many files, each with readers of its own.
 */
#include "framework/content/RecordMemberPlan.h"

#include "framework/base/InvalidCastError.h"
#include "framework/content/AssetReader.h"
#include "framework/content/ContentLoadError.h"
#include "framework/content/ElementReading.h"
#include "framework/content/GeneralTypes.h"
#include "framework/content/MemberReadOptions.h"
#include "framework/content/TypeInspection.h"

namespace fw {

void RecordMemberPlan::Build(const TypeDescription& type, ReaderRegistry& registry) {
    type_ = &type;
    // A universal base has no members to read, so it counts as no base.
    base_ = type.base != nullptr && !type.base->isUniversal ? type.base : nullptr;
    members_.clear();
    std::vector<const MemberDescription*> kept;
    for (const MemberDescription& member : type.members) {
        // Properties go before fields however they were declared: field a, property B, field c are
        // read as B, a, c. A property that overrides a base getter is left out here.
        if (!member.isField && member.getter != nullptr && !member.overridesBaseGetter) {
            kept.push_back(&member);
        }
    }
    for (const MemberDescription& member : type.members) {
        if (member.isField) {
            kept.push_back(&member);
        }
    }
    members_.reserve(kept.size());
    for (const MemberDescription* member : kept) {
        // An empty step tests as false, which is how MakeMemberStep reports a member that is not
        // read.
        if (MemberStep step = MakeMemberStep(type, *member, registry)) {
            members_.push_back(std::move(step));
        }
    }
}

RecordMemberPlan::MemberStep RecordMemberPlan::MakeMemberStep(const TypeDescription& owner,
                                                              const MemberDescription& member,
                                                              ReaderRegistry& registry) {
    if (!member.isField && (member.getter == nullptr || member.isIndexed)) {
        return {};
    }
    // Tested before the options, so a member with both markers is skipped.
    if (TypeInspection::MarkerOf<SkipMemberMarker>(&member) != nullptr) {
        return {};
    }
    const MemberReadOptions* options = TypeInspection::MarkerOf<MemberReadOptions>(&member);
    const TypeDescription* memberType = member.type;
    if (memberType == nullptr) {
        throw ContentLoadError("the member " + member.name + " of " + owner.name + " has no described type");
    }
    // Without options the visibility rules decide; a member that carries options passes over this
    // whole block, and so may be non-public.
    if (options == nullptr) {
        if (member.isField) {
            if (!member.isPublic || member.isReadOnly || member.setter == nullptr) {
                return {};
            }
        } else {
            if (!TypeInspection::HasPublicGetter(&member)) {
                return {};
            }
            // A getter-only property can change only through the object it already holds, so it
            // takes part only if its reader can fill an existing object.
            if (member.setter == nullptr) {
                TypeReader* reader = registry.ReaderFor(GeneralTypes::ReaderKey(memberType));
                if (reader == nullptr || !reader->CanReadIntoExisting()) {
                    return {};
                }
            }
        }
    }
    // A member without a setter (a getter-only property, a read-only field admitted by its
    // options) is read and its value dropped, unless the reader filled its current value in place.
    std::function<void(const AssetObject&, const AssetObject&)> set;
    if (member.setter != nullptr && member.setter->set) {
        set = member.setter->set;
    }
    if (options != nullptr && options->ReadAsShared()) {
        if (owner.kind == TypeKind::Value) {
            throw ContentLoadError("the shared-resource member " + member.name + " of the value record " + owner.name +
                                   " could never be set");
        }
        return [set, memberType](AssetReader& input, const AssetObject& record) {
            // The callback captures the record by value, so it holds its own handle and does not
            // depend on the reference passed to this step.
            input.ReadSharedReferenceObject([set, memberType, record](const AssetObject& shared) {
                if (!shared.IsOf(*memberType)) {
                    throw ContentLoadError("shared resource of type " + shared.Type()->name + " where " +
                                           memberType->name + " was expected");
                }
                if (set) {
                    set(record, shared);
                }
            });
        };
    }
    TypeReader* reader = registry.ReaderFor(GeneralTypes::ReaderKey(memberType));
    bool valueKind = false;
    if (reader != nullptr) {
        if (reader->HandledType() == nullptr) {
            throw ContentLoadError("the reader for the member " + member.name + " produces no single type");
        }
        // The kind is settled now because it fixes the stream layout: a value member is read
        // directly by the reader for its type, while a reference member is read through the reader
        // index stored in front of it.
        valueKind = reader->HandledType()->kind == TypeKind::Value;
    } else if (memberType != &GeneralTypes::Array()) {
        // Any array is of reference kind, which is all a member of the general array type needs to
        // know: the stream's reader index names the reader that reads it.
        throw ContentLoadError("no type reader for " + memberType->name + ", the type of the member " + member.name +
                               " of " + owner.name);
    }
    std::function<AssetObject(const AssetObject&)> current;
    // The current value is fetched only when there is no setter. The getter cannot be null here,
    // since a property without one was turned away at the top.
    if (!member.isField && set == nullptr) {
        current = member.getter->get;
    }
    return [valueKind, set, current, memberType](AssetReader& input, const AssetObject& record) {
        const AssetObject existing = current ? current(record) : AssetObject();
        AssetObject value;
        if (valueKind) {
            // The current file's reader: the one seen while deciding may belong to another file.
            TypeReader* fileReader = ElementReading::FileReaderFor(input, memberType);
            if (fileReader == nullptr) {
                throw ContentLoadError("no type reader for " + memberType->name + " in this asset");
            }
            value = fileReader->Read(input, existing);
            input.TrackDisposable(value);
        } else {
            value = input.ReadIndexedObject(existing);
        }
        // Checked ahead of the setter, so a value of the wrong type never reaches the record.
        if (!value.IsOf(*memberType)) {
            throw InvalidCastError("a " + value.Type()->name + " where " + memberType->name + " was expected");
        }
        if (set) {
            set(record, value);
        }
    };
}

AssetObject RecordMemberPlan::Create() const {
    // type_ is null until Build has run; the message then shows "?" for the name.
    if (type_ == nullptr || !type_->construct) {
        throw ContentLoadError("the record " + (type_ == nullptr ? std::string("?") : type_->name) +
                               " has no parameterless constructor");
    }
    return type_->construct();
}

void RecordMemberPlan::Fill(AssetReader& input, const AssetObject& record) const {
    // Held until Fill returns, so it spans the base part and the member steps, and it is released
    // when one of them throws.
    AssetReader::NestingScope nesting(input);
    // The base part is read by the base record's reader of the current file, when it lists one.
    if (TypeReader* baseReader = base_ != nullptr ? ElementReading::FileReaderFor(input, base_) : nullptr) {
        // The result is dropped because the record itself is passed as the existing object, to be
        // filled in place. The base's reader does the same with its own base, so for C derived
        // from B derived from A the members arrive in the order A, B, C.
        baseReader->Read(input, record);
    }
    for (const MemberStep& step : members_) {
        step(input, record);
    }
}

}  // namespace fw
