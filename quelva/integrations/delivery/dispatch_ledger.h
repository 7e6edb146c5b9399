#pragma once
// The write-ahead journal of this program's carrier sends: what it knows of
// them that the orders themselves may not show yet. One entry an order, with
// its store, its carrier and the step its send has reached:
// - sending: written before the parcel-creating request leaves; while the
//   request is out it is "under way", and once it ended without an answer
//   the carrier understood (no answer, a 5xx, a gateway page, a redirect, a
//   body of another shape) its outcome is unknown: the carrier may hold a
//   parcel that no order records;
// - answered: the carrier created the parcel; the entry keeps what the
//   order records of it (the carrier's reply), so that it is recorded,
//   never sent again;
// - recorded: the platform holds the parcel on the order, and the entry
//   ends. A refusal in the carrier's own words ends it too.
// Every step is on disk (written whole and atomically, flushed) before the
// next one can happen, so a process killed at any moment leaves the send
// where it stood: a restart offers to record an answered parcel, and asks
// before a new send of one that was being sent. Every carrier send goes
// through postCarrierSend, which asks the journal before it posts.
//
// An entry belongs to its carrier: its parcel is recorded only through that
// carrier, and any other carrier's send of the order asks first.
//
// The journal fails closed: a kept document that cannot be read or parsed,
// or is of another version, and a step that cannot be written, make it
// "damaged". The merchant is told once (takeDamageNotice), and from then on
// every send asks before it leaves (asksBeforeSending) until the merchant
// has confirmed it for that order; nothing is sent again silently.
//
// An order's entry also ends when a fresh read of the order shows a
// dispatch, or when the merchant, having checked with the carrier, confirms
// a new send. It lives as long as the platform client; with a keeper (the
// program gives one over its data folder) it outlives the process. Without
// a keeper (most tests) a fresh client starts empty.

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

// Where the journal is kept between runs: one document, written whole,
// atomically and flushed at every step. Both calls may throw; the journal
// is then damaged (see above).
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
  // The version of the kept document this program writes and reads.
  static constexpr int kDocumentVersion = 2;

  // The journal of the process's platform client.
  [[nodiscard]] static DispatchLedger& current();
  // The keeper of the journals made from now on (none: memory only).
  static void setKeeper(std::shared_ptr<DispatchLedgerKeeper> keeper);

  [[nodiscard]] DispatchStanding standing(const QString& orderId) const;
  [[nodiscard]] std::optional<UnrecordedParcel> unrecorded(const QString& orderId) const;
  // The carrier of the order's entry; none without one.
  [[nodiscard]] std::optional<QString> carrierOf(const QString& orderId) const;
  // Whether a send may post a parcel for the order now: no entry, and no
  // question pending on a damaged journal.
  [[nodiscard]] bool maySend(const QString& orderId) const {
    return standing(orderId) == DispatchStanding::clear && !asksBeforeSending(orderId);
  }
  // The journal is damaged and the merchant has not confirmed a send of
  // this order since: the send asks first.
  [[nodiscard]] bool asksBeforeSending(const QString& orderId) const;
  [[nodiscard]] bool damaged() const { return damaged_; }
  // The first call after the journal became damaged: true (the merchant is
  // told then); false afterwards.
  [[nodiscard]] bool takeDamageNotice();

  // A send of these orders is about to leave: their entries are written
  // (step sending) before it does. False when the step could not be kept
  // on disk and an order of it was not confirmed on the damaged journal:
  // then nothing may be sent.
  [[nodiscard]] bool noteSending(const QString& storeId, const QString& carrier, const QStringList& orderIds);
  // The carrier answered in its own words: the orders of `parcels` have a
  // parcel (step answered, with what their orders record of it), the others
  // were refused and their entries end.
  void noteAnswered(const QStringList& orderIds, const QHash<QString, Json>& parcels = {});
  // It ended without an answer the carrier understood, after going out.
  void noteOutcomeUnknown(const QStringList& orderIds);
  // The carrier's parcel exists and is about to be recorded, or its
  // recording failed (`parcel.error`): step answered with `parcel.reply`.
  void noteUnrecorded(UnrecordedParcel parcel);
  // The parcel is recorded, or the send ended without reaching the carrier.
  void clear(const QString& orderId);
  // The merchant, having checked with the carrier, sends the order again.
  void confirmSendAgain(const QString& orderId);
  // A fresh read of the order: when it shows a dispatch, whatever was
  // unknown or unrecorded of it is settled. True when that settled it.
  bool settleFrom(const Order& order);

 signals:
  void changed(const QString& orderId);
  // The journal became damaged.
  void damagedChanged();

 private:
  enum class Step { sending, answered };
  struct Entry {
    QString storeId;
    QString carrier;
    Step step = Step::sending;
    // Sending: the request is out from this process now.
    bool underWay = false;
    // Answered: what the order records of the parcel, and the last
    // recording's failure.
    Json reply;
    QString error;
  };

  explicit DispatchLedger(QObject* parent);
  void restore();
  // False when the document could not be written.
  bool keep();
  void markDamaged(const QString& why);

  QHash<QString, Entry> entries_;
  std::shared_ptr<DispatchLedgerKeeper> keeper_;
  bool damaged_ = false;
  bool damageTold_ = false;
  // The orders the merchant confirmed on the damaged journal.
  QSet<QString> confirmed_;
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
