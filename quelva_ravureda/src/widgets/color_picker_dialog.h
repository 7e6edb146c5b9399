#pragma once
// The application's colour picker: a modal card over the window with up to
// five pages (the Material primary swatches with their shades, the Material
// accent swatches, black, white and greys, sliders for red, green, blue and
// opacity, and a painted hue wheel with a brightness slider), a preview of
// the colour in hand, optionally buttons that copy and paste its code, and
// "Cancel" / "Select". It always gives a
// colour back: the one selected, or the start colour when the merchant
// cancels, taps outside or presses Escape. Every screen that lets the
// merchant choose a colour opens it through pickColor.

#include "quelva_ravureda/src/widgets/modal_overlay.h"

#include <qcorotask.h>

#include <QColor>
#include <QList>
#include <QRgb>
#include <QString>

#include <optional>

class QAbstractButton;
class QLabel;
class QPushButton;
class QSlider;
class QStackedWidget;

class QGridLayout;
class QResizeEvent;

namespace ravureda {

class ClipboardService;

// Which pages the picker offers, in this order; at least one is shown (the
// primary swatches when all are off).
struct ColorPickerOptions {
  bool primarySwatches = true;
  bool accentSwatches = true;
  bool blackWhite = false;
  // The red, green, blue and opacity sliders.
  bool custom = false;
  bool wheel = true;
  // Copy and paste of the colour's code ("#RRGGBB", "#AARRGGBB").
  bool copyPaste = false;
  // Where codes go and come from; none: the system clipboard.
  ClipboardService* clipboard = nullptr;
  // Above the pages; the current language's "Pick a color" when empty.
  QString title;
};

// One Material colour: its main shade and its shades from light to dark
// (50 to 900 for primaries, A100 to A700 for accents).
struct MaterialSwatch {
  QRgb main;
  QList<QRgb> shades;
};
[[nodiscard]] const QList<MaterialSwatch>& materialPrimarySwatches();
[[nodiscard]] const QList<MaterialSwatch>& materialAccentSwatches();
// Black and white, each with its greys.
[[nodiscard]] const QList<MaterialSwatch>& blackWhiteSwatches();

// A pasted colour code: blanks around it, then "#" or "0x" (or nothing),
// then 6 base-16 digits (opaque RRGGBB) or 8 (AARRGGBB); none for anything else.
[[nodiscard]] std::optional<QColor> colorFromCode(const QString& text);
// "#RRGGBB" for an opaque colour, "#AARRGGBB" otherwise, in capitals.
[[nodiscard]] QString colorCodeText(const QColor& color);

class ColorPickerDialog final : public ModalOverlay {
  Q_OBJECT

 public:
  enum class Page { primary, accent, blackWhite, custom, wheel };

  ColorPickerDialog(QWidget* context, const QColor& start, ColorPickerOptions options = {});

  [[nodiscard]] QColor startColor() const { return start_; }
  // The colour in hand (opaque colours from the pages; the start colour keeps
  // its alpha until another is chosen).
  [[nodiscard]] QColor color() const { return color_; }
  void setColor(const QColor& color);
  // What the dialog gives: the selected colour after "Select", else the start.
  [[nodiscard]] QColor answer() const;

  [[nodiscard]] const QList<Page>& pages() const { return pages_; }
  [[nodiscard]] Page currentPage() const { return current_; }
  void showPage(Page page);
  // The page's widget, for tests and screenshots: swatch pages and the
  // wheel react to presses like the merchant's.
  [[nodiscard]] QWidget* pageWidget(Page page) const;
  [[nodiscard]] QPushButton* selectButton() const { return select_; }
  [[nodiscard]] QPushButton* cancelButton() const { return cancel_; }
  [[nodiscard]] QSlider* brightnessSlider() const { return brightness_; }
  // The custom page's sliders, in the order red, green, blue, opacity;
  // empty without that page.
  [[nodiscard]] const QList<QSlider*>& channelSliders() const { return channels_; }
  // Null without copy and paste.
  [[nodiscard]] QAbstractButton* copyButton() const { return copy_; }
  [[nodiscard]] QAbstractButton* pasteButton() const { return paste_; }
  // Puts the colour's code on the clipboard; takes the clipboard's code,
  // when it holds one.
  void copyCode();
  void pasteCode();

 signals:
  void colorChanged(const QColor& color);

 protected:
  void resizeEvent(QResizeEvent* event) override;

 private:
  void applyColorToViews();
  // As many page buttons to a row as the window leaves room for, three at most.
  void layPageButtons();

  QColor start_;
  QColor color_;
  QList<Page> pages_;
  Page current_ = Page::primary;
  QStackedWidget* stack_ = nullptr;
  QList<QAbstractButton*> pageButtons_;
  QGridLayout* pageBar_ = nullptr;
  int buttonsPerRow_ = 0;
  QList<QWidget*> pageWidgets_;
  QWidget* preview_ = nullptr;
  QLabel* hex_ = nullptr;
  QSlider* brightness_ = nullptr;
  QList<QSlider*> channels_;
  QAbstractButton* copy_ = nullptr;
  QAbstractButton* paste_ = nullptr;
  ClipboardService* clipboard_ = nullptr;
  QPushButton* select_ = nullptr;
  QPushButton* cancel_ = nullptr;
};

// Opens the picker over the overlay layer of `context`, the control the
// colour is chosen for, and waits for it. A colour selected other than the
// start is announced as the merchant's edit of `context` (markEdited).
QCoro::Task<QColor> pickColor(QWidget* context, QColor start, ColorPickerOptions options = {});

}  // namespace ravureda
