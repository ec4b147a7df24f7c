#include <gtest/gtest.h>

#include <cstdint>
#include <exception>
#include <string>
#include <vector>

#include "framework/base/BinaryReader.h"
#include "game/core/ContentNames.h"
#include "game/core/GameSeams.h"
#include "game/floors/RoomLibrary.h"
#include "tests/support/AssetBundleFolder.h"
#include "tests/support/game/GameRootFixture.h"
#include "tools/writers/DataFileWriter.h"
#include "tools/writers/FloorLayoutWriter.h"
#include "tools/writers/RoomFileWriter.h"

namespace game {
namespace {

using testsupport::RoomFileWriter;
using testsupport::RoomRecordBuilder;
namespace names = ContentNames;

// The game object's start-up load with the real databases and floors (the other neighbours faked),
// over a bundle whose data tables are empty.
class RoomLibraryStartUp : public testsupport::GameRootFixture {
protected:
    GameSeams MakeSeams() override {
        GameSeams seams = fakes->Seams();
        const GameSeams production = ProductionSeams();
        seams.data = production.data;
        seams.floors = production.floors;
        return seams;
    }

    void SetUp() override {
        GameRootFixture::SetUp();
        using testsupport::DataFileWriter;
        for (const char* file :
             {names::EffectDataFile, names::ProjectileDataFile, names::WeaponDataFile, names::TemplateADataFile}) {
            bundle.Write(file, DataFileWriter::EmptyOneList());
        }
        bundle.Write(names::TemplateBDataFile, DataFileWriter::EmptyThreeGroups());
        bundle.Write(names::FloorLayoutFile, testsupport::FloorLayoutWriter::Build({}));
        EmptyTheLibrary();
    }

    void TearDown() override {
        GameRootFixture::TearDown();
        EmptyTheLibrary();
    }

    static void EmptyTheLibrary() {
        const std::vector<std::uint8_t> empty = RoomFileWriter::Payload({});
        fw::BinaryReader reader(empty);
        RoomLibrary::Instance().Read(reader);
    }

    testsupport::AssetBundleFolder bundle;

    // The least library floor generation accepts: an ordinary room with every door on each generated
    // level, the base level's two rooms and the guided level's corridor.
    static RoomFileWriter::Buckets GenerationLibrary() {
        RoomFileWriter::Buckets buckets;
        for (const std::int32_t level : {0, 2, 3, 5, 6, 7}) {
            buckets[static_cast<std::size_t>(level)].push_back(RoomRecordBuilder(level, 0).Walls().Doors(15));
        }
        buckets[1] = {RoomRecordBuilder(1, 0).Walls(), RoomRecordBuilder(1, 1).Walls()};
        std::int32_t variant = 9;
        for (const std::int32_t doors : {2, 3, 5, 10, 5, 12, 9, 3, 2}) {
            buckets[4].push_back(RoomRecordBuilder(4, variant++).Walls().Doors(doors));
        }
        return buckets;
    }
};

TEST_F(RoomLibraryStartUp, TheStartUpTaskLoadsTheRoomFileOfTheBundle) {
    bundle.Write(names::RoomLibraryFile, RoomFileWriter::Build(GenerationLibrary()));
    Steps(2);
    FinishTask();
    ASSERT_EQ(root->TaskError(), nullptr);
    EXPECT_FALSE(root->LoadingData());
    ASSERT_EQ(RoomLibrary::Instance().Count(4), 9);
    EXPECT_EQ(RoomLibrary::Instance().GetTemplate(4, 1)->Variant(), 10);
    EXPECT_EQ(RoomLibrary::Instance().GetTemplate(4, 1)->OpenDoorMask(), 3);
}

// A library that leaves a door mask without an ordinary room stops the load with an error naming the
// level and the mask.
TEST_F(RoomLibraryStartUp, ALibraryGenerationCannotDrawFromEndsTheLoad) {
    RoomFileWriter::Buckets buckets = GenerationLibrary();
    buckets[3] = {RoomRecordBuilder(3, 0).Walls().Doors(11)};
    bundle.Write(names::RoomLibraryFile, RoomFileWriter::Build(buckets));
    Steps(2);
    FinishTask();
    ASSERT_NE(root->TaskError(), nullptr);
    try {
        std::rethrow_exception(root->TaskError());
    } catch (const std::exception& error) {
        EXPECT_NE(std::string(error.what()).find("level 3: no ordinary room template offers the doors of mask 4"),
                  std::string::npos)
            << error.what();
    }
    EXPECT_TRUE(root->LoadingData());
}

// A bad room file stops the load there and is kept for the game object; the library stays empty.
TEST_F(RoomLibraryStartUp, ABadRoomFileEndsTheLoad) {
    bundle.Write(names::RoomLibraryFile, std::vector<std::uint8_t>{0x1F, 0x8B, 8, 0});
    Steps(2);
    FinishTask();
    EXPECT_NE(root->TaskError(), nullptr);
    EXPECT_TRUE(root->LoadingData());
    EXPECT_TRUE(fakes->trace.Contains("LoadMenuAtlas"));
    EXPECT_FALSE(fakes->trace.Contains("SizeDiscoveryArrays"));
    for (std::int32_t b = 0; b < RoomLibrary::BucketCount; ++b) {
        EXPECT_EQ(RoomLibrary::Instance().Count(b), 0);
    }
}

}  // namespace
}  // namespace game
