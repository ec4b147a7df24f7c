/*
 * Runs the game object's start-up load with its real data seam and compares the order of the calls
 * it makes. SetUp writes tiny data files and gives each database a record reader that consumes one
 * integer and records the read in the fakes' trace, so file reads and faked calls share one
 * sequence. A test clears the trace, steps the game object twice and finishes its task before
 * looking at the result. The readers belong to singletons and must be taken off again afterwards.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "game/core/ContentNames.h"
#include "game/core/GameSeams.h"
#include "game/data/EffectDatabase.h"
#include "game/data/ProjectileTemplateDatabase.h"
#include "game/data/TemplateADatabase.h"
#include "game/data/TemplateBDatabase.h"
#include "game/data/WeaponTemplateDatabase.h"
#include "tests/support/AssetBundleFolder.h"
#include "tests/support/game/GameRootFixture.h"
#include "tools/writers/DataFileWriter.h"

namespace game {
namespace {

using testsupport::DataFileWriter;
namespace names = ContentNames;

// The game object's start-up load over the real databases and their files (the other neighbours
// faked), with stand-in record readers that write each record read into the fakes' trace.
class StartUpDataLoad : public testsupport::GameRootFixture {
protected:
    GameSeams MakeSeams() override {
        GameSeams seams = fakes->Seams();
        // Keeps the fakes for the other neighbours and swaps in the production data seam, so the
        // databases are really read while the rooms and the profile only leave a trace.
        seams.data = ProductionSeams().data;
        return seams;
    }

    void SetUp() override {
        GameRootFixture::SetUp();
        for (const char* file : {names::EffectDataFile, names::ProjectileDataFile, names::WeaponDataFile,
                                 names::TemplateADataFile}) {
            DataFileWriter writer;
            writer.List(2).Fields().WriteInt32(0);
            writer.Fields().WriteInt32(0);
            bundle.Write(file, writer.Build());
        }
        DataFileWriter groups;
        // This file holds three lists in a row, with one, zero and one records, so the reads must
        // also get past an empty group.
        groups.List(1).Fields().WriteInt32(0);
        groups.List(0).List(1).Fields().WriteInt32(0);
        bundle.Write(names::TemplateBDataFile, groups.Build());
        Trace(EffectDatabase::Instance(), "Effect");
        Trace(ProjectileTemplateDatabase::Instance(), "Projectile");
        Trace(WeaponTemplateDatabase::Instance(), "Weapon");
        Trace(TemplateBDatabase::Instance(), "TemplateB");
        Trace(TemplateADatabase::Instance(), "TemplateA");
    }

    void TearDown() override {
        GameRootFixture::TearDown();
        // The readers hold a pointer into the fakes' trace. Left in place they would be called by
        // a later load in the same process, after that trace is gone.
        EffectDatabase::Instance().SetRecordReader(nullptr);
        ProjectileTemplateDatabase::Instance().SetRecordReader(nullptr);
        WeaponTemplateDatabase::Instance().SetRecordReader(nullptr);
        TemplateBDatabase::Instance().SetRecordReader(nullptr);
        TemplateADatabase::Instance().SetRecordReader(nullptr);
    }

    template <typename Database>
    void Trace(Database& database, const std::string& name) {
        testsupport::SeamTrace* trace = &fakes->trace;
        database.SetRecordReader([trace, name](auto&, fw::BinaryReader& reader, std::int32_t index) {
            // The integer has to be consumed even though its value is unused; otherwise the next
            // record or list count would be read from the wrong place.
            reader.ReadInt32();
            trace->Record("Read " + name + " " + std::to_string(index));
        });
    }

    testsupport::AssetBundleFolder bundle;
};

TEST_F(StartUpDataLoad, ReadsTheFiveFilesInOrderBeforeTheRoomsAndTheProfile) {
    fakes->trace.Clear();
    Steps(2);
    FinishTask();
    ASSERT_EQ(root->TaskError(), nullptr);
    std::vector<std::string> calls = fakes->trace.Calls();
    // From the last atlas call of the load on.
    std::vector<std::string> tail;
    // The loop runs on after a match, so the last LoadMenuAtlas decides where the tail starts.
    // Adding 3 steps over that call and the two behind it.
    for (auto it = calls.begin(); it != calls.end(); ++it) {
        if (*it == "LoadMenuAtlas") {
            tail.assign(it + 3, calls.end());
        }
    }
    // TemplateB 0 appears twice because the index restarts in each group: once for the first group
    // and once for the third, with the empty one between them.
    EXPECT_EQ(tail, (std::vector<std::string>{"Read Effect 0", "Read Effect 1", "Read Projectile 0",
                                              "Read Projectile 1", "Read Weapon 0", "Read Weapon 1",
                                              "Read TemplateB 0", "Read TemplateB 0", "Read TemplateA 0",
                                              "Read TemplateA 1", "LoadRoomLibrary", "LoadLayoutParameters",
                                              "SizeDiscoveryArrays"}));
    EXPECT_EQ(TemplateBDatabase::Instance().Count(2), 1);
    EXPECT_EQ(TemplateADatabase::Instance().Count(), 2);
}

// A bad file stops the load at its database: the later ones, the rooms and the profile are not
// reached, and the error is kept for the game object.
TEST_F(StartUpDataLoad, ABadFileEndsTheLoadThere) {
    // Four bytes replace the weapon file after SetUp wrote a good one, so the failure falls in the
    // middle of the five reads.
    bundle.Write(names::WeaponDataFile, std::vector<std::uint8_t>{0x1F, 0x8B, 8, 0});
    fakes->trace.Clear();
    Steps(2);
    FinishTask();
    EXPECT_NE(root->TaskError(), nullptr);
    // The load does not count as finished after an error: the game object still reports that it is
    // loading.
    EXPECT_TRUE(root->LoadingData());
    EXPECT_TRUE(fakes->trace.Contains("Read Projectile 1"));
    EXPECT_FALSE(fakes->trace.Contains("Read TemplateB 0"));
    EXPECT_FALSE(fakes->trace.Contains("LoadRoomLibrary"));
    EXPECT_FALSE(fakes->trace.Contains("SizeDiscoveryArrays"));
}

}  // namespace
}  // namespace game
