/*
 * Keeps live effects in fixed rings of reused slots, steps them and draws them. The spawn methods
 * take a slot from Next and initialise it from the database record of the type; Update removes
 * finished effects and starts what follows them; Draw turns the rest into quads without changing
 * them. Only start_ and count_ say which slots are live. A reference returned by a spawn names a
 * slot, which a later spawn or Update may give to another effect.
 */
#include "game/world/EffectPool.h"

#include <cmath>
#include <utility>

#include "framework/graphics/QuadBatch.h"
#include "game/core/SpriteAtlasCatalog.h"
#include "game/data/EffectDatabase.h"
#include "game/services/SoundManager.h"

namespace game {
namespace {

constexpr std::int32_t EffectAtlasSet = 3;

// One player serves all pools. As a local static it is built on first use, and while it is empty
// PlaySound falls back to SoundManager.
EffectPool::SoundPlayer& CurrentSoundPlayer() {
    static EffectPool::SoundPlayer player;
    return player;
}

void PlaySound(std::int32_t sound) {
    if (const EffectPool::SoundPlayer& player = CurrentSoundPlayer()) {
        player(sound);
    } else {
        SoundManager::Instance().Play(sound);
    }
}

}  // namespace

// slots_ is bound through storage_, so storage_ must stay declared before it.
EffectPool::EffectPool() : storage_(std::make_unique<std::array<Effect, Capacity>>()), slots_(*storage_) {}

void EffectPool::SetSoundPlayer(SoundPlayer player) {
    CurrentSoundPlayer() = std::move(player);
}

Effect& EffectPool::Next(std::int32_t type) {
    // Looked up first, so a bad type leaves the ring untouched.
    (void)EffectDatabase::Instance().Get(type);
    // With start_ 0 and count_ 350 the index is 350 % 350 = 0, the oldest slot; the lines below
    // then move start_ to 1 and hold count_ at 350. The slot keeps its former contents until the
    // caller initialises it.
    Effect& effect = slots_[static_cast<std::size_t>((start_ + count_) % Capacity)];
    ++count_;
    if (count_ > Capacity) {
        start_ = (start_ + 1) % Capacity;
        count_ = Capacity;
    }
    return effect;
}

Effect& EffectPool::Spawn(std::int32_t type, fw::Vec2f position, float angle, float duration, std::int32_t flip,
                          bool tinted, std::int32_t radiusOverride) {
    Effect& effect = Next(type);
    // Init takes duration before angle, the reverse of this method's parameters; both are floats,
    // so a mix-up would compile unnoticed.
    effect.Init(tinted, flip, EffectDatabase::Instance().Get(type), radiusOverride, position, {}, duration, angle);
    return effect;
}

Effect& EffectPool::SpawnDirect(std::int32_t type, fw::Vec2f position, fw::Vec2f direction, float angle,
                                float duration, bool tinted, std::int32_t flip) {
    Effect& effect = Next(type);
    effect.Init(tinted, flip, EffectDatabase::Instance().Get(type), 0, position, direction, duration, angle);
    return effect;
}

Effect& EffectPool::SpawnAttached(std::int32_t type, std::weak_ptr<const RoomActor> anchor, fw::Vec2f position,
                                  float angle, float duration, std::int32_t flip) {
    Effect& effect = Next(type);
    effect.InitAttached(std::move(anchor), flip, EffectDatabase::Instance().Get(type), position, {}, duration, angle);
    return effect;
}

Effect& EffectPool::SpawnFollowing(std::int32_t type, std::weak_ptr<const fw::Vec2f> point, fw::Vec2f position,
                                   float angle, float duration, std::int32_t flip) {
    Effect& effect = Next(type);
    effect.InitFollowing(std::move(point), flip, EffectDatabase::Instance().Get(type), position, duration, angle);
    return effect;
}

void EffectPool::Update(float dt, Room* room) {
    // Only the effects active when the pass began are updated: a follow-up spawned now waits for the
    // next pass, so a chain of follow-ups that finish at once cannot keep one pass going for ever.
    std::int32_t pending = count_;
    std::int32_t i = start_;
    while (pending > 0) {
        --pending;
        Effect& effect = slots_[static_cast<std::size_t>(i % Capacity)];
        if (!effect.Update(dt, room)) {
            ++i;
            continue;
        }
        // Both are read before the swap, because the reference names the slot and shows another
        // effect afterwards.
        const Effect* definition = effect.definition;
        const fw::Vec2f position = effect.position;
        // The finished effect takes the oldest slot, which then leaves the ring; the oldest moves to
        // this slot and, having been updated already (or being this effect), is not updated again.
        // It leaves before its follow-up comes, so a full ring never overwrites a live effect for it.
        std::swap(effect, slots_[static_cast<std::size_t>(start_)]);
        // With A, B, C from slot 0 and B finished, the swap gives B, A, C and start_ becomes 1: A
        // and C stay active, and i moves on to C.
        start_ = (start_ + 1) % Capacity;
        --count_;
        // Record 0 is a valid follow-up, so a negative value means none; for the sound, 0 means
        // none.
        if (definition->followUpEffect >= 0) {
            Spawn(definition->followUpEffect, position, 0.0f, 0.0f, 0, false, 0);
        }
        if (definition->followUpSound != 0) {
            PlaySound(definition->followUpSound);
        }
        ++i;
    }
}

void EffectPool::Draw(fw::QuadBatch& batch, fw::Vec2f offset) const {
    const SpriteAtlasCatalog& atlas = SpriteAtlasCatalog::Instance();
    for (std::int32_t n = 0; n < count_; ++n) {
        const Effect& effect = At(n);
        if (effect.startDelay > 0.0f) {
            continue;
        }
        const Effect& definition = *effect.definition;
        const std::shared_ptr<fw::Texture2DObject> texture = atlas.GetTexture(definition.textureIndex, EffectAtlasSet);
        if (!texture) {
            continue;
        }
        const fw::Vec2f p = effect.DrawPosition();
        const float elapsed = effect.lifetime - effect.lifeLeft;
        fw::PackedColor colour = effect.tinted ? tint : fw::PackedColor::FromRgbaBytes(255, 255, 255, 255);
        // With fadeOut 0.5 and lifeLeft 0.25 the colour is halved, and a fade-in still running
        // multiplies on top. The tests against zero keep an unused fade from dividing by zero.
        if (definition.fadeOut > 0.0f && effect.lifeLeft / definition.fadeOut < 1.0f) {
            colour = colour * (effect.lifeLeft / definition.fadeOut);
        }
        if (definition.fadeIn > 0.0f && elapsed < definition.fadeIn) {
            colour = colour * (elapsed / definition.fadeIn);
        }
        fw::IntRect source = effect.CurrentFrame();
        float s = effect.scale;
        // The override replaces the effect's scale so that the frame spans the diameter: radius 40
        // on a frame 32 wide gives 80 / 32 = 2.5. It holds for frames 0 and 1 only, and shrinking
        // and growing still apply to it.
        if (effect.radiusOverride >= 1 && effect.frame <= 1 && source.Width != 0) {
            s = 2.0f * static_cast<float>(effect.radiusOverride) / static_cast<float>(source.Width);
        }
        if (definition.shrinkOut > 0.0f && effect.lifeLeft / definition.shrinkOut < 1.0f) {
            s *= effect.lifeLeft / definition.shrinkOut;
        }
        if (definition.growIn > 0.0f && elapsed < definition.growIn) {
            s *= elapsed / definition.growIn;
        }
        fw::Vec2f origin{definition.originX, definition.originY};
        // Cutting 5 from the left of a frame 32 wide with originX 16 leaves width 27 and origin
        // 11, so the visible part stays in place. A right cut needs only the smaller width.
        if (effect.clipLeft > 0) {
            source.X += effect.clipLeft;
            source.Width -= effect.clipLeft;
            origin.X -= static_cast<float>(effect.clipLeft);
        }
        if (effect.clipRight >= 1) {
            source.Width -= effect.clipRight;
        }
        batch.DrawAtPositionUniformScale(texture, {std::trunc(offset.X + p.X), std::trunc(offset.Y + p.Y)}, source,
                                         colour, effect.rotation, origin, s, effect.flip, 0.0f);
    }
}

EffectsManager& EffectsManager::Instance() {
    static EffectsManager instance;
    return instance;
}

void EffectsManager::ClearAll() noexcept {
    for (EffectPool& layer : layers) {
        // Only the count is reset; start_ and the slots' contents stay until later spawns
        // overwrite them.
        layer.Clear();
    }
}

}  // namespace game
