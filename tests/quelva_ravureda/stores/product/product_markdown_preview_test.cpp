// The body preview: one view per line by its first characters, text from the
// body shown as plain text, markers included.

#include "quelva_ravureda/src/stores/views/product/product_markdown_preview.h"

#include "quelva_ravureda/src/config/theme/app_theme.h"
#include "quelva_ravureda/src/config/theme/theme_controller.h"
#include "quelva_ravureda/src/core/ui_scale.h"
#include "tests/quelva_ravureda/application_reset.h"
#include "tests/support/global_state_guard.h"
#include "tests/support/screenshots.h"

#include <gtest/gtest.h>

#include <QApplication>
#include <QLabel>

namespace ravureda {
namespace {

// The views of the preview top to bottom, by object name.
QStringList bodyPreviewKinds(const ProductMarkdownPreview& preview) {
  // children() lists direct children only, so a bullet's mark and text, which sit deeper, add no
  // entries of their own: the item counts once, as "Bullet".
  QList<QWidget*> views;
  for (QObject* child : preview.children()) {
    auto* widget = qobject_cast<QWidget*>(child);
    if (widget != nullptr && widget->objectName().startsWith(QStringLiteral("productPreview"))) views.append(widget);
  }
  // children() says nothing about position, so y decides the order. This needs a finished layout:
  // before it the views could share one y and come out in any order.
  std::sort(views.begin(), views.end(), [](QWidget* a, QWidget* b) { return a->y() < b->y(); });
  QStringList kinds;
  // The prefix "productPreview" is 14 characters long, so "productPreviewHeading1" becomes
  // "Heading1". Renaming the prefix means changing this number too.
  for (QWidget* view : views) kinds.append(view->objectName().mid(14));
  return kinds;
}

TEST(ProductMarkdownPreview, ShowsEachLineByItsRule) {
  ProductMarkdownPreview preview(QStringLiteral("# Title\n\n- item\n---\nplain **bold** <b>x</b>"));
  // Resizing and showing make the layout place the views, which the sort by y in bodyPreviewKinds
  // relies on.
  preview.resize(360, 400);
  preview.show();
  // The empty line after the title is the "Gap", and "---" right below a list item is a divider,
  // not part of the item.
  EXPECT_EQ(bodyPreviewKinds(preview), (QStringList{"Heading1", "Gap", "Bullet", "Divider", "Line"}));

  auto* title = preview.findChild<QLabel*>(QStringLiteral("productPreviewHeading1"));
  ASSERT_NE(title, nullptr);
  EXPECT_TRUE(title->text().contains(QStringLiteral("Title")));
  EXPECT_FALSE(title->text().contains(u'#'));
  EXPECT_EQ(title->font().weight(), QFont::Bold);
  EXPECT_EQ(preview.findChild<QWidget*>(QStringLiteral("productPreviewGap"))->height(), 8);
  EXPECT_EQ(preview.findChild<QLabel*>(QStringLiteral("productPreviewBulletMark"))->text(), QStringLiteral("\u2022 "));
  EXPECT_TRUE(preview.findChild<QLabel*>(QStringLiteral("productPreviewBulletText"))->text().contains("item"));
  EXPECT_EQ(preview.findChild<QWidget*>(QStringLiteral("productPreviewDivider"))->height(), 1);
  auto* line = preview.findChild<QLabel*>(QStringLiteral("productPreviewLine"));
  // With QLabel's default format, Qt::AutoText, the <b> tag could be taken as rich text and vanish
  // from the label.
  EXPECT_EQ(line->textFormat(), Qt::PlainText);
  EXPECT_TRUE(line->text().contains(QStringLiteral("plain **bold** <b>x</b>")));

  // Deeper headings and numbered items are plain lines; the text changes the views.
  preview.setMarkdown(QStringLiteral("## a\n### b\n#### c\n1. d\n* e\n  ---  "));
  // No "Gap" here, as the body has no empty line. The spaces around "---" do not stop it from
  // being a divider, and "* " opens a bullet just as "- " does.
  EXPECT_EQ(bodyPreviewKinds(preview), (QStringList{"Heading2", "Heading3", "Line", "Line", "Bullet", "Divider"}));
}

// Line breaks show as the body's model reads them: a hard break's backslash
// or spaces never show, a break written as a reference shows as one, and a
// heading that holds lines (underlined) is one heading.
TEST(ProductMarkdownPreview, ShowsLineBreaksAsTheyRead) {
  // In the C++ literal, \\\n is one backslash and a line break, so a hard break, while \\\\\n
  // leaves two backslashes in the body: an escaped backslash, which the heading's text below keeps
  // as written.
  ProductMarkdownPreview preview(
      QStringLiteral("Ligne 1\\\nLigne 2  \nprix 100 \\\\\nTitre\\\nsuite\n===\n### a&#8232;b\n- x\\\n---"));
  preview.resize(360, 600);
  preview.show();
  // The five lines above "===" give a single Heading1 and no "Line" views.
  EXPECT_EQ(bodyPreviewKinds(preview), (QStringList{"Heading1", "Heading3", "Bullet", "Divider"}));
  QStringList texts;
  // The order of these names fixes the indexes used below: 0 is the underlined heading, 1 the
  // "###" heading, 2 the bullet.
  for (const char* name : {"productPreviewHeading1", "productPreviewHeading3", "productPreviewBulletText"})
    texts.append(preview.findChild<QLabel*>(QLatin1String(name))->text());
  // The plain lines above the underline are the heading's.
  EXPECT_TRUE(texts[0].contains(QStringLiteral("Ligne 1\nLigne 2\nprix 100 \\\\\nTitre\nsuite"))) << texts[0].toStdString();
  // Reference 8232 is U+2028, the Unicode line separator; the label must hold an ordinary newline
  // in its place.
  EXPECT_TRUE(texts[1].contains(QStringLiteral("a\nb"))) << texts[1].toStdString();
  EXPECT_TRUE(texts[2].contains(u'x') && !texts[2].contains(u'\\')) << texts[2].toStdString();

  preview.setMarkdown(QStringLiteral("Ligne 1\\\nLigne 2  \n\nfin"));
  QStringList lines;
  // The body before this one made no "Line" views, so a label left over from it cannot raise the
  // count of three: "Ligne 1", "Ligne 2" and "fin".
  for (auto* label : preview.findChildren<QLabel*>(QStringLiteral("productPreviewLine"))) lines.append(label->text());
  ASSERT_EQ(lines.size(), 3);
  EXPECT_FALSE(lines.join(u'|').contains(u'\\'));
  EXPECT_FALSE(lines[1].endsWith(u' '));
}

TEST(ProductMarkdownPreview, ScreenshotsOfASampleBody) {
  // Declared first, so it is destroyed last, after the controller and the scale the controller was
  // built with.
  const test_support::KeptGlobalStates kept;
  UiScale scale;
  ThemeController controller{scale};
  controller.apply(getTheme(Brightness::light, QColor::fromRgba(0xFF18AC18)));
  const QList<std::pair<const char*, QString>> bodies{
      {"ar", QStringLiteral("# قفطان تقليدي\n\nقماش حريري مطرز يدويا.\n- مقاسات من S إلى XL\n- توصيل إلى 58 ولاية\n---\n"
                            "## العناية\nغسل يدوي **بماء بارد**")},
      {"en", QStringLiteral("# Traditional caftan\n\nHand-embroidered silk fabric.\n- Sizes S to XL\n- Delivery to 58 "
                            "wilayas\n---\n## Care\nHand wash **in cold water**")},
  };
  for (const auto& [language, body] : bodies) {
    ProductMarkdownPreview preview(body);
    preview.setLayoutDirection(QString::fromLatin1(language) == u"ar" ? Qt::RightToLeft : Qt::LeftToRight);
    preview.setAutoFillBackground(true);
    preview.resize(360, preview.sizeHint().height());
    preview.show();
    // Pending layout work has to run before positions are read and the picture is taken.
    QApplication::processEvents();
    const auto* mark = preview.findChild<QLabel*>(QStringLiteral("productPreviewBulletMark"));
    ASSERT_NE(mark, nullptr);
    // The bullet sits at the reading side, indented from it.
    const int start = mark->mapTo(&preview, QPoint(0, 0)).x();
    const auto* title = preview.findChild<QLabel*>(QStringLiteral("productPreviewHeading1"));
    if (preview.layoutDirection() == Qt::RightToLeft) {
      // Mirror of the left-to-right bounds, measured at the mark's right edge: at width 360 it
      // must lie above 320 and at most at 344, so 16 to just under 40 pixels from the reading
      // side.
      EXPECT_GT(start + mark->width(), preview.width() - 40);
      EXPECT_LE(start + mark->width(), preview.width() - 16);
      EXPECT_TRUE(title->alignment() & Qt::AlignRight);
    } else {
      EXPECT_LT(start, 40);
      EXPECT_GE(start, 16);
      EXPECT_TRUE(title->alignment() & Qt::AlignLeft);
    }
    test_support::keepScreenshot(preview.grab().toImage(), QStringLiteral("product_body_preview_%1").arg(language));
  }
  resetApplicationLook();
}

}  // namespace
}  // namespace ravureda
