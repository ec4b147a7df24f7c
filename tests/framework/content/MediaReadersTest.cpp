/*
 * Builds sound, song and video asset files, writes them into a bundle folder, loads them through
 * an asset manager and checks the resulting object or the error. The fixture points the platform
 * resource path at that folder for the length of a test and puts the old path back afterwards.
 * Sounds carry their samples in the asset and are rendered through the loopback device, while
 * songs and videos store a path, which is resolved from the folder of the asset and refused when
 * it leaves the bundle. The last test covers that path calculation alone, with a table and no
 * files.
 */
#include <gtest/gtest.h>

#include <cstdint>
#include <filesystem>
#include <memory>
#include <string>
#include <vector>

#include "framework/audio/AudioErrors.h"
#include "framework/audio/MusicTrack.h"
#include "framework/audio/SoundClip.h"
#include "framework/audio/SoundInstance.h"
#include "framework/audio/VideoClip.h"
#include "framework/base/Errors.h"
#include "framework/base/ServiceRegistry.h"
#include "framework/base/Ticks.h"
#include "framework/content/AssetManager.h"
#include "framework/content/ContentLoadError.h"
#include "framework/content/MediaAssetPath.h"
#include "framework/host/HostFactsBinding.h"
#include "platform/avfoundation/AvPlayer.h"
#include "platform/avfoundation/AvPlayerItem.h"
#include "platform/uikit/UIBundle.h"
#include "tests/framework/audio/LoopbackAudio.h"
#include "tests/support/AssetBundleFolder.h"
#include "tools/writers/WaveWriter.h"
#include "tools/writers/ResourceAssetWriters.h"

namespace {

using Bytes = std::vector<std::uint8_t>;
using testsupport::AssetWriter;
using testsupport::ResourceAssetWriters;
using testsupport::WaveWriter;

// Sound, song and video assets loaded by a manager without a graphics device, heard through the
// loopback device; the bundle folder is also the platform bundle that media paths resolve in.
class MediaReaders : public LoopbackAudio {
protected:
    void SetUp() override {
        // The old resource path is read before it is replaced, because TearDown has to put it
        // back: the path is static state that outlives the test.
        LoopbackAudio::SetUp();
        previousResourcePath_ = platform::UIBundle::ResourcePath();
        platform::UIBundle::SetResourcePath(bundle_.Path());
        fw::InstallHostFacts();
        manager_ = std::make_unique<fw::AssetManager>(&services_);
    }
    // Undoes SetUp in reverse, so the manager lets go of its assets while the bundle path and the
    // audio of the base class are still in place.
    void TearDown() override {
        manager_->Dispose();
        manager_.reset();
        platform::UIBundle::SetResourcePath(previousResourcePath_);
        LoopbackAudio::TearDown();
    }

    template <typename T>
    T Load(const std::string& name, const Bytes& file) {
        bundle_.Write(name + ".asset", file);
        return manager_->Load<T>(name);
    }
    std::string InBundle(const std::string& relative) const {
        return (std::filesystem::path(bundle_.Path()) / relative).string();
    }

    // Mono 16-bit PCM with the same level in each frame, two bytes a frame. The duration is
    // rounded down: 4410 frames give 4410000 / 44100 = 100 ms, and 1000 frames give 22. The
    // product is an int, so frames must not exceed 2147483.
    static ResourceAssetWriters::SoundSource Sound(std::int16_t level, int frames) {
        ResourceAssetWriters::SoundSource sound;
        sound.header = WaveWriter::FormatBody(1, 1, 44100, 2, 16);
        sound.data = ConstantPcm(frames, level);
        sound.durationMs = frames * 1000 / 44100;
        return sound;
    }

