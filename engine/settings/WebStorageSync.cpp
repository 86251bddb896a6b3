#include "engine/settings/WebStorageSync.h"

#ifdef __EMSCRIPTEN__
#include <emscripten.h>

// FS.syncfs runs one copy at a time; a request during a copy is remembered and run after it.
// Module.boxingStorage is made by the page's bootstrap once the folder is mounted.
EM_JS(void, BoxingRequestStorageSync, (), {
  const s = Module.boxingStorage;
  if (!s) return;
  if (s.running) {
    s.again = true;
    return;
  }
  s.running = true;
  const run = () => {
    s.again = false;
    FS.syncfs(false, (err) => {
      if (err) console.error("boxing: saving the data folder to IndexedDB failed", err);
      if (s.again) {
        run();
      } else {
        s.running = false;
      }
    });
  };
  run();
});

EM_JS(int, BoxingStorageSyncPending, (), {
  const s = Module.boxingStorage;
  return s && (s.running || s.again) ? 1 : 0;
});

namespace engine::web {

void RequestStorageSync() { BoxingRequestStorageSync(); }
bool StorageSyncPending() { return BoxingStorageSyncPending() != 0; }

}  // namespace engine::web

#else

namespace engine::web {

void RequestStorageSync() {}
bool StorageSyncPending() { return false; }

}  // namespace engine::web

#endif
