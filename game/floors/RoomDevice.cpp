// The device of a room once the player has taken its choice.
#include "game/floors/Floor.h"
#include "game/floors/Room.h"
#include "game/services/SmallSingletonD.h"
#include "game/world/Player.h"

namespace game {

namespace {

// Both device animations: the closing run, which ends in the finished state 4.
constexpr std::int32_t DeviceClosing = 3;

}  // namespace

void Room::TriggerDeviceSecond() {
    deviceStateA = deviceStateB = DeviceClosing;
    deviceTimerA = deviceTimerB = 0.0f;
    deviceFrameA = deviceFrameB = 0;
    if (Player* player = Floor::Instance().GetPlayer()) {
        player->ClearPortalState();
    }
    SmallSingletonD::Instance().Trigger(2, 1, 0, fw::Vec2f::Zero, nullptr);
    NotifyObjects();
}

}  // namespace game