    testsupport::AssetBundleFolder bundle_;
    std::string previousResourcePath_;
    fw::ServiceRegistry services_;
    std::unique_ptr<fw::AssetManager> manager_;
};

// A level of 8192 is a quarter of full scale for 16-bit samples, 8192 / 32768 = 0.25, so a mean
// above 0.1 leaves room for some attenuation.
TEST_F(MediaReaders, ASoundEffectPlaysUnderItsAssetName) {
    const auto sound = Load<std::shared_ptr<fw::SoundClip>>(
        "sounds/hit", ResourceAssetWriters::BuildSoundClipAsset(Sound(8192, 4410)));
    EXPECT_EQ(sound->Name(), "sounds/hit");
    EXPECT_EQ(sound->Duration(), 100 * fw::TicksPerMillisecond);
    const auto instance = sound->CreateInstance();
    instance->Play();
    const std::vector<float> out = Render(1024);
    EXPECT_GT(MeanLevel(out, 256).left, 0.1);

    // The manager owns what it loaded.
    manager_->Unload();
    EXPECT_TRUE(sound->IsDisposed());
}

TEST_F(MediaReaders, BrokenOrTruncatedSoundsFailClearly) {
    // Writes the claimed sizes independently of the bytes that follow them. The header claim has
    // to be the true 16 for the reader to get as far as the data size.
    const auto sizes = [](std::int32_t headerSize, std::int32_t dataSize) {
        AssetWriter writer;
        writer.WriteVarInt(writer.AddReader("SoundClipReader"));
        writer.WriteInt32(headerSize).WriteBytes(WaveWriter::FormatBody(1, 1, 44100, 2, 16));
        writer.WriteInt32(dataSize).WriteBytes(Bytes(64, 0));
        return writer.Build();
    };
    Bytes cut = ResourceAssetWriters::BuildSoundClipAsset(Sound(100, 1000));
    cut.resize(cut.size() - 20);  // into the samples
    struct Case {
        const char* name;
        Bytes file;
        const char* message;
    };
    // Below zero the message repeats the number; beyond the file it says that the file ends. A
    // failed allocation for 0x40000000 bytes, 1 GB, would be another exception type and fail the
    // test.
    const std::vector<Case> cases{
        {"negative header size", sizes(-1, 0), "sound format header: -1 bytes"},
        {"header beyond the file", sizes(0x7FFFFFFF, 0), "sound format header: the file ends"},
        {"negative data size", sizes(16, -8), "sound data: -8 bytes"},
        {"data beyond the file", sizes(16, 0x40000000), "sound data: the file ends"},
        {"samples cut short", cut, "sound data: the file ends"},
    };
    int n = 0;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const std::string name = "sounds/broken" + std::to_string(++n);
        bundle_.Write(name + ".asset", c.file);
        try {
            manager_->Load<std::shared_ptr<fw::SoundClip>>(name);
            ADD_FAILURE() << "loaded";
        } catch (const fw::ContentLoadError& error) {
            EXPECT_NE(std::string(error.what()).find(c.message), std::string::npos) << error.what();
        }
    }

    ResourceAssetWriters::SoundSource eightChannels = Sound(100, 100);
    eightChannels.header = WaveWriter::FormatBody(1, 8, 44100, 16, 16);
    bundle_.Write("sounds/wide.asset", ResourceAssetWriters::BuildSoundClipAsset(eightChannels));
    EXPECT_THROW(manager_->Load<std::shared_ptr<fw::SoundClip>>("sounds/wide"), fw::Error);
}

TEST_F(MediaReaders, SongsAndVideosResolveBesideTheirAssetInsideTheContentRoot) {
    fw::AssetManager content(&services_, "Content");
    bundle_.Write("Content/music/theme.asset", ResourceAssetWriters::BuildMusicTrackAsset("theme.song", 1500));
    const auto song = content.Load<std::shared_ptr<fw::MusicTrack>>("music/theme");
    // The name is the stored file name without its extension, not the asset name: the song with an
    // empty path below has no name, although its asset is music/silent.
    EXPECT_EQ(song->Name(), "theme");
    EXPECT_EQ(song->Duration(), 1500 * fw::TicksPerMillisecond);
    // The player opens the file beside the asset, inside the content root.
    ASSERT_NE(song->Player(), nullptr);
    // The song file itself is never written here, so loading does not need the media file to
    // exist.
    EXPECT_EQ(song->Player()->CurrentItem()->Path(), InBundle("Content/music/theme.song"));
    ResourceAssetWriters::VideoSource source;
    source.path = "intro.video";
    bundle_.Write("Content/music/intro.asset", ResourceAssetWriters::BuildVideoClipAsset(source));
    EXPECT_EQ(content.Load<std::shared_ptr<fw::VideoClip>>("music/intro")->FileName(),
              InBundle("Content/music/intro.video"));
    content.Dispose();

    const auto unnamed =
        Load<std::shared_ptr<fw::MusicTrack>>("music/silent", ResourceAssetWriters::BuildMusicTrackAsset("", 10));
    EXPECT_EQ(unnamed->Name(), "");
}

