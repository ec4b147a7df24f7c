/*
 * Runs a scripted guide as one numbered state machine whose moves only go forward until it is
 * reset. Update animates the topic panel, the overlay and the glyph highlight, then applies the
 * rule of the current state, which may wait for time to pass or for the dialogue box to close.
 * Other steps come from outside through OnEvent, AdvanceOnTrigger, OnFinalTrigger and the
 * AdvanceStep methods, which move the guide only from the states they accept. They all share
 * state_ and stateTimer_, and a topic panel that finishes opening or closing restarts that timer,
 * so a timed wait then counts from the end of the animation.
 */
#include "game/menus/GuidePresenter.h"

#include <limits>
#include <memory>

#include "game/core/ContentNames.h"
#include "game/core/ScreenTransition.h"
#include "game/floors/Floor.h"
#include "game/menus/DialogueBox.h"
#include "game/services/InputBindings.h"
#include "game/services/PlayerProfile.h"
#include "game/services/SoundManager.h"

namespace game {

namespace {

std::unique_ptr<GuidePresenter>& Slot() {
    static std::unique_ptr<GuidePresenter> guide;
    return guide;
}

constexpr float PanelSeconds = 0.3f;
constexpr float HighlightPause = 1.0f;
constexpr float HighlightLit = 0.15f;
constexpr float HighlightApart = 0.5f;
constexpr float PulseSeconds = 0.08f;
constexpr float IntroFrameSeconds = 0.08f;
constexpr float HandEndSeconds = 1.0f;
constexpr float HandSeconds = 0.06f;
constexpr std::int32_t OpeningSound = 89;
constexpr std::int32_t GaugeLessonSound = 219;
// The topic whose two glyphs light together.
constexpr std::int32_t PairTopic = 1;

}  // namespace

GuidePresenter& GuidePresenter::Instance() {
    std::unique_ptr<GuidePresenter>& guide = Slot();
    if (!guide) {
        guide = std::make_unique<GuidePresenter>();
    }
    return *guide;
}

// Replaces the object, so a reference obtained from Instance before this call must not be used
// afterwards. The state is set directly: the line, sound or panel that normally goes with entering
// it is not started.
void GuidePresenter::ResetForTests(std::int32_t state) {
    Slot() = std::make_unique<GuidePresenter>();
    Slot()->state_ = state;
}

GuidePresenter::GuidePresenter() : joinMark_(513, 545, 5, 5) {
    topicPanels_ = {fw::IntRect(384, 484, 60, 120), fw::IntRect(256, 484, 60, 120), fw::IntRect(320, 484, 60, 88),
                    fw::IntRect(64, 484, 60, 120),  fw::IntRect(192, 484, 60, 136), fw::IntRect(0, 484, 60, 168),
                    fw::IntRect(128, 484, 60, 136), fw::IntRect(448, 484, 60, 88),  fw::IntRect(518, 486, 17, 52)};
    const auto& fifth = ContentNames::GuideTopicFiveActions;
    // Indexed by topic, in step with topicPoints_ below: each action has its point at the same
    // position. Topic 3 has none, so its panel opens without a highlight.
    topicActions_ = {std::vector<std::int32_t>{24, 24},
                     {21, 24},
                     {25},
                     {},
                     {27},
                     {fifth.begin(), fifth.end()},
                     {26},
                     {28}};
    topicPoints_ = {std::vector<fw::IntPoint2>{{19, 93}, {19, 65}},
                    {{15, 28}, {44, 28}},
                    {{16, 23}},
                    {},
                    {{39, 115}},
                    {{19, 139}, {19, 102}, {19, 70}},
                    {{17, 35}},
                    {{42, 64}}};
    for (std::int32_t i = 0; i < 4; ++i) {
        pulseFrames_[static_cast<std::size_t>(i)] = fw::IntRect(128 + 16 * i, 624, 16, 16);
    }
    for (std::int32_t i = 0; i < IntroFrameCount; ++i) {
        // The frames lie 25 to a row, each 80 by 240: frame 27 is the third in the second row, at
        // x 160 and y 992.
        introFrames_[static_cast<std::size_t>(i)] = fw::IntRect(80 * (i % 25), 752 + 240 * (i / 25), 80, 240);
    }
    for (std::int32_t i = 0; i < HandFrameCount; ++i) {
        handFrames_[static_cast<std::size_t>(i)] = fw::IntRect(635 + 40 * i, 488, 40, 75);
    }
    Reset();
}

void GuidePresenter::Reset() {
    state_ = 0;
    stateTimer_ = 0.0f;
    topic_ = NoTopic;
    panelPhase_ = Hidden;
    pulseFrame_ = 0;
    pulseTimer_ = 0.0f;
    highlightTimer_ = 0.0f;
    highlightStep_ = -1;
    panelTimer_ = 0.0f;
    overlayPhase_ = Hidden;
    overlayTimer_ = 0.0f;
    awaitingAction_ = false;
    eventArmed_ = false;
    introFrame_ = 0;
    introTimer_ = 0.0f;
    handFrame_ = 0;
    handTimer_ = 0.0f;
}

// A sound player that has been set takes the place of SoundManager for the sounds started here.
void GuidePresenter::Play(std::int32_t sound) const {
    if (soundPlayer_) {
        soundPlayer_(sound);
    } else {
        SoundManager::Instance().Play(sound);
    }
}

// Returns a reference even for a topic out of range, which is why the empty list is static.
const std::vector<std::int32_t>& GuidePresenter::TopicActions(std::int32_t topic) const noexcept {
    static const std::vector<std::int32_t> none;
    if (topic < 0 || topic >= TopicCount) {
        return none;
    }
    return topicActions_[static_cast<std::size_t>(topic)];
}

bool GuidePresenter::IsActive() const { return PlayerProfile::Instance().GameMode == GuideMode; }

bool GuidePresenter::IsFinished() const {
    if (state_ > 31) {
        return true;
    }
    const DialogueBox& box = DialogueBox::Instance();
    return state_ == 31 && !box.IsIdle() && box.GetLineId() == 30 && box.GetPage() > 0;
}

bool GuidePresenter::AllowsActorActions() const noexcept {
    switch (state_) {
        case 10: case 11: case 13: case 15: case 19: case 20: case 22: case 23: case 25: return false;
        default: return true;
    }
}

// The overlay has its own phase and timer, so it can be open together with a topic panel and
// leaves topic_ alone. A topic shown while another is open or closing replaces it at once and
// opens from the start.
void GuidePresenter::ShowTopic(std::int32_t topic) {
    if (topic == OverlayTopic) {
        overlayPhase_ = Opening;
        overlayTimer_ = 0.0f;
        return;
    }
    topic_ = topic;
    panelPhase_ = Opening;
    panelTimer_ = 0.0f;
    highlightTimer_ = 0.0f;
    highlightStep_ = -1;
}

// topic_ keeps its value while the panel closes; UpdatePanel clears it when the panel is hidden.
void GuidePresenter::CloseTopicPanel() {
    panelPhase_ = Closing;
    panelTimer_ = 0.0f;
}

void GuidePresenter::CloseOverlay() {
    overlayPhase_ = Closing;
    overlayTimer_ = 0.0f;
}

void GuidePresenter::MoveTo(std::int32_t state) {
    state_ = state;
    stateTimer_ = 0.0f;
}

// The order matters: the panel may zero stateTimer_ before dt is added, and the state rule runs
// last so that it sees this frame's timers.
void GuidePresenter::Update(float dt) {
    UpdatePanel(dt);
    UpdateOverlay(dt);
    UpdateHighlight(dt);
    pulseTimer_ += dt;
    if (pulseTimer_ >= PulseSeconds) {
        pulseTimer_ -= PulseSeconds;
        pulseFrame_ = (pulseFrame_ + 1) % 4;
    }
    stateTimer_ += dt;
    if (state_ == 1) {
        UpdateIntro(dt);
    } else if (state_ >= 14 && state_ <= 16) {
        UpdateHand(dt);
    }
    RunStateRule();
}

void GuidePresenter::UpdatePanel(float dt) {
    if (panelPhase_ == Opening) {
        panelTimer_ += dt;
        if (panelTimer_ >= PanelSeconds) {
            panelPhase_ = Shown;
            // Delays the rule of the current state. State 10 starts with the panel closing, so its
            // 1 second wait begins after the 0.3 seconds of closing, about 1.3 seconds in total.
            stateTimer_ = 0.0f;
        }
    } else if (panelPhase_ == Closing) {
        panelTimer_ += dt;
        if (panelTimer_ >= PanelSeconds) {
            panelPhase_ = Hidden;
            topic_ = NoTopic;
            stateTimer_ = 0.0f;
        }
    } else {
        panelTimer_ = 0.0f;
    }
}

void GuidePresenter::UpdateOverlay(float dt) {
    if (overlayPhase_ == Opening || overlayPhase_ == Closing) {
        overlayTimer_ += dt;
        if (overlayTimer_ >= PanelSeconds) {
            overlayPhase_ = overlayPhase_ == Opening ? Shown : Hidden;
            overlayTimer_ = 0.0f;
        }
    } else {
        overlayTimer_ = 0.0f;
    }
}

// Step -1 is the pause, an even step 2k lights glyph k, and an odd step is the gap before the next
// one. With two actions, as in topic 0, a round takes 1.0 + 0.15 + 0.5 + 0.15 = 1.8 seconds. One
// call moves at most one step, and the time left over carries on.
void GuidePresenter::UpdateHighlight(float dt) {
    if (panelPhase_ == Hidden || topic_ < 0 || topic_ >= TopicCount) {
        return;
    }
    const auto count = static_cast<std::int32_t>(topicActions_[static_cast<std::size_t>(topic_)].size());
    if (count == 0) {
        return;
    }
    highlightTimer_ += dt;
    if (highlightStep_ < 0) {
        if (highlightTimer_ >= HighlightPause) {
            highlightTimer_ -= HighlightPause;
            highlightStep_ = 0;
        }
    } else if (highlightStep_ % 2 == 0) {
        if (highlightTimer_ >= HighlightLit) {
            highlightTimer_ -= HighlightLit;
            const std::int32_t k = highlightStep_ / 2;
            // The pair topic returns to the pause after step 0, since that one step stands for
            // both glyphs; its round takes 1.15 seconds.
            highlightStep_ = k + 1 == count || topic_ == PairTopic ? -1 : highlightStep_ + 1;
        }
    } else if (highlightTimer_ >= HighlightApart) {
        highlightTimer_ -= HighlightApart;
        ++highlightStep_;
    }
}

void GuidePresenter::UpdateHand(float dt) {
    if (!InputBindings::Instance().GetActiveDeviceFlag()) {
        return;
    }
    handTimer_ += dt;
    // Both end frames are held, and the last wraps to the first, so the hand rests for 2 seconds
    // between runs.
    const bool end = handFrame_ == 0 || handFrame_ == HandFrameCount - 1;
    const float length = end ? HandEndSeconds : HandSeconds;
    if (handTimer_ >= length) {
        handTimer_ -= length;
        handFrame_ = (handFrame_ + 1) % HandFrameCount;
    }
}

void GuidePresenter::UpdateIntro(float dt) {
    introTimer_ += dt;
    if (introTimer_ < IntroFrameSeconds) {
        return;
    }
    introTimer_ -= IntroFrameSeconds;
    ++introFrame_;
    // The frame number rises by one at a time, however long dt is, so this frame cannot be skipped
    // and the arrival calls run once per intro.
    if (introFrame_ == FlashFrame) {
        Floor& floor = Floor::Instance();
        floor.OnFloorArrival();
        floor.PlayRoomStinger(true);
    } else if (introFrame_ >= IntroFrameCount) {
        introFrame_ = -1;
        MoveTo(2);
    }
}

// Not a plain query: it also holds stateTimer_ at zero, so the time spent reading does not count
// towards a later wait.
bool GuidePresenter::WaitForClosedBox() {
    stateTimer_ = 0.0f;
    return DialogueBox::Instance().IsIdle();
}

void GuidePresenter::RunStateRule() {
    DialogueBox& box = DialogueBox::Instance();
    switch (state_) {
        case 0:
            if (stateTimer_ >= 0.1f) {
                MoveTo(1);
                Play(OpeningSound);
                ScreenTransition::Instance().CloseTitleCard();
            }
            break;
        case 2:
            if (stateTimer_ >= 2.0f) {
                MoveTo(3);
                box.ShowGuideLine(23);
            }
            break;
        case 3:
        case 11:
        case 20:
        case 25:
            if (WaitForClosedBox()) {
                // These four states each sit directly before the one in which the player has to
                // act, so the next number is enough.
                MoveTo(state_ + 1);
                awaitingAction_ = true;
            }
            break;
        case 10:
            if (stateTimer_ >= 1.0f) {
                MoveTo(11);
                box.ShowGuideLine(24);
                ShowTopic(2);
            }
            break;
        case 13:
            if (stateTimer_ >= 1.0f) {
                MoveTo(14);
                box.ShowGuideLine(25);
                ShowTopic(4);
                // The hand's timer keeps its remainder between uses, so it is cleared before state
                // 14 starts the animation.
                handTimer_ = 0.0f;
            }
            break;
        case 14:
        case 23:
        case 31:
            if (WaitForClosedBox()) {
                MoveTo(state_ + 1);
            }
            break;
        case 16:
            if (stateTimer_ >= 1.5f) {
                MoveTo(17);
                box.ShowGuideLine(26);
            }
            break;
        case 17:
            stateTimer_ = 0.0f;
            // The panel waits for page 1 of the line. The test on topic_ keeps ShowTopic from
            // running on each update, which would restart the opening again and again.
            if (!box.IsIdle() && box.GetLineId() == 26 && box.GetPage() == 1 && topic_ != 5) {
                ShowTopic(5);
            }
            if (box.IsIdle()) {
                MoveTo(18);
            }
            break;
        case 19:
            if (stateTimer_ >= 1.0f) {
                MoveTo(20);
                box.ShowGuideLine(27);
                ShowTopic(6);
            }
            break;
        case 22:
            if (stateTimer_ >= 1.0f) {
                MoveTo(23);
                Play(GaugeLessonSound);
                box.ShowGuideLine(28);
                ShowTopic(OverlayTopic);
            }
            break;
        // These states have no rule of their own and are left by a call from outside, if at all.
        // Their timer is held at zero.
        case 4:
        case 12:
        case 15:
        case 18:
        case 21:
        case 26:
        case 27:
        case 28:
        case 29:
        case 30:
        case FinalState:
            stateTimer_ = 0.0f;
            break;
        default:
            break;
    }
}

// Moves straight to the state that belongs to the event, skipping those between: type 2 with kind
// 2 leads from state 4 to 10. A pair that is not in the table only lowers eventArmed_.
void GuidePresenter::OnEvent(std::int32_t type, std::int32_t kind) {
    eventArmed_ = false;
    struct Jump {
        std::int32_t type;
        std::int32_t kind;
        std::int32_t target;
    };
    static constexpr std::array<Jump, 8> Jumps = {
        {{1, 3, 5}, {2, 3, 9}, {2, 2, 10}, {3, 2, 13}, {3, 1, 19}, {3, 0, 22}, {2, 0, 27}, {1, 0, 29}}};
    for (const Jump& jump : Jumps) {
        if (jump.type != type || jump.kind != kind) {
            continue;
        }
        // Raised before the state is compared, so that a repeated event in state 6 or 7 arms the
        // next AdvanceStep call without moving the guide.
        if (jump.target == 5) {
            eventArmed_ = true;
        }
        // Keeps a late or repeated event from taking the guide backwards.
        if (state_ >= jump.target) {
            return;
        }
        MoveTo(jump.target);
        switch (jump.target) {
            case 5: ShowTopic(0); break;
            case 9: ShowTopic(3); break;
            case 10:
            case 22: CloseTopicPanel(); break;
            default: break;
        }
        // States 5 and 9 belong to the exercise begun in state 4, so its awaiting flag stays up
        // until state 10 or a later target is reached.
        if (jump.target != 5 && jump.target != 9) {
            awaitingAction_ = false;
        }
        return;
    }
}

// Returns true only for the step from 29 to 30, which also stops the current music.
bool GuidePresenter::AdvanceOnTrigger() {
    switch (state_) {
        case 12:
        case 21:
        // The state stays the same here; it is an event that moves on, for example type 3 with
        // kind 2 from state 12 to 13.
        case 26: CloseTopicPanel(); return false;
        case 15:
            MoveTo(16);
            awaitingAction_ = true;
            CloseTopicPanel();
            return false;
        case 27:
            MoveTo(28);
            awaitingAction_ = true;
            return false;
        case 29: {
            MoveTo(30);
            SoundManager& sound = SoundManager::Instance();
            sound.StopInstance(sound.GetCurrentMusic(), false);
            return true;
        }
        case 30:
            MoveTo(31);
            DialogueBox::Instance().ShowGuideLine(30);
            return false;
        default: return false;
    }
}

void GuidePresenter::OnFinalTrigger(bool suppress) {
    if (suppress || state_ != 24) {
        return;
    }
    MoveTo(25);
    DialogueBox::Instance().ShowGuideLine(29);
    PlayerProfile::Instance().AddGauge(std::numeric_limits<float>::max());
    ShowTopic(7);
    CloseOverlay();
}

// The three AdvanceStep methods must be called in order, and the latest event must have been type
// 1 with kind 3: any other event lowers eventArmed_ and the calls do nothing until that one comes
// again.
void GuidePresenter::AdvanceStepFive() {
    if (eventArmed_ && state_ == 5) {
        MoveTo(6);
        CloseTopicPanel();
    }
}

void GuidePresenter::AdvanceStepSix() {
    if (eventArmed_ && state_ == 6) {
        MoveTo(7);
        ShowTopic(1);
    }
}

void GuidePresenter::AdvanceStepSeven() {
    if (eventArmed_ && state_ == 7) {
        MoveTo(8);
        CloseTopicPanel();
    }
}

}  // namespace game
