#include "quelva_ravureda/src/config/theme/current_theme.h"
#include "quelva_ravureda/src/core/ui_scale.h"
#include "quelva_ravureda/src/widgets/effects.h"
#include "quelva_ravureda/src/widgets/floating_button.h"
#include "quelva_ravureda/src/widgets/for_screen.h"
#include "quelva_ravureda/src/widgets/form_dialog.h"
#include "quelva_ravureda/src/widgets/layout_kit.h"
#include "quelva_ravureda/src/widgets/side_panel.h"
#include "quelva_ravureda/src/widgets/upload_zone.h"
#include "tests/quelva_ravureda/widgets/test_common_views.h"
#include "timing/test_clock.h"

#include <QApplication>
#include <QConicalGradient>
#include <QPainter>
#include <QPainterPath>
#include <QPaintEvent>
#include <QImage>
#include <QLabel>
#include <QScrollArea>
#include <QMimeData>
#include <QScrollBar>
#include <QToolButton>
#include <QBoxLayout>
#include <gtest/gtest.h>

#include <algorithm>
#include <chrono>
#include <cmath>
#include <numbers>

namespace ravureda {
namespace {

TEST(CommonViewsForScreenView, FollowsTheWindowWidthAndKeepsHiddenViews) {
  QWidget window;
  auto* small = new QLabel(QStringLiteral("sm"));
  auto* large = new QLabel(QStringLiteral("lg"));
  auto* view = new ForScreen(small, nullptr, large, ForScreen::WidthOf::mediaQuery, &window);
  window.resize(499, 300);
  window.show();
  view->choose();
  EXPECT_EQ(view->current(), small);
  window.resize(700, 300);
  QApplication::processEvents();
  EXPECT_EQ(view->current(), large);
  EXPECT_TRUE(small->isHidden());
  EXPECT_THROW(ForScreen(nullptr, nullptr, nullptr), std::invalid_argument);
}

TEST(CommonViewsPanelRules, SidePanelFrom500UnlessSheetAndFormPanelDesktopRule) {
  EXPECT_FALSE(opensSidePanel(499, PanelMode::panel));
  EXPECT_TRUE(opensSidePanel(500, PanelMode::automatic));
  EXPECT_TRUE(opensSidePanel(500, PanelMode::panel));
  EXPECT_FALSE(opensSidePanel(1200, PanelMode::sheet));
  EXPECT_TRUE(formPanelIsDesktop(701, 1000));
  EXPECT_FALSE(formPanelIsDesktop(700, 1000));
  EXPECT_TRUE(formPanelIsDesktop(650, 400));
}

TEST(CommonViewsEffects, DashWalkAlternatesFromADashAndCutsTheLast) {
  EXPECT_EQ(dashWalk(30, 8, 4), (QList<DashSpan>{{0, 8}, {12, 20}, {24, 30}}));
  EXPECT_EQ(dashWalk(24, 8, 4), (QList<DashSpan>{{0, 8}, {12, 20}}));
  EXPECT_TRUE(dashWalk(30, 0, 4).isEmpty());
}

TEST(CommonViewsEffects, SuperellipsePathRunsAlongTheStrokeMiddleAndLimitsItsRadius) {
  // 100 x 60, radius 12, stroke 2: sides at 1 and 99 / 59, corners of 11.
  const QPainterPath path = superellipsePath(QSizeF(100, 60), 12, 2);
  ASSERT_GE(path.elementCount(), 1 + 4 * (1 + 12));
  EXPECT_EQ(QPointF(path.elementAt(0)), QPointF(12, 1));
  EXPECT_EQ(QPointF(path.elementAt(1)), QPointF(88, 1));
  const QPointF cornerEnd = path.elementAt(13);
  EXPECT_NEAR(cornerEnd.x(), 99, 1e-9);
  EXPECT_NEAR(cornerEnd.y(), 12, 1e-9);
  // Half way round the corner the superellipse bulges past the circle.
  const QPointF middle = path.elementAt(7);
  const double circle = 88 + std::cos(M_PI / 4) * 11;
  EXPECT_GT(middle.x(), circle);
  EXPECT_EQ(path.boundingRect(), QRectF(1, 1, 98, 58));

  // Too large a radius takes the largest that fits: (60 - 2) / 2 = 29.
  const QPainterPath pill = superellipsePath(QSizeF(100, 60), 80, 2);
  EXPECT_EQ(QPointF(pill.elementAt(0)), QPointF(30, 1));
  // Smaller than half the stroke: square corners.
  const QPainterPath square = superellipsePath(QSizeF(100, 60), 0.5, 2);
  EXPECT_EQ(QPointF(square.elementAt(0)), QPointF(1, 1));
  EXPECT_EQ(QPointF(square.elementAt(1)), QPointF(99, 1));
  EXPECT_EQ(square.boundingRect(), QRectF(1, 1, 98, 58));
}

TEST(CommonViewsEffects, DarkModeMatrixInvertsGreysAndKeepsPrimaries) {
  const ColorMatrix& m = darkModeColorMatrix();
  EXPECT_EQ(applyColorMatrix(m, QColor(255, 255, 255)), QColor(0, 0, 0));
  EXPECT_EQ(applyColorMatrix(m, QColor(0, 0, 0)), QColor(255, 255, 255));
  EXPECT_EQ(applyColorMatrix(m, QColor(100, 100, 100)), QColor(155, 155, 155));
  EXPECT_EQ(applyColorMatrix(m, QColor(255, 0, 0)), QColor(255, 0, 0));
  EXPECT_EQ(applyColorMatrix(m, QColor(0, 0, 255, 40)), QColor(0, 0, 255, 40));
  QImage picture(2, 1, QImage::Format_ARGB32);
  picture.setPixelColor(0, 0, Qt::white);
  picture.setPixelColor(1, 0, QColor(0, 255, 0));
  const QImage dark = applyColorMatrix(m, picture);
  EXPECT_EQ(dark.pixelColor(0, 0), QColor(Qt::black));
  EXPECT_EQ(dark.pixelColor(1, 0), QColor(0, 255, 0));
}

TEST(CommonViewsEffects, ThePaletteChangeNeverRepeatsAndFadesChannelByChannel) {
  const auto& palettes = niceMaskPalettes();
  // A pick that keeps drawing the current one is drawn again until it differs.
  QList<int> draws{0, 0, 2};
  EXPECT_EQ(nextPaletteIndex(palettes[0], [&](int count) {
              EXPECT_EQ(count, 4);
              return draws.takeFirst();
            }),
            2);
  EXPECT_TRUE(draws.isEmpty());
  const GradientPalette half = lerpPalette(palettes[0], palettes[1], 0.5);
  EXPECT_EQ(half[0], QColor((0x44 + 0xFF + 1) / 2, (0x8A + 0x52) / 2, (0xFF + 0x52 + 1) / 2));
  EXPECT_EQ(lerpPalette(palettes[0], palettes[1], 1.0), palettes[1]);
}

// Text drawn through the gradient reads on its surface: every colour of the
// legible palettes stands 4.5 to 1 (body text) against white under dark
// ink, and against a dark surface under light ink.
TEST(CommonViewsNiceMask, TheLegiblePaletteKeepsTextReadable) {
  const auto luminance = [](const QColor& c) {
    const auto channel = [](double v) { return v <= 0.03928 ? v / 12.92 : std::pow((v + 0.055) / 1.055, 2.4); };
    return 0.2126 * channel(c.redF()) + 0.7152 * channel(c.greenF()) + 0.0722 * channel(c.blueF());
  };
  const auto contrast = [&](const QColor& a, const QColor& b) {
    const double x = luminance(a), y = luminance(b);
    return (std::max(x, y) + 0.05) / (std::min(x, y) + 0.05);
  };
  const struct {
    QColor ink;
    QColor surface;
  } grounds[] = {{QColor(0x1C, 0x1B, 0x1F), Qt::white}, {QColor(0xE6, 0xE1, 0xE5), QColor(0x14, 0x13, 0x18)}};
  double weakest = 21;
  for (const auto& ground : grounds)
    for (const GradientPalette& palette : niceMaskPalettes())
      for (const QColor& colour : legiblePalette(palette, ground.ink, ground.surface)) weakest = std::min(weakest, contrast(colour, ground.surface));
  EXPECT_GE(weakest, 4.5);
  // The plain palettes do not: the yellow accent on white.
  EXPECT_LT(contrast(niceMaskPalettes()[1][2], Qt::white), 1.5);
}

// A scroll area's round arrows keep to gutters of their own at the ends
// while the content overflows: at the start, in the middle and at the end of
// the scroll, across and down, in either direction of text, no arrow lies
// over what scrolls (they covered a card's figure and the last list row).
// Content that fits keeps the whole area and shows no arrow.
TEST(CommonViewsScrollableArea, ItsArrowsNeverLieOverTheContent) {
  struct Case {
    Qt::Orientation axis;
    AppLocale locale;
    int boxes;
  };
  for (const Case& c : {Case{Qt::Horizontal, AppLocale::en, 8}, Case{Qt::Horizontal, AppLocale::ar, 8},
                        Case{Qt::Vertical, AppLocale::fr, 12}, Case{Qt::Horizontal, AppLocale::en, 2},
                        Case{Qt::Vertical, AppLocale::en, 3}}) {
    SCOPED_TRACE(testing::Message() << (c.axis == Qt::Horizontal ? "across " : "down ") << int(c.locale) << " " << c.boxes);
    common_views_test::CommonViewsWindow screen(c.locale, {500, 400});
    auto* content = new QWidget;
    auto* line = new QBoxLayout(c.axis == Qt::Horizontal ? QBoxLayout::LeftToRight : QBoxLayout::TopToBottom, content);
    line->setContentsMargins(0, 0, 0, 0);
    for (int i = 0; i < c.boxes; ++i) {
      auto* box = new QLabel(QString::number(i));
      box->setFixedSize(100, 40);
      line->addWidget(box);
    }
    auto* area = new ScrollableArea(content, c.axis, &screen.window);
    area->setGeometry(0, 0, c.axis == Qt::Horizontal ? 350 : 200, c.axis == Qt::Horizontal ? 40 : 300);
    area->show();
    test_support::drainEvents();
    QScrollBar* bar = c.axis == Qt::Horizontal ? area->horizontalScrollBar() : area->verticalScrollBar();
    const bool overflows = c.boxes > 3;
    EXPECT_EQ(bar->maximum() > 0, overflows);
    if (!overflows) {
      EXPECT_EQ(area->viewport()->geometry(), area->rect());
      EXPECT_FALSE(area->forwardArrow()->isVisible());
      EXPECT_FALSE(area->backwardArrow()->isVisible());
      continue;
    }
    for (const int value : {bar->minimum(), (bar->minimum() + bar->maximum()) / 2, bar->maximum()}) {
      bar->setValue(value);
      test_support::drainEvents();
      int arrows = 0;
      for (QToolButton* arrow : {area->backwardArrow(), area->forwardArrow()}) {
        if (!arrow->isVisible()) continue;
        ++arrows;
        EXPECT_FALSE(arrow->geometry().intersects(area->viewport()->geometry()))
            << value << " " << arrow->objectName().toStdString();
        EXPECT_TRUE(area->rect().contains(arrow->geometry()));
      }
      EXPECT_EQ(arrows, value == bar->minimum() || value == bar->maximum() ? 1 : 2) << value;
    }
  }
}

TEST(CommonViewsUploadFormats, AllowedTypesIgnoreCaseAndNamesFollowTheType) {
  EXPECT_TRUE(uploadFormatAllowed(QStringLiteral("image/png"), {QStringLiteral("image/jpeg"), QStringLiteral("IMAGE/PNG")}));
  EXPECT_FALSE(uploadFormatAllowed(QStringLiteral("image/gif"), {QStringLiteral("image/jpeg"), QStringLiteral("image/png")}));
  EXPECT_TRUE(uploadFormatAllowed(QStringLiteral("video/webm"), {}));
  EXPECT_FALSE(uploadFormatAllowed(QStringLiteral("application/pdf"), {}));
  EXPECT_EQ(uploadFileName({QStringLiteral("/tmp/a/photo.jpeg"), QStringLiteral("image/jpeg"), "x"}, 5),
            QStringLiteral("photo.jpeg"));
  EXPECT_EQ(uploadFileName({QString(), QStringLiteral("image/jpeg"), "x"}, 1700000000123),
            QStringLiteral("dropped_1700000000123.jpg"));
  EXPECT_EQ(uploadFileName({QString(), QString(), "x"}, 7), QStringLiteral("dropped_7.bin"));
}

TEST(CommonViewsUploadFormats, DraggedDataIsTakenInTableOrderAndMustBeAllowed) {
  QMimeData both;
  both.setData(QStringLiteral("image/jpeg"), "jpeg-bytes");
  both.setData(QStringLiteral("image/png"), "png-bytes");
  const QList<DroppedFile> files = collectDroppedFiles(both, {}, true);
  ASSERT_EQ(files.size(), 1);
  EXPECT_EQ(files[0].mimeType, QStringLiteral("image/png"));
  EXPECT_EQ(files[0].bytes, QByteArray("png-bytes"));

  QMimeData gif;
  gif.setData(QStringLiteral("image/gif"), "gif-bytes");
  EXPECT_FALSE(dragOffersUpload(gif, {QStringLiteral("image/jpeg"), QStringLiteral("image/png")}));
  EXPECT_TRUE(dragOffersUpload(gif, {}));
  QMimeData text;
  text.setText(QStringLiteral("hello"));
  EXPECT_FALSE(dragOffersUpload(text, {}));
}


// The turning frame of a framed card: what a frame of the turn shows, and
// what it repaints.
class NiceContainerTurn : public ::testing::Test {
 protected:
  NiceContainerTurn() {
    child->setFixedSize(200, 40);
    column->setContentsMargins(0, 0, 0, 0);
    column->addWidget(container, 0, Qt::AlignLeft | Qt::AlignTop);
    window.resize(400, 200);
    window.show();
    settle();
  }
  static void settle() {
    for (int i = 0; i < 3; ++i) QApplication::processEvents();
  }

