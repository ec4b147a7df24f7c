// The message panel's state: opening a numbered message, its answers and what they set off (the
// follow-up messages, the exchange into the plan stock, the ends of a run), and its clocks.
#include <algorithm>
#include <cmath>

#include "game/floors/Floor.h"
#include "game/interface/UiManager.h"
#include "game/services/PlayerProfile.h"

namespace game {

namespace {

// The opening runs in two phases of 0.24 s, which is why OpenSeconds is twice this value. A
// follow-up spends SwitchSeconds twice, once fading the old message out and once fading the new
// one in.
constexpr float PhaseSeconds = 0.24f;
constexpr float OpenSeconds = 0.48f;
constexpr float SwitchSeconds = 0.5f;
constexpr float CloseSeconds = 0.1f;
constexpr std::int32_t ReelMessage = 8;
constexpr std::int32_t ExchangeMessage = 14;
constexpr std::int32_t StockLeftMessage = 15;
constexpr std::int32_t StockFullMessage = 16;
constexpr std::int32_t AgreeSound = 29;
constexpr std::int32_t DeclineSound = 159;
constexpr std::int32_t ItemSound = 143;
constexpr std::int32_t QuestionOpenSound = 160;
constexpr std::int32_t MessageOpenSound = 145;

// The screen that follows a run ended by message 2, 6 or 7; -1 for the others.
std::int32_t RunEndChoice(std::int32_t message) noexcept {
    switch (message) {
        case 2: return 0;
        case 6: return 1;
        case 7: return 2;
        default: return -1;
    }
}

}  // namespace

// Clearing every clock matters because the panel is reused: a fade-out left running would swap the
// new message for a stale MessageNextId. MessageNextId itself can stay, since it is read only when
// a fade-out ends.
void UiManager::OpenMessagePanel(std::int32_t message) {
    Message.MessageId = message;
    Message.MessageOpenTimer = 0.0f;
    MessageCloseTimer = 0.0f;
    Message.MessageOutTimer = 0.0f;
    Message.MessageInTimer = 0.0f;
}

// A panel that is closing still counts as ready here, because the close countdown has its own
// query, IsMessagePanelClosing.
bool UiManager::IsMessagePanelReady() const {
    return Message.MessageOpenTimer >= OpenSeconds && Message.MessageOutTimer <= 0.0f &&
           Message.MessageInTimer <= 0.0f;
}

bool UiManager::IsMessagePanelClosing() const { return MessageCloseTimer > 0.0f; }

bool UiManager::IsMessageFirstPromptHovered() const { return Message.MessageFirstHovered; }

bool UiManager::IsMessageSecondPromptHovered() const { return Message.MessageSecondHovered; }

void UiManager::ExchangeForStock() {
    // Only what the stock has room for leaves the banked amount, so nothing is lost beyond the
    // capacity.
    PlayerProfile& profile = PlayerProfile::Instance();
    // Both amounts are widened to 64 bits before they are added, so the sum cannot overflow.
    const std::int64_t banked = profile.UpgradePoints;
    const std::int64_t pending = profile.UpgradeCurrency;
    if (banked + pending > 0) {
        // With a threshold of 100, a counter of 90, 25 banked and 0 pending, room is 10, moved is
        // 10 and SetUpgradeCurrency receives -10. The floor of 0 also keeps std::clamp's upper
        // bound from falling below its lower one when the counter is past the threshold.
        const std::int64_t room = std::max<std::int64_t>(std::int64_t{profile.PlanThreshold} - profile.PlanCounter, 0);
        const auto moved = static_cast<std::int32_t>(std::clamp<std::int64_t>(banked, 0, room));
        profile.AddPlanProgress(moved);
        profile.SetUpgradeCurrency(static_cast<std::int32_t>(pending - moved));
        StartBanking(false);
    }
    // The counter is read after the exchange, so the follow-up reports the stock as it now stands.
    // It is chosen even when there was nothing to exchange.
    Message.MessageNextId = profile.PlanCounter < profile.PlanThreshold ? StockLeftMessage : StockFullMessage;
}

// Answers true when the message is finished and false when a follow-up is on its way. The clocks
// are not tested here, so a caller that wants answers only from a settled panel has to ask
// IsMessagePanelReady first.
bool UiManager::HandleMessagePanelInput(bool first) {
    const std::int32_t s = Message.MessageId;
    const auto followUp = [this](std::int32_t next) {
        Message.MessageNextId = next;
        Message.MessageOutTimer = SwitchSeconds;
    };
    switch (s) {
        case 1:
            followUp(first ? 2 : 3);
            PlayPanelSound(first ? AgreeSound : DeclineSound);
            break;
        // Either answer leads on to message 5, without a sound.
        case 4: followUp(5); break;
        case 5:
            followUp(first ? 6 : 7);
            PlayPanelSound(AgreeSound);
            break;
        case ExchangeMessage:
            if (first) {
                // The countdown may start before ExchangeForStock picks the follow-up, because
                // MessageNextId is read only when the countdown ends.
                Message.MessageOutTimer = SwitchSeconds;
                PlayPanelSound(AgreeSound);
                ExchangeForStock();
            } else {
                PlayPanelSound(DeclineSound);
                MessageCloseTimer = CloseSeconds;
            }
            break;
        case 8:
        case 9:
        case 10:
        case 11:
        case 12:
        case 13:
            // The collection messages close at once, without the fade.
            PlayPanelSound(ItemSound);
            break;
        case 0:
            if (!first) {
                PlayPanelSound(DeclineSound);
            }
            MessageCloseTimer = CloseSeconds;
            break;
        default:
            // The plain messages, and any number the panel does not know, close.
            MessageCloseTimer = CloseSeconds;
            break;
    }

    // Message 1 accepted leads to 2 and so to choice 0; message 5 leads to 6 or 7, choices 1 and
    // 2. The choice is stored before the transition starts, so it is in place for the game-over
    // screen.
    if (const std::int32_t choice = RunEndChoice(s); choice >= 0) {
        PlayerProfile::Instance().RunChoice = choice;
        PlayPanelSound(AgreeSound);
        Floor::Instance().EnterGameOverWithTransition();
    }
    const bool staysOpen = s == 1 || s == 4 || s == 5 || (s == ExchangeMessage && first);
    return !staysOpen;
}

void UiManager::UpdateMessagePanel(float dt) {
    if (Message.MessageOpenTimer < OpenSeconds) {
        const float before = Message.MessageOpenTimer;
        Message.MessageOpenTimer += dt;
        // Testing the crossing rather than the value plays the sound once per opening, whatever
        // the step: going from 0.2 to 0.3 plays it, and so does a single step from 0 to 0.5.
        if (before < PhaseSeconds && Message.MessageOpenTimer >= PhaseSeconds) {
            const std::int32_t m = Message.MessageId;
            PlayPanelSound(m == 0 || m == 1 || m == 4 || m == ExchangeMessage ? QuestionOpenSound : MessageOpenSound);
        }
    }
    MessageCloseTimer = std::max(MessageCloseTimer - dt, 0.0f);
    // The fade-in is stepped before the fade-out, so a fade-in started below keeps its full 0.5 s
    // instead of losing this step's time.
    Message.MessageInTimer = std::max(Message.MessageInTimer - dt, 0.0f);
    if (Message.MessageOutTimer > 0.0f) {
        Message.MessageOutTimer -= dt;
        // Running out exactly also switches: a step that lands on 0 must not lose the follow-up.
        if (Message.MessageOutTimer <= 0.0f) {
            Message.MessageOutTimer = 0.0f;
            Message.MessageInTimer = SwitchSeconds;
            // MessageOpenTimer is left alone, so a follow-up neither repeats the opening nor plays
            // the opening sound.
            Message.MessageId = Message.MessageNextId;
        }
    }
    if (Message.MessageId == ReelMessage) {
        const float height = static_cast<float>(Message.MessageReelRects[0].Height);
        for (std::size_t k = 0; k < Message.MessageReelOffsets.size(); ++k) {
            float& offset = Message.MessageReelOffsets[k];
            offset = static_cast<float>(static_cast<double>(offset) +
                                        static_cast<double>(dt) * static_cast<double>(Message.MessageReelSpeeds[k]));
            // The offset wraps at the first reel's height, which serves all three: at a height of
            // 100, an offset of 100.5 becomes 0.5. The test keeps fmod from dividing by zero,
            // which would give NaN.
            if (height > 0.0f) {
                offset = std::fmod(offset, height);
            }
        }
    }
}

}  // namespace game
