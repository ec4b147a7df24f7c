// Seeds of the media and image harnesses: songs and a video written by FFmpeg's own encoders (the
// tests' media writer), behind the harness's extension byte, and small images of each kind.
#include <cstdint>
#include <string>
#include <vector>

#include <stb/stb_image_write.h>

#include "fuzz/seeds/SeedSet.h"
#include "tools/writers/MediaFileWriter.h"

namespace {

using Bytes = std::vector<std::uint8_t>;

// The harness's first byte: the extension's place in its list.
Bytes WithExtension(std::uint8_t extension, const Bytes& file) {
    Bytes seed{extension};
    seed.insert(seed.end(), file.begin(), file.end());
    return seed;
}

// The stb writers may hand over one image in several pieces, so each call appends to the vector
// passed as context and never replaces what it holds.
void AppendBytes(void* context, void* data, int size) {
    auto* out = static_cast<Bytes*>(context);
    const auto* bytes = static_cast<const std::uint8_t*>(data);
    out->insert(out->end(), bytes, bytes + size);
}

}  // namespace

FUZZ_SEEDS(MediaFileFuzz) {
    using testsupport::MediaFileWriter;
    // The media writer takes file paths, so each file is encoded into this folder and read back as
    // bytes.
    const std::string folder = fuzzseeds::SeedSet::ScratchFolder();
    MediaFileWriter::Song song;
    song.seconds = 0.1;
    song.sampleRate = 8000;
    song.tags = {{"title", "Seed"}, {"artist", "Writer"}, {"album", "Corpus"}, {"track", "3"}};
    MediaFileWriter::WriteSong(folder + "/song.wav", song);
    seeds.Add("song.wav", WithExtension(7, fuzzseeds::SeedSet::ReadFile(folder + "/song.wav")));
    // Set only after the WAV is written, so the cover goes into the FLAC alone.
    song.coverWidth = 8;
    song.coverHeight = 8;
    MediaFileWriter::WriteSong(folder + "/song.flac", song);
    seeds.Add("song-cover.flac", WithExtension(3, fuzzseeds::SeedSet::ReadFile(folder + "/song.flac")));
    MediaFileWriter::Video video;
    video.seconds = 0.3;
    video.width = 16;
    video.height = 16;
    MediaFileWriter::WriteVideo(folder + "/video.mkv", video);
    seeds.Add("video.mkv", WithExtension(12, fuzzseeds::SeedSet::ReadFile(folder + "/video.mkv")));
}

FUZZ_SEEDS(ImageImportFuzz) {
    Bytes pixels;
    for (int i = 0; i < 6 * 5; ++i) {
        // The largest step is 29 * 8 = 232, so red and blue stay within a byte. Alpha alternates
        // between 255 and 0, and the even width of 6 turns that into vertical stripes.
        pixels.insert(pixels.end(), {static_cast<std::uint8_t>(i * 8), 128, static_cast<std::uint8_t>(255 - i * 8),
                                     static_cast<std::uint8_t>(i % 2 == 0 ? 255 : 0)});
    }
    // Each vector starts with its leading byte before encoding, so the callback places the image
    // behind it. PNG and TGA both use 0.
    Bytes png{0}, jpeg{1}, bmp{2}, tga{0};
    // The last argument is the row stride in bytes: 6 pixels of 4 channels, 24.
    stbi_write_png_to_func(AppendBytes, &png, 6, 5, 4, pixels.data(), 6 * 4);
    stbi_write_jpg_to_func(AppendBytes, &jpeg, 6, 5, 4, pixels.data(), 90);
    stbi_write_bmp_to_func(AppendBytes, &bmp, 6, 5, 4, pixels.data());
    stbi_write_tga_to_func(AppendBytes, &tga, 6, 5, 4, pixels.data());
    seeds.Add("image.png", png);
    seeds.Add("image.jpg", jpeg);
    seeds.Add("image.bmp", bmp);
    seeds.Add("image.tga", tga);
}
