// The painted order cards of the orders screen against the test double:
// the cells of the active columns, the status button, the tag button and
// chips, and the row menu, each reached by a press at the part's rectangle.

#include "quelva/core/quelva.h"
#include "quelva/orders/order.h"
#include "quelva_ravureda/i18n/locale_format.h"
#include "quelva_ravureda/i18n/strings.h"
#include "quelva_ravureda/i18n/strings_app_general.h"
#include "quelva_ravureda/i18n/strings_orders_view.h"
#include "quelva_ravureda/i18n/strings_state.h"
#include "quelva_ravureda/src/orders/actions/order_row_actions.h"
#include "quelva_ravureda/src/orders/list/bloc/orders_bloc.h"
#include "quelva_ravureda/src/orders/list/models/order_list_sync.h"
#include "quelva_ravureda/src/orders/list/models/order_status_presentation.h"
#include "quelva_ravureda/src/core/paint_probe.h"
#include "quelva_ravureda/src/core/ui_scale.h"
#include "quelva_ravureda/src/orders/list/views/order_carrier_mark.h"
#include "quelva_ravureda/src/orders/list/views/order_list_delegate.h"
#include "quelva_ravureda/src/widgets/record_list_effects.h"
#include "quelva_ravureda/src/orders/list/views/orders_view.h"
#include "quelva_ravureda/src/orders/list/views/dialogs/noest_send_session.h"
#include "quelva_ravureda/src/orders/risk/return_risk_check.h"
#include "quelva_ravureda/src/orders/table/order_cell_texts.h"
#include "quelva_ravureda/src/orders/tags/order_tag_widgets.h"
#include "quelva_ravureda/src/widgets/form_dialog.h"
#include "quelva_ravureda/src/widgets/menu.h"
#include "quelva_ravureda/src/widgets/data_text.h"
#include "quelva_ravureda/src/widgets/snack_bar_queue.h"
#include "tests/quelva_ravureda/orders/orders_screen_fixture.h"
#include "tests/quelva_ravureda/application_reset.h"
#include "tests/quelva_ravureda/orders/order_samples.h"
#include "tests/support/text_recording_device.h"
#include "tests/support/async_helpers.h"
#include "tests/support/fresh_quelva_fixture.h"
#include "tests/support/screenshots.h"
#include "timing/test_clock.h"

#include "quelva_ravureda/src/core/preferences_store.h"
#include "tests/quelva_ravureda/widgets/test_common_views.h"

#include <QApplication>
#include <QCheckBox>
#include <QFontMetricsF>
#include <QIdentityProxyModel>
#include <QTemporaryDir>
#include <QListView>
#include <QMenu>
#include <QPaintEngine>
#include <QPainter>
#include <QPushButton>
#include <QRegularExpression>
#include <QTest>
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <functional>
#include <limits>

namespace ravureda {
namespace {

using common_views_test::pressOnScreen;

using quelva::qv;
using test_support::waitUntil;

const QString& kCardStore = testing_orders::kScreenStore;

using test_support::TextRecordingDevice;

class OrderCardTest : public testing_orders::OrdersScreenFixture {
 protected:
  void SetUp() override {
    // The cards' texts are measured: the application's own look, whatever
    // an earlier test left.
    resetApplicationLook();
    OrdersScreenFixture::SetUp();
    session.launcher = &launcher;
    session.clipboard = &clipboard;
  }
  void TearDown() override {
    // The queue shows one snack bar at a time: none waits into the next test.
    SnackBarQueue::instance().clear();
    OrdersScreenFixture::TearDown();
  }

  void open(int width = 1000, int height = 800) {
    view = std::make_unique<OrdersView>(bloc, session, kCardStore, QVariantMap{});
    view->resize(width, height);
    view->show();
    ASSERT_TRUE(waitUntil([&] { return view->listModel().rowCount() > 0; }));
    // The rows come in moving; presses land where they settle.
    ASSERT_TRUE(waitUntil([&] {
      if (testClock) testClock->advance(std::chrono::milliseconds(50));
      return !view->listEffects().isRunning();
    }));
  }
  // Set while a test runs on a test clock: the rows' effects move on it.
  timing::TestClock* testClock = nullptr;

  // The row of order `id`; -1 when it is not listed.
  [[nodiscard]] int rowOf(const QString& id) const {
    const OrderListModel& model = view->listModel();
    for (int row = 0; row < model.rowCount(); ++row)
      if (const auto* entry = std::get_if<order_list::OrderItem>(&model.recordAt(row)))
        if (entry->order->id == id) return row;
    return -1;
  }
  [[nodiscard]] OrderRef orderAt(int row) const {
    return std::get<order_list::OrderItem>(view->listModel().recordAt(row)).order;
  }
  // Scrolls the order's row into view and gives the centre of its part.
  [[nodiscard]] QPoint partCentre(const QString& id, OrderCardPart part, int tag = -1) const {
    const int row = rowOf(id);
    if (row < 0) return {};
    const QModelIndex index = view->listModel().index(row, 0);
    view->listView().scrollTo(index, QAbstractItemView::EnsureVisible);
    test_support::drainEvents();
    return view->delegate()
        .partRect(view->listView().visualRect(index), part, view->layoutDirection(), *orderAt(row), view->listView().font(), tag)
        .center();
  }
  void click(const QPoint& at, Qt::MouseButton button = Qt::LeftButton) const {
    QTest::mouseClick(view->listView().viewport(), button, {}, at);
  }
  // The texts that the card of order `id` paints.
  [[nodiscard]] QString paintedTexts(const QString& id) const {
    const int row = rowOf(id);
    QListView& list = view->listView();
    const QModelIndex index = view->listModel().index(row, 0);
    QStyleOptionViewItem option;
    option.initFrom(list.viewport());
    option.rect = QRect(QPoint(0, 0), view->delegate().sizeHint(option, index));
    option.rect.setWidth(list.viewport()->width());
    TextRecordingDevice device(option.rect.size());
    {
      QPainter painter(&device);
      view->delegate().paint(&painter, option, index);
    }
    // Joined without a mark: a font may shape a line as several items.
    return device.engine.texts.join(QString());
  }
  // The double tells the store's channel of every change, but the screen
  // may not listen yet when it does: the stored order is told again
  // ("updated" is idempotent) until `shown`.
  [[nodiscard]] bool pushUpdatedUntil(const QString& id, const std::function<bool()>& shown) {
    const QString channel = QStringLiteral("stores/%1/orders").arg(kCardStore);
    return waitUntil([&] {
      if (shown()) return true;
      server().push(channel, fake_platform::Json{{"event", "updated"}, {"data", server().record(QStringLiteral("orders"), id)}});
      return shown();
    });
  }
  // Puts `json`'s members over the stored order `id`.
  void changeStoredOrder(const QString& id, const fake_platform::Json& members) {
    fake_platform::Json record = server().record(QStringLiteral("orders"), id);
    for (const auto& [key, value] : members.items()) record[key] = value;
    server().putRecord(QStringLiteral("orders"), record);
  }

