// Keeping the data folder across sessions where files live in memory. In the browser the folder
// is memory backed by the page's IndexedDB: PersistDataFolder starts copying its current state
// there (the page runs one copy at a time, in one database transaction, and a change during a
// copy is taken by one more copy after it). On the desktop files are on disk already and it does
// nothing.
#pragma once

namespace encore {

/// Called by the save store after every record it wrote or removed.
void PersistDataFolder();

} // namespace encore
