/*
 * Damages sample assets byte by byte and sorts the result of each load into an Outcome. Load puts
 * the bytes into file_, and the manager's open callback hands them back for whatever name is
 * asked, so file_ must be set before the manager is called. The sweep first loads each asset
 * undamaged, then cuts it to each shorter length, then alters single bytes; any result of Other
 * stops the test at once. One device and one manager serve the whole sweep, with an Unload after
 * each attempt.
 */
#include <gtest/gtest.h>

#include <any>
#include <cstdint>
#include <exception>
#include <memory>
#include <random>
#include <string>
#include <typeinfo>
#include <vector>

#include "framework/audio/AudioController.h"
#include "framework/audio/SoundClip.h"
#include "framework/base/Errors.h"
#include "framework/base/ServiceRegistry.h"
#include "framework/content/ResourceAssetManager.h"
#include "framework/graphics/DeviceProviderService.h"
#include "framework/graphics/GlyphFont.h"
#include "framework/graphics/RenderDevice.h"
#include "framework/graphics/SceneModel.h"
#include "framework/graphics/ShaderEffect.h"
#include "framework/resources/CubeTextureObject.h"
#include "framework/resources/IndexBufferObject.h"
#include "framework/resources/Texture2DObject.h"
#include "framework/resources/VertexBufferObject.h"
#include "tools/harness/DeviceProvider.h"
#include "tests/support/GlTestContext.h"
#include "tools/writers/SampleAssets.h"

namespace {

using testsupport::SampleAsset;
using Bytes = std::vector<std::uint8_t>;

// What one damaged file did: loaded, failed with one of the framework's errors, or anything else.
enum class Outcome { Loaded, CleanError, Other };

// Every truncation and 2,000 single-byte corruptions of each valid asset, loaded through the content
// manager on real GL and the sound system's null driver: each load succeeds or fails with one of the
// framework's errors (a crash, a sanitizer report or a GL error fails the test too).
class CorruptionSweep : public testsupport::GlTest {
protected:
    // The GL context must exist before the device is created on it. Sound is shut down and reset
    // before the output is switched, so that Initialize starts afresh on the loopback output.
    void SetUp() override {
        GlTest::SetUp();
        fw::SoundClip::ShutdownAudio();
        fw::SoundClip::ResetAudioSystemForTests();
        fw::AudioController::SetOutput(fw::AudioController::Output::Loopback);
        fw::SoundClip::Initialize();
        device_ = fw::RenderDevice::Create();
        provider_ = std::make_unique<testsupport::DeviceProvider>(device_.get());
        services_.AddService<fw::DeviceProviderService>(provider_.get());
        // The callback ignores the name and returns a copy of the current bytes, so the damaged
        // file can still be reported after the load.
        manager_ = std::make_unique<fw::ResourceAssetManager>(&services_, [this](const std::string&) {
            return std::any(file_);
        });
    }
    // The manager goes first, so that loaded objects are released while the device still exists,
    // and the GL context closes last. The sound output goes back to the default device because it
    // is a static setting that later tests share.
    void TearDown() override {
        manager_->Dispose();
        manager_.reset();
        services_.RemoveService<fw::DeviceProviderService>();
        device_->Dispose();
        device_.reset();
        fw::SoundClip::ShutdownAudio();
        fw::SoundClip::ResetAudioSystemForTests();
        fw::AudioController::SetOutput(fw::AudioController::Output::DefaultDevice);
        GlTest::TearDown();
    }

    template <typename T>
    void LoadAs(const std::string& name) {
        manager_->Load<std::shared_ptr<T>>(name);
    }

