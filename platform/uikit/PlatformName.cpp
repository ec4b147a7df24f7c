// The platform layer's first translation unit; the stand-ins join it as they are built.
namespace platform {
const char* PlatformName() { return "linux"; }
}  // namespace platform
