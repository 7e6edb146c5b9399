#pragma once
// What the languages, countries and currencies pages share: the page frame
// (title bar with "Add", the loading logo, the centred column of cards), the
// rows with their round avatar, the save button, the removal dialog and the
// add sheet's frame and rows.

#include "quelva_ravureda/src/widgets/fitted_button.h"

#include <QList>
#include <QPushButton>
#include <QString>
#include <QWidget>

#include <functional>
#include <optional>

class QLabel;
class QScrollArea;
class QToolButton;
class QVBoxLayout;

namespace ravureda {

class DraggableSheetRoute;
class IconDialog;
class ProgressSpinner;
enum class LineIcon;

class RegionalPageFrame final : public QWidget {
  Q_OBJECT

 public:
  explicit RegionalPageFrame(QWidget* parent = nullptr);

  void setTitle(const QString& title);
  // The title bar's "Add" (a text button with a plus).
  [[nodiscard]] QPushButton* addButton() const { return add_; }
  // Only the animated loading logo, centred; no title bar.
  void showLoading();
  // `content` centred under the title bar (a progress indicator, an error).
  void showCentred(QWidget* content);
  // The scrolling column, 600 wide at most, of `cards` 16 apart; the scroll
  // position stays across redraws.
  void showCards(const QList<QWidget*>& cards);

 private:
  void replaceBody(QWidget* body);

  QWidget* titleBar_;
  QLabel* title_;
  QPushButton* add_;
  QVBoxLayout* column_;
  // The centred content (logo, progress, error) or, in its place, the cards.
  QWidget* centre_;
  QWidget* body_ = nullptr;
  QScrollArea* scroll_;
};

// A card of the page (QuelvaCard with 16-pixel padding) holding `child`.
[[nodiscard]] QWidget* regionalPageCard(QWidget* child);

struct RegionalRowParts {
  QString avatar;
  // An icon in place of the avatar.
  std::optional<LineIcon> icon;
  // The primary-container avatar; otherwise the highest surface container.
  bool strongAvatar = false;
  // A flag: a larger text, not bold.
  bool flagAvatar = false;
  QString title;
  QString subtitle;
  bool rtl = false;
  // Shown at the end, in order (the chip, the buttons).
  QList<QWidget*> trailing;
};
// One row of a page's list (object name "regionalPageRow", the code in the
// property "regionalCode").
[[nodiscard]] QWidget* regionalPageRow(const QString& code, const RegionalRowParts& parts);
// The compact chip of the default row.
[[nodiscard]] QLabel* regionalPageChip(const QString& text);
[[nodiscard]] QToolButton* regionalIconButton(const QString& objectName, LineIcon icon, const QColor& color,
                                              const QString& tooltip, std::function<void()> onPressed);
// A full-width column of rows with thin dividers between them.
[[nodiscard]] QWidget* regionalRowList(const QList<QWidget*>& rows);
// The empty state of a list card: an icon (40 pixels), the message, the
// muted hint when given, and the button when given.
[[nodiscard]] QWidget* regionalPageEmptyState(LineIcon icon, const QString& message, const QString& hint = {},
                                              QPushButton* button = nullptr);

// "Save" with a save icon, full width, filled or outlined; while saving it is
// disabled and a small spinner replaces its icon.
class RegionalSaveButton final : public FittedButton {
  Q_OBJECT

 public:
  RegionalSaveButton(bool filled, bool saving, QWidget* parent = nullptr);

 private:
  ProgressSpinner* spinner_ = nullptr;
};

// "Delete" over `text`, with "Cancel" and a red "Delete" that closes the
// dialog and then runs `onDelete`.
IconDialog* showRegionalRemovalDialog(QWidget* context, const QString& text, std::function<void()> onDelete);

// The add sheet: 70 % of the window's height, dragged between 50 and 95 %.
DraggableSheetRoute* showRegionalSheet(QWidget* context, QWidget* body);
// A candidate of a sheet: the round primary-container avatar, the names and
// a plus; a tap anywhere on it runs `onTap`.
[[nodiscard]] QWidget* regionalSheetRow(const QString& code, const RegionalRowParts& parts, std::function<void()> onTap);
// A thin horizontal line.
[[nodiscard]] QWidget* regionalDivider();

}  // namespace ravureda
