#pragma once
// Putting a store's own tags on orders: which tags an order can still take,
// the edits of its tag-history entries, and the writer that sends them.

#include <QCoro/QCoroTask>
#include <QHash>
#include <QList>
#include <QMap>
#include <QObject>
#include <QString>

#include <functional>
#include <optional>

namespace quelva {
struct CustomOrderTag;
struct CustomOrderTagHistory;
struct Order;
struct OrderUpdate;
struct Store;
struct StoreMember;
class DateTime;
class OrderRepository;
}  // namespace quelva

namespace ravureda {

using TagEntries = QList<quelva::CustomOrderTagHistory>;

// The current store's own tags, empty without a store.
[[nodiscard]] QList<quelva::CustomOrderTag> storeCustomOrderTags(const quelva::Store* store);
// The store tags the order does not carry yet, in the store's order.
[[nodiscard]] QList<quelva::CustomOrderTag> tagsOfferedFor(const quelva::Order& order,
                                                           const QList<quelva::CustomOrderTag>& storeTags);

// The entries with a new one for `tag` at the end, without a note.
[[nodiscard]] TagEntries withTagAdded(TagEntries entries, const quelva::CustomOrderTag& tag,
                                      const std::optional<QString>& userId, const quelva::DateTime& createdAt);
// Every entry of the tag `name` rewritten with this author, note and time.
[[nodiscard]] TagEntries withTagSaved(TagEntries entries, const QString& name, const std::optional<QString>& userId,
                                      const QString& note, const quelva::DateTime& createdAt);
// The entries without those of the tag `name`.
[[nodiscard]] TagEntries withoutTag(TagEntries entries, const QString& name);

// The update that writes `entries`: the order's store and its whole metadata
// with the entry list replaced, nothing set to null.
[[nodiscard]] quelva::OrderUpdate tagEntriesUpdate(const quelva::Order& order, const TagEntries& entries);

// Who put the entry on: "You", a member's name, the bare id, or `unknown`.
[[nodiscard]] QString tagAuthorText(const quelva::CustomOrderTagHistory* entry,
                                    const std::optional<QString>& signedInUserId,
                                    const QMap<QString, quelva::StoreMember>& members, const QString& you,
                                    const QString& unknown);
// Whether the signed-in user may save or delete the entry: the store's
// owner, the entry's author, anyone for an entry without author or when
// the order has no entry of that tag.
[[nodiscard]] bool mayEditTagEntry(bool ownsStore, const std::optional<QString>& signedInUserId,
                                   const TagEntries& entries, const QString& name);

// Sends tag edits. Each write sends the whole metadata map, so two edits of
// one order that overlap would lose the first: the writer runs the edits of
// one order one after another and builds each on the order the previous
// write answered, unless the caller hands a newer one (a realtime update).
class OrderTagWriter final : public QObject {
  Q_OBJECT

 public:
  using Edit = std::function<TagEntries(TagEntries)>;

  explicit OrderTagWriter(quelva::OrderRepository& orders, QObject* parent = nullptr);
  ~OrderTagWriter() override;

  // Applies `edit` to the entries of the freshest known form of `order` and
  // sends the update; the updated order. Failures pass unchanged.
  QCoro::Task<quelva::Order> write(quelva::Order order, Edit edit);

 signals:
  void laneFreed(const QString& orderId);

 private:
  struct Lane;
  quelva::OrderRepository& orders_;
  QHash<QString, std::shared_ptr<Lane>> lanes_;
};

}  // namespace ravureda
