/*
 * Checks the component collections behind the game loop: an ordered, filtered list that defers
 * changes to the next pass, the host's component collection with its add and remove events, and
 * the event raiser. Probe components append their names to a shared log, so the order of one pass
 * can be compared as a list of strings. Adding, disabling or reordering in the middle of a pass
 * must leave that pass as it was and show in the following one. Two tests arm the allocation
 * counter after a warm-up to prove that steady passes and steady host ticks take no heap memory.
 */
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "AllocationCounter.h"
#include "framework/base/Errors.h"
#include "framework/host/EventRaiser.h"
#include "framework/host/GameComponentBase.h"
#include "framework/host/HostComponentList.h"
#include "framework/host/OrderedFilterList.h"
#include "tests/support/host/HostFixture.h"
#include "tests/support/host/RecordingGame.h"

namespace fw {
namespace {

// A component that writes its name into a shared log when updated, and can act during its update.
class Probe : public GameComponentBase {
public:
    Probe(GameHost& game, std::vector<std::string>& log, std::string name, std::int32_t order = 0)
        : GameComponentBase(game), log_(&log), name_(std::move(name)) {
        SetUpdateOrder(order);
    }
    void Update(const FrameTime&) override {
        log_->push_back(name_);
        if (onUpdate) {
            onUpdate();
        }
    }
    // Runs after the name is logged, which lets a test change the list while it is being visited.
    std::function<void()> onUpdate;

private:
    std::vector<std::string>* log_;
    std::string name_;
};

using List = OrderedFilterList<UpdatableComponent>;

// Builds a list that keeps enabled items and sorts by update order. The watch helper takes a
// pointer to an event accessor and returns a function that subscribes the list's handler to that
// event on a given item, dropping the event arguments because the list only needs to know that
// something changed.
std::unique_ptr<List> MakeList() {
    auto watch = [](HostEvent<>& (UpdatableComponent::*event)()) {
        return [event](UpdatableComponent& item, List::Handler handler) {
            return (item.*event)().Subscribe([handler = std::move(handler)](const void*, const EventArgs&) { handler(); });
        };
    };
    return std::make_unique<List>(
        [](const UpdatableComponent& c) { return c.Enabled(); }, watch(&UpdatableComponent::EnabledChanged),
        [](const UpdatableComponent& a, const UpdatableComponent& b) {
            // A three-way result from comparisons rather than a subtraction, which could overflow
            // for orders far apart.
            return a.UpdateOrder() < b.UpdateOrder() ? -1 : (a.UpdateOrder() > b.UpdateOrder() ? 1 : 0);
        },
        watch(&UpdatableComponent::UpdateOrderChanged));
}

class ComponentLists : public testsupport::HostFixture {
protected:
    void SetUp() override {
        HostFixture::SetUp();
        game = std::make_unique<testsupport::RecordingGame>(trace, clock, false);
        list = MakeList();
    }
    void TearDown() override {
        // The list and the subscriptions it holds go before the game that its probes were built
        // with.
        list.reset();
        game.reset();
        HostFixture::TearDown();
    }

    std::shared_ptr<Probe> Make(const std::string& name, std::int32_t order = 0) {
        return std::make_shared<Probe>(*game, log, name, order);
    }

    // Runs one visit over the list and returns the names in call order. The log is cleared first,
    // so the result covers this pass alone.
    std::vector<std::string> Pass() {
        log.clear();
        FrameTime time;
        list->VisitFiltered<FrameTime>([](UpdatableComponent& c, FrameTime& t) { c.Update(t); }, time);
        return log;
    }

