#include "game/floors/FloorLayoutParameters.h"

#include <array>
#include <istream>

#include "framework/content/BundleStreamOpener.h"
#include "game/core/ContentNames.h"
#include "game/core/GzipInputStream.h"
#include "game/floors/FloorLayoutGenerator.h"

namespace game {

namespace {

template <typename Self>
auto FieldsOf(Self& p) noexcept {
    return std::array{&p.oneBranchChance,      &p.twoBranchChance,        &p.threeBranchChance,
                      &p.startTwoBranchChance, &p.startThreeBranchChance, &p.startFourBranchChance,
                      &p.crowdRejectChance,    &p.straightenChance,       &p.randomPickChance};
}

}  // namespace

std::array<FloorLayoutParameters::Chances*, 9> FloorLayoutParameters::FloatFields() noexcept { return FieldsOf(*this); }

std::array<const FloorLayoutParameters::Chances*, 9> FloorLayoutParameters::FloatFields() const noexcept {
    return FieldsOf(*this);
}

FloorLayoutParameters FloorLayoutParameters::Read(fw::BinaryReader& reader) {
    FloorLayoutParameters parameters;
    const auto fields = parameters.FloatFields();
    for (std::size_t level = 0; level < LevelCount; ++level) {
        for (Chances* field : fields) {
            (*field)[level] = reader.ReadSingle();
        }
        // Any byte but 0 is true.
        parameters.randomFrontier[level] = reader.ReadByte() != 0;
    }
    return parameters;
}

void FloorLayoutGenerator::ReadParameters(fw::BinaryReader& reader) {
    parameters_ = FloorLayoutParameters::Read(reader);
}

void FloorLayoutGenerator::LoadParameters() {
    FloorLayoutParameters loaded;
    {
        // The inflating stream owns the file; leaving this scope closes both, also when a read throws.
        GzipInputStream stream(fw::BundleStreamOpener::OpenBundleFile(ContentNames::FloorLayoutFile));
        fw::BinaryReader reader(stream);
        loaded = FloorLayoutParameters::Read(reader);
        // Bytes after the records carry nothing, but the member is inflated to its end so that its
        // trailer (CRC-32 and length) is checked before any value is taken.
        std::array<char, 4096> rest{};
        while (stream.read(rest.data(), static_cast<std::streamsize>(rest.size()))) {
        }
    }
    parameters_ = loaded;
    loaded_ = true;
}

}  // namespace game
