/*
 * Supplies reader defaults: no setup, version 0, no filling existing objects.
 */
#include "framework/content/TypeReader.h"

namespace fw {

void TypeReader::Initialize(ReaderRegistry&) {}

std::int32_t TypeReader::FormatVersion() const { return 0; }

bool TypeReader::CanReadIntoExisting() const { return false; }

}  // namespace fw