  timing::TestClock clock;
  QWidget window;
  QVBoxLayout* column = new QVBoxLayout(&window);
  QLabel* child = new QLabel(QStringLiteral("Generate with AI"));
  NiceContainer* container = new NiceContainer(child, 2);
};

// The glow (four widening faint copies 8 lower) and the frame, each filled
// with the gradient at the frame's angle, then the card: the shapes drawn one
// by one, as the frame is meant to look.
QImage frameDrawnShapeByShape(const NiceContainer& container, double rimUnits) {
  const UiScale& scale = UiScale::instance();
  QImage image(container.size(), QImage::Format_ARGB32_Premultiplied);
  image.fill(Qt::transparent);
  QPainter painter(&image);
  painter.setRenderHint(QPainter::Antialiasing);
  const double side = scale.scaled(12);
  const QRectF area = QRectF(container.rect()).adjusted(side, side, -side, -side - scale.scaled(8));
  const GradientPalette& colors = niceMaskPalettes()[0];
  QConicalGradient gradient(area.center(), -container.angle() * 180 / std::numbers::pi);
  for (size_t i = 0; i < colors.size(); ++i) gradient.setColorAt(1.0 - double(i) / (colors.size() - 1), colors[i]);
  const double radius = scale.scaled(30);
  for (int step = 4; step >= 1; --step) {
    painter.setOpacity(0.6 / 4);
    const double grow = scale.scaled(3) * step;
    QPainterPath glow;
    glow.addRoundedRect(area.translated(0, scale.scaled(8)).adjusted(-grow, -grow, grow, grow), radius + grow,
                        radius + grow);
    painter.fillPath(glow, gradient);
  }
  painter.setOpacity(1);
  QPainterPath frame;
  frame.addRoundedRect(area, radius, radius);
  painter.fillPath(frame, gradient);
  const double rim = scale.scaled(rimUnits);
  QPainterPath card;
  card.addRoundedRect(area.adjusted(rim, rim, -rim, -rim), scale.scaled(19 + rimUnits), scale.scaled(19 + rimUnits));
  painter.fillPath(card, currentTheme().colorScheme.surfaceContainerLowest);
  return image;
}

TEST_F(NiceContainerTurn, EachFrameLooksAsItsShapesDrawnOneByOne) {
  for (const auto step : {std::chrono::milliseconds(0), std::chrono::milliseconds(500), std::chrono::milliseconds(1337)}) {
    clock.advance(step);
    settle();
    QImage drawn(container->size(), QImage::Format_ARGB32_Premultiplied);
    drawn.fill(Qt::transparent);
    container->render(&drawn, {}, {}, QWidget::RenderFlags());  // the frame alone
    const QImage expected = frameDrawnShapeByShape(*container, 2);
    int worst = 0;
    // Premultiplied, as they are laid over what lies beneath: a faint pixel
    // of the glow read back unpremultiplied would turn a step of rounding
    // nobody sees into several. The frame's colours come from a table of the
    // gradient's steps looked up by each pixel's angle: a step either way of
    // the toolkit's own pick, 4 in 255 at most where the colours change
    // fastest.
    for (int y = 0; y < drawn.height(); ++y)
      for (int x = 0; x < drawn.width(); ++x) {
        const QRgb a = reinterpret_cast<const QRgb*>(drawn.constScanLine(y))[x];
        const QRgb b = reinterpret_cast<const QRgb*>(expected.constScanLine(y))[x];
        worst = std::max({worst, std::abs(qRed(a) - qRed(b)), std::abs(qGreen(a) - qGreen(b)),
                          std::abs(qBlue(a) - qBlue(b)), std::abs(qAlpha(a) - qAlpha(b))});
      }
    EXPECT_LE(worst, 4) << "at angle " << container->angle();
  }
}

// Watches a widget's paint events.
class PaintWatch final : public QObject {
 public:
  explicit PaintWatch(QWidget* widget) { widget->installEventFilter(this); }
  int paints = 0;
  QRegion painted;

