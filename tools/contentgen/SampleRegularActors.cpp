#include "tools/contentgen/SampleRegularActors.h"

#include "tools/writers/TemplateBWriter.h"

namespace contentgen {
namespace {

constexpr std::int32_t WalkSlot = 2;
constexpr std::int32_t DeathSlot = 5;

std::unique_ptr<game::TemplateB> Actor(std::int32_t group, std::int32_t index) {
    auto actor = std::make_unique<game::TemplateB>();
    const std::int32_t size = 16 + 8 * group;
    actor->SpriteSheet = group;
    actor->CategoryValue = index;
    actor->WeaponIdA = group == 0 && index == 0 ? 0 : -1;
    actor->WeaponIdB = -1;
    actor->SmallDeathEffect = -1;
    actor->AreaEffect = -1;
    actor->MaxHealth = 6.0f + 3.0f * static_cast<float>(group);
    actor->BodyBox = game::CollisionBox(-size / 2.0f, -size / 2.0f, static_cast<float>(size), static_cast<float>(size));
    actor->HurtBox = actor->BodyBox;
    game::TemplateBAnimations& slots = *actor->Animations;
    const std::int32_t row = index * size;
    slots.Frames[0] = {{0, row, size, size}};
    slots.FrameTimes[0] = 0.1f;
    slots.Frames[WalkSlot] = {{size, row, size, size}, {2 * size, row, size, size}};
    slots.FrameTimes[WalkSlot] = 0.15f;
    slots.Frames[DeathSlot] = {{3 * size, row, size, size}};
    slots.FrameTimes[DeathSlot] = 0.1f;
    return actor;
}

}  // namespace

SampleRegularActors::Groups SampleRegularActors::Build() {
    Groups groups;
    for (std::size_t g = 0; g < groups.size(); ++g) {
        for (std::int32_t i = 0; i < GroupCounts[g]; ++i) {
            groups[g].push_back(Actor(static_cast<std::int32_t>(g), i));
        }
    }
    return groups;
}

std::vector<std::uint8_t> SampleRegularActors::Payload(const Groups& groups) {
    std::vector<std::vector<const game::TemplateB*>> records(groups.size());
    for (std::size_t g = 0; g < groups.size(); ++g) {
        for (const auto& record : groups[g]) {
            records[g].push_back(record.get());
        }
    }
    return testsupport::TemplateBWriter::Table(records);
}

}  // namespace contentgen
