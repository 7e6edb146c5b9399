// The mark an order card shows beside its carrier mark while this machine's
// dispatch ledger knows of a send the order does not show: a send under
// way, one whose outcome is unknown, a parcel not recorded. The sends go
// from the card's row menu to the carrier's stand-in over real HTTP; the
// mark is found at its place on the card, with its tooltip and the row's
// spoken text, before and after a restart of the program, until the send
// is settled.

#include "quelva/core/quelva.h"
#include "quelva/integrations/delivery/dispatch_ledger.h"
#include "quelva/orders/order.h"
#include "quelva_ravureda/i18n/strings.h"
#include "quelva_ravureda/i18n/strings_orders_view.h"
#include "quelva_ravureda/src/core/preferences_store.h"
#include "quelva_ravureda/src/config/theme/current_theme.h"
#include "quelva_ravureda/src/core/ui_scale.h"
#include "quelva_ravureda/src/orders/actions/order_row_actions.h"
#include "quelva_ravureda/src/orders/list/bloc/orders_bloc.h"
#include "quelva_ravureda/src/orders/list/models/order_list_sync.h"
#include "quelva_ravureda/src/orders/list/views/dialogs/carrier_send_panel.h"
#include "quelva_ravureda/src/orders/list/views/dialogs/dispatch_form_kit.h"
#include "quelva_ravureda/src/orders/list/views/dialogs/dispatch_ledger_keeper.h"
#include "quelva_ravureda/src/orders/list/views/order_carrier_mark.h"
#include "quelva_ravureda/src/orders/list/views/order_list_delegate.h"
#include "quelva_ravureda/src/orders/list/views/orders_view.h"
#include "quelva_ravureda/src/widgets/record_list_effects.h"
#include "quelva_ravureda/src/widgets/menu.h"
#include "quelva_ravureda/src/widgets/side_panel.h"
#include "quelva_ravureda/src/widgets/snack_bar_queue.h"
#include "testing/fake_platform/carrier_host_controls.h"
#include "tests/quelva_ravureda/application_reset.h"
#include "tests/support/async_helpers.h"
#include "tests/support/clock_steps.h"
#include "tests/support/fresh_quelva_fixture.h"
#include "tests/support/screenshots.h"
#include "tests/support/window_click.h"
#include "timing/test_clock.h"

#include <QAccessible>
#include <QApplication>
#include <QHelpEvent>
#include <QListView>
#include <QPaintEvent>
#include <QPushButton>
#include <QRegion>
#include <QTemporaryDir>
#include <QTest>
#include <QToolTip>
#include <gtest/gtest.h>

#include <memory>
#include <optional>

