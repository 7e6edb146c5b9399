#include "quelva_ravureda/src/stores/views/product/product_body_editor/product_body_card.h"

#include "quelva_ravureda/i18n/bind_texts.h"
#include "quelva_ravureda/i18n/strings.h"
#include "quelva_ravureda/src/config/theme/current_theme.h"
#include "quelva_ravureda/src/stores/views/product/product_mardown_preview.h"
#include "quelva_ravureda/src/widgets/effects.h"
#include "quelva_ravureda/src/widgets/line_icon.h"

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
// button: where the icon and the wrapped text do not both fit there, the
// icon is left out, and where the text alone does not, it is set smaller.
class ProductBodyCardArea final : public QWidget {
 public:
  using QWidget::QWidget;
  QWidget* content = nullptr;
  QWidget* fade = nullptr;
  QWidget* button = nullptr;
  QWidget* empty = nullptr;
  QWidget* emptyIcon = nullptr;
  QLabel* emptyText = nullptr;

 protected:
  static constexpr int kInset = 16;

  void resizeEvent(QResizeEvent*) override {
    int roomBottom = height() - kInset;
    if (button) {
      const QSize size = button->sizeHint();
      button->setGeometry((width() - size.width()) / 2, height() - kInset - size.height(), size.width(), size.height());
      // The glow around the button may lie over the text, the button not.
      const int faceTop = button->y() + (button->layout() ? button->layout()->contentsMargins().top() : 0);
      roomBottom = faceTop - 8;
    }
    if (fade) fade->setGeometry(rect());
    if (content == nullptr) return;
    const int contentWidth = width() - 2 * kInset;
    if (content != empty) {
      content->setGeometry(kInset, kInset, contentWidth, std::max(content->sizeHint().height(), height() - 2 * kInset));
      return;
    }
    layOutEmptyState(contentWidth, roomBottom - kInset);
  }

 private:
  void layOutEmptyState(int contentWidth, int room) {
    auto needed = [this, contentWidth] {
      empty->layout()->invalidate();
      return empty->hasHeightForWidth() ? empty->heightForWidth(contentWidth) : empty->sizeHint().height();
    };
    const QFont base = empty->font();
    if (emptyText) emptyText->setFont(base);
    if (emptyIcon) emptyIcon->setVisible(true);
    int height = needed();
    if (height > room && emptyIcon) {
      emptyIcon->setVisible(false);
      height = needed();
    }
    if (emptyText) {
      QFont smaller = base;
      const double start = base.pointSizeF() > 0 ? base.pointSizeF() : base.pixelSize();
      for (double size = start - 1; height > room && size >= start * 0.7; size -= 1) {
        if (base.pointSizeF() > 0) {
          smaller.setPointSizeF(size);
        } else {
          smaller.setPixelSize(int(size));
        }
        emptyText->setFont(smaller);
        height = needed();
      }
    }
    const int top = kInset + std::max(0, (room - height) / 2);
    empty->setGeometry(kInset, top, contentWidth, height);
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
  emptyIcon->setAlignment(Qt::AlignCenter);
  auto* emptyText = new QLabel;
  emptyText->setObjectName(QStringLiteral("productBodyEmptyText"));
  emptyText->setAlignment(Qt::AlignCenter);
  emptyText->setWordWrap(true);
  emptyColumn->addWidget(emptyIcon);
  emptyColumn->addWidget(emptyText);
  empty_->setAttribute(Qt::WA_TransparentForMouseEvents);
  auto* fade = new ProductBodyCardFade(area);
  auto* ai = new QPushButton;
  ai->setObjectName(QStringLiteral("productBodyCreateAi"));
  auto* framed = new NiceContainer(ai, 2, area);
  area->content = preview_;
  area->empty = empty_;
  area->emptyIcon = emptyIcon;
  area->emptyText = emptyText;
  area->fade = fade;
  area->button = framed;
  column->addWidget(area);

  bindTheme(this, [icon, emptyIcon, emptyText, edit, ai, title] {
    const Theme& theme = currentTheme();
    icon->setPixmap(lineIcon(LineIcon::file, theme.colorScheme.primary, 20).pixmap(20, 20));
    emptyIcon->setPixmap(lineIcon(LineIcon::textFields, withOpacity(theme.colorScheme.primary, 50), 48).pixmap(48, 48));
    emptyText->setStyleSheet(QStringLiteral("color: %1;").arg(cssColor(theme.colorScheme.onSurfaceVariant)));
    edit->setIcon(lineIcon(LineIcon::edit, theme.colorScheme.primary, 16));
    edit->setStyleSheet(QStringLiteral("QPushButton { color: %1; border: none; padding: 4px 8px; }")
                            .arg(cssColor(theme.colorScheme.primary)));
    ai->setIcon(lineIcon(LineIcon::sparkle, theme.colorScheme.onPrimary, 16));
    ai->setStyleSheet(QStringLiteral("QPushButton { color: %1; background: %2; border: none; border-radius: 16px; "
                                     "padding: 7px 16px; }")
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
    QResizeEvent relayout(area->size(), area->size());
    QCoreApplication::sendEvent(area, &relayout);
  });
  connect(edit, &QPushButton::clicked, this, &ProductBodyCard::editRequested);
  connect(ai, &QPushButton::clicked, this, &ProductBodyCard::aiRequested);
  setBody(std::nullopt);
}

void ProductBodyCard::setBody(const std::optional<QString>& body) {
  const bool hasBody = body && !body->isEmpty();
  preview_->setMarkdown(hasBody ? *body : QString());
  preview_->setVisible(hasBody);
  empty_->setVisible(!hasBody);
  auto* area = static_cast<ProductBodyCardArea*>(area_);
  area->content = hasBody ? static_cast<QWidget*>(preview_) : empty_;
  QResizeEvent relayout(area->size(), area->size());
  QCoreApplication::sendEvent(area, &relayout);
}

void ProductBodyCard::mousePressEvent(QMouseEvent* event) { event->accept(); }

void ProductBodyCard::mouseReleaseEvent(QMouseEvent* event) {
  if (event->button() == Qt::LeftButton && rect().contains(event->position().toPoint())) emit editRequested();
  QFrame::mouseReleaseEvent(event);
}

}  // namespace ravureda

#include "moc_product_body_card.cpp"
