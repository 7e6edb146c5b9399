#pragma once
// The pieces the importer pages share: their title bar, cards, error box and
// the marks of the source shop systems.
#include <QColor>
#include <QIcon>
#include <QPixmap>
#include <QString>

#include <optional>

class QFrame;
class QLabel;
class QPushButton;
class QScrollArea;
class QStackedWidget;
class QVBoxLayout;
class QWidget;

namespace ravureda {

enum class LineIcon;
class QuelvaAnimatedLogo;
struct TextStyle;

enum class ImportPlatform { wooCommerce, youCan };

// A wrapping label on no background.
[[nodiscard]] QLabel* importViewLabel(const QString& text, const TextStyle& style, int weight = 0);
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