    Outcome Load(SampleAsset::Kind kind, Bytes file, std::string& message) {
        file_ = std::move(file);
        // A fresh name each time, so that no cached object answers.
        const std::string name = "sweep/" + std::to_string(next_++);
        Outcome outcome = Outcome::Loaded;
        try {
            // The kind selects the type asked of the manager, since Load is a template and the
            // sample's type is known only at run time.
            switch (kind) {
                case SampleAsset::Kind::Texture2D: LoadAs<fw::Texture2DObject>(name); break;
                case SampleAsset::Kind::CubeTexture: LoadAs<fw::CubeTextureObject>(name); break;
                case SampleAsset::Kind::GlyphFont: LoadAs<fw::GlyphFont>(name); break;
                case SampleAsset::Kind::SoundClip: LoadAs<fw::SoundClip>(name); break;
                case SampleAsset::Kind::SceneModel: LoadAs<fw::SceneModel>(name); break;
                case SampleAsset::Kind::ShaderEffect: LoadAs<fw::ShaderEffect>(name); break;
                case SampleAsset::Kind::IndexBuffer: LoadAs<fw::IndexBufferObject>(name); break;
                case SampleAsset::Kind::VertexBuffer: LoadAs<fw::VertexBufferObject>(name); break;
            }
        } catch (const fw::Error& error) {
            // The framework's handler stands before the std::exception one, so a framework error
            // is never counted as Other.
            outcome = Outcome::CleanError;
            // The text is written only on failure; after a successful load, message still holds
            // that of an earlier attempt.
            message = error.what();
        } catch (const std::exception& error) {
            outcome = Outcome::Other;
            message = std::string(typeid(error).name()) + ": " + error.what();
        } catch (...) {
            outcome = Outcome::Other;
            message = "an exception of no known type";
        }
        // Runs after failures as well, so objects from thousands of loads do not pile up in the
        // manager.
        manager_->Unload();
        return outcome;
    }

    // These members are linked by plain pointers: the provider refers to the device, the registry
    // to the provider and the manager to the registry. Each is therefore declared ahead of those
    // that use it, apart from the file bytes and counter.
    std::shared_ptr<fw::RenderDevice> device_;
    std::unique_ptr<testsupport::DeviceProvider> provider_;
    fw::ServiceRegistry services_;
    std::unique_ptr<fw::ResourceAssetManager> manager_;
    Bytes file_;
    int next_ = 0;
};

TEST_F(CorruptionSweep, EveryTruncationAndCorruptionLoadsOrFailsCleanly) {
    constexpr int Corruptions = 2000;
    for (const SampleAsset& asset : testsupport::SampleAssets()) {
        std::string message;
        // A sample that does not load whole would make the sweep meaningless, since every damaged
        // copy could fail for that same reason.
        ASSERT_EQ(Load(asset.kind, asset.bytes, message), Outcome::Loaded) << asset.name << ": " << message;
        int loaded = 0;
        // Lengths run from the empty file up to one byte short of the whole.
        for (std::size_t length = 0; length < asset.bytes.size(); ++length) {
            const Outcome outcome = Load(asset.kind, Bytes(asset.bytes.begin(), asset.bytes.begin() + length), message);
            ASSERT_NE(outcome, Outcome::Other) << asset.name << " cut to " << length << " bytes: " << message;
            loaded += outcome == Outcome::Loaded ? 1 : 0;
        }
        // The container's size field covers the whole file, so no shortened file may pass for whole.
        EXPECT_EQ(loaded, 0) << asset.name;
        // Seeding with the file size repeats the same damage on each run while the asset stays
        // unchanged, so a reported failure can be reproduced.
        std::mt19937 random(static_cast<std::uint32_t>(asset.bytes.size()));
        std::uniform_int_distribution<std::size_t> position(0, asset.bytes.size() - 1);
        // Zero is left out because XOR with it changes nothing; any value from 1 to 255 gives a
        // different byte, for example 0x10 ^ 0x01 = 0x11.
        std::uniform_int_distribution<int> flip(1, 255);
        for (int i = 0; i < Corruptions; ++i) {
            Bytes damaged = asset.bytes;
            const std::size_t at = position(random);
            damaged[at] = static_cast<std::uint8_t>(damaged[at] ^ flip(random));
            // Loading is acceptable here, unlike for the cut files: the changed byte may be plain
            // data, such as part of a pixel.
            const Outcome outcome = Load(asset.kind, damaged, message);
            ASSERT_NE(outcome, Outcome::Other) << asset.name << " with byte " << at << " set to "
                                               << static_cast<int>(damaged[at]) << ": " << message;
        }
    }
}

}  // namespace
