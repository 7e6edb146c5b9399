#pragma once
// The columns of a Google Sheets export, as the store's settings page and a
// product's export dialog edit them: the list in sheet order, each column
// switched on or off, deleted, or moved by dragging its row; "Add Column"
// offers, in the default list's order, the default columns whose field no
// column of the list has.

#include "quelva/integrations/google_sheets_integration.h"

#include <QList>
#include <QString>
#include <QWidget>

#include <functional>

class QPushButton;
class QVBoxLayout;

namespace ravureda {

class Menu;
class MenuController;
class ReorderableCardList;

// The list after a drop: the column at `from` taken out and put at `to`,
// where `to` counts the places of the list before the move (a drop just
// after the last column is size()); a move forwards lands one place earlier
// once the column has left its place. Out-of-range places change nothing.
[[nodiscard]] QList<quelva::GoogleSheetsColumn> reorderedGoogleSheetsColumns(QList<quelva::GoogleSheetsColumn> columns,
                                                                            int from, int to);
// The default columns that "Add Column" offers: those whose field is not the
// field of any column of `columns` (a disabled column still counts).
[[nodiscard]] QList<quelva::GoogleSheetsColumn> addableGoogleSheetsColumns(
    const QList<quelva::GoogleSheetsColumn>& columns);
// The first column equal to `column` switched to `enabled`; its field, name
// and default value unchanged. No equal column: the list as it is.
[[nodiscard]] QList<quelva::GoogleSheetsColumn> toggledGoogleSheetsColumn(QList<quelva::GoogleSheetsColumn> columns,
                                                                         const quelva::GoogleSheetsColumn& column,
                                                                         bool enabled);
// The list without the first column equal to `column`.
[[nodiscard]] QList<quelva::GoogleSheetsColumn> withoutGoogleSheetsColumn(QList<quelva::GoogleSheetsColumn> columns,
                                                                         const quelva::GoogleSheetsColumn& column);

class GoogleSheetsColumnsEditor final : public QWidget {
  Q_OBJECT

 public:
  // The texts of the owner's group, read again on every change of language.
  struct Texts {
    std::function<QString()> title;
    std::function<QString()> hint;
    std::function<QString()> addColumn;
    std::function<QString()> deleteColumn;
  };

  GoogleSheetsColumnsEditor(QList<quelva::GoogleSheetsColumn> columns, Texts texts, QWidget* parent = nullptr);
  ~GoogleSheetsColumnsEditor() override;

  [[nodiscard]] const QList<quelva::GoogleSheetsColumn>& columns() const { return columns_; }

  // What the merchant does; each tells columnsChanged.
  void moveColumn(int from, int to);
  void toggleColumn(int row, bool enabled);
  void removeColumn(int row);
  void addColumn(const quelva::GoogleSheetsColumn& column);

  // "Add Column" opens the menu, or closes it when it is open.
  void toggleAddMenu();
  [[nodiscard]] MenuController& addMenu() const { return *menu_; }
  // The entries of the open menu (its buttons, by the default columns' names).
  [[nodiscard]] QList<QPushButton*> addMenuEntries() const;
  [[nodiscard]] ReorderableCardList* list() const { return list_; }

 signals:
  void columnsChanged();

 private:
  void setColumns(QList<quelva::GoogleSheetsColumn> columns);
  // setColumns for the merchant's own change: announced as an edit.
  void editColumns(QList<quelva::GoogleSheetsColumn> columns);
  void renderRows();
  void renderMenu();
  [[nodiscard]] QWidget* columnRow(const quelva::GoogleSheetsColumn& column, int row);

  QList<quelva::GoogleSheetsColumn> columns_;
  Texts texts_;
  MenuController* menu_;
  QWidget* menuContent_;
  QVBoxLayout* menuColumn_;
  QPushButton* add_;
  ReorderableCardList* list_;
};

}  // namespace ravureda