namespace ravureda {
namespace {

using fake_platform::Override;
using quelva::DispatchStanding;
using test_support::waitUntil;

const QString kDispatchStore = QStringLiteral("sto_atlas01");
const QString kOrder = QStringLiteral("ord_0120");

// The order card's texts in the current language.
const auto& statusTexts() { return LocaleSettings::instance().currentTranslations().ordersView().orderStatus(); }

// The ledger's word shows until the order itself shows its dispatch; a
// send under way shows whatever the order holds.
TEST(OrderDispatchMarkOf, TheLedgersWordUntilTheOrderShowsTheDispatch) {
  const char* const none = "{}";
  const char* const delivered = R"({"delivery": {"service": "maystroDelivery", "status": "sent", "payload": {}}})";
  const char* const zimouSent = R"({"zimou": {"status": "sent", "id": "Z-1"}})";
  const char* const broken = R"({"delivery": "broken", "ecomanager": 7})";
  const struct {
    DispatchStanding standing;
    const char* metadata;
    std::optional<DispatchStanding> mark;
  } cases[] = {
      {DispatchStanding::clear, none, std::nullopt},
      {DispatchStanding::clear, delivered, std::nullopt},
      {DispatchStanding::sending, none, DispatchStanding::sending},
      {DispatchStanding::sending, delivered, DispatchStanding::sending},
      {DispatchStanding::outcomeUnknown, none, DispatchStanding::outcomeUnknown},
      {DispatchStanding::outcomeUnknown, delivered, std::nullopt},
      {DispatchStanding::outcomeUnknown, zimouSent, std::nullopt},
      {DispatchStanding::unrecorded, none, DispatchStanding::unrecorded},
      {DispatchStanding::unrecorded, delivered, std::nullopt},
      {DispatchStanding::unrecorded, broken, DispatchStanding::unrecorded},
  };
  for (const auto& c : cases) {
    quelva::Order order;
    order.metadata = quelva::JsonObject(quelva::Json::parse(QByteArray(c.metadata)));
    EXPECT_EQ(dispatchMarkOf(order, c.standing), c.mark) << int(c.standing) << " " << c.metadata;
  }
}

// The orders screen of the program over a data folder of its own, which a
// restart keeps.
class OrderDispatchMarkTest : public test_support::FreshQuelvaTest {
 protected:
  void SetUp() override {
    resetApplicationLook();
    ASSERT_TRUE(dataFolder.isValid());
    FreshQuelvaTest::SetUp();
    startProgram();
    setLocale(AppLocale::en);
    store = quelva::Store::fromJson(quelva::Json(server().record(fake_platform::FakePlatform::kStores, kDispatchStore)));
    const quelva::Store sahel = quelva::Store::fromJson(
        quelva::Json(server().record(fake_platform::FakePlatform::kStores, QStringLiteral("sto_sahel02"))));
    store.integrations.maystroDelivery = sahel.integrations.maystroDelivery;
    session.currentStore = [this] { return std::optional<quelva::Store>(store); };
    session.signedInUserId = [] { return std::optional<QString>(QStringLiteral("usr_merchant01")); };
  }
  void TearDown() override {
    clock.reset();
    QToolTip::hideText();
    SnackBarQueue::instance().clear();
    view.reset();
    bloc.reset();
    resetApplicationLocale();
    FreshQuelvaTest::TearDown();
    quelva::DispatchLedger::setKeeper(nullptr);
  }

  // The program starts over the data folder: the ledger it keeps there, a
  // platform client signed in from the kept session, the orders holder.
  void startProgram() {
    preferences = std::make_unique<PreferencesStore>(dataFolder.filePath(QStringLiteral("quelva.ini")));
    keepDispatchLedgerIn(*preferences);
    quelva::qv().setRealtimeBaseUrl(hostUrl());
    test_support::runTask(quelva::qv().init(apiBaseUrl(), nullptr, nullptr, signedInStorage()));
    bloc = std::make_unique<OrdersBloc>();
  }
  // It ends, with whatever was open, and starts again.
  void restartProgram() {
    QToolTip::hideText();
    SnackBarQueue::instance().clear();
    view.reset();
    bloc.reset();
    quelva::Quelva::replaceInstanceForTesting();
    startProgram();
  }
  static void setLocale(AppLocale locale) {
    test_support::runTask(LocaleSettings::instance().setLocale(locale));
    applyLocaleToApplication(locale);
    test_support::drainEvents();
  }

  void open(int width = 1000) {
    view = std::make_unique<OrdersView>(*bloc, session, kDispatchStore, QVariantMap{});
    view->resize(width, 800);
    view->show();
    ASSERT_TRUE(waitUntil([&] { return rowOf(kOrder) >= 0; }));
    ASSERT_TRUE(waitUntil([&] { return !view->listEffects().isRunning(); }));
  }

