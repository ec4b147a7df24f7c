// Seeds of the regular actor harness: tables written by the content tools' writer, from three empty
// groups to records of the three size classes with weapons, attack slots and their variants.
#include <cstdint>
#include <memory>
#include <vector>

#include "fuzz/seeds/SeedSet.h"
#include "game/data/TemplateB.h"
#include "tools/writers/TemplateBWriter.h"

namespace {

// Builds one actor whose frame rectangles scale with width while both collision boxes keep the
// same size. The caller owns the result.
std::unique_ptr<game::TemplateB> Actor(std::int32_t width, std::int32_t weaponA, std::int32_t weaponB) {
    auto actor = std::make_unique<game::TemplateB>();
    actor->SpriteSheet = 7;
    actor->WeaponIdA = weaponA;
    actor->WeaponIdB = weaponB;
    actor->DisplayAnimation = 2;
    actor->KnockbackEasingFamily = 5;
    actor->KnockbackEasingDirection = 1;
    actor->BodyBox = game::CollisionBox(-8.0f, -8.0f, 16.0f, 16.0f);
    actor->HurtBox = actor->BodyBox;
    // A reference into the actor's own animations, so the writes below change the actor itself.
    game::TemplateBAnimations& slots = *actor->Animations;
    slots.Frames[0] = {{0, 0, width, width}};
    slots.FrameTimes[0] = 0.1f;
    slots.Frames[2] = {{0, width, width, width}, {width, width, width, width}};
    slots.FrameTimes[2] = 0.15f;
    // Slots 10 to 13 get one frame each, side by side in the top row: at width 32 they start at x
    // = 320, 352, 384 and 416.
    for (std::int32_t slot = 10; slot < 14; ++slot) {
        slots.Frames[static_cast<std::size_t>(slot)] = {{slot * width, 0, width, width}};
        slots.FrameTimes[static_cast<std::size_t>(slot)] = 0.05f;
    }
    actor->Sounds[0] = 12;
    actor->Sounds[12] = 13;
    actor->Sounds[13] = 14;
    return actor;
}

}  // namespace

FUZZ_SEEDS(TemplateBFuzz) {
    // The three actors differ in frame size and weapon pair, with -1 in the second, in neither,
    // and in both places. The tables take plain pointers, so these owners have to outlive the
    // calls below.
    const auto small = Actor(32, 0, -1);
    const auto medium = Actor(48, 1, 0);
    const auto large = Actor(64, -1, -1);
    seeds.Add("empty", testsupport::TemplateBWriter::Table({}));
    seeds.Add("three-groups", testsupport::TemplateBWriter::Table({{small.get()}, {medium.get()}, {large.get()}}));
    // The same actor is listed twice, which gives two equal records in a single group.
    seeds.Add("one-group", testsupport::TemplateBWriter::Table({{small.get(), small.get()}}));
}
