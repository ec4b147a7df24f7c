#pragma once

#include <functional>
#include <string>

#include "framework/base/BinaryReader.h"

namespace game {

// The load every content database shares: open the named bundle file, inflate its one gzip member
// and read the table from the inflated stream record by record (no copy of the whole file), then
// check the trailer: its CRC-32 and length must match exactly the bytes the table consumed, so bytes
// left after the last record fail the load. The streams are closed on every path; an error of the
// table's reader wins over anything closing would report.
class DataFileLoader {
public:
    DataFileLoader() = delete;

    static void Load(const std::string& bundleName, const std::function<void(fw::BinaryReader&)>& read);
};

}  // namespace game
