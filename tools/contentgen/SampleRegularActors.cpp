#include "tools/contentgen/SampleRegularActors.h"

#include "tools/writers/TemplateBWriter.h"

namespace contentgen {
namespace {

constexpr std::array<std::int32_t, SampleRegularActors::GroupCount> Widths{32, 48, 64};
// Where the records' frames lie on their sheets: from FramesLeft, FramesTop, the groups' bands one
// below the other, each three frame rows tall (the frames and their two flash rows).
constexpr std::int32_t FramesLeft = 64;
constexpr std::int32_t FramesTop = 832;
// Where the display frames lie on the entry sheet: record (g, i) at EntriesLeft + i * EntrySpan,
// EntriesTop + g * EntrySpan.
constexpr std::int32_t EntriesLeft = 1024;
constexpr std::int32_t EntriesTop = 832;
constexpr std::int32_t EntrySpan = 144;

enum Pose : std::int32_t { Idle, Walk, Attack, Hurt, PoseCount };
constexpr std::array<std::int32_t, PoseCount> PoseFrames{2, 3, 2, 1};
// Every slot shows one of the poses: the idle family, walking, turning, surfacing and burrowing,
// the four attack groups of four and the knocked slot.
constexpr std::array<Pose, game::TemplateB::SlotCount> SlotPoses{
    Idle,   Idle,   Walk,   Walk,   Idle,   Idle,   Idle,   Walk,   Walk,   Walk,
    Attack, Attack, Attack, Attack, Attack, Attack, Attack, Attack, Attack, Attack,
    Attack, Attack, Idle,   Idle,   Idle,   Idle,   Hurt,   Hurt,
};

// The poses side by side in the group's band, each a row of frames above its two flash rows.
std::vector<fw::IntRect> PoseRow(std::int32_t group, Pose pose) {
    const std::int32_t size = Widths[static_cast<std::size_t>(group)];
    std::int32_t top = FramesTop;
    for (std::int32_t g = 0; g < group; ++g) {
        top += 3 * Widths[static_cast<std::size_t>(g)];
    }
    std::int32_t left = FramesLeft;
    for (std::int32_t p = 0; p < pose; ++p) {
        left += PoseFrames[static_cast<std::size_t>(p)] * size;
    }
    std::vector<fw::IntRect> frames;
    for (std::int32_t k = 0; k < PoseFrames[static_cast<std::size_t>(pose)]; ++k) {
        frames.emplace_back(left + k * size, top, size, size);
    }
    return frames;
}

struct Behaviour {
    std::int32_t type;
    std::int32_t attackMode;
    bool armed;
};

// Per group, the four records' movement and attack: record 3 crawls (type 7), paces its wall (type 5)
// or burrows (type 3) by group.
Behaviour BehaviourOf(std::int32_t group, std::int32_t index) {
    switch (index) {
    case 0:
        return {0, 1, true};
    case 1:
        return {4, 4, false};
    case 2:
        return {6, 1, true};
    default:
        return {group == 0 ? 7 : (group == 1 ? 5 : 3), group == 2 ? 2 : 3, group != 2};
    }
}

std::unique_ptr<game::TemplateB> Record(std::int32_t group, std::int32_t index, std::int32_t weaponCount,
                                        std::int32_t effectCount) {
    auto r = std::make_unique<game::TemplateB>();
    const std::int32_t size = Widths[static_cast<std::size_t>(group)];
    const auto half = static_cast<float>(size) / 2.0f;
    const Behaviour behaviour = BehaviourOf(group, index);
    const std::int32_t weapon = behaviour.armed && weaponCount > 0 ? 0 : -1;
    const std::int32_t effect = effectCount > 0 ? 0 : -1;

    const std::int32_t look = index % static_cast<std::int32_t>(SampleRegularActors::Sheets.size());
    r->InterfaceFlag = false;
    r->SpriteSheet = SampleRegularActors::Sheets[static_cast<std::size_t>(look)];
    r->CategoryValue = index;
    r->WeaponIdA = weapon;
    r->WeaponIdB = -1;
    r->WindUpA = 0.6f;
    r->WindUpB = 0.6f;
    r->InterruptibleA = true;
    r->FiringTimeA = 0.3f;
    r->FirstPhase = 1;
    r->MaxHealth = 6.0f * static_cast<float>(group + 1) + 2.0f * static_cast<float>(index);
    r->SmallDeathEffect = effect;
    r->AreaEffect = effect;
    r->TriggerRadius = 24.0f;
    r->DamageRadius = 20.0f;
    r->BehaviourType = behaviour.type;
    r->AttackMode = behaviour.attackMode;
    r->SpawnAnimation = 0;
    r->LoopSoundAnimation = 2;
    r->DisplayAnimation = 0;
    r->FirstTimerMin = 0.5f;
    r->FirstTimerMax = 1.0f;
    r->NearDistance = 4;
    r->FarDistance = 12;
    r->MoveSpeed = 40.0f - 5.0f * static_cast<float>(group);
    r->WanderSpeed = 20.0f;
    r->AttackSpeedFactorA = 0.5f;
    r->AttackSpeedFactorB = 0.5f;
    r->IdleChance = 0.3f;
    r->ChargesPlayer = behaviour.type == 5;
    r->WanderChance = 0.2f;
    r->WanderMargin = behaviour.type == 4 ? 2 : 0;
    r->AttackMargin = behaviour.attackMode == 1 ? 1 : 0;
    r->BouncesAtEdges = behaviour.type == 6;
    r->Material = index % 3;
    r->FleesAtHalfHealth = behaviour.type == 3;
    r->AttackIntervalMin = 1.5f;
    r->AttackIntervalMax = 3.5f;
    r->KnockbackDuration = 0.25f;
    r->StrongKnockbackSpeed = 600.0f;
    // Quart, out: the curve the impulses use too.
    r->KnockbackEasingFamily = 9;
    r->KnockbackEasingDirection = 1;
    r->AmbientEffect = -1;
    r->DrawOffset = {half, half};
    r->StunMarkOffset = {0.0f, -half};
    r->VulnerableMarkOffset = {0.0f, -half - 4.0f};
    r->SlowRadius = 64.0f;
    r->GaugeReward = 0.1f * static_cast<float>(group + 1);
    r->Reward = 2 + group + index;
    r->TelegraphEffectA = effect;
    r->TelegraphEffectB = -1;
    r->AimLockTime = 0.2f;
    r->SeparationRadius = behaviour.type == 4 ? 20.0f : 0.0f;
    r->CohesionRadius = behaviour.type == 4 ? 64.0f : 0.0f;
    r->FacingMode = 1;
    r->BodyBox = game::CollisionBox(-half / 2.0f, -half / 2.0f, half, half);
    r->HurtBox = game::CollisionBox(-half * 0.75f, -half * 0.75f, half * 1.5f, half * 1.5f);
    for (std::int32_t slot = 0; slot < game::TemplateB::SlotCount; ++slot) {
        r->Animations->Frames[static_cast<std::size_t>(slot)] = PoseRow(group, SlotPoses[static_cast<std::size_t>(slot)]);
        r->Animations->FrameTimes[static_cast<std::size_t>(slot)] = 0.1f;
    }
    for (std::int32_t n = 1; n <= game::TemplateB::SoundCount; ++n) {
        r->Sounds[static_cast<std::size_t>(n - 1)] = 40 + n;
    }
    r->LoopSoundInterval = 0.3f;
    // The entry list draws the idle frames from the entry sheet, at the record's own place there.
    const fw::IntRect first = r->Animations->Frames[0].front();
    r->DisplayOffsetX = EntriesLeft + look * EntrySpan - first.X;
    r->DisplayOffsetY = EntriesTop + group * EntrySpan - first.Y;
    return r;
}

}  // namespace

SampleRegularActors::Groups SampleRegularActors::Build(std::int32_t weaponCount, std::int32_t effectCount) {
    Groups groups(GroupCount);
    for (std::int32_t g = 0; g < GroupCount; ++g) {
        for (std::int32_t i = 0; i < GroupCounts[static_cast<std::size_t>(g)]; ++i) {
            groups[static_cast<std::size_t>(g)].push_back(Record(g, i, weaponCount, effectCount));
        }
    }
    return groups;
}

std::vector<std::uint8_t> SampleRegularActors::Payload(const Groups& groups) {
    std::vector<std::vector<const game::TemplateB*>> lists;
    for (const auto& group : groups) {
        auto& list = lists.emplace_back();
        for (const auto& record : group) {
            list.push_back(record.get());
        }
    }
    return testsupport::TemplateBWriter::Table(lists);
}

std::vector<fw::IntRect> SampleRegularActors::SheetRects(std::int32_t index) {
    std::vector<fw::IntRect> rects;
    const Groups groups = Build(0, 0);
    for (std::int32_t g = 0; g < GroupCount; ++g) {
        for (const auto& record : groups[static_cast<std::size_t>(g)]) {
            if (record->SpriteSheet == index) {
                // Each pose's frames once, with their two flash rows.
                for (std::int32_t pose = 0; pose < PoseCount; ++pose) {
                    for (const fw::IntRect& frame : PoseRow(g, static_cast<Pose>(pose))) {
                        for (std::int32_t flash = 0; flash < 3; ++flash) {
                            rects.emplace_back(frame.X, frame.Y + flash * frame.Height, frame.Width, frame.Height);
                        }
                    }
                }
            }
            if (index == EntrySheet) {
                for (const fw::IntRect& frame : record->GetDisplayFrames()) {
                    rects.emplace_back(frame.X + record->DisplayOffsetX, frame.Y + record->DisplayOffsetY, frame.Width,
                                       frame.Height);
                }
            }
        }
    }
    return rects;
}

}  // namespace contentgen
