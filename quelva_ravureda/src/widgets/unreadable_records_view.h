#pragma once
// The rows of a list for its records that this program could not read (a
// status, a type or an objective it does not know): one row each, naming
// the record and the value, in the interface language. A tap on a row
// explains what happened and that the record stays as the platform holds
// it. The list shows every other record as usual; this view is placed
// beside it and is hidden while every record reads.

#include "quelva/core/list_response.h"

#include <QList>
#include <QWidget>

class QVBoxLayout;

namespace ravureda {

class Translations;

// What a row says of the record: its name (or id) and the value.
[[nodiscard]] QString unreadableRecordLine(const quelva::UnreadableRecord& record, const Translations& texts);
// What the explanation says: the value and where it was met.
[[nodiscard]] QString unreadableRecordExplanation(const quelva::UnreadableRecord& record, const Translations& texts);

class UnreadableRecordsView final : public QWidget {
  Q_OBJECT

 public:
  explicit UnreadableRecordsView(QWidget* parent = nullptr);

  // The rows follow `records`; none hides the view.
  void setRecords(const QList<quelva::UnreadableRecord>& records);
  [[nodiscard]] const QList<quelva::UnreadableRecord>& records() const { return records_; }
  // The row of the record at `index` (named "unreadableRecord"), or null.
  [[nodiscard]] QWidget* row(qsizetype index) const;
  // Opens the explanation of the record at `index`, as a tap on its row does.
  void explain(qsizetype index);

 private:
  void render();

  QVBoxLayout* rows_;
  QList<quelva::UnreadableRecord> records_;
};

}  // namespace ravureda
