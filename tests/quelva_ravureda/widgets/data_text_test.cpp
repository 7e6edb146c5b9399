// Text from data on every surface that shows it: a label, painted text, a
// tooltip and a menu entry. Hostile names must stay text, stay in their box and
// leave the order of the text around them alone.

#include "quelva_ravureda/src/widgets/data_text.h"
#include "quelva_ravureda/src/widgets/shown_picture.h"

#include "tests/support/laid_line.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <utility>

#include <QAction>
#include <QHBoxLayout>
#include <QImage>
#include <QLabel>
#include <QMenu>
#include <QPainter>
#include <QTextDocument>
#include <QWidget>

#include <algorithm>
#include <utility>

namespace ravureda {
namespace {

struct HostileName {
  const char* name;
  QString text;
};

std::vector<HostileName> hostileNames() {
  return {
      {"heading", QStringLiteral("<h1 style='color:red'>x</h1>")},
      {"image", QStringLiteral("<img src='/usr/share/icons/hicolor/48x48/apps/x.png'>Boutique")},
      {"override", QStringLiteral("abc\u202Edef")},
      {"long", QString(300, QLatin1Char('W'))},
      {"ampersand and tab", QStringLiteral("Salt & Pepper\tshop")},
      {"arabic with override", QStringLiteral("متجر \u202Bالأمل\u202E 12")},
  };
}

QString withoutIsolates(QString text) {
  text.remove(QChar(0x2068));
  text.remove(QChar(0x2069));
  return text;
}

// Whether "after" is still drawn after the data in a left-to-right line: a
// right-to-left override inside the data left unclosed would reverse it.
bool trailingWordKeepsItsOrder(const QString& shownData, const QFont& font) {
  const QString line = QStringLiteral("before ") + shownData + QStringLiteral(" after");
  const QList<qreal> xs = test_support::cursorXs(line, font, Qt::LeftToRight);
  const auto a = line.size() - 5;  // "a" of "after"
  const auto r = line.size() - 1;  // "r" of "after"
  return xs[a] < xs[r] && xs[0] < xs[a];
}

TEST(DataText, HostileNamesStayTextInTheirBoxOnLabelsPaintingTooltipsAndMenus) {
  QWidget box;
  box.setFixedSize(220, 40);
  auto* row = new QHBoxLayout(&box);
  row->setContentsMargins(0, 0, 0, 0);
  auto* label = new DataLabel;
  row->addWidget(label);
  box.show();

  for (const HostileName& hostile : hostileNames()) {
    SCOPED_TRACE(hostile.name);
    label->setDataText(hostile.text);
    box.layout()->activate();
    // Label: plain text, within its box, cut when too long, whole in its tooltip.
    EXPECT_EQ(label->textFormat(), Qt::PlainText);
    EXPECT_EQ(label->dataText(), hostile.text);
    EXPECT_LE(label->geometry().right(), box.rect().right());
    EXPECT_LE(label->fontMetrics().horizontalAdvance(label->text()), label->contentsRect().width());
    const QString shown = withoutIsolates(label->text());
    EXPECT_TRUE(hostile.text.startsWith(shown.left(3))) << shown.toStdString();
    EXPECT_TRUE(trailingWordKeepsItsOrder(label->text(), label->font()));
    if (label->isElided()) {
      QTextDocument tip;
      tip.setHtml(label->toolTip());
      EXPECT_EQ(withoutIsolates(tip.toPlainText()).simplified(), QString(hostile.text).simplified());
      EXPECT_TRUE(tip.toHtml().contains(QLatin1String("<p")) && !tip.toHtml().contains(QLatin1String("<img")));
    }

    // Painted: cut to the box, drawn as it is.
    QImage canvas(200, 30, QImage::Format_ARGB32_Premultiplied);
    canvas.fill(Qt::white);
    QPainter painter(&canvas);
    const QRect target(10, 5, 120, 20);
    const QRect drawn = drawDataText(painter, target, Qt::AlignLeft | Qt::AlignVCenter, hostile.text);
    painter.end();
    EXPECT_GE(drawn.left(), target.left());
    EXPECT_LE(drawn.right(), target.right());
    bool inkOutside = false;
    for (int x = target.right() + 2; x < canvas.width(); ++x)
      for (int y = 0; y < canvas.height(); ++y) inkOutside |= canvas.pixel(x, y) != QColor(Qt::white).rgb();
    EXPECT_FALSE(inkOutside);

    // Tooltip: a tooltip guesses rich text; the text given to it shows the name literally.
    QTextDocument tip;
    tip.setHtml(dataToolTip(hostile.text));
    EXPECT_EQ(withoutIsolates(tip.toPlainText()).simplified(), QString(hostile.text).simplified());
    EXPECT_FALSE(tip.toHtml().contains(QLatin1String("<img")));
    EXPECT_FALSE(tip.toHtml().contains(QLatin1String("color:#ff0000")));

    // Menu entry: "&" is no shortcut, a tab no shortcut column, the entry no wider than asked.
    QMenu menu;
    QAction* entry = menu.addAction(dataMenuText(hostile.text, menu.fontMetrics(), 240));
    EXPECT_LE(menu.fontMetrics().horizontalAdvance(withoutIsolates(entry->text())), 240 + menu.fontMetrics().horizontalAdvance(u'&'));
    EXPECT_FALSE(entry->text().contains(QLatin1Char('\t')));
    EXPECT_EQ(entry->text().count(QStringLiteral("&&")) * 2, entry->text().count(QLatin1Char('&')));
    EXPECT_LE(menu.sizeHint().width(), 240 + 120);
  }
}

TEST(DataText, IsolationClosesWhatTheDataOpens) {
  const QString override = QStringLiteral("abc\u202Edef");
  // Without the isolate the override runs on and reverses the rest of the line.
  EXPECT_FALSE(trailingWordKeepsItsOrder(override, QFont()));
  EXPECT_TRUE(trailingWordKeepsItsOrder(isolatedText(override), QFont()));
  EXPECT_EQ(isolatedText(QString()), QString());
  EXPECT_EQ(elidedDataText(QStringLiteral("a\nb"), QFontMetrics(QFont()), 500), isolatedText(QStringLiteral("a b")));
}

TEST(DataText, ALabelOfSeveralLinesCutsOnlyItsLast) {
  QWidget box;
  box.setFixedWidth(160);
  auto* column = new QHBoxLayout(&box);
  auto* label = new DataLabel(QString(400, QLatin1Char('m')), 2);
  column->addWidget(label);
  box.show();
  box.layout()->activate();
  const QStringList lines = label->text().split(u'\n');
  ASSERT_EQ(lines.size(), 2);
  EXPECT_TRUE(label->isElided());
  for (const QString& line : lines) EXPECT_LE(label->fontMetrics().horizontalAdvance(line), label->contentsRect().width());
  label->setDataText(QStringLiteral("short"));
  EXPECT_FALSE(label->isElided());
  EXPECT_TRUE(label->toolTip().isEmpty());
}

TEST(DataText, ALabelOfSeveralLinesBreaksBetweenWords) {
  QWidget box;
  box.setFixedWidth(220);
  auto* column = new QHBoxLayout(&box);
  const QString sentence = QStringLiteral("Upload this file to your catalogue manager and keep the link");
  auto* label = new DataLabel(sentence, 4);
  column->addWidget(label);
  box.show();
  box.layout()->activate();
  QStringList lines = label->text().split(u'\n');
  ASSERT_GE(lines.size(), 2);
  EXPECT_FALSE(label->isElided());
  QStringList words;
  for (QString& line : lines) {
    EXPECT_LE(label->fontMetrics().horizontalAdvance(line), label->contentsRect().width());
    line.remove(QChar(0x2068)).remove(QChar(0x2069));
    words += line.split(u' ');
  }
  // Every line holds whole words: together they are the sentence's words.
  EXPECT_EQ(words, sentence.split(u' '));
}

// Parts: each its own isolate (an override in one cannot reach the next), the
// line in the interface's direction at its reading side, cut as a whole.
TEST(DataText, ALabelOfPartsIsolatesEachAndReadsInTheInterfacesDirection) {
  for (const Qt::LayoutDirection direction : {Qt::LeftToRight, Qt::RightToLeft}) {
    QWidget box;
    box.setLayoutDirection(direction);
    box.setFixedWidth(600);
    auto* column = new QHBoxLayout(&box);
    auto* label = new DataLabel;
    column->addWidget(label);
    box.show();
    label->setDataParts({QStringLiteral("abc\u202Edef"), QStringLiteral("0550 12"), QStringLiteral("أمين")});
    box.layout()->activate();
    const bool rightToLeft = direction == Qt::RightToLeft;
    EXPECT_EQ(label->dataText(), QStringLiteral("abc\u202Edef • 0550 12 • أمين"));
    EXPECT_EQ(label->text(), QChar(rightToLeft ? 0x200F : 0x200E) + isolatedText(QStringLiteral("abc\u202Edef")) +
                                 QStringLiteral(" • ") + isolatedText(QStringLiteral("0550 12")) + QStringLiteral(" • ") +
                                 isolatedText(QStringLiteral("أمين")));
    EXPECT_TRUE(label->alignment() & Qt::AlignAbsolute);
    EXPECT_EQ(bool(label->alignment() & Qt::AlignRight), rightToLeft);
    EXPECT_FALSE(label->isElided());

    // Narrow: the line is cut at its end, what stays of each part still in
    // its isolate, and the whole line in the tooltip.
    box.setFixedWidth(90);
    box.layout()->activate();
    EXPECT_TRUE(label->isElided());
    EXPECT_TRUE(label->text().endsWith(QChar(0x2026)));
    EXPECT_EQ(label->text().count(QChar(0x2068)), label->text().count(QChar(0x2069)));
    EXPECT_LE(label->fontMetrics().horizontalAdvance(label->text()), label->contentsRect().width() + 2);
    EXPECT_FALSE(label->toolTip().isEmpty());
    // A plain text again leaves the parts.
    label->setDataText(QStringLiteral("x"));
    EXPECT_EQ(label->text(), isolatedText(QStringLiteral("x")));
  }
}

// The columns of the drawn text's ink in `label`: first and last.
std::pair<int, int> inkColumns(QWidget& label) {
  const QImage image = label.grab().toImage();
  const QRgb background = image.pixel(0, 0);
  int first = image.width();
  int last = -1;
  for (int y = 0; y < image.height(); ++y) {
    for (int x = 0; x < image.width(); ++x) {
      if (image.pixel(x, y) == background) continue;
      first = std::min(first, x);
      last = std::max(last, x);
    }
  }
  return {first, last};
}

// A single text starts at the interface's reading side, whatever script it is
// written in: the isolate has no strong letter of its own, so an Arabic name
// was set at the left of an Arabic screen.
TEST(DataText, ALabelStartsItsTextAtTheInterfacesReadingSide) {
  struct Case {
    const char* name;
    Qt::LayoutDirection direction;
    QString text;
    int lines;
  };
  const QString arabic = QStringLiteral("معرف الطلب");
  const Case cases[] = {
      {"arabic on an arabic screen", Qt::RightToLeft, arabic, 1},
      {"latin on an arabic screen", Qt::RightToLeft, QStringLiteral("Order ID"), 1},
      {"arabic on two lines", Qt::RightToLeft, arabic + QStringLiteral(" ") + arabic, 2},
      {"arabic on a latin screen", Qt::LeftToRight, arabic, 1},
      {"latin on a latin screen", Qt::LeftToRight, QStringLiteral("Order ID"), 1},
  };
  for (const Case& item : cases) {
    QWidget box;
    box.setLayoutDirection(item.direction);
    box.setFixedSize(400, 80);
    auto* row = new QHBoxLayout(&box);
    row->setContentsMargins(0, 0, 0, 0);
    // Made without a parent, as rows are, and placed afterwards.
    auto* label = new DataLabel(item.text, item.lines);
    row->addWidget(label);
    box.show();
    box.layout()->activate();
    const auto [first, last] = inkColumns(*label);
    ASSERT_LT(first, last) << item.name;
    if (item.direction == Qt::RightToLeft) {
      EXPECT_GT(first, label->width() / 2) << item.name;
      EXPECT_GT(last, label->width() - 12) << item.name;
    } else {
      EXPECT_LT(first, 12) << item.name;
      EXPECT_LT(last, label->width() / 2) << item.name;
    }
    EXPECT_EQ(withoutIsolates(label->text()), item.text) << item.name;
  }
}

// The first and last columns where `label` painted ink.
std::pair<int, int> dataLabelInkSpan(QLabel& label) {
  QImage image(label.size(), QImage::Format_ARGB32_Premultiplied);
  image.fill(Qt::transparent);
  renderAsShown(label, image, {}, {}, QWidget::DrawChildren);
  int first = image.width();
  int last = -1;
  for (int x = 0; x < image.width(); ++x)
    for (int y = 0; y < image.height(); ++y)
      if (qAlpha(image.pixel(x, y)) > 0) {
        first = std::min(first, x);
        last = x;
        break;
      }
  return {first, last};
}

// A label of one text, isolated, has no direction of its own: it sits at the
// start of the interface's (the right in Arabic) whatever its script, and
// moves when the direction does; a side the caller chose stays.
TEST(DataText, ALabelOfOneTextSitsAtTheInterfacesStart) {
  for (const QString& text : {QStringLiteral("Atlas Mode"), QStringLiteral("سطيف")}) {
    QWidget box;
    box.setFixedWidth(600);
    auto* column = new QHBoxLayout(&box);
    auto* label = new DataLabel(text);
    auto* centred = new DataLabel(text);
    centred->setAlignment(Qt::AlignCenter);
    column->addWidget(label);
    column->addWidget(centred);
    box.show();
    for (const Qt::LayoutDirection direction : {Qt::RightToLeft, Qt::LeftToRight, Qt::RightToLeft}) {
      box.setLayoutDirection(direction);
      box.layout()->activate();
      const auto [first, last] = dataLabelInkSpan(*label);
      ASSERT_LE(first, last) << text.toStdString();
      if (direction == Qt::RightToLeft) {
        EXPECT_GT(first, label->width() / 2) << text.toStdString();
      } else {
        EXPECT_LT(last, label->width() / 2) << text.toStdString();
      }
      const auto [centreFirst, centreLast] = dataLabelInkSpan(*centred);
      EXPECT_LT(centreFirst, centred->width() / 2) << text.toStdString();
      EXPECT_GT(centreLast, centred->width() / 2) << text.toStdString();
    }
  }
}

// A plain label set at the start side moves with the direction even when it
// already held a child object (the binding of its texts) when it was set:
// the keeper was taken for present and never installed.
TEST(DataText, ALabelSetAtTheStartWithAChildAlreadyFollowsTheDirection) {
  QWidget box;
  box.setLayoutDirection(Qt::LeftToRight);
  auto* column = new QHBoxLayout(&box);
  auto* label = new QLabel(QStringLiteral("Prix"));
  new QObject(label);
  placeDataTextAtStart(*label);
  column->addWidget(label);
  EXPECT_EQ(label->alignment() & Qt::AlignHorizontal_Mask, Qt::AlignLeft | Qt::AlignAbsolute);
  box.setLayoutDirection(Qt::RightToLeft);
  EXPECT_EQ(label->alignment() & Qt::AlignHorizontal_Mask, Qt::AlignRight | Qt::AlignAbsolute);
  box.setLayoutDirection(Qt::LeftToRight);
  EXPECT_EQ(label->alignment() & Qt::AlignHorizontal_Mask, Qt::AlignLeft | Qt::AlignAbsolute);
}

// A label given the width it asks for shows its whole text: fractional glyph
// advances of a bold face made the cut measure a text wider than the width
// asked for, so a store name was cut with room to spare.
TEST(DataText, ALabelAtTheWidthItAsksForIsNotCut) {
  for (const int weight : {QFont::Normal, QFont::DemiBold, QFont::Bold}) {
    for (const double size : {13.0, 15.0, 17.5}) {
      for (const QString& name : {QStringLiteral("Sahel Electro"), QStringLiteral("Atlas Mode"),
                                  QStringLiteral("متجر الساحل"), QStringLiteral("Boutique Élégance")}) {
        QWidget box;
        auto* row = new QHBoxLayout(&box);
        row->setContentsMargins(0, 0, 0, 0);
        auto* label = new DataLabel(name);
        QFont font = label->font();
        font.setPointSizeF(size);
        font.setWeight(QFont::Weight(weight));
        label->setFont(font);
        row->addWidget(label);
        row->addStretch(1);
        box.resize(label->sizeHint().width() + 400, 40);
        box.show();
        box.layout()->activate();
        EXPECT_FALSE(label->isElided()) << name.toStdString() << " weight " << weight << " size " << size << ": "
                                        << label->width() << " of " << label->sizeHint().width();
      }
    }
  }
}

}  // namespace
}  // namespace ravureda
