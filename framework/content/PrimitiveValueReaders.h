/*
 * Adapts the asset reader's primitive reads to the typed reader interface, so that collections and
 * records can read such values through a reader like any other type. Each class brings the base's
 * Read back into scope, since its own override would otherwise hide the inherited overloads.
 */
#pragma once

#include <cstdint>
#include <string>

#include "framework/base/DateTimeValue.h"
#include "framework/base/Decimal128.h"
#include "framework/content/AssetReader.h"
#include "framework/content/TypedReader.h"

namespace fw {

// The readers of the primitive values. Each one is a single stream read, so they share a file;
// none uses the existing value or keeps state.

class BoolValueReader final : public TypedReader<bool> {
public:
    using TypedReader::Read;
    bool Read(AssetReader& input, bool) override { return input.ReadBoolean(); }
};

// Signed, unlike the next reader: a byte with all bits set is -1 here and 255 there.
class Int8ValueReader final : public TypedReader<std::int8_t> {
public:
    using TypedReader::Read;
    std::int8_t Read(AssetReader& input, std::int8_t) override { return input.ReadSByte(); }
};

class UInt8ValueReader final : public TypedReader<std::uint8_t> {
public:
    using TypedReader::Read;
    std::uint8_t Read(AssetReader& input, std::uint8_t) override { return input.ReadByte(); }
};

class Int16ValueReader final : public TypedReader<std::int16_t> {
public:
    using TypedReader::Read;
    std::int16_t Read(AssetReader& input, std::int16_t) override { return input.ReadInt16(); }
};

// Covers 0 to 65535, so 40000 fits here but not in the signed 16-bit reader.
class UInt16ValueReader final : public TypedReader<std::uint16_t> {
public:
    using TypedReader::Read;
    std::uint16_t Read(AssetReader& input, std::uint16_t) override { return input.ReadUInt16(); }
};

class Int32ValueReader final : public TypedReader<std::int32_t> {
public:
    using TypedReader::Read;
    // Uses ReadInt32, as dictionary counts do, and not the ReadVarInt that reads reader indexes.
    std::int32_t Read(AssetReader& input, std::int32_t) override { return input.ReadInt32(); }
};

class UInt32ValueReader final : public TypedReader<std::uint32_t> {
public:
    using TypedReader::Read;
    // Stays unsigned throughout, so values above 2147483647 do not turn negative.
    std::uint32_t Read(AssetReader& input, std::uint32_t) override { return input.ReadUInt32(); }
};

class Int64ValueReader final : public TypedReader<std::int64_t> {
public:
    using TypedReader::Read;
    std::int64_t Read(AssetReader& input, std::int64_t) override { return input.ReadInt64(); }
};

class UInt64ValueReader final : public TypedReader<std::uint64_t> {
public:
    using TypedReader::Read;
    // Shares its stream call with DateTimeValueReader, which unpacks the word instead of returning
    // it.
    std::uint64_t Read(AssetReader& input, std::uint64_t) override { return input.ReadUInt64(); }
};

class Float32ValueReader final : public TypedReader<float> {
public:
    using TypedReader::Read;
    float Read(AssetReader& input, float) override { return input.ReadSingle(); }
};

class Float64ValueReader final : public TypedReader<double> {
public:
    using TypedReader::Read;
    // Reads a double directly; going through ReadSingle would lose precision.
    double Read(AssetReader& input, double) override { return input.ReadDouble(); }
};

class Decimal128ValueReader final : public TypedReader<Decimal128> {
public:
    using TypedReader::Read;
    Decimal128 Read(AssetReader& input, Decimal128) override { return input.ReadDecimal(); }
};

// A character beyond 16 bits is a format error of the asset reader, never a truncated character.
class CharValueReader final : public TypedReader<char16_t> {
public:
    using TypedReader::Read;
    char16_t Read(AssetReader& input, char16_t) override { return input.ReadChar(); }
};

class TextValueReader final : public TypedReader<std::string> {
public:
    using TypedReader::Read;
    // The same call reads a song's path in MusicTrackReader, so both take text in one format.
    std::string Read(AssetReader& input, std::string) override { return input.ReadString(); }
};

// Ticks in bits 0-61, the kind code in bits 62-63; the year 10000 or kind 3 fail the load.
class DateTimeValueReader final : public TypedReader<DateTimeValue> {
public:
    using TypedReader::Read;
    // The word is read unsigned because its top bits are a code and not a sign: 2^62 + 5 means
    // kind code 1 and 5 ticks.
    DateTimeValue Read(AssetReader& input, DateTimeValue) override {
        return DateTimeValue::FromBinaryWord(input.ReadUInt64());
    }
};

class TimeSpanValueReader final : public TypedReader<TimeSpanValue> {
public:
    using TypedReader::Read;
    // The count is signed, so a span can be negative. It fills the value directly, with no bits
    // set aside for a kind as in the date above.
    TimeSpanValue Read(AssetReader& input, TimeSpanValue) override { return TimeSpanValue{input.ReadInt64()}; }
};

}  // namespace fw
