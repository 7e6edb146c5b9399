#include "quelva_ravureda/src/remote_config/config_handler.h"

#include "quelva_ravureda/src/core/preferences_store.h"
#include "quelva_ravureda/src/remote_config/config_provider.h"
#include "quelva_ravureda/src/remote_config/popup_dialog.h"
#include "quelva_ravureda/src/remote_config/popup_history.h"
#include "quelva_ravureda/src/remote_config/remote_config_preferences.h"
#include "quelva_ravureda/src/remote_config/window_overlay_dialog.h"
#include "tests/quelva_ravureda/router/test_router_fixture.h"
#include "tests/quelva_ravureda/widgets/test_common_views.h"
#include "tests/support/async_helpers.h"

#include <QImage>
#include <QPainter>
#include <QPushButton>
#include <QTemporaryDir>
#include <QWidget>
#include <gtest/gtest.h>

#include <array>
#include <functional>

namespace ravureda {
namespace {

using namespace std::chrono_literals;
using quelva::PopupActionType;
using quelva::PopupStrategy;
using remote_config_preferences::kPopupInteracted;
using remote_config_preferences::kPopupLastShown;
using test_support::waitUntil;

constexpr qint64 kNow = 1'765'000'000'000;

quelva::PopupConfig popup(const char* image, PopupStrategy strategy,
                          QStringList routes = {QStringLiteral("/stores/:storeId/orders")},
                          quelva::PopupAction action = {PopupActionType::route, QStringLiteral("/stores/:storeId/products")}) {
  return {QString::fromUtf8(image), std::move(routes), strategy, std::move(action)};
}

// A handler over the program's router, a store in a temporary folder, a
// window that can be made to vanish, and the router fixture's test clock
// standing at kNow.
struct HandlerFixture : router_testing::RouterFixture {
  QTemporaryDir dir;
  std::unique_ptr<PreferencesStore> store = std::make_unique<PreferencesStore>(dir.filePath(QStringLiteral("p.ini")));
  ConfigProvider provider;
  QWidget window;
  bool windowReady = true;
  QStringList opened;
  // Pictures that cannot be had.
  QStringList unreachableImages;
  std::unique_ptr<ConfigHandler> handler;

  HandlerFixture() {
    clock.setWallTime(timing::WallTime(std::chrono::milliseconds(kNow)));
    signInAsOwner();
    window.resize(640, 480);
    window.show();
  }

  void start(QList<quelva::PopupConfig> popups) {
    ConfigHandlerEnvironment env;
    env.navigator = [this]() -> QWidget* { return windowReady ? &window : nullptr; };
    env.popupActions.openExternal = [this](const QUrl& url) {
      opened.append(url.toString());
      return true;
    };
    env.popupActions.loadImage = [this](QUrl url) -> QCoro::Task<QImage> {
      if (unreachableImages.contains(url.toString())) co_return QImage();
      QImage image(40, 30, QImage::Format_RGB32);
      image.fill(Qt::darkGreen);
      co_return image;
    };
    handler = std::make_unique<ConfigHandler>(provider, *store, router, std::move(env));
    auto config = std::make_shared<quelva::AppConfig>();
    config->popups = std::move(popups);
    provider.setConfig(std::move(config));
  }

