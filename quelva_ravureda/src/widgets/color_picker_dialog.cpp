/*
 * Shows a modal card with up to five pages for choosing a colour and hands the choice back to a
 * coroutine that waits for the card to close. The dialog's color_ is the one source of truth: a
 * swatch press, a wheel drag, a slider or a pasted code ends in ColorPickerDialog::setColor, which
 * stores the colour, pushes it into the views and then emits colorChanged. Pages never talk to
 * each other; they report through callbacks and are told the result through their own setColor.
 * Slider signals are blocked during that push, so that it does not come back as new input.
 * Selecting closes the dialog with color_ as its result, and without a result the answer is the
 * starting colour.
 */
#include "quelva_ravureda/src/widgets/color_picker_dialog.h"

#include "quelva_ravureda/i18n/bind_texts.h"
#include "quelva_ravureda/i18n/strings.h"
#include "quelva_ravureda/i18n/strings_app_color_picker.h"
#include "quelva_ravureda/i18n/strings_app_general.h"
#include "quelva_ravureda/src/config/theme/app_theme.h"
#include "quelva_ravureda/src/config/theme/current_theme.h"
#include "quelva_ravureda/src/config/theme/text_color.h"
#include "quelva_ravureda/src/config/theme/theme_style_sheet.h"
#include "quelva_ravureda/src/core/native_facilities.h"
#include "quelva_ravureda/src/core/open_drafts.h"
#include "quelva_ravureda/src/core/ui_scale.h"
#include "quelva_ravureda/src/core/url_launcher.h"
#include "quelva_ravureda/src/widgets/line_icon.h"

#include <qcorosignal.h>

#include <QGridLayout>
#include <QHBoxLayout>
#include <QImage>
#include <QLabel>
#include <QMouseEvent>
#include <QPainter>
#include <QPainterPath>
#include <QPointer>
#include <QPushButton>
#include <QSlider>
#include <QStackedWidget>
#include <QToolButton>
#include <QVBoxLayout>

#include <algorithm>
#include <cmath>
#include <functional>
#include <numbers>

