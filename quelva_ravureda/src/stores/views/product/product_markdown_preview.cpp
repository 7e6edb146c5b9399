/*
 * Draws the Markdown text as a column of plain widgets, made in two passes. The first sorts the
 * source lines into a list of kinds, because an underline changes lines already read; the second
 * turns each entry of that list into a label, a bullet row, a rule or an empty gap. rebuild()
 * holds both passes and starts by clearing the column, so a new text, theme, zoom or reading
 * direction goes the same way and no widget is updated in place.
 */
#include "quelva_ravureda/src/stores/views/product/product_markdown_preview.h"

#include "quelva_ravureda/src/config/theme/current_theme.h"
#include "quelva_ravureda/src/stores/views/product/body_document.h"
#include "quelva_ravureda/src/core/ui_scale.h"
#include "quelva_ravureda/src/widgets/data_text.h"

#include <QEvent>
#include <QHBoxLayout>
#include <QLabel>
#include <QPainter>
#include <QRegularExpression>
#include <QVBoxLayout>

#include <cstdint>
#include <optional>
#include <vector>

namespace ravureda {
namespace {

// The rule between sections, in the theme's outline-variant colour.
class ProductPreviewDivider final : public QWidget {
 public:
  explicit ProductPreviewDivider(QWidget* parent) : QWidget(parent) {
    setObjectName(QStringLiteral("productPreviewDivider"));
    // A layout offers the rule no height of its own to use, since a bare QWidget has no size hint;
    // the fixed height keeps it one pixel thick at any zoom.
    setFixedHeight(1);
    setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Fixed);
  }

