#pragma once

#include <cstddef>

namespace lumora {

// How many threads to start for this many pieces of picture work: they want whole cores, and one
// is left to the frames (one to four).
std::size_t backgroundWorkers(std::size_t pieces);

// Lowers the calling thread's priority, for work nobody waits for (decoding and resizing the
// pictures of a scene still loading): on a core it shares with the frames' thread, the frames get
// most of it. The thread's own setting only, where the platform has one per thread.
void giveWayToFrames();

} // namespace lumora
