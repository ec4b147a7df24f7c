/*
 * Records unlocked achievements, reports them to the platform and shows a notice for them one at a
 * time. Unlock marks the profile and may set a pending flag; Update takes a flag when no notice is
 * up and runs its timer; Draw shows the current one with an alpha worked out from that timer. A
 * current_ below 0 means that no notice is showing. Profile, platform report and notice are
 * tracked separately, so one can happen without the others.
 */
#include "game/services/AchievementTracker.h"

#include <algorithm>
#include <memory>
#include <string>

#include "framework/base/Errors.h"
#include "framework/base/FloatConvert.h"
#include "framework/graphics/QuadBatch.h"
#include "game/core/SpriteAtlasCatalog.h"
#include "game/core/TextRenderer.h"
#include "game/core/TextTables.h"
#include "game/menus/GameSettings.h"
#include "game/services/PlatformServices.h"
#include "game/services/PlayerProfile.h"

namespace game {

namespace {

constexpr std::int32_t ScreenWidth = 480;
constexpr std::int32_t ScreenHeight = 270;
constexpr std::int32_t PlayAreaLeft = 72;
constexpr std::int32_t PlayAreaWidth = 336;
constexpr std::int32_t BoxTop = 226;
constexpr std::int32_t BoxPadding = 50;
constexpr std::int32_t TextLeft = 40;
constexpr std::int32_t TitleTop = 231;
constexpr std::int32_t NameTop = 244;
constexpr std::int32_t IconLeft = 5;
constexpr std::int32_t IconTop = 229;
constexpr std::int32_t TitleText = 49;

}  // namespace

AchievementTracker& AchievementTracker::Instance() {
    static AchievementTracker instance;
    return instance;
}

AchievementTracker::AchievementTracker() {
    for (const std::int32_t n : HiddenAchievements) {
        hidden_[static_cast<std::size_t>(n)] = true;
    }
    // The list shows the achievements in their own order.
    for (std::int32_t row = 0; row < AchievementCount; ++row) {
        listOrder_[static_cast<std::size_t>(row)] = row;
    }
}

// Checks a number before it is used as an index. List rows pass through it too, as there are as
// many rows as achievements, so a bad row raises the same error.
std::size_t AchievementTracker::Index(std::int32_t n) {
    if (n < 0 || n >= AchievementCount) {
        throw fw::IndexOutOfRangeError("achievement " + std::to_string(n) + " is not 0-41");
    }
    return static_cast<std::size_t>(n);
}

void AchievementTracker::Unlock(std::int32_t n) {
    const std::size_t i = Index(n);
    PlayerProfile& profile = PlayerProfile::Instance();
    // Has to come before the profile is marked below: it asks whether the achievement was still
    // missing, so one already held queues no new notice. With notices switched off nothing is
    // queued for later either.
    if (GameSettings::Instance().AchievementNotices() && !profile.Achievements[i]) {
        pending_[i] = true;
    }
    profile.MarkAchievementEntry(n);
    // Kept apart from the profile: an achievement the profile already holds is still reported at
    // its first Unlock here, and not again after that.
    if (!reported_[i]) {
        reported_[i] = true;
        PlatformServices::Instance().ReportAchievement(n);
    }
}

// Records an achievement without a notice. Setting the reported flag also keeps a later Unlock
// from sending it to the platform.
void AchievementTracker::MarkUnlocked(std::int32_t n) {
    const std::size_t i = Index(n);
    reported_[i] = true;
    PlayerProfile::Instance().MarkAchievementEntry(n);
}

void AchievementTracker::Update(float elapsedSeconds) {
    if (current_ >= 0) {
        timer_ += elapsedSeconds;
        if (timer_ >= NoticeSeconds) {
            // The update that ends a notice returns as well, so the next one starts with the
            // following update at the earliest.
            current_ = -1;
        }
        return;
    }
    // Pending notices are flags, not a queue: they come in order of number, not of unlocking. If 5
    // and then 2 are waiting, 2 shows first, and unlocking one twice before its notice still gives
    // a single notice.
    const auto next = std::find(pending_.begin(), pending_.end(), true);
    if (next != pending_.end()) {
        *next = false;
        current_ = static_cast<std::int32_t>(next - pending_.begin());
        timer_ = 0.0f;
    }
}

// Fades in, holds at 1 and fades out. The factor 2 completes a fade in half a second, so it must
// stay the reciprocal of FadeSeconds or the alpha jumps where the parts meet. A quarter of a
// second into the fade-in gives 0.5.
float AchievementTracker::NoticeAlpha(float timer) noexcept {
    if (timer < FadeSeconds) {
        return 2.0f * timer;
    }
    if (timer < NoticeSeconds - FadeSeconds) {
        return 1.0f;
    }
    return 1.0f - 2.0f * (timer - (NoticeSeconds - FadeSeconds));
}

std::int32_t AchievementTracker::GetListOrderEntry(std::int32_t row) const { return listOrder_[Index(row)]; }

bool AchievementTracker::IsNoticePending(std::int32_t n) const { return pending_[Index(n)]; }

void AchievementTracker::Draw(fw::QuadBatch& batch) {
    if (current_ < 0) {
        return;
    }
    const SpriteAtlasCatalog& catalog = SpriteAtlasCatalog::Instance();
    const std::shared_ptr<fw::Texture2DObject> sheet = catalog.GetTexture(NoticeSheet, NoticeSet);
    const std::shared_ptr<TextRenderer> font = catalog.GetFont();
    if (!sheet || !font) {
        // Content not loaded yet: the notice waits out its time unseen.
        return;
    }
    const float alpha = NoticeAlpha(timer_);
    const fw::PackedColor white = fw::PackedColor::White * alpha;
    // The backdrop strip sits on the bottom edge and spans the play area, x 72 to 408, whatever
    // the width of the box.
    batch.DrawToRectangle(sheet, fw::IntRect(PlayAreaLeft, ScreenHeight - Backdrop.Height, PlayAreaWidth, Backdrop.Height),
                          Backdrop, white);

    const TextTables& texts = TextTables::Instance();
    const std::string& title = texts.GetSection3Text(TitleText);
    // Names lie two entries apart from 21 on: achievement 0 reads entry 21 and achievement 5 reads
    // entry 31.
    const std::string& name = texts.GetSection7Text(2 * current_ + 21);
    const float widest = std::max(font->MeasureString(title, 0, 0, false, TextRenderer::NoLimits, 1.0f).X,
                                  font->MeasureString(name, 0, 0, false, TextRenderer::NoLimits, 1.0f).X);
    // The box fits the wider of the two lines: a width of 120.7 gives 120 + 50 = 170, and left
    // becomes (480 - 170) / 2 = 155. The lower limit keeps the two caps from overlapping when the
    // texts are short.
    const std::int32_t width =
        std::max(fw::TruncateToInt32(widest) + BoxPadding, LeftCap.Width + RightCap.Width);
    const std::int32_t left = (ScreenWidth - width) / 2;

    const std::int32_t middleWidth = width - LeftCap.Width - RightCap.Width;
    // At the minimum width the caps meet and there is no middle to stretch.
    if (middleWidth > 0) {
        batch.DrawToRectangle(sheet, fw::IntRect(left + LeftCap.Width, BoxTop, middleWidth, Middle.Height), Middle,
                              white);
    }
    const FrameStrip& icon = catalog.GetAchievementIcons()[static_cast<std::size_t>(current_)];
    // An achievement without icon frames still gets its box and texts; otherwise the first frame
    // is used.
    if (!icon.empty()) {
        batch.DrawToRectangle(sheet, fw::IntRect(left + IconLeft, IconTop, icon[0].Width, icon[0].Height), icon[0],
                              white);
    }
    batch.DrawToRectangle(sheet, fw::IntRect(left, BoxTop, LeftCap.Width, LeftCap.Height), LeftCap, white);
    batch.DrawToRectangle(sheet, fw::IntRect(left + width - RightCap.Width, BoxTop, RightCap.Width, RightCap.Height),
                          RightCap, white);

    // The text starts 40 into the box and the padding is 50, which leaves about 10 free to the
    // right of the wider line. Changing one of these constants shifts that gap.
    font->DrawString(title, fw::Vec2f(static_cast<float>(left + TextLeft), static_cast<float>(TitleTop)),
                     TextRenderer::NoLimits, TitleColour * alpha, TextRenderer::AlignLeft, -1.0f, 0.0f, 1.0f);
    font->DrawString(name, fw::Vec2f(static_cast<float>(left + TextLeft), static_cast<float>(NameTop)),
                     TextRenderer::NoLimits, NameColour * alpha, TextRenderer::AlignLeft, -1.0f, 0.0f, 1.0f);
}

}  // namespace game
