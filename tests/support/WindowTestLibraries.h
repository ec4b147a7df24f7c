#pragma once

namespace testsupport {

// Keeps the X and GL driver libraries that an SDL window loads in memory for the rest of the
// process: SDL unloads them when its video ends, and what they keep for the process would then be
// reported under no name; kept loaded, it is reported under their names, which the leak
// suppressions know. Call before the first window opens.
void KeepWindowLibrariesLoaded();

}  // namespace testsupport