namespace ravureda {

// The Material palette's own values: these are the colours the merchant
// picks from, data of the picker rather than colours of the interface.
const QList<MaterialSwatch>& materialPrimarySwatches() {
  // Each main colour is also the sixth of its own ten shades, so pressing it marks a circle in the
  // shade row too. The page sizes its shade circles from the first swatch, so the swatches of one
  // list must have equally many shades.
  static const QList<MaterialSwatch> swatches{
      {0xFFF44336, {0xFFFFEBEE, 0xFFFFCDD2, 0xFFEF9A9A, 0xFFE57373, 0xFFEF5350, 0xFFF44336, 0xFFE53935, 0xFFD32F2F, 0xFFC62828, 0xFFB71C1C}},
      {0xFFE91E63, {0xFFFCE4EC, 0xFFF8BBD0, 0xFFF48FB1, 0xFFF06292, 0xFFEC407A, 0xFFE91E63, 0xFFD81B60, 0xFFC2185B, 0xFFAD1457, 0xFF880E4F}},
      {0xFF9C27B0, {0xFFF3E5F5, 0xFFE1BEE7, 0xFFCE93D8, 0xFFBA68C8, 0xFFAB47BC, 0xFF9C27B0, 0xFF8E24AA, 0xFF7B1FA2, 0xFF6A1B9A, 0xFF4A148C}},
      {0xFF673AB7, {0xFFEDE7F6, 0xFFD1C4E9, 0xFFB39DDB, 0xFF9575CD, 0xFF7E57C2, 0xFF673AB7, 0xFF5E35B1, 0xFF512DA8, 0xFF4527A0, 0xFF311B92}},
      {0xFF3F51B5, {0xFFE8EAF6, 0xFFC5CAE9, 0xFF9FA8DA, 0xFF7986CB, 0xFF5C6BC0, 0xFF3F51B5, 0xFF3949AB, 0xFF303F9F, 0xFF283593, 0xFF1A237E}},
      {0xFF2196F3, {0xFFE3F2FD, 0xFFBBDEFB, 0xFF90CAF9, 0xFF64B5F6, 0xFF42A5F5, 0xFF2196F3, 0xFF1E88E5, 0xFF1976D2, 0xFF1565C0, 0xFF0D47A1}},
      {0xFF03A9F4, {0xFFE1F5FE, 0xFFB3E5FC, 0xFF81D4FA, 0xFF4FC3F7, 0xFF29B6F6, 0xFF03A9F4, 0xFF039BE5, 0xFF0288D1, 0xFF0277BD, 0xFF01579B}},
      {0xFF00BCD4, {0xFFE0F7FA, 0xFFB2EBF2, 0xFF80DEEA, 0xFF4DD0E1, 0xFF26C6DA, 0xFF00BCD4, 0xFF00ACC1, 0xFF0097A7, 0xFF00838F, 0xFF006064}},
      {0xFF009688, {0xFFE0F2F1, 0xFFB2DFDB, 0xFF80CBC4, 0xFF4DB6AC, 0xFF26A69A, 0xFF009688, 0xFF00897B, 0xFF00796B, 0xFF00695C, 0xFF004D40}},
      {0xFF4CAF50, {0xFFE8F5E9, 0xFFC8E6C9, 0xFFA5D6A7, 0xFF81C784, 0xFF66BB6A, 0xFF4CAF50, 0xFF43A047, 0xFF388E3C, 0xFF2E7D32, 0xFF1B5E20}},
      {0xFF8BC34A, {0xFFF1F8E9, 0xFFDCEDC8, 0xFFC5E1A5, 0xFFAED581, 0xFF9CCC65, 0xFF8BC34A, 0xFF7CB342, 0xFF689F38, 0xFF558B2F, 0xFF33691E}},
      {0xFFCDDC39, {0xFFF9FBE7, 0xFFF0F4C3, 0xFFE6EE9C, 0xFFDCE775, 0xFFD4E157, 0xFFCDDC39, 0xFFC0CA33, 0xFFAFB42B, 0xFF9E9D24, 0xFF827717}},
      {0xFFFFEB3B, {0xFFFFFDE7, 0xFFFFF9C4, 0xFFFFF59D, 0xFFFFF176, 0xFFFFEE58, 0xFFFFEB3B, 0xFFFDD835, 0xFFFBC02D, 0xFFF9A825, 0xFFF57F17}},
      {0xFFFFC107, {0xFFFFF8E1, 0xFFFFECB3, 0xFFFFE082, 0xFFFFD54F, 0xFFFFCA28, 0xFFFFC107, 0xFFFFB300, 0xFFFFA000, 0xFFFF8F00, 0xFFFF6F00}},
      {0xFFFF9800, {0xFFFFF3E0, 0xFFFFE0B2, 0xFFFFCC80, 0xFFFFB74D, 0xFFFFA726, 0xFFFF9800, 0xFFFB8C00, 0xFFF57C00, 0xFFEF6C00, 0xFFE65100}},
      {0xFFFF5722, {0xFFFBE9E7, 0xFFFFCCBC, 0xFFFFAB91, 0xFFFF8A65, 0xFFFF7043, 0xFFFF5722, 0xFFF4511E, 0xFFE64A19, 0xFFD84315, 0xFFBF360C}},
      {0xFF795548, {0xFFEFEBE9, 0xFFD7CCC8, 0xFFBCAAA4, 0xFFA1887F, 0xFF8D6E63, 0xFF795548, 0xFF6D4C41, 0xFF5D4037, 0xFF4E342E, 0xFF3E2723}},
      {0xFF9E9E9E, {0xFFFAFAFA, 0xFFF5F5F5, 0xFFEEEEEE, 0xFFE0E0E0, 0xFFBDBDBD, 0xFF9E9E9E, 0xFF757575, 0xFF616161, 0xFF424242, 0xFF212121}},
      {0xFF607D8B, {0xFFECEFF1, 0xFFCFD8DC, 0xFFB0BEC5, 0xFF90A4AE, 0xFF78909C, 0xFF607D8B, 0xFF546E7A, 0xFF455A64, 0xFF37474F, 0xFF263238}},
  };
  return swatches;
}

// Four shades to a swatch here, with the main colour as the second of them.
const QList<MaterialSwatch>& materialAccentSwatches() {
  static const QList<MaterialSwatch> swatches{
      {0xFFFF5252, {0xFFFF8A80, 0xFFFF5252, 0xFFFF1744, 0xFFD50000}},
      {0xFFFF4081, {0xFFFF80AB, 0xFFFF4081, 0xFFF50057, 0xFFC51162}},
      {0xFFE040FB, {0xFFEA80FC, 0xFFE040FB, 0xFFD500F9, 0xFFAA00FF}},
      {0xFF7C4DFF, {0xFFB388FF, 0xFF7C4DFF, 0xFF651FFF, 0xFF6200EA}},
      {0xFF536DFE, {0xFF8C9EFF, 0xFF536DFE, 0xFF3D5AFE, 0xFF304FFE}},
      {0xFF448AFF, {0xFF82B1FF, 0xFF448AFF, 0xFF2979FF, 0xFF2962FF}},
      {0xFF40C4FF, {0xFF80D8FF, 0xFF40C4FF, 0xFF00B0FF, 0xFF0091EA}},
      {0xFF18FFFF, {0xFF84FFFF, 0xFF18FFFF, 0xFF00E5FF, 0xFF00B8D4}},
      {0xFF64FFDA, {0xFFA7FFEB, 0xFF64FFDA, 0xFF1DE9B6, 0xFF00BFA5}},
      {0xFF69F0AE, {0xFFB9F6CA, 0xFF69F0AE, 0xFF00E676, 0xFF00C853}},
      {0xFFB2FF59, {0xFFCCFF90, 0xFFB2FF59, 0xFF76FF03, 0xFF64DD17}},
      {0xFFEEFF41, {0xFFF4FF81, 0xFFEEFF41, 0xFFC6FF00, 0xFFAEEA00}},
      {0xFFFFFF00, {0xFFFFFF8D, 0xFFFFFF00, 0xFFFFEA00, 0xFFFFD600}},
      {0xFFFFD740, {0xFFFFE57F, 0xFFFFD740, 0xFFFFC400, 0xFFFFAB00}},
      {0xFFFFAB40, {0xFFFFD180, 0xFFFFAB40, 0xFFFF9100, 0xFFFF6D00}},
      {0xFFFF6E40, {0xFFFF9E80, 0xFFFF6E40, 0xFFFF3D00, 0xFFDD2C00}},
  };
  return swatches;
}

// Five shades each, starting from the main colour: black runs up through dark greys, white down
// through light ones. The two rows share no colour, so a colour found here belongs to one swatch
// only.
const QList<MaterialSwatch>& blackWhiteSwatches() {
  static const QList<MaterialSwatch> swatches{
      {0xFF000000, {0xFF000000, 0xFF212121, 0xFF424242, 0xFF616161, 0xFF757575}},
      {0xFFFFFFFF, {0xFFFFFFFF, 0xFFFAFAFA, 0xFFF5F5F5, 0xFFEEEEEE, 0xFFE0E0E0}},
  };
  return swatches;
}

// Reads six digits as an opaque RRGGBB and eight as AARRGGBB, with one leading "#" or "0x"
// allowed. "#F44336" gives an opaque red and "0x80F44336" the same red at alpha 128. The short
// form "#F43" is refused because only the two lengths pass.
std::optional<QColor> colorFromCode(const QString& text) {
  QString code = text.trimmed();
  if (code.startsWith(QLatin1Char('#'))) {
    code.remove(0, 1);
  } else if (code.startsWith(QLatin1String("0x"), Qt::CaseInsensitive)) {
    code.remove(0, 2);
  }
  if (code.size() != 6 && code.size() != 8) return std::nullopt;
  // toUInt below is called without a success flag and gives 0 on failure, so a word of the right
  // length such as "zzzzzz" has to be turned away here or it would be taken for black.
  for (const QChar c : code)
    if (!c.isDigit() && !(c.toLower() >= u'a' && c.toLower() <= u'f')) return std::nullopt;
  const quint32 value = code.toUInt(nullptr, 16);
  // Six digits carry no alpha, so it is filled in as FF; otherwise fromRgba would make the colour
  // fully transparent.
  return QColor::fromRgba(code.size() == 6 ? (0xFF000000u | value) : value);
}

// The inverse of colorFromCode, which can read back both forms written here. An opaque colour gets
// the short form "#F44336"; at alpha 128 it becomes "#80F44336", alpha first. The padding to fixed
// widths matters: without it a blue of 0x0000FF would come out as "FF".
QString colorCodeText(const QColor& color) {
  const QString rgb = QStringLiteral("%1").arg(color.rgb() & 0xFFFFFFu, 6, 16, QLatin1Char('0')).toUpper();
  if (color.alpha() == 255) return u'#' + rgb;
  return u'#' + QStringLiteral("%1").arg(color.alpha(), 2, 16, QLatin1Char('0')).toUpper() + rgb;
}

namespace {

// Looked up afresh at each call instead of being kept, so that a text binding or a repaint that
// runs after a change of language gets the new words.
const auto& colorPickerTexts() { return LocaleSettings::instance().currentTranslations().app().colorPicker(); }

// Compares without alpha: a half transparent 0x80F44336 still counts as the swatch colour
// 0xFFF44336, so lowering the opacity does not take the mark away.
bool colorPickerSameRgb(QRgb a, const QColor& b) { return (a & 0xFFFFFFu) == (b.rgb() & 0xFFFFFFu); }

// One swatch page: the main colours in a grid and, under a caption, the
// shades of the swatch in hand. A press picks a colour; the swatch that holds
// the colour in hand is marked.
class ColorPickerSwatchPage final : public QWidget {
 public:
  // The caption is painted, not held by a label, so the text binding has nothing to set and asks
  // for a repaint instead.
  ColorPickerSwatchPage(const QList<MaterialSwatch>& swatches, std::function<void(const QColor&)> onPick)
      : swatches_(swatches), onPick_(std::move(onPick)) {
    setMouseTracking(false);
    bindTexts(this, [this] { update(); });
  }