  [[nodiscard]] int rowOf(const QString& id) const { return view->listModel().rowOfId(id); }
  [[nodiscard]] QModelIndex indexOf(const QString& id) const { return view->listModel().index(rowOf(id), 0); }
  [[nodiscard]] const quelva::Order& orderOf(const QString& id) const {
    return *std::get<order_list::OrderItem>(view->listModel().recordAt(rowOf(id))).order;
  }
  // The order's row scrolled into view, and its rectangle in the viewport.
  [[nodiscard]] QRect rowRect(const QString& id) const {
    view->listView().scrollTo(indexOf(id), QAbstractItemView::EnsureVisible);
    test_support::drainEvents();
    return view->listView().visualRect(indexOf(id));
  }
  // Where the card of `id` shows the ledger's mark, in the viewport; null
  // when it shows none.
  [[nodiscard]] QRect markRect(const QString& id) const {
    return view->delegate().dispatchMarkRect(rowRect(id), view->layoutDirection(), orderOf(id),
                                             view->listView().font());
  }
  [[nodiscard]] QRect statusRect(const QString& id) const {
    return view->delegate().partRect(rowRect(id), OrderCardPart::statusButton, view->layoutDirection(), orderOf(id),
                                     view->listView().font());
  }
  // The tooltip the list gives when the pointer rests at `at` of its viewport.
  [[nodiscard]] QString tooltipAt(const QPoint& at) const {
    // A tooltip told to hide fades out first.
    QToolTip::hideText();
    EXPECT_TRUE(waitUntil([] { return !QToolTip::isVisible(); }));
    QWidget* viewport = view->listView().viewport();
    QHelpEvent event(QEvent::ToolTip, at, viewport->mapToGlobal(at));
    QApplication::sendEvent(viewport, &event);
    const QString shown = QToolTip::isVisible() ? QToolTip::text() : QString();
    QToolTip::hideText();
    return shown;
  }
  // What a screen reader reads of the order's row.
  [[nodiscard]] QString spokenText(const QString& id) const {
    QAccessibleInterface* list = QAccessible::queryAccessibleInterface(&view->listView());
    if (!list || !list->tableInterface()) return {};
    QAccessibleInterface* cell = list->tableInterface()->cellAt(rowOf(id), 0);
    return cell ? cell->text(QAccessible::Name) : QString();
  }
  void clickOnList(const QPoint& at) const {
    QWidget* viewport = view->listView().viewport();
    QTest::mouseClick(view->windowHandle(), Qt::LeftButton, {}, viewport->mapTo(view.get(), at));
  }

  // The merchant opens the order's Maystro send from its row menu.
  QPointer<CarrierSendPanel> openSend() {
    const QRect row = rowRect(kOrder);
    clickOnList(view->delegate()
                    .partRect(row, OrderCardPart::rowMenu, view->layoutDirection(), orderOf(kOrder),
                              view->listView().font())
                    .center());
    OrderRowMenuButton* menu = nullptr;
    QPushButton* entry = nullptr;
    const bool opened = waitUntil([&] {
      menu = qobject_cast<OrderRowMenuButton*>(view->cardMenu());
      if (!menu || !menu->controller().isOpen() || !menu->menuContent() || !menu->menuContent()->isVisible())
        return false;
      entry = menu->menuContent()->findChild<QPushButton*>(QStringLiteral("sendToMaystro"));
      return entry != nullptr && entry->isVisible();
    });
    if (!opened || !test_support::clickReaches(entry)) {
      ADD_FAILURE() << "the row menu's Maystro send was not pressed";
      return nullptr;
    }
    QPointer<CarrierSendPanel> panel;
    const bool slidIn = waitUntil([&] {
      if (!panel)
        for (QWidget* widget : QApplication::allWidgets())
          if (auto* found = qobject_cast<CarrierSendPanel*>(widget)) panel = found;
      if (!panel) return false;
      for (QObject* at = panel; at != nullptr; at = at->parent())
        if (auto* route = qobject_cast<PanelRoute*>(at)) return route->entryOffset() == 0;
      return false;
    });
    return slidIn ? panel : nullptr;
  }
  [[nodiscard]] int parcels() {
    int count = 0;
    for (const auto& parcel : server().collection(QStringLiteral("carrier_parcels")))
      if (parcel.value("carrier", "") == "maystroDelivery") ++count;
    return count;
  }
  [[nodiscard]] static DispatchStanding standing() { return quelva::DispatchLedger::current().standing(kOrder); }

  // The card shows the mark saying `text` at its place: a round badge in
  // the button's text colour, its tooltip there, and the row's spoken text.
  void expectMark(const QString& text) {
    const QRect mark = markRect(kOrder);
    ASSERT_FALSE(mark.isNull());
    EXPECT_TRUE(statusRect(kOrder).contains(mark));
    const QImage shot = view->listView().viewport()->grab().toImage();
    const QRect button = statusRect(kOrder);
    // Inside the badge, above and beside its sign: the badge's colour,
    // which is not the button's.
    const QPoint inBadge(mark.left() + UiScale::instance().px(3), mark.top() + UiScale::instance().px(5));
    const QPoint buttonEnd(view->layoutDirection() == Qt::RightToLeft ? button.left() + 3 : button.right() - 3,
                           button.center().y());
    EXPECT_NE(shot.pixelColor(inBadge).rgb(), shot.pixelColor(buttonEnd).rgb());
    EXPECT_EQ(tooltipAt(mark.center()), text);
    EXPECT_EQ(tooltipAt(buttonEnd), QString()) << "the rest of the button has no tooltip";
    EXPECT_TRUE(spokenText(kOrder).endsWith(text)) << spokenText(kOrder).toStdString();
  }