  testing_orders::RecordingUrlLauncher launcher;
  testing_orders::RecordingClipboard clipboard;
};

TEST_F(OrderCardTest, CardsPaintTheCellsOfTheColumnsTheFirstWidthGives) {
  changeStoredOrder(QStringLiteral("ord_0117"), {{"total", 2500.75}, {"shippingState", "16"}, {"shippingCity", "3"}});
  const QString alger = LocaleSettings::instance().currentTranslations().state().names().value(15);
  const QString symbol = currencySymbolOf(&store, QString());
  ASSERT_FALSE(symbol.isEmpty());
  struct Case {
    int width;
    QStringList keys;
    bool wholeTotal;    // the Total column's "2500"
    bool exactTotal;    // the narrow summary's "2500.75"
    bool shippingAndDate;
  };
  for (const Case& c : {Case{499, {"order"}, false, true, false},
                        Case{700, {"order", "cart", "total"}, true, false, false},
                        Case{1000, {"order", "cart", "total", "shipping", "date"}, true, false, true}}) {
    open(c.width);
    EXPECT_EQ(view->activeColumnKeys(), c.keys) << c.width;
    const QString painted = paintedTexts(QStringLiteral("ord_0117"));
    // The total cut toward zero in its column, as received in the narrow
    // summary; plain numbers, a blank and the symbol.
    EXPECT_EQ(painted.contains(QStringLiteral("2500 ") + symbol), c.wholeTotal) << c.width << painted.toStdString();
    EXPECT_EQ(painted.contains(QStringLiteral("2500.75 ") + symbol), c.exactTotal) << c.width;
    EXPECT_EQ(painted.contains(alger + QStringLiteral(", ")), c.shippingAndDate) << c.width << painted.toStdString();
    EXPECT_EQ(painted.contains(QStringLiteral("2026-12-12 17:51")), c.shippingAndDate) << c.width;
    // The menu's button ends every row.
    EXPECT_TRUE(painted.contains(QStringLiteral("\u22EE"))) << c.width;
    view.reset();
  }
}

// Right to left, an amount stays one run: the figure, then the symbol
// ("27100 DA", never "DA 27100"), on wide and narrow cards.
TEST_F(OrderCardTest, AmountsStayOneRunRightToLeft) {
  changeStoredOrder(QStringLiteral("ord_0117"), {{"total", 27100}, {"shippingPrice", 600}});
  const QString symbol = currencySymbolOf(&store, QString());
  setLocale(AppLocale::ar);
  for (const int width : {480, 1000}) {
    open(width);
    ASSERT_EQ(view->layoutDirection(), Qt::RightToLeft);
    const QString painted = paintedTexts(QStringLiteral("ord_0117"));
    EXPECT_TRUE(painted.contains(QStringLiteral("27100 ") + symbol)) << width << " " << painted.toStdString();
    if (width >= 1000) { EXPECT_TRUE(painted.contains(QStringLiteral("600 ") + symbol)) << painted.toStdString(); }
    view.reset();
  }
}

// The cart's chips stay inside their box in both directions: the chip that
// meets the box's end is narrowed and its label cut with an ellipsis, never
// drawn whole under the box's edge.
TEST_F(OrderCardTest, CartChipsStayInsideTheirBox) {
  struct CartChipProbe final : PaintProbe {
    void dataText(const QPainter& painter, const QRectF& box, int, const QString& text, const QString& shown) override {
      if (!text.contains(QStringLiteral("..."))) return;
      ++chips;
      if (shown.contains(QChar(0x2026))) ++cut;
      if (painter.hasClipping() && !painter.clipBoundingRect().adjusted(-0.5, -0.5, 0.5, 0.5).contains(box))
        spilled.append(text);
    }
    void lineIcon(const QPainter&, const QRectF&, int) override {}
    int chips = 0;
    int cut = 0;
    QStringList spilled;
  };
  // The stored order holds "Foulard soie" and "Sandales tressées": the
  // second chip meets the end of the 100 pixels' cart cell.
  for (const AppLocale locale : {AppLocale::en, AppLocale::ar}) {
    setLocale(locale);
    open(700);
    CartChipProbe probe;
    activePaintProbe = &probe;
    (void)paintedTexts(QStringLiteral("ord_0117"));
    activePaintProbe = nullptr;
    EXPECT_EQ(probe.chips, 2) << int(locale);
    EXPECT_EQ(probe.cut, 1) << int(locale);
    EXPECT_TRUE(probe.spilled.isEmpty()) << int(locale) << " " << probe.spilled.join(u' ').toStdString();
    view.reset();
  }
}

// A sale at the counter holds no customer and no place: its card names a
// walk-in customer and leaves the place line out.
TEST_F(OrderCardTest, ACounterSaleIsAWalkInCustomerWithoutAPlaceLine) {
  changeStoredOrder(QStringLiteral("ord_0117"), {{"customerName", nullptr},
                                                 {"customerPhone", nullptr},
                                                 {"shippingType", "store"},
                                                 {"shippingState", nullptr},
                                                 {"shippingCity", nullptr}});
  open(1000);
  const QString painted = paintedTexts(QStringLiteral("ord_0117"));
  const auto& ui = LocaleSettings::instance().currentTranslations().ordersView().ui();
  EXPECT_TRUE(painted.contains(ui.walkInCustomer())) << painted.toStdString();
  EXPECT_FALSE(painted.contains(ui.noName())) << painted.toStdString();
  EXPECT_FALSE(painted.contains(QStringLiteral("??"))) << painted.toStdString();
  test_support::keepScreenshot(view->grab().toImage(), QStringLiteral("order_cards_counter_sale"));
}

// "You" on the confirmer chip is the member signed in, not the store's owner.
TEST_F(OrderCardTest, ConfirmerChipSaysYouForTheSignedInMember) {
  changeStoredOrder(QStringLiteral("ord_0117"), {{"confirmerId", "usr_confirmer01"}});
  const QString member = store.members.value(QStringLiteral("usr_confirmer01")).name;
  ASSERT_FALSE(member.isEmpty());
  const QString you = LocaleSettings::instance().currentTranslations().app().general().you();
  open();
  EXPECT_TRUE(paintedTexts(QStringLiteral("ord_0117")).contains(member));
  view.reset();
  session.signedInUserId = [] { return std::optional<QString>(QStringLiteral("usr_confirmer01")); };
  open();
  const QString painted = paintedTexts(QStringLiteral("ord_0117"));
  EXPECT_TRUE(painted.contains(you)) << painted.toStdString();
  EXPECT_FALSE(painted.contains(member));
}

TEST_F(OrderCardTest, StatusChosenOnTheCardsButtonReachesTheList) {
  store.configs->customStatusEnabled = false;
  open();
  const QString id = QStringLiteral("ord_0117");
  ASSERT_EQ(orderAt(rowOf(id))->status, quelva::OrderStatus::pending);
  click(partCentre(id, OrderCardPart::statusButton));
  auto* menu = view->findChild<QMenu*>();
  ASSERT_TRUE(menu);
  const QString confirmed = orderStatusText(quelva::OrderStatus::accepted, LocaleSettings::instance().currentTranslations());
  QAction* accept = nullptr;
  for (QAction* action : menu->actions())
    if (action->text() == confirmed) accept = action;
  ASSERT_TRUE(accept);
  ASSERT_NO_FATAL_FAILURE(common_views_test::pressMenuEntry(menu, accept));
  const QString path = QStringLiteral("/v1/orders/") + id;
  ASSERT_TRUE(waitUntil([&] { return server().lastRequest("PUT", path).has_value(); }));
  EXPECT_EQ(QString::fromUtf8(server().lastRequest("PUT", path)->body),
            QStringLiteral(R"({"storeId":"sto_atlas01","status":"accepted"})"));
  ASSERT_TRUE(pushUpdatedUntil(id, [&] {
    const int row = rowOf(id);
    return row >= 0 && orderAt(row)->status == quelva::OrderStatus::accepted;
  }));
  EXPECT_TRUE(paintedTexts(id).contains(confirmed));
}

TEST_F(OrderCardTest, TagChosenFromTheCardsTagButtonSendsTheWholeMetadata) {
  const QString id = QStringLiteral("ord_0120");
  const QString history = QString::fromStdString(server().record(QStringLiteral("orders"), id)["metadata"]["history"].dump());
  open();
  click(partCentre(id, OrderCardPart::addTag));
  auto* tags = qobject_cast<AddCustomTagMenu*>(view->cardMenu());
  ASSERT_TRUE(tags);
  EXPECT_TRUE(tags->controller().isOpen());
  EXPECT_EQ(tags->offeredNames(), (QStringList{"VIP", "Rappeler"}));
  QPushButton* vip = nullptr;
  for (QWidget* widget : QApplication::allWidgets())
    if (widget->objectName() == QStringLiteral("tag:VIP")) vip = qobject_cast<QPushButton*>(widget);
  ASSERT_TRUE(vip);
  pressOnScreen(vip);
  const QString path = QStringLiteral("/v1/orders/") + id;
  ASSERT_TRUE(waitUntil([&] { return server().lastRequest("PUT", path).has_value(); }));
  const QString body = QString::fromUtf8(server().lastRequest("PUT", path)->body);
  const QRegularExpressionMatch created = QRegularExpression(QStringLiteral(R"re("createdAt":"([^"]+)"}\]}}$)re")).match(body);
  ASSERT_TRUE(created.hasMatch()) << body.toStdString();
  // The order's other metadata goes back unchanged, the store's tag whole.
  EXPECT_EQ(body, QStringLiteral(R"({"storeId":"sto_atlas01","metadata":{"history":%1,"customOrderTagHistories":[)"
                                 R"({"userId":"usr_merchant01","tag":{"userId":"usr_merchant01","name":"VIP",)"
                                 R"("note":"Fidèle, plus de 5 commandes","color":4292911360},"note":null,"createdAt":"%2"}]}})")
                      .arg(history, created.captured(1)));
  EXPECT_FALSE(created.captured(1).endsWith(u'Z'));

