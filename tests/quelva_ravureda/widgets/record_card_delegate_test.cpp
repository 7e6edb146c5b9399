/*
 * Runs a small delegate for order cards in a real list view and checks the result in the pixels of
 * a screenshot, once per locale. The test delegate lays out two lines of text, the model supplies
 * the orders, and the fixture provides the zoom scale and the theme behind them. Geometry is
 * checked first, then the side the text starts from, then the outline of the selected card, and
 * last the new row height after a zoom, which would upset the earlier measurements if it came
 * sooner.
 */
#include "quelva_ravureda/src/widgets/record_card_delegate.h"

#include "quelva/orders/order.h"
#include "quelva_ravureda/i18n/locale_format.h"
#include "quelva_ravureda/src/config/theme/theme_controller.h"
#include "quelva_ravureda/src/core/record_list_model.h"
#include "quelva_ravureda/src/core/ui_scale.h"
#include "tests/quelva_ravureda/application_reset.h"
#include "tests/support/screenshots.h"

#include <QApplication>
#include <QListView>
#include <QPainter>
#include <QSignalSpy>
#include <QStyle>
#include <gtest/gtest.h>

namespace ravureda {
namespace {

using quelva::Number;
using quelva::Order;

// The number is padded with zeros to five digits, so 120 gives ord_00120.
Order cardOrder(int n, const QString& customer, const QString& city, qint64 total) {
  Order order;
  order.id = QStringLiteral("ord_%1").arg(n, 5, 10, QLatin1Char('0'));
  order.customerName = customer;
  order.shippingCity = city;
  order.total = Number(total);
  return order;
}

// An order card of two lines: the customer and the total, then the place
// and the id.
class TestOrderCardDelegate final : public RecordCardDelegate<Order> {
 public:
  TestOrderCardDelegate(AppLocale locale, UiScale& scale) : RecordCardDelegate({.cardHeight = 76}, scale), locale_(locale) {}

 protected:
  // The first line is split into two thirds for the customer and one third for the total, and the
  // second line takes the whole width. A missing name or city is drawn as empty text.
  void paintRecord(QPainter* painter, const RecordCardPaint& card, const Order& order) const override {
    const QRect c = card.content;
    const int line = c.height() / 2;
    const int totalWidth = c.width() / 3;
    QFont title = card.font;
    title.setWeight(QFont::DemiBold);
    painter->setFont(title);
    drawLine(painter, card, QRect(c.left(), c.top(), c.width() - totalWidth, line), order.customerName.value_or(QString()));
    // QRect::right() is the last column inside the rectangle, hence the + 1. With left 0 and width
    // 300, right is 299 and the total covers 200 to 299, next to the name's 0 to 199.
    drawLine(painter, card, QRect(c.right() - totalWidth + 1, c.top(), totalWidth, line),
             formatInteger(locale_, order.total.toInt()), Qt::AlignTrailing | Qt::AlignVCenter);
    painter->setFont(card.font);
    // The title line is drawn before this, in the pen the painter came with; only the second line
    // gets the muted colour.
    painter->setPen(card.palette.color(QPalette::PlaceholderText));
    drawLine(painter, card, QRect(c.left(), c.top() + line, c.width(), line),
             order.shippingCity.value_or(QString()) + QStringLiteral(" · ") + order.id);
  }

 private:
  AppLocale locale_;
};

class RecordCardDelegateTest : public ::testing::TestWithParam<AppLocale> {
 protected:
  void SetUp() override { controller.apply(getTheme(Brightness::light, QColor::fromRgba(0xFF18AC18))); }
  // The theme is undone here so that it does not carry over into later tests.
  void TearDown() override {
    resetApplicationLook();
  }

