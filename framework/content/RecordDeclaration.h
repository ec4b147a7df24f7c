#pragma once

#include <any>
#include <functional>
#include <memory>
#include <string>
#include <type_traits>
#include <utility>
#include <vector>

#include "framework/base/InvalidCastError.h"
#include "framework/content/AssetObject.h"
#include "framework/content/TypeCatalog.h"
#include "framework/content/TypeDescription.h"

namespace fw {

class ReaderList;

// Reaches the record R inside an object of content: a class record through its shared pointer
// (also when the object is of a derived record), a value record in its box, so that setters
// change the object itself.
template <typename R>
R& RecordTarget(const AssetObject& owner) {
    const TypeDescription& type = TypeCatalog::Instance().Of<R>();
    void* pointer = type.kind == TypeKind::Reference ? owner.PointerAs(type).get()
                                                     : (owner.Type() == &type ? owner.Pointer().get() : nullptr);
    if (pointer == nullptr) {
        throw InvalidCastError("the object is not a " + type.name);
    }
    return *static_cast<R*>(pointer);
}

// The one declaration that describes a record to the content pipeline: its kind, base, and its own
// properties and fields in declaration order, with their visibility and markers. Members are added
// in a chain; the modifiers after a member (NonPublic, ReadOnly, Marker, ...) apply to it:
//
//     static fw::RecordDeclaration<Enemy> ContentRecord() {
//         return fw::RecordDeclaration<Enemy>::Class("Enemy")
//             .Base<Actor>()
//             .Property("Speed", &Enemy::Speed, &Enemy::SetSpeed)
//             .Field("health", &Enemy::health)
//             .Field("secret", &Enemy::secret).NonPublic().Marker(fw::MemberReadOptions{});
//     }
//
// A record declared inside its class reaches its private members. ContentRecords::Describe<R>()
// commits the declaration to the TypeCatalog and adds the record's readers.
template <typename R>
class RecordDeclaration {
public:
    // A class record: held by std::shared_ptr<R>, possibly absent or shared.
    static RecordDeclaration Class(std::string name, std::string module = "game") {
        return RecordDeclaration(std::move(name), std::move(module), TypeKind::Reference);
    }
    // A value record: held by value, copied.
    static RecordDeclaration Value(std::string name, std::string module = "game") {
        return RecordDeclaration(std::move(name), std::move(module), TypeKind::Value);
    }

    // The base record, which must be declared too; its members are read first, by its own reader.
    template <typename B>
    RecordDeclaration& Base() {
        static_assert(std::is_base_of_v<B, R> && !std::is_same_v<B, R>);
        setBase_ = [] { TypeCatalog::Instance().SetBase<R, B>(); };
        return *this;
    }

    // A field; public and assignable unless a modifier says otherwise.
    template <typename M>
    RecordDeclaration& Field(std::string name, M R::*field) {
        MemberDescription member = NewMember(std::move(name), &TypeCatalog::Instance().ForHandle<M>());
        member.isField = true;
        member.setter = std::make_shared<AccessorDescription>();
        member.setter->set = [field](const AssetObject& owner, const AssetObject& value) {
            RecordTarget<R>(owner).*field = value.template To<M>();
        };
        members_.push_back(std::move(member));
        return *this;
    }

    // A property with a getter (a member function or any callable on const R&) and a setter (a
    // member function or callable taking R& and the value), or nullptr for none.
    template <typename G, typename S>
    RecordDeclaration& Property(std::string name, G getter, S setter) {
        using M = std::decay_t<std::invoke_result_t<G, const R&>>;
        MemberDescription member = NewMember(std::move(name), &TypeCatalog::Instance().ForHandle<M>());
        member.getter = std::make_shared<AccessorDescription>();
        member.getter->get = [getter](const AssetObject& owner) {
            return AssetObject::From<M>(std::invoke(getter, std::as_const(RecordTarget<R>(owner))));
        };
        if constexpr (!std::is_null_pointer_v<S>) {
            member.setter = std::make_shared<AccessorDescription>();
            member.setter->set = [setter](const AssetObject& owner, const AssetObject& value) {
                std::invoke(setter, RecordTarget<R>(owner), value.template To<M>());
            };
        }
        members_.push_back(std::move(member));
        return *this;
    }

    // A property without a getter (it is never read; declared so that declaration order is whole).
    template <typename M, typename S>
    RecordDeclaration& SetOnlyProperty(std::string name, S setter) {
        MemberDescription member = NewMember(std::move(name), &TypeCatalog::Instance().ForHandle<M>());
        member.setter = std::make_shared<AccessorDescription>();
        member.setter->set = [setter](const AssetObject& owner, const AssetObject& value) {
            std::invoke(setter, RecordTarget<R>(owner), value.template To<M>());
        };
        members_.push_back(std::move(member));
        return *this;
    }

    // Modifiers of the member declared last.
    RecordDeclaration& NonPublic() {
        Last().isPublic = false;
        if (Last().getter) {
            Last().getter->isPublic = false;
        }
        return *this;
    }
    RecordDeclaration& NonPublicGetter() {
        if (Last().getter) {
            Last().getter->isPublic = false;
        }
        return *this;
    }
    RecordDeclaration& NonPublicSetter() {
        if (Last().setter) {
            Last().setter->isPublic = false;
        }
        return *this;
    }
    RecordDeclaration& ReadOnly() {
        Last().isReadOnly = true;
        return *this;
    }
    RecordDeclaration& OverridesBase() {
        Last().overridesBaseGetter = true;
        return *this;
    }
    RecordDeclaration& Indexed() {
        Last().isIndexed = true;
        return *this;
    }
    template <typename T>
    RecordDeclaration& Marker(T marker) {
        Last().markers.emplace_back(std::move(marker));
        return *this;
    }
    // A constructor for records without a public parameterless one.
    RecordDeclaration& Constructor(std::function<std::shared_ptr<R>()> make) {
        make_ = std::move(make);
        return *this;
    }

    // Writes the description into the catalog; answers it.
    const TypeDescription& Commit() {
        TypeCatalog& catalog = TypeCatalog::Instance();
        TypeDescription& d = kind_ == TypeKind::Reference ? catalog.DescribeReference<R>(name_, module_)
                                                          : catalog.DescribeValue<R>(name_, module_);
        if (setBase_) {
            setBase_();
        }
        if (make_) {
            auto make = make_;
            d.construct = [make] { return AssetObject::From<std::shared_ptr<R>>(make()); };
        }
        d.members = members_;
        return d;
    }

    TypeKind Kind() const noexcept { return kind_; }

private:
    RecordDeclaration(std::string name, std::string module, TypeKind kind)
        : name_(std::move(name)), module_(std::move(module)), kind_(kind) {}

    static MemberDescription NewMember(std::string name, const TypeDescription* type) {
        MemberDescription member;
        member.name = std::move(name);
        member.type = type;
        return member;
    }
    MemberDescription& Last() {
        if (members_.empty()) {
            throw InvalidOperationError("a member modifier needs a member before it");
        }
        return members_.back();
    }

    std::string name_;
    std::string module_;
    TypeKind kind_;
    std::function<void()> setBase_;
    std::function<std::shared_ptr<R>()> make_;
    std::vector<MemberDescription> members_;
};

}  // namespace fw
