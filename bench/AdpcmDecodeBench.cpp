// IMA and MS-ADPCM decoding to 16-bit PCM against the sound library's own decode of the same blocks
// (alBufferData in the native ADPCM format on a loopback device, which decodes to 16-bit PCM), both
// in every iteration (CPU time of the thread). The ratio is our throughput as a share of the library's.
#include <benchmark/benchmark.h>

#include <cstdint>
#include <string>
#include <vector>

#include "bench/PairedRatio.h"
#include "framework/audio/AudioController.h"
#include "framework/audio/OpenAlApi.h"
#include "framework/audio/OpenAlHeaders.h"
#include "framework/audio/SoundClip.h"
#include "framework/audio/WaveLoader.h"

namespace {

constexpr int Blocks = 512;
constexpr int BlockPerChannel = 256;

// Blocks of noise with sane headers: predictor or coefficient index and step index or delta in range.
std::vector<std::uint8_t> MakeBlocks(bool ima, int channels) {
    const int blockAlign = BlockPerChannel * channels;
    const int headerBytes = (ima ? 4 : 7) * channels;
    std::vector<std::uint8_t> out;
    std::uint32_t state = 12345;
    for (int b = 0; b < Blocks; ++b) {
        for (int i = 0; i < blockAlign; ++i) {
            state = state * 1664525u + 1013904223u;
            std::uint8_t value = static_cast<std::uint8_t>(state >> 24);
            if (i < headerBytes) {
                if (ima) {
                    value = (i % 4 == 2) ? static_cast<std::uint8_t>(value % 89) : (i % 4 == 3 ? 0 : value);
                } else if (i < channels) {
                    value = static_cast<std::uint8_t>(value % 7);  // coefficient index
                } else if (i < 3 * channels) {
                    value = (i - channels) % 2 == 0 ? static_cast<std::uint8_t>(16 + value % 200) : 0;  // delta
                }
            }
            out.push_back(value);
        }
    }
    return out;
}

// The library's decode: a loopback context, the native format bound to a fresh buffer, the upload
// checked (alGetError) and the buffer checked to hold 16-bit PCM of the same size as ours, so that
// a library that keeps ADPCM compressed is reported instead of measured as a copy.
class LibraryDecoder {
public:
    explicit LibraryDecoder(std::int32_t format) : format_(format) {
        fw::AudioController::SetOutput(fw::AudioController::Output::Loopback);
        fw::SoundClip::Initialize();
        fw::AudioController& controller = fw::AudioController::Instance();
        const bool ima = format == AL_FORMAT_MONO_IMA4 || format == AL_FORMAT_STEREO_IMA4;
        supported_ = ima ? controller.SupportsIma4() : controller.SupportsMsAdpcm();
        if (supported_) {
            buffer_ = fw::OpenAlApi::GenBuffer();
        }
    }
    ~LibraryDecoder() {
        if (buffer_ != 0) {
            fw::OpenAlApi::DeleteBuffers(1, &buffer_);
        }
    }
    LibraryDecoder(const LibraryDecoder&) = delete;
    LibraryDecoder& operator=(const LibraryDecoder&) = delete;

    bool Supported() const noexcept { return supported_; }

    void Decode(const std::vector<std::uint8_t>& data, std::int32_t samplesPerBlock) {
        fw::OpenAlApi::GetError();
        fw::OpenAlApi::SetBufferInt(buffer_, AL_UNPACK_BLOCK_ALIGNMENT_SOFT, samplesPerBlock);
        fw::OpenAlApi::BufferData(buffer_, format_, data.data(), static_cast<std::int32_t>(data.size()), 44100);
        // The first failure sticks, so that one refused upload among many is still reported.
        if (const std::int32_t error = fw::OpenAlApi::GetError(); error_ == AL_NO_ERROR) {
            error_ = error;
        }
    }

    // Empty when every upload succeeded and the last left 16-bit PCM of the expected size.
    std::string Check(std::size_t expectedBytes) const {
        if (error_ != AL_NO_ERROR) {
            return "the library refused the upload: " + fw::OpenAlApi::GetErrorText(error_);
        }
        const std::int32_t bits = fw::OpenAlApi::GetBufferInt(buffer_, AL_BITS);
        const std::int32_t size = fw::OpenAlApi::GetBufferInt(buffer_, AL_SIZE);
        if (bits != 16 || size != static_cast<std::int32_t>(expectedBytes)) {
            return "the library keeps " + std::to_string(size) + " bytes of " + std::to_string(bits) +
                   "-bit samples, not the decoded 16-bit PCM";
        }
        return {};
    }

private:
    std::int32_t format_;
    std::int32_t buffer_ = 0;
    std::int32_t error_ = AL_NO_ERROR;
    bool supported_ = false;
};

void AdpcmVersusLibrary(benchmark::State& state, bool ima, std::int32_t channels) {
    const std::int32_t tag = ima ? 17 : 2;
    const std::int32_t format = fw::WaveLoader::GetAlFormat(tag, channels, 0);
    const std::vector<std::uint8_t> data = MakeBlocks(ima, channels);
    const std::int32_t blockAlign = BlockPerChannel * channels;
    const std::int32_t samplesPerBlock = fw::WaveLoader::GetSampleAlignment(format, blockAlign);
    const auto count = static_cast<std::int32_t>(data.size());
    std::unique_ptr<LibraryDecoder> library;
    try {
        library = std::make_unique<LibraryDecoder>(format);
    } catch (const std::exception& error) {
        state.SkipWithError(error.what());
        return;
    }
    if (!library->Supported()) {
        state.SkipWithError("the sound library does not take this format");
        return;
    }
    benchsupport::PairedTimer timer(benchsupport::ClockKind::ThreadCpu);
    std::size_t pcmBytes = 0;
    for (auto _ : state) {
        timer.Ours([&] {
            const auto pcm = ima ? fw::WaveLoader::ConvertIma4ToPcm(data, 0, count, channels, blockAlign)
                                 : fw::WaveLoader::ConvertMsAdpcmToPcm(data, 0, count, channels, blockAlign);
            benchmark::DoNotOptimize(pcm.data());
            pcmBytes = pcm.size();
        });
        timer.Anchor([&] { library->Decode(data, samplesPerBlock); });
    }
    if (const std::string problem = library->Check(pcmBytes); !problem.empty()) {
        state.SkipWithError(problem.c_str());
        return;
    }
    state.SetBytesProcessed(state.iterations() * static_cast<std::int64_t>(pcmBytes));
    timer.Report(state, benchsupport::GoalKind::ThroughputAtLeast, 1.0);
}

BENCHMARK_CAPTURE(AdpcmVersusLibrary, ImaMono, true, 1);
BENCHMARK_CAPTURE(AdpcmVersusLibrary, ImaStereo, true, 2);
BENCHMARK_CAPTURE(AdpcmVersusLibrary, MsAdpcmMono, false, 1);
BENCHMARK_CAPTURE(AdpcmVersusLibrary, MsAdpcmStereo, false, 2);

}  // namespace

int main(int argc, char** argv) {
    const int result = benchsupport::RunWithGoals(argc, argv);
    fw::SoundClip::ShutdownAudio();
    return result;
}
