#pragma once
// The dense controls of the inspector: a shell that puts a label on a row
// with an optional control at its end and one below, a dropdown, a slider, a
// switch, a colour button and the text input every text field uses. Each
// reports changes through its callback and shows only what its host gives.
// The value rules the field editors share live here too, so that they can be
// checked without a screen.

#include "quelva/core/json.h"

#include <QAbstractButton>
#include <QColor>
#include <QDate>
#include <QList>
#include <QString>
#include <QTime>
#include <QVariant>
#include <QWidget>

#include <functional>
#include <optional>
#include <utility>

class QComboBox;
class QLabel;
class QLineEdit;
class QPlainTextEdit;
class QSlider;

namespace ravureda {

class ToggleSwitch;

// A colour value as the colour button reads it: an integer is ARGB, a text a
// whole number (decimal, or hexadecimal after "0x"); anything else is opaque
// white. Only the low 32 bits count.
[[nodiscard]] quint32 templateColorValue(const quelva::Json& value);
// "#" and the ARGB value as eight upper-case hexadecimal digits.
[[nodiscard]] QString templateColorLabel(quint32 argb);
// The slider's steps between its ends: (max - min) / step, rounded; none (a
// continuous slider) when that is not a positive whole number.
[[nodiscard]] std::optional<int> templateSliderDivisions(double minimum, double maximum, double step);
// What the slider's number box says of `text`: empty when it is a number
// within [minimum, maximum].
[[nodiscard]] QString templateSliderBoxMessage(const QString& text, double minimum, double maximum);
// A bound as the box's messages print it: at least one decimal ("100.0").
[[nodiscard]] QString templateDecimalText(double value);
// "2025-03-07" and "2025-03-07T14:05:00.000" (local, no zone).
[[nodiscard]] QString templateDateText(QDate day);
[[nodiscard]] QString templateDateTimeText(QDate day, QTime time);
// A number as the number inputs read it; none when it is not one.
[[nodiscard]] std::optional<double> templateNumberFromText(const QString& text);
// A value's text: a text as it is, null as empty, anything else printed.
[[nodiscard]] QString templateValueText(const quelva::Json& value);

class EditorFieldShell final : public QWidget {
  Q_OBJECT

 public:
  // Takes `trailing` and `below`.
  EditorFieldShell(const QString& label, QWidget* trailing = nullptr, QWidget* below = nullptr,
                   QWidget* parent = nullptr);

  [[nodiscard]] QLabel* label() const { return label_; }
  [[nodiscard]] QWidget* trailing() const { return trailing_; }
  [[nodiscard]] QWidget* below() const { return below_; }

 private:
  QLabel* label_ = nullptr;
  QWidget* trailing_ = nullptr;
  QWidget* below_ = nullptr;
};

class EditorDropdown final : public QWidget {
  Q_OBJECT

 public:
  // Each item: its text and its value.
  using Item = std::pair<QString, QVariant>;
  EditorDropdown(QList<Item> items, const std::optional<QVariant>& current, std::function<void(QVariant)> onChanged,
                 QWidget* parent = nullptr);

  // None selects nothing; a value not among the items too.
  void setCurrent(const std::optional<QVariant>& current);
  [[nodiscard]] QComboBox* box() const { return box_; }

 private:
  QList<Item> items_;
  QComboBox* box_ = nullptr;
  std::function<void(QVariant)> onChanged_;
  bool setting_ = false;
};

class EditorSlider final : public QWidget {
  Q_OBJECT

 public:
  // No divisions: continuous.
  EditorSlider(double value, double minimum, double maximum, std::optional<int> divisions,
               std::function<void(double)> onChanged, QWidget* parent = nullptr);

  void setValue(double value);
  [[nodiscard]] double value() const;
  [[nodiscard]] std::optional<int> divisions() const { return divisions_; }
  [[nodiscard]] QSlider* slider() const { return slider_; }

 private:
  [[nodiscard]] int positionOf(double value) const;
  double minimum_;
  double maximum_;
  std::optional<int> divisions_;
  QSlider* slider_ = nullptr;
  std::function<void(double)> onChanged_;
  bool setting_ = false;
};

class EditorSwitch final : public QWidget {
  Q_OBJECT

 public:
  EditorSwitch(bool value, std::function<void(bool)> onChanged, QWidget* parent = nullptr);
  void setValue(bool value);
  [[nodiscard]] ToggleSwitch* toggle() const { return toggle_; }

 private:
  ToggleSwitch* toggle_ = nullptr;
  bool setting_ = false;
};

class EditorColorButton final : public QAbstractButton {
  Q_OBJECT

 public:
  EditorColorButton(const QColor& color, const QString& label, std::function<void()> onTap, QWidget* parent = nullptr);
  void setColor(const QColor& color, const QString& label);
  [[nodiscard]] QColor color() const { return color_; }
  [[nodiscard]] QSize sizeHint() const override;

 protected:
  void paintEvent(QPaintEvent* event) override;

 private:
  QColor color_;
};

struct EditorInputOptions {
  QString hint;
  bool multiLine = false;
  bool numeric = false;
  int minLines = 3;
  int maxLines = 6;
  bool monospace = false;
  bool leftToRight = false;  // code: left to right in every language
  bool filled = true;
  QWidget* leading = nullptr;   // taken
  QWidget* trailing = nullptr;  // taken
};

// A text box that follows the text its host gives without disturbing the
// merchant: a given text equal to the last one given changes nothing, and
// one equal to what the box holds (the host echoing the typing) leaves the
// caret and the selection alone.
class EditorInput final : public QWidget {
  Q_OBJECT

 public:
  EditorInput(const QString& text, EditorInputOptions options, std::function<void(QString)> onChanged,
              QWidget* parent = nullptr);

  void setText(const QString& text);
  [[nodiscard]] QString text() const;
  void setHint(const QString& hint);
  // One of the two is set.
  [[nodiscard]] QLineEdit* line() const { return line_; }
  [[nodiscard]] QPlainTextEdit* area() const { return area_; }

 private:
  void replaceText(const QString& text);
  QString given_;
  QLineEdit* line_ = nullptr;
  QPlainTextEdit* area_ = nullptr;
  std::function<void(QString)> onChanged_;
  bool setting_ = false;
};

}  // namespace ravureda
