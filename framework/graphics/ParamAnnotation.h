#pragma once

#include <cstdint>
#include <string>

namespace fw {

class EffectParam;

// Descriptive data attached to a parameter, technique or pass. Effect binaries carry none, so the
// lists read from a binary hold empty entries; the type exists for callers that build their own.
class ParamAnnotation {
public:
    ParamAnnotation(std::int32_t paramClass, std::int32_t paramType, std::string name, std::int32_t rowCount,
                    std::int32_t columnCount, std::string semantic)
        : class_(paramClass), type_(paramType), name_(std::move(name)), rowCount_(rowCount),
          columnCount_(columnCount), semantic_(std::move(semantic)) {}
    explicit ParamAnnotation(const EffectParam& parameter);

    std::int32_t GetClass() const noexcept { return class_; }
    std::int32_t GetType() const noexcept { return type_; }
    const std::string& GetName() const noexcept { return name_; }
    std::int32_t GetRowCount() const noexcept { return rowCount_; }
    std::int32_t GetColumnCount() const noexcept { return columnCount_; }
    const std::string& GetSemantic() const noexcept { return semantic_; }

private:
    std::int32_t class_;
    std::int32_t type_;
    std::string name_;
    std::int32_t rowCount_;
    std::int32_t columnCount_;
    std::string semantic_;
};

}  // namespace fw
