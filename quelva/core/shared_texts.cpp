#include "quelva/core/shared_texts.h"

#include <cstdint>
#include <functional>
#include <string_view>
#include <vector>

namespace quelva {

namespace {

// Longer texts (notes, addresses) rarely repeat; a reply of unique short
// texts stops being pooled once the pool is this full.
constexpr std::size_t kSharedTextMaxBytes = 64;
constexpr std::size_t kSharedTextMaxEntries = 1 << 16;
// Slots of a new pool (a power of two); it doubles before it is 70 % full.
constexpr std::size_t kSharedTextFirstSlots = 1 << 10;
constexpr std::uint32_t kSharedTextFreeSlot = UINT32_MAX;

thread_local SharedTexts* openSharedTexts = nullptr;

}  // namespace

// One table of open addressing: most texts of a reply are met once (an
// order's id, a phone), so a miss and its entry must cost little. The
// slots hold the text and where its UTF-8 bytes lie in one buffer of all
// the pool's keys, so that an entry allocates nothing of its own.
struct SharedTexts::Pool {
  struct Slot {
    std::uint64_t hash = 0;
    std::uint32_t at = 0;
    std::uint32_t size = kSharedTextFreeSlot;
    QString text;
  };
  std::vector<Slot> table = std::vector<Slot>(kSharedTextFirstSlots);
  std::string keys;
  std::size_t entries = 0;

  Slot& slotOf(std::string_view utf8, std::uint64_t hash) {
    const std::size_t mask = table.size() - 1;
    for (std::size_t at = hash & mask;; at = (at + 1) & mask) {
      Slot& slot = table[at];
      if (slot.size == kSharedTextFreeSlot) return slot;
      if (slot.hash == hash && slot.size == utf8.size() && std::string_view(keys).substr(slot.at, slot.size) == utf8)
        return slot;
    }
  }

  void grow() {
    std::vector<Slot> before(table.size() * 2);
    before.swap(table);
    const std::size_t mask = table.size() - 1;
    for (Slot& slot : before) {
      if (slot.size == kSharedTextFreeSlot) continue;
      std::size_t at = slot.hash & mask;
      while (table[at].size != kSharedTextFreeSlot) at = (at + 1) & mask;
      table[at] = std::move(slot);
    }
  }
};

SharedTexts::SharedTexts() : pool_(std::make_unique<Pool>()), outer_(openSharedTexts) { openSharedTexts = this; }

SharedTexts::~SharedTexts() { openSharedTexts = outer_; }

QString SharedTexts::read(const std::string& utf8) {
  SharedTexts* scope = openSharedTexts;
  if (!scope || utf8.size() > kSharedTextMaxBytes) return QString::fromStdString(utf8);
  Pool& pool = *scope->pool_;
  const std::uint64_t hash = std::hash<std::string_view>{}(utf8);
  Pool::Slot& slot = pool.slotOf(utf8, hash);
  if (slot.size != kSharedTextFreeSlot) return slot.text;
  QString text = QString::fromStdString(utf8);
  if (pool.entries >= kSharedTextMaxEntries) return text;
  slot.hash = hash;
  slot.at = static_cast<std::uint32_t>(pool.keys.size());
  slot.size = static_cast<std::uint32_t>(utf8.size());
  slot.text = text;
  pool.keys += utf8;
  if (++pool.entries * 10 >= pool.table.size() * 7) pool.grow();
  return text;
}

}  // namespace quelva
