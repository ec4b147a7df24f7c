/*
 * Checks how the floor generator's per-level chances are decoded from bytes, loaded from the
 * bundle's gzip file and kept when either step fails. Distinct values go through the writer and
 * back through the generator's reader or its full load, and the results are then compared. The
 * generator is one shared instance, so the fixture resets its parameters before and after a test.
 * The file tests add a bundle folder, which has to hold the file before the load is called.
 */
#include <gtest/gtest.h>

#include <cstdint>
#include <cstring>
#include <string>
#include <vector>

#include "framework/base/BinaryReader.h"
#include "framework/base/Errors.h"
#include "game/core/ContentNames.h"
#include "game/core/GzipInputStream.h"
#include "game/floors/FloorLayoutGenerator.h"
#include "tests/support/AssetBundleFolder.h"
#include "tools/writers/FloorLayoutWriter.h"

namespace {

using game::FloorLayoutGenerator;
using game::FloorLayoutParameters;
using testsupport::FloorLayoutWriter;
using Bytes = std::vector<std::uint8_t>;

// Every value distinct, so that a field or level read into the wrong place shows.
FloorLayoutParameters Distinct() {
    FloorLayoutParameters p;
    auto fields = p.FloatFields();
    for (std::size_t f = 0; f < fields.size(); ++f) {
        // The fraction stays below one, as the last of the eight levels adds 7/16, so no two
        // fields can share a value. Sixteenths are exact in a float, which allows plain equality
        // in the tests; field 2 at level 3 holds 2.1875.
        for (std::size_t l = 0; l < FloorLayoutParameters::LevelCount; ++l) {
            (*fields[f])[l] = static_cast<float>(f) + static_cast<float>(l) / 16.0f;
        }
    }
    p.randomFrontier = {false, true, false, false, true, true, false, true};
    return p;
}

class FloorLayoutParametersTest : public ::testing::Test {
protected:
    void SetUp() override { generator.ResetParameters(); }
    void TearDown() override { generator.ResetParameters(); }

    void ReadBytes(const Bytes& bytes) {
        fw::BinaryReader reader(bytes);
        generator.ReadParameters(reader);
    }

    FloorLayoutGenerator& generator = FloorLayoutGenerator::Instance();
};

TEST_F(FloorLayoutParametersTest, DefaultsAreThirdsHalvesAndRandomFrontiers) {
    const FloorLayoutParameters& p = generator.Parameters();
    float third = 0.0f;
    const std::uint32_t thirdBits = 0x3EAAAAABu;  // the float32 nearest to one third
    // Copying the bits gives the exact float, so the equality checks below allow no rounding in
    // the defaults.
    std::memcpy(&third, &thirdBits, sizeof third);
    for (std::size_t l = 0; l < FloorLayoutParameters::LevelCount; ++l) {
        for (const auto* chances : {&p.oneBranchChance, &p.twoBranchChance, &p.threeBranchChance,
                                    &p.startTwoBranchChance, &p.startThreeBranchChance, &p.startFourBranchChance}) {
            EXPECT_EQ((*chances)[l], third);
        }
        EXPECT_EQ(p.crowdRejectChance[l], 0.5f);
        EXPECT_EQ(p.straightenChance[l], 0.5f);
        EXPECT_EQ(p.randomPickChance[l], 0.5f);
        EXPECT_TRUE(p.randomFrontier[l]);
    }
}

TEST_F(FloorLayoutParametersTest, RecordsAreLevelMajorInTableOrder) {
    const Bytes payload = FloorLayoutWriter::Payload(Distinct());
    // Eight levels of nine four-byte floats and one bool byte: 8 * 37 = 296.
    ASSERT_EQ(payload.size(), 296u);
    // Level 1's record starts at byte 37 with its first float; level 0's bool is byte 36.
    fw::BinaryReader level1(std::span<const std::uint8_t>(payload).subspan(37));
    // Field 0 at level 1, then field 1 at the same level: neighbours in the bytes are fields of
    // one level, not levels of one field.
    EXPECT_EQ(level1.ReadSingle(), 1.0f / 16.0f);
    EXPECT_EQ(level1.ReadSingle(), 1.0f + 1.0f / 16.0f);
    EXPECT_EQ(payload[36], 0);
    EXPECT_EQ(payload[73], 1);

    ReadBytes(payload);
    EXPECT_EQ(generator.Parameters(), Distinct());
}

TEST_F(FloorLayoutParametersTest, AnyNonZeroBoolByteIsTrueAndTrailingBytesAreIgnored) {
    Bytes payload = FloorLayoutWriter::Payload(Distinct());
    // Level 0 was false and level 1 true, so both must flip; level 7 was true and must stay true
    // with a byte other than 1.
    payload[36] = 2;     // level 0
    payload[73] = 0;     // level 1
    payload[295] = 255;  // level 7
    payload.insert(payload.end(), {0xFF, 0xFF, 0xFF, 0xFF, 7});
    ReadBytes(payload);
    EXPECT_TRUE(generator.Parameters().randomFrontier[0]);
    EXPECT_FALSE(generator.Parameters().randomFrontier[1]);
    EXPECT_TRUE(generator.Parameters().randomFrontier[7]);
    EXPECT_EQ(generator.Parameters().randomPickChance[7], Distinct().randomPickChance[7]);
}

TEST_F(FloorLayoutParametersTest, AShortInputIsAnErrorAndKeepsEveryValue) {
    ReadBytes(FloorLayoutWriter::Payload(Distinct()));
    const Bytes defaults = FloorLayoutWriter::Payload(FloorLayoutParameters{});
    // 36 ends just before level 0's bool, 37 after one whole record, 200 lies 15 bytes into the
    // sixth record, and 295 lacks only the last bool. The input carries the defaults while the
    // generator holds the distinct values, so a level stored before the error would show.
    for (const std::size_t size : {0, 36, 37, 200, 295}) {
        SCOPED_TRACE(size);
        EXPECT_THROW(ReadBytes(Bytes(defaults.begin(), defaults.begin() + static_cast<std::ptrdiff_t>(size))),
                     fw::EndOfDataError);
        EXPECT_EQ(generator.Parameters(), Distinct());
    }
}

// The product's load: the bundle's file, inflated by the game's gzip stream.
class FloorLayoutFileTest : public FloorLayoutParametersTest {
protected:
    void WriteFile(const Bytes& file) { bundle.Write(game::ContentNames::FloorLayoutFile, file); }

