#include "quelva_ravureda/src/stores/views/product/product_markdown_preview.h"

#include "quelva_ravureda/src/config/theme/current_theme.h"
#include "quelva_ravureda/src/core/ui_scale.h"
#include "quelva_ravureda/src/widgets/data_text.h"

#include <QEvent>
#include <QHBoxLayout>
#include <QLabel>
#include <QPainter>
#include <QVBoxLayout>

#include <optional>

namespace ravureda {
namespace {

// The rule between sections, in the theme's outline-variant colour.
class ProductPreviewDivider final : public QWidget {
 public:
  explicit ProductPreviewDivider(QWidget* parent) : QWidget(parent) {
    setObjectName(QStringLiteral("productPreviewDivider"));
    setFixedHeight(1);
    setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Fixed);
  }

 protected:
  void paintEvent(QPaintEvent*) override {
    QPainter painter(this);
    painter.fillRect(rect(), currentTheme().colorScheme.outlineVariant);
  }
};

QLabel* productPreviewLabel(const QString& text, const TextStyle& style, std::optional<int> weight, QWidget* parent) {
  auto* label = new QLabel(parent);
  label->setTextFormat(Qt::PlainText);
  label->setWordWrap(true);
  label->setText(isolatedText(text));
  // Room for the glyphs that reach past their advance (Arabic initials).
  label->setContentsMargins(UiScale::instance().px(2), 0, UiScale::instance().px(2), 0);
  label->setAlignment(Qt::AlignTop);
  placeDataTextAtStart(*label);
  TextStyle styled = style;
  if (weight) styled.weight = *weight;
  label->setFont(UiScale::instance().font(styled));
  return label;
}

}  // namespace

ProductMarkdownPreview::ProductMarkdownPreview(const QString& markdown, QWidget* parent)
    : QWidget(parent), markdown_(markdown) {
  auto* layout = new QVBoxLayout(this);
  layout->setContentsMargins(0, 0, 0, 0);
  layout->setSpacing(0);
  layout->setAlignment(Qt::AlignTop);
  // Fonts and lengths follow the theme and the zoom: the lines are made anew.
  bindTheme(this, [this] { rebuild(); });
  UiScale::instance().bind(this, [this] { rebuild(); });
}

void ProductMarkdownPreview::setMarkdown(const QString& markdown) {
  if (markdown == markdown_) return;
  markdown_ = markdown;
  rebuild();
}

void ProductMarkdownPreview::changeEvent(QEvent* event) {
  QWidget::changeEvent(event);
  // The lines sit at the reading side, which a change of language moves.
  if (event->type() == QEvent::LayoutDirectionChange) rebuild();
}

void ProductMarkdownPreview::rebuild() {
  auto* column = static_cast<QVBoxLayout*>(layout());
  while (QLayoutItem* item = column->takeAt(0)) {
    delete item->widget();
    delete item->layout();
    delete item;
  }
  const UiScale& scale = UiScale::instance();
  const TextTheme& type = currentTheme().textTheme;
  auto add = [&](QWidget* widget, double above, double below) {
    if (above > 0) column->addSpacing(scale.px(above));
    column->addWidget(widget);
    if (below > 0) column->addSpacing(scale.px(below));
  };
  const QStringList lines = markdown_.split(u'\n');
  for (const QString& line : lines) {
    const QString trimmed = line.trimmed();
    QWidget* view = nullptr;
    if (trimmed.isEmpty()) {
      view = new QWidget(this);
      view->setObjectName(QStringLiteral("productPreviewGap"));
      view->setFixedHeight(scale.px(8));
      add(view, 0, 0);
    } else if (line.startsWith(QStringLiteral("# "))) {
      view = productPreviewLabel(line.mid(2), type.headlineMedium, 700, this);
      view->setObjectName(QStringLiteral("productPreviewHeading1"));
      add(view, 4, 8);
    } else if (line.startsWith(QStringLiteral("## "))) {
      view = productPreviewLabel(line.mid(3), type.headlineSmall, 700, this);
      view->setObjectName(QStringLiteral("productPreviewHeading2"));
      add(view, 4, 8);
    } else if (line.startsWith(QStringLiteral("### "))) {
      view = productPreviewLabel(line.mid(4), type.titleMedium, 700, this);
      view->setObjectName(QStringLiteral("productPreviewHeading3"));
      add(view, 4, 6);
    } else if (line.startsWith(QStringLiteral("- ")) || line.startsWith(QStringLiteral("* "))) {
      view = new QWidget(this);
      view->setObjectName(QStringLiteral("productPreviewBullet"));
      auto* row = new QHBoxLayout(view);
      // Margins are absolute sides: the indent goes at the reading side.
      const int indent = scale.px(16);
      if (layoutDirection() == Qt::RightToLeft) row->setContentsMargins(0, 0, indent, 0);
      else row->setContentsMargins(indent, 0, 0, 0);
      row->setSpacing(0);
      QLabel* bullet = productPreviewLabel(QStringLiteral("\u2022 "), type.bodyMedium, std::nullopt, view);
      bullet->setObjectName(QStringLiteral("productPreviewBulletMark"));
      bullet->setText(QStringLiteral("\u2022 "));
      bullet->setWordWrap(false);
      bullet->setSizePolicy(QSizePolicy::Fixed, QSizePolicy::Preferred);
      QLabel* rest = productPreviewLabel(line.mid(2), type.bodyMedium, std::nullopt, view);
      rest->setObjectName(QStringLiteral("productPreviewBulletText"));
      row->addWidget(bullet, 0, Qt::AlignTop);
      row->addWidget(rest, 1);
      add(view, 0, 4);
    } else if (trimmed == QStringLiteral("---")) {
      add(new ProductPreviewDivider(this), 8, 8);
    } else {
      view = productPreviewLabel(line, type.bodyMedium, std::nullopt, this);
      view->setObjectName(QStringLiteral("productPreviewLine"));
      add(view, 0, 6);
    }
  }
}

}  // namespace ravureda

#include "moc_product_markdown_preview.cpp"
