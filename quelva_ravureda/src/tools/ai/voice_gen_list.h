#pragma once
// The list in the voice-over studio's card: the requests still sending,
// newest first, then the voice-overs made before, newest first. Rows are
// painted from a record list model, so a long history costs one delegate;
// the model is filled again only when the rows change, and a tick of the
// progress or the player only repaints.

#include "quelva_ravureda/src/core/record_list_model.h"
#include "quelva_ravureda/src/tools/ai/voice_gen_state.h"
#include "quelva_ravureda/src/widgets/record_card_delegate.h"

#include <QDateTime>
#include <QPersistentModelIndex>

namespace ravureda {

class Translations;

// One row: a running task or a history entry.
struct VoiceGenListRow {
  // "task:" + the task's id, or "entry:" + the entry's place in the history.
  QString id;
  std::optional<AiVoiceGenerationTaskEntry> task;
  std::optional<AiVoiceHistoryEntry> entry;
};

// The rows of `state` in list order.
[[nodiscard]] QList<VoiceGenListRow> voiceGenListRows(const VoiceGenState& state);

// The age of `time` at `now`: "now" under a minute (and for a time to come),
// then whole minutes, hours, days, weeks (from 7 days) and months of 30 days
// (from 30 days), in the texts' language.
[[nodiscard]] QString voiceGenFormatTimeAgo(const quelva::DateTime& time, const quelva::DateTime& now,
                                            const Translations& texts);

class VoiceGenListModel final : public RecordListModel<VoiceGenListRow> {
  Q_OBJECT

 public:
  explicit VoiceGenListModel(QObject* parent = nullptr);
  // Takes the rows of `state`: a new list only when the running tasks or the
  // number of entries changed.
  void show(const VoiceGenState& state);

 private:
  QList<QString> activeIds_;
  qsizetype entries_ = -1;
};

// Where the parts of a history row lie inside its content, as if left to
// right: the play button's 48 box, the title line, the second line (the
// slider or the age) and the share, save and open buttons at the end.
struct VoiceGenRowLayout {
  QRect play;
  QRect title;
  QRect second;
  QRect share;
  QRect save;
  QRect open;
};
[[nodiscard]] VoiceGenRowLayout voiceGenRowLayout(const QRect& content, int lineHeight, double scale);

class VoiceGenRowDelegate final : public RecordCardDelegate<VoiceGenListRow> {
  Q_OBJECT

 public:
  explicit VoiceGenRowDelegate(QObject* parent = nullptr);
  // What the rows are drawn from; the view keeps it alive.
  void setState(const VoiceGenState* state) { state_ = state; }

  enum class Part { none, play, slider, share, save, open, row };
  // The part of a history row under `point` (in the view's coordinates).
  [[nodiscard]] Part partAt(const QStyleOptionViewItem& option, const QPoint& point) const;
  // The slider's whole milliseconds at `x` on the row of `option`.
  [[nodiscard]] qint64 sliderValueAt(const QStyleOptionViewItem& option, int x, qint64 durationMs) const;

  bool editorEvent(QEvent* event, QAbstractItemModel* model, const QStyleOptionViewItem& option,
                   const QModelIndex& index) override;
  // The painted buttons' tooltips.
  bool helpEvent(QHelpEvent* event, QAbstractItemView* view, const QStyleOptionViewItem& option,
                 const QModelIndex& index) override;
  // The tooltip of `part` on `entry`'s row; empty where there is none.
  [[nodiscard]] QString toolTipOf(Part part, const AiVoiceHistoryEntry& entry) const;

 signals:
  void playPressed(const QString& audioUrl);
  void pausePressed();
  void seekRequested(qint64 positionMs);
  void sharePressed(const QString& audioUrl, const QString& text);
  void savePressed(const QString& audioUrl, const QString& text);
  void openPressed(const QString& audioUrl);
  void rowTapped(const QString& audioUrl, const QString& text);

 protected:
  void paintRecord(QPainter* painter, const RecordCardPaint& card, const VoiceGenListRow& row) const override;

 private:
  [[nodiscard]] QRect contentOf(const QStyleOptionViewItem& option) const;
  void paintTask(QPainter* painter, const RecordCardPaint& card, const AiVoiceGenerationTaskEntry& task) const;
  void paintEntry(QPainter* painter, const RecordCardPaint& card, const AiVoiceHistoryEntry& entry) const;

  const VoiceGenState* state_ = nullptr;
  // The slider being dragged: its row.
  QPersistentModelIndex dragging_;
};

}  // namespace ravureda
