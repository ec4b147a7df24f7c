/*
 * Stands in for an enemy or other target in strike tests and writes down what the player's attack
 * code calls on it. Each hit method passes its attack id through one helper, which accepts an id
 * once per kind of strike, so a test can tell repeated calls from hits that landed. Public fields
 * set the answers of the queries and hold the recorded calls for the test to read.
 */
#pragma once

#include <cstdint>
#include <memory>
#include <span>
#include <vector>

#include "game/data/SightPoint.h"
#include "tools/harness/TestRoomActor.h"

namespace game::playertest {

// A room actor for the player's strikes: struck through its hit circles when it has any, else
// through its hurt box, it records every strike, notice and super-attack call. Each hit operation
// takes an attack id once, as the real actors do.
class StrikeActor : public TestRoomActor {
public:
    explicit StrikeActor(fw::Vec2f at, CollisionBox box = CollisionBox(-4.0f, -4.0f, 8.0f, 8.0f)) {
        position = at;
        hurtBox = box;
    }

    // A hit circle (code 0 strikable, 1 harmful) at a world position, active.
    SightPoint& AddCircle(fw::Vec2f centre, float radius, std::int32_t code = 0, bool primary = true) {
        circles_.push_back(std::make_unique<SightPoint>("circle", 0.0f, 0.0f, radius, code, primary));
        SightPoint& circle = *circles_.back();
        // Equal current and previous positions mean the circle starts without movement between
        // frames.
        circle.WorldPosition = circle.PreviousWorldPosition = centre;
        circle.Active = true;
        pointers_.push_back(&circle);
        return circle;
    }
    // The pointers stay valid when more circles are added, because each circle has its own
    // allocation and only the vectors move.
    std::span<SightPoint* const> GetSightPoints() const override { return pointers_; }

    bool StrikeHit(std::int32_t id, fw::Vec2f) override {
        // Counts refused repeats too: two calls with one id give slashCalls 2 but a single entry
        // in slashes.
        ++slashCalls;
        return Take(slashes, id);
    }
    bool LungeHit(std::int32_t id, fw::Vec2f, fw::Vec2f, float distance, float) override {
        // The distance is stored before the id is checked, so this list can be longer than
        // dashHits.
        lungeDistances.push_back(distance);
        return Take(dashHits, id);
    }
    std::int32_t HeavyHit(std::int32_t id, fw::Vec2f, fw::Vec2f point, float) override {
        aimPoints.push_back(point);
        // A repeated id answers 0 whatever heavyCode is set to.
        return Take(smashes, id) ? heavyCode : 0;
    }
    bool LightHit(std::int32_t id, fw::Vec2f) override { return Take(shockwaves, id); }
    void NotifySmashStart(std::int32_t id, float windUp) override {
        smashNotices.push_back(id);
        // Holds only the latest notice, while the ids are collected.
        noticeWindUp = windUp;
    }
    std::int32_t GetKind() const override { return kind; }
    bool IsShotImmune() const override { return shotImmune; }
    bool IsAutoTargetExempt() const override { return exempt; }
    void OnSuperStart() override { ++superStarts; }
    void TakeSuperHit() override { ++superHits; }
    void QueueSuperFinish(float delay) override { finishDelays.push_back(delay); }

    std::int32_t kind = 0;
    bool shotImmune = false;
    bool exempt = false;
    std::int32_t heavyCode = 1;
    std::int32_t slashCalls = 0;
    std::vector<std::int32_t> slashes;
    std::vector<std::int32_t> dashHits;
    std::vector<std::int32_t> smashes;
    std::vector<std::int32_t> shockwaves;
    std::vector<std::int32_t> smashNotices;
    std::vector<float> lungeDistances;
    std::vector<fw::Vec2f> aimPoints;
    float noticeWindUp = 0.0f;
    std::int32_t superStarts = 0;
    std::int32_t superHits = 0;
    std::vector<float> finishDelays;

private:
    // Each kind of strike has its own list, so one id can land once as a slash and once more as a
    // smash.
    static bool Take(std::vector<std::int32_t>& taken, std::int32_t id) {
        for (const std::int32_t t : taken) {
            if (t == id) {
                return false;
            }
        }
        taken.push_back(id);
        return true;
    }

    std::vector<std::unique_ptr<SightPoint>> circles_;
    std::vector<SightPoint*> pointers_;
};

}  // namespace game::playertest