  void setColor(const QColor& color) {
    color_ = color;
    // Finds the swatch that has the colour as its main colour or as a shade. A later match
    // replaces an earlier one, and with no match swatch_ stays as it was, so the shade row does
    // not jump while the colour is mixed on another page.
    for (qsizetype i = 0; i < swatches_.size(); ++i) {
      if (colorPickerSameRgb(swatches_[i].main, color)) swatch_ = i;
      for (QRgb shade : swatches_[i].shades)
        if (colorPickerSameRgb(shade, color)) swatch_ = i;
    }
    update();
  }

  // Where the main colour `index` and the shade `index` of the swatch in hand lie.
  [[nodiscard]] QRect mainRect(qsizetype index) const { return mirrored(layoutMain(index)); }
  // Valid for indexes into the shades of the swatch in hand; which colour lies there changes with
  // swatch_, the place does not.
  [[nodiscard]] QRect shadeRect(qsizetype index) const { return mirrored(layoutShade(index)); }
  [[nodiscard]] qsizetype swatchInHand() const { return swatch_; }

  // Rows are rounded up: 19 swatches in 7 columns give (19 + 6) / 7 = 3. The width is 7 * 34 + 6 *
  // 8 = 286 before scaling. Each row counts one gap, the last one being the space above the
  // caption, and the final 4 is spare room under the shades.
  [[nodiscard]] QSize sizeHint() const override {
    const int rows = int((swatches_.size() + kColumns - 1) / kColumns);
    const UiScale& scale = UiScale::instance();
    return {scale.px(kColumns * kMain + (kColumns - 1) * kGap),
            scale.px(rows * kMain + rows * kGap + kCaption + shadeDiameter() + 4)};
  }
  [[nodiscard]] QSize minimumSizeHint() const override { return sizeHint(); }

 protected:
  void paintEvent(QPaintEvent*) override {
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    const Theme& theme = currentTheme();
    for (qsizetype i = 0; i < swatches_.size(); ++i)
      paintCircle(painter, mainRect(i), QColor::fromRgba(swatches_[i].main), i == swatch_, theme);
    const UiScale& scale = UiScale::instance();
    // Only the vertical place is taken from the last main circle, so the unmirrored layout will
    // do. The caption's box spans the whole width and its leading alignment follows the reading
    // direction.
    const int captionTop = layoutMain(swatches_.size() - 1).bottom() + scale.px(kGap);
    painter.setPen(theme.roles.mutedText);
    painter.setFont(scale.font(theme.textTheme.labelMedium));
    painter.drawText(QRect(0, captionTop, width(), scale.px(kCaption)),
                     Qt::AlignVCenter | Qt::AlignLeading,
                     colorPickerTexts().shades());
    const QList<QRgb>& shades = swatches_[swatch_].shades;
    // A main circle is marked by its index, a shade by comparing colours. With a colour that is in
    // no swatch, the swatch last in hand therefore keeps its mark while no shade has one.
    for (qsizetype i = 0; i < shades.size(); ++i)
      paintCircle(painter, shadeRect(i), QColor::fromRgba(shades[i]), colorPickerSameRgb(shades[i], color_), theme);
  }

