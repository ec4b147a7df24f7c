#pragma once

namespace fw {

// Hands the platform's facts (main screen, display orientation, status bar, bundle folder) to the
// layers below the host, and the bundle's file opener to the cue engine. The host does it at
// start-up; tests that build those layers without a host call it themselves. Calling it again
// changes nothing.
void InstallHostFacts();

}  // namespace fw
