/*
 * Compares the output of the asset writers with bytes worked out by hand, first for a whole file
 * and then for single payloads. A payload starts with the number of readers and of shared
 * resources, so the ones without readers begin with two zeros. Integers are little-endian.
 */
#include <gtest/gtest.h>

#include <cstdint>
#include <vector>

#include "tools/writers/ResourceAssetWriters.h"

namespace {

using Bytes = std::vector<std::uint8_t>;
using testsupport::AssetWriter;
using testsupport::ResourceAssetWriters;

// Hand-checked bytes, so that the writers cannot drift along with the readers they feed.
TEST(ResourceAssetWriters, IndexBufferFileByteForByte) {
    // The size adds up as 10 bytes of header, 29 for the reader entry, 1 for the shared count and
    // 10 for the object.
    const Bytes expected{
        'X', 'N', 'B', 'w', 5, 0, 50, 0, 0, 0,                                        // header, 50 bytes in all
        1, 23, 'I', 'n', 'd', 'e', 'x', 'B', 'u', 'f', 'f', 'e', 'r', 'O', 'b', 'j', 'e', 'c', 't',
        'R', 'e', 'a', 'd', 'e', 'r', 0, 0, 0, 0,                                     // one reader, version 0
        0,                                                                            // no shared resources
        1, 1, 4, 0, 0, 0, 7, 0, 9, 0};                                                // index 1: 16-bit, 4 bytes
    EXPECT_EQ(ResourceAssetWriters::BuildIndexBufferAsset(true, {7, 0, 9, 0}), expected);
}

TEST(ResourceAssetWriters, VertexBufferSongAndVideoFields) {
    AssetWriter layout;
    ResourceAssetWriters::WriteVertexBuffer(layout, 16, {{12, 4, 1, 0}}, 2, {0xAA});
    EXPECT_EQ(layout.Payload(), (Bytes{0, 0, 16, 0, 0, 0, 1, 0, 0, 0, 12, 0, 0, 0, 4, 0, 0, 0, 1, 0, 0, 0, 0, 0, 0, 0,
                                       2, 0, 0, 0, 0xAA}));

    AssetWriter song;
    ResourceAssetWriters::WriteMusicTrack(song, 3, "a.song", 258);
    // The 3 is the reader index in front of the duration, and 258 is 0x0102, stored as 2, 1, 0, 0.
    EXPECT_EQ(song.Payload(), (Bytes{0, 0, 6, 'a', '.', 's', 'o', 'n', 'g', 3, 2, 1, 0, 0}));

    AssetWriter video;
    ResourceAssetWriters::VideoSource source;
    source.path = "v";
    source.lengthMs = 1;
    source.width = 2;
    source.height = 3;
    source.framesPerSecond = 1.0f;
    source.soundtrackKind = 4;
    ResourceAssetWriters::WriteVideoClip(video, 5, 6, 7, source);
    // Strings, integers and the float are each preceded by their reader index, 5, 6 or 7. The
    // float 1.0 is 0x3F800000.
    EXPECT_EQ(video.Payload(), (Bytes{0, 0, 5, 1, 'v', 6, 1, 0, 0, 0, 6, 2, 0, 0, 0, 6, 3, 0, 0, 0, 7, 0, 0, 0x80, 0x3F,
                                      6, 4, 0, 0, 0}));
}

}  // namespace