  // Tests the same rectangles that paintEvent draws into, so hits stay right when the layout is
  // mirrored or scaled. The whole square around a circle counts. The main circles come first, as
  // they also decide which shades are on show.
  void mousePressEvent(QMouseEvent* event) override {
    const QPoint at = event->position().toPoint();
    for (qsizetype i = 0; i < swatches_.size(); ++i) {
      if (mainRect(i).contains(at)) {
        // Set before onPick_, which leads through the dialog's setColor back into setColor of this
        // page; that call settles the swatch again and repaints.
        swatch_ = i;
        onPick_(QColor::fromRgba(swatches_[i].main));
        return;
      }
    }
    const QList<QRgb>& shades = swatches_[swatch_].shades;
    for (qsizetype i = 0; i < shades.size(); ++i) {
      if (shadeRect(i).contains(at)) {
        onPick_(QColor::fromRgba(shades[i]));
        return;
      }
    }
  }

 private:
  static constexpr int kColumns = 7;
  static constexpr double kMain = 34;
  static constexpr double kGap = 8;
  static constexpr double kCaption = 24;

  // Ten shades with gaps of 6 get (286 - 54) / 10 = 23.2 each. Four would get (286 - 18) / 4 = 67
  // and are held to the size of a main circle, 34. The count comes from the first swatch, so the
  // list must not be empty and its first swatch needs at least one shade.
  [[nodiscard]] double shadeDiameter() const {
    // The shades share the grid's width.
    const double count = double(swatches_.first().shades.size());
    const double width = kColumns * kMain + (kColumns - 1) * kGap;
    return std::min(kMain, (width - (count - 1) * 6) / count);
  }

  // Lays the grid out from left to right, whatever the language; mirrored() turns it round
  // afterwards. Index 8 falls in column 1 of row 1, at (42, 42) before scaling.
  [[nodiscard]] QRect layoutMain(qsizetype index) const {
    const UiScale& scale = UiScale::instance();
    const int column = int(index % kColumns);
    const int row = int(index / kColumns);
    return {scale.px(column * (kMain + kGap)), scale.px(row * (kMain + kGap)), scale.px(kMain), scale.px(kMain)};
  }

  [[nodiscard]] QRect layoutShade(qsizetype index) const {
    const UiScale& scale = UiScale::instance();
    const int top = layoutMain(swatches_.size() - 1).bottom() + scale.px(kGap + kCaption);
    const double diameter = shadeDiameter();
    // The 6 is the gap that shadeDiameter subtracts; the two must change together or the row no
    // longer fits the width of the grid.
    return {scale.px(double(index) * (diameter + 6)), top, scale.px(diameter), scale.px(diameter)};
  }

  // The one place where right-to-left layout is handled, for painting and for presses alike.
  // QRect::right() is the last pixel inside, hence the -1: in a width of 286 a box over 0 to 33
  // moves to 286 - 33 - 1 = 252 and ends at 285.
  [[nodiscard]] QRect mirrored(QRect rect) const {
    if (isRightToLeft()) rect.moveLeft(width() - rect.right() - 1);
    return rect;
  }

  static void paintCircle(QPainter& painter, const QRect& box, const QColor& fill, bool marked, const Theme& theme) {
    const QRectF circle = QRectF(box).adjusted(1, 1, -1, -1);
    // The faint outline keeps a fill that is close to the card's own colour visible as a circle.
    painter.setPen(QPen(withOpacity(theme.colorScheme.outline, 40), 1));
    painter.setBrush(fill);
    painter.drawEllipse(circle);
    if (!marked) return;
    painter.setPen(QPen(theme.colorScheme.onSurface, 2));
    painter.setBrush(Qt::NoBrush);
    painter.drawEllipse(circle.adjusted(-0.5, -0.5, 0.5, 0.5));
    const double inset = circle.width() * 0.25;
    // The tick takes its colour from the fill beneath it instead of from the theme, because the
    // fills range from white to black in either theme.
    paintLineIcon(painter, circle.adjusted(inset, inset, -inset, -inset), LineIcon::check, textColor(fill), 3);
  }

  QList<MaterialSwatch> swatches_;
  std::function<void(const QColor&)> onPick_;
  QColor color_;
  // Index into swatches_, used unchecked when painting and on a press. The default 0 is valid for
  // a list that is not empty.
  qsizetype swatch_ = 0;
};

// The hue wheel: hue around the centre, saturation from the centre out, at
// the brightness of the slider under it. The disc is drawn once per size and
// brightness into an image.
class ColorPickerWheel final : public QWidget {
 public:
  explicit ColorPickerWheel(std::function<void(double hue, double saturation)> onPick) : onPick_(std::move(onPick)) {}

  void setColor(const QColor& color) {
    // QColor reports a hue of -1 for a grey. The last hue is kept then, so hue_ stays within 0 to
    // 1; with a saturation of 0 the mark sits at the centre whatever the hue.
    if (color.hsvHueF() >= 0) hue_ = color.hsvHueF();
    saturation_ = color.hsvSaturationF();
    setValue(color.valueF());
  }
  void setValue(double value) {
    // An unchanged brightness still needs the repaint, since setColor relies on this call to show
    // a new hue or saturation. Only a changed one throws the disc away, and paintEvent then draws
    // it again.
    if (value == value_) return update();
    value_ = value;
    disc_ = QImage();
    update();
  }
  // The point of the disc that stands for `hue` (0 .. 1) and `saturation`.
  [[nodiscard]] QPointF pointOf(double hue, double saturation) const {
    // Hue 0 points right and grows anticlockwise. The sine is negated because y runs downwards on
    // screen: hue 0.25 at full saturation lies straight above the centre, on the rim. pick() is
    // the inverse and must keep to the same directions.
    const double angle = hue * 2 * std::numbers::pi;
    return centre() + QPointF(std::cos(angle), -std::sin(angle)) * radius() * saturation;
  }

  [[nodiscard]] QSize sizeHint() const override {
    const int side = UiScale::instance().px(220);
    return {side, side};
  }
  [[nodiscard]] QSize minimumSizeHint() const override { return sizeHint(); }

