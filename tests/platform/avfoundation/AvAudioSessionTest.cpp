/*
 * Checks that audio session events reach observers through the shared notification center. The
 * session posts interruptions with their type in the info map, and the reset of the media services
 * with an empty map. Delivery is a direct call: observers run on the thread that posts, before the
 * posting call returns. Code that observes these events must therefore expect to be called on a
 * thread other than its own.
 */
#include "platform/avfoundation/AvAudioSession.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <string>
#include <thread>
#include <vector>

#include "platform/uikit/NotificationCenter.h"

namespace platform {
namespace {

// The notification center is shared by the whole process, so it is emptied on both sides of a
// test. The observers capture local variables by reference, and one that outlived its test would
// write to variables that no longer exist.
class AvAudioSessionTest : public ::testing::Test {
protected:
    void SetUp() override { NotificationCenter::Default().Reset(); }
    void TearDown() override { NotificationCenter::Default().Reset(); }
};

TEST_F(AvAudioSessionTest, InterruptionsCarryTheirTypeAndTheResetCarriesNothing) {
    NotificationCenter& center = NotificationCenter::Default();
    std::vector<std::int64_t> types;
    std::vector<std::string> names;
    std::vector<std::thread::id> threads;
    center.AddObserver(AvAudioSession::InterruptionNotification,
                       [&](const std::string&, const NotificationCenter::UserInfo& info) {
                           const auto found = info.find(AvAudioSession::InterruptionTypeKey);
                           // The -1 stands for a missing key, which keeps that case apart from a
                           // real type, including the value 0.
                           types.push_back(found == info.end() ? -1 : found->second);
                           threads.push_back(std::this_thread::get_id());
                       });
    center.AddObserver(AvAudioSession::MediaServicesWereResetNotification,
                       [&](const std::string& name, const NotificationCenter::UserInfo& info) {
                           names.push_back(name);
                           EXPECT_TRUE(info.empty());
                       });
    // An observer that reads names only still hears the interruption.
    int plain = 0;
    center.AddObserver(AvAudioSession::InterruptionNotification, [&](const std::string&) { ++plain; });

    AvAudioSession& session = AvAudioSession::SharedInstance();
    // The vectors have no lock. That is enough here because the thread is joined before the next
    // notification is posted, so two observers never run at the same time.
    std::thread other([&] { session.PostInterruption(AvAudioSession::InterruptionType::Began); });
    // The id has to be read before the join, since a joined thread object no longer has one.
    const std::thread::id otherId = other.get_id();
    other.join();
    session.PostInterruption(AvAudioSession::InterruptionType::Ended);
    session.PostMediaServicesWereReset();

    // Began arrives as 1 and Ended as 0. The observer that takes only a name counts both
    // interruptions but not the reset.
    EXPECT_EQ(types, (std::vector<std::int64_t>{1, 0}));
    EXPECT_EQ(plain, 2);
    EXPECT_EQ(names, (std::vector<std::string>{AvAudioSession::MediaServicesWereResetNotification}));
    ASSERT_EQ(threads.size(), 2u);
    EXPECT_EQ(threads[0], otherId) << "delivered on the posting thread";
    EXPECT_EQ(threads[1], std::this_thread::get_id());
}

}  // namespace
}  // namespace platform