TEST_F(MediaReaders, AVideoResolvesBesideItsAssetWithItsStoredProperties) {
    ResourceAssetWriters::VideoSource source;
    source.path = "../films/intro.video";
    source.lengthMs = 2500;
    source.width = 640;
    source.height = 360;
    source.framesPerSecond = 29.97f;
    source.soundtrackKind = 2;
    const auto video =
        Load<std::shared_ptr<fw::VideoClip>>("videos/intro", ResourceAssetWriters::BuildVideoClipAsset(source));
    EXPECT_EQ(video->FileName(), InBundle("films/intro.video"));
    EXPECT_EQ(video->Duration(), 2500 * fw::TicksPerMillisecond);
    EXPECT_EQ(video->Width(), 640);
    EXPECT_EQ(video->Height(), 360);
    EXPECT_EQ(video->FramesPerSecond(), 29.97f);
    EXPECT_EQ(video->SoundtrackKind(), 2);
    video->Dispose();
}

TEST_F(MediaReaders, MediaPathsOutsideTheBundleAreRefused) {
    // The folder must exist before a link can be made in it. Judged by its text,
    // outside/theme.song is inside the bundle; it leaves only when the link is followed, so
    // comparing text alone would let it through.
    std::filesystem::create_directories(InBundle("music"));
    std::filesystem::create_symlink(std::filesystem::temp_directory_path(), InBundle("music/outside"));
    // From the folder music, ../../theme.song climbs to the root and then one above it.
    // Backslashes and a drive prefix are ordinary name characters on a POSIX system, so they are
    // refused only if the resolver treats them as path syntax.
    const std::vector<std::string> paths{"../../theme.song", "../../../etc/theme.song", "/etc/theme.song",
                                         "C:\\music\\theme.song", "..\\..\\theme.song", "outside/theme.song"};
    int n = 0;
    for (const std::string& path : paths) {
        SCOPED_TRACE(path);
        const std::string name = "music/far" + std::to_string(++n);
        bundle_.Write(name + ".asset", ResourceAssetWriters::BuildMusicTrackAsset(path, 10));
        EXPECT_THROW(manager_->Load<std::shared_ptr<fw::MusicTrack>>(name), fw::ContentLoadError);
        ResourceAssetWriters::VideoSource video;
        video.path = path;
        bundle_.Write(name + "v.asset", ResourceAssetWriters::BuildVideoClipAsset(video));
        EXPECT_THROW(manager_->Load<std::shared_ptr<fw::VideoClip>>(name + "v"), fw::ContentLoadError);
    }
    // A video whose path is left unset is refused, unlike a song, which loads with an empty one.
    ResourceAssetWriters::VideoSource none;
    bundle_.Write("videos/none.asset", ResourceAssetWriters::BuildVideoClipAsset(none));
    EXPECT_THROW(manager_->Load<std::shared_ptr<fw::VideoClip>>("videos/none"), fw::ContentLoadError);
}

// Resolution starts in the folder of the asset, accepts both kinds of slash and must not end above
// the root: a/../../../theme.song goes through music/a, music and the root, then above it, and is
// refused. An empty stored path gives an empty result, not an error, while a lone .. is refused
// although it only reaches the root.
TEST(MediaAssetPath, ResolvesRelativeToTheAssetFolderWithinTheBundle) {
    struct Case {
        const char* asset;
        const char* stored;
        const char* expected;  // null: refused
    };
    const Case cases[] = {
        {"music/theme", "theme.song", "music/theme.song"},
        {"Content/music/theme", "../songs/./theme.song", "Content/songs/theme.song"},
        {"Content\\music\\theme", "sub\\theme.song", "Content/music/sub/theme.song"},
        {"theme", "theme.song", "theme.song"},
        {"music/theme", "", ""},
        {"music/theme", "../theme.song", "theme.song"},
        {"music/theme", "../../theme.song", nullptr},
        {"theme", "../theme.song", nullptr},
        {"music/theme", "a/../../../theme.song", nullptr},
        {"music/theme", "/music/theme.song", nullptr},
        {"music/theme", "d:theme.song", nullptr},
        {"music/theme", "..", nullptr},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.asset) + " + " + c.stored);
        if (c.expected != nullptr) {
            EXPECT_EQ(fw::MediaAssetPath::ResolveFrom(c.asset, c.stored), c.expected);
        } else {
            EXPECT_THROW(fw::MediaAssetPath::ResolveFrom(c.asset, c.stored), fw::ContentLoadError);
        }
    }
}

}  // namespace
