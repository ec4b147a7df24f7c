// Shared test helpers live in this folder; this unit keeps the support library non-empty.
namespace testsupport {
int Anchor() { return 0; }
}  // namespace testsupport