  PopupDialog* waitForPopup() {
    waitUntil([&] { return handler->currentPopup() && handler->currentPopup()->isVisible(); }, 2s);
    return handler->currentPopup();
  }
  // No popup, even once every retry of the check has run out.
  bool staysWithoutPopup() {
    clock.advance(ConfigHandler::kCheckRetryDelay * (ConfigHandler::kCheckRetries + 1));
    return handler->currentPopup() == nullptr;
  }
  void closeWithoutAction(PopupDialog* dialog) { common_views_test::pressOnScreen(dialog->closeButton()); }
};

TEST(ConfigHandlerTest, AlwaysShowsOncePerRunAndRecordsTheShowing) {
  HandlerFixture f;
  f.go(QStringLiteral("/stores/s1/orders/o7"));
  f.start({popup("https://cdn.dz/a.webp", PopupStrategy::always)});
  PopupDialog* dialog = f.waitForPopup();
  ASSERT_NE(dialog, nullptr);
  EXPECT_EQ(f.store->get(kPopupLastShown.with(QStringLiteral("https://cdn.dz/a.webp"))), kNow);
  ASSERT_NO_FATAL_FAILURE(f.closeWithoutAction(dialog));
  EXPECT_FALSE(f.store->contains(kPopupInteracted.with(QStringLiteral("https://cdn.dz/a.webp"))));

  f.go(QStringLiteral("/stores/s1/orders"));
  EXPECT_TRUE(f.staysWithoutPopup());
}

// A popup whose picture cannot be had never covers the screen with a broken
// picture; it is not counted as shown, and the next popup still comes.
TEST(ConfigHandlerTest, PopupWhosePictureFailsIsSkippedAndNotRecorded) {
  HandlerFixture f;
  f.unreachableImages = {QStringLiteral("https://cdn.dz/gone.webp")};
  f.go(QStringLiteral("/stores/s1/orders"));
  f.start({popup("https://cdn.dz/gone.webp", PopupStrategy::once), popup("https://cdn.dz/ok.webp", PopupStrategy::always)});
  PopupDialog* dialog = f.waitForPopup();
  ASSERT_NE(dialog, nullptr);
  EXPECT_EQ(dialog->popup().imageUrl, u"https://cdn.dz/ok.webp");
  EXPECT_TRUE(waitUntil([&] { return dialog->hasImage(); }, 2s));
  EXPECT_FALSE(f.store->contains(kPopupLastShown.with(QStringLiteral("https://cdn.dz/gone.webp"))));
  EXPECT_FALSE(f.handler->shownThisRun().contains(QStringLiteral("https://cdn.dz/gone.webp")));
}

TEST(ConfigHandlerTest, OnceShownInAnEarlierRunStaysHiddenAndOtherScreensShowNothing) {
  HandlerFixture f;
  f.store->set(kPopupLastShown.with(QStringLiteral("https://cdn.dz/once.webp")), kNow - qint64(86'400'000) * 40);
  f.go(QStringLiteral("/stores/s1/orders"));
  f.start({popup("https://cdn.dz/once.webp", PopupStrategy::once),
           popup("https://cdn.dz/products.webp", PopupStrategy::always, {QStringLiteral("/stores/:storeId/products")})});
  EXPECT_TRUE(f.staysWithoutPopup());
  // The second one belongs to the products screen.
  f.go(QStringLiteral("/stores/s1/products"));
  PopupDialog* dialog = f.waitForPopup();
  ASSERT_NE(dialog, nullptr);
  EXPECT_EQ(dialog->popup().imageUrl, u"https://cdn.dz/products.webp");
}

TEST(ConfigHandlerTest, NextPopupFollowsACloseButNotATapWhoseRouteActionNavigates) {
  {
    HandlerFixture f;
    f.go(QStringLiteral("/stores/s1/orders"));
    f.start({popup("https://cdn.dz/1.webp", PopupStrategy::always), popup("https://cdn.dz/2.webp", PopupStrategy::always)});
    PopupDialog* first = f.waitForPopup();
    ASSERT_NE(first, nullptr);
    ASSERT_NO_FATAL_FAILURE(f.closeWithoutAction(first));
    f.clock.advance(ConfigHandler::kNextPopupDelay - 1ms);
    EXPECT_EQ(f.handler->currentPopup(), nullptr);
    f.clock.advance(1ms);
    // The first may be gone and its memory reused: tell them apart by image.
    EXPECT_TRUE(waitUntil([&] {
      return f.handler->currentPopup() && f.handler->currentPopup()->popup().imageUrl == u"https://cdn.dz/2.webp";
    }, 2s));
  }
  HandlerFixture f;
  f.go(QStringLiteral("/stores/s1/orders"));
  f.start({popup("https://cdn.dz/1.webp", PopupStrategy::dailyTillInteract),
           popup("https://cdn.dz/2.webp", PopupStrategy::always)});
  PopupDialog* first = f.waitForPopup();
  ASSERT_NE(first, nullptr);
  first->tapImage();
  EXPECT_TRUE(f.store->get(kPopupInteracted.with(QStringLiteral("https://cdn.dz/1.webp"))).value_or(false));
  ASSERT_TRUE(waitUntil([&] { return f.router.currentMatch().uri() == u"/stores/s1/products"; }, 2s));
  EXPECT_TRUE(f.staysWithoutPopup());
  EXPECT_FALSE(f.handler->shownThisRun().contains(QStringLiteral("https://cdn.dz/2.webp")));
  // Tapped once, a dailyTillInteract popup is done for good, even a day later.
  EXPECT_FALSE(strategyAllows(PopupStrategy::dailyTillInteract,
                              PopupHistory(*f.store).record(QStringLiteral("https://cdn.dz/1.webp")), kNow + 86'400'000 * 3));
}

TEST(ConfigHandlerTest, ExternalActionOpensOnlyWebAddressesWithTheStoreFilledIn) {
  HandlerFixture f;
  f.go(QStringLiteral("/stores/s1/orders"));
  f.start({popup("https://cdn.dz/x.webp", PopupStrategy::always, {QStringLiteral("/")},
                 {PopupActionType::externalUrl, QStringLiteral("javascript:alert(1)")}),
           popup("https://cdn.dz/y.webp", PopupStrategy::always, {QStringLiteral("/stores")},
                 {PopupActionType::externalUrl, QStringLiteral("https://shop.dz/:storeId/promo")})});
  PopupDialog* dialog = f.waitForPopup();
  ASSERT_NE(dialog, nullptr);
  EXPECT_EQ(dialog->popup().imageUrl, u"https://cdn.dz/y.webp");
  dialog->tapImage();
  EXPECT_EQ(f.opened, QStringList{QStringLiteral("https://shop.dz/s1/promo")});

  // A refused address ends the tap: nothing opens, nothing is recorded, the dialog stays.
  HandlerFixture g;
  g.start({popup("https://cdn.dz/x.webp", PopupStrategy::always, {QStringLiteral("/")},
                 {PopupActionType::externalUrl, QStringLiteral("javascript:alert(1)")})});
  PopupDialog* refused = g.waitForPopup();
  ASSERT_NE(refused, nullptr);
  refused->tapImage();
  EXPECT_TRUE(g.opened.isEmpty());
  EXPECT_TRUE(refused->isVisible());
  EXPECT_FALSE(g.store->contains(kPopupInteracted.with(QStringLiteral("https://cdn.dz/x.webp"))));
}

TEST(ConfigHandlerTest, APopupThatFoundNoWindowDoesNotCountAsShown) {
  HandlerFixture f;
  f.windowReady = false;
  f.go(QStringLiteral("/stores/s1/orders"));
  f.start({popup("https://cdn.dz/once.webp", PopupStrategy::once)});
  EXPECT_TRUE(f.staysWithoutPopup());
  EXPECT_FALSE(f.store->contains(kPopupLastShown.with(QStringLiteral("https://cdn.dz/once.webp"))));
  EXPECT_TRUE(f.handler->shownThisRun().isEmpty());

  f.windowReady = true;
  f.go(QStringLiteral("/stores/s1/orders/o7"));
  EXPECT_NE(f.waitForPopup(), nullptr);
}

// Black on the left half, white on the right: what the backdrop is made of.
class BackdropHalvesWidget final : public QWidget {
 protected:
  void paintEvent(QPaintEvent*) override {
    QPainter painter(this);
    painter.fillRect(rect(), Qt::black);
    painter.fillRect(QRect(width() / 2, 0, width() - width() / 2, height()), Qt::white);
  }
};

// The popup's backdrop blur spreads a sharp edge over about its sigma and
// leaves what lies far from the edge as it was, at its size and pixel ratio,
// also where it is made at a smaller size; a widget's picture blurred
// straight (drawn at that smaller size) reads the same as its grab blurred.
TEST(BackdropBlurTest, SpreadsAnEdgeOverItsSigmaAndKeepsTheRest) {
  BackdropHalvesWidget widget;
  widget.resize(120, 60);
  struct Source {
    const char* what;
    double ratio;
    std::function<QImage()> blurred;
  };
  const auto halves = [](double ratio) {
    QImage image(QSize(120, 60) * ratio, QImage::Format_ARGB32_Premultiplied);
    image.setDevicePixelRatio(ratio);
    image.fill(Qt::black);
    QPainter painter(&image);
    painter.fillRect(QRectF(60, 0, 60, 60), Qt::white);
    painter.end();
    return image;
  };
  const std::array<Source, 3> sources{{
      {"a picture", 1.0, [&halves] { return blurredImage(halves(1.0), 3); }},
      {"a picture at twice the pixels", 2.0, [&halves] { return blurredImage(halves(2.0), 3); }},
      {"a widget", widget.devicePixelRatioF(), [&widget] { return blurredPictureOf(&widget, 3); }},
  }};
  for (const Source& source : sources) {
    const QImage out = source.blurred();
    const double ratio = source.ratio;
    ASSERT_EQ(out.size(), QSize(120, 60) * ratio) << source.what;
    EXPECT_EQ(out.devicePixelRatio(), ratio) << source.what;
    const auto grey = [&out, ratio](double x) {
      return qGray(out.pixel(static_cast<int>(x * ratio), out.height() / 2));
    };
    // On the edge the two sides mix; a sigma off it the mix leans to its side.
    EXPECT_NEAR(grey(60), 128, 48) << source.what;
    EXPECT_GT(grey(57), 10) << source.what;
    EXPECT_LT(grey(57), 110) << source.what;
    EXPECT_GT(grey(63), 145) << source.what;
    EXPECT_LT(grey(63), 245) << source.what;
    // Seven sigmas away, as it was.
    EXPECT_LT(grey(39), 8) << source.what;
    EXPECT_GT(grey(81), 247) << source.what;
  }
}

}  // namespace
}  // namespace ravureda