  // The chip arrives with the channel's update; pressing it opens its dialog.
  ASSERT_TRUE(pushUpdatedUntil(id, [&] {
    const int row = rowOf(id);
    return row >= 0 && quelva::customOrderTagHistories(*orderAt(row)).size() == 1;
  }));
  EXPECT_TRUE(paintedTexts(id).contains(QStringLiteral("VIP")));
  click(partCentre(id, OrderCardPart::tagChip, 0));
  const auto dialogShown = [] {
    const QWidgetList widgets = QApplication::allWidgets();
    return std::any_of(widgets.begin(), widgets.end(), [](QWidget* w) { return qobject_cast<FormDialog*>(w) && w->isVisible(); });
  };
  ASSERT_TRUE(waitUntil(dialogShown));
}

TEST_F(OrderCardTest, RowMenuFromItsButtonOrAContextClickCopiesTheOrderNumber) {
  const QString id = QStringLiteral("ord_0117");
  open();
  click(partCentre(id, OrderCardPart::rowMenu));
  auto* menu = qobject_cast<OrderRowMenuButton*>(view->cardMenu());
  ASSERT_TRUE(menu);
  ASSERT_TRUE(menu->controller().isOpen());
  auto* copy = menu->menuContent()->findChild<QPushButton*>(QStringLiteral("copyOrderNumber"));
  ASSERT_TRUE(copy);
  pressOnScreen(copy);
  EXPECT_EQ(clipboard.copies, QStringList{id});
  test_support::drainEvents();
  EXPECT_EQ(view->cardMenu(), nullptr) << "the menu goes once an entry ran";

  // A context click anywhere on the card opens the same menu.
  const QPoint body = partCentre(id, OrderCardPart::body);
  QContextMenuEvent event(QContextMenuEvent::Mouse, body, view->listView().viewport()->mapToGlobal(body));
  QApplication::sendEvent(view->listView().viewport(), &event);
  menu = qobject_cast<OrderRowMenuButton*>(view->cardMenu());
  ASSERT_TRUE(menu);
  pressOnScreen(menu->menuContent()->findChild<QPushButton*>(QStringLiteral("callCustomer")));
  ASSERT_EQ(launcher.opened.size(), 1);
  EXPECT_TRUE(launcher.opened[0].toString().startsWith(QStringLiteral("tel:")));
}

// "Edit" goes to the order's edit page (where the review warning stands);
// an order sent to Ecotrack offers its return-risk check, which refuses
// while the store has no active Ecotrack integration.
TEST_F(OrderCardTest, RowMenuEditsAndChecksTheReturnRiskOfOrdersSentToEcotrack) {
  changeStoredOrder(QStringLiteral("ord_0116"),
                    {{"metadata", fake_platform::Json::parse(R"({"delivery": {"service": "ecotrack", "status": "sent",
                                                                  "payload": {"tracking": "ECO-1"}}})")}});
  store.configs->customStatusEnabled = false;
  // The store before it connected Ecotrack.
  store.integrations.ecotrack.reset();
  QStringList edited;
  session.editOrder = [&](const QString& id) { edited.append(id); };
  open();
  const auto menuOf = [&](const char* id) {
    click(partCentre(QString::fromLatin1(id), OrderCardPart::rowMenu));
    return qobject_cast<OrderRowMenuButton*>(view->cardMenu());
  };
  OrderRowMenuButton* menu = menuOf("ord_0117");
  ASSERT_TRUE(menu);
  EXPECT_FALSE(menu->menuContent()->findChild<QPushButton*>(QStringLiteral("returnRisk")));
  pressOnScreen(menu->menuContent()->findChild<QPushButton*>(QStringLiteral("edit")));
  EXPECT_EQ(edited, QStringList{"ord_0117"});

  // Its status menu names the carrier under the current status.
  click(partCentre(QStringLiteral("ord_0116"), OrderCardPart::statusButton));
  auto* statuses = view->findChild<QMenu*>();
  ASSERT_TRUE(statuses);
  QStringList disabled;
  for (QAction* action : statuses->actions())
    if (!action->isEnabled()) disabled.append(action->text());
  EXPECT_EQ(disabled, QStringList{QStringLiteral("New\n(Ecotrack)")});
  delete statuses;

  test_support::drainEvents();
  menu = menuOf("ord_0116");
  ASSERT_TRUE(menu);
  auto* risk = menu->menuContent()->findChild<QPushButton*>(QStringLiteral("returnRisk"));
  ASSERT_TRUE(risk);
  testing_orders::SnackBarTexts snacks;
  ASSERT_FALSE(store.integrations.ecotrack && store.integrations.ecotrack->active);
  pressOnScreen(risk);
  ASSERT_TRUE(waitUntil([&] { return !snacks.texts.isEmpty(); }));
  EXPECT_EQ(snacks.texts.first(),
            LocaleSettings::instance().currentTranslations().ordersView().deliveryServices().ecotrackNotAvailable());
}

// A linked order lists its carriers' entries instead of the sends, and its
// card heads with the return-risk banner read as a delivered share. The
// cancel goes through the holder: parcel, then link, then the message.
TEST_F(OrderCardTest, LinkedOrdersListTheirCarrierEntriesAndCancelTheLinkThroughTheHolder) {
  store.integrations = quelva::Store::fromJson(quelva::Json(server().record(fake_platform::FakePlatform::kStores,
                                                                          QStringLiteral("sto_sahel02"))))
                           .integrations;
  changeStoredOrder(QStringLiteral("ord_0116"), {{"metadata", fake_platform::Json::parse(R"({
      "delivery": {"service": "ecotrack", "status": "pending", "payload": {"tracking": "ECO-1"}},
      "ecomanager": {"id": "E-1"}, "riskOfReturnScoreInEcotrack": 0.1, "totalPreviousOrdersInEcotrack": "10"})")}});
  changeStoredOrder(QStringLiteral("ord_0113"), {{"metadata", fake_platform::Json::parse(
                                                     R"({"delivery": {"service": "zimou", "payload": {}}})")}});
  changeStoredOrder(QStringLiteral("ord_0112"), {{"metadata", fake_platform::Json::parse(
                                                     R"({"delivery": {"service": "noest", "payload": {"tracking": "NOE-7"}}})")}});
  open();
  const QStringList linkNames{"printLabelEcotrack", "openEcotrack",   "returnRisk",          "cancelLinkEcotrack",
                              "openEcomanager",     "cancelEcomanagerLink", "sendToEcotrack", "sendToYalidine",
                              "printLabelNoest",    "openNoest",      "cancelLinkNoest"};
  const auto entriesOf = [&](const char* id) {
    test_support::drainEvents();
    click(partCentre(QString::fromLatin1(id), OrderCardPart::rowMenu));
    auto* menu = qobject_cast<OrderRowMenuButton*>(view->cardMenu());
    QStringList names;
    if (!menu) return names;
    for (QPushButton* entry : menu->menuContent()->findChildren<QPushButton*>())
      if (linkNames.contains(entry->objectName())) names.append(entry->objectName());
    return names;
  };
  EXPECT_EQ(entriesOf("ord_0116"), linkNames.mid(0, 6));
  EXPECT_TRUE(paintedTexts(QStringLiteral("ord_0116")).contains(QStringLiteral("Very high return risk, 9 of 10 orders returned"))) << paintedTexts(QStringLiteral("ord_0116")).toStdString();
  EXPECT_EQ(entriesOf("ord_0113"), QStringList{}) << "Zimou keeps no entry";
  EXPECT_EQ(entriesOf("ord_0112"), linkNames.mid(8, 3));
  {
    auto* noestMenu = qobject_cast<OrderRowMenuButton*>(view->cardMenu());
    ASSERT_TRUE(noestMenu);
    launcher.opened.clear();
    pressOnScreen(noestMenu->menuContent()->findChild<QPushButton*>(QStringLiteral("openNoest")));
    ASSERT_EQ(launcher.opened.size(), 1);
    EXPECT_EQ(launcher.opened[0], noestValidationPage()) << "Noest's one validation page, the same for every store";
    EXPECT_TRUE(launcher.opened[0].toString().endsWith(QStringLiteral("/validation/orders")));
  }

  server().putRecord(QStringLiteral("carrier_parcels"),
                     fake_platform::Json{{"carrier", "ecotrack"}, {"storeId", "sto_atlas01"}, {"tracking", "ECO-1"}});
  testing_orders::SnackBarTexts snacks;
  ASSERT_FALSE(entriesOf("ord_0116").isEmpty());
  auto* menu = qobject_cast<OrderRowMenuButton*>(view->cardMenu());
  pressOnScreen(menu->menuContent()->findChild<QPushButton*>(QStringLiteral("cancelLinkEcotrack")));
  FormDialog* dialog = nullptr;
  ASSERT_TRUE(waitUntil([&] {
    for (QWidget* widget : QApplication::allWidgets())
      if (widget->objectName() == QStringLiteral("ordersCancelLinkDialog")) dialog = qobject_cast<FormDialog*>(widget);
    return dialog != nullptr;
  }));
  QPointer<FormDialog> shown(dialog);
  pressOnScreen(dialog->shell().submitButton());
  ASSERT_TRUE(waitUntil([&] { return !shown; })) << "the dialog closes once the holder has answered";
  EXPECT_TRUE(server().lastRequest("DELETE", QStringLiteral("/v1/stores/sto_atlas01/integrations/ecotrack/orders/ECO-1")));
  EXPECT_TRUE(server().lastRequest("PUT", QStringLiteral("/v1/orders/ord_0116")));
  ASSERT_TRUE(waitUntil([&] { return snacks.texts.contains(QStringLiteral("Link cancelled successfully")); }));
}

TEST_F(OrderCardTest, ColumnChooserTurnsAColumnOffAndTheChoiceStays) {
  QTemporaryDir folder;
  PreferencesStore preferences(folder.filePath(QStringLiteral("prefs.ini")));
  session.preferences = &preferences;
  open(1000);
  const auto box = [](const char* key) -> QCheckBox* {
    for (QWidget* widget : QApplication::allWidgets())
      if (widget->objectName() == QStringLiteral("column:") + QLatin1String(key)) return qobject_cast<QCheckBox*>(widget);
    return nullptr;
  };
  ASSERT_TRUE(box("cart"));
  box("cart")->setChecked(false);
  EXPECT_EQ(view->activeColumnKeys(), (QStringList{"order", "total", "shipping", "date"}));
  EXPECT_FALSE(paintedTexts(QStringLiteral("ord_0117")).contains(QStringLiteral("...")));

  view.reset();
  open(1000);
  EXPECT_EQ(view->activeColumnKeys(), (QStringList{"order", "total", "shipping", "date"}));
}

// Pictures for a person to look at (kept only with QUELVA_SCREENSHOT_DIR):
// cards with tag chips and the row menu open, in both directions.
TEST_F(OrderCardTest, CardsWithTagsAndTheRowMenuOpenInBothDirections) {
  const fake_platform::Json tagged = fake_platform::Json::parse(
      R"({"customOrderTagHistories": [{"userId": "usr_merchant01", "tag": {"name": "VIP", "color": 4292911360},
          "note": null, "createdAt": "2026-12-13T10:00:00"}, {"userId": "usr_confirmer01",
          "tag": {"name": "Rappeler", "color": 4280191205}, "note": null, "createdAt": "2026-12-13T11:00:00"}]})");
  changeStoredOrder(QStringLiteral("ord_0120"), {{"metadata", tagged}, {"internalNote", "Appeler avant 18h"}});
  changeStoredOrder(QStringLiteral("ord_0119"),
                    {{"confirmerId", "usr_confirmer01"},
                     {"metadata", fake_platform::Json{{"riskOfReturnScoreInEcotrack", 0.6}, {"totalPreviousOrdersInEcotrack", 5}}}});
  // The menu's opening animation runs on the test clock, to its end; the
  // clock starts at the sample orders' time, so their ages read as days.
  timing::TestClock clock{timing::WallTime(std::chrono::seconds(1'797'400'000))};
  testClock = &clock;
  for (const AppLocale locale : {AppLocale::en, AppLocale::ar}) {
    setLocale(locale);
    open(1200, 800);
    EXPECT_EQ(view->layoutDirection(), locale == AppLocale::ar ? Qt::RightToLeft : Qt::LeftToRight);
    click(partCentre(QStringLiteral("ord_0117"), OrderCardPart::rowMenu));
    // (Read in English only: right to left, the figure is a run of its own.)
    if (locale == AppLocale::en) {
      EXPECT_TRUE(paintedTexts(QStringLiteral("ord_0119")).contains(QStringLiteral("Medium return risk, 2 of 5 orders returned")));
    }
    auto* menu = qobject_cast<OrderRowMenuButton*>(view->cardMenu());
    ASSERT_TRUE(menu);
    clock.advance(std::chrono::milliseconds(400));
    test_support::drainEvents();
    test_support::keepScreenshot(view->grab().toImage(),
                                 QStringLiteral("order_cards_menu_%1").arg(locale == AppLocale::ar ? "ar" : "en"));
    view.reset();
  }
  testClock = nullptr;
}

TEST(OrderCarrierMarkTest, FirstLinkedCarrierGivesTheMark) {
  const struct {
    const char* metadata;
    std::optional<QString> mark;
  } cases[] = {
      {R"({"delivery": {"service": "ecotrack", "status": "sent", "payload": {}}})", QStringLiteral("ET")},
      {R"({"delivery": {"service": "noest", "status": "sent", "payload": {}}})", QStringLiteral("NE")},
      {R"({"orderdz": {"id": 4}})", QStringLiteral("OD")},
      // Ecomanager is asked before Zimou.
      {R"({"ecomanager": {"id": 1}, "delivery": {"service": "zimou", "status": "sent", "payload": {}}})",
       QStringLiteral("ET")},
      {R"({"delivery": {"service": "zimou", "status": "sent", "payload": {}}})", QStringLiteral("ZM")},
      {R"({"delivery": null, "orderdz": null})", std::nullopt},
      {R"({"delivery": "broken"})", std::nullopt},
      {R"({"delivery": {"service": "procolis", "payload": {}}})", QStringLiteral("PC")},
      {R"({"delivery": {"service": "yalidine", "payload": {"tracking": "yal-1"}}})", QStringLiteral("YA")},
      // ZR Express and Maystro once the carrier gave its parcel's or order's id.
      {R"({"delivery": {"service": "zrexpress", "payload": {"parcelId": "p-9"}}})", QStringLiteral("ZR")},
      {R"({"delivery": {"service": "zrexpress", "payload": {"parcelId": ""}}})", std::nullopt},
      {R"({"delivery": {"service": "maystroDelivery", "payload": {"orderId": "m-3"}}})", QStringLiteral("MY")},
      {R"({"delivery": {"service": "maystroDelivery", "payload": {"orderId": 3}}})", std::nullopt},
      {R"({"delivery": {"service": 7, "payload": {}}, "ecomanager": "no"})", std::nullopt},
      // A carrier's name escaped in the text is the same name.
      {R"({"delivery": {"service": "ecot\u0072ack"}})", QStringLiteral("ET")},
  };
  for (const auto& c : cases) {
    quelva::Order order;
    order.metadata = quelva::JsonObject(quelva::Json::parse(QByteArray(c.metadata)));
    EXPECT_EQ(carrierMarkOf(order), c.mark) << c.metadata;
  }
}

TEST_F(OrderCardTest, StatusButtonOfAnOrderSentToACarrierShowsItsMark) {
  changeStoredOrder(QStringLiteral("ord_0116"),
                    {{"metadata", fake_platform::Json::parse(R"({"delivery": {"service": "ecotrack", "status": "sent",
                                                                  "payload": {"tracking": "ECO-1"}}})")}});
  open();
  EXPECT_TRUE(paintedTexts(QStringLiteral("ord_0116")).contains(QStringLiteral("ET")));
  EXPECT_FALSE(paintedTexts(QStringLiteral("ord_0117")).contains(QStringLiteral("ET")));
  // The mark sits inside the button, before its label: the button's start
  // is painted in the label's colour, not the status colour.
  const int row = rowOf(QStringLiteral("ord_0116"));
  const QModelIndex index = view->listModel().index(row, 0);
  view->listView().scrollTo(index);
  test_support::drainEvents();
  const QRect button = view->delegate().partRect(view->listView().visualRect(index), OrderCardPart::statusButton,
                                                  view->layoutDirection(), *orderAt(row), view->listView().font());
  const QImage shot = view->listView().viewport()->grab().toImage();
  const QColor markCentre = shot.pixelColor(button.left() + UiScale::instance().px(7 + 8), button.center().y() + 1);
  const QColor background = shot.pixelColor(button.right() - 3, button.center().y());
  EXPECT_NE(markCentre.rgb(), background.rgb());
  test_support::keepScreenshot(shot, QStringLiteral("order_cards_carrier_mark"));
}

TEST_F(OrderCardTest, TagsThatDoNotFitWrapOntoMoreLinesAndStayPressable) {
  fake_platform::Json entries = fake_platform::Json::array();
  for (const char* name : {"#meta", "#tiktok", "#instagram", "#google", "#youtube", "#direct", "Rappeler", "VIP client"})
    entries.push_back({{"userId", "usr_merchant01"}, {"tag", {{"name", name}, {"color", 4292911360}}},
                       {"note", nullptr}, {"createdAt", "2026-12-13T10:00:00"}});
  changeStoredOrder(QStringLiteral("ord_0120"), {{"metadata", {{"customOrderTagHistories", entries}}}});
  open(620, 800);
  const int tagged = rowOf(QStringLiteral("ord_0120"));
  const int plain = rowOf(QStringLiteral("ord_0117"));
  const QListView& list = view->listView();
  EXPECT_GT(list.visualRect(view->listModel().index(tagged, 0)).height(),
            list.visualRect(view->listModel().index(plain, 0)).height());
  // Every chip is on the card, the later ones on a lower line, the tag
  // button after the last; a press on a wrapped chip lands on it.
  const QModelIndex index = view->listModel().index(tagged, 0);
  view->listView().scrollTo(index);
  test_support::drainEvents();
  const QRect row = list.visualRect(index);
  const auto rectOf = [&](OrderCardPart part, int tag = -1) {
    return view->delegate().partRect(row, part, view->layoutDirection(), *orderAt(tagged), list.font(), tag);
  };
  const QRect first = rectOf(OrderCardPart::tagChip, 0);
  const QRect last = rectOf(OrderCardPart::tagChip, 7);
  ASSERT_FALSE(last.isNull());
  EXPECT_GT(last.top(), first.top());
  EXPECT_TRUE(row.contains(rectOf(OrderCardPart::addTag)));
  const OrderCardHit hit =
      view->delegate().partAt(row, last.center(), view->layoutDirection(), *orderAt(tagged), list.font());
  EXPECT_EQ(hit.part, OrderCardPart::tagChip);
  EXPECT_EQ(hit.tag, 7);
  test_support::keepScreenshot(view->grab().toImage(), QStringLiteral("order_cards_wrapped_tags"));
}

// Heights are measured once per order and width: a changed order (a new
// record) is measured again, an unchanged one keeps its height.
TEST_F(OrderCardTest, CardHeightFollowsAChangedOrderAndTheWidth) {
  open(620, 800);
  const auto heightOf = [&](const QString& id) {
    QStyleOptionViewItem option;
    option.initFrom(view->listView().viewport());
    return view->delegate().sizeHint(option, view->listModel().index(rowOf(id), 0)).height();
  };
  const int plain = heightOf(QStringLiteral("ord_0117"));
  EXPECT_EQ(heightOf(QStringLiteral("ord_0117")), plain);
  fake_platform::Json entries = fake_platform::Json::array();
  for (const char* name : {"#meta", "#tiktok", "#instagram", "#google", "#youtube", "#direct", "Rappeler", "VIP client"})
    entries.push_back({{"userId", "usr_merchant01"}, {"tag", {{"name", name}, {"color", 4292911360}}},
                       {"note", nullptr}, {"createdAt", "2026-12-13T10:00:00"}});
  changeStoredOrder(QStringLiteral("ord_0117"), {{"metadata", {{"customOrderTagHistories", entries}}}});
  ASSERT_TRUE(pushUpdatedUntil(QStringLiteral("ord_0117"), [&] { return heightOf(QStringLiteral("ord_0117")) > plain; }));
  const int wrapped = heightOf(QStringLiteral("ord_0117"));
  // Wider, the same chips take fewer lines.
  view->resize(1400, 800);
  test_support::drainEvents();
  EXPECT_LT(heightOf(QStringLiteral("ord_0117")), wrapped);
}

// A list of more rows than the cards measured in one turn shows at once,
// the rows past the first ones at the height they had or a card's usual
// one, and is laid out again turn after turn until every row stands where
// a list measured whole puts it, in the holder's order.
TEST_F(OrderCardTest, CardsMeasuredAPartPerTurnEndWhereAWholeMeasureLaysThem) {
  // Three times the store's orders on one page: a list too long for its
  // changes to play as effects, which would lay it out at every frame.
  // The copies carry tags enough to wrap their cards, which are higher
  // than a card's usual height.
  fake_platform::Json tags = fake_platform::Json::array();
  for (const char* name : {"#meta", "#tiktok", "#instagram", "#google", "#youtube", "#direct", "Rappeler", "VIP client"})
    tags.push_back({{"userId", "usr_merchant01"}, {"tag", {{"name", name}, {"color", 4292911360}}},
                    {"note", nullptr}, {"createdAt", "2026-12-13T10:00:00"}});
  fake_platform::Json orders = server().collection(QStringLiteral("orders"));
  const fake_platform::Json stored = orders;
  for (const char* copy : {"_b", "_c"})
    for (fake_platform::Json order : stored) {
      if (order["storeId"] != kCardStore.toStdString()) continue;
      order["id"] = order["id"].get<std::string>() + copy;
      order["metadata"] = {{"customOrderTagHistories", tags}};
      orders.push_back(order);
    }
  server().setCollection(QStringLiteral("orders"), orders);
  server().setDefaultPageSize(1000);
  view = std::make_unique<OrdersView>(bloc, session, kCardStore, QVariantMap{});
  OrderListDelegate& delegate = view->delegate();
  delegate.setMeasuresPerTurn(1);
  view->resize(620, 800);
  view->show();
  QListView& list = view->listView();
  const OrderListModel& model = view->listModel();
  ASSERT_TRUE(waitUntil([&] { return model.rowCount() > kMaxAnimatedRows; }));
  const auto rects = [&] {
    QList<QRect> all;
    for (int row = 0; row < model.rowCount(); ++row) all.append(list.visualRect(model.index(row, 0)));
    return all;
  };
  const QList<QRect> first = rects();
  ASSERT_TRUE(waitUntil([&] {
    for (int row = 0; row < model.rowCount(); ++row)
      if (!delegate.rowMeasured(model.index(row, 0))) return false;
    return true;
  }));
  const QList<QRect> settled = rects();

  delegate.setMeasuresPerTurn(std::numeric_limits<int>::max());
  delegate.forgetRowHeights();
  list.doItemsLayout();
  const QList<QRect> whole = rects();
  EXPECT_EQ(settled, whole);
  // The first layout did leave rows to later turns.
  EXPECT_NE(first, whole);
  QStringList shown;
  for (int row = 0; row < model.rowCount(); ++row)
    if (const auto* entry = std::get_if<order_list::OrderItem>(&model.recordAt(row))) shown.append(entry->order->id);
  QStringList listed;
  for (const OrderRef& order : *bloc.state().visible) listed.append(order->id);
  EXPECT_EQ(shown, listed);
}

// The list's rows are read straight from its own model; a view of the
// same rows through another model (a proxy) gets the same heights, the
// separators' and the wrapped cards' among them, read after and before it.
TEST_F(OrderCardTest, RowHeightsAreTheSameThroughAnotherModelOfTheRows) {
  open(620, 800);
  QIdentityProxyModel proxy;
  proxy.setSourceModel(&view->listModel());
  QStyleOptionViewItem option;
  option.initFrom(view->listView().viewport());
  const OrderListDelegate& delegate = view->delegate();
  QList<int> heights;
  for (int row = 0; row < view->listModel().rowCount(); ++row) {
    const int own = delegate.sizeHint(option, view->listModel().index(row, 0)).height();
    EXPECT_EQ(delegate.sizeHint(option, proxy.index(row, 0)).height(), own) << row;
    heights.append(own);
  }
  ASSERT_GT(heights.size(), 2);
  // Separators are lower than cards: both kinds were compared.
  EXPECT_LT(*std::min_element(heights.cbegin(), heights.cend()), *std::max_element(heights.cbegin(), heights.cend()));
  EXPECT_FALSE(delegate.rowHeightChanged(proxy.index(1, 0)));
}

// Cards of one look share a kept surface and kept cuts of their texts: a
// selected or hovered card is not painted as a plain one, nor a narrower
// card with the wider one's cut name, and a card painted again is the
// card painted first.
TEST_F(OrderCardTest, KeptSurfacesAndTextCutsFollowTheCardsLook) {
  open();
  QListView& list = view->listView();
  const QModelIndex index = view->listModel().index(rowOf(QStringLiteral("ord_0117")), 0);
  ASSERT_TRUE(index.isValid());
  const auto paint = [&](QStyle::State state, int width) {
    QStyleOptionViewItem option;
    option.initFrom(list.viewport());
    option.state = (option.state & ~(QStyle::State_Selected | QStyle::State_MouseOver)) | state;
    option.rect = QRect(QPoint(0, 0), view->delegate().sizeHint(option, index));
    option.rect.setWidth(width);
    QImage image(option.rect.size(), QImage::Format_ARGB32_Premultiplied);
    image.fill(list.viewport()->palette().color(QPalette::Window));
    QPainter painter(&image);
    view->delegate().paint(&painter, option, index);
    return image;
  };
  const int width = list.viewport()->width();
  const QImage plain = paint(QStyle::State_None, width);
  const QImage selected = paint(QStyle::State_Selected, width);
  const QImage hovered = paint(QStyle::State_MouseOver, width);
  EXPECT_NE(selected, plain);
  EXPECT_NE(hovered, plain);
  EXPECT_NE(hovered, selected);
  EXPECT_EQ(paint(QStyle::State_None, width), plain);
  EXPECT_EQ(paint(QStyle::State_Selected, width), selected);

  // The texts a card draws are cut to its own boxes, a narrow card's too
  // after a wide one's of the same texts.
  struct FitProbe final : PaintProbe {
    void dataText(const QPainter& painter, const QRectF& box, int, const QString&, const QString& shown) override {
      ++texts;
      if (QFontMetrics(painter.font()).horizontalAdvance(shown) > box.width() + 1) overflowing.append(shown);
    }
    void lineIcon(const QPainter&, const QRectF&, int) override {}
    int texts = 0;
    QStringList overflowing;
  };
  for (const int cardWidth : {width, width / 3, width}) {
    FitProbe probe;
    activePaintProbe = &probe;
    QStyleOptionViewItem option;
    option.initFrom(list.viewport());
    option.rect = QRect(0, 0, cardWidth, view->delegate().sizeHint(option, index).height());
    TextRecordingDevice device(option.rect.size());
    {
      QPainter painter(&device);
      view->delegate().paint(&painter, option, index);
    }
    activePaintProbe = nullptr;
    EXPECT_GT(probe.texts, 0) << cardWidth;
    EXPECT_TRUE(probe.overflowing.isEmpty()) << cardWidth << " " << probe.overflowing.join(u'|').toStdString();
  }
}

// The kept lines of the cards are the pixels drawText draws, in either
// direction, cut or not, aligned any way, clipped where the box is lower
// than the line, and give back the same rectangle; drawn again from what
// was kept, and beside texts of other widths and directions, they stay so.
TEST(OrderCardTexts, KeptLinesDrawWhatDrawTextDraws) {
  resetApplicationLook();
  const QStringList texts = {
      QStringLiteral("Walid Brahimi"),
      QStringLiteral("وليد براهيمي"),
      QStringLiteral("0733761361"),
      QStringLiteral("Écouteurs sans fil × 2 — 7100 DA"),
      QStringLiteral("طلب #118 من Sahel Electro"),
      QStringLiteral("\u2068Saïda\u2069 • ١٢٣"),
      QStringLiteral("#"),
      QStringLiteral("\u22EE"),
      QStringLiteral("Long customer note that never fits a narrow box at all, said the merchant"),
      QStringLiteral("ends with a space "),
      QStringLiteral("two\nlines"),
      QStringLiteral("tab\there"),
      QString(),
  };
  struct Look {
    int pixels;
    QFont::Weight weight;
  };
  const QList<Look> looks = {{10, QFont::Normal}, {12, QFont::Medium}, {13, QFont::Bold}, {18, QFont::Bold}};
  const QList<int> flagSets = {Qt::AlignLeading | Qt::AlignVCenter, Qt::AlignTrailing | Qt::AlignVCenter, Qt::AlignCenter,
                               Qt::AlignCenter | Qt::TextSingleLine, Qt::AlignLeft | Qt::AlignTop,
                               Qt::AlignRight | Qt::AlignBottom | Qt::AlignAbsolute};
  // Wide, narrow (the data texts are cut), lower than a line, empty.
  const QList<QRect> boxes = {QRect(7, 5, 260, 22), QRect(3, 9, 61, 18), QRect(11, 4, 120, 9), QRect(5, 5, 0, 20)};
  OrderCardTexts kept;
  int compared = 0;
  for (const Qt::LayoutDirection direction : {Qt::LeftToRight, Qt::RightToLeft}) {
    for (const Look& look : looks) {
      QFont font = QApplication::font();
      font.setPixelSize(look.pixels);
      font.setWeight(look.weight);
      for (const QString& text : texts) {
        for (const int flags : flagSets) {
          for (const QRect& box : boxes) {
            for (const bool data : {true, false}) {
              const auto paint = [&](const std::function<QRect(QPainter&)>& draw, QRect* drawn) {
                QImage image(300, 40, QImage::Format_ARGB32_Premultiplied);
                image.fill(QColor(0xF4, 0xF1, 0xEA));
                QPainter painter(&image);
                painter.setRenderHint(QPainter::Antialiasing);
                painter.setLayoutDirection(direction);
                painter.setFont(font);
                painter.setPen(QColor(0x21, 0x21, 0x21, 0xE0));
                *drawn = draw(painter);
                return image;
              };
              QRect expectedRect;
              const QImage expected = paint(
                  [&](QPainter& painter) {
                    if (data) return drawDataText(painter, box, flags, text);
                    QRect drawn;
                    painter.drawText(box, flags, text, &drawn);
                    return drawn;
                  },
                  &expectedRect);
              for (int round = 0; round < 2; ++round) {
                QRect keptRect;
                const QImage image = paint(
                    [&](QPainter& painter) {
                      if (!data) return kept.drawPlain(painter, box, flags, text);
                      kept.draw(painter, box, flags, text);
                      return expectedRect;
                    },
                    &keptRect);
                const std::string what = (data ? "data " : "plain ") + text.toStdString() + " " +
                                         std::to_string(look.pixels) + "px flags " + std::to_string(flags) + " box " +
                                         std::to_string(box.width()) + "x" + std::to_string(box.height()) +
                                         (direction == Qt::RightToLeft ? " rtl" : " ltr");
                ASSERT_EQ(image, expected) << what;
                ASSERT_EQ(keptRect, expectedRect) << what;
                ++compared;
              }
            }
          }
        }
      }
    }
  }
  EXPECT_EQ(compared, 2 * 4 * 13 * 6 * 4 * 2 * 2);
  EXPECT_GT(kept.size(), 0);
}

// At the edge of its box: a data text exactly as wide as the box is drawn
// whole, and one pixel narrower cut, as drawDataText draws them.
TEST(OrderCardTexts, KeptLinesAtTheirBoxesEdgeAreCutAsDrawTextCuts) {
  resetApplicationLook();
  const QStringList texts = {QStringLiteral("Walid Brahimi"), QStringLiteral("وليد براهيمي"),
                             QStringLiteral("0733761361"), QStringLiteral("Écouteurs × 2")};
  OrderCardTexts kept;
  int cut = 0;
  for (const Qt::LayoutDirection direction : {Qt::LeftToRight, Qt::RightToLeft}) {
    for (const int pixels : {10, 13}) {
      QFont font = QApplication::font();
      font.setPixelSize(pixels);
      for (const QString& text : texts) {
        const int whole = static_cast<int>(std::ceil(QFontMetricsF(font).horizontalAdvance(text)));
        for (const int width : {whole + 1, whole, whole - 1}) {
          const QRect box(4, 6, width, 20);
          const auto paint = [&](const std::function<void(QPainter&)>& draw) {
            QImage image(whole + 12, 32, QImage::Format_ARGB32_Premultiplied);
            image.fill(Qt::white);
            QPainter painter(&image);
            painter.setLayoutDirection(direction);
            painter.setFont(font);
            painter.setPen(Qt::black);
            draw(painter);
            return image;
          };
          const QImage expected = paint([&](QPainter& painter) { drawDataText(painter, box, Qt::AlignLeading | Qt::AlignVCenter, text); });
          const QImage drawn = paint([&](QPainter& painter) { kept.draw(painter, box, Qt::AlignLeading | Qt::AlignVCenter, text); });
          ASSERT_EQ(drawn, expected) << text.toStdString() << " " << pixels << "px width " << width
                                     << (direction == Qt::RightToLeft ? " rtl" : " ltr");
          if (elidedDataText(text, QFontMetrics(font), width) != isolatedText(text)) ++cut;
        }
      }
    }
  }
  // Some were cut at their edge: the cases above are not all whole.
  EXPECT_GT(cut, 0);
}

// The kept advances are the font's own, for each font apart: a text asked
// in one size and then in another, or in another weight, gets the other's.
TEST(OrderCardTexts, KeptAdvancesAreEachFontsOwn) {
  resetApplicationLook();
  const QStringList texts = {QStringLiteral("0733761361"), QStringLiteral("وليد براهيمي"),
                             QStringLiteral("Écouteurs × 2"), QStringLiteral("\u2026"), QString()};
  QList<QFont> fonts;
  for (const int pixels : {10, 12, 18})
    for (const QFont::Weight weight : {QFont::Normal, QFont::Bold}) {
      QFont font = QApplication::font();
      font.setPixelSize(pixels);
      font.setWeight(weight);
      fonts.append(font);
    }
  OrderCardTexts kept;
  for (int round = 0; round < 2; ++round)
    for (const QString& text : texts)
      for (const QFont& font : fonts)
        ASSERT_EQ(kept.advance(font, text), QFontMetrics(font).horizontalAdvance(text))
            << text.toStdString() << " " << font.pixelSize() << "px weight " << font.weight() << " round " << round;
  EXPECT_GT(QFontMetrics(fonts.last()).horizontalAdvance(texts.first()),
            QFontMetrics(fonts.first()).horizontalAdvance(texts.first()));
}

// The cards' rounded shapes drawn in bands of lines are the pixels of one
// drawing: filled, outlined or both, at whole and half pixels, inside a
// clip of two rectangles, and under a painter moved by whole pixels.
TEST(OrderCardShapes, RoundedShapesDrawnInBandsAreOneDrawing) {
  struct Shape {
    QRectF rect;
    qreal radius;
  };
  const QList<Shape> shapes = {{QRectF(10, 10, 80, 22), 11},   {QRectF(10, 6, 160, 40), 20},
                               {QRectF(5.5, 7.5, 60, 23), 11.5}, {QRectF(20, 3, 100, 16), 8},
                               {QRectF(4, 2, 200, 57), 12},     {QRectF(30, 12, 24, 24), 12}};
  const QList<QPen> pens = {QPen(Qt::NoPen), QPen(QColor(0x2E, 0x7D, 0x32), 1), QPen(QColor(0x1565C0), 1.5),
                            QPen(QColor(0, 0, 0, 60), 2.5)};
  const QList<QBrush> brushes = {QBrush(QColor(0, 0, 0, 13)), QBrush(QColor(0xFF9800)), QBrush(Qt::NoBrush)};
  int compared = 0;
  for (const Shape& shape : shapes) {
    for (const QPen& pen : pens) {
      for (const QBrush& brush : brushes) {
        if (pen.style() == Qt::NoPen && brush.style() == Qt::NoBrush) continue;
        for (const bool clipped : {false, true}) {
          const auto paint = [&](bool bands) {
            QImage image(240, 70, QImage::Format_ARGB32_Premultiplied);
            image.fill(QColor(0xFA, 0xFA, 0xFA));
            QPainter painter(&image);
            painter.setRenderHint(QPainter::Antialiasing);
            painter.translate(3, 2);
            if (clipped) painter.setClipRegion(QRegion(0, 0, 70, 70) + QRegion(90, 10, 150, 25));
            painter.setPen(pen);
            painter.setBrush(brush);
            if (bands)
              drawOrderCardRoundedRect(painter, shape.rect, shape.radius, shape.radius);
            else
              painter.drawRoundedRect(shape.rect, shape.radius, shape.radius);
            return image;
          };
          ASSERT_EQ(paint(true), paint(false)) << shape.rect.height() << " pen " << pen.widthF() << " clip " << clipped;
          ++compared;
        }
      }
    }
  }
  EXPECT_EQ(compared, 6 * (4 * 3 - 1) * 2);
}

}  // namespace
}  // namespace ravureda