  QTemporaryDir dataFolder;
  std::unique_ptr<PreferencesStore> preferences;
  std::optional<timing::TestClock> clock;
  quelva::Store store;
  OrdersSession session;
  std::unique_ptr<OrdersBloc> bloc;
  std::unique_ptr<OrdersView> view;
};

enum class Fault { closeUnanswered, timeOut, recordingFails };

struct MarkCase {
  Fault fault;
  DispatchStanding left;
};

class OrderDispatchMarkFaultTest : public OrderDispatchMarkTest, public testing::WithParamInterface<MarkCase> {};

// The first Save ends without a known outcome (or with the parcel made and
// not recorded); the card shows it, after a restart too and in every
// language, until the next Save settles it: found sent at the platform, or
// recorded. The carrier holds one parcel throughout.
TEST_P(OrderDispatchMarkFaultTest, TheCardShowsTheLedgersWordUntilTheSendIsSettled) {
  const MarkCase c = GetParam();
  open();
  const int plainWidth = statusRect(kOrder).width();
  EXPECT_TRUE(markRect(kOrder).isNull());
  EXPECT_EQ(tooltipAt(statusRect(kOrder).center()), QString());

  QPointer<CarrierSendPanel> panel = openSend();
  ASSERT_TRUE(panel);
  switch (c.fault) {
    case Fault::closeUnanswered:
      fake_platform::answerCarrierSendsWith(server(), QStringLiteral("maystroDelivery"),
                                            fake_platform::CarrierFault::closeUnanswered);
      break;
    case Fault::timeOut:
      clock.emplace();
      fake_platform::answerCarrierSendsWith(server(), QStringLiteral("maystroDelivery"),
                                            fake_platform::CarrierFault::silent);
      break;
    case Fault::recordingFails:
      server().overrideRoute("PUT", QStringLiteral("/v1/orders/:id"), Override::reply(500, QByteArray("{}"), 1));
      break;
  }
  DispatchSubmitButton* save = panel->saveButton();
  ASSERT_TRUE(test_support::clickReaches(save));
  if (c.fault == Fault::timeOut) {
    // The carrier holds the parcel and has not answered: the send is under way.
    ASSERT_TRUE(waitUntil([&] { return parcels() == 1; }));
    ASSERT_TRUE(waitUntil([&] { return !markRect(kOrder).isNull(); }));
    expectMark(statusTexts().dispatchSending());
    ASSERT_TRUE(test_support::advanceInSteps(*clock, [&] { return !save->isBusy(); }, std::chrono::seconds(1), 4 * 32));
    clock.reset();
  }
  ASSERT_TRUE(waitUntil([&] { return !panel || !save->isBusy(); }));
  fake_platform::clearCarrierControls(server());
  ASSERT_EQ(standing(), c.left);
  // What the mark says of the send, in the current language.
  const auto markText = [&] {
    return c.left == DispatchStanding::unrecorded ? statusTexts().dispatchUnrecorded()
                                                  : statusTexts().dispatchOutcomeUnknown();
  };
  const QString text = markText();
  if (panel) {
    auto* cancel = panel->findChild<QPushButton*>(QStringLiteral("formCancelButton"));
    ASSERT_TRUE(cancel);
    ASSERT_TRUE(test_support::clickReaches(cancel));
    ASSERT_TRUE(waitUntil([&] { return !panel; }));
  }
  expectMark(text);
  // The mark follows the carrier's place in the button, which grows by it.
  EXPECT_GT(statusRect(kOrder).width(), plainWidth);
  test_support::keepScreenshot(view->grab().toImage(), QStringLiteral("order_card_dispatch_mark"));

  restartProgram();
  open();
  ASSERT_EQ(standing(), c.left);
  expectMark(text);
  for (const AppLocale locale : {AppLocale::ar, AppLocale::fr}) {
    setLocale(locale);
    const Qt::LayoutDirection direction = locale == AppLocale::ar ? Qt::RightToLeft : Qt::LeftToRight;
    ASSERT_TRUE(waitUntil([&] { return view->layoutDirection() == direction; }));
    // In Arabic the mark is at the button's start on the right.
    expectMark(markText());
  }
  setLocale(AppLocale::en);

  // Meanwhile the platform recorded the parcel (the carrier told it); the
  // order on screen does not show it yet. A parcel not recorded is
  // recorded by the Save itself.
  if (c.left == DispatchStanding::outcomeUnknown) {
    fake_platform::Json record = server().record(QStringLiteral("orders"), kOrder);
    record["metadata"]["delivery"] = {
        {"service", "maystroDelivery"}, {"status", "sent"}, {"payload", {{"id", "MY-1"}}}};
    server().putRecord(QStringLiteral("orders"), record);
  }
  panel = openSend();
  ASSERT_TRUE(panel);
  ASSERT_TRUE(test_support::clickReaches(panel->saveButton()));
  ASSERT_TRUE(waitUntil([&] { return !panel; }));
  EXPECT_EQ(standing(), DispatchStanding::clear);
  ASSERT_TRUE(waitUntil([&] { return markRect(kOrder).isNull(); }));
  EXPECT_EQ(tooltipAt(statusRect(kOrder).center()), QString());
  EXPECT_FALSE(spokenText(kOrder).contains(text));
  EXPECT_EQ(parcels(), 1);
}

INSTANTIATE_TEST_SUITE_P(Faults, OrderDispatchMarkFaultTest,
                         testing::Values(MarkCase{Fault::closeUnanswered, DispatchStanding::outcomeUnknown},
                                         MarkCase{Fault::timeOut, DispatchStanding::outcomeUnknown},
                                         MarkCase{Fault::recordingFails, DispatchStanding::unrecorded}),
                         [](const testing::TestParamInfo<MarkCase>& info) {
                           switch (info.param.fault) {
                             case Fault::closeUnanswered: return std::string("ConnectionClosed");
                             case Fault::timeOut: return std::string("TimeOut");
                             case Fault::recordingFails: return std::string("RecordingFails");
                           }
                           return std::string("Unknown");
                         });

// A change of the ledger's word on one order repaints that order's card
// alone and lays nothing out while the card keeps its height; where the
// mark wraps the card's control line, the card is measured again and the
// rows below it move down.
TEST_F(OrderDispatchMarkTest, ALedgerChangeRepaintsItsCardAloneAndMeasuresItAgain) {
  // Tag chips fill the control line, which wraps at some widths.
  fake_platform::Json record = server().record(QStringLiteral("orders"), kOrder);
  fake_platform::Json entries = fake_platform::Json::array();
  for (const char* name : {"Rappeler", "VIP client", "#meta", "Fragile"})
    entries.push_back({{"userId", "usr_merchant01"}, {"tag", {{"name", name}, {"color", 4292911360}}},
                       {"note", nullptr}, {"createdAt", "2026-12-13T10:00:00"}});
  record["metadata"]["customOrderTagHistories"] = entries;
  server().putRecord(QStringLiteral("orders"), record);
  open();
  QListView& list = view->listView();
  const QRect row = rowRect(kOrder);
  test_support::drainEvents();
  struct PaintRecorder final : QObject {
    bool eventFilter(QObject* watched, QEvent* event) override {
      if (event->type() == QEvent::Paint) painted += static_cast<QPaintEvent*>(event)->region();
      return QObject::eventFilter(watched, event);
    }
    QRegion painted;
  } recorder;
  int layouts = 0;
  const QMetaObject::Connection asked =
      QObject::connect(&view->delegate(), &QAbstractItemDelegate::sizeHintChanged, [&] { ++layouts; });
  list.viewport()->installEventFilter(&recorder);
  // As the send engine notes a send that went out and got no answer.
  quelva::DispatchLedger::current().noteOutcomeUnknown({kOrder});
  ASSERT_TRUE(waitUntil([&] { return !recorder.painted.isEmpty(); }));
  test_support::drainEvents();
  list.viewport()->removeEventFilter(&recorder);
  EXPECT_TRUE(QRegion(row).contains(recorder.painted.boundingRect()));
  EXPECT_EQ(layouts, 0);
  EXPECT_FALSE(markRect(kOrder).isNull());
  quelva::DispatchLedger::current().clear(kOrder);
  test_support::drainEvents();
  QObject::disconnect(asked);

  // Narrower and narrower: at some width the mark no longer fits on the
  // control line and the card grows by a line, without covering the next.
  const int next = rowOf(kOrder) + 1;
  ASSERT_LT(next, view->listModel().rowCount());
  bool wrapped = false;
  for (int width = 1000; width >= 360 && !wrapped; width -= 8) {
    view->resize(width, 800);
    test_support::drainEvents();
    const int plain = rowRect(kOrder).height();
    quelva::DispatchLedger::current().noteOutcomeUnknown({kOrder});
    test_support::drainEvents();
    const QRect marked = rowRect(kOrder);
    if (marked.height() != plain) {
      wrapped = true;
      EXPECT_GT(marked.height(), plain);
      EXPECT_EQ(list.visualRect(view->listModel().index(next, 0)).top(), marked.bottom() + 1);
      EXPECT_TRUE(marked.contains(markRect(kOrder)));
    }
    quelva::DispatchLedger::current().clear(kOrder);
    test_support::drainEvents();
    if (!wrapped) {
      EXPECT_EQ(rowRect(kOrder).height(), plain) << width;
    }
  }
  EXPECT_TRUE(wrapped);
}

// The mark's sign reads without its tooltip: the question mark of an
// unknown outcome and the exclamation mark of a parcel not recorded are at
// least as tall as the body text's, in each direction.
TEST_F(OrderDispatchMarkTest, TheMarksSignIsAtLeastAsTallAsTheBodyText) {
  QFont body = currentTheme().textTheme.bodyMedium.font();
  body.setPixelSize(UiScale::instance().px(currentTheme().textTheme.bodyMedium.size));
  for (const AppLocale locale : {AppLocale::en, AppLocale::ar}) {
    SCOPED_TRACE(int(locale));
    setLocale(locale);
    open();
    for (const auto& [standing, sign] : {std::pair{DispatchStanding::outcomeUnknown, u'?'},
                                         std::pair{DispatchStanding::unrecorded, u'!'}}) {
      if (standing == DispatchStanding::outcomeUnknown) {
        quelva::DispatchLedger::current().noteOutcomeUnknown({kOrder});
      } else {
        quelva::UnrecordedParcel parcel;
        parcel.orderId = kOrder;
        parcel.error = QStringLiteral("500");
        quelva::DispatchLedger::current().noteUnrecorded(parcel);
      }
      test_support::drainEvents();
      const QRect mark = markRect(kOrder);
      ASSERT_FALSE(mark.isNull());
      const QImage shot = view->listView().viewport()->grab().toImage();
      // The badge's colour beside the sign, and the rows where the sign
      // (the button's colour, cut out of the badge) shows.
      const QColor badge = shot.pixelColor(mark.left() + 2, mark.center().y());
      const QPointF centre = QRectF(mark).center();
      const double inside = mark.width() / 2.0 - 2;
      int top = -1;
      int bottom = -1;
      for (int y = mark.top(); y <= mark.bottom(); ++y)
        for (int x = mark.left(); x <= mark.right(); ++x) {
          if (QLineF(centre, QPointF(x + 0.5, y + 0.5)).length() > inside) continue;
          const QColor at = shot.pixelColor(x, y);
          const int apart = std::abs(at.red() - badge.red()) + std::abs(at.green() - badge.green()) +
                            std::abs(at.blue() - badge.blue());
          if (apart < 120) continue;
          if (top < 0) top = y;
          bottom = y;
        }
      ASSERT_GE(top, 0) << "no sign in the badge";
      test_support::keepScreenshot(shot, QStringLiteral("order_card_dispatch_mark_%1_%2")
                                             .arg(standing == DispatchStanding::outcomeUnknown ? "unknown" : "unrecorded",
                                                  locale == AppLocale::ar ? "ar" : "en"));
      const int bodyHeight = QFontMetrics(body).tightBoundingRect(QString(sign)).height();
      EXPECT_GE(bottom - top + 1, bodyHeight - 1) << QString(sign).toStdString();
      quelva::DispatchLedger::current().clear(kOrder);
      test_support::drainEvents();
    }
    view.reset();
  }
}

// The row menu's carrier entries start at their icons as every other entry
// does, at the menu's start in each direction: for an order no carrier
// holds (the sends) and for one a carrier holds (its label, page and
// cancelled link).
TEST_F(OrderDispatchMarkTest, TheRowMenusCarrierEntriesStartAtTheirIconsLikeTheOthers) {
  // Where the entry's ink starts, from the menu's start, in the menu's
  // coordinates.
  const auto inkStart = [](QWidget* entry, QWidget* menu, bool rightToLeft) {
    // As the window shows it: the entries draw on the menu's card.
    QWidget* window = entry->window();
    const QImage shot = window->grab().toImage();
    const QRect box(entry->mapTo(window, QPoint(0, 0)), entry->size());
    const QColor ground = shot.pixelColor(rightToLeft ? box.right() - 1 : box.left() + 1, box.center().y());
    for (int step = 0; step < box.width(); ++step) {
      const int x = rightToLeft ? box.right() - step : box.left() + step;
      for (int y = box.top(); y <= box.bottom(); ++y) {
        const QColor at = shot.pixelColor(x, y);
        if (std::abs(at.red() - ground.red()) + std::abs(at.green() - ground.green()) +
                std::abs(at.blue() - ground.blue()) >
            90) {
          const int inMenu = menu->mapFrom(window, QPoint(x, y)).x();
          return rightToLeft ? menu->width() - 1 - inMenu : inMenu;
        }
      }
    }
    return -1;
  };
  const auto openMenu = [&](const QString& id) -> QWidget* {
    clickOnList(view->delegate()
                    .partRect(rowRect(id), OrderCardPart::rowMenu, view->layoutDirection(), orderOf(id),
                              view->listView().font())
                    .center());
    QWidget* content = nullptr;
    EXPECT_TRUE(waitUntil([&] {
      auto* menu = qobject_cast<OrderRowMenuButton*>(view->cardMenu());
      if (!menu || !menu->controller().isOpen() || !menu->menuContent() || !menu->menuContent()->isVisible())
        return false;
      content = menu->menuContent();
      return true;
    }));
    return content;
  };
  // An order a carrier holds shows that carrier's entries instead.
  fake_platform::Json linked = server().record(QStringLiteral("orders"), QStringLiteral("ord_0119"));
  linked["metadata"]["delivery"] = {{"service", "ecotrack"}, {"payload", {{"tracking", "E-1"}}}};
  server().putRecord(QStringLiteral("orders"), linked);
  store.integrations.ecotrack = quelva::Store::fromJson(quelva::Json(server().record(
                                                            fake_platform::FakePlatform::kStores,
                                                            QStringLiteral("sto_sahel02"))))
                                    .integrations.ecotrack;
  for (const AppLocale locale : {AppLocale::en, AppLocale::ar}) {
    SCOPED_TRACE(int(locale));
    setLocale(locale);
    const bool rightToLeft = locale == AppLocale::ar;
    for (const auto& [id, carrierEntry] :
         {std::pair{kOrder, "sendToMaystro"}, std::pair{QStringLiteral("ord_0119"), "printLabelEcotrack"}}) {
      SCOPED_TRACE(carrierEntry);
      open();
      ASSERT_TRUE(waitUntil([&] { return rowOf(id) >= 0; }));
      QWidget* menu = openMenu(id);
      ASSERT_TRUE(menu);
      test_support::drainEvents();
      auto* carrier = menu->findChild<QPushButton*>(QString::fromLatin1(carrierEntry));
      auto* edit = menu->findChild<QPushButton*>(QStringLiteral("edit"));
      ASSERT_TRUE(carrier && edit);
      const int editStart = inkStart(edit, menu, rightToLeft);
      ASSERT_GE(editStart, 0);
      // The icons' own drawings start a pixel or two apart in their box.
      EXPECT_NEAR(inkStart(carrier, menu, rightToLeft), editStart, 3);
      test_support::keepScreenshot(view->grab().toImage(),
                                   QStringLiteral("order_row_menu_%1_%2").arg(QString::fromLatin1(carrierEntry),
                                                                             rightToLeft ? "ar" : "en"));
      view.reset();
    }
  }
}

}  // namespace
}  // namespace ravureda
