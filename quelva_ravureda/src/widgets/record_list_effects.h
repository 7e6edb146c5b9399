#pragma once
// The entrance and removal effects of a painted record list's rows (orders,
// products) while the list is short enough to animate: a row that comes
// grows from its top edge, the first rows fade in one after another and
// slide up into place, a row that goes fades, shrinks and settles while it
// stays in the list model until its effect is over. Times come from the process clock, so tests move them
// by hand; the effects only say how each row looks at this moment, and the
// list's delegate paints it so.

#include "quelva_ravureda/src/core/record_list_sync.h"
#include "quelva_ravureda/src/widgets/frame_clock.h"
#include "timing/clock.h"

#include <QHash>
#include <QObject>
#include <QSet>
#include <QStringList>

#include <chrono>
#include <optional>

namespace ravureda {

class RecordListEffects final : public QObject, public RecordListMotion {
  Q_OBJECT

 public:
  static constexpr std::chrono::milliseconds kResizeDuration{280};
  static constexpr std::chrono::milliseconds kEntranceDuration{260};
  static constexpr std::chrono::milliseconds kEntranceStep{40};
  static constexpr std::chrono::milliseconds kEntranceMaxDelay{400};
  // Rows at this position and below show at once.
  static constexpr int kEntranceRows = 15;
  // How far an entering row starts below its place, in logical pixels.
  static constexpr double kEntranceRise = 12;

  explicit RecordListEffects(QObject* parent = nullptr);
  ~RecordListEffects() override;

  // ---- told by the rows' sync ----
  [[nodiscard]] bool hasLeaving() const override;
  [[nodiscard]] bool isLeaving(const QString& key) const override;
  void rowLeaving(const QString& key) override;
  void rowBack(const QString& key) override;
  void rowInserted(const QString& key) override;

  // The rows shown, in order, after a sync in the animated form: each of
  // the first rows whose entrance has not played starts it, waiting 40 ms
  // more for each position before it, at most 400 ms.
  void playEntrances(const QStringList& keys);
  // Rows replaced without animation, or the list no longer animated: every
  // effect stops and the entrances may play again.
  void reset();

  // How a row looks now: its height as a share of its own, its opacity, and
  // how far it is moved down, as a share of its height plus logical pixels.
  struct Look {
    double height = 1;
    double opacity = 1;
    double dropShare = 0;
    double dropPx = 0;
    bool operator==(const Look&) const = default;
  };
  [[nodiscard]] Look lookOf(const QString& key) const;
  // Whether any row is moving; the delegate asks nothing more when not.
  [[nodiscard]] bool isRunning() const { return !rows_.isEmpty(); }
  // Whether a running effect changes a row's height (the list lays its
  // rows out again on each frame then).
  [[nodiscard]] bool resizesRows() const;
  // The rows whose entrance has played: it does not play again for them.
  [[nodiscard]] const QSet<QString>& insertedIds() const { return insertedIds_; }

 signals:
  // Another frame of the running effects is due.
  void frame();
  // The removal effect of the row is over; the row is to leave the model.
  void rowLeft(const QString& key);

 private:
  struct Row {
    // Each start is a steady time; absent parts are not running.
    std::optional<timing::SteadyTime> grownFrom;
    std::optional<timing::SteadyTime> leavingFrom;
    std::optional<timing::SteadyTime> entranceFrom;
  };
  void ensureTicking();
  void onTick();

  QHash<QString, Row> rows_;
  QSet<QString> insertedIds_;
  FrameSubscription ticker_;
};

}  // namespace ravureda
