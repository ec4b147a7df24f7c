#include <gtest/gtest.h>

#include <cstdint>
#include <vector>

#include "framework/base/Errors.h"
#include "game/services/PlayerProfile.h"
#include "game/world/StatusIcon.h"

namespace game {
namespace {

// The shared profile holds known upgrade counters, health and shield; they are put back afterwards.
class StatusIconTest : public ::testing::Test {
protected:
    void SetUp() override {
        PlayerProfile& p = PlayerProfile::Instance();
        saved_ = {p.StatLevel0, p.StatLevel2, p.StatLevel3, p.StatLevel4, p.StatLevel6,
                  p.Health,     p.MaxHealth,  p.GuardPoints, p.GuardCapacity};
        p.StatLevel0 = 3;
        p.StatLevel2 = 4;
        p.StatLevel3 = 20;
        p.StatLevel4 = 6;
        p.StatLevel6 = 2;
        p.Health = 7;
        p.MaxHealth = 9;
        p.GuardPoints = 2;
        p.GuardCapacity = 12;
    }
    void TearDown() override {
        PlayerProfile& p = PlayerProfile::Instance();
        std::int32_t* fields[] = {&p.StatLevel0, &p.StatLevel2, &p.StatLevel3, &p.StatLevel4, &p.StatLevel6,
                                  &p.Health,     &p.MaxHealth,  &p.GuardPoints, &p.GuardCapacity};
        for (std::size_t i = 0; i < saved_.size(); ++i) {
            *fields[i] = saved_[i];
        }
    }

    std::vector<std::int32_t> saved_;
};

TEST_F(StatusIconTest, ShowsTheNumbersOfItsKind) {
    struct Case {
        std::int32_t kind, value, value2;
    };
    const Case cases[] = {
        {0, 15, -1},   // 5 x the first upgrade counter
        {1, 20, -1},   // 5 x the refill-interval counter
        {2, 100, -1},  // 5 x the attack counter
        {3, 14, -1},   // 7 x the reducing counter
        {4, 30, -1},   // 5 x the shot counter
        {5, 7, 9},     // health of maximum health
        {6, 2, 12},    // shield of maximum shield
        {7, 0, -1},    // no such kind: nothing to show
        {-1, 0, -1},
    };
    for (const Case& c : cases) {
        const StatusIcon icon(c.kind);
        EXPECT_EQ(icon.kind, c.kind);
        EXPECT_EQ(icon.value, c.value) << "kind " << c.kind;
        EXPECT_EQ(icon.value2, c.value2) << "kind " << c.kind;
        EXPECT_EQ(icon.age, 0.0f);
        EXPECT_FALSE(icon.hidden);
    }
}

TEST_F(StatusIconTest, BlinksFromOneAndThreeQuarterSecondsAndExpiresAtTwoAndAHalf) {
    StatusIcon icon(5);
    icon.age = 1.7f;
    struct Step {
        float dt;
        bool hidden, expired;
    };
    // Blinking starts at 1.75 s; each 0.1 s on the blink clock toggles it once.
    const Step steps[] = {
        {0.04f, false, false},  // 1.74: still steady
        {0.02f, false, false},  // 1.76: the blink clock starts at 0.02
        {0.09f, true, false},   // 1.85: 0.11 on the clock: hidden
        {0.05f, true, false},   // 1.90
        {0.05f, false, false},  // 1.95: shown again
        {0.5f, true, false},    // 2.45: one toggle per update however long
        {0.04f, false, false},  // 2.49: the clock still held 0.41
        {0.02f, true, true},    // 2.51: expired
    };
    for (const Step& s : steps) {
        const bool expired = icon.Update(s.dt);
        EXPECT_EQ(icon.hidden, s.hidden) << "at " << icon.age;
        EXPECT_EQ(expired, s.expired) << "at " << icon.age;
    }
}

TEST_F(StatusIconTest, ASixthIconPushesOutTheOldest) {
    StatusIconList list;
    for (std::int32_t kind = 0; kind < 6; ++kind) {
        list.Push(kind);
    }
    ASSERT_EQ(list.Count(), 5);
    for (std::int32_t i = 0; i < 5; ++i) {
        EXPECT_EQ(list.At(i).kind, 5 - i) << "newest first";
    }
    EXPECT_THROW((void)list.At(5), fw::IndexOutOfRangeError);
    EXPECT_THROW((void)list.At(-1), fw::IndexOutOfRangeError);
}

TEST_F(StatusIconTest, ExpiredIconsLeaveTheListOldestFirst) {
    StatusIconList list;
    list.Push(0);
    list.Update(1.0f);
    list.Push(1);
    list.Update(1.0f);
    list.Push(2);
    std::vector<std::int32_t> counts;
    for (std::int32_t i = 0; i < 4; ++i) {
        list.Update(0.5f);
        counts.push_back(list.Count());
    }
    // Ages 2.0, 1.0 and 0: each leaves as it reaches 2.5.
    EXPECT_EQ(counts, (std::vector<std::int32_t>{2, 2, 1, 1}));
    EXPECT_EQ(list.At(0).kind, 2);
    list.Update(1.0f);
    EXPECT_EQ(list.Count(), 0);
    list.Update(1.0f);
    EXPECT_EQ(list.Count(), 0) << "never below 0";
}

}  // namespace
}  // namespace game
