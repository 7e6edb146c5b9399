#pragma once
// The pieces the importer pages share: their title bar, cards, error box and
// the marks of the source shop systems.
#include "quelva_ravureda/src/router/route_location.h"

#include <QColor>
#include <QIcon>
#include <QPixmap>
#include <QList>
#include <QString>
#include <QWidget>

#include <functional>
#include <optional>

class QFrame;
class QHBoxLayout;
class QLabel;
class QPushButton;
class QScrollArea;
class QStackedWidget;
class QVBoxLayout;
class QWidget;

namespace ravureda {

enum class AppLocale;
enum class LineIcon;
class ProductImportProvider;
class QuelvaAnimatedLogo;
struct TextStyle;

enum class ImportPlatform { wooCommerce, youCan };

// What an importer page needs of its surroundings.
struct ProductImportPageServices {
  QString storeId;
  // Replaces the current location.
  std::function<void(const QString&)> go;

  // Goes to the store's page at `path` (below the store's own address).
  void goToStore(const QString& path) const {
    if (go) go(storeLocation(storeId) + path);
  }
};

// The frame of an importer page: its stack of steps, the step shown, the
// language it was built for and the services it goes through. A page calls
// start once it is constructed; build makes its widgets (for a new language)
// and render draws the holder's state into them.
class ImportStepsView : public QWidget {
  Q_OBJECT

 public:
  [[nodiscard]] int currentStep() const { return step_; }

 protected:
  ImportStepsView(ProductImportPageServices services, int lastStep, QWidget* parent);

  virtual void build() = 0;
  virtual void render() = 0;
  // Lays out the page over `provider` (see importStartPage).
  void start(ProductImportProvider& provider);
  // Shows `step`, kept between the first and the last.
  void setStep(int step);

  ProductImportPageServices services_;
  int step_ = 0;
  QStackedWidget* steps_ = nullptr;
  std::optional<AppLocale> builtLocale_;

 private:
  int lastStep_;
};

// Gives `view` its page column (no margins, no spacing), renders it on every
// change of `provider` and builds it now and on every change of language.
void importStartPage(QWidget* view, ProductImportProvider& provider, std::function<void()> render,
                     std::function<void()> build);
// Whether a page built for `built` must be built again, for the current
// language; notes the current one in `built`. A repeated notice of the same
// language must not replace the widgets a merchant is working in.
[[nodiscard]] bool importNeedsBuild(std::optional<AppLocale>& built);
// Fills the page column of `view` anew: the title bar, the stack of `steps`
// (in that order) and `bar` below. Gives back the stack.
QStackedWidget* importFillPage(QWidget* view, const QString& title, const QList<QWidget*>& steps, QWidget* bar);
// Adds to `column`, between stretches in the proportion 1 to `stretchBelow`,
// a card named `objectName`, at most 600 wide, centred; gives back the card's
// column (margins of 24, spacing of 12).
QVBoxLayout* importAddCentredCard(QVBoxLayout* column, const QString& objectName, int stretchBelow);
// What a step shows while its work runs: a card with the animated logo above
// `lines`, at most 600 wide, centred, with stretches above and below in the
// proportion 1 to `stretchBelow`.
[[nodiscard]] QWidget* importLoadingPage(const QList<QWidget*>& lines, int stretchBelow);
// Adds to `row` an icon in the primary colour, `side` pixels, at the top, and
// beside it `title` above `text`, taking the rest of the row.
void importAddHeading(QHBoxLayout* row, LineIcon icon, int side, QLabel* title, QLabel* text);

// A wrapping label on no background.
[[nodiscard]] QLabel* importViewLabel(const QString& text, const TextStyle& style, int weight = 0);
// The same, its lines centred.
[[nodiscard]] QLabel* importCentredLabel(const QString& text, const TextStyle& style, int weight = 0);
// `content`, at most `maxWidth` wide, centred in a row.
[[nodiscard]] QWidget* importCentered(QWidget* content, int maxWidth);
// Shows `error` in `slot` as an error box (none when empty); `shown` keeps
// what the slot shows, so the same text is not rebuilt.
void importReplaceError(QVBoxLayout* slot, QString& shown, const std::optional<QString>& error);
// Shows page `index` of `steps`; on screen, the page shown so far fades out
// over it in kImportStepFadeMs (a picture above the new page, which takes
// presses at once). A hidden widget changes at once.
inline constexpr int kImportStepFadeMs = 300;
void importShowStep(QStackedWidget* steps, int index);
// The message line under a field, hidden while empty, in the colour of
// field errors; `show` sets it (plain text) or hides it.
[[nodiscard]] QLabel* importFieldMessage(const QString& objectName);
void importShowFieldMessage(QLabel* line, const std::optional<QString>& message);
// A frameless scroll area around `content`.
[[nodiscard]] QScrollArea* importScroll(QWidget* content);
// The parts of a filled action button whose icon gives way to the animated
// logo while its work runs (the logo starts hidden).
struct ImportActionParts {
  QuelvaAnimatedLogo* logo;
  QLabel* icon;
  QLabel* label;
};
// Lays the logo, an icon and a label centred inside `button`, at least 44 high.
ImportActionParts importActionParts(QPushButton* button);
// Shows `icon` in an action's icon place, in the colour on the primary colour.
void importSetActionIcon(QLabel* place, LineIcon icon);
// A filled action button named `objectName` with the parts above; its label
// is named `labelName` (unnamed when empty).
struct ImportAction {
  QPushButton* button = nullptr;
  ImportActionParts parts{};
};
[[nodiscard]] ImportAction importAction(const QString& objectName, const QString& labelName = QString());
// Shows `label` on `action` (also its accessible name), enables it or not,
// and while `busy` shows the logo in place of its icon; the button stays as
// wide as what it shows.
void importShowAction(const ImportAction& action, const QString& label, bool enabled, bool busy);
// An outlined button named `objectName` with the back arrow.
[[nodiscard]] QPushButton* importBackButton(const QString& text, const QString& objectName);
// The bottom bar of an importer page: divided from the page above; the
// caller gives it its layout.
[[nodiscard]] QWidget* importBottomBar();

// The page's title, at its start, not centred.
[[nodiscard]] QWidget* importTitleBar(const QString& title);
// A card of the page: the theme's card colour, rounded, outlined.
[[nodiscard]] QFrame* importCard(const QString& objectName);
// An error icon beside `text` (plain text) on the error container colour.
[[nodiscard]] QWidget* importErrorBox(const QString& text);
// The arrow that points forward in the current reading direction.
[[nodiscard]] QIcon importForwardIcon(const QColor& color);
// The arrow that points back.
[[nodiscard]] QIcon importBackIcon(const QColor& color);
// The mark of a shop system on its card: its initial in a rounded square of
// its colour, `side` pixels wide.
[[nodiscard]] QPixmap importPlatformMark(ImportPlatform platform, int side);
// A centred icon in `color`, `side` logical pixels.
[[nodiscard]] QLabel* importIcon(const QIcon& icon, double side);

}  // namespace ravureda
