/*
 * Edits the custom tag entries kept in an order's metadata and sends them to the repository. The
 * free functions work on copies of an entry list and save nothing; OrderTagWriter::write takes
 * such an edit, applies it and sends the result. Writes to one order wait for each other and build
 * on the last answer, so two quick edits do not undo one another, while different orders do not
 * wait.
 */
#include "quelva_ravureda/src/orders/tags/order_tag_edits.h"

#include "quelva/core/json_raw.h"
#include "quelva/orders/order.h"
#include "quelva/orders/order_repository.h"
#include "quelva_ravureda/src/orders/table/order_cell_texts.h"

#include <QCoro/QCoroSignal>
#include <QPointer>

namespace ravureda {

namespace {

const QString kTagHistoriesKey = QStringLiteral("customOrderTagHistories");

// Tags are matched by name alone, so entries with the same name count as the same tag throughout.
bool entryHasTag(const quelva::CustomOrderTagHistory& entry, const QString& name) { return entry.tag.name == name; }

}  // namespace

QList<quelva::CustomOrderTag> storeCustomOrderTags(const quelva::Store* store) {
  if (!store) return {};
  return quelva::customOrderTags(store->metadata);
}

QList<quelva::CustomOrderTag> tagsOfferedFor(const quelva::Order& order,
                                             const QList<quelva::CustomOrderTag>& storeTags) {
  const TagEntries entries = quelva::customOrderTagHistories(order);
  QList<quelva::CustomOrderTag> offered;
  for (const quelva::CustomOrderTag& tag : storeTags) {
    const bool carried =
        std::any_of(entries.cbegin(), entries.cend(), [&](const auto& entry) { return entryHasTag(entry, tag.name); });
    if (!carried) offered.append(tag);
  }
  return offered;
}

// Appends without looking for the name, so a tag already carried would get a second entry;
// tagsOfferedFor leaves such tags out. The new entry has no note.
TagEntries withTagAdded(TagEntries entries, const quelva::CustomOrderTag& tag, const std::optional<QString>& userId,
                        const quelva::DateTime& createdAt) {
  entries.append(quelva::CustomOrderTagHistory{userId, tag, std::nullopt, createdAt});
  return entries;
}

// Changes every entry of that name and adds none: an unknown name leaves the list as it was.
TagEntries withTagSaved(TagEntries entries, const QString& name, const std::optional<QString>& userId,
                        const QString& note, const quelva::DateTime& createdAt) {
  for (quelva::CustomOrderTagHistory& entry : entries) {
    if (!entryHasTag(entry, name)) continue;
    // Written over the stored entry: what else it holds stays.
    entry.userId = userId;
    entry.note = note;
    entry.createdAt = createdAt;
  }
  return entries;
}

TagEntries withoutTag(TagEntries entries, const QString& name) {
  entries.removeIf([&](const quelva::CustomOrderTagHistory& entry) { return entryHasTag(entry, name); });
  return entries;
}

quelva::OrderUpdate tagEntriesUpdate(const quelva::Order& order, const TagEntries& entries) {
  quelva::Json list = quelva::Json::array();
  for (const quelva::CustomOrderTagHistory& entry : entries) list.raw().push_back(entry.toJson().raw());
  // The update carries the whole metadata, with only the tag list replaced. An outdated order
  // would therefore send old values for the other keys too, which is why write picks the freshest
  // base.
  quelva::JsonObject metadata = order.metadata;
  metadata.set(kTagHistoriesKey, list);
  quelva::OrderUpdate update;
  update.storeId = order.storeId;
  update.metadata = metadata;
  return update;
}

QString tagAuthorText(const quelva::CustomOrderTagHistory* entry, const std::optional<QString>& signedInUserId,
                      const QMap<QString, quelva::StoreMember>& members, const QString& you, const QString& unknown) {
  if (!entry || !entry->userId) return unknown;
  return memberNameOf(*entry->userId, signedInUserId, members, you);
}

// The first entry of that name decides. A missing entry or one without an author is open to
// everyone; an authored one needs its author signed in, or the store's owner.
bool mayEditTagEntry(bool ownsStore, const std::optional<QString>& signedInUserId, const TagEntries& entries,
                     const QString& name) {
  if (ownsStore) return true;
  const auto entry =
      std::find_if(entries.cbegin(), entries.cend(), [&](const auto& candidate) { return entryHasTag(candidate, name); });
  if (entry == entries.cend() || !entry->userId) return true;
  return signedInUserId && *entry->userId == *signedInUserId;
}

// Shared between the writer's map and the running writes, so a write that outlives the writer can
// still use it.
struct OrderTagWriter::Lane {
  bool busy = false;
  std::optional<quelva::Order> latest;
};

OrderTagWriter::OrderTagWriter(quelva::OrderRepository& orders, QObject* parent) : QObject(parent), orders_(orders) {}

OrderTagWriter::~OrderTagWriter() = default;

QCoro::Task<quelva::Order> OrderTagWriter::write(quelva::Order order, Edit edit) {
  QPointer<OrderTagWriter> self(this);
  const QString id = order.id;
  std::shared_ptr<Lane> lane = lanes_.value(id);
  if (!lane) {
    lane = std::make_shared<Lane>();
    lanes_.insert(id, lane);
  }
  // A loop, because laneFreed is emitted for any order and another waiter may have taken this lane
  // first.
  while (lane->busy) {
    co_await qCoro(this, &OrderTagWriter::laneFreed);
    if (!self) throw std::runtime_error("the tag writer closed");
  }
  lane->busy = true;
  // The order the last write answered is the freshest unless the caller
  // already holds a later one.
  const quelva::Order base = lane->latest && lane->latest->updatedAt >= order.updatedAt ? *lane->latest : order;
  // The edit gets the entries of the base, not those the caller saw, so it must work on what it is
  // given.
  const quelva::OrderUpdate update = tagEntriesUpdate(base, edit(quelva::customOrderTagHistories(base)));
  std::optional<quelva::Order> answered;
  std::exception_ptr failure;
  try {
    const quelva::OrderRepository::UpdateOptions options;
    auto request = orders_.update(update, id, options);
    answered = co_await std::move(request);
  } catch (...) {
    // Held back until the lane is free; thrown at once, it would leave the lane busy and later
    // writes to this order waiting forever.
    failure = std::current_exception();
  }
  // Both fields are set before the signal, since a waiter it wakes reads them. A failed write
  // keeps the earlier answer.
  lane->busy = false;
  if (answered) lane->latest = *answered;
  if (self) emit self->laneFreed(id);
  if (failure) std::rethrow_exception(failure);
  const quelva::Order result = *answered;
  co_return result;
}

}  // namespace ravureda

#include "moc_order_tag_edits.cpp"
