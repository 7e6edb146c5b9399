#pragma once
// What this program knows of its carrier sends that the orders themselves
// may not show yet:
// - a send under way;
// - a send whose outcome is unknown: it went out whole and no answer came
//   in time (or the connection broke while the carrier had it), so the
//   carrier may hold a parcel that no order records;
// - a parcel the carrier created whose recording on its order failed, kept
//   with the carrier's reply so that it is recorded, never sent again.
// Every carrier send asks it before it posts, and every send panel and bulk
// dialog starts from it, so that no panel, dialog or later opening of
// either posts a second parcel for such an order. An order leaves it when
// its parcel is recorded, when a fresh read of the order shows a dispatch,
// or when the merchant, having checked with the carrier, marks it to send
// again. It lives as long as the platform client; with a keeper (the
// program gives one over its data folder) what it knows outlives the
// process: a new client's ledger starts from what the last one kept, and a
// send that was under way when the program ended counts as of unknown
// outcome. Without a keeper (most tests) a fresh client starts empty.

#include "quelva/integrations/delivery/bulk_send_result.h"

#include <qcorotask.h>

#include <QHash>
#include <QObject>
#include <QSet>
#include <QString>
#include <QStringList>

#include <memory>
#include <optional>

namespace quelva {

struct Order;

enum class DispatchStanding { clear, sending, outcomeUnknown, unrecorded };

// Where the ledger is kept between runs: one document, written whole and
// atomically at every change. Both calls may throw; the ledger logs the
// failure and goes on in memory.
class DispatchLedgerKeeper {
 public:
  virtual ~DispatchLedgerKeeper() = default;
  // None when nothing was kept yet.
  [[nodiscard]] virtual std::optional<QByteArray> read() = 0;
  virtual void write(const QByteArray& document) = 0;
};

class DispatchLedger final : public QObject {
  Q_OBJECT

 public:
  // The ledger of the process's platform client.
  [[nodiscard]] static DispatchLedger& current();
  // The keeper of the ledgers made from now on (none: memory only).
  static void setKeeper(std::shared_ptr<DispatchLedgerKeeper> keeper);

  [[nodiscard]] DispatchStanding standing(const QString& orderId) const;
  [[nodiscard]] std::optional<UnrecordedParcel> unrecorded(const QString& orderId) const;
  // Whether a send may post a parcel for the order now.
  [[nodiscard]] bool maySend(const QString& orderId) const { return standing(orderId) == DispatchStanding::clear; }

  // A send of these orders goes out.
  void noteSending(const QStringList& orderIds);
  // It ended with an answer, accepted or refused: nothing is pending for
  // them any more (a failed recording is noted apart, afterwards).
  void noteAnswered(const QStringList& orderIds);
  // It ended without an answer after going out whole.
  void noteOutcomeUnknown(const QStringList& orderIds);
  // The carrier's parcel exists; its recording on the order failed.
  void noteUnrecorded(UnrecordedParcel parcel);
  // The parcel is recorded, or the merchant chose to send the order again.
  void clear(const QString& orderId);
  // A fresh read of the order: when it shows a dispatch, whatever was
  // unknown or unrecorded of it is settled. True when that settled it.
  bool settleFrom(const Order& order);

 signals:
  void changed(const QString& orderId);

 private:
  explicit DispatchLedger(QObject* parent);
  void restore();
  void keep() const;

  QSet<QString> sending_;
  QSet<QString> unknown_;
  QHash<QString, UnrecordedParcel> unrecorded_;
  std::shared_ptr<DispatchLedgerKeeper> keeper_;
};

// Reads the order again from the platform and settles the ledger from it:
// the fresh order when it shows a dispatch, none when it shows none (the
// ledger then keeps what it knew). A failed read passes on.
QCoro::Task<std::optional<Order>> settleDispatchOf(QString orderId);

// Whether the order records a dispatch to any carrier: a "delivery" entry,
// or the Zimou Express, OrderDZ or Ecomanager marks of those that keep
// their own.
[[nodiscard]] bool orderShowsDispatch(const Order& order);

}  // namespace quelva