  // Must stay declared before the controller, which is constructed from it.
  UiScale scale;
  ThemeController controller{scale};
};

// Columns of `band` (a part of the shot) where something else than the
// card's colour is painted.
QList<int> inkedColumns(const QImage& shot, const QRect& band, const QColor& card) {
  QList<int> columns;
  for (int x = band.left(); x <= band.right(); ++x) {
    for (int y = band.top(); y <= band.bottom(); ++y) {
      const QColor pixel = shot.pixelColor(x, y);
      // Lightness runs from 0 to 255. On a card of 255, a pixel of 200 is passed over as a faint
      // edge, while one of 190 counts as ink.
      if (std::abs(pixel.lightness() - card.lightness()) > 60) {
        columns.append(x);
        // One inked pixel is enough, so each column is listed once and in rising order; the caller
        // reads the first and last entries as the edges of the text.
        break;
      }
    }
  }
  return columns;
}

TEST_P(RecordCardDelegateTest, CardsArePaintedFromTheirRecordsFromTheLeadingSide) {
  const bool rtl = GetParam() == AppLocale::ar;
  QList<Order> orders;
  const QStringList customers =
      rtl ? QStringList{QStringLiteral("أمين بن علي"), QStringLiteral("سارة سعيدي"), QStringLiteral("وليد براهيمي"),
                        QStringLiteral("إيمان والي بن عبد الرحمن من حي الجبل، باب الزوار، الجزائر العاصمة")}
          : QStringList{QStringLiteral("Lamine Benaissa"), QStringLiteral("Sara Saidi"), QStringLiteral("Walid Brahimi"),
                        QStringLiteral("Imane Ouali Benabderrahmane, Cité du 5 Juillet, Bab Ezzouar")};
  const QStringList cities = rtl ? QStringList{QStringLiteral("باب الزوار"), QStringLiteral("وهران"),
                                               QStringLiteral("قسنطينة"), QStringLiteral("بني جليل")}
                                 : QStringList{QStringLiteral("Bab Ezzouar"), QStringLiteral("Oran"),
                                               QStringLiteral("Constantine"), QStringLiteral("Beni Djellil")};
  for (int i = 0; i < customers.size(); ++i) orders.append(cardOrder(120 + i, customers[i], cities[i], 4500 + 2250 * i));
  RecordListModel<Order> model;
  model.setRecords(orders);
  // Declared before the view, as the model is, so both outlive it.
  TestOrderCardDelegate delegate(GetParam(), scale);
  QListView view;
  view.setLayoutDirection(rtl ? Qt::RightToLeft : Qt::LeftToRight);
  view.setFrameShape(QFrame::NoFrame);
  delegate.installOn(&view);
  view.setModel(&model);
  view.resize(420, 360);
  // Row 1 is selected, which leaves row 0 unselected for the ink measurement below.
  view.selectionModel()->setCurrentIndex(model.index(1, 0), QItemSelectionModel::Select);
  view.show();
  QApplication::processEvents();

  const QModelIndex first = model.index(0, 0);
  // A row is the 76 of the card plus a gap of 8.
  EXPECT_EQ(view.visualRect(first).height(), 76 + 8);
  EXPECT_EQ(view.visualRect(model.index(1, 0)).top(), 76 + 8);
  const QImage shot = view.viewport()->grab().toImage();
  test_support::keepScreenshot(shot, QStringLiteral("record_cards_") + (rtl ? QStringLiteral("ar") : QStringLiteral("en")));

  // The second line (place and id) starts at the leading side and leaves
  // the trailing quarter empty.
  const QRect content = view.visualRect(first).adjusted(16, 16, -16, -16 - 8);
  // For a first row of 420 by 84 the content is 388 by 44 from (16, 16), its centre is at y 37,
  // and this band covers y 39 to 58, clear of the title line.
  const QRect secondLine(content.left(), content.center().y() + 2, content.width(), content.height() / 2 - 2);
  const QList<int> ink = inkedColumns(shot, secondLine, view.palette().color(QPalette::Base));
  ASSERT_FALSE(ink.isEmpty());
  // With a content width of 388 this is 97: left to right, the ink must begin by x 20 and end
  // before x 306. The slack of 4 allows for the space a glyph leaves beside itself.
  const int quarter = content.width() / 4;
  if (rtl) {
    EXPECT_GE(ink.last(), content.right() - 4);
    EXPECT_GT(ink.first(), content.left() + quarter);
  } else {
    EXPECT_LE(ink.first(), content.left() + 4);
    EXPECT_LT(ink.last(), content.right() - quarter);
  }

  // The selected card is outlined in the accent colour.
  const QRect selected = view.visualRect(model.index(1, 0));
  // Sampled halfway down the left edge, away from the corners and the text.
  const QColor outline = shot.pixelColor(selected.left(), selected.center().y());
  const QColor accent = view.palette().color(QPalette::Highlight);
  EXPECT_LT(std::abs(outline.hue() - accent.hue()), 10) << outline.name().toStdString();

  // The zoom resizes the cards at once.
  QSignalSpy resized(&delegate, &QAbstractItemDelegate::sizeHintChanged);
  // The spy is already connected, so it sees the signal sent during this call.
  scale.setZoom(1.5);
  EXPECT_EQ(resized.size(), 1);
  QApplication::processEvents();
  // Card and gap both scale: (76 + 8) * 1.5 = 126.
  EXPECT_EQ(view.visualRect(model.index(1, 0)).top(), 126);
}

INSTANTIATE_TEST_SUITE_P(Locales, RecordCardDelegateTest, ::testing::Values(AppLocale::ar, AppLocale::en),
                         [](const auto& info) { return info.param == AppLocale::ar ? "Arabic" : "English"; });

}  // namespace
}  // namespace ravureda
