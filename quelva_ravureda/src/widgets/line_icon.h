#pragma once
// The application's one icon painter: the line icons of its own views
// (snack bars, dialogs, popups, the update dialog, the lock panel, the
// feedback dialog), drawn with QPainter so that they take any colour and
// size and need no icon font or image files.

#include <QColor>
#include <QIcon>
#include <QWidget>

class QPainter;
class QRectF;

namespace ravureda {

enum class LineIcon {
  errorOutline,
  checkCircleOutline,
  infoOutline,
  warning,
  check,
  close,
  edit,
  trash,
  attachFile,
  file,
  document,  // the file's sheet with three lines of text
  brokenImage,  // a picture frame torn across
  feedback,
  download,      // an arrow down onto a tray
  systemUpdate,  // an arrow down inside a circling arrow
  lock,          // a padlock
  qrCode,        // three finder squares and a few modules
  copy,          // two overlapping sheets
  upload,        // an arrow up out of a tray
  image,         // a picture frame with a hill and a sun
  store,         // a shop front under an awning
  calendar,      // a sheet with two rings and a row of days
  search,        // a magnifying glass
  moreVertical,  // three dots one above the other
  filter,        // a funnel
  apps,          // four squares in a grid
  archive,       // a box with a lid and a handle slot
  eyeOff,        // an eye crossed out
  box,           // a parcel seen at an angle
  code,          // angle brackets
  briefcase,     // a case with a handle
  category,      // a triangle, a circle and two squares
  wallet,        // a wallet with its clasp
  barChart,      // three bars on a base line
  microphone,    // a capsule on a stand
  stop,          // a filled square
  play,          // a filled triangle pointing forward
  pause,         // two filled bars
  equalizer,     // four bars of different heights
  folder,        // a folder with a tab
  video,         // a play triangle in a frame
  audio,         // a note with its stem
  chevron,       // an arrow head pointing ahead (mirrored by the caller in right to left)
  sparkle,       // a four-pointed star, the mark of the AI tools
  openInNew,     // an arrow leaving a box at its top corner
  add,           // a plus
  refresh,       // a circling arrow
  palette,       // a painter's palette with three paint dots
  textFields,    // a capital T beside a small one
  dragHandle,    // six dots in two columns
  settings,      // a cog
  unfold,        // two arrow heads pointing apart
  undo,          // an arrow curving back to the start side
  redo,          // an arrow curving on to the end side
  title,         // a capital T
  cropRotate,    // two crossing crop corners under a turning arrow
  tune,          // three slider lines with their knobs
  blurDrop,      // a drop with a dotted half
  sticker,       // a smiling face with a peeled corner
  send,          // a paper plane pointing ahead
  arrowUp,       // a straight arrow pointing up
  plus,          // a thin cross of two strokes
  link,          // two chain links at a slant
  globe,         // a circle with its meridian and two parallels
  shoppingBag,   // a bag with a handle
  label,         // a tag with its hole
  translate,     // a letter A beside a written character
  payments,      // a banknote with a coin in its middle
  star,          // a five-pointed star, outlined
  searchOff,     // a magnifying glass crossed out
  formatBold,           // a bold capital B
  formatItalic,         // a slanted capital I with its serifs
  formatUnderline,      // a U over a base line
  formatStrikethrough,  // an S struck through
  header1,              // an H with a small 1
  header2,              // an H with a small 2
  paragraph,            // a pilcrow
  listNumbered,         // three lines, each after a small number
  listBulleted,         // three lines, each after a dot
  quote,                // two closing quotation marks
  horizontalRule,       // one line across between two faint ones
  keyboardHide,         // a keyboard over an arrow head pointing down
  eye,                  // an open eye
  shield,               // a shield with a check mark
  truck,                // a delivery van on two wheels
  person,               // a head over shoulders
  mail,                 // an envelope
  phone,                // a handset seen from the front
  badge,                // a card with a portrait and two lines
  flashlight,           // a torch with its beam (filled: lit)
  camera,               // a camera body with its lens
  minus,                // one thin horizontal stroke
  fitScreen,            // four corner brackets around the middle
  table,                // a sheet ruled in rows, its first column set apart
};

// The icons are drawn on a 24-unit grid; this is the stroke of the grid.
inline constexpr double kLineIconStroke = 2.0;

// Draws `icon` inside `box` (a square is best) in `color`, with a stroke of
// `stroke` grid units.
void paintLineIcon(QPainter& painter, const QRectF& box, LineIcon icon, const QColor& color,
                   double stroke = kLineIconStroke);
// The icon as a QIcon of `size` device-independent pixels, for buttons; a
// heavier `stroke` draws its filled form.
[[nodiscard]] QIcon lineIcon(LineIcon icon, const QColor& color, int size, double stroke = kLineIconStroke);

// A fixed-size widget that shows one icon.
class LineIconWidget final : public QWidget {
  Q_OBJECT
 public:
  // `size` in logical pixels.
  LineIconWidget(LineIcon icon, const QColor& color, double size, QWidget* parent = nullptr);

  [[nodiscard]] LineIcon icon() const { return icon_; }
  [[nodiscard]] const QColor& color() const { return color_; }
  void setColor(const QColor& color) {
    color_ = color;
    update();
  }

 protected:
  void paintEvent(QPaintEvent* event) override;

 private:
  LineIcon icon_;
  QColor color_;
};

}  // namespace ravureda
