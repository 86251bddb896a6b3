/*
 * Keeps the settings in a hash map that answers the reads, with a list of pointers to the map
 * entries changed since the last commit. A setter finds or adds an entry, compares, stores the new
 * value and queues the entry. Commit replays the queue into the database as one batch, and
 * FinishCommit then drops the deleted entries and empties the queue. A failed batch leaves the
 * queue as it was, so the next Commit repeats it whole. A small pool of ready-made map nodes lets
 * new keys go in without an allocation.
 */
#include "engine/settings/SettingsStore.h"

#include <algorithm>

#include <bit>
#include <cstdint>
#include <utility>

#include "engine/core/StdCompat.h"
#include "engine/log/Log.h"
#include "engine/settings/SettingsDatabase.h"
#include "engine/settings/WebStorageSync.h"

namespace engine {
namespace {

constexpr size_t kPendingReserve = 256;
// New keys a run may add without allocating, and the key length they hold in place.
constexpr size_t kSpareNodes = 16;
constexpr size_t kSpareKeyLength = 63;
// How long the commit before exit waits for another program's lock; frames never wait.
constexpr int kExitLockWaitMs = 200;

}  // namespace

SettingsStore::SettingsStore() = default;

// When the database cannot be opened, file_ stays empty but persistent_ and target_ are already
// set, so changes still count as unsaved and the loss message can name the file that was asked
// for.
std::unique_ptr<SettingsStore> SettingsStore::OpenFile(const std::filesystem::path& file) {
  std::unique_ptr<SettingsStore> store(new SettingsStore());
  store->pending_.reserve(kPendingReserve);
  store->persistent_ = true;
  store->target_ = file;
  SettingsDatabase::Rows rows;
  store->db_ = SettingsDatabase::Open(file, rows);
  if (store->db_ == nullptr) {
    store->MakeSpareNodes(0);
    return store;
  }
  store->file_ = file;
  // The spares go in and out while the map is still empty. After the rows, a stored key equal to a
  // spare's temporary name would make emplace return the stored entry, and extract would take it
  // out of the map.
  store->MakeSpareNodes(rows.size());
  for (auto& [key, value] : rows) store->entries_.emplace(std::move(key), Entry{std::move(value), false});
  return store;
}

std::unique_ptr<SettingsStore> SettingsStore::InMemory() {
  std::unique_ptr<SettingsStore> store(new SettingsStore());
  store->pending_.reserve(kPendingReserve);
  store->MakeSpareNodes(0);
  return store;
}

// A node handle comes only from extract, so each spare is inserted and taken out again. Reserving
// room for the stored keys and the spares together keeps the first sixteen new keys from causing a
// rehash.
void SettingsStore::MakeSpareNodes(size_t storedKeys) {
  entries_.reserve(storedKeys + kSpareNodes);
  spareNodes_.reserve(kSpareNodes);
  for (size_t i = 0; i < kSpareNodes; ++i) {
    std::string key;
    key.reserve(kSpareKeyLength);
    key.assign(1, '\0');
    key += std::to_string(i);  // unique while the spares are made
    auto it = entries_.emplace(std::move(key), Entry{}).first;
    spareNodes_.push_back(entries_.extract(it));
  }
}

SettingsStore::~SettingsStore() { SaveBeforeExit(); }

int SettingsStore::GetInt(std::string_view key, int defaultValue) const {
  const auto it = entries_.find(key);
  if (it == entries_.end()) return defaultValue;
  const int* v = std::get_if<int>(&it->second.value);
  return v != nullptr ? *v : defaultValue;
}

float SettingsStore::GetFloat(std::string_view key, float defaultValue) const {
  const auto it = entries_.find(key);
  if (it == entries_.end()) return defaultValue;
  const float* v = std::get_if<float>(&it->second.value);
  return v != nullptr ? *v : defaultValue;
}

std::string SettingsStore::GetString(std::string_view key, std::string_view defaultValue) const {
  const std::string* v = FindString(key);
  return v ? *v : std::string(defaultValue);
}

const std::string* SettingsStore::FindString(std::string_view key) const {
  const auto it = entries_.find(key);
  return it == entries_.end() ? nullptr : std::get_if<std::string>(&it->second.value);
}

// The caller must store a value in a new entry and call MarkPending on it. Otherwise the empty
// entry stays in the map, as FinishCommit removes just the queued ones.
SettingsStore::Map::iterator SettingsStore::FindOrAdd(std::string_view key) {
  auto it = entries_.find(key);
  if (it != entries_.end()) return it;
  if (!spareNodes_.empty() && key.size() <= spareNodes_.back().key().capacity()) {
    Map::node_type node = std::move(spareNodes_.back());
    spareNodes_.pop_back();
    node.key().assign(key);
    // A node recycled by FinishCommit still has its pending flag set. Without this reset
    // MarkPending would return early and the new value would not be queued.
    node.mapped() = Entry{};
    return entries_.insert(std::move(node)).position;
  }
  return entries_.emplace(std::string(key), Entry{}).first;
}

// The flag keeps an entry in the queue once however often it changes, and the commit reads the
// value it holds by then: setting a key to 1, 2 and 3 between two commits writes just the 3.
void SettingsStore::MarkPending(Map::value_type& item) {
  if (item.second.pending) return;
  item.second.pending = true;
  pending_.push_back(&item);
}

void SettingsStore::SetInt(std::string_view key, int value) {
  const auto it = FindOrAdd(key);
  if (const int* v = std::get_if<int>(&it->second.value); v != nullptr && *v == value) return;
  it->second.value = value;
  MarkPending(*it);
}

void SettingsStore::SetFloat(std::string_view key, float value) {
  const auto it = FindOrAdd(key);
  // Bitwise, so that 0 and -0 differ and a NaN equals itself.
  const float* v = std::get_if<float>(&it->second.value);
  if (v != nullptr && engine::compat::bit_cast<uint32_t>(*v) == engine::compat::bit_cast<uint32_t>(value)) return;
  it->second.value = value;
  MarkPending(*it);
}

void SettingsStore::SetString(std::string_view key, std::string_view value) {
  const auto it = FindOrAdd(key);
  if (std::string* v = std::get_if<std::string>(&it->second.value)) {
    if (*v == value) return;
    v->assign(value);  // keeps the buffer
  } else {
    it->second.value.emplace<std::string>(value);
  }
  MarkPending(*it);
}

bool SettingsStore::HasKey(std::string_view key) const {
  const auto it = entries_.find(key);
  return it != entries_.end() && !std::holds_alternative<std::monostate>(it->second.value);
}

void SettingsStore::DeleteKey(std::string_view key) {
  const auto it = entries_.find(key);
  // A key that is not here is not in the file either (or a pending DeleteAll removes it).
  if (it == entries_.end() || std::holds_alternative<std::monostate>(it->second.value)) return;
  // The entry stays as a marker, because pending_ may already point at it and Commit needs its key
  // to delete the row. Setting the key again before the commit reuses the entry.
  it->second.value = std::monostate{};
  MarkPending(*it);
}

// pending_ points into entries_, so the two must be cleared together. Keys set afterwards are
// queued as usual and survive, since Commit deletes the old rows before it writes.
void SettingsStore::DeleteAll() {
  entries_.clear();
  pending_.clear();
  deleteAllPending_ = true;
}

bool SettingsStore::HasPendingChanges() const { return deleteAllPending_ || !pending_.empty(); }

bool SettingsStore::ReadOnly() const { return db_ != nullptr && db_->ReadOnly(); }

bool SettingsStore::HasUnsavedChanges() const { return persistent_ && HasPendingChanges(); }

void SettingsStore::Commit() {
  if (!HasPendingChanges()) return;
  if (db_ == nullptr || db_->ReadOnly()) {
    // A store that was meant to be saved keeps its changes pending, so that the loss shows at exit.
    if (!persistent_) FinishCommit();
    return;
  }
  bool ok = db_->Begin();
  if (ok && deleteAllPending_) ok = db_->DeleteAll();
  for (size_t i = 0; ok && i < pending_.size(); ++i) ok = db_->Write(pending_[i]->first, pending_[i]->second.value);
  if (ok) ok = db_->End();
  if (!ok) {
    const bool busy = db_->LastFailureWasBusy();
    // Logged once, not every frame, and before the rollback replaces the error text.
    if (!reportedCommitFailure_) {
      if (busy) {
        Log::Warning("Settings store \"" + file_.string() +
                     "\" could not save changes (it is locked by another program); they are kept and saving is "
                     "retried at later frames");
      } else {
        Log::Error("Settings store \"" + file_.string() + "\" could not save changes (" + db_->LastError() +
                   "); they are kept and saving is retried");
      }
      reportedCommitFailure_ = true;
    }
    if (busy) ++deferredCommits_;
    db_->Rollback();
    return;
  }
  if (deferredCommits_ > 0) {
    Log::Info("Settings store \"" + file_.string() + "\" saved the changes held back by another program's lock");
  }
  deferredCommits_ = 0;
  reportedCommitFailure_ = false;
  FinishCommit();
  web::RequestStorageSync();
}

// The destructor calls this too, so reportedLoss_ keeps an earlier explicit call from leading to a
// second message about the same loss.
bool SettingsStore::SaveBeforeExit() {
  if (db_ != nullptr && !db_->ReadOnly() && HasPendingChanges()) {
    // The last chance: worth a short wait, which no frame could afford.
    db_->SetLockWait(kExitLockWaitMs);
    Commit();
    // Back to no waiting: the store can still be used, and a later Commit within a frame must not
    // block.
    db_->SetLockWait(0);
  } else {
    Commit();
  }
  if (!HasUnsavedChanges()) return true;
  if (!reportedLoss_) {
    std::string why;
    if (db_ == nullptr) {
      why = "the store could not be opened";
    } else if (db_->ReadOnly()) {
      why = "the store cannot be written";
    } else {
      why = db_->LastFailureWasBusy() ? "it is locked by another program" : db_->LastError();
    }
    std::string what = pending_.size() == 1 ? "1 changed key" : std::to_string(pending_.size()) + " changed keys";
    if (deleteAllPending_) what = "deleting every key, then " + what;
    Log::Error("Settings store \"" + target_.string() + "\": unsaved changes were lost (" + what + "; " + why + ")");
    reportedLoss_ = true;
  }
  return false;
}

// An entry is queued once, so none is visited again after it has been erased. Dropped nodes refill
// the spare pool up to its reserved capacity, so push_back does not reallocate.
void SettingsStore::FinishCommit() {
  for (Map::value_type* item : pending_) {
    if (std::holds_alternative<std::monostate>(item->second.value)) {
      auto it = entries_.find(item->first);
      if (spareNodes_.size() < spareNodes_.capacity()) {
        spareNodes_.push_back(entries_.extract(it));
      } else {
        entries_.erase(it);
      }
    } else {
      item->second.pending = false;
    }
  }
  pending_.clear();
  deleteAllPending_ = false;
}

// Includes changes that are not committed yet and leaves out entries marked as deleted.
std::vector<std::pair<std::string, SettingValue>> SettingsStore::Snapshot() const {
  std::vector<std::pair<std::string, SettingValue>> out;
  for (const auto& [key, entry] : entries_) {
    if (!std::holds_alternative<std::monostate>(entry.value)) out.emplace_back(key, entry.value);
  }
  std::sort(out.begin(), out.end(), [](const auto& a, const auto& b) { return a.first < b.first; });
  return out;
}

}  // namespace engine
