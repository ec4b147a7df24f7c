/*
 * Fills one regular actor from its binary record, field by field, and stops with an error naming
 * the record at the first value it cannot accept. Read wraps the stream in a FieldReader, whose
 * calls each advance the same stream, so the order of the assignments is the file format: moving,
 * adding or dropping one shifts everything after it. ReadSlots takes the animation frames from
 * that stream into a set of their own, which the actor receives only once the whole record has
 * been read. The other fields are written as they are read, so an error leaves the actor partly
 * filled.
 */
#include <cmath>
#include <string>
#include <utility>

#include "game/core/SpriteAtlasCatalog.h"
#include "game/data/DataFileError.h"
#include "game/data/ListCount.h"
#include "game/data/TemplateB.h"
#include "game/services/SoundManager.h"

namespace game {
namespace {

// Reads the record's fields in file order, naming the record in every error.
class FieldReader {
public:
    // Keeps a reference to the stream, which must outlive this object, but its own copy of the
    // record's name.
    FieldReader(fw::BinaryReader& reader, std::string what) : reader_(reader), what_(std::move(what)) {}

    const std::string& What() const noexcept { return what_; }
    bool Bool() { return reader_.ReadBoolean(); }
    std::int32_t Int() { return reader_.ReadInt32(); }
    std::int16_t Short() { return reader_.ReadInt16(); }
    // Passes NaN and infinity through; Read uses it for values such as chances and health, and
    // Finite for the ones that drive movement and timers.
    float Float() { return reader_.ReadSingle(); }
    // A speed, time or radius: movement steps and timers go on without end on a NaN or an infinity.
    float Finite(const char* name) {
        // The name goes into the message only. Paired fields share one, so an error on "wind-up
        // time" can mean either of the two.
        const float value = reader_.ReadSingle();
        if (!std::isfinite(value)) {
            throw DataFileError(what_ + " gives a non-finite " + name);
        }
        return value;
    }
    fw::Vec2f Vec2() {
        // Separate statements fix X before Y; as arguments of a function call, the two reads could
        // happen in either order.
        const float x = reader_.ReadSingle();
        const float y = reader_.ReadSingle();
        return {x, y};
    }
    // The box's sides give the radius that decides how a move is swept.
    CollisionBox Box(const char* name) {
        const float x = Finite(name);
        const float y = Finite(name);
        const float width = Finite(name);
        const float height = Finite(name);
        return {x, y, width, height};
    }
    // The parameter is the sound's place in the record, used for the message; the value read is
    // what gets checked and returned. Zero passes, and HitWallWhilePushed, for one, plays nothing
    // for it.
    std::int32_t SoundNumber(std::int32_t number) {
        const std::int32_t value = reader_.ReadInt32();
        if (value < 0 || value >= SoundManager::EventCount) {
            throw DataFileError(what_ + " sound " + std::to_string(number) + " names sound " + std::to_string(value) +
                                ", not one of the " + std::to_string(SoundManager::EventCount) + " sounds");
        }
        return value;
    }
    // Lets ReadListCount take its count from the same stream position.
    fw::BinaryReader& Reader() noexcept { return reader_; }

private:
    fw::BinaryReader& reader_;
    std::string what_;
};

// A filled slot is a count, one frame time and four integers per frame, so two frames take the
// count, one float and eight integers.
void ReadSlots(FieldReader& in, TemplateBAnimations& animations) {
    for (std::int32_t slot = 0; slot < TemplateBAnimations::SlotCount; ++slot) {
        const std::string what = in.What() + " animation slot " + std::to_string(slot);
        const std::int32_t count = ReadListCount(in.Reader(), what);
        auto& frames = animations.Frames[static_cast<std::size_t>(slot)];
        frames.clear();
        // An empty slot stores no frame time. Reading one here would take the next slot's count
        // for it, so FrameTimes keeps what the new set came with.
        if (count == 0) {
            continue;
        }
        animations.FrameTimes[static_cast<std::size_t>(slot)] = in.Finite("frame time");
        // One frame at a time: a count the bytes do not back ends in the reader's end-of-data error.
        for (std::int32_t i = 0; i < count; ++i) {
            const std::int32_t x = in.Int();
            const std::int32_t y = in.Int();
            const std::int32_t width = in.Int();
            const std::int32_t height = in.Int();
            frames.emplace_back(x, y, width, height);
        }
    }
}

}  // namespace

// The index does not move the stream, which must already stand at the record; it is kept as
// RecordId and named in errors.
void TemplateB::Read(fw::BinaryReader& reader, std::int32_t index) {
    RecordId = index;
    FieldReader in(reader, "regular actor record " + std::to_string(index));
    InterfaceFlag = in.Bool();
    SpriteSheet = in.Int();
    // SpriteSet is not part of the record and must be set before this call, since it selects the
    // limit for the sheet number.
    const std::int32_t sheets = SpriteAtlasCatalog::SetSizes[SpriteSet];
    if (SpriteSheet < 0 || SpriteSheet >= sheets) {
        throw DataFileError(in.What() + " names sheet " + std::to_string(SpriteSheet) + ", not one of the " +
                            std::to_string(sheets) + " sheets of its set");
    }
    CategoryValue = in.Int();
    WeaponIdA = in.Int();
    WeaponIdB = in.Int();
    // The A and B values are stored side by side. EnterPhaseA and EnterPhaseB later copy one of
    // each pair into WindUp, Interruptible, FiringTime and AttackSpeedFactor.
    WindUpA = in.Finite("wind-up time");
    WindUpB = in.Finite("wind-up time");
    InterruptibleA = in.Bool();
    InterruptibleB = in.Bool();
    FiringTimeA = in.Finite("firing time");
    FiringTimeB = in.Finite("firing time");
    PhasePattern = in.Int();
    PhaseSwitchChance = in.Float();
    FirstPhase = in.Int();
    SecondLife = in.Bool();
    ReviveHoldTime = in.Finite("revive hold time");
    BumpFlag = in.Bool();
    MaxHealth = in.Float();
    StunDamageFactor = in.Float();
    SmallDeathEffect = in.Int();
    AreaEffect = in.Int();
    TriggerRadius = in.Finite("trigger radius");
    DamageRadius = in.Finite("damage radius");
    InterfaceValue = in.Float();
    BehaviourType = in.Int();
    AttackMode = in.Int();
    SpawnAnimation = in.Int();
    IntroAnimation = in.Int();
    LoopSoundAnimation = in.Int();
    DisplayAnimation = in.Int();
    FirstTimerMin = in.Finite("first timer");
    FirstTimerMax = in.Finite("first timer");
    // These two are stored in 16 bits each; reading them as Int would take four bytes too many and
    // misplace all that follows.
    NearDistance = in.Short();
    FarDistance = in.Short();
    MoveSpeed = in.Finite("move speed");
    WanderSpeed = in.Finite("wander speed");
    AttackSpeedFactorA = in.Finite("attack speed factor");
    AttackSpeedFactorB = in.Finite("attack speed factor");
    // Reset replaces this value with a random one between FirstTimerMin and FirstTimerMax.
    StateTimer = in.Finite("state timer");
    StateTimeMin = in.Finite("state time");
    StateTimeMax = in.Finite("state time");
    IdleChance = in.Float();
    MovesInAttackA = in.Bool();
    MovesInAttackB = in.Bool();
    Immovable = in.Bool();
    ChargesPlayer = in.Bool();
    WanderChance = in.Float();
    WanderMargin = in.Int();
    AttackMargin = in.Int();
    WrapAware = in.Bool();
    ArmouredInPhaseA = in.Bool();
    ArmouredInPhaseB = in.Bool();
    AlwaysArmoured = in.Bool();
    BouncesAtEdges = in.Bool();
    Material = in.Int();
    FleesAtHalfHealth = in.Bool();
    HideTimeFactor = in.Finite("hide time factor");
    AttackIntervalMin = in.Finite("attack interval");
    AttackIntervalMax = in.Finite("attack interval");
    MuzzleOffset = in.Vec2();
    KnockbackDuration = in.Finite("knockback duration");
    StrongKnockbackSpeed = in.Finite("knockback speed");
    KnockbackEasingFamily = in.Int();
    KnockbackEasingDirection = in.Int();
    BounceFactor = in.Finite("bounce factor");
    ImpulseFactor = in.Finite("impulse factor");
    AmbientEffect = in.Int();
    AmbientInterval = in.Finite("ambient interval");
    DrawOffset = in.Vec2();
    VulnerableMarkOffset = in.Vec2();
    StunMarkOffset = in.Vec2();
    SlowRadius = in.Finite("slow radius");
    StunTime = in.Finite("stun time");
    GaugeReward = in.Float();
    Reward = in.Int();
    TelegraphEffectA = in.Int();
    TelegraphEffectB = in.Int();
    AimLockTime = in.Finite("aim lock time");
    FixedBurstAim = in.Bool();
    MaxUsesB = in.Int();
    MaxUsesA = in.Int();
    SeparationRadius = in.Finite("separation radius");
    CohesionRadius = in.Finite("cohesion radius");
    FacingMode = in.Int();
    NeedsSight = in.Bool();
    HurrySource = in.Int();
    SummonIntervalMin = in.Finite("summon interval");
    SummonIntervalMax = in.Finite("summon interval");
    // When positive, this fixed interval wins over the range before it in Reset.
    SummonInterval = in.Finite("summon interval");
    SummonKindMin = in.Int();
    SummonKindMax = in.Int();
    SummonsWhileAttacking = in.Bool();
    DamageSummonFraction = in.Float();
    DamageSummonKindMin = in.Int();
    DamageSummonKindMax = in.Int();
    BodyBox = in.Box("body box");
    HurtBox = in.Box("hurt box");

    // Read into a fresh set: the constructor's may already be shared.
    auto animations = std::make_shared<TemplateBAnimations>();
    ReadSlots(in, *animations);
    // Checked here because FrameWidth below is taken from the first frame of slot 0, and front()
    // on an empty list is undefined.
    if (animations->Frames[0].empty()) {
        throw DataFileError(in.What() + " has no frame in animation slot 0, which gives the actor its size");
    }

    // Sound numbers start at 1 and the array at 0, so sound 1 goes to Sounds[0].
    for (std::int32_t number = 1; number <= 12; ++number) {
        Sounds[static_cast<std::size_t>(number - 1)] = in.SoundNumber(number);
    }
    // Stored 14 before 13.
    Sounds[13] = in.SoundNumber(14);
    Sounds[12] = in.SoundNumber(13);
    // Stored in the middle of the sounds, between 13 and 15, so the sounds cannot be read in one
    // loop.
    LoopSoundInterval = in.Finite("loop sound interval");
    for (std::int32_t number = 15; number <= SoundCount; ++number) {
        Sounds[static_cast<std::size_t>(number - 1)] = in.SoundNumber(number);
    }
    DisplayOffsetX = in.Int();
    DisplayOffsetY = in.Int();

    // Handed over last, so a failed read leaves the actor's earlier set in place. The local
    // pointer is null after the move, which is why the next line goes through Animations.
    Animations = std::move(animations);
    FrameWidth = Animations->Frames[0].front().Width;
}

}  // namespace game
