#pragma once
// The pieces the importer pages share: their title bar, cards, error box and
// the marks of the source shop systems.
#include <QColor>
#include <QIcon>
#include <QPixmap>
#include <QString>

class QFrame;
class QLabel;
class QWidget;

namespace ravureda {

enum class ImportPlatform { wooCommerce, youCan };

// The page's title, at its start, not centred.
[[nodiscard]] QWidget* importTitleBar(const QString& title);
// A card of the page: the theme's card colour, rounded, outlined.
[[nodiscard]] QFrame* importCard(const QString& objectName);
// An error icon beside `text` (plain text) on the error container colour.
[[nodiscard]] QWidget* importErrorBox(const QString& text);
// The arrow that points forward in the current reading direction.
[[nodiscard]] QIcon importForwardIcon(const QColor& color);
// The mark of a shop system on its card: its initial in a rounded square of
// its colour, `side` pixels wide.
[[nodiscard]] QPixmap importPlatformMark(ImportPlatform platform, int side);
// A centred icon in `color`, `side` logical pixels.
[[nodiscard]] QLabel* importIcon(const QIcon& icon, double side);

}  // namespace ravureda
