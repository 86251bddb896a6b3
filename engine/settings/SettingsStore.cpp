/*
 * Serves settings from memory and saves changes in batches. Getters and setters work on entries_;
 * a changed item is flagged and a pointer to it goes into pending_, which Commit writes out as one
 * database transaction. The queue stays intact when that fails, so the next Commit tries again.
 * Since pending_ points into entries_, items must not move or vanish while queued. Without a
 * database the store works the same, but nothing is saved.
 */
#include "engine/settings/SettingsStore.h"

#include <algorithm>

#include <bit>
#include <cstdint>
#include <utility>

#include "engine/log/Log.h"
#include "engine/settings/SettingsDatabase.h"

namespace engine {
namespace {

constexpr size_t kPendingReserve = 256;

}  // namespace

SettingsStore::SettingsStore() = default;

// Never returns null: when the database cannot be opened, the store comes back empty and behaves
// like one from InMemory.
std::unique_ptr<SettingsStore> SettingsStore::OpenFile(const std::filesystem::path& file) {
  std::unique_ptr<SettingsStore> store(new SettingsStore());
  store->pending_.reserve(kPendingReserve);
  SettingsDatabase::Rows rows;
  store->db_ = SettingsDatabase::Open(file, rows);
  if (store->db_ == nullptr) return store;
  store->file_ = file;
  store->entries_.reserve(rows.size());
  // Loaded values match the file, so they start out not pending.
  for (auto& [key, value] : rows) store->entries_.emplace(std::move(key), Entry{std::move(value), false});
  return store;
}

std::unique_ptr<SettingsStore> SettingsStore::InMemory() {
  std::unique_ptr<SettingsStore> store(new SettingsStore());
  store->pending_.reserve(kPendingReserve);
  return store;
}

// db_ is destroyed only after this body, so the last changes can still be written; if that fails,
// they are lost.
SettingsStore::~SettingsStore() { Commit(); }

int SettingsStore::GetInt(std::string_view key, int defaultValue) const {
  const auto it = entries_.find(key);
  if (it == entries_.end()) return defaultValue;
  // Null for a deleted key or another kind: a float 3 read here gives the default, not 3.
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
  const auto it = entries_.find(key);
  if (it != entries_.end()) {
    if (const std::string* v = std::get_if<std::string>(&it->second.value)) return *v;
  }
  return std::string(defaultValue);
}

SettingsStore::Map::iterator SettingsStore::FindOrAdd(std::string_view key) {
  auto it = entries_.find(key);
  // The new entry holds std::monostate, which no setter takes for an equal value, so the caller
  // goes on to store and queue it.
  if (it == entries_.end()) it = entries_.emplace(std::string(key), Entry{}).first;
  return it;
}

void SettingsStore::MarkPending(Map::value_type& item) {
  // Queued once however often it changes; Commit reads the value held by then, so ten sets of one
  // key make one write.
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
  if (v != nullptr && std::bit_cast<uint32_t>(*v) == std::bit_cast<uint32_t>(value)) return;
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
  // The entry stays as a marker until Commit has deleted the row; erasing it now would leave the
  // row in the file and could leave a dangling pointer in pending_.
  it->second.value = std::monostate{};
  MarkPending(*it);
}

void SettingsStore::DeleteAll() {
  // Both are cleared together, as pending_ points into entries_.
  entries_.clear();
  pending_.clear();
  deleteAllPending_ = true;
}

bool SettingsStore::HasPendingChanges() const { return deleteAllPending_ || !pending_.empty(); }

void SettingsStore::Commit() {
  if (!HasPendingChanges()) return;
  if (db_ != nullptr) {
    bool ok = db_->Begin();
    // Runs before the writes, so keys set after DeleteAll survive: DeleteAll, then SetInt("a", 1),
    // leaves just that row.
    if (ok && deleteAllPending_) ok = db_->DeleteAll();
    for (size_t i = 0; ok && i < pending_.size(); ++i) ok = db_->Write(pending_[i]->first, pending_[i]->second.value);
    if (ok) ok = db_->End();
    if (!ok) {
      // Copied before the rollback, which would overwrite the message if it failed too.
      const std::string error = db_->LastError();
      db_->Rollback();
      // A lasting failure (a full disk) would otherwise log every frame.
      if (!reportedCommitFailure_) {
        Log::Error("Settings store \"" + file_.string() + "\" could not save changes (" + error +
                   "); they are kept and saving is retried");
        reportedCommitFailure_ = true;
      }
      return;
    }
    reportedCommitFailure_ = false;
  }
  FinishCommit();
}

void SettingsStore::FinishCommit() {
  for (Map::value_type* item : pending_) {
    if (std::holds_alternative<std::monostate>(item->second.value)) {
      // The item pointer dangles after this; pending_ is cleared below without following it again.
      entries_.erase(entries_.find(item->first));
    } else {
      item->second.pending = false;
    }
  }
  pending_.clear();
  deleteAllPending_ = false;
}

// Includes changes not yet committed; keys deleted since the last commit are left out.
std::vector<std::pair<std::string, SettingValue>> SettingsStore::Snapshot() const {
  std::vector<std::pair<std::string, SettingValue>> out;
  for (const auto& [key, entry] : entries_) {
    if (!std::holds_alternative<std::monostate>(entry.value)) out.emplace_back(key, entry.value);
  }
  std::sort(out.begin(), out.end(), [](const auto& a, const auto& b) { return a.first < b.first; });
  return out;
}

}  // namespace engine