 protected:
  bool eventFilter(QObject*, QEvent* event) override {
    if (event->type() == QEvent::Paint) {
      ++paints;
      painted += static_cast<QPaintEvent*>(event)->region();
    }
    return false;
  }
};

TEST_F(NiceContainerTurn, AFrameOfTheTurnRepaintsTheRimAndGlowNotTheCardsMiddle) {
  PaintWatch frame(container);
  PaintWatch held(child);
  const double before = container->angle();
  clock.advance(std::chrono::milliseconds(100));
  settle();
  EXPECT_NE(container->angle(), before);
  EXPECT_GT(frame.paints, 0);
  // What the card holds is drawn again only where the card's rounded ends
  // turn beside it, never over its middle.
  EXPECT_FALSE(held.painted.intersects(child->rect().adjusted(24, 2, -24, -2)));
  const QRect card = child->geometry();
  EXPECT_FALSE(frame.painted.contains(card.center()));
  EXPECT_FALSE(frame.painted.intersects(card.adjusted(24, 2, -24, -2)));
  // The rim above the card and the glow below it turn.
  EXPECT_TRUE(frame.painted.contains(QPoint(card.center().x(), container->height() - 2)));
  EXPECT_TRUE(frame.painted.contains(QPoint(card.center().x(), card.top() - 4)));
  EXPECT_TRUE(frame.painted.contains(QPoint(card.left() - 4, card.center().y())));
}

// What the card holds inside its margins (the sign-in badge's turning mark
// and its text) lies wholly within the card's rounded shape: a frame of the
// turn never draws it again, only the rim and glow around it.
TEST_F(NiceContainerTurn, AFrameOfTheTurnLeavesWhatTheCardHoldsWithinItsMarginsAlone) {
  auto* badge = new QWidget;
  auto* row = new QHBoxLayout(badge);
  row->setContentsMargins(12, 6, 12, 6);
  auto* mark = new QWidget;
  mark->setFixedSize(28, 28);
  row->addWidget(mark);
  auto* text = new QLabel(QStringLiteral("Powered by AI"));
  row->addWidget(text);
  auto* framed = new NiceContainer(badge, 1);
  column->addWidget(framed, 0, Qt::AlignLeft | Qt::AlignTop);
  settle();
  ASSERT_GT(framed->height(), 0);
  PaintWatch frame(framed);
  PaintWatch markPaints(mark);
  PaintWatch textPaints(text);
  for (int step = 0; step < 3; ++step) {
    clock.advance(std::chrono::milliseconds(50));
    settle();
  }
  EXPECT_GT(frame.paints, 0);
  EXPECT_EQ(markPaints.paints, 0) << "the mark drawn again over " << markPaints.painted.boundingRect().width() << " px";
  EXPECT_EQ(textPaints.paints, 0);
}

// The floating button stands in its corner's bottom end corner in either
// direction and the list under it keeps, after its content, the room the
// button and its margin cover; none while it is hidden. A list built again
// in the place of one gone (a screen's state shown anew) gets the room too.
TEST(FloatingButtonTest, StandsInTheEndCornerAndTheListKeepsItsRoom) {
  QWidget host;
  host.resize(400, 300);
  auto* column = new QVBoxLayout(&host);
  column->setContentsMargins(0, 0, 0, 0);
  const auto makeList = [&] {
    auto* list = new QScrollArea;
    list->setWidgetResizable(true);
    auto* body = new QWidget;
    auto* rows = new QVBoxLayout(body);
    rows->setContentsMargins(8, 8, 8, 8);
    for (int i = 0; i < 20; ++i) rows->addWidget(new QLabel(QStringLiteral("row %1").arg(i)));
    list->setWidget(body);
    column->addWidget(list);
    return list;
  };
  QScrollArea* list = makeList();
  auto* button = new QToolButton(&host);
  button->setFixedSize(56, 56);
  FloatingButton place(*button, host, 16);
  place.setList(list, roomAsContentMargin(*list, 8));
  host.show();
  ASSERT_TRUE(QTest::qWaitForWindowExposed(&host));
  const auto bottomMargin = [](QScrollArea& area) { return area.widget()->layout()->contentsMargins().bottom(); };
  for (const Qt::LayoutDirection direction : {Qt::LeftToRight, Qt::RightToLeft}) {
    host.setLayoutDirection(direction);
    QCoreApplication::processEvents();
    const int x = direction == Qt::RightToLeft ? 16 : 400 - 16 - 56;
    EXPECT_EQ(button->geometry(), QRect(x, 300 - 16 - 56, 56, 56)) << int(direction);
    EXPECT_EQ(bottomMargin(*list), 56 + 2 * 16);
  }
  host.resize(300, 500);
  QCoreApplication::processEvents();
  EXPECT_EQ(button->geometry().bottom(), 500 - 16 - 1) << "it follows a resize";
  button->hide();
  EXPECT_EQ(bottomMargin(*list), 8) << "hidden, it needs no room";
  button->show();
  EXPECT_EQ(bottomMargin(*list), 56 + 2 * 16);

  delete list;
  QScrollArea* again = makeList();
  place.setList(again, roomAsContentMargin(*again, 8));
  QCoreApplication::processEvents();
  EXPECT_EQ(bottomMargin(*again), 56 + 2 * 16);
}

}  // namespace
}  // namespace ravureda
