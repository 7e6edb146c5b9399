#pragma once
// The rows of a settings card over one list of the store (contacts,
// branches) as one painted list: a record list model of the rows and one
// delegate that draws each row's icon, title, line and action buttons. A
// store may hold hundreds of entries, and a widget per row made a page cost
// many frames to build and to draw again.

#include "quelva_ravureda/src/core/record_list_model.h"

#include <QListView>

#include <QList>
#include <QRect>
#include <QString>

namespace ravureda {

class SettingsRowDelegate;
enum class LineIcon;

// One button at the row's end, named for tests and accessibility: a round
// icon button, or a text button when it has a label.
struct SettingsRowAction {
  QString name;  // "edit", "delete", ...
  LineIcon icon;
  QString tooltip;
  QString label;
  friend bool operator==(const SettingsRowAction&, const SettingsRowAction&) = default;
};

// One row as the card shows it; `id` is the row's key (its position).
struct SettingsListRow {
  QString id;
  LineIcon icon;
  QString title;
  QString subtitle;
  QList<SettingsRowAction> actions;
  friend bool operator==(const SettingsListRow&, const SettingsListRow&) = default;
};

// As tall as its rows: it scrolls with the page around it.
class SettingsRowList final : public QListView {
  Q_OBJECT

 public:
  explicit SettingsRowList(QWidget* parent = nullptr);
  ~SettingsRowList() override;

  void setRows(QList<SettingsListRow> rows);
  [[nodiscard]] int rowCount() const;
  [[nodiscard]] const SettingsListRow& rowAt(int row) const;
  // Where the button `action` of row `row` is drawn, in the viewport; empty
  // when there is no such row or button.
  [[nodiscard]] QRect actionRect(int row, const QString& action) const;

  [[nodiscard]] QSize sizeHint() const override;
  [[nodiscard]] QSize minimumSizeHint() const override;

 signals:
  // A press on a row's button.
  void actionPressed(int row, const QString& action);

 protected:
  void updateGeometries() override;

 private:
  [[nodiscard]] int rowsHeight() const;

  RecordListModel<SettingsListRow>* model_;
  SettingsRowDelegate* delegate_;
  int laidOutHeight_ = -1;
};

}  // namespace ravureda
