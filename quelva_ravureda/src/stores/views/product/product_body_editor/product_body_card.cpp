/*
 * Builds a clickable card that previews a product's body text, or invites the user to write one
 * when there is none. setBody picks which of two overlapping widgets is shown and makes it the
 * area's content; the area then places that widget, the fade and the AI button by hand in its
 * resizeEvent. Because the area has a fixed height, changes of body, text or theme send it a
 * resize event of unchanged size to run that placement again. The card edits nothing itself:
 * clicks leave it as editRequested or aiRequested.
 */
#include "quelva_ravureda/src/stores/views/product/product_body_editor/product_body_card.h"

#include "quelva_ravureda/i18n/bind_texts.h"
#include "quelva_ravureda/i18n/strings.h"
#include "quelva_ravureda/i18n/strings_app_general.h"
#include "quelva_ravureda/i18n/strings_merchant_store_products_create_view.h"
#include "quelva_ravureda/src/config/theme/current_theme.h"
#include "quelva_ravureda/src/stores/views/product/product_markdown_preview.h"
#include "quelva_ravureda/src/widgets/effects.h"
#include "quelva_ravureda/src/widgets/line_icon.h"

#include <QBoxLayout>
#include <QFontInfo>
#include <QHBoxLayout>
#include <QLabel>
#include <QLinearGradient>
#include <QMouseEvent>
#include <QPainter>
#include <QPushButton>
#include <QVBoxLayout>

namespace ravureda {
namespace {

const Translations& productBodyCardTexts() { return LocaleSettings::instance().currentTranslations(); }

constexpr int kProductBodyPreviewHeight = 200;

// The fade over the preview, from nothing at the top to the card's surface.
class ProductBodyCardFade final : public QWidget {
 public:
  // Mouse events pass through to what lies beneath, so a click on the faded text still counts as a
  // click on the card.
  explicit ProductBodyCardFade(QWidget* parent) : QWidget(parent) { setAttribute(Qt::WA_TransparentForMouseEvents); }

 protected:
  void paintEvent(QPaintEvent*) override {
    QPainter painter(this);
    QLinearGradient fade(0, 0, 0, height());
    const QColor surface = currentTheme().colorScheme.surfaceContainerLow;
    fade.setColorAt(0, withAlpha(surface, 0));
    fade.setColorAt(1, surface);
    painter.fillRect(rect(), fade);
  }
};

// Lays out the three layers of the preview area. The preview runs under the
// button and fades out. The empty state is centred in the room above the
// button and never runs under it: where the icon, its gap and the wrapped
// text do not fit in the insets of 16, the gaps and the top inset narrow,
// then the text is set smaller, and only where even that does not fit is
// the icon left out.
class ProductBodyCardArea final : public QWidget {
 public:
  using QWidget::QWidget;
  // Either the preview or the empty state, switched by setBody. While it is null, resizeEvent
  // places only the button and the fade.
  QWidget* content = nullptr;
  QWidget* fade = nullptr;
  QWidget* button = nullptr;
  QWidget* empty = nullptr;
  QWidget* emptyIcon = nullptr;
  QLabel* emptyText = nullptr;

 protected:
  static constexpr int kInset = 16;

  void resizeEvent(QResizeEvent*) override {
    // The top of the button's face (its glow may lie over the text, the
    // button not).
    int faceTop = height() - kInset;
    // The button takes its size hint, centred and resting on the bottom inset. With an area 200
    // high, a hint 36 high and a top margin of 2, its y is 200 - 16 - 36 = 148 and faceTop becomes
    // 150.
    if (button) {
      const QSize size = button->sizeHint();
      button->setGeometry((width() - size.width()) / 2, height() - kInset - size.height(), size.width(), size.height());
      faceTop = button->y() + (button->layout() ? button->layout()->contentsMargins().top() : 0);
    }
    if (fade) fade->setGeometry(rect());
    if (content == nullptr) return;
    const int contentWidth = width() - 2 * kInset;
    if (content != empty) {
      // A short body still fills the area between the insets (200 - 32 = 168). A longer one keeps
      // its full height and is cut off at the area's bottom edge, under the fade.
      content->setGeometry(kInset, kInset, contentWidth, std::max(content->sizeHint().height(), height() - 2 * kInset));
      return;
    }
    layOutEmptyState(contentWidth, faceTop);
  }

