/*
 * Provides a recording actor and a fixture that brings the manager and the other singletons to a
 * known state for each test. The test lists actors, steps the manager, then compares the shared
 * log or the actors' fields with what it expects. Actors point to the fixture's log and the
 * manager keeps hold of them, so the manager has to be emptied before the fixture goes away.
 */
#pragma once

#include <gtest/gtest.h>

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "game/data/ManagerS2.h"
#include "game/floors/Floor.h"
#include "game/floors/Room.h"
#include "game/menus/GuidePresenter.h"
#include "game/services/PlayerProfile.h"
#include "tools/harness/TestRoomActor.h"

namespace game::managertest {

// A room actor that writes every call the manager makes into a shared log ("<name> <call>") and
// counts its notifications. Damage ends it; finishing is set by the test.
class LoggingActor : public TestRoomActor {
public:
    // Keeps a pointer to the log, not a copy, so the log must outlive the actor.
    LoggingActor(std::string actorName, std::vector<std::string>& sharedLog) : name(std::move(actorName)), log(&sharedLog) {}

    void Reset(bool live, Room* room, std::int32_t keep) override {
        // The base class stores the arguments and counts the resets that tests look at, so it runs
        // before the call is noted.
        TestRoomActor::Reset(live, room, keep);
        Note("reset");
    }
    void Update(Player&, Room&, float) override { Note("update"); }
    bool IsFinished() const override { return finished; }
    bool IsDefeated() const override { return defeated; }
    bool IsLastStandingCandidate() const override { return candidate; }
    void BecomeLastStanding() override { Note("last"); }
    void StopSounds() override { Note("stop"); }
    void ValidateSounds() override { Note("validate"); }
    // One hit of whatever amount ends the actor and marks it defeated, but leaves finished alone.
    // The actor thus stays in the manager's list until the test sets finished.
    bool TakeDamage(float amount, std::int32_t kind, fw::Vec2f source) override {
        damage = amount;
        damageKind = kind;
        damageSource = source;
        alive = false;
        defeated = true;
        Note("damage");
        return true;
    }
    void OnPlayerHit() override { Note("hit"); }
    void OnPlayerNotice() override { Note("notice"); }
    void Draw(fw::QuadBatch&, fw::Vec2f offset) override { Note("draw " + Text(offset)); }
    void DrawOverlay(fw::QuadBatch&, fw::Vec2f offset) override { Note("overlay " + Text(offset)); }
    // The six floats are logged as three pairs, for example "a extra 1,2 3,4 5,6".
    void DrawExtra(fw::QuadBatch&, float a, float b, float c, float d, float e, float f) override {
        Note("extra " + Text({a, b}) + " " + Text({c, d}) + " " + Text({e, f}));
    }
    float GetFeaturedGauge() const override { return gauge; }
    float GetComboValueA() const override { return comboA; }
    float GetComboValueB() const override { return comboB; }
    std::string GetName() const override { return name; }
    std::int32_t GetFeaturedNumber() const override { return number; }
    std::int32_t GetReward() const override { return reward; }

    std::string name;
    std::vector<std::string>* log;
    bool finished = false;
    bool defeated = false;
    bool candidate = false;
    float gauge = 0.0f;
    float comboA = 0.0f;
    float comboB = 0.0f;
    std::int32_t number = 0;
    std::int32_t reward = 0;
    float damage = 0.0f;
    std::int32_t damageKind = 0;
    // Starts away from zero, so that a hit whose source is the zero vector can be told from no
    // hit.
    fw::Vec2f damageSource{-1.0f, -1.0f};

private:
    static std::string Text(fw::Vec2f v) {
        // The cast drops the fraction towards zero: 3.9 is logged as 3 and -0.5 as 0.
        return std::to_string(static_cast<int>(v.X)) + "," + std::to_string(static_cast<int>(v.Y));
    }
    void Note(const std::string& call) const { log->push_back(name + " " + call); }
};

// The manager singleton emptied, the profile at its defaults on level 2 with discovery arrays of five
// entries, the placeholder floor's clear counters and the guide reset.
class ManagerFixture : public ::testing::Test {
protected:
    // Valid record numbers are therefore 0 to 4, and 5 is the first one past the arrays.
    static constexpr std::int32_t DiscoverySize = 5;

    void SetUp() override {
        PlayerProfile& profile = PlayerProfile::Instance();
        // Comes first, since the settings below replace some of the defaults.
        profile.ResetToDefaults();
        profile.ClearRunSnapshot();
        profile.GameMode = 2;
        profile.SelectionsActive = false;
        // Goes through pointers so that the profile's own arrays are filled, not copies.
        for (std::vector<std::int32_t>* states : {&profile.DiscoveryGroup0, &profile.DiscoveryGroup1,
                                                  &profile.DiscoveryGroup2, &profile.DiscoveryTemplates}) {
            states->assign(DiscoverySize, 0);
        }
        Floor& floor = Floor::Instance();
        floor.roomClearedCount = 0;
        floor.lineTimerA = floor.lineTimerB = floor.lineTimerC = 0.0f;
        GuidePresenter::Instance().finished = false;
        GuidePresenter::Instance().finalTriggers = 0;
        // Actors go before BeginRoom because ClearActors tells them to stop their sounds, while
        // BeginRoom drops them without a call.
        Manager().ClearActors();
        Manager().ClearMarkers();
        Manager().BeginRoom(room, false);
        // Last, so that a test starts with an empty log whatever the steps above caused.
        log.clear();
    }
    void TearDown() override {
        // The manager outlives the fixture, and clearing makes the actors write "stop" to the log,
        // so this must happen while the log still exists.
        Manager().ClearActors();
        Manager().ClearMarkers();
    }

    static ManagerS2& Manager() { return ManagerS2::Instance(); }
    // Creates an actor without listing it, for tests that add it themselves or hand it to a
    // marker.
    std::shared_ptr<LoggingActor> Make(const std::string& name) { return std::make_shared<LoggingActor>(name, log); }
    // Lists actors by name, in order, and forgets their resets.
    std::vector<std::shared_ptr<LoggingActor>> List(const std::vector<std::string>& names) {
        std::vector<std::shared_ptr<LoggingActor>> made;
        for (const std::string& name : names) {
            made.push_back(Make(name));
            // A non-fatal check, because the fatal ASSERT macros cannot be used in a function that
            // returns a value.
            EXPECT_TRUE(Manager().AddActor(made.back(), &room, 0));
        }
        log.clear();
        return made;
    }
    std::vector<std::string> Names() const {
        std::vector<std::string> names;
        for (const std::shared_ptr<RoomActor>& actor : Manager().Actors()) {
            // An empty slot shows as "-", so it fails a comparison instead of being dereferenced.
            names.push_back(actor ? actor->GetName() : "-");
        }
        return names;
    }

    Room room;
    std::vector<std::string> log;
};

}  // namespace game::managertest
