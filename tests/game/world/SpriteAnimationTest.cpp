/*
 * Checks an animated room object, which may be destructible or armed, from its serialized record
 * to its behaviour over time. Most tests build a definition, turn it into bytes, read it back and
 * start it through one helper, then advance it in small time steps and compare frames, tiles,
 * health or shot counts. Tests that load an armed object first create a guard that fills the
 * shared weapon, effect and projectile tables. Several cells can update one shared object in a
 * frame, so the parity passed to an update must flip between frames or the update is ignored. Many
 * steps are binary fractions such as 0.125, which add up without rounding, so exact update numbers
 * can be compared.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <memory>
#include <string>
#include <vector>

#include "framework/base/BinaryReader.h"
#include "framework/base/BinaryWriter.h"
#include "framework/base/Errors.h"
#include "game/data/DataFileError.h"
#include "game/world/EffectPool.h"
#include "game/world/ProjectileManager.h"
#include "game/world/SpriteAnimation.h"
#include "game/world/SpriteInstance.h"
#include "tests/game/data/WeaponTestTables.h"
#include "tools/writers/EffectRecordWriter.h"
#include "tools/writers/SpriteAnimationWriter.h"

namespace {

using game::SpriteAnimation;
using game::SpriteAnimationDefinition;
using game::SpriteInstance;
using testsupport::SpriteAnimationWriter;

// The weapons room objects name while it lives: five records firing projectile 0 from one point, each
// group at once; record 0 has two groups. The projectile rings and effect layers start and end empty.
class WeaponTable {
public:
    // The tables are shared instances that outlive a test, so they are filled here and emptied in
    // the destructor. Create this guard before the first object that names a weapon: as the
    // earlier local it is then destroyed last, after the objects and their weapons.
    WeaponTable() {
        using namespace game::weapontest;
        FillProjectiles(game::ProjectileTemplateDatabase::Instance(), {{}});
        ReadEffects({testsupport::EffectRecordWriter::Simple(1, 1.0f)});
        // Five records make 0 to 4 the usable template ids, and the tests below stay inside that
        // range.
        std::vector<game::WeaponTemplate> records(5, Weapon({Group({0})}));
        for (game::WeaponTemplate& record : records) {
            // A muzzle point without an offset puts a shot exactly at the position the weapon is
            // given, which the weapon phase test compares.
            record.MuzzlePoints = {{0.0f, 0.0f}};
        }
        // With a second group, one call to Fire leaves record 0 still firing. The destruction test
        // needs a weapon caught in that state.
        records[0].Groups.push_back(Group({0}));
        ReadWeapons(game::WeaponTemplateDatabase::Instance(), WeaponPayload(records));
        Clear();
    }
    ~WeaponTable() {
        using namespace game::weapontest;
        // Live shots and effects go before the tables that describe them, and the tables are then
        // emptied in the reverse order of the constructor.
        Clear();
        ReadWeapons(game::WeaponTemplateDatabase::Instance(), WeaponPayload({}));
        ReadEffects({});
        FillProjectiles(game::ProjectileTemplateDatabase::Instance(), {});
    }
    // A copy would empty the shared tables on its own destruction while the first guard is still
    // needed.
    WeaponTable(const WeaponTable&) = delete;
    WeaponTable& operator=(const WeaponTable&) = delete;

private:
    static void Clear() {
        game::ProjectileManager::Instance().ClearAll();
        game::EffectsManager::Instance().ClearAll();
    }
    static void ReadEffects(const std::vector<game::Effect>& definitions) {
        const std::vector<std::uint8_t> table = testsupport::EffectRecordWriter::Table(definitions);
        fw::BinaryReader reader(table);
        game::EffectDatabase::Instance().Read(reader);
    }
};

// Reads the definition the way the room template data hands it over, and starts it as a room entry does.
std::shared_ptr<SpriteAnimation> Load(const SpriteAnimationDefinition& definition) {
    // The reader works on these bytes in place, so they stay in a named local until Read has
    // finished.
    const std::vector<std::uint8_t> bytes = SpriteAnimationWriter::ToBytes(definition);
    fw::BinaryReader reader(bytes);
    auto animation = std::make_shared<SpriteAnimation>();
    animation->Read(reader);
    animation->Start();
    return animation;
}

// Drives one object frame after frame, flipping the room's frame parity as the room does.
struct Driver {
    SpriteAnimation& animation;
    bool parity = false;
    void Step(float dt, bool calm = false) {
        // The flip comes before the call, so the first step passes true, which a freshly started
        // object accepts as a new frame. Do not mix direct Update calls with a driver on one
        // object unless the parity still alternates.
        parity = !parity;
        // The point 40, 56 is the object's centre for this update; the weapon phase test expects
        // its shots to start there.
        animation.Update(dt, calm, 40.0f, 56.0f, parity);
    }
};

// The width has to be nonzero or Read refuses the record. A frameTime of 0 gives an object whose
// normal frames stand still, so a test can watch reactions, flashes or damage without the cycle
// moving the tile.
SpriteAnimationDefinition Cycling(std::int32_t frames, float frameTime) {
    SpriteAnimationDefinition d;
    d.id = 7;
    d.width = 1;
    d.height = 1;
    d.frameCount = frames;
    d.frameTime = frameTime;
    return d;
}

// Gives the integers the values 1 to 19 and the floats 0.5 to 3.0, so two fields swapped between
// writing and reading make the comparison fail. A new field of the definition belongs in these
// lists, and in the byte counts of the record test.
SpriteAnimationDefinition EveryField(std::int32_t weaponTemplateId) {
    SpriteAnimationDefinition d;
    std::int32_t n = 1;
    for (std::int32_t* field : {&d.id, &d.frameCount, &d.altFrameCount, &d.width, &d.height, &d.startTile,
                                &d.destroyEffect, &d.variantStride, &d.cueFirstFrame, &d.cueLastFrame,
                                &d.ambientEffect, &d.workEffect, &d.reactEffect, &d.startSound, &d.cueSound,
                                &d.frameSound, &d.frameSoundFrame, &d.destroySound, &d.loopSound}) {
        *field = n++;
    }
    float f = 0.5f;
    for (float* field : {&d.frameTime, &d.cycleDelayMin, &d.cycleDelayMax, &d.altFrameTime, &d.maxHitPoints,
                         &d.triggerDuration, &d.ambientInterval, &d.ambientAngle, &d.workInterval, &d.workAngle,
                         &d.reactAngle}) {
        *field = f;
        // Steps of 0.25 are exact in binary, so the values survive the trip through the bytes and
        // can be compared for equality.
        f += 0.25f;
    }
    d.reactsToTouch = d.altUsesOwnFrames = d.isTrigger = true;
    d.solidUntilDestroyed = d.spareFlag = d.loopHasIntensity = false;
    d.weaponTemplateId = weaponTemplateId;
    // These ten fields are only part of the record when a weapon is named. Setting them without
    // one would make the written definition differ from the one read back.
    if (weaponTemplateId >= 0) {
        d.fireAngle = 1.25f;
        d.warningTime = 0.5f;
        d.reloadTime = 3.0f;
        d.firstDelay = 2.0f;
        d.burstTime = 1.0f;
        d.idleFrames = 2;
        d.windupFrames = 3;
        d.chargeFrames = 4;
        d.fireFrames = 5;
        d.recoverFrames = 6;
    }
    return d;
}

// Reads one record without a weapon and one with, and checks size, content and the derived start
// state. The four-byte fields are 19 integers, 11 floats and the weapon id, which gives 31 * 4 + 6
// = 130 bytes; the weapon's ten fields bring it to 170.
TEST(SpriteAnimationRecord, ReadsTheWeaponFieldsOnlyWhenAWeaponIsNamed) {
    const WeaponTable weapons;
    struct Case {
        std::int32_t weaponTemplateId;
        std::size_t recordBytes;
    };
    // 31 four-byte fields and 6 one-byte flags; a weapon adds ten four-byte fields.
    for (const Case c : {Case{-1, 31 * 4 + 6}, Case{3, 41 * 4 + 6}}) {
        SCOPED_TRACE(c.weaponTemplateId);
        const SpriteAnimationDefinition written = EveryField(c.weaponTemplateId);
        std::vector<std::uint8_t> bytes = SpriteAnimationWriter::ToBytes(written);
        ASSERT_EQ(bytes.size(), c.recordBytes);
        // The next record's first field must stay unread.
        fw::BinaryWriter(bytes).WriteInt32(0x5EED);
        fw::BinaryReader reader(bytes);
        SpriteAnimation animation;
        animation.Read(reader);
        EXPECT_EQ(animation.Definition(), written);
        EXPECT_EQ(reader.ReadInt32(), 0x5EED);
        EXPECT_EQ(animation.GetWeapon() != nullptr, c.weaponTemplateId >= 0);
        // Read alone already sets the tile counter, the health and the enabled flag from the
        // definition; Start has not been called here.
        EXPECT_EQ(animation.TileCounter(), written.startTile);
        EXPECT_FLOAT_EQ(animation.HitPoints(), written.maxHitPoints);
        EXPECT_TRUE(animation.IsEnabled());
    }
}

// Reads bad data into an object that already holds a good definition. Read must not replace that
// definition until the whole record has been read and accepted, otherwise a failure halfway would
// leave a mixture of two records.
TEST(SpriteAnimationRecord, ABadRecordIsAnErrorAndLeavesTheObjectAsItWas) {
    const SpriteAnimationDefinition kept = Cycling(3, 0.25f);
    const auto animation = Load(kept);
    const std::vector<std::uint8_t> bytes = SpriteAnimationWriter::ToBytes(EveryField(3));
    // The lengths cut the 170-byte record before its first field, inside that four-byte field,
    // further along, and one byte before its end.
    for (const std::size_t length : {std::size_t{0}, std::size_t{3}, std::size_t{120}, bytes.size() - 1}) {
        SCOPED_TRACE(length);
        fw::BinaryReader reader(std::span<const std::uint8_t>(bytes.data(), length));
        EXPECT_THROW(animation->Read(reader), fw::EndOfDataError);
        EXPECT_EQ(animation->Definition(), kept);
    }
    // This record is complete but breaks a rule, so the error is of another type than for missing
    // data.
    SpriteAnimationDefinition zeroWidth = EveryField(-1);
    zeroWidth.width = 0;
    const std::vector<std::uint8_t> invalid = SpriteAnimationWriter::ToBytes(zeroWidth);
    fw::BinaryReader reader(invalid);
    EXPECT_THROW(animation->Read(reader), game::DataFileError);
    EXPECT_EQ(animation->Definition(), kept);
}

// The width is checked in every case, even when nothing moves or a weapon sets the frames. A frame
// count of zero is refused only where a cycle would step through it: with a frame time and no
// weapon, or in a touch reaction that has its own frame time and no extra frames.
TEST(SpriteAnimationRecord, ObjectsWhoseFrameStepWouldDivideByZeroAreRefused) {
    const WeaponTable weapons;
    struct Case {
        std::string name;
        SpriteAnimationDefinition definition;
        bool valid;
    };
    // Each variant starts from an accepted definition, so a refusal can only come from the fields
    // the case changes.
    auto with = [](auto change) {
        SpriteAnimationDefinition d = Cycling(4, 0.1f);
        change(d);
        return d;
    };
    const std::vector<Case> cases = {
        {"plain cycle", Cycling(4, 0.1f), true},
        {"zero width", with([](auto& d) { d.width = 0; }), false},
        {"negative width", with([](auto& d) { d.width = -2; }), false},
        {"zero width without frame time", with([](auto& d) { d.width = 0, d.frameTime = 0.0f; }), false},
        {"zero width with a weapon", with([](auto& d) { d.width = 0, d.weaponTemplateId = 1; }), false},
        {"zero cycle", with([](auto& d) { d.frameCount = 0; }), false},
        {"zero cycle that never steps", with([](auto& d) { d.frameCount = 0, d.frameTime = 0.0f; }), true},
        {"reaction cycle of zero frames",
         with([](auto& d) { d.frameCount = 0, d.frameTime = 0.0f, d.reactsToTouch = true, d.altFrameTime = 0.1f; }),
         false},
        {"reaction cycle of extra frames only",
         with([](auto& d) {
             // The reaction cycles through normal and extra frames together, here 0 + 2 = 2, so
             // there is something to divide by although frameCount is zero.
             d.frameCount = 0, d.altFrameCount = 2, d.frameTime = 0.0f, d.reactsToTouch = true, d.altFrameTime = 0.1f;
         }),
         true},
        {"weapon phases without a frame count", with([](auto& d) { d.frameCount = 0, d.weaponTemplateId = 1; }), true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const std::vector<std::uint8_t> bytes = SpriteAnimationWriter::ToBytes(c.definition);
        fw::BinaryReader reader(bytes);
        SpriteAnimation animation;
        if (c.valid) {
            EXPECT_NO_THROW(animation.Read(reader));
        } else {
            EXPECT_THROW(animation.Read(reader), game::DataFileError);
        }
    }
}

// A clone takes the definition but not the progress of its source. The source is stepped, loses
// 0.25 of its 1.5 hit points and is disabled, so a clone that copied the state would fail the
// health and enabled checks.
TEST(SpriteAnimationClone, CopiesTheDefinitionResetsTheStateAndGivesItsOwnWeapon) {
    const WeaponTable weapons;
    SpriteAnimationDefinition d = EveryField(4);
    // Equal bounds of zero remove the wait between cycles.
    d.cycleDelayMin = d.cycleDelayMax = 0.0f;
    d.isTrigger = false;
    const auto source = Load(d);
    Driver drive{*source};
    drive.Step(0.3f);
    source->ApplyDamage(0.25f, 9, false, 0.0f, 0.0f);
    source->SetEnabled(false);

    const auto clone = SpriteAnimation::Clone(*source);
    EXPECT_EQ(clone->Definition(), source->Definition());
    EXPECT_EQ(clone->TileCounter(), d.startTile);
    EXPECT_FLOAT_EQ(clone->HitPoints(), d.maxHitPoints);
    EXPECT_TRUE(clone->IsEnabled());
    ASSERT_NE(clone->GetWeapon(), nullptr);
    // Sharing one weapon would let two objects disturb each other's firing state, so the clone
    // needs a separate instance of the same template, with the clone's own room object reference
    // as the shooter.
    EXPECT_NE(clone->GetWeapon(), source->GetWeapon());
    EXPECT_EQ(clone->GetWeapon()->TemplateId(), 4);
    EXPECT_EQ(clone->GetWeapon()->Shooter(), (game::OwnerRef{game::OwnerRef::KindRoomObject, d.id, nullptr}));
}

// An object with a negative id cannot be named as an owner: its reference equals a default one,
// and the weapon of its clone gets the same empty shooter.
TEST(SpriteAnimationClone, ANegativeIdOwnsNothing) {
    const WeaponTable weapons;
    SpriteAnimationDefinition d = Cycling(2, 0.1f);
    d.id = -1;
    d.weaponTemplateId = 0;
    const auto animation = Load(d);
    EXPECT_EQ(animation->AsOwnerRef(), game::OwnerRef{});
    EXPECT_EQ(SpriteAnimation::Clone(*animation)->GetWeapon()->Shooter(), game::OwnerRef{});
}

// Covers a 2 by 2 object from its serialized cells to the tiles shown. The cells are pushed row by
// row, so index 1 is the right neighbour, index 2 the cell below and index 3 the diagonal one.
TEST(SpriteInstance, CellsOfOneObjectShareItsAnimationAndAdvanceItOncePerFrame) {
    SpriteAnimationDefinition d = Cycling(3, 0.1f);
    d.width = 2;
    d.height = 2;
    const auto animation = Load(d);
    std::vector<SpriteInstance> cells;
    for (std::int32_t y = 0; y < 2; ++y) {
        for (std::int32_t x = 0; x < 2; ++x) {
            std::vector<std::uint8_t> bytes;
            fw::BinaryWriter writer(bytes);
            // The base tiles are 20, 21, 36 and 37, since a cell one row down starts 16 tiles
            // later. The last two arguments are the cell's place inside the object.
            SpriteAnimationWriter::WriteInstance(writer, 20 + x + 16 * y, x, y);
            fw::BinaryReader reader(bytes);
            SpriteInstance cell;
            cell.Read(reader, animation);
            cells.push_back(cell);
        }
    }
    // A room built from the template clones the object once and hands the clone to every cell.
    std::shared_ptr<SpriteAnimation> built = SpriteAnimation::Clone(*animation);
    std::vector<SpriteInstance> builtCells;
    for (const SpriteInstance& cell : cells) {
        builtCells.push_back(SpriteInstance::Clone(cell, built));
    }
    for (const SpriteInstance& cell : builtCells) {
        EXPECT_EQ(cell.Animation().get(), built.get());
    }
    // Without a new animation to attach, the cloned cell must still not point at the template's
    // object, or a room would change the template's state.
    EXPECT_NE(SpriteInstance::Clone(cells[0], nullptr).Animation().get(), animation.get());
    // Bounds are relative to the cell: the object's corner lies one cell left and up of the
    // diagonal cell, hence -1, -1, with the size 2 by 2 unchanged.
    EXPECT_EQ(builtCells[3].Bounds(), (fw::IntRect{-1, -1, 2, 2}));
    EXPECT_EQ(builtCells[0].Bounds(), (fw::IntRect{0, 0, 2, 2}));

    bool parity = false;
    for (std::int32_t frame = 1; frame <= 4; ++frame) {
        parity = !parity;
        for (const SpriteInstance& cell : builtCells) {
            // Four calls with one parity value reach the shared object in each frame, and only the
            // first advances it. If each one counted, the object would be four frames on after the
            // first round.
            cell.Animation()->Update(0.1f, false, 16.0f, 16.0f, parity);
        }
        SCOPED_TRACE(frame);
        EXPECT_EQ(built->CurrentFrame(), frame % 3);
        // One frame moves the tile by the object's width of 2, because the frames lie side by
        // side. Cell 1 shows 23 in frame 1, 25 in frame 2 and is back at 21 in frame 3.
        EXPECT_EQ(builtCells[1].CurrentTile(), 21 + (frame % 3) * 2);
        EXPECT_EQ(builtCells[2].CurrentTile(), 36 + (frame % 3) * 2);
    }
    // A cell that was never read has no tile to show, which is reported as -1.
    EXPECT_EQ(SpriteInstance{}.CurrentTile(), -1);
}

// An update moves on by one frame at most, even when its time covers several, and carries the rest
// over. A cycle of 100 frames keeps wrapping out of these counts. At 60 updates a second, 0.1 s is
// six updates, so steps fall on 6, 12 and 18.
TEST(SpriteAnimationUpdate, FrameTimeStepsOneFrameAtMostAndKeepsTheRemainder) {
    const auto animation = Load(Cycling(100, 0.1f));
    Driver drive{*animation};
    std::vector<std::int32_t> stepsAt;
    for (std::int32_t update = 1; update <= 18; ++update) {
        const std::int32_t before = animation->CurrentFrame();
        drive.Step(1.0f / 60.0f);
        if (animation->CurrentFrame() != before) {
            stepsAt.push_back(update);
        }
    }
    EXPECT_EQ(stepsAt, (std::vector<std::int32_t>{6, 12, 18}));

    const auto slow = Load(Cycling(100, 0.1f));
    Driver slowDrive{*slow};
    slowDrive.Step(0.35f);
    EXPECT_EQ(slow->CurrentFrame(), 1);
    // 0.25 s are kept: two more steps without time passing, then none.
    slowDrive.Step(0.0f);
    slowDrive.Step(0.0f);
    EXPECT_EQ(slow->CurrentFrame(), 3);
    slowDrive.Step(0.0f);
    EXPECT_EQ(slow->CurrentFrame(), 3);
    // After three steps 0.05 s of the first 0.35 s are left; 0.06 s more makes 0.11 s, just past
    // the frame time.
    slowDrive.Step(0.06f);
    EXPECT_EQ(slow->CurrentFrame(), 4);
}

// Update recognises a new frame only by a changed parity. The repeated true is ignored and the
// frame stays at 1, then false lets the third call through. Cells sharing an object depend on
// this.
TEST(SpriteAnimationUpdate, ASecondUpdateWithTheSameParityDoesNothing) {
    const auto animation = Load(Cycling(4, 0.1f));
    animation->Update(0.1f, false, 0.0f, 0.0f, true);
    animation->Update(0.1f, false, 0.0f, 0.0f, true);
    EXPECT_EQ(animation->CurrentFrame(), 1);
    animation->Update(0.1f, false, 0.0f, 0.0f, false);
    EXPECT_EQ(animation->CurrentFrame(), 2);
}

TEST(SpriteAnimationUpdate, EachCycleWaitsItsDelayBeforeStepping) {
    SpriteAnimationDefinition d = Cycling(2, 0.125f);
    // Equal bounds fix the drawn delay at 0.5 s, which is four updates of 0.125 s, so the sequence
    // can be predicted.
    d.cycleDelayMin = d.cycleDelayMax = 0.5f;
    const auto animation = Load(d);
    Driver drive{*animation};
    std::vector<std::int32_t> frames;
    for (std::int32_t update = 0; update < 14; ++update) {
        drive.Step(0.125f);
        frames.push_back(animation->CurrentFrame());
    }
    // Four updates wait, then a frame per update; coming back to frame 0 draws the next wait.
    EXPECT_EQ(frames, (std::vector<std::int32_t>{0, 0, 0, 0, 1, 0, 0, 0, 0, 0, 1, 0, 0, 0}));
}

// Arming the trigger reacts at once and starts its timer; two cues follow while it runs and one
// when it is over. The frame time is 0, so a tile counter of 2 can only come from a reaction.
TEST(SpriteAnimationTrigger, CuesAtPointSixAndPointThreeAndStaysInactiveUntilItRunsOut) {
    SpriteAnimationDefinition d = Cycling(2, 0.0f);
    d.isTrigger = true;
    d.triggerDuration = 1.0f;
    d.reactsToTouch = true;
    d.altUsesOwnFrames = true;
    d.altFrameCount = 1;
    d.variantStride = 10;
    // A reaction shows the first extra frame (tile 2); no frame time moves it on.
    const auto animation = Load(d);
    Driver drive{*animation};
    animation->React(SpriteAnimation::ReactArmTrigger, 0.0f, 0.0f);
    EXPECT_EQ(animation->TileCounter(), 2);

    std::vector<std::int32_t> reactedAt;
    std::vector<std::int32_t> alternateLook;
    for (std::int32_t update = 1; update <= 10; ++update) {
        // Puts the counter back to the start tile before each step without stopping the trigger
        // timer. Otherwise the 2 of an earlier reaction would stay and be counted again in later
        // updates.
        animation->Start();
        drive.Step(0.125f);
        if (animation->TileCounter() == 2) {
            reactedAt.push_back(update);
        }
        // The counter itself is 0 or 2 here, and the alternate look adds the stride of 10, so an
        // offset of 10 or more means the object is inactive.
        if (animation->TileOffset() >= 10) {
            alternateLook.push_back(update);
        }
    }
    // Timer 1.0 in steps of 0.125: it passes 0.6 in update 4 and 0.3 in update 6, runs out in update 8;
    // update 9 becomes active again, which a trigger answers with its cue.
    EXPECT_EQ(reactedAt, (std::vector<std::int32_t>{4, 6, 9}));
    EXPECT_EQ(alternateLook, (std::vector<std::int32_t>{1, 2, 3, 4, 5, 6, 7, 8}));
}

// The normal frames are 0 and 1 and stand still; the extra frames are 2 and 3 and run on their own
// altFrameTime.
TEST(SpriteAnimationReact, ATouchPlaysTheExtraFramesOnceAndIgnoresTouchesMeanwhile) {
    SpriteAnimationDefinition d = Cycling(2, 0.0f);
    d.reactsToTouch = true;
    d.altUsesOwnFrames = true;
    d.altFrameCount = 2;
    d.altFrameTime = 0.125f;
    const auto animation = Load(d);
    Driver drive{*animation};
    animation->React(3, 0.0f, 0.0f);
    EXPECT_EQ(animation->CurrentFrame(), 2) << "the first extra frame";
    std::vector<std::int32_t> frames;
    for (std::int32_t update = 0; update < 4; ++update) {
        drive.Step(0.125f);
        // The touch comes after the step and before the frame is recorded, so each entry shows the
        // answer to that touch. In the second round the step wraps to 0 and the touch turns this
        // into 2.
        animation->React(3, 0.0f, 0.0f);
        frames.push_back(animation->CurrentFrame());
    }
    // Two extra frames of 0.125 s: the touch after the first update finds the reaction running and is
    // ignored; the second update wraps the cycle of normal and extra frames to 0 and ends the reaction,
    // so the touch after it starts the extra frames again.
    EXPECT_EQ(frames, (std::vector<std::int32_t>{3, 2, 3, 2}));
}

// A cue range makes the object a hazard, which then chooses what it answers: without isTrigger its
// own cue but not a touch, with isTrigger a touch but not an airborne contact. While calm has made
// it inactive, even its own cue does nothing.
TEST(SpriteAnimationReact, CueRangeObjectsReactOnlyToTheirCueWhileActive) {
    struct Case {
        std::string name;
        bool isTrigger;
        std::int32_t kind;
        bool active;
        bool reacts;
    };
    const std::vector<Case> cases = {
        {"trap, own cue", false, SpriteAnimation::ReactCue, true, true},
        {"trap, touch", false, 3, true, false},
        {"trap, cue while calm", false, SpriteAnimation::ReactCue, false, false},
        {"cue trigger, touch", true, 3, true, true},
        {"cue trigger, airborne", true, SpriteAnimation::ReactAirborne, true, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        SpriteAnimationDefinition d = Cycling(4, 0.0f);
        d.reactsToTouch = true;
        d.altUsesOwnFrames = true;
        d.altFrameCount = 1;
        d.cueFirstFrame = 1;
        d.cueLastFrame = 2;
        d.isTrigger = c.isTrigger;
        const auto animation = Load(d);
        EXPECT_TRUE(animation->IsHazard());
        Driver drive{*animation};
        // The calm argument decides whether the object is active, and it takes a step for that to
        // apply.
        drive.Step(0.1f, !c.active);
        // Returns the tile to the start, so that the 4 checked below, the first extra frame after
        // the normal frames 0 to 3, comes from the React call and not from the step.
        animation->Start();
        animation->React(c.kind, 0.0f, 0.0f);
        EXPECT_EQ(animation->TileCounter() == 4, c.reacts);
    }
}

// Two separate rules limit damage. Continuous hits, marked by the third argument, share a pause of
// 0.1 s; single hits skip that pause but are refused when the nonzero hitter id repeats.
TEST(SpriteAnimationDamage, ContinuousHitsPauseAndAHitterLandsOnce) {
    SpriteAnimationDefinition d = Cycling(2, 0.0f);
    d.maxHitPoints = 10.0f;
    const auto animation = Load(d);
    Driver drive{*animation};

    EXPECT_FALSE(animation->ApplyDamage(1.0f, 0, true, 0.0f, 0.0f));
    EXPECT_FLOAT_EQ(animation->HitPoints(), 9.0f);
    animation->ApplyDamage(1.0f, 0, true, 0.0f, 0.0f);
    drive.Step(0.0625f);
    animation->ApplyDamage(1.0f, 0, true, 0.0f, 0.0f);
    EXPECT_FLOAT_EQ(animation->HitPoints(), 9.0f) << "within 0.1 s of a continuous hit";
    // Now 0.125 s have passed since the hit that landed. The refused hit halfway did not restart
    // the pause, or this one would be refused as well.
    drive.Step(0.0625f);
    animation->ApplyDamage(1.0f, 0, true, 0.0f, 0.0f);
    EXPECT_FLOAT_EQ(animation->HitPoints(), 8.0f);

    animation->ApplyDamage(1.0f, 0, false, 0.0f, 0.0f);
    EXPECT_FLOAT_EQ(animation->HitPoints(), 7.0f) << "hitter 0 is never refused by the id test";
    animation->ApplyDamage(1.0f, 12, false, 0.0f, 0.0f);
    animation->ApplyDamage(1.0f, 12, false, 0.0f, 0.0f);
    EXPECT_FLOAT_EQ(animation->HitPoints(), 6.0f) << "the same hitter lands once";
    animation->ApplyDamage(1.0f, 13, false, 0.0f, 0.0f);
    EXPECT_FLOAT_EQ(animation->HitPoints(), 5.0f);
}

// ApplyDamage returns true only for the hit that destroys the object, so a caller can attach
// one-time results to it. Hits on the destroyed object return false.
TEST(SpriteAnimationDamage, DestructionHidesTheObjectStopsItsWeaponAndHappensOnce) {
    const WeaponTable weapons;
    SpriteAnimationDefinition d = Cycling(2, 0.0f);
    d.maxHitPoints = 2.0f;
    d.startTile = 1;
    d.weaponTemplateId = 0;
    const auto animation = Load(d);
    EXPECT_EQ(animation->TileOffset(), 1);
    // Halfway through its two groups, the weapon is still firing.
    animation->GetWeapon()->Fire(true, nullptr, nullptr, 0, 0, false, {}, {}, {1.0f, 0.0f}, {}, 0.1f);
    ASSERT_TRUE(animation->GetWeapon()->IsFiring());
    EXPECT_FALSE(animation->ApplyDamage(1.0f, 1, false, 0.0f, 0.0f));
    EXPECT_TRUE(animation->IsAlive());
    // The id differs from the previous hit's; a repeated one would be refused and the object would
    // survive.
    EXPECT_TRUE(animation->ApplyDamage(1.0f, 2, false, 0.0f, 0.0f));
    EXPECT_FALSE(animation->IsAlive());
    // The offset -1 means nothing is drawn, and the counter goes to 0, not back to the start tile
    // 1.
    EXPECT_EQ(animation->TileOffset(), -1);
    EXPECT_EQ(animation->TileCounter(), 0);
    EXPECT_FALSE(animation->GetWeapon()->IsFiring()) << "destruction resets the weapon";
    EXPECT_FALSE(animation->ApplyDamage(1.0f, 3, false, 0.0f, 0.0f));
    // A destroyed destructible object stays active (its weapon cycle goes on, unarmed).
    Driver drive{*animation};
    // The step is a calm one, which would make an ordinary hazard inactive.
    drive.Step(0.1f, true);
    EXPECT_TRUE(animation->IsActive());
}

// Both cases fit an interval of 1.5 s times the remaining share of health: 0.5 * 1.5 = 0.75 s and
// a third of 1.5 = 0.5 s. The frames stand still, so an offset of 5, the variant stride, means a
// flash.
TEST(SpriteAnimationDamage, AWeakerObjectBlinksFaster) {
    struct Case {
        float hitPoints;
        std::vector<std::int32_t> flashesAt;
    };
    // Steps of 1/16 s: half health blinks every 0.75 s (12 steps), a third every 0.5 s (8 steps).
    for (const Case& c : {Case{5.0f, {12, 24, 36}}, Case{10.0f / 3.0f, {8, 16, 24, 32, 40}}}) {
        SCOPED_TRACE(c.hitPoints);
        SpriteAnimationDefinition d = Cycling(2, 0.0f);
        d.maxHitPoints = 10.0f;
        d.variantStride = 5;
        const auto animation = Load(d);
        Driver drive{*animation};
        animation->ApplyDamage(10.0f - c.hitPoints, 0, false, 0.0f, 0.0f);
        std::vector<std::int32_t> flashesAt;
        bool showing = animation->TileOffset() == 5;
        EXPECT_TRUE(showing) << "the hit itself flashes";
        for (std::int32_t update = 1; update <= 40; ++update) {
            drive.Step(0.0625f);
            const bool now = animation->TileOffset() == 5;
            // Counts only the change from normal to flashing, since one flash may last several
            // updates.
            if (now && !showing) {
                flashesAt.push_back(update);
            }
            showing = now;
        }
        EXPECT_EQ(flashesAt, c.flashesAt);
    }
}

// Follows an armed object for 6 s and checks both the frame and the updates in which it shoots.
// The warning lies inside the waits: it takes the last 0.5 s of the 2 s first delay and of the 3 s
// reload, so the bursts begin at 2 s and 6 s and are not pushed back by it.
TEST(SpriteAnimationWeapon, FiveWeaponPhasesFollowTheWaitBurstAndReload) {
    const WeaponTable weapons;
    // The five phases supply the frames, so frameCount may be 0. A frame time of 0.25 s lasts two
    // updates.
    SpriteAnimationDefinition d = Cycling(0, 0.25f);
    d.weaponTemplateId = 2;
    d.fireAngle = 0.5f;
    d.firstDelay = 2.0f;
    d.warningTime = 0.5f;
    d.burstTime = 1.0f;
    d.reloadTime = 3.0f;
    d.idleFrames = d.windupFrames = d.chargeFrames = d.fireFrames = d.recoverFrames = 2;
    const auto animation = Load(d);
    Driver drive{*animation};
    // Room objects fire into the enemies' ring.
    game::ProjectilePool& shots = game::ProjectileManager::Instance().enemyPool;

    // Steps of 1/8 s: frames 0-1 idle, 2-3 wind-up, 4-5 charge, 6-7 fire, 8-9 recover.
    std::vector<std::int32_t> frames;
    std::vector<std::int32_t> shotsAt;
    for (std::int32_t update = 1; update <= 48; ++update) {
        // Comparing the count around the step ties each new shot to its update.
        const std::int32_t before = shots.Count();
        drive.Step(0.125f);
        frames.push_back(animation->CurrentFrame());
        if (shots.Count() > before) {
            shotsAt.push_back(update);
        }
    }
    // Wind-up at 1.5 s (update 12), the burst from 2 s to 3 s (updates 16-24), the recover phase, the
    // next wind-up at 5.5 s (update 44) and the next burst at 6 s. The wait lands exactly on the warning
    // time, and a wait that starts at the warning time passes it too: the jump repeats one update later.
    const std::vector<std::int32_t> expectedFrames = {
        0, 1, 1, 0, 0, 1, 1, 0, 0, 1, 1, 2,           // idle loops until the wind-up
        2, 3, 3, 6,                                   // wind-up into charge, cut short by the burst
        7, 7, 6, 6, 7, 7, 6, 8,                       // the fire loop holds for the burst, then recover
        9, 9, 0, 0, 1, 1, 0, 0, 1, 1, 0, 0, 1, 1, 0, 0, 1, 1, 0,  // recover once, idle until 5.5 s
        2, 2, 3, 3, 6};
    EXPECT_EQ(frames, expectedFrames);
    EXPECT_EQ(shotsAt, (std::vector<std::int32_t>{16, 17, 18, 19, 20, 21, 22, 23, 24, 48}));
    // From the object's centre along its fire angle.
    EXPECT_EQ(shots.Active(0).position, (fw::Vec2f{40.0f, 56.0f}));
    // The projectiles are not moved in this test, so the first shot still has its starting
    // position and direction.
    EXPECT_FLOAT_EQ(shots.Active(0).direction.X, std::cos(0.5f));
    EXPECT_FLOAT_EQ(shots.Active(0).direction.Y, std::sin(0.5f));
    EXPECT_EQ(shots.Active(0).owner.get(), animation->GetWeapon());
    EXPECT_EQ(game::ProjectileManager::Instance().playerPool.Count(), 0);

    // A calm room runs the same cycle but never shoots.
    const auto calm = Load(d);
    Driver calmDrive{*calm};
    // The shots of the first object are still in the ring, so the calm run is measured against the
    // current count, not against zero.
    const std::int32_t before = shots.Count();
    for (std::int32_t update = 1; update <= 24; ++update) {
        calmDrive.Step(0.125f, true);
    }
    EXPECT_EQ(shots.Count(), before);
    // Frame 8 after 24 updates is the same as in the armed run: calm holds back the shots but not
    // the timing of the phases.
    EXPECT_EQ(calm->CurrentFrame(), 8);
}

// While disabled, the step leaves the counter at 0, the touch does not bring up the extra frame 4,
// and the offset hides the object. After enabling, one step shows tile 1, so the refused touch was
// not kept for later.
TEST(SpriteAnimationEnable, ADisabledObjectNeitherMovesReactsNorShows) {
    SpriteAnimationDefinition d = Cycling(4, 0.1f);
    d.reactsToTouch = true;
    d.altUsesOwnFrames = true;
    d.altFrameCount = 1;
    const auto animation = Load(d);
    animation->SetEnabled(false);
    Driver drive{*animation};
    drive.Step(0.1f);
    animation->React(3, 0.0f, 0.0f);
    EXPECT_EQ(animation->TileCounter(), 0);
    EXPECT_EQ(animation->TileOffset(), -1);
    animation->SetEnabled(true);
    drive.Step(0.1f);
    EXPECT_EQ(animation->TileOffset(), 1);
}

}  // namespace
