#include <gtest/gtest.h>

#include "framework/host/HostFactsBinding.h"

namespace {

// The audio tests build the cue engine and the media players without a host: hand in what the host
// hands in at start-up (the bundle folder and the bundle's file opener).
class HostStartUp : public testing::Environment {
public:
    void SetUp() override { fw::InstallHostFacts(); }
};

[[maybe_unused]] testing::Environment* const environment = testing::AddGlobalTestEnvironment(new HostStartUp);

}  // namespace
