/*
 * Hands the process arguments to AppEntry and returns its exit status.
 */
#include "game/core/AppEntry.h"

int main(int argc, char** argv) { return game::AppEntry::Main(argc, argv); }
