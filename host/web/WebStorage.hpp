#pragma once
// The page's lasting storage: the writable folder is an IndexedDB-backed
// folder (emscripten's IDBFS). It is read in once before the game starts, and
// what the game writes there through its own save path is copied back after
// it (flush). Where the browser refuses storage (private mode) or it is full,
// the page says so once and the game plays on with the folder in memory.
#include <functional>
#include <string>

namespace vxweb {

// Mounts `folder` and reads in what the browser keeps of it; `ready` runs
// once that is done (true when the folder lasts, false when it lives in
// memory only). Calls `ready` at most once.
void openStorage(const std::string& folder, std::function<void(bool lasting)> ready);

// Copies the folder's changes to IndexedDB in the background; a flush asked
// for while one is under way runs after it. Nothing when the storage was refused.
void flushStorage();

} // namespace vxweb
