#include "game/data/DataFileLoader.h"

#include "framework/content/BundleStreamOpener.h"
#include "game/core/GzipInputStream.h"

namespace game {

void DataFileLoader::Load(const std::string& bundleName, const std::function<void(fw::BinaryReader&)>& read) {
    // The inflating stream owns the file; leaving this scope closes both, also when read fails.
    GzipInputStream stream(fw::BundleStreamOpener::OpenBundleFile(bundleName));
    fw::BinaryReader reader(stream);
    read(reader);
    stream.Close();
}

}  // namespace game