    std::vector<std::string> log;
    std::unique_ptr<testsupport::RecordingGame> game;
    std::unique_ptr<List> list;
};

using Names = std::vector<std::string>;

TEST_F(ComponentLists, EqualOrdersKeepInsertionOrder) {
    auto a = Make("a", 1);
    auto b = Make("b", 1);
    auto early = Make("early", 0);
    list->Add(a);
    list->Add(b);
    list->Add(early);
    EXPECT_EQ(Pass(), (Names{"early", "a", "b"}));
    // A late arrival with order 1 goes behind a and b, which share that order, rather than in
    // front of them.
    auto c = Make("c", 1);
    list->Add(c);
    EXPECT_EQ(Pass(), (Names{"early", "a", "b", "c"}));
}

TEST_F(ComponentLists, OrderChangeDuringAPassAppliesFromTheNextAfterEqualKeys) {
    auto a = Make("a", 0);
    auto b = Make("b", 1);
    auto c = Make("c", 2);
    list->Add(a);
    list->Add(b);
    list->Add(c);
    Pass();
    // The order of a moves from 0 to 2 while the pass is running, so that pass still gives a, b,
    // c. In the next one a ties with c at 2 and is placed after it, giving b, c, a.
    a->onUpdate = [&] { a->SetUpdateOrder(2); };
    EXPECT_EQ(Pass(), (Names{"a", "b", "c"}));
    a->onUpdate = nullptr;
    EXPECT_EQ(Pass(), (Names{"b", "c", "a"}));
    EXPECT_EQ(list->Count(), 3);
}

TEST_F(ComponentLists, DisablingDuringAPassStillRunsALaterItemThisTime) {
    auto a = Make("a", 0);
    auto b = Make("b", 1);
    list->Add(a);
    list->Add(b);
    Pass();
    // Disabling b before its turn does not take it out of the pass in progress; it is missing from
    // the next one. Enabling it again brings it back at its old place.
    a->onUpdate = [&] { b->SetEnabled(false); };
    EXPECT_EQ(Pass(), (Names{"a", "b"}));
    EXPECT_EQ(Pass(), (Names{"a"}));
    b->SetEnabled(true);
    EXPECT_EQ(Pass(), (Names{"a", "b"}));
}

TEST_F(ComponentLists, AdditionDuringAPassIsFirstCalledOnTheNext) {
    auto a = Make("a", 0);
    // With order -5 this item sorts ahead of a, yet it must wait for the next pass when it is
    // added during one.
    auto late = Make("late", -5);
    list->Add(a);
    a->onUpdate = [&] {
        if (!list->Contains(late)) {
            list->Add(late);
        }
    };
    EXPECT_EQ(Pass(), (Names{"a"}));
    a->onUpdate = nullptr;
    EXPECT_EQ(Pass(), (Names{"late", "a"}));
}

TEST_F(ComponentLists, AddThenRemoveBeforeAPassNeverSubscribes) {
    auto a = Make("a");
    list->Add(a);
    // An added item is pending until a pass applies it, so Count and Contains do not see it yet.
    // Remove still finds the pending entry and returns true, and a second Remove has nothing left
    // to cancel.
    EXPECT_EQ(list->Count(), 0);
    EXPECT_FALSE(list->Contains(a));
    EXPECT_TRUE(list->Remove(a));
    EXPECT_TRUE(Pass().empty());
    EXPECT_TRUE(a->EnabledChanged().Empty());
    EXPECT_TRUE(a->UpdateOrderChanged().Empty());
    EXPECT_FALSE(list->Remove(a));
}

TEST_F(ComponentLists, RemovalUnsubscribesAndTakesEffectAtTheNextPass) {
    auto a = Make("a", 0);
    auto b = Make("b", 1);
    list->Add(a);
    list->Add(b);
    Pass();
    EXPECT_FALSE(a->EnabledChanged().Empty());
    // Removal drops both subscriptions at once, but the item itself stays in Count until the next
    // pass. A second Remove fails even though the count is still 2, since the item is already
    // marked to go.
    EXPECT_TRUE(list->Remove(a));
    EXPECT_TRUE(a->EnabledChanged().Empty());
    EXPECT_TRUE(a->UpdateOrderChanged().Empty());
    EXPECT_EQ(list->Count(), 2);
    EXPECT_FALSE(list->Remove(a));
    EXPECT_EQ(Pass(), (Names{"b"}));
    EXPECT_EQ(list->Count(), 1);
    // Clear also unsubscribes immediately, without waiting for a pass.
    list->Clear();
    EXPECT_TRUE(b->EnabledChanged().Empty());
    EXPECT_TRUE(Pass().empty());
}

TEST_F(ComponentLists, SettingTheCurrentValueCausesNoRebuild) {
    auto a = Make("a", 3);
    list->Add(a);
    Pass();
    // Writing back the value already held must not mark the list as dirty; a real change from 3 to
    // 4 must.
    a->SetUpdateOrder(3);
    a->SetEnabled(true);
    EXPECT_FALSE(list->NeedsRebuild());
    a->SetUpdateOrder(4);
    EXPECT_TRUE(list->NeedsRebuild());
}

TEST_F(ComponentLists, SteadyPassesDoNotAllocate) {
    std::vector<std::shared_ptr<Probe>> probes;
    for (int i = 0; i < 8; ++i) {
        // The orders run 0, 1, 2, 0, 1, 2, 0, 1, so the list has both distinct and equal keys to
        // sort.
        probes.push_back(Make("p", i % 3));
        list->Add(probes.back());
    }
    // The first pass applies the eight additions and may allocate, so it happens before counting
    // starts.
    Pass();
    // Each pass logs 8 names and clear keeps the capacity, so the log cannot grow while the
    // counter is armed.
    log.reserve(64);
    FrameTime time;
    testsupport::AllocationCounter::Arm();
    // A known heap allocation proves that the replaced operator new is in effect; without it, a
    // zero below could mean only that nothing was being counted.
    auto witness = std::make_shared<int>(1);
    ASSERT_GE(testsupport::AllocationCounter::Disarm(), 1u) << "the counter must see allocations";
    testsupport::AllocationCounter::Arm();
    for (int i = 0; i < 5; ++i) {
        log.clear();
        list->VisitFiltered<FrameTime>([](UpdatableComponent& c, FrameTime& t) { c.Update(t); }, time);
    }
    EXPECT_EQ(testsupport::AllocationCounter::Disarm(), 0u);
}

// A host with nothing added but the clock, so the ticks measured are those of GameHost itself and
// not of a recording test game.
class LeanGame : public GameHost {
public:
    explicit LeanGame(HostClock& clock) { SetClock(clock); }
};

TEST_F(ComponentLists, SteadyHostTicksDoNotAllocate) {
    testsupport::TestPlatform::Install(trace, false);
    LeanGame lean(clock);
    testsupport::TestPlatform::Last()->quiet = true;
    std::vector<std::string> sink;
    // The ten ticks write 52 names in all, well under this reserve, so the sink does not
    // reallocate while counting.
    sink.reserve(1024);
    for (int i = 0; i < 4; ++i) {
        lean.Components().Add(std::make_shared<Probe>(lean, sink, "p", i));
    }
    lean.Run();
    // One tick before arming lets first-time work in the loop happen outside the measured stretch.
    clock.Advance(GameHost::DefaultTargetElapsedTime);
    lean.Tick();
    sink.clear();
    testsupport::AllocationCounter::Arm();
    for (int i = 0; i < 10; ++i) {
        // Tick 5 advances the clock by four intervals instead of one and makes the host catch up.
        // That gives 9 + 4 = 13 updates over ten ticks, and with four components 52 log entries.
        clock.Advance(GameHost::DefaultTargetElapsedTime + (i == 5 ? 3 * GameHost::DefaultTargetElapsedTime : 0));
        lean.Tick();
    }
    EXPECT_EQ(testsupport::AllocationCounter::Disarm(), 0u);
    EXPECT_EQ(sink.size(), 4u * 13u);
}

TEST(HostComponentListTest, EventsAndChecks) {
    HostComponentList components;
    std::vector<std::string> events;
    auto added = components.ComponentAdded().Subscribe([&](const void* sender, const ComponentEventArgs& args) {
        EXPECT_EQ(sender, &components);
        events.push_back("+" + std::to_string(reinterpret_cast<std::uintptr_t>(args.Component().get()) != 0));
    });
    std::vector<const InitializableComponent*> removed;
    auto removedSub = components.ComponentRemoved().Subscribe(
        [&](const void*, const ComponentEventArgs& args) { removed.push_back(args.Component().get()); });

    struct Plain : InitializableComponent {
        void Initialize() override {}
    };
    auto a = std::make_shared<Plain>();
    auto b = std::make_shared<Plain>();
    auto c = std::make_shared<Plain>();
    components.Add(a);
    components.Add(c);
    // Inserting between a and c gives the order a, b, c, which the removal check at the end relies
    // on.
    components.Insert(1, b);
    EXPECT_EQ(events.size(), 3u);
    EXPECT_EQ(components.IndexOf(b), 1);
    // A duplicate is refused before any event is raised, so both the count and the number of
    // recorded events stay at 3.
    EXPECT_THROW(components.Add(a), ArgumentError);
    EXPECT_EQ(components.Count(), 3);
    EXPECT_EQ(events.size(), 3u);
    EXPECT_THROW(components.Set(0, b), NotSupportedError);
    EXPECT_THROW(components.Insert(5, std::make_shared<Plain>()), ArgumentOutOfRangeError);
    // Index 3 is one past the last of three items.
    EXPECT_THROW(components.RemoveAt(3), ArgumentOutOfRangeError);
    EXPECT_THROW(components.At(-1), ArgumentOutOfRangeError);
    EXPECT_FALSE(components.Remove(std::make_shared<Plain>()));
    EXPECT_TRUE(removed.empty());

    // Two slots cannot hold three items, so the copy must be refused.
    std::vector<HostComponentList::Item> copy(2);
    EXPECT_THROW(components.CopyTo(copy, 0), ArgumentError);

    // Every removal is reported in index order before the collection empties.
    std::vector<std::int32_t> countsSeen;
    // Records the size seen from inside each removal event; three readings of 3 show that no item
    // has left while the events are being raised.
    auto counting = components.ComponentRemoved().Subscribe(
        [&](const void*, const ComponentEventArgs&) { countsSeen.push_back(components.Count()); });
    components.Clear();
    EXPECT_EQ(removed, (std::vector<const InitializableComponent*>{a.get(), b.get(), c.get()}));
    EXPECT_EQ(countsSeen, (std::vector<std::int32_t>{3, 3, 3}));
    EXPECT_EQ(components.Count(), 0);
}

TEST(EventRaiserTest, RaisesOnlyWhenHandled) {
    HostEvent<> event;
    // Raising an event without handlers, even with a null sender, must simply do nothing.
    EventRaiser::Raise(nullptr, event);
    int calls = 0;
    const int sender = 0;
    auto token = event.Subscribe([&](const void* s, const EventArgs&) {
        EXPECT_EQ(s, &sender);
        ++calls;
    });
    EventRaiser::Raise(&sender, event);
    EXPECT_EQ(calls, 1);
}

}  // namespace
}  // namespace fw
