/*
 * Builds template parts, clips, tracks and mounts with few arguments, and turns records and parts
 * into bytes and back. Parts are joined into a tree with Add, the finished record goes through
 * Bytes and Read, and ReadBack does both in one call. Clips take their own round trip as soon as
 * they are built, while tracks and mounts stay as filled in until the record holding them is
 * written.
 */
#pragma once

#include <cstdint>
#include <memory>
#include <string>
#include <utility>
#include <vector>

#include "framework/base/BinaryReader.h"
#include "framework/base/BinaryWriter.h"
#include "game/data/TemplateA.h"
#include "tools/writers/TemplateAWriter.h"

// Small featured actor records for the data tests: built in code, written by the content tools'
// writer and read back through the game's reader.
namespace game::records {

inline std::unique_ptr<TemplateTreeNode> Part(std::string name, std::int32_t drawOrder = 0, fw::Vec2f offset = {}) {
    auto part = std::make_unique<TemplateTreeNode>();
    part->Name = std::move(name);
    part->DrawOrder = drawOrder;
    part->LocalOffset = offset;
    part->SourceRect = {0, 0, 8, 8};
    return part;
}

// Returns the child, not the parent, so calls can be nested to go deeper. The reference is to the
// node itself, so it stays valid when more children are added to the parent.
inline TemplateTreeNode& Add(TemplateTreeNode& parent, std::unique_ptr<TemplateTreeNode> child) {
    parent.Children.push_back(std::move(child));
    return *parent.Children.back();
}

// The clip written and read back, so that its rings are linked.
inline SubRecordA Linked(const SubRecordA& clip) {
    std::vector<std::uint8_t> bytes;
    fw::BinaryWriter writer(bytes);
    testsupport::TemplateAWriter::WriteClip(writer, clip);
    fw::BinaryReader reader(bytes);
    SubRecordA read;
    read.Read(reader);
    return read;
}

// Angle keys at frame 0 and halfway, eased linearly from 0 to 1 and back; read back, so its ring is
// linked.
inline SubRecordA Clip(std::int32_t lengthFrames, std::int32_t linkValue = 0, std::string name = "clip") {
    SubRecordA clip;
    clip.Name = std::move(name);
    clip.LengthFrames = lengthFrames;
    clip.LinkValue = linkValue;
    // The halfway frame uses integer division: a length of 40 or 41 puts the second key at frame
    // 20, and a length of 1 puts both keys at frame 0.
    for (const auto& [frame, value] : {std::pair{0, 0.0f}, std::pair{lengthFrames / 2, 1.0f}}) {
        SubRecordB& key = clip.AngleKeys.emplace_back();
        key.Frame = frame;
        key.Value = value;
        key.EaseFamily = 1;
    }
    return Linked(clip);
}

// Filled in directly without a round trip, so lists of unequal length are not caught here.
inline EventTrack Track(std::vector<std::int32_t> frames, std::vector<std::int32_t> values) {
    EventTrack track;
    track.KeyFrames = std::move(frames);
    track.KeyValues = std::move(values);
    return track;
}

inline WeaponMount Weapon(std::int32_t templateId, std::string name, fw::Vec2f offset = {}, float angle = 0.0f) {
    return WeaponMount{templateId, std::move(name), offset, angle, nullptr};
}

// Apart from the type, the emitter's settings are fixed, so two bursts of one type differ in name
// alone.
inline BurstMount Burst(std::int32_t type, std::string name) {
    return BurstMount{std::move(name), EffectEmitter(type, 0.5f, 2, {1.0f, 2.0f}, 4.0f, 0.25f, {0.0f, 1.0f}, 2, 3,
                                                     nullptr)};
}

inline std::vector<std::uint8_t> Bytes(const TemplateA& record) {
    std::vector<std::uint8_t> bytes;
    fw::BinaryWriter writer(bytes);
    testsupport::TemplateAWriter::Write(writer, record);
    return bytes;
}

inline std::unique_ptr<TemplateA> Read(const std::vector<std::uint8_t>& bytes, std::int32_t index = 0) {
    fw::BinaryReader reader(bytes);
    auto read = std::make_unique<TemplateA>();
    read->Read(reader, index);
    // Left-over bytes mean that writer and reader disagree on the layout, which the fields read so
    // far might not show, so this fails loudly.
    if (reader.Remaining() != 0) {
        throw fw::InvalidOperationError("the record left bytes unread");
    }
    return read;
}

// The temporary bytes live until Read returns, and the new record belongs to the caller.
inline std::unique_ptr<TemplateA> ReadBack(const TemplateA& record, std::int32_t index = 0) {
    return Read(Bytes(record), index);
}

// Round trip for a single part; its reader also needs the record the part belongs to, so the owner
// is passed along.
inline std::unique_ptr<TemplateTreeNode> ReadBack(const TemplateTreeNode& part, const TemplateA& owner) {
    std::vector<std::uint8_t> bytes;
    fw::BinaryWriter writer(bytes);
    testsupport::TemplateAWriter::WritePart(writer, part);
    fw::BinaryReader reader(bytes);
    auto read = std::make_unique<TemplateTreeNode>();
    read->Read(reader, owner);
    return read;
}

}  // namespace game::records
