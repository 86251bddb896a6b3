#pragma once
// In a browser the data folder (settings store, saved files, analytics log) lives in memory, mounted
// on IndexedDB before main starts (web/module.pre.js). These copy it back to IndexedDB: after each
// commit of the settings store and each analytics line, and when the page is hidden. Outside a
// browser, and in one without the mount (Node), they do nothing.

namespace engine::web {

// Asks for the data folder to be copied to IndexedDB. A copy already running is followed by one
// more once it ends, so the last change is always written; the calls never wait.
void RequestStorageSync();

// Whether a copy is running or waiting (tests of the page read it before they reload).
bool StorageSyncPending();

}  // namespace engine::web
