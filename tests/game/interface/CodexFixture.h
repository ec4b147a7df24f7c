#pragma once

#include <gtest/gtest.h>

#include <array>
#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "framework/base/BinaryReader.h"
#include "game/core/ContentNames.h"
#include "game/core/TextTables.h"
#include "game/data/TemplateADatabase.h"
#include "game/data/TemplateBDatabase.h"
#include "game/interface/CodexSupport.h"
#include "game/interface/UiManager.h"
#include "game/menus/DialogueBox.h"
#include "game/services/AchievementTracker.h"
#include "game/services/PlayerProfile.h"
#include "tests/game/interface/InterfaceDrawFixture.h"
#include "tools/writers/DataFileWriter.h"
#include "tools/writers/LanguageFileWriter.h"

namespace game::interfacetest {

// The interface fixture with sheet (3, 3) loaded, texts of the test's own (a short achievement
// description and a longer secret placeholder), databases of the sizes a test asks for (record i of
// a list has category value i, so the profile's slot tables start as the identity), the codex's
// sounds recorded, and the interface manager and profile put back after each test.
class CodexTest : public InterfaceDrawTest {
protected:
    // A language no other fixture of these tests loads: the tables cache a language once read.
    static constexpr std::int32_t TestLanguage = 9;
    static constexpr const char* SecretPlaceholder = "nothing is known of this yet";
    using Sounds = std::vector<std::int32_t>;

    void SetUp() override {
        InterfaceDrawTest::SetUp();
        const std::string root = std::string(ContentNames::ContentRoot) + "/";
        bundle_.Write(root + ContentNames::AtlasSheetName(UiManager::InterfaceSet, 3) + ".asset",
                      testsupport::AssetWriter::BuildTexture2DAsset(0, 1, 1, {{255, 255, 255, 255}}, {}));
        SpriteAtlasCatalog::Instance().EnsureTexture(3, UiManager::InterfaceSet);
        std::vector<testsupport::LanguageFileWriter::Entry> entries = {
            {3, UiManager::CodexSecretTitleEntry, "SECRET"},
            {3, UiManager::CodexSecretDescriptionEntry, SecretPlaceholder},
            {3, 38, "seen once"},
            {3, 42, "not found"}};
        for (std::int32_t n = 0; n < 42; ++n) {
            entries.push_back({7, 2 * n + 21, "T" + std::to_string(n)});
            entries.push_back({7, 2 * n + 22, "D"});
        }
        bundle_.Write(ContentNames::LanguageFilePath(TestLanguage),
                      testsupport::LanguageFileWriter::FromEntries(8, entries).Build());
        TextTables::Instance().LoadLanguage(TestLanguage);
        savedUi_ = std::make_unique<UiManager>(UiManager::Instance());
        PlayerProfile::Instance().ResetToDefaults();
        PlayerProfile::Instance().GameMode = 2;
        DialogueBox::ResetForTests();
        UiManager::SetPanelSoundPlayer([this](std::int32_t sound) { sounds.push_back(sound); });
        FillDatabases({0, 0, 0}, 0);
        UsePad();
    }
    void TearDown() override {
        UiManager::SetPanelSoundPlayer(nullptr);
        FillDatabases({0, 0, 0}, 0);
        if (savedUi_) {
            UiManager::Instance() = *savedUi_;
        }
        PlayerProfile::Instance().ResetToDefaults();
        InterfaceDrawTest::TearDown();
    }

    // Three regular groups and the featured list of these sizes; the profile's discovery arrays are
    // sized from them (all unseen, slot k showing record k).
    static void FillDatabases(const std::array<std::int32_t, 3>& regular, std::int32_t featured) {
        testsupport::DataFileWriter groups;
        for (const std::int32_t count : regular) {
            groups.List(count);
            for (std::int32_t i = 0; i < count; ++i) {
                groups.Fields().WriteInt32(i);
            }
        }
        TemplateBDatabase& b = TemplateBDatabase::Instance();
        b.SetRecordReader([](TemplateB& record, fw::BinaryReader& reader, std::int32_t) {
            record.CategoryValue = reader.ReadInt32();
        });
        fw::BinaryReader groupReader(groups.Payload());
        b.Read(groupReader);
        b.SetRecordReader(nullptr);

        testsupport::DataFileWriter list;
        list.List(featured);
        for (std::int32_t i = 0; i < featured; ++i) {
            list.Fields().WriteInt32(i);
        }
        TemplateADatabase& a = TemplateADatabase::Instance();
        a.SetRecordReader([](TemplateA& record, fw::BinaryReader& reader, std::int32_t) {
            record.CategoryValue = reader.ReadInt32();
        });
        fw::BinaryReader listReader(list.Payload());
        a.Read(listReader);
        a.SetRecordReader(nullptr);
        PlayerProfile::Instance().SizeDiscoveryArrays();
    }

    // A controller, or touch play with the pointer at a position.
    static testsupport::FakeInputDevice& UseTouchPointer(std::optional<fw::IntPoint2> pointer) {
        auto device = std::make_unique<testsupport::FakeInputDevice>(true, InputDeviceInterface::KindKeyboard);
        device->pointer = pointer;
        testsupport::FakeInputDevice& kept = *device;
        InputBindings::Instance().SetActiveDevice(std::move(device));
        return kept;
    }

    // One codex step with the inputs named; everything else is let go.
    struct Input {
        bool up = false;
        bool down = false;
        bool left = false;
        bool right = false;
        bool confirm = false;
        bool press = false;
        bool wheel = false;
        bool click = false;
    };
    // No time passes unless asked, so the reveal's ticks stay out of the navigation's sounds.
    bool Step(const Input& in, float dt = 0.0f) {
        return Ui().UpdateEntryList(in.up, in.down, in.left, in.right, in.confirm, in.press, in.wheel, dt, in.click);
    }
    // A fresh press of one input: released, then pressed.
    bool Press(const Input& in) {
        Step({});
        return Step(in);
    }
    // The codex opened on a page with the cursor on a slot, the inputs released, the slide over.
    void OpenAt(std::int32_t level, std::int32_t cursor) {
        Ui().OpenEntryList();
        Step({});
        CodexGroup& c = Ui().Codex;
        c.CodexLevel = level;
        c.CodexCursor = cursor;
        c.CodexLastCursor = cursor;
        c.CodexSlide = 0;
        TakeSounds();
    }
    // Every sound since the last take.
    Sounds TakeAllSounds() {
        Sounds taken;
        taken.swap(sounds);
        return taken;
    }
    // The same without the reveal's ticks (a restarted reveal ticks at once).
    Sounds TakeSounds() {
        Sounds taken;
        for (const std::int32_t sound : TakeAllSounds()) {
            if (sound != codex::TickSound) {
                taken.push_back(sound);
            }
        }
        return taken;
    }

    static UiManager& Ui() { return UiManager::Instance(); }
    static CodexGroup& Codex() { return UiManager::Instance().Codex; }

    Sounds sounds;

private:
    std::unique_ptr<UiManager> savedUi_;
};

}  // namespace game::interfacetest