    testsupport::AssetBundleFolder bundle;
};

TEST_F(FloorLayoutFileTest, TheBundleFileReplacesTheBuiltInValues) {
    WriteFile(FloorLayoutWriter::Build(Distinct()));
    generator.LoadParameters();
    EXPECT_EQ(generator.Parameters(), Distinct());
    EXPECT_TRUE(generator.IsLoaded());

    // A file that carries the built-in values changes nothing.
    WriteFile(FloorLayoutWriter::Build({}));
    generator.LoadParameters();
    EXPECT_EQ(generator.Parameters(), FloorLayoutParameters{});
}

TEST_F(FloorLayoutFileTest, BytesAfterTheRecordsAreInflatedButNotUsed) {
    Bytes payload = FloorLayoutWriter::Payload(Distinct());
    payload.resize(payload.size() + 10000, 0xAB);
    // The padding is part of the compressed content, so the gzip trailer matches it and the load
    // must accept 10296 bytes although it uses 296.
    WriteFile(game::GzipInputStream::Compress(payload));
    generator.LoadParameters();
    EXPECT_EQ(generator.Parameters(), Distinct());
}

TEST_F(FloorLayoutFileTest, ABadFileFailsTheLoadAndKeepsEveryValue) {
    const Bytes good = FloorLayoutWriter::Build(Distinct());
    Bytes badCrc = good;
    // A gzip file ends in four bytes of CRC and four of length, so this flips a bit in the CRC's
    // first byte.
    badCrc[badCrc.size() - 8] ^= 0x01;
    Bytes padded = FloorLayoutWriter::Payload(Distinct());
    // With 104 bytes left after the records, the wrong length is found only if the load inflates
    // to the end of the stream instead of stopping at byte 296.
    padded.resize(400, 1);
    Bytes badTrailerAfterPadding = game::GzipInputStream::Compress(padded);
    badTrailerAfterPadding[badTrailerAfterPadding.size() - 1] ^= 0x01;  // length
    const Bytes raw = FloorLayoutWriter::Payload({});
    const Bytes shortPayload(raw.begin(), raw.begin() + 295);
    const Bytes cut(good.begin(), good.end() - 4);

    struct Case {
        const char* name;
        Bytes file;
    };
    const std::vector<Case> cases = {
        {"short content", game::GzipInputStream::Compress(shortPayload)},
        {"empty content", game::GzipInputStream::Compress({})},
        {"bad CRC", badCrc},
        {"bad length after unread bytes", badTrailerAfterPadding},
        {"not gzip", raw},
        {"cut trailer", cut},
        {"empty file", {}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // Each case starts again from the same known values, so one case cannot affect the next.
        generator.ResetParameters();
        ReadBytes(FloorLayoutWriter::Payload(Distinct()));
        WriteFile(c.file);
        EXPECT_THROW(generator.LoadParameters(), fw::Error);
        EXPECT_EQ(generator.Parameters(), Distinct());
    }
}

TEST_F(FloorLayoutFileTest, AMissingFileFailsTheLoadAndKeepsEveryValue) {
    ReadBytes(FloorLayoutWriter::Payload(Distinct()));
    EXPECT_THROW(generator.LoadParameters(), fw::Error);
    EXPECT_EQ(generator.Parameters(), Distinct());
}

}  // namespace