 protected:
  void paintEvent(QPaintEvent*) override {
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    const double dpr = devicePixelRatioF();
    // Counted in device pixels, so a move to a screen with another pixel ratio redraws the disc as
    // a resize does. A widget 220 wide has a radius of 108 and, at a ratio of 1.5, a disc of 324
    // pixels.
    const QSize pixels = (QSizeF(2 * radius(), 2 * radius()) * dpr).toSize();
    if (disc_.size() != pixels) drawDisc(pixels, dpr);
    painter.drawImage(QRectF(centre() - QPointF(radius(), radius()), QSizeF(2 * radius(), 2 * radius())), disc_);
    const QPointF mark = pointOf(hue_, saturation_);
    const double markRadius = UiScale::instance().scaled(8);
    painter.setBrush(QColor::fromHsvF(hue_, saturation_, value_));
    painter.setPen(QPen(Qt::white, 3));
    painter.drawEllipse(mark, markRadius, markRadius);
    // A thin dark ring around the white one, so that the mark shows on pale parts of the disc as
    // well as on dark ones.
    painter.setPen(QPen(QColor(0, 0, 0, 90), 1));
    painter.setBrush(Qt::NoBrush);
    painter.drawEllipse(mark, markRadius + 1.5, markRadius + 1.5);
  }
  void mousePressEvent(QMouseEvent* event) override { pick(event->position()); }
  void mouseMoveEvent(QMouseEvent* event) override {
    // While a button is held the widget keeps getting moves from outside its edges; pick() holds
    // those to the rim, so a drag can follow the rim loosely.
    if (event->buttons() & Qt::LeftButton) pick(event->position());
  }

 private:
  [[nodiscard]] QPointF centre() const { return QRectF(rect()).center(); }
  // The floor of 1 keeps pick() from dividing by zero and the disc from being empty while the
  // widget has no size yet.
  [[nodiscard]] double radius() const { return std::max(1.0, std::min(width(), height()) / 2.0 - 2); }

  void pick(const QPointF& at) {
    const QPointF offset = at - centre();
    // atan2 gives -0.5 to 0.5 of a turn and negative values move up by one, so straight below the
    // centre is -0.25 and becomes 0.75. With a radius of 108, a point 54 below the centre picks
    // hue 0.75 at saturation 0.5.
    double angle = std::atan2(-offset.y(), offset.x()) / (2 * std::numbers::pi);
    if (angle < 0) angle += 1;
    hue_ = std::clamp(angle, 0.0, 1.0);
    saturation_ = std::clamp(std::hypot(offset.x(), offset.y()) / radius(), 0.0, 1.0);
    update();
    // Brightness is not reported, because the slider under the wheel holds it. The wheel's own
    // state is set before this call, as the dialog answers by calling setColor here.
    onPick_(hue_, saturation_);
  }

  // Draws at the current value_ with one pixel of the image to one of the screen. Distances run
  // from pixel centres, hence the + 0.5. Corners outside the circle are skipped and stay
  // transparent from the fill.
  void drawDisc(const QSize& pixels, double dpr) {
    disc_ = QImage(pixels, QImage::Format_ARGB32_Premultiplied);
    disc_.fill(Qt::transparent);
    const double r = pixels.width() / 2.0;
    for (int y = 0; y < pixels.height(); ++y) {
      auto* line = reinterpret_cast<QRgb*>(disc_.scanLine(y));
      for (int x = 0; x < pixels.width(); ++x) {
        const double dx = x + 0.5 - r;
        const double dy = y + 0.5 - r;
        const double distance = std::hypot(dx, dy);
        if (distance > r) continue;
        double angle = std::atan2(-dy, dx) / (2 * std::numbers::pi);
        if (angle < 0) angle += 1;
        // A soft rim instead of a jagged edge.
        const double alpha = std::clamp(r - distance, 0.0, 1.0);
        const QColor color = QColor::fromHsvF(std::clamp(angle, 0.0, 1.0), std::min(distance / r, 1.0), value_);
        // The image format stores colours already multiplied by alpha; plain values would make the
        // half transparent rim too bright.
        line[x] = qPremultiply(qRgba(color.red(), color.green(), color.blue(), int(alpha * 255)));
      }
    }
    disc_.setDevicePixelRatio(dpr);
  }

  std::function<void(double, double)> onPick_;
  double hue_ = 0;
  double saturation_ = 0;
  double value_ = 1;
  // Null means that the disc must be drawn again; its size then differs from what paintEvent
  // wants.
  QImage disc_;
};

// The colour in hand on a rounded tile.
class ColorPickerPreview final : public QWidget {
 public:
  // Keeps a pointer to the dialog's colour, not a copy. The colour must live as long as the tile
  // can paint, and whoever changes it has to call update(), as applyColorToViews does.
  explicit ColorPickerPreview(const QColor* color) : color_(color) {
    setFixedSize(UiScale::instance().size(40, 40));
  }

 protected:
  void paintEvent(QPaintEvent*) override {
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    const QRectF box = QRectF(rect()).adjusted(0.5, 0.5, -0.5, -0.5);
    const double radius = UiScale::instance().scaled(10);
    painter.setPen(QPen(withOpacity(currentTheme().colorScheme.outline, 40), 1));
    painter.setBrush(*color_);
    painter.drawRoundedRect(box, radius, radius);
  }