 protected:
  void paintEvent(QPaintEvent*) override {
    QPainter painter(this);
    painter.fillRect(rect(), currentTheme().colorScheme.outlineVariant);
  }
};

// Without a weight the label keeps the one in `style`. The style is copied before the weight goes
// in, because the one passed belongs to the theme's text set.
QLabel* productPreviewLabel(const QString& text, const TextStyle& style, std::optional<int> weight, QWidget* parent) {
  auto* label = new QLabel(parent);
  // QLabel would otherwise guess the format, and a body line holding HTML tags could be drawn as
  // rich text.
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
  // rebuild() casts layout() to this column, so the layout has to be in place before the bindings
  // below can call it.
  auto* layout = new QVBoxLayout(this);
  layout->setContentsMargins(0, 0, 0, 0);
  layout->setSpacing(0);
  layout->setAlignment(Qt::AlignTop);
  // Fonts and lengths follow the theme and the zoom: the lines are made anew.
  bindTheme(this, [this] { rebuild(); });
  UiScale::instance().bind(this, [this] { rebuild(); });
}

void ProductMarkdownPreview::setMarkdown(const QString& markdown) {
  // The same text keeps its widgets.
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
  // takeAt() only detaches the item. Its widget is still a child of the preview and would stay on
  // screen under the new lines, so it is deleted too. A spacing item has no widget, and deleting
  // null does nothing.
  while (QLayoutItem* item = column->takeAt(0)) {
    delete item->widget();
    delete item->layout();
    delete item;
  }
  const UiScale& scale = UiScale::instance();
  const TextTheme& type = currentTheme().textTheme;
  // The column's own spacing is 0, so the distance between two lines is the first one's `below`
  // plus the next one's `above`: a level 1 heading followed by a rule stands 8 + 8 = 16 apart,
  // before the zoom.
  auto add = [&](QWidget* widget, double above, double below) {
    if (above > 0) column->addSpacing(scale.px(above));
    column->addWidget(widget);
    if (below > 0) column->addSpacing(scale.px(below));
  };
  // The lines as they show, by kind; a run of plain lines underlined with
  // "=" or "-" is a heading of level 1 or 2, as the storefront reads it.
  enum class Kind : std::uint8_t { Gap, Heading1, Heading2, Heading3, Bullet, Divider, Line };
  struct Shown {
    Kind kind;
    QString text;
  };
  std::vector<Shown> shown;
  // Folds the plain lines at the end of the list into one heading. The lines "A", "B", "===" leave
  // a single level 1 heading "A\nB". When the last entry is not a plain line it gives false and
  // changes nothing, so the caller goes on to its next test.
  auto underline = [&shown](Kind heading) {
    if (shown.empty() || shown.back().kind != Kind::Line) return false;
    QStringList run;
    while (!shown.empty() && shown.back().kind == Kind::Line) {
      // The run is read from its end, so prepending restores the order of the source.
      run.prepend(shown.back().text);
      shown.pop_back();
    }
    shown.push_back({heading, run.join(u'\n')});
    return true;
  };
  // At most three spaces may stand before the marks; with four, the line is no underline.
  static const QRegularExpression kEquals(QStringLiteral("^ {0,3}=+[ \t]*$"));
  static const QRegularExpression kHyphens(QStringLiteral("^ {0,3}-+[ \t]*$"));
  for (const QString& line : markdown_.split(u'\n')) {
    const QString trimmed = line.trimmed();
    // A gap also ends a run: "Text", "", "---" gives a line, a gap and a rule, while "Text", "---"
    // gives a level 2 heading. That is why the underline tests come before those for bullets and
    // rules; their branches are empty because underline() has already done the work.
    if (trimmed.isEmpty()) {
      shown.push_back({Kind::Gap, {}});
    } else if (kEquals.match(line).hasMatch() && underline(Kind::Heading1)) {
    } else if (kHyphens.match(line).hasMatch() && underline(Kind::Heading2)) {
    } else if (line.startsWith(QStringLiteral("# "))) {
      // The prefix is sought in the untrimmed line and needs its space, so "#Title", " # Title"
      // and "#### Title" all stay plain lines.
      shown.push_back({Kind::Heading1, bodyMarkdownLineShown(line.mid(2))});
    } else if (line.startsWith(QStringLiteral("## "))) {
      shown.push_back({Kind::Heading2, bodyMarkdownLineShown(line.mid(3))});
    } else if (line.startsWith(QStringLiteral("### "))) {
      shown.push_back({Kind::Heading3, bodyMarkdownLineShown(line.mid(4))});
    } else if (line.startsWith(QStringLiteral("- ")) || line.startsWith(QStringLiteral("* "))) {
      shown.push_back({Kind::Bullet, bodyMarkdownLineShown(line.mid(2))});
    } else if (trimmed == QStringLiteral("---")) {
      // Reached when no plain line stands above. Exactly three hyphens count here, so "----" after
      // a gap is shown as text.
      shown.push_back({Kind::Divider, {}});
    } else {
      shown.push_back({Kind::Line, bodyMarkdownLineShown(line)});
    }
  }
  for (const Shown& line : shown) {
    QWidget* view = nullptr;
    switch (line.kind) {
      case Kind::Gap:
        view = new QWidget(this);
        view->setObjectName(QStringLiteral("productPreviewGap"));
        view->setFixedHeight(scale.px(8));
        add(view, 0, 0);
        break;
      case Kind::Heading1:
      case Kind::Heading2:
      case Kind::Heading3: {
        const int level = line.kind == Kind::Heading1 ? 1 : line.kind == Kind::Heading2 ? 2 : 3;
        // The weight of 700 passed below replaces the one in each of these styles.
        const TextStyle& style = level == 1 ? type.headlineMedium : level == 2 ? type.headlineSmall : type.titleMedium;
        view = productPreviewLabel(line.text, style, 700, this);
        view->setObjectName(QStringLiteral("productPreviewHeading%1").arg(level));
        add(view, 4, level == 3 ? 6 : 8);
        break;
      }
      case Kind::Bullet: {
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
        // Puts back the bare mark in place of the text from isolatedText(). Its trailing space is
        // the gap before the bullet's text, as the row has no spacing.
        bullet->setText(QStringLiteral("\u2022 "));
        bullet->setWordWrap(false);
        bullet->setSizePolicy(QSizePolicy::Fixed, QSizePolicy::Preferred);
        QLabel* rest = productPreviewLabel(line.text, type.bodyMedium, std::nullopt, view);
        rest->setObjectName(QStringLiteral("productPreviewBulletText"));
        row->addWidget(bullet, 0, Qt::AlignTop);
        // The text takes all the width the mark leaves, so its wrapped lines start under its first
        // word and not under the mark.
        row->addWidget(rest, 1);
        add(view, 0, 4);
        break;
      }
      case Kind::Divider: add(new ProductPreviewDivider(this), 8, 8); break;
      case Kind::Line:
        view = productPreviewLabel(line.text, type.bodyMedium, std::nullopt, this);
        view->setObjectName(QStringLiteral("productPreviewLine"));
        add(view, 0, 6);
        break;
    }
  }
}

}  // namespace ravureda

#include "moc_product_markdown_preview.cpp"
