// The physics engine's heap requests, served from blocks it gave back: freed blocks are kept in
// lists by size class and handed out again, so a body or collider that leaves the world and
// comes back (an object switched off and on, a pooled node reused) reaches no heap once the
// lists hold what the game churns; new blocks are cut from large chunks, so even a moment that
// needs more of them than ever before rarely reaches the heap. Installed for the whole process
// before the first request. Internal to the physics folder.
#pragma once

#include <cstddef>

namespace encore::physics_memory {

/// True once the lists serve the physics engine (before main; a world checks it when made).
bool Installed();
/// Blocks of every size class the lists hold now (tests and benchmarks).
std::size_t KeptBlocks();
/// Chunks taken from the heap for new blocks so far (tests and benchmarks).
std::size_t Chunks();

} // namespace encore::physics_memory
