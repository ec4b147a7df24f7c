/*
 * Checks the value rules of OwnerRef: construction brings kind and id to one normal form,
 * WithReference returns a changed copy, and equality weighs the referenced actor as well as kind
 * and id. The actor is referred to without being owned, so the last test drops its one owning
 * pointer and looks at what the values still report.
 */
#include <gtest/gtest.h>

#include <cstdint>
#include <memory>

#include "game/world/OwnerRef.h"
#include "tests/support/game/TestRoomActor.h"

namespace {

using game::OwnerRef;

TEST(OwnerRef, NormalisesKindAndId) {
    struct Case {
        std::int32_t kind, id, wantKind, wantId;
    };
    const Case cases[] = {
        {6, -1, 6, -1},  // a timed hazard has no id and keeps its kind
        {6, -7, 6, -7},
        {5, -1, 0, -1},  // any other kind without an id is no owner
        {4, -3, 0, -1},
        {0, 7, 0, -1},   // kind 0 never has an id
        {0, -1, 0, -1},
        {5, 0, 5, 0},
        {4, 12, 4, 12},
        {6, 3, 6, 3},
    };
    for (const Case& c : cases) {
        const OwnerRef value(c.kind, c.id);
        EXPECT_EQ(value.Kind(), c.wantKind) << c.kind << ", " << c.id;
        EXPECT_EQ(value.Id(), c.wantId) << c.kind << ", " << c.id;
        // IsNone goes by kind alone: {6, -1} keeps kind 6 and so is not none, even with id -1.
        EXPECT_EQ(value.IsNone(), c.wantKind == 0);
    }
    EXPECT_EQ(OwnerRef{}, OwnerRef(0, -1));
    EXPECT_FALSE(OwnerRef{}.HasReference());
}

TEST(OwnerRef, WithReferenceCopiesAndKeepsTheValueNormalised) {
    auto actor = std::make_shared<game::TestRoomActor>();
    const OwnerRef base(4, 9);
    const OwnerRef named = base.WithReference(actor);
    EXPECT_EQ(named.Kind(), 4);
    EXPECT_EQ(named.Id(), 9);
    EXPECT_EQ(named.Reference().get(), actor.get());
    EXPECT_FALSE(base.HasReference()) << "the source value is unchanged";
    EXPECT_NE(named, base);

    // (3, -2) becomes (0, -1), yet the result still carries the actor, so a value of kind 0 can
    // hold a reference.
    const OwnerRef none = OwnerRef(3, -2).WithReference(actor);
    EXPECT_EQ(none.Kind(), 0);
    EXPECT_EQ(none.Id(), -1);
    EXPECT_EQ(none.Reference().get(), actor.get()) << "normalising touches kind and id only";
}

TEST(OwnerRef, AnActorThatHasGoneCountsAsNoReference) {
    auto actor = std::make_shared<game::TestRoomActor>();
    const OwnerRef source(2, 5, actor);
    const OwnerRef copy = source;
    EXPECT_TRUE(copy.HasReference());
    EXPECT_EQ(copy, source);

    // This is the only owning pointer; if either value shared ownership, HasReference would stay
    // true.
    actor.reset();
    EXPECT_FALSE(source.HasReference());
    EXPECT_EQ(source.Reference(), nullptr);
    EXPECT_EQ(source, OwnerRef(2, 5)) << "a gone actor compares as none";
    EXPECT_EQ(source.Kind(), 2) << "kind and id outlive the actor";
}

}  // namespace
