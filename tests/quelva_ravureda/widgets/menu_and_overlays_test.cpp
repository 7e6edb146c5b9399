#include "quelva_ravureda/src/widgets/animation_controller.h"
#include "quelva_ravureda/src/widgets/app_notification_overlay.h"
#include "quelva_ravureda/src/widgets/layout_kit.h"
#include "quelva_ravureda/src/widgets/menu.h"
#include "quelva_ravureda/src/widgets/modal_overlay.h"
#include "quelva_ravureda/src/widgets/quelva_card.h"
#include "quelva_ravureda/src/widgets/side_panel.h"
#include "tests/quelva_ravureda/widgets/test_common_views.h"
#include "tests/support/window_click.h"
#include "timing/test_clock.h"

#include <QCoro/QCoroSignal>
#include <QCoro/QCoroTask>
#include <QLabel>
#include <QPointer>
#include <QPushButton>
#include <QTest>
#include <QToolButton>
#include <QVBoxLayout>
#include <gtest/gtest.h>

#include <optional>
#include <utility>
#include <vector>

namespace ravureda {
namespace {

using namespace std::chrono_literals;

TEST(CommonViewsMenuPlacement, BottomLeftHangsFromTheStartCornerAndIsBounded) {
  const QRect anchor(100, 40, 80, 30);
  EXPECT_EQ(menuCardGeometry(anchor, {200, 150}, {1000, 800}, MenuAlignment::bottomLeft, Qt::LeftToRight),
            QRect(100, 70, 200, 150));
  // Right-to-left: from the anchor's bottom-right corner, growing from the card's top-right.
  EXPECT_EQ(menuCardGeometry(anchor, {200, 150}, {1000, 800}, MenuAlignment::bottomLeft, Qt::RightToLeft),
            QRect(180 - 200, 70, 200, 150));
  EXPECT_EQ(menuAttachment(MenuAlignment::bottomLeft, Qt::RightToLeft).cardPoint, Qt::AlignTop | Qt::AlignRight);
  // At most 90 % of the width and 80 % of the height.
  EXPECT_EQ(menuCardGeometry(anchor, {2000, 2000}, {1000, 800}, MenuAlignment::bottomLeft, Qt::LeftToRight).size(),
            QSize(900, 640));
  EXPECT_EQ(menuAttachment(MenuAlignment::topCenter, Qt::RightToLeft).anchorPoint, Qt::AlignTop | Qt::AlignHCenter);
}

// A card that would run past the layer's bottom opens above its anchor
// (the store switcher's popup at the foot of the sidebar ran off the window),
// or is lifted inside the layer when there is no room above either.
TEST(CommonViewsMenuPlacement, ACardNeverRunsPastTheBottomEdge) {
  const QSize layer(1000, 800);
  struct Case {
    QRect anchor;
    MenuAlignment alignment;
    QRect expected;
  };
  const Case cases[] = {
      {QRect(10, 700, 200, 60), MenuAlignment::bottomLeft, QRect(10, 700 - 300, 240, 300)},
      {QRect(10, 700, 200, 60), MenuAlignment::centerLeft, QRect(10, 500, 240, 300)},
      {QRect(10, 100, 200, 60), MenuAlignment::bottomLeft, QRect(10, 160, 240, 300)},
  };
  for (const Case& c : cases) {
    const QRect card = menuCardGeometry(c.anchor, {240, 300}, layer, c.alignment, Qt::LeftToRight);
    EXPECT_EQ(card, c.expected) << c.anchor.y();
    EXPECT_LE(card.bottom(), layer.height() - 1);
  }
}

class MenuTest : public ::testing::Test {
 protected:
  common_views_test::CommonViewsWindow screen{AppLocale::en};
  timing::TestClock clock;
  MenuController controller;
  Menu* make() {
    auto* column = new QVBoxLayout(&screen.window);
    auto* chip = new QPushButton(QStringLiteral("Date"));
    QObject::connect(chip, &QPushButton::clicked, &controller, &MenuController::toggle);
    auto* content = new QLabel(QStringLiteral("Today\nYesterday\nThis Week"));
    content->setObjectName(QStringLiteral("menuContent"));
    auto* menu = new Menu(chip, content, &controller);
    column->addWidget(menu, 0, Qt::AlignLeft | Qt::AlignTop);
    column->addStretch(1);
    QApplication::processEvents();
    return menu;
  }
  void run(std::chrono::milliseconds step) {
    clock.advance(step);
    QApplication::processEvents();
  }
};

TEST_F(MenuTest, OpensUnderTheAnchorAndATapOutsideClosesAfterTheRunBack) {
  Menu* menu = make();
  controller.open();
  ASSERT_NE(menu->layer(), nullptr);
  run(200ms);
  ASSERT_TRUE(menu->card()->isVisible());
  const QPoint anchorBottomLeft = menu->anchor()->mapTo(&screen.window, QPoint(0, menu->anchor()->height()));
  EXPECT_EQ(menu->card()->geometry().topLeft(), anchorBottomLeft);

  // A press on the anchor itself lands on the layer first and closes.
  QTest::mouseClick(menu->layer(), Qt::LeftButton, {}, anchorBottomLeft - QPoint(-5, 5));
  EXPECT_FALSE(controller.isOpen());
  EXPECT_NE(menu->layer(), nullptr) << "the layer stays for its closing run";
  run(200ms);
  QApplication::processEvents();
  EXPECT_EQ(menu->layer(), nullptr);
}

// With the menu open, a press on another control closes the menu and
// reaches the control (it was only closing the menu); a press on the anchor
// closes it for good.
TEST_F(MenuTest, APressElsewhereClosesTheMenuAndReachesWhatItLandsOn) {
  Menu* menu = make();
  auto* other = new QPushButton(QStringLiteral("Products"), &screen.window);
  other->setGeometry(600, 400, 120, 40);
  other->show();
  int pressed = 0;
  QObject::connect(other, &QPushButton::clicked, [&] { ++pressed; });
  controller.open();
  run(200ms);
  ASSERT_TRUE(menu->card()->isVisible());
  EXPECT_TRUE(test_support::clickReaches(other));
  EXPECT_EQ(pressed, 1);
  EXPECT_FALSE(controller.isOpen());
  run(200ms);
  QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
  EXPECT_EQ(menu->layer(), nullptr);

  controller.open();
  run(200ms);
  ASSERT_TRUE(menu->card()->isVisible());
  test_support::clickThroughWindow(menu->anchor());
  EXPECT_FALSE(controller.isOpen());
  run(200ms);
  EXPECT_FALSE(controller.isOpen());
}

TEST_F(MenuTest, ToggleTwiceWhileOpeningUsesOneLayer) {
  Menu* menu = make();
  controller.toggle();
  QWidget* first = menu->layer();
  run(50ms);
  controller.toggle();
  EXPECT_EQ(menu->layer(), first);
  run(200ms);
  QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
  EXPECT_EQ(menu->layer(), nullptr);
  EXPECT_EQ(screen.window.findChildren<QWidget*>(QStringLiteral("menuLayer")).size(), 0);
}

// A row's menu closed, then the row rebuilt before the next turn: the layer
// that waited for its deletion goes with the menu, and the window's next
// events (a resize, a card asking for a new size) reach nothing of it.
TEST_F(MenuTest, AMenuDeletedAfterItsRunBackTakesItsLayerAlong) {
  Menu* menu = make();
  controller.open();
  run(200ms);
  controller.close();
  clock.advance(200ms);
  ASSERT_EQ(menu->layer(), nullptr) << "the run back has ended";
  delete menu;
  ASSERT_EQ(screen.window.findChildren<QWidget*>(QStringLiteral("menuLayer")).size(), 0);
  screen.window.resize(screen.window.size() + QSize(40, 30));
  QApplication::processEvents();
  QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
  EXPECT_EQ(screen.window.findChildren<QWidget*>(QStringLiteral("menuLayer")).size(), 0);
}

TEST_F(MenuTest, OpenedAgainWhileClosingItComesBackAfterTheRunBack) {
  Menu* menu = make();
  controller.open();
  run(200ms);
  controller.close();
  run(50ms);
  controller.open();
  run(200ms);
  QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
  // The controller says open, so the menu shows rather than hiding while open.
  ASSERT_NE(menu->card(), nullptr);
  run(200ms);
  EXPECT_TRUE(menu->card()->isVisible());
  EXPECT_EQ(screen.window.findChildren<QWidget*>(QStringLiteral("menuLayer")).size(), 1);
}

TEST_F(MenuTest, ClickInsideTheCardReachesItsControlsAndKeepsItOpen) {
  Menu* menu = make();
  controller.open();
  run(200ms);
  QTest::mouseClick(menu->card(), Qt::LeftButton, {}, QPoint(5, 5));
  EXPECT_TRUE(controller.isOpen());
  delete menu;  // goes at once, layer and all
  EXPECT_EQ(screen.window.findChildren<QWidget*>(QStringLiteral("menuLayer")).size(), 0);
}

// The card is opaque whatever its content paints: rows behind an open menu
// must not show through it, while it grows and once it has grown.
TEST_F(MenuTest, TheCardHidesWhatLiesBehindIt) {
  QPalette busy = screen.window.palette();
  busy.setColor(QPalette::Window, Qt::red);
  screen.window.setPalette(busy);
  Menu* menu = make();
  controller.open();
  run(100ms);
  run(200ms);
  ASSERT_TRUE(menu->card()->isVisible());
  const QRect card = menu->card()->geometry();
  const QImage shot = screen.window.grab().toImage();
  // Past the rounded corners, away from the text.
  for (const QPoint& inside : {card.center(), card.topRight() + QPoint(-card.height() / 2, card.height() / 2)}) {
    const QColor pixel = shot.pixelColor(inside);
    EXPECT_FALSE(pixel.red() > 200 && pixel.green() < 80 && pixel.blue() < 80)
        << "behind the card at " << inside.x() << "," << inside.y();
  }
}

class AppNotificationTest : public ::testing::Test {
 protected:
  common_views_test::CommonViewsWindow screen{AppLocale::en};
  timing::TestClock clock;
  AppNotificationOverlay* overlay = new AppNotificationOverlay(new QLabel(QStringLiteral("page")), &screen.window);
  void run(std::chrono::milliseconds step) {
    clock.advance(step);
    QApplication::processEvents();
  }
  QString shown() const { return overlay->current() ? overlay->current()->message : QString(); }
  // Made after its window was shown, the overlay shows when told, over the
  // whole window as the shell lays it.
  void SetUp() override {
    overlay->resize(screen.window.size());
    overlay->show();
  }
};

TEST_F(AppNotificationTest, ANewNotificationReplacesTheShownOneWithItsFullTime) {
  AppNotificationManager::instance().show(QStringLiteral("Version information copied"));
  run(1s);
  AppNotificationManager::instance().show(QStringLiteral("Second"));
  EXPECT_EQ(shown(), QStringLiteral("Second"));
  run(2999ms);
  EXPECT_EQ(shown(), QStringLiteral("Second"));
  run(1ms);
  EXPECT_FALSE(overlay->current().has_value());
  EXPECT_FALSE(overlay->bar()->isVisible());
}

TEST_F(AppNotificationTest, ClosingLeavesNoTimerAndTheNextGetsItsFullTime) {
  AppNotificationManager::instance().show(QStringLiteral("One"), 3s);
  run(2s);
  common_views_test::pressOnScreen(overlay->bar()->findChild<QToolButton*>(QStringLiteral("appNotificationClose")));
  EXPECT_FALSE(overlay->hasPendingTimer());
  AppNotificationManager::instance().show(QStringLiteral("Two"), 3s);
  run(2500ms);
  EXPECT_EQ(shown(), QStringLiteral("Two"));
  run(500ms);
  EXPECT_FALSE(overlay->current().has_value());
}

class SidePanelTest : public ::testing::TestWithParam<AppLocale> {};

TEST_P(SidePanelTest, EntersAtTheTrailingEdgeWithItsCloseButtonTowardsTheCentre) {
  common_views_test::CommonViewsWindow screen(GetParam(), {1000, 700});
  timing::TestClock clock;
  QList<QWidget*> actions{new QPushButton(QStringLiteral("OK"))};
  PanelRoute* route = showPanel(&screen.window, [&](PanelRoute& r) {
    return new StandardPanelContent(r, new QLabel(QStringLiteral("Body")), {.actions = actions});
  });
  QApplication::processEvents();
  ASSERT_TRUE(route->isSidePanel());
  // It starts fully outside the trailing edge and slides to its place.
  EXPECT_DOUBLE_EQ(route->entryOffset(), 1.0);
  if (GetParam() == AppLocale::ar)
    EXPECT_LT(route->card()->geometry().right(), 0);
  else
    EXPECT_GE(route->card()->x(), route->width());
  clock.advance(300ms);
  QApplication::processEvents();
  EXPECT_DOUBLE_EQ(route->entryOffset(), 0.0);
  auto* body = static_cast<StandardPanelContent*>(route->body());
  const QRect card = route->card()->geometry();
  const QPoint close = body->closeButton()->mapTo(route, QPoint(0, 0));
  if (GetParam() == AppLocale::ar) {
    EXPECT_EQ(card.left(), 0);
    EXPECT_GT(close.x(), card.left() + card.width() / 2);
  } else {
    EXPECT_EQ(card.right(), route->width() - 1);
    EXPECT_LT(close.x(), card.left() + card.width() / 2);
  }
  EXPECT_NE(body->actionRow(), nullptr);
  // What it closes with, read as it closes: a closed panel goes soon after.
  std::optional<std::optional<QVariant>> closedWith;
  QObject::connect(route, &ModalOverlay::closed, [&] { closedWith = route->result(); });
  const QPointer<PanelRoute> open(route);
  common_views_test::pressOnScreen(body->closeButton());
  ASSERT_TRUE(closedWith.has_value()) << "the close button closes the panel";
  EXPECT_FALSE(closedWith->has_value());
  EXPECT_TRUE(test_support::waitUntil([&] { return !open; }));
}

// The screen behind a panel never shows through it (the onboarding panel
// showed the overview's chart between its own lines).
TEST_P(SidePanelTest, TheCardHidesWhatLiesBehindIt) {
  common_views_test::CommonViewsWindow screen(GetParam(), {1000, 700});
  QPalette busy = screen.window.palette();
  busy.setColor(QPalette::Window, Qt::red);
  screen.window.setPalette(busy);
  timing::TestClock clock;
  PanelRoute* route = showPanel(&screen.window, [&](PanelRoute& r) {
    return new StandardPanelContent(r, new QLabel(QStringLiteral("Body")), {});
  });
  QApplication::processEvents();
  clock.advance(300ms);
  QApplication::processEvents();
  const QWidget* card = route->card();
  const QImage shot = screen.window.grab().toImage();
  const QColor pixel = shot.pixelColor(card->mapTo(&screen.window, QPoint(card->width() / 2, card->height() * 3 / 4)));
  EXPECT_LT(std::abs(pixel.red() - pixel.green()), 24) << pixel.name().toStdString();
}

// The entry's frame under way on the machine's clock hands the run over to a
// test clock installed meanwhile, which goes on from the machine's time.
TEST_P(SidePanelTest, AnEntryBegunBeforeATestClockCameEndsOnIt) {
  common_views_test::CommonViewsWindow screen(GetParam(), {1000, 700});
  PanelRoute* route = showPanel(&screen.window, [&](PanelRoute& r) {
    return new StandardPanelContent(r, new QLabel(QStringLiteral("Body")), {});
  });
  auto* entry = route->findChild<AnimationController*>();
  ASSERT_TRUE(entry);
  ASSERT_TRUE(entry->isAnimating());
  timing::TestClock clock;
  // A run that asks for frames without end is stopped, to fail here rather
  // than hang.
  int frames = 0;
  QObject::connect(entry, &AnimationController::valueChanged, route, [&] {
    if (++frames > 100) entry->stop();
  });
  ASSERT_TRUE(test_support::waitUntil([&] { return clock.nextDue().has_value() || !entry->isAnimating(); }));
  clock.advance(300ms);
  QApplication::processEvents();
  EXPECT_FALSE(entry->isAnimating());
  EXPECT_DOUBLE_EQ(route->entryOffset(), 0.0);
  EXPECT_LE(frames, 100);
}

// A side panel opened over another (the offer form over the modifiers
// panel) stands at the same edge, wider or narrower: only the top one shows
// its close button, none peeks out beside or under it, and the press at the
// top one's place closes that one alone; the one below then shows its own
// again, at its place, and it closes that one.
TEST_P(SidePanelTest, APanelOverAnotherShowsTheOnlyCloseButtonAndGivesItBackWhenItCloses) {
  common_views_test::CommonViewsWindow screen(GetParam(), {1400, 900});
  timing::TestClock clock;
  for (const auto& [lowerWidth, upperWidth] : {std::pair{520.0, 400.0}, std::pair{400.0, 520.0}}) {
    SCOPED_TRACE(QStringLiteral("%1 under %2").arg(lowerWidth).arg(upperWidth).toStdString());
    const auto open = [&](double width) {
      PanelRoute* route = showPanel(&screen.window, [&](PanelRoute& r) {
        return new StandardPanelContent(r, new QLabel(QStringLiteral("Body")), {.width = width});
      });
      QApplication::processEvents();
      clock.advance(300ms);
      QApplication::processEvents();
      return QPointer<PanelRoute>(route);
    };
    const QPointer<PanelRoute> lower = open(lowerWidth);
    QToolButton* lowerClose = static_cast<StandardPanelContent*>(lower->body())->closeButton();
    const QRect lowerPlace(lowerClose->mapTo(&screen.window, QPoint()), lowerClose->size());
    const QPointer<PanelRoute> upper = open(upperWidth);
    QToolButton* upperClose = static_cast<StandardPanelContent*>(upper->body())->closeButton();
    EXPECT_TRUE(upperClose->isVisible());
    EXPECT_FALSE(lowerClose->isVisible()) << "the covered panel's close button shows beside the top one's";
    EXPECT_EQ(screen.window.childAt(upperClose->mapTo(&screen.window, upperClose->rect().center())), upperClose);
    common_views_test::pressOnScreen(upperClose);
    ASSERT_TRUE(upper.isNull() || upper->isClosed());
    ASSERT_TRUE(lower && !lower->isClosed()) << "the press closed the panel below too";
    QApplication::processEvents();
    EXPECT_TRUE(lowerClose->isVisible());
    EXPECT_EQ(QRect(lowerClose->mapTo(&screen.window, QPoint()), lowerClose->size()), lowerPlace);
    common_views_test::pressOnScreen(lowerClose);
    EXPECT_TRUE(lower.isNull() || lower->isClosed());
    EXPECT_TRUE(test_support::waitUntil([&] { return !lower && !upper; }));
  }
}

INSTANTIATE_TEST_SUITE_P(CommonViews, SidePanelTest, ::testing::Values(AppLocale::ar, AppLocale::en),
                         [](const auto& info) { return info.param == AppLocale::ar ? "ar" : "en"; });

// Its frames follow the machine's clock: none comes before the end, where a
// frame would only ask for the next at once.
TEST(AnimationControllerRun, AShortRunReportsOnlyItsEnd) {
  AnimationController run(1ms);
  std::vector<double> values;
  QObject::connect(&run, &AnimationController::valueChanged, [&](double value) { values.push_back(value); });
  run.forward();
  ASSERT_TRUE(test_support::waitUntil([&] { return run.status() == AnimationController::Status::completed; }));
  EXPECT_EQ(values, std::vector<double>{1.0});
}

// What a caller of an overlay does: waits for it to close, then reads what
// it closed with.
QCoro::Task<std::optional<QVariant>> closedResult(QPointer<ModalOverlay> overlay) {
  co_await qCoro(overlay.data(), &ModalOverlay::closed);
  std::optional<QVariant> result = overlay ? overlay->result() : std::nullopt;
  co_return result;
}

// The caller resumes on a later turn through a call queued on the overlay:
// the overlay goes only after it, even when the deferred deletions are run
// ahead of the other posted events, as Qt's own test wait runs them.
TEST(CommonViewsOverlay, TheCallerWaitingForTheCloseReadsTheResultBeforeTheOverlayGoes) {
  common_views_test::CommonViewsWindow screen(AppLocale::en);
  const QPointer<ModalOverlay> overlay = new ModalOverlay(&screen.window);
  test_support::PendingTask<std::optional<QVariant>> waiting(closedResult(overlay));
  overlay->dismissWith(QStringLiteral("chosen"));
  QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
  ASSERT_TRUE(test_support::waitUntil([&] { return waiting.done(); })) << "the caller never heard of the close";
  EXPECT_EQ(waiting.value(), std::optional<QVariant>(QStringLiteral("chosen")));
  EXPECT_TRUE(test_support::waitUntil([&] { return !overlay; }));
}

TEST(CommonViewsSheet, NarrowWindowsGetASheetWithoutCloseButtonThatDragsClosed) {
  common_views_test::CommonViewsWindow screen(AppLocale::en, {499, 800});
  PanelRoute* route = showPanel(
      &screen.window,
      [](PanelRoute& r) {
        return new StandardPanelContent(r, new QLabel(QStringLiteral("Body")), {.mode = PanelMode::panel});
      },
      PanelMode::panel, false);
  QApplication::processEvents();
  ASSERT_FALSE(route->isSidePanel());
  auto* body = static_cast<StandardPanelContent*>(route->body());
  EXPECT_EQ(body->closeButton(), nullptr);
  EXPECT_EQ(body->actionRow(), nullptr);
  // Not dismissible by the barrier...
  QTest::mouseClick(route, Qt::LeftButton, {}, QPoint(10, 10));
  EXPECT_FALSE(route->isClosed());
  // ...but dragging the sheet down closes it.
  const QPoint top = route->card()->geometry().topLeft() + QPoint(40, 10);
  QTest::mousePress(route, Qt::LeftButton, {}, top);
  QMouseEvent move(QEvent::MouseMove, QPointF(top + QPoint(0, 120)), QPointF(route->mapToGlobal(top + QPoint(0, 120))),
                   Qt::NoButton, Qt::LeftButton, Qt::NoModifier);
  QApplication::sendEvent(route, &move);
  QTest::mouseRelease(route, Qt::LeftButton, {}, top + QPoint(0, 120));
  EXPECT_TRUE(route->isClosed());
}

TEST(CommonViewsLayoutKit, FadesGridsAndTableRows) {
  EXPECT_EQ(scrollFades(0, 0), (ScrollFades{0, 0}));
  EXPECT_EQ(scrollFades(40, 500), (ScrollFades{0.5, 1}));
  EXPECT_EQ(scrollFades(500, 500), (ScrollFades{1, 0}));
  EXPECT_EQ(scrollFadeAlphas(0.8), (std::array<int, 3>{0, 80, 204}));

  QList<QWidget*> five;
  for (int i = 0; i < 5; ++i) five << new QLabel(QString::number(i));
  FlexGrid grid(2, 4, five);
  EXPECT_EQ(grid.rowCount(), 3);
  EXPECT_THROW(FlexGrid(0, 4, {}), std::invalid_argument);

  auto* row = new FlexTableItem({new QLabel(QStringLiteral("a")), new QLabel(QStringLiteral("b")),
                                 new QLabel(QStringLiteral("c"))});
  EXPECT_EQ(row->configOf(0).flex, 1) << "outside a table";
  FlexTable table({{40.0, 40.0, std::nullopt}, {std::nullopt, std::nullopt, 2}}, 8, nullptr);
  row->setParent(&table);
  EXPECT_FALSE(row->configOf(0).flex.has_value());
  EXPECT_EQ(row->configOf(1).flex, 2);
  EXPECT_EQ(row->configOf(2).flex, 1) << "more cells than configurations";
}

// The remembered heights are the label's own, and a new text, font or
// margin is measured again rather than answered from before.
TEST(CommonViewsLayoutKit, AWrappedLabelAnswersAsAPlainOneAfterEveryChange) {
  const QString shortText = QStringLiteral("Connect your store");
  const QString longText = QStringLiteral("Connect your store to the service and follow every order as it comes in");
  WrappedLabel remembering(shortText);
  QLabel plain(shortText);
  plain.setWordWrap(true);
  const auto same = [&](const char* step) {
    for (int width : {60, 120, 400, 60})
      EXPECT_EQ(remembering.heightForWidth(width), plain.heightForWidth(width)) << step << " at " << width;
  };
  same("first");
  remembering.setText(longText);
  plain.setText(longText);
  EXPECT_GT(plain.heightForWidth(60), plain.heightForWidth(400));
  same("new text");
  QFont larger = plain.font();
  larger.setPointSizeF(larger.pointSizeF() * 2);
  remembering.setFont(larger);
  plain.setFont(larger);
  same("larger font");
  remembering.setContentsMargins(10, 10, 10, 10);
  plain.setContentsMargins(10, 10, 10, 10);
  same("margins");
  remembering.setWordWrap(false);
  plain.setWordWrap(false);
  same("unwrapped");
}

TEST(CommonViewsLayoutKit, LoadingShutsOutInputAndStoppingGivesItBack) {
  common_views_test::CommonViewsWindow screen(AppLocale::en, {300, 200});
  int presses = 0;
  auto* button = new QPushButton(QStringLiteral("Save"));
  QObject::connect(button, &QPushButton::clicked, [&] { ++presses; });
  auto* box = new LoadingBox(button, true, &screen.window);
  box->resize(200, 100);
  box->show();
  QApplication::processEvents();
  QTest::mouseClick(button, Qt::LeftButton);
  EXPECT_EQ(presses, 0);
  box->setLoading(false);
  EXPECT_EQ(button->graphicsEffect(), nullptr);
  QTest::mouseClick(button, Qt::LeftButton);
  EXPECT_EQ(presses, 1);
}

TEST(CommonViewsCards, FrostedFillAlphaAndFlagDefaults) {
  common_views_test::CommonViewsWindow screen(AppLocale::en, {300, 200});
  QuelvaCard plain(nullptr, QuelvaCard::Options{.color = QColor(10, 20, 30, 60)});
  EXPECT_FALSE(plain.isFrosted());
  EXPECT_EQ(plain.fillColor().alpha(), 60);
  QuelvaCard frosted(nullptr, QuelvaCard::Options{.blur = 10});
  EXPECT_EQ(frosted.fillColor().alpha(), 100);
  EXPECT_EQ(Flag().text(), QStringLiteral("Empty"));
  std::unique_ptr<QWidget> cell(textOrFlag(QString(), QStringLiteral("None")));
  ASSERT_NE(cell->findChild<Flag*>(), nullptr);
  EXPECT_EQ(cell->findChild<Flag*>()->text(), QStringLiteral("None"));
  OfflineIndicator online(false);
  EXPECT_EQ(online.size(), QSize(0, 0));
  OfflineIndicator offline(true);
  EXPECT_EQ(offline.findChild<QPushButton*>(), nullptr);
}

}  // namespace
}  // namespace ravureda