 private:
  // Tries each fit on the real widgets and measures the result, so the widgets keep the settings
  // of the last fit tried. It needs empty, emptyIcon and emptyText to be set.
  void layOutEmptyState(int contentWidth, int faceTop) {
    // The cast holds because the card's constructor gives the empty state a QVBoxLayout; another
    // kind of layout there would break it.
    auto* column = static_cast<QBoxLayout*>(empty->layout());
    auto needed = [this, column, contentWidth] {
      // The layout caches its measurements, so they are dropped before each try. The wrapped label
      // makes the height depend on the width, hence heightForWidth where it is available.
      column->invalidate();
      return empty->hasHeightForWidth() ? empty->heightForWidth(contentWidth) : empty->sizeHint().height();
    };
    // The ways to lay it out, roomiest first: the top inset, the gap under
    // the icon, the gap above the button, the text's share of its size.
    struct Fit {
      int top;
      int iconGap;
      int buttonGap;
      double text;
      bool icon;
    };
    // Order matters, since the first fit that is small enough wins. The seventh entry goes back to
    // roomy spacing and full-size text, because leaving out the icon frees space. The last entry
    // is used even if it is still too tall.
    static constexpr Fit kFits[] = {{kInset, 16, 8, 1.0, true}, {kInset, 8, 6, 1.0, true}, {8, 8, 4, 1.0, true},
                                    {4, 4, 4, 1.0, true},       {4, 4, 4, 0.85, true},  {4, 4, 4, 0.7, true},
                                    {kInset, 16, 8, 1.0, false}, {4, 4, 4, 0.7, false}};
    const QString colour = emptyText->property("emptyColour").toString();
    // Read from the container, not from the label, whose own sheet is rewritten below; otherwise
    // each relayout would shrink text that was already shrunk. From a base of 14, the share 0.85
    // gives 11 pixels and 0.7 gives 9, and the result never goes below 8.
    const int basePixels = QFontInfo(empty->font()).pixelSize();
    int height = 0;
    int top = kInset;
    int room = 0;
    for (const Fit& fit : kFits) {
      emptyIcon->setVisible(fit.icon);
      column->setSpacing(fit.iconGap);
      // Set through the label's own sheet: the application's style sheet
      // would override a font set in code.
      emptyText->setStyleSheet(QStringLiteral("color: %1; font-size: %2px;")
                                   .arg(colour)
                                   .arg(std::max(8, int(basePixels * fit.text))));
      height = needed();
      top = fit.top;
      // With faceTop at 150, the first fit leaves 150 - 8 - 16 = 126 and the fourth 150 - 4 - 4 =
      // 142.
      room = faceTop - fit.buttonGap - fit.top;
      if (height <= room) break;
    }
    // Centres the block in the room: 100 high in a room of 126 from top 16, it starts at 16 + 13 =
    // 29. If it is too tall, the offset stays at 0, so the excess runs downwards and the top inset
    // is kept.
    empty->setGeometry(kInset, top + std::max(0, (room - height) / 2), contentWidth, height);
  }
};

}  // namespace

ProductBodyCard::ProductBodyCard(QWidget* parent) : QFrame(parent) {
  setObjectName(QStringLiteral("productBodyCard"));
  setAttribute(Qt::WA_StyledBackground);
  setCursor(Qt::PointingHandCursor);
  bindTheme(this, [this] {
    const Theme& theme = currentTheme();
    setStyleSheet(QStringLiteral("#productBodyCard { background: %1; border: 1px solid %2; border-radius: 14px; }")
                      .arg(cssColor(theme.colorScheme.surfaceContainerLow), cssColor(theme.colorScheme.outlineVariant)));
  });
  auto* column = new QVBoxLayout(this);
  // Keeps the children off the one pixel border that the style sheet draws.
  column->setContentsMargins(1, 1, 1, 1);
  column->setSpacing(0);

  auto* header = new QWidget;
  auto* row = new QHBoxLayout(header);
  row->setContentsMargins(12, 10, 8, 0);
  row->setSpacing(8);
  auto* icon = new QLabel;
  auto* title = new QLabel;
  title->setObjectName(QStringLiteral("productBodyTitle"));
  auto* edit = new QPushButton;
  edit->setObjectName(QStringLiteral("productBodyEdit"));
  edit->setFlat(true);
  row->addWidget(icon);
  row->addWidget(title, 1);
  row->addWidget(edit);
  column->addWidget(header);

  auto* area = new ProductBodyCardArea;
  // setBody casts this pointer back to ProductBodyCardArea, so it must not point to any other
  // type.
  area_ = area;
  area->setObjectName(QStringLiteral("productBodyPreviewArea"));
  area->setFixedHeight(kProductBodyPreviewHeight);
  preview_ = new ProductMarkdownPreview({}, area);
  preview_->setAttribute(Qt::WA_TransparentForMouseEvents);
  empty_ = new QWidget(area);
  empty_->setObjectName(QStringLiteral("productBodyEmpty"));
  auto* emptyColumn = new QVBoxLayout(empty_);
  emptyColumn->setContentsMargins(0, 0, 0, 0);
  emptyColumn->setSpacing(16);
  auto* emptyIcon = new QLabel;
  emptyIcon->setObjectName(QStringLiteral("productBodyEmptyIcon"));
  emptyIcon->setAlignment(Qt::AlignCenter);
  auto* emptyText = new QLabel;
  emptyText->setObjectName(QStringLiteral("productBodyEmptyText"));
  emptyText->setAlignment(Qt::AlignCenter);
  emptyText->setWordWrap(true);
  emptyColumn->addWidget(emptyIcon);
  emptyColumn->addWidget(emptyText);
  empty_->setAttribute(Qt::WA_TransparentForMouseEvents);
  // Siblings stack in the order they are created: the fade comes after the preview to cover it,
  // and the button after the fade to stay clear of it.
  auto* fade = new ProductBodyCardFade(area);
  auto* ai = new QPushButton;
  ai->setObjectName(QStringLiteral("productBodyCreateAi"));
  auto* framed = new NiceContainer(ai, 2, area);
  // These pointers are set before the theme and text bindings below, whose callbacks send resize
  // events that read them.
  area->content = preview_;
  area->empty = empty_;
  area->emptyIcon = emptyIcon;
  area->emptyText = emptyText;
  area->fade = fade;
  area->button = framed;
  column->addWidget(area);

  bindTheme(this, [icon, emptyIcon, emptyText, edit, ai, title, area] {
    const Theme& theme = currentTheme();
    icon->setPixmap(lineIcon(LineIcon::file, theme.colorScheme.primary, 20).pixmap(20, 20));
    emptyIcon->setPixmap(lineIcon(LineIcon::textFields, withOpacity(theme.colorScheme.primary, 50), 48).pixmap(48, 48));
    // Stored as a property because the layout pass writes the label's whole style sheet, colour
    // and size together; a colour set directly on the label would be lost there.
    emptyText->setProperty("emptyColour", cssColor(theme.colorScheme.onSurfaceVariant));
    // Runs the layout pass at once, which puts the new colour into the sheet. While a body is
    // shown that pass skips the empty state, and the colour is picked up when setBody next
    // switches to it.
    QResizeEvent recolour(area->size(), area->size());
    QCoreApplication::sendEvent(area, &recolour);
    edit->setIcon(lineIcon(LineIcon::edit, theme.colorScheme.primary, 16));
    edit->setStyleSheet(QStringLiteral("QPushButton { color: %1; border: none; padding: 4px 8px; }")
                            .arg(cssColor(theme.colorScheme.primary)));
    ai->setIcon(lineIcon(LineIcon::sparkle, theme.colorScheme.onPrimary, 16));
    ai->setStyleSheet(QStringLiteral("QPushButton { color: %1; background: %2; border: none; border-radius: 16px; "
                                     "padding: 5px 14px; }")
                          .arg(cssColor(theme.colorScheme.onPrimary), cssColor(theme.colorScheme.primary)));
    QFont font = title->font();
    font.setPixelSize(15);
    font.setWeight(QFont::DemiBold);
    title->setFont(font);
  });
  bindTexts(this, [title, edit, ai, emptyText, area] {
    const auto& body = productBodyCardTexts().merchantStoreProductsCreateView().productBody();
    title->setText(body.detailedInformation());
    edit->setText(productBodyCardTexts().app().general().edit());
    ai->setText(body.createAi());
    emptyText->setText(body.noContentYetClick());
    area->updateGeometry();
    // A translation can wrap to a different number of lines, so the fit has to be chosen again
    // although the area's size has not changed.
    QResizeEvent relayout(area->size(), area->size());
    QCoreApplication::sendEvent(area, &relayout);
  });
  // The buttons consume their own mouse events, so pressing one does not also trigger the card's
  // release handler.
  connect(edit, &QPushButton::clicked, this, &ProductBodyCard::editRequested);
  connect(ai, &QPushButton::clicked, this, &ProductBodyCard::aiRequested);
  // Starts in the empty state, which also replaces the preview as the area's content.
  setBody(std::nullopt);
}

// No body and an empty string are treated alike; text made only of spaces counts as a body. The
// content pointer has to change before the resize event is sent, or the area would place the
// widget that was just hidden.
void ProductBodyCard::setBody(const std::optional<QString>& body) {
  const bool hasBody = body && !body->isEmpty();
  // The preview is cleared as well as hidden, so it holds no text from an earlier body.
  preview_->setMarkdown(hasBody ? *body : QString());
  preview_->setVisible(hasBody);
  empty_->setVisible(!hasBody);
  auto* area = static_cast<ProductBodyCardArea*>(area_);
  area->content = hasBody ? static_cast<QWidget*>(preview_) : empty_;
  QResizeEvent relayout(area->size(), area->size());
  QCoreApplication::sendEvent(area, &relayout);
}

// The base class would ignore the press and let it travel on to the parent widgets; accepting it
// keeps the click with the card.
void ProductBodyCard::mousePressEvent(QMouseEvent* event) { event->accept(); }

void ProductBodyCard::mouseReleaseEvent(QMouseEvent* event) {
  // Acts on release, so dragging off the card before letting go cancels the click. Other mouse
  // buttons request nothing.
  if (event->button() == Qt::LeftButton && rect().contains(event->position().toPoint())) emit editRequested();
  QFrame::mouseReleaseEvent(event);
}

}  // namespace ravureda

#include "moc_product_body_card.cpp"
