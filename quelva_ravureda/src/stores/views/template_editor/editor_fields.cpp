/*
 * Supplies the small input widgets of the template editor's property forms, and the functions that
 * turn stored JSON values into colours, numbers and text for them. Each widget wraps a Qt control
 * and reports the user's edits through a callback handed to its constructor. The host pushes
 * values back through setters, and a setting_ flag raised during those calls keeps them from being
 * reported as edits. The text functions at the top hold no state and can be used without a widget.
 */
#include "quelva_ravureda/src/stores/views/template_editor/editor_fields.h"

#include "quelva_ravureda/i18n/strings.h"
#include "quelva_ravureda/i18n/strings_template_editor.h"
#include "quelva_ravureda/src/config/theme/current_theme.h"
#include "quelva_ravureda/src/widgets/data_text.h"
#include "quelva_ravureda/src/widgets/toggle_controls.h"

#include <QComboBox>
#include <QFontDatabase>
#include <QHBoxLayout>
#include <QLabel>
#include <QLocale>
#include <QLineEdit>
#include <QPainter>
#include <QPainterPath>
#include <QPlainTextEdit>
#include <QSlider>
#include <QTextBlock>
#include <QVBoxLayout>

#include <algorithm>
#include <cmath>
#include <limits>

namespace ravureda {

// Reads a colour as 32 bits of ARGB from an integer, a hexadecimal string with 0x, or a signed
// decimal string. Just the low 32 bits count, so -1 gives 0xFFFFFFFF and -16777216 gives opaque
// black, 0xFF000000. Text that does not parse, the empty string included, and values of other
// kinds give white.
quint32 templateColorValue(const quelva::Json& value) {
  constexpr quint32 white = 0xFFFFFFFFu;
  if (value.isInteger()) return quint32(quint64(value.toInt()) & 0xFFFFFFFFu);
  if (!value.isString()) return white;
  const QString text = value.toString().trimmed();
  bool ok = false;
  qulonglong number = 0;
  if (text.startsWith(u"0x") || text.startsWith(u"0X")) {
    number = text.mid(2).toULongLong(&ok, 16);
  } else {
    const qlonglong signedNumber = text.toLongLong(&ok, 10);
    number = qulonglong(signedNumber);
  }
  return ok ? quint32(number & 0xFFFFFFFFu) : white;
}

// Pads to eight digits with the alpha first, so 0x0000FF00 becomes #0000FF00. This form is for
// showing: templateColorValue() does not read a leading # and would answer white.
QString templateColorLabel(quint32 argb) {
  return u'#' + QStringLiteral("%1").arg(argb, 8, 16, QLatin1Char('0')).toUpper();
}

// Rounds to a whole number of steps: 0 to 100 by 5 gives 20, while 0 to 1 by 0.3 gives 3, so the
// slider really moves by a third. No answer, for a zero, negative or non-finite step or an empty
// range, makes EditorSlider continuous.
std::optional<int> templateSliderDivisions(double minimum, double maximum, double step) {
  if (step == 0 || !std::isfinite(step)) return std::nullopt;
  const double steps = std::round((maximum - minimum) / step);
  if (!std::isfinite(steps) || steps < 1 || steps > std::numeric_limits<int>::max()) return std::nullopt;
  return int(steps);
}

QString templateDecimalText(double value) {
  // Whole numbers keep one decimal, so 12 reads 12.0. The limit of 1e15 keeps the cast to qint64
  // within range and exact; larger values take the general form below.
  if (std::isfinite(value) && value == std::floor(value) && std::abs(value) < 1e15)
    return QString::number(qint64(value)) + QStringLiteral(".0");
  // The shortest digits that read back as the same number: 12.7, not 12.699999999999999.
  return QString::number(value, 'g', QLocale::FloatingPointShortest);
}

std::optional<double> templateNumberFromText(const QString& text) {
  bool ok = false;
  const double number = text.trimmed().toDouble(&ok);
  if (!ok || !std::isfinite(number)) return std::nullopt;
  return number;
}

// An empty answer means the text is acceptable. Both limits are themselves allowed: for 0 to 100
// the text 100 passes, and 150 gets the message naming 100.0.
QString templateSliderBoxMessage(const QString& text, double minimum, double maximum) {
  const auto& texts = LocaleSettings::instance().currentTranslations().templateEditor();
  const std::optional<double> number = templateNumberFromText(text);
  if (!number) return texts.sliderRequired();
  if (*number < minimum) return texts.sliderAtLeast(templateDecimalText(minimum));
  if (*number > maximum) return texts.sliderAtMost(templateDecimalText(maximum));
  return {};
}

QString templateDateText(QDate day) { return day.toString(QStringLiteral("yyyy-MM-dd")); }

QString templateDateTimeText(QDate day, QTime time) {
  // Seconds and milliseconds are dropped, so 14:05:37.250 is written T14:05:00.000, with no time
  // zone.
  const QTime minute(time.hour(), time.minute(), 0, 0);
  return templateDateText(day) + u'T' + minute.toString(QStringLiteral("HH:mm:ss.zzz"));
}

// A string comes out without quotes and the rest as JSON text, so the string 5 and the number 5
// look alike; the kind of value cannot be told from the result.
QString templateValueText(const quelva::Json& value) {
  if (value.isNull()) return {};
  if (value.isString()) return value.toString();
  return value.dumpString();
}

namespace {

// The fill of the dense inputs: the highest surface container at half strength.
QString editorFieldFill() {
  QColor fill = currentTheme().colorScheme.surfaceContainerHighest;
  if (!fill.isValid()) fill = currentTheme().colorScheme.surface;
  fill.setAlphaF(0.5);
  // The name must include the alpha, or the style sheet would paint the colour at full strength.
  return fill.name(QColor::HexArgb);
}

QString editorFieldFocus() {
  QColor focus = currentTheme().colorScheme.primary;
  focus.setAlphaF(0.5);
  return focus.name(QColor::HexArgb);
}

}  // namespace

// ---------------------------------------------------------------------------

EditorFieldShell::EditorFieldShell(const QString& label, QWidget* trailing, QWidget* below, QWidget* parent)
    : QWidget(parent), trailing_(trailing), below_(below) {
  // trailing and below may be null and are then left out; the layouts make those given children of
  // this shell.
  auto* column = new QVBoxLayout(this);
  column->setContentsMargins(0, 0, 0, 0);
  column->setSpacing(4);
  auto* row = new QHBoxLayout;
  row->setContentsMargins(0, 0, 0, 0);
  row->setSpacing(8);
  label_ = new DataLabel(label, 1, this);
  label_->setObjectName(QStringLiteral("editorFieldLabel"));
  QFont font = label_->font();
  font.setPixelSize(12);
  font.setWeight(QFont::DemiBold);
  label_->setFont(font);
  bindTheme(label_, [this] {
    label_->setStyleSheet(QStringLiteral("color: %1;").arg(currentTheme().colorScheme.onSurfaceVariant.name()));
  });
  // A prop's name is often Latin: it still starts where the interface reads.
  placeDataTextAtStart(*label_);
  label_->setVisible(!label.isEmpty());
  row->addWidget(label_, 1);
  // A hidden label takes no room in the row, so the stretch stands in for it and keeps the
  // trailing widget at the end.
  if (label.isEmpty()) row->addStretch(1);
  if (trailing_) row->addWidget(trailing_);
  column->addLayout(row);
  if (below_) column->addWidget(below_);
}

// ---------------------------------------------------------------------------

EditorDropdown::EditorDropdown(QList<Item> items, const std::optional<QVariant>& current,
                               std::function<void(QVariant)> onChanged, QWidget* parent)
    : QWidget(parent), items_(std::move(items)), onChanged_(std::move(onChanged)) {
  auto* row = new QHBoxLayout(this);
  row->setContentsMargins(0, 0, 0, 0);
  box_ = new QComboBox(this);
  box_->setObjectName(QStringLiteral("editorDropdown"));
  // Items are added in the order of items_, so an index in the box is also an index into the list;
  // the handler below relies on that. The parameter itself has been moved from and is empty here.
  for (const Item& item : std::as_const(items_)) box_->addItem(item.first, item.second);
  QFont font = box_->font();
  font.setPixelSize(13);
  box_->setFont(font);
  bindTheme(box_, [this] {
    box_->setStyleSheet(QStringLiteral("QComboBox { background: %1; border: none; border-radius: 6px; padding: 8px; }"
                                       "QComboBox:focus { border: 1.5px solid %2; }")
                            .arg(editorFieldFill(), editorFieldFocus()));
  });
  row->addWidget(box_);
  setCurrent(current);
  // activated comes only from a choice by the user, and also when the item already shown is chosen
  // again.
  connect(box_, &QComboBox::activated, this, [this](int index) {
    if (setting_ || index < 0 || index >= items_.size()) return;
    if (onChanged_) onChanged_(items_.at(index).second);
  });
}

// Without a value, or with one that matches no item, the box shows no selection. Among items of
// equal value the first is taken. An engaged optional holding an empty QVariant is a real value
// and can match an item.
void EditorDropdown::setCurrent(const std::optional<QVariant>& current) {
  int index = -1;
  if (current) {
    for (int i = 0; i < items_.size(); ++i) {
      if (items_.at(i).second == *current) {
        index = i;
        break;
      }
    }
  }
  setting_ = true;
  box_->setCurrentIndex(index);
  setting_ = false;
}

// ---------------------------------------------------------------------------

namespace {
// The positions of a continuous slider.
constexpr int kContinuousSliderSteps = 1000;
}  // namespace

EditorSlider::EditorSlider(double value, double minimum, double maximum, std::optional<int> divisions,
                           std::function<void(double)> onChanged, QWidget* parent)
    : QWidget(parent), minimum_(minimum), maximum_(maximum), divisions_(divisions), onChanged_(std::move(onChanged)) {
  auto* row = new QHBoxLayout(this);
  row->setContentsMargins(0, 0, 0, 0);
  slider_ = new QSlider(Qt::Horizontal, this);
  slider_->setObjectName(QStringLiteral("editorSlider"));
  // The QSlider works in whole positions from 0 to the number of steps; positionOf() and value()
  // convert to and from the real range.
  slider_->setRange(0, divisions_.value_or(kContinuousSliderSteps));
  slider_->setSingleStep(1);
  slider_->setPageStep(1);
  slider_->setStyleSheet(QStringLiteral("QSlider::groove:horizontal { height: 2px; }"));
  row->addWidget(slider_);
  setValue(value);
  connect(slider_, &QSlider::valueChanged, this, [this] {
    if (!setting_ && onChanged_) onChanged_(this->value());
  });
}

int EditorSlider::positionOf(double value) const {
  const int steps = divisions_.value_or(kContinuousSliderSteps);
  // An empty or reversed range would divide by zero or break the precondition of std::clamp, so it
  // stays at position 0, which value() reads as the minimum.
  if (maximum_ <= minimum_) return 0;
  const double clamped = std::clamp(value, minimum_, maximum_);
  // Picks the nearest step: from 10 to 20 in 4 divisions, 13 gives 0.3 * 4 = 1.2, hence position
  // 1, which value() returns as 12.5.
  return int(std::lround((clamped - minimum_) / (maximum_ - minimum_) * steps));
}

void EditorSlider::setValue(double value) {
  // QSlider sends valueChanged for changes made in code as well, so without the flag the host
  // would get its own value back, rounded to a step.
  setting_ = true;
  slider_->setValue(positionOf(value));
  setting_ = false;
}

double EditorSlider::value() const {
  const int steps = divisions_.value_or(kContinuousSliderSteps);
  // Needs at least one division, which templateSliderDivisions() ensures whenever it gives a
  // number.
  return minimum_ + (maximum_ - minimum_) * double(slider_->value()) / double(steps);
}

// ---------------------------------------------------------------------------

EditorSwitch::EditorSwitch(bool value, std::function<void(bool)> onChanged, QWidget* parent) : QWidget(parent) {
  auto* row = new QHBoxLayout(this);
  row->setContentsMargins(0, 0, 0, 0);
  toggle_ = new ToggleSwitch(this);
  toggle_->setObjectName(QStringLiteral("editorSwitch"));
  // Has to come before setValue(), since a button that is not checkable ignores setChecked().
  toggle_->setCheckable(true);
  row->addWidget(toggle_);
  setValue(value);
  connect(toggle_, &QAbstractButton::toggled, this, [this, onChanged = std::move(onChanged)](bool on) {
    if (!setting_ && onChanged) onChanged(on);
  });
}

void EditorSwitch::setValue(bool value) {
  // toggled is also sent when the state is set from code, so the flag marks this change as the
  // host's.
  setting_ = true;
  toggle_->setChecked(value);
  setting_ = false;
}

// ---------------------------------------------------------------------------

EditorColorButton::EditorColorButton(const QColor& color, const QString& label, std::function<void()> onTap,
                                     QWidget* parent)
    : QAbstractButton(parent) {
  setObjectName(QStringLiteral("editorColorButton"));
  setCursor(Qt::PointingHandCursor);
  setColor(color, label);
  connect(this, &QAbstractButton::clicked, this, [onTap = std::move(onTap)] {
    if (onTap) onTap();
  });
}

void EditorColorButton::setColor(const QColor& color, const QString& label) {
  color_ = color;
  setText(label);
  // Needed for a new colour under an unchanged label, where setText() alone would not repaint.
  update();
}

QSize EditorColorButton::sizeHint() const {
  QFont font = this->font();
  font.setPixelSize(13);
  // Margin, swatch, gap, text and margin: a text 70 wide gives 8 + 18 + 8 + 70 + 8 = 112, and the
  // height is 30. paintEvent() uses the same numbers, so the two must change together.
  return {8 + 18 + 8 + QFontMetrics(font).horizontalAdvance(text()) + 8, 6 + 18 + 6};
}

void EditorColorButton::paintEvent(QPaintEvent*) {
  QPainter painter(this);
  painter.setRenderHint(QPainter::Antialiasing);
  QColor fill = currentTheme().colorScheme.surfaceContainerHighest;
  if (!fill.isValid()) fill = currentTheme().colorScheme.surface;
  fill.setAlphaF(isDown() ? 0.8 : 0.5);
  QPainterPath frame;
  frame.addRoundedRect(QRectF(rect()), 6, 6);
  painter.fillPath(frame, fill);
  const bool rtl = layoutDirection() == Qt::RightToLeft;
  // Right to left, the swatch moves to the other end: at width 112 it starts at 86 instead of 8,
  // and the text box of 70 starts at 8 instead of 34.
  const QRectF swatch(rtl ? width() - 8 - 18 : 8, (height() - 18) / 2.0, 18, 18);
  QPainterPath swatchPath;
  swatchPath.addRoundedRect(swatch, 4, 4);
  painter.fillPath(swatchPath, color_);
  painter.setPen(QPen(QColor(0, 0, 0, 31), 0.5));
  painter.drawPath(swatchPath);
  QFont font = this->font();
  font.setPixelSize(13);
  painter.setFont(font);
  painter.setPen(currentTheme().colorScheme.onSurface);
  const QRect textBox = rtl ? QRect(8, 0, width() - 8 - 18 - 8 - 8, height())
                            : QRect(8 + 18 + 8, 0, width() - 8 - 18 - 8 - 8, height());
  // The hexadecimal value reads left to right in every language.
  painter.drawText(textBox, int(Qt::AlignVCenter | Qt::AlignLeading), isolatedText(text()));
}

// ---------------------------------------------------------------------------

EditorInput::EditorInput(const QString& text, EditorInputOptions options, std::function<void(QString)> onChanged,
                         QWidget* parent)
    : QWidget(parent), given_(text), onChanged_(std::move(onChanged)) {
  auto* row = new QHBoxLayout(this);
  row->setContentsMargins(0, 0, 0, 0);
  row->setSpacing(0);
  QFont font = this->font();
  font.setPixelSize(13);
  if (options.monospace) {
    font = QFontDatabase::systemFont(QFontDatabase::FixedFont);
    font.setPixelSize(12);
  }
  QWidget* box = nullptr;
  if (options.multiLine) {
    area_ = new QPlainTextEdit(this);
    area_->setObjectName(QStringLiteral("editorInputArea"));
    area_->setFont(font);
    area_->setPlainText(text);
    area_->setPlaceholderText(options.hint);
    // In monospaced text the Tab key types a tab; elsewhere it moves to the next field.
    area_->setTabChangesFocus(!options.monospace);
    const int lineHeight = QFontMetrics(font).lineSpacing();
    // The 18 pixels come on top of the text lines: with a line of 16 and minLines 3 the area is at
    // least 66 high.
    area_->setMinimumHeight(lineHeight * options.minLines + 18);
    area_->setMaximumHeight(lineHeight * options.maxLines + 18);
    if (options.leftToRight) area_->setLayoutDirection(Qt::LeftToRight);
    // textChanged also fires for setPlainText(), so here the setting_ test is what keeps
    // replaceText() silent; textEdited of the line edit fires only for the user.
    connect(area_, &QPlainTextEdit::textChanged, this, [this] {
      if (!setting_ && onChanged_) onChanged_(area_->toPlainText());
    });
    box = area_;
  } else {
    line_ = new QLineEdit(this);
    line_->setObjectName(QStringLiteral("editorInputLine"));
    line_->setFont(font);
    line_->setText(text);
    line_->setPlaceholderText(options.hint);
    // Only a hint to on-screen keyboards: letters can still be typed, so the receiver has to check
    // the text.
    if (options.numeric) line_->setInputMethodHints(Qt::ImhFormattedNumbersOnly);
    if (options.leftToRight) line_->setLayoutDirection(Qt::LeftToRight);
    connect(line_, &QLineEdit::textEdited, this, [this](const QString& typed) {
      if (!setting_ && onChanged_) onChanged_(typed);
    });
    box = line_;
  }
  const QString fill = options.filled ? editorFieldFill() : QStringLiteral("transparent");
  const QString kind = area_ ? QStringLiteral("QPlainTextEdit") : QStringLiteral("QLineEdit");
  const QString idleBorder = options.filled ? QStringLiteral("none") : QStringLiteral("1px solid palette(mid)");
  box->setStyleSheet(QStringLiteral("%1 { background: %2; border: %3; border-radius: 6px; padding: 8px; }"
                                    "%1:focus { border: 1.5px solid %4; }")
                         .arg(kind, fill, idleBorder, editorFieldFocus()));
  if (options.leading) {
    // The input takes over the leading and trailing widgets as its children, so they are destroyed
    // with it.
    options.leading->setParent(this);
    options.leading->setMinimumSize(28, 28);
    row->addWidget(options.leading, 0, Qt::AlignTop);
  }
  row->addWidget(box, 1);
  if (options.trailing) {
    options.trailing->setParent(this);
    options.trailing->setMinimumSize(28, 28);
    row->addWidget(options.trailing, 0, Qt::AlignTop);
  }
}

QString EditorInput::text() const { return area_ ? area_->toPlainText() : line_->text(); }

void EditorInput::setHint(const QString& hint) {
  if (area_) area_->setPlaceholderText(hint);
  if (line_) line_->setPlaceholderText(hint);
}

void EditorInput::setText(const QString& text) {
  // Compares with the text last given, not the one shown. If 5 was given and the user has typed
  // 57, a host that passes 5 again leaves the typing alone.
  if (text == given_) return;
  // Stored before the echo test: once 57 has been echoed, a later 5 counts as new and replaces the
  // text.
  given_ = text;
  // The host echoing what was typed: the caret stays.
  if (text == this->text()) return;
  replaceText(text);
}

// Replaces the shown text without calling onChanged_. given_ is left as it is, so a following
// setText() still compares with what the host gave last.
void EditorInput::replaceText(const QString& text) {
  setting_ = true;
  if (area_) area_->setPlainText(text);
  if (line_) line_->setText(text);
  setting_ = false;
}

}  // namespace ravureda

#include "moc_editor_fields.cpp"
