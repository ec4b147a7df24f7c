// Media files from arbitrary bytes, as the music library scans them and the song and video
// decoders open them: read the tags, length and cover art (decoded at a small size), decode a few
// batches of sound and a few pictures. The first byte chooses the file's extension among those the
// library lists (FFmpeg probes the bytes, held to the listed containers); the rest is the file.
// Any input yields an item, a decoder or a MediaError, never a crash, a leak or a hang.
//
// This harness runs tens of inputs a second, not thousands: every input opens the file three times
// through FFmpeg (as the library scan, the song player and the video player do), and each open
// allocates and clears its probe and I/O buffers and codec contexts (half the time goes to clearing
// and first touches of that memory under AddressSanitizer). A campaign gives it hours, not minutes.
#include <unistd.h>

#include <cstdint>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "platform/avfoundation/AvAudioDecoder.h"
#include "platform/mediaplayer/AvVideoDecoder.h"
#include "platform/mediaplayer/MPMediaItem.h"

namespace {

constexpr const char* Extensions[] = {".mp3", ".m4a", ".aac", ".flac", ".ogg", ".oga", ".opus", ".wav",
                                      ".wma", ".aif", ".aiff", ".mka", ".mkv", ".mp4", ".avi", ".webm"};
constexpr std::size_t ExtensionCount = sizeof Extensions / sizeof Extensions[0];

// One file per extension and process, rewritten for every input, in memory-backed storage where
// there is some.
std::string FilePath(std::size_t extension) {
    static const std::filesystem::path folder = [] {
        std::error_code error;
        const std::filesystem::path shm = "/dev/shm";
        return std::filesystem::is_directory(shm, error) ? shm : std::filesystem::temp_directory_path();
    }();
    return (folder / ("stonewake-fuzz-media-" + std::to_string(::getpid()) + Extensions[extension])).string();
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    if (size < 1) {
        return 0;
    }
    const std::string path = FilePath(data[0] % ExtensionCount);
    {
        std::ofstream file(path, std::ios::binary | std::ios::trunc);
        file.write(reinterpret_cast<const char*>(data + 1), static_cast<std::streamsize>(size - 1));
    }
    if (const auto item = platform::MPMediaItem::FromFile(path); item && item->artwork) {
        (void)item->artwork->ImageWithSize(8, 8);
    }
    try {
        platform::AvAudioDecoder sound(path);
        std::vector<std::int16_t> samples;
        for (int batch = 0; batch < 4 && sound.Decode(samples, 1024); ++batch) {
        }
        sound.SeekToFrame(0);
        (void)sound.Decode(samples, 256);
    } catch (const platform::MediaError&) {
    }
    try {
        platform::AvVideoDecoder video(path);
        for (int frame = 0; frame < 3 && video.NextFrame(); ++frame) {
            (void)video.FrameImage(16, 12);
        }
    } catch (const platform::MediaError&) {
    }
    std::remove(path.c_str());
    return 0;
}
