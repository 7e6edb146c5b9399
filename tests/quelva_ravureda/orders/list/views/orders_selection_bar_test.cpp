// The selection bar over the orders screen: its carrier menu with the bulk
// cancelled links in place, and a "More" action whose failure stays in its
// dialog with the selection kept.

#include "quelva_ravureda/src/orders/list/views/orders_selection_bar.h"
#include "quelva_ravureda/src/orders/list/views/orders_link_actions.h"
#include "quelva_ravureda/src/orders/list/views/orders_view.h"

#include "quelva/stores/store.h"
#include "quelva_ravureda/src/widgets/form_dialog.h"
#include "tests/quelva_ravureda/orders/orders_screen_fixture.h"
#include "tests/quelva_ravureda/widgets/test_common_views.h"
#include "tests/support/async_helpers.h"
#include "tests/support/global_state_guard.h"

#include <algorithm>

#include <QAction>
#include <QApplication>
#include <QMenu>
#include <QPushButton>
#include <QToolButton>

#include <gtest/gtest.h>

namespace ravureda {
namespace {

using common_views_test::pressOnScreen;

using test_support::waitUntil;

class OrdersSelectionBarTest : public testing_orders::OrdersScreenFixture {
 protected:
  void open() {
    view = std::make_unique<OrdersView>(bloc, session, testing_orders::kScreenStore, QVariantMap{});
    view->resize(1000, 800);
    view->show();
    ASSERT_TRUE(waitUntil([&] { return bloc.state().visible && bloc.state().visible->size() >= 2; }));
  }
  [[nodiscard]] static QStringList actionNames(QMenu* menu) {
    QStringList names;
    if (!menu) return names;
    for (QAction* action : menu->actions()) names.append(action->objectName());
    return names;
  }
};

TEST_F(OrdersSelectionBarTest, TheCarrierMenuPlacesTheCancelledLinksAndAFailedDeletionStaysInItsDialog) {
  store.integrations = quelva::Store::fromJson(quelva::Json(server().record(fake_platform::FakePlatform::kStores,
                                                                          QStringLiteral("sto_sahel02"))))
                           .integrations;
  open();
  const OrderRef first = bloc.state().visible->at(0);
  const OrderRef second = bloc.state().visible->at(1);
  bloc.add(orders_event::ToggleSelection{first});
  bloc.add(orders_event::ToggleSelection{second});
  ASSERT_TRUE(waitUntil([&] { return view->selectionBar().isVisible(); }));

  view->selectionBar().showCarrierMenu();
  const QStringList carriers = actionNames(view->selectionBar().openMenu());
  const auto at = [&](const char* name) { return carriers.indexOf(QString::fromLatin1(name)); };
  ASSERT_GE(at("bulkSendToEcotrack"), 0);
  EXPECT_EQ(at("bulkCancelLinkEcotrack"), at("bulkSendToEcotrack") + 1) << carriers.join(u',').toStdString();
  EXPECT_EQ(at("bulkCancelLinkZrExpress") + 1, at("bulkSendToZrExpress"));
  EXPECT_EQ(at("bulkCancelLinkMaystro") + 1, at("bulkSendToMaystro"));
  view->selectionBar().openMenu()->close();

  server().overrideRoute("DELETE", QStringLiteral("/v1/orders/") + second->id,
                         fake_platform::Override::reply(500, QByteArrayLiteral("{\"message\":\"down\"}"), 1));
  // Chosen in the menu as a person does, which closes the menu: an open one
  // would take the next press.
  ASSERT_NO_FATAL_FAILURE(common_views_test::chooseInMenuOf(
      view->selectionBar().findChild<QToolButton*>(QStringLiteral("ordersMoreButton")),
      common_views_test::entryNamed(QStringLiteral("ordersDeleteSelected"))));
  EXPECT_EQ(common_views_test::shownMenu(), nullptr);
  FormDialog* dialog = nullptr;
  ASSERT_TRUE(waitUntil([&] { return (dialog = testing_orders::shownNamed<FormDialog>(QStringLiteral("ordersDeleteSelectedDialog"))); }));
  QPointer<FormDialog> kept(dialog);
  pressOnScreen(dialog->shell().submitButton());
  ASSERT_TRUE(waitUntil([&] { return kept && kept->shell().error().has_value(); }))
      << "the failure is shown in the dialog, which stays";
  EXPECT_TRUE(server().lastRequest("DELETE", QStringLiteral("/v1/orders/") + first->id));
  // The failed order stays selected. The first one is gone from the platform, so the realtime "deleted"
  // message may already have taken it out of the list and the selection: both outcomes are sound.
  const OrderList& kept_selection = bloc.state().selected;
  EXPECT_TRUE(std::any_of(kept_selection.begin(), kept_selection.end(),
                          [&](const OrderRef& order) { return order->id == second->id; }))
      << "a failure keeps the order that failed selected";
  EXPECT_LE(kept_selection.size(), 2);
}

// The count under the cancelled links' question is in the interface's
// language, in the form its grammar gives the number (it was " orders" in
// English in every language).
TEST(LinkedOrdersCountText, EachLanguageTakesItsPluralForm) {
  const test_support::KeptGlobalStates kept;
  struct Case {
    AppLocale locale;
    qsizetype count;
    const char* shown;
  };
  const Case cases[] = {
      {AppLocale::en, 1, "1 order"},      {AppLocale::en, 2, "2 orders"},     {AppLocale::en, 0, "0 orders"},
      {AppLocale::fr, 1, "1 commande"},   {AppLocale::fr, 0, "0 commande"},   {AppLocale::fr, 12, "12 commandes"},
      {AppLocale::ar, 1, "طلب واحد"},     {AppLocale::ar, 2, "طلبان"},        {AppLocale::ar, 3, "3 طلبات"},
      {AppLocale::ar, 10, "10 طلبات"},    {AppLocale::ar, 11, "11 طلبًا"},    {AppLocale::ar, 99, "99 طلبًا"},
      {AppLocale::ar, 100, "100 طلب"},    {AppLocale::ar, 103, "103 طلبات"},
  };
  const AppLocale before = LocaleSettings::instance().currentLocale();
  for (const Case& c : cases) {
    test_support::runTask(LocaleSettings::instance().setLocale(c.locale));
    EXPECT_EQ(linkedOrdersCountText(c.count), QString::fromUtf8(c.shown)) << c.count;
  }
  test_support::runTask(LocaleSettings::instance().setLocale(before));
}

// The snack bar after a status change of the selection counts the orders in
// the interface language's grammar ("order(s)" in English and French, one
// plural for every count in Arabic, before).
TEST(StatusChangedForOrdersText, EachLanguageTakesItsPluralForm) {
  const test_support::KeptGlobalStates kept;
  struct Case {
    AppLocale locale;
    qint64 count;
    const char16_t* shown;
  };
  const Case cases[] = {
      {AppLocale::en, 1, u"Successfully changed status for 1 order"},
      {AppLocale::en, 3, u"Successfully changed status for 3 orders"},
      {AppLocale::fr, 1, u"Statut modifié avec succès pour 1 commande"},
      {AppLocale::fr, 2, u"Statut modifié avec succès pour 2 commandes"},
      {AppLocale::ar, 1, u"تم تغيير حالة طلب واحد بنجاح"},
      {AppLocale::ar, 2, u"تم تغيير حالة طلبين بنجاح"},
      {AppLocale::ar, 3, u"تم تغيير حالة 3 طلبات بنجاح"},
      {AppLocale::ar, 11, u"تم تغيير حالة 11 طلبًا بنجاح"},
      {AppLocale::ar, 1500, u"تم تغيير حالة 1\u202F500 طلب بنجاح"},
  };
  const AppLocale before = LocaleSettings::instance().currentLocale();
  for (const Case& c : cases) {
    test_support::runTask(LocaleSettings::instance().setLocale(c.locale));
    EXPECT_EQ(statusChangedForOrdersText(c.count), QString::fromUtf16(c.shown)) << c.count;
  }
  test_support::runTask(LocaleSettings::instance().setLocale(before));
}

}  // namespace
}  // namespace ravureda
