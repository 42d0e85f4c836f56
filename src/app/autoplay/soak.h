// `check-levels --soak N`: plays N levels in a row in one process through the level flow,
// from a fresh save, the automatic player pressing next after each win and restart after each
// loss. After every level the save must read back from disk as the game holds it, no error may
// be logged, memory must stay flat (peak after 10 levels against peak after N), and so must the
// live objects (each scene's peak on a later visit against its first).
#pragma once

#include <iosfwd>

namespace app {

/// Returns the exit code: 0 when every check held, 1 otherwise.
int RunSoak(long levels, unsigned long long seed, std::ostream& out, std::ostream& err);

/// Resident and peak resident memory of this process, in MB (0 where unknown).
double ResidentMegabytes();
double PeakResidentMegabytes();

}  // namespace app
