#pragma once

#include <cstdint>
#include <optional>
#include <string>

namespace fw {

// Options attached to a member of a described record. Its presence lets the record reader read a
// member that is not public or not assignable; ReadAsShared turns the member into a reference to
// one of the asset's shared resources. The other fields travel with the member for tools and are
// not consulted when reading.
class MemberReadOptions {
public:
    // What FirstName answers while no name is stored.
    static constexpr const char* DefaultFirstName = "Item";

    MemberReadOptions() = default;

    // The stored first name, or DefaultFirstName when it is unset or empty.
    std::string FirstName() const { return HasFirstName() ? *firstName_ : std::string(DefaultFirstName); }
    void SetFirstName(std::optional<std::string> name) { firstName_ = std::move(name); }
    // Looks at the stored name, not at the default.
    bool HasFirstName() const noexcept { return firstName_.has_value() && !firstName_->empty(); }

    const std::optional<std::string>& SecondName() const noexcept { return secondName_; }
    void SetSecondName(std::optional<std::string> name) { secondName_ = std::move(name); }

    bool AllowNull() const noexcept { return allowNull_; }
    void SetAllowNull(bool value) noexcept { allowNull_ = value; }
    bool Optional() const noexcept { return optional_; }
    void SetOptional(bool value) noexcept { optional_ = value; }
    bool FlattenContent() const noexcept { return flattenContent_; }
    void SetFlattenContent(bool value) noexcept { flattenContent_ = value; }
    bool ReadAsShared() const noexcept { return readAsShared_; }
    void SetReadAsShared(bool value) noexcept { readAsShared_ = value; }

    // The six fields as stored: an unset first name stays unset.
    MemberReadOptions Copy() const { return *this; }

private:
    std::optional<std::string> firstName_;
    std::optional<std::string> secondName_;
    bool allowNull_ = true;
    bool optional_ = false;
    bool flattenContent_ = false;
    bool readAsShared_ = false;
};

// Its presence on a member keeps the record reader from reading the member at all.
struct SkipMemberMarker {};

// Markers that content tools attach to members; the reader does not consult them.
class MemberCollectionMarker {
public:
    explicit MemberCollectionMarker(std::string itemName) : itemName_(std::move(itemName)) {}
    const std::string& ItemName() const noexcept { return itemName_; }
    void SetItemName(std::string value) { itemName_ = std::move(value); }

private:
    std::string itemName_;
};

class MemberFormatMarker {
public:
    explicit MemberFormatMarker(std::string format) : format_(std::move(format)) {}
    const std::string& Format() const noexcept { return format_; }
    void SetFormat(std::string value) { format_ = std::move(value); }

private:
    std::string format_;
};

class MemberOrderMarker {
public:
    explicit MemberOrderMarker(std::int32_t order) noexcept : order_(order) {}
    std::int32_t Order() const noexcept { return order_; }
    void SetOrder(std::int32_t value) noexcept { order_ = value; }

private:
    std::int32_t order_;
};

}  // namespace fw
