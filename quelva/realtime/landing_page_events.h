#pragma once
// The landing-page changes of one store, read once from its landing pages
// channel for every screen that lists them.

#include "quelva/product_landing_pages/product_landing_page.h"

#include <QCoro/QCoroTask>
#include <QObject>
#include <QPointer>
#include <QString>

#include <memory>
#include <optional>

namespace transmit {
class Subscription;
}

namespace quelva {

class Json;
class Realtime;

enum class LandingPageChangeKind { created, updated, deleted };

struct LandingPageChange {
  LandingPageChangeKind kind = LandingPageChangeKind::updated;
  // Never empty.
  QString pageId;
  // The page as sent; none for a deletion, which needs the id alone.
  std::optional<ProductLandingPage> page;
};

// One channel message as a change, or none for a message that is not one:
// not an object, an unknown event, data that is no object, a deletion
// without an id, a created or updated page that does not read.
[[nodiscard]] std::optional<LandingPageChange> readLandingPageChange(const Json& payload);

// Made only by Realtime::storeLandingPageEvents, which hands every caller for
// the same store the same stream while one of them holds it; the channel is
// joined when the stream is made and left when the last holder lets go.
// Messages that are no change are dropped without a word.
class StoreLandingPageEvents final : public QObject {
  Q_OBJECT

 public:
  StoreLandingPageEvents(Realtime& realtime, QString storeId);
  ~StoreLandingPageEvents() override;

  [[nodiscard]] const QString& storeId() const { return storeId_; }
  [[nodiscard]] bool isJoined() const;

  // Reads one message and tells the listeners.
  void receive(const Json& payload);

 signals:
  void changed(const quelva::LandingPageChange& change);

 private:
  static QCoro::Task<void> join(QPointer<StoreLandingPageEvents> self, QPointer<Realtime> realtime, QString channel);

  QString storeId_;
  std::shared_ptr<transmit::Subscription> subscription_;
  QMetaObject::Connection listener_;
};

}  // namespace quelva