 private:
  const QColor* color_;
};


}  // namespace

ColorPickerDialog::ColorPickerDialog(QWidget* context, const QColor& start, ColorPickerOptions options)
    : ModalOverlay(context), start_(start), color_(start) {
  setObjectName(QStringLiteral("colorPickerDialog"));
  // The order of these lines is the order of the page buttons, and the first page added is the one
  // shown at the start.
  if (options.primarySwatches) pages_.append(Page::primary);
  if (options.accentSwatches) pages_.append(Page::accent);
  if (options.blackWhite) pages_.append(Page::blackWhite);
  if (options.custom) pages_.append(Page::custom);
  if (options.wheel) pages_.append(Page::wheel);
  clipboard_ = options.clipboard ? options.clipboard : &nativeClipboard();
  // Options that switch every page off still get the primary colours, so first() below has
  // something to return.
  if (pages_.isEmpty()) pages_.append(Page::primary);
  current_ = pages_.first();

  const Theme& theme = currentTheme();
  auto* column = new QVBoxLayout(card());
  // Ties the card to the size hint of its layout, so it grows and shrinks by itself when showPage
  // changes which page counts towards the height.
  column->setSizeConstraint(QLayout::SetFixedSize);

  auto* head = new QHBoxLayout;
  auto* title = new QLabel(card());
  title->setObjectName(QStringLiteral("colorPickerTitle"));
  // A colour picked and not yet selected is named by the title it shows.
  nameDraft(title);
  preview_ = new ColorPickerPreview(&color_);
  preview_->setParent(card());
  hex_ = new QLabel(card());
  hex_->setObjectName(QStringLiteral("colorPickerHex"));
  // A colour code reads left to right in every language.
  hex_->setLayoutDirection(Qt::LeftToRight);
  hex_->setTextFormat(Qt::PlainText);
  head->addWidget(title, 1);
  head->addWidget(hex_);
  if (options.copyPaste) {
    const auto codeButton = [this](LineIcon icon, const char* name) {
      auto* button = new QToolButton(card());
      button->setObjectName(QLatin1String(name));
      button->setAutoRaise(true);
      button->setCursor(Qt::PointingHandCursor);
      const int side = UiScale::instance().px(18);
      button->setIcon(lineIcon(icon, button->palette().color(QPalette::WindowText), side));
      button->setIconSize(QSize(side, side));
      return button;
    };
    copy_ = codeButton(LineIcon::copy, "colorPickerCopy");
    // An arrow into a tray: the code comes in.
    paste_ = codeButton(LineIcon::download, "colorPickerPaste");
    connect(copy_, &QAbstractButton::clicked, this, &ColorPickerDialog::copyCode);
    connect(paste_, &QAbstractButton::clicked, this, &ColorPickerDialog::pasteCode);
    head->addWidget(copy_);
    head->addWidget(paste_);
  }
  head->addWidget(preview_);
  column->addLayout(head);

  // Up to three page buttons to a row (layPageButtons), so five pages still
  // fit a narrow window, and long names ("Roue chromatique") too.
  auto* pageBar = new QGridLayout;
  pageBar_ = pageBar;
  stack_ = new QStackedWidget(card());
  // pages_, pageButtons_, pageWidgets_ and the pages of stack_ are filled in step, so one index
  // serves for all four. showPage, pageWidget and applyColorToViews depend on that.
  for (Page page : pages_) {
    auto* button = new QPushButton(card());
    button->setCursor(Qt::PointingHandCursor);
    connect(button, &QPushButton::clicked, this, [this, page] { showPage(page); });
    pageButtons_.append(button);
    QWidget* body = nullptr;
    if (page == Page::wheel) {
      body = new QWidget;
      auto* wheelColumn = new QVBoxLayout(body);
      wheelColumn->setContentsMargins(0, 0, 0, 0);
      auto* wheel = new ColorPickerWheel([this](double hue, double saturation) {
        // brightness_ is created a few lines further down. That is early enough, as the wheel
        // calls this only on mouse input.
        setColor(QColor::fromHsvF(hue, saturation, brightness_->value() / 255.0));
        markEdited(this);
      });
      wheel->setObjectName(QStringLiteral("colorPickerWheel"));
      wheelColumn->addWidget(wheel, 0, Qt::AlignHCenter);
      auto* brightnessCaption = new QLabel(body);
      brightnessCaption->setObjectName(QStringLiteral("colorPickerBrightnessCaption"));
      wheelColumn->addWidget(brightnessCaption);
      brightness_ = new QSlider(Qt::Horizontal, body);
      brightness_->setRange(0, 255);
      brightness_->setObjectName(QStringLiteral("colorPickerBrightness"));
      wheelColumn->addWidget(brightness_);
      connect(brightness_, &QSlider::valueChanged, this, [this, wheel](int value) {
        // Told directly as well, because the wheel has to darken or brighten even when the colour
        // in hand does not change, as with a step too small to alter its RGB value.
        wheel->setValue(value / 255.0);
        QColor next = QColor::fromHsvF(std::max(0.0f, color_.hsvHueF()), color_.hsvSaturationF(), float(value) / 255.0f);
        if (next.rgb() != color_.rgb()) setColor(next);
      });
      bindTexts(brightnessCaption, [brightnessCaption] { brightnessCaption->setText(colorPickerTexts().brightness()); });
    } else if (page == Page::custom) {
      body = new QWidget;
      auto* grid = new QGridLayout(body);
      grid->setContentsMargins(0, 0, 0, 0);
      // Channels 0 to 3 are red, green, blue and opacity. The same order is used for the captions,
      // for the QColor built from the sliders and for the levels in applyColorToViews.
      for (int channel = 0; channel < 4; ++channel) {
        auto* caption = new QLabel(body);
        auto* slider = new QSlider(Qt::Horizontal, body);
        slider->setRange(0, 255);
        slider->setObjectName(QStringLiteral("colorPickerChannel%1").arg(channel));
        auto* value = new QLabel(body);
        value->setObjectName(QStringLiteral("colorPickerChannelValue%1").arg(channel));
        value->setMinimumWidth(UiScale::instance().px(28));
        value->setAlignment(Qt::AlignVCenter | Qt::AlignTrailing);
        grid->addWidget(caption, channel, 0);
        grid->addWidget(slider, channel, 1);
        grid->addWidget(value, channel, 2);
        grid->setColumnStretch(1, 1);
        channels_.append(slider);
        connect(slider, &QSlider::valueChanged, this, [this, value](int level) {
          value->setNum(level);
          // Builds the colour from the four sliders together, so they must agree with color_
          // before the user moves one; applyColorToViews sees to that. channels_ is complete by
          // the time a slider can be moved.
          setColor(QColor(channels_[0]->value(), channels_[1]->value(), channels_[2]->value(), channels_[3]->value()));
        });
        bindTexts(caption, [caption, channel] {
          const auto& texts = colorPickerTexts();
          caption->setText(channel == 0   ? texts.red()
                           : channel == 1 ? texts.green()
                           : channel == 2 ? texts.blue()
                                          : texts.opacity());
        });
      }
      body->setMinimumWidth(UiScale::instance().px(300));
    } else {
      body = new ColorPickerSwatchPage(page == Page::primary  ? materialPrimarySwatches()
                                       : page == Page::accent ? materialAccentSwatches()
                                                              : blackWhiteSwatches(),
                                       [this](const QColor& color) {
                                         setColor(color);
                                         markEdited(this);
                                       });
    }
    body->setObjectName(page == Page::primary      ? QStringLiteral("colorPickerPrimaryPage")
                        : page == Page::accent     ? QStringLiteral("colorPickerAccentPage")
                        : page == Page::blackWhite ? QStringLiteral("colorPickerBlackWhitePage")
                        : page == Page::custom     ? QStringLiteral("colorPickerCustomPage")
                                                   : QStringLiteral("colorPickerWheelPage"));
    pageWidgets_.append(body);
    stack_->addWidget(body);
  }
  // A single page leaves nothing to choose, so the row is left out. Its button is still a child of
  // the card and would show without a place in the layout unless hidden.
  if (pages_.size() > 1) column->addLayout(pageBar);
  else
    for (QAbstractButton* button : pageButtons_) button->hide();
  column->addWidget(stack_);

  auto* actions = new QHBoxLayout;
  actions->addStretch(1);
  cancel_ = new QPushButton(card());
  cancel_->setObjectName(QStringLiteral("colorPickerCancel"));
  setThemeRole(cancel_, ThemeRole::textButton);
  select_ = new QPushButton(card());
  select_->setObjectName(QStringLiteral("colorPickerSelect"));
  setThemeRole(select_, ThemeRole::filledButton);
  actions->addWidget(cancel_);
  actions->addWidget(select_);
  column->addLayout(actions);
  connect(cancel_, &QPushButton::clicked, this, [this] { dismiss(); });
  // The result travels as a QVariant holding a QColor, which is the type answer() looks for.
  connect(select_, &QPushButton::clicked, this, [this] { dismissWith(QVariant::fromValue(color_)); });

  // A copy for the binding below, which can run again after the constructor's options are gone. A
  // title given by the caller is shown as it is in every language.
  const QString customTitle = options.title;
  bindTexts(card(), [this, title, customTitle] {
    const auto& texts = colorPickerTexts();
    title->setText(customTitle.isEmpty() ? texts.title() : customTitle);
    for (qsizetype i = 0; i < pages_.size(); ++i) {
      pageButtons_[i]->setText(pages_[i] == Page::primary      ? texts.primary()
                               : pages_[i] == Page::accent     ? texts.accent()
                               : pages_[i] == Page::blackWhite ? texts.blackWhite()
                               : pages_[i] == Page::custom     ? texts.custom()
                                                               : texts.wheel());
    }
    // The two buttons exist only when the options ask for copy and paste.
    if (copy_) copy_->setToolTip(texts.copyCode());
    if (paste_) paste_->setToolTip(texts.pasteCode());
    cancel_->setText(LocaleSettings::instance().currentTranslations().app().general().cancel());
    select_->setText(texts.select());
    // New words have new widths. The 0 matches no possible count, so layPageButtons cannot return
    // early and lays the buttons out again.
    buttonsPerRow_ = 0;
    layPageButtons();
  });
  UiScale::instance().bind(card(), [this, column, title, theme] {
    const UiScale& scale = UiScale::instance();
    column->setContentsMargins(scale.margins(20));
    column->setSpacing(scale.px(12));
    title->setFont(scale.font(theme.textTheme.titleMedium));
    hex_->setFont(scale.font(theme.textTheme.labelMedium));
  });
  showPage(current_);
  // color_ already holds the starting colour, so setColor would return at once. Filling the views
  // directly also emits no colorChanged for a colour nobody picked.
  applyColorToViews();
}

void ColorPickerDialog::setColor(const QColor& color) {
  // Ends the round trip when a view reports what is already in hand. QColor also compares alpha
  // and the colour model, so the same red made from HSV and from RGB counts as different and goes
  // through.
  if (color == color_) return;
  color_ = color;
  // Comes before the signal, so that a listener finds the pages, the code and the preview already
  // showing the new colour.
  applyColorToViews();
  emit colorChanged(color_);
}

QColor ColorPickerDialog::answer() const {
  // A result is taken only if it holds a colour; a dialog closed in another way answers with the
  // colour it started from.
  if (result() && result()->canConvert<QColor>()) return result()->value<QColor>();
  return start_;
}

// Does nothing for a page that was not offered. Pages other than the current one get an Ignored
// vertical policy, which takes them out of the stack's height, while their widths still count, so
// the stack stays as wide as its widest page.
void ColorPickerDialog::showPage(Page page) {
  const qsizetype index = pages_.indexOf(page);
  if (index < 0) return;
  current_ = page;
  // The card as high as the page shown, not the highest page.
  for (int i = 0; i < stack_->count(); ++i)
    stack_->widget(i)->setSizePolicy(QSizePolicy::Preferred, i == index ? QSizePolicy::Preferred : QSizePolicy::Ignored);
  stack_->setCurrentIndex(int(index));
  stack_->adjustSize();
  for (qsizetype i = 0; i < pageButtons_.size(); ++i)
    setThemeRole(pageButtons_[i], i == index ? ThemeRole::filledButton : ThemeRole::textButton);
  // The filled button is wider than a plain one.
  buttonsPerRow_ = 0;
  layPageButtons();
}

void ColorPickerDialog::resizeEvent(QResizeEvent* event) {
  ModalOverlay::resizeEvent(event);
  layPageButtons();
}

// Puts as many buttons in a row as fit, at most three. It runs on a resize, on a change of page
// and on new texts, and moves the buttons only if the count per row has changed.
void ColorPickerDialog::layPageButtons() {
  if (pageBar_ == nullptr) return;
  // The room inside the card once it keeps its distance from the window's edges.
  const QMargins outside = layout()->contentsMargins();
  const QMargins inside = card()->layout()->contentsMargins();
  // Measured from the dialog's width, not the card's: the card takes its size from its contents,
  // and so from the very arrangement being chosen here.
  const int room = width() - outside.left() - outside.right() - inside.left() - inside.right();
  // The spacing can be negative when the style has no single value for it, and would then make
  // rows seem narrower than they are.
  const int gap = pageBar_->horizontalSpacing() >= 0 ? pageBar_->horizontalSpacing() : UiScale::instance().px(6);
  // Adds up each row from its own buttons. With three buttons of 100, gaps of 6 and room for 300,
  // three in a row need 312 and fail, while two need 206 and pass. At one per row the search
  // stops, even if a button is wider than the room.
  const auto fits = [&](int perRow) {
    for (qsizetype first = 0; first < pageButtons_.size(); first += perRow) {
      int row = 0;
      for (qsizetype i = first; i < std::min(pageButtons_.size(), first + perRow); ++i)
        row += pageButtons_[i]->sizeHint().width() + (i > first ? gap : 0);
      if (row > room) return false;
    }
    return true;
  };
  int perRow = 3;
  while (perRow > 1 && !fits(perRow)) --perRow;
  if (perRow == buttonsPerRow_) return;
  buttonsPerRow_ = perRow;
  for (QAbstractButton* button : pageButtons_) pageBar_->removeWidget(button);
  // The stretch sits in the column after the last button, which was 1, 2 or 3 depending on the
  // earlier count. Left in place, it would pull the new arrangement apart.
  for (int column = 0; column <= 3; ++column) pageBar_->setColumnStretch(column, 0);
  for (qsizetype i = 0; i < pageButtons_.size(); ++i)
    pageBar_->addWidget(pageButtons_[i], int(i) / perRow, int(i) % perRow);
  // This empty column takes up the spare width, so the buttons stay together at the leading edge.
  pageBar_->setColumnStretch(perRow, 1);
}

QWidget* ColorPickerDialog::pageWidget(Page page) const {
  const qsizetype index = pages_.indexOf(page);
  return index < 0 ? nullptr : pageWidgets_[index];
}

// The only way from color_ to the views. It runs for every accepted change, including one that
// came from the view now being updated, so what it sets must not be reported back as input.
void ColorPickerDialog::applyColorToViews() {
  for (qsizetype i = 0; i < pages_.size(); ++i) {
    if (pages_[i] == Page::custom) {
      const int levels[4] = {color_.red(), color_.green(), color_.blue(), color_.alpha()};
      for (int channel = 0; channel < 4; ++channel) {
        // Without the block, setting red would fire the slider's handler while green and blue
        // still hold old levels. Going from (10, 20, 30) to (200, 100, 50), it would call setColor
        // with (200, 20, 30) halfway through.
        const QSignalBlocker blocker(channels_[channel]);
        channels_[channel]->setValue(levels[channel]);
        // The handler that normally writes this number is blocked too, so the label is set by
        // hand. It is found by the object name given in the constructor.
        if (auto* value = pageWidgets_[i]->findChild<QLabel*>(QStringLiteral("colorPickerChannelValue%1").arg(channel)))
          value->setNum(levels[channel]);
      }
    } else if (pages_[i] == Page::wheel) {
      // ColorPickerWheel has no Q_OBJECT and cannot be looked up by its own type. The object name
      // finds it and the cast relies on that name being given to the wheel alone.
      auto* wheel = pageWidgets_[i]->findChild<QWidget*>(QStringLiteral("colorPickerWheel"));
      static_cast<ColorPickerWheel*>(wheel)->setColor(color_);
      const QSignalBlocker blocker(brightness_);
      brightness_->setValue(color_.value());
    } else {
      // The cast holds because the constructor builds a ColorPickerSwatchPage for every kind but
      // custom and wheel. A new kind of page with another widget needs its own branch here as
      // well.
      static_cast<ColorPickerSwatchPage*>(pageWidgets_[i])->setColor(color_);
    }
  }
  hex_->setText(colorCodeText(color_));
  preview_->update();
}

void ColorPickerDialog::copyCode() { clipboard_->setText(colorCodeText(color_)); }

// Text that is not a colour code changes nothing and does not mark the dialog as edited.
void ColorPickerDialog::pasteCode() {
  if (const std::optional<QColor> pasted = colorFromCode(clipboard_->text())) {
    setColor(*pasted);
    markEdited(this);
  }
}

QCoro::Task<QColor> pickColor(QWidget* context, QColor start, ColorPickerOptions options) {
  // Both widgets are held through QPointer because either can be deleted while the coroutine is
  // suspended. The colour and the options are taken by value for the same reason: the caller's own
  // may be gone by then.
  QPointer<QWidget> control(context);
  QPointer<ColorPickerDialog> dialog(new ColorPickerDialog(context, start, std::move(options)));
  // A dialog that is already closed will not emit closed() again, so waiting for it would never
  // end.
  if (dialog && !dialog->isClosed()) co_await qCoro(dialog.data(), &ModalOverlay::closed);
  // closed() comes before the dialog deletes itself, so its result is still there.
  const QColor answer = dialog ? dialog->answer() : start;
  // Another colour selected is an edit of the control it was chosen for.
  if (control && answer != start) markEdited(control);
  co_return answer;
}

}  // namespace ravureda

#include "moc_color_picker_dialog.cpp"
