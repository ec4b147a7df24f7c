#include "platform/avfoundation/MediaInput.h"

#include <gtest/gtest.h>

#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <string>

#include "platform/avfoundation/AvAudioDecoder.h"
#include "platform/mediaplayer/AvVideoDecoder.h"
#include "platform/mediaplayer/MPMediaItem.h"
#include "tools/writers/MediaFileWriter.h"

extern "C" {
#include <libavformat/avformat.h>
}

namespace {

namespace fs = std::filesystem;

class MediaInput : public ::testing::Test {
protected:
    void SetUp() override {
        folder_ = fs::temp_directory_path() / ("media-input-" + std::to_string(::getpid()));
        fs::create_directories(folder_);
        testsupport::MediaFileWriter::WriteSong((folder_ / "real.wav").string(), {});
    }
    void TearDown() override { fs::remove_all(folder_); }

    std::string WriteText(const std::string& name, const std::string& text) const {
        const fs::path path = folder_ / name;
        std::ofstream(path) << text;
        return path.string();
    }

    fs::path folder_;
};

// A file in the music folder or the bundle decides only its own bytes: one that FFmpeg would read as
// a list of other files (a concatenation script, a playlist) opens as nothing.
TEST_F(MediaInput, FilesThatNameOtherFilesAreNotFollowed) {
    const std::string files[] = {
        WriteText("concat.mp3", "ffconcat version 1.0\nfile 'real.wav'\n"),
        WriteText("playlist.m4a", "#EXTM3U\n#EXT-X-TARGETDURATION:10\n#EXTINF:10,\nreal.wav\n#EXT-X-ENDLIST\n"),
    };
    for (const std::string& path : files) {
        AVFormatContext* format = nullptr;
        EXPECT_LT(platform::OpenMediaInput(&format, path), 0) << path;
        EXPECT_EQ(format, nullptr);
        EXPECT_FALSE(platform::MPMediaItem::FromFile(path).has_value()) << path;
        EXPECT_THROW(platform::AvAudioDecoder decoder(path), platform::MediaError) << path;
        EXPECT_THROW(platform::AvVideoDecoder decoder(path), platform::MediaError) << path;
    }
    // The song they name opens as itself.
    AVFormatContext* format = nullptr;
    ASSERT_GE(platform::OpenMediaInput(&format, (folder_ / "real.wav").string()), 0);
    avformat_close_input(&format);
    EXPECT_TRUE(platform::MPMediaItem::FromFile((folder_ / "real.wav").string()).has_value());
}

}  // namespace
