// The legacy shipping methods page against the test double: what it lists
// (also while loading and after a failure), the delete confirmation, the add
// and edit sheet with its checks and exact bodies, and the mail link.

#include "quelva_ravureda/src/shipping_methods/list/shipping_methods_list_page.h"

#include "quelva/core/quelva.h"
#include "quelva/shipping/shipping_method.h"
#include "quelva/stores/store_extensions.h"
#include "quelva_ravureda/i18n/strings.h"
#include "quelva_ravureda/i18n/strings_state.h"
#include "quelva_ravureda/src/core/url_launcher.h"
#include "quelva_ravureda/src/shipping_methods/list/shipping_method_sheet.h"
#include "quelva_ravureda/src/shipping_methods/list/shipping_methods_list_cubit.h"
#include "quelva_ravureda/src/store_settings/sections/shipping_settings_bloc.h"
#include "quelva_ravureda/src/widgets/form_dialog.h"
#include "quelva_ravureda/src/widgets/modal_overlay.h"
#include "quelva_ravureda/src/widgets/side_panel.h"
#include "tests/quelva_ravureda/widgets/test_common_views.h"
#include "tests/quelva_ravureda/orders/order_samples.h"
#include "tests/quelva_ravureda/store_settings/shipping_screens_fixture.h"
#include "tests/support/async_helpers.h"
#include "tests/support/ink_span.h"

#include <gtest/gtest.h>

#include <QApplication>
#include <QComboBox>
#include <QLabel>
#include <QLineEdit>
#include <QPointer>
#include <QPushButton>
#include <QRegularExpression>
#include <QToolButton>

#include <algorithm>
#include <memory>

namespace ravureda {
namespace {

using fake_platform::Json;
using test_support::runTask;
using test_support::waitUntil;

class ShippingMethodsListPageTest : public shipping_testing::ShippingScreensTest {
 protected:
  // English is set after the base set-up because the tests compare literal texts such as
  // "Delivery: 0" and the subject of the mail link.
  void SetUp() override {
    ShippingScreensTest::SetUp();
    runTask(LocaleSettings::instance().setLocale(AppLocale::en));
  }
  // The page goes before the language changes back, so no page is left on the screen to follow the
  // switch. Arabic is restored so that English does not carry over into other tests.
  void closeScreens() override {
    page.reset();
    runTask(LocaleSettings::instance().setLocale(AppLocale::ar));
  }
  // Finding the store and building the page are separate steps so that a test can change a route
  // between them, as the failed load test does.
  void open(const QString& storeId = QStringLiteral("sto_atlas01")) {
    findStore(storeId);
    openPage(storeId);
  }
  // The page over the holder's current store.
  void openPage(const QString& storeId = QStringLiteral("sto_atlas01")) {
    // The page works on the fixture's own stores holder, so a test can follow in `stores` what the
    // page changes there.
    page = std::make_unique<ShippingMethodsListPage>(storeId, *stores, urls, quelva::qv().shippingMethods());
    page->resize(1000, 900);
    page->show();
    // Idle covers success and failure alike, so a caller that cares must still check the state's
    // kind. A failed ASSERT leaves only this helper; the calling test goes on.
    ASSERT_TRUE(waitUntil([&] { return !page->holder().isBusy(); }));
  }
  // Reads the labels that exist in the page, not the holder's list, so a card that outlives its
  // method is still counted.
  [[nodiscard]] QStringList shownNames() const {
    QStringList names;
    for (QLabel* label : page->findChildren<QLabel*>(QStringLiteral("methodName"))) names.append(label->text());
    return names;
  }
  // A list that has not been read counts as not holding the method, so false means either "gone"
  // or "no list at all".
  [[nodiscard]] bool storesHold(const QString& id) const {
    const auto& methods = stores->state().shippingMethods;
    return methods && std::any_of(methods->cbegin(), methods->cend(),
                                  [&](const quelva::ShippingMethod& m) { return m.id == id; });
  }
  // The button of the confirmation still open.
  [[nodiscard]] QPushButton* dialogButton(const char* name) const {
    // A closed confirmation can still be a child of the page, with buttons of the same names.
    // Skipping closed overlays keeps a later press from landing on an earlier dialog when a test
    // asks several times.
    for (ModalOverlay* overlay : page->findChildren<ModalOverlay*>()) {
      if (overlay->isClosed()) continue;
      if (auto* button = overlay->findChild<QPushButton*>(QString::fromLatin1(name))) return button;
    }
    return nullptr;
  }
  // `answer` is the object name of the button to press. The method returns right after that press,
  // before a request has been answered, so callers must wait for the effect they expect.
  void pressDelete(const QString& methodId, const char* answer) {
    common_views_test::pressOnScreen(page->findChild<QWidget*>(QStringLiteral("methodCard_") + methodId)
                                            ->findChild<QToolButton*>(QStringLiteral("deleteMethod")));
    ASSERT_TRUE(waitUntil([&] { return dialogButton(answer) != nullptr; }));
    common_views_test::pressOnScreen(dialogButton(answer));
  }
  // The sheet's form, once it shows.
  FormShell* openSheet(const QString& editedId = {}) {
    // An empty id means the add button; any other id must belong to a card on the page, whose own
    // edit button is pressed.
    if (editedId.isEmpty()) {
      common_views_test::pressOnScreen(page->findChild<QPushButton*>(QStringLiteral("addMethod")));
    } else {
      common_views_test::pressOnScreen(page->findChild<QWidget*>(QStringLiteral("methodCard_") + editedId)
                                              ->findChild<QToolButton*>(QStringLiteral("editMethod")));
    }
    FormPanel* panel = nullptr;
    // The result of the wait is not used: on a timeout `panel` stays null and the caller gets
    // nullptr, which the tests assert against before using the form.
    waitUntil([&] {
      for (FormPanel* found : page->findChildren<FormPanel*>())
        if (found->isVisible()) panel = found;
      return panel != nullptr;
    });
    return panel ? &panel->shell() : nullptr;
  }
  // Price fields are named "rates.<row>.1", with the row counted from 0, so "rates.0.1" is the
  // field labelled "Adrar 01". The 1 is the home price's place in a [desk, home] pair. An unknown
  // name gives nullptr.
  [[nodiscard]] static FormTextField* field(FormShell* form, const QString& name) {
    return form->findChild<FormTextField*>(QStringLiteral("formField_") + name);
  }
  // The check is called by hand once the text is in place, so the field's message belongs to the
  // new text before a submit.
  static void type(FormTextField* into, const QString& text) {
    into->edit()->setText(text);
    into->check();
  }
  // Gives a null Json when no such request was recorded. Call it after waiting for the request's
  // effect, or it may read too early.
  [[nodiscard]] Json lastBody(const QByteArray& method, const QString& path) {
    const auto request = server().lastRequest(method, path);
    return request ? Json::parse(request->body.toStdString()) : Json();
  }

  // Declared before the page, so it is destroyed after it: members go in reverse order, and the
  // page was given this launcher.
  testing_orders::RecordingUrlLauncher urls;
  std::unique_ptr<ShippingMethodsListPage> page;
};

TEST_F(ShippingMethodsListPageTest, ListsACardPerMethodAndOneRowEachWithTheDeliveryLine) {
  open();
  EXPECT_EQ(page->holder().state().kind(), ShippingMethodsListState::Kind::loaded);
  // The pattern matches on the prefix, since each card's name ends in its method's id. Two cards
  // and two name labels together show that no card repeats its name row.
  EXPECT_EQ(page->findChildren<QWidget*>(QRegularExpression(QStringLiteral("^methodCard_"))).size(), 2);
  EXPECT_EQ(shownNames().size(), 2);
  EXPECT_TRUE(shownNames().join(u'|').contains(QStringLiteral("Livraison standard")));
  const auto lines = page->findChildren<QLabel*>(QStringLiteral("methodDelivery"));
  ASSERT_FALSE(lines.isEmpty());
  EXPECT_EQ(lines.first()->text(), QStringLiteral("Delivery: 0") + quelva::getCurrencySymbol(*stores->state().store));
  EXPECT_EQ(page->findChild<QWidget*>(QStringLiteral("methodsEmpty")), nullptr);
  const auto request = server().lastRequest("GET", QStringLiteral("/v1/shipping_methods"));
  ASSERT_TRUE(request);
  // The whole query string is compared, so an extra parameter would fail here too.
  EXPECT_EQ(request->rawQuery, QByteArray("store_id=sto_atlas01"));
}

// In Arabic a method's Latin name stands at the reading side, beside its
// icon and over its delivery line, not at the far left.
TEST_F(ShippingMethodsListPageTest, ALatinNameStandsAtTheRightInArabic) {
  runTask(LocaleSettings::instance().setLocale(AppLocale::ar));
  // As the application root does on a change of language; undone after.
  applyLocaleToApplication(AppLocale::ar);
  // The pointer is only a token: a unique_ptr runs its deleter for a non-null pointer, and this
  // deleter ignores it and frees nothing. The direction is thus put back even when an ASSERT
  // leaves the test early.
  const std::unique_ptr<void, void (*)(void*)> leftToRightAgain(
      this, [](void*) { QGuiApplication::setLayoutDirection(Qt::LeftToRight); });
  open();
  const QList<QLabel*> names = page->findChildren<QLabel*>(QStringLiteral("methodName"));
  ASSERT_FALSE(names.isEmpty());
  for (QLabel* name : names) {
    ASSERT_TRUE(name->isVisible());
    EXPECT_TRUE(test_support::inkStandsRight(*name)) << name->text().toStdString();
  }
}

TEST_F(ShippingMethodsListPageTest, AFailedLoadShowsTheEmptyPlaceholderAndTheFixedParts) {
  findStore(QStringLiteral("sto_atlas01"));
  // The route is changed after the store was found and before the page exists, so the page's first
  // read is the one that fails.
  server().overrideRoute("GET", QStringLiteral("/v1/shipping_methods"),
                         fake_platform::Override::reply(500, Json{{"message", "down"}}));
  openPage();
  EXPECT_EQ(page->holder().state().kind(), ShippingMethodsListState::Kind::error);
  EXPECT_TRUE(page->holder().state().toString().startsWith(QStringLiteral("ShippingMethodsListState.error(pages: null, error: ")));
  EXPECT_NE(page->findChild<QWidget*>(QStringLiteral("methodsEmpty")), nullptr);
  for (const char* fixed : {"methodsInfoCard", "addMethod", "deleteStore", "contactNote"})
    EXPECT_NE(page->findChild<QWidget*>(QString::fromLatin1(fixed)), nullptr) << fixed;
}

TEST_F(ShippingMethodsListPageTest, DeleteAsksFirstAndTheCardsStayUntilThePageOpensAgain) {
  open();
  pressDelete(QStringLiteral("shm_atlas_1"), "confirmDialogCancel");
  // Gives a request started by the cancelled dialog the chance to go out before its absence is
  // checked.
  test_support::drainEvents();
  EXPECT_TRUE(server().requests("DELETE", QStringLiteral("/v1/shipping_methods/shm_atlas_1")).isEmpty());

  // A failure keeps the method in the stores holder and says so.
  server().overrideRoute("DELETE", QStringLiteral("/v1/shipping_methods/shm_atlas_1"),
                         fake_platform::Override::reply(500, Json{{"message", "down"}}, 1));
  // Collecting starts before the press, so a message shown quickly is not missed.
  QStringList* snacks = shipping_testing::collectSnackTexts(page.get());
  pressDelete(QStringLiteral("shm_atlas_1"), "confirmDialogConfirm");
  ASSERT_TRUE(waitUntil([&] { return !snacks->isEmpty(); }));
  EXPECT_TRUE(storesHold(QStringLiteral("shm_atlas_1")));

  // The failing reply was good for one request, so this second confirmation reaches the ordinary
  // route and succeeds.
  pressDelete(QStringLiteral("shm_atlas_1"), "confirmDialogConfirm");
  ASSERT_TRUE(waitUntil([&] { return !storesHold(QStringLiteral("shm_atlas_1")); }));
  ASSERT_TRUE(waitUntil([&] {
    const auto& notice = page->actions().state().notice;
    return notice && notice->kind == ShippingSettingsState::Notice::Kind::methodDeleted;
  }));
  // The method has left the stores holder by now, yet its card and both names remain: the page
  // does not take its own list from that holder after a delete.
  EXPECT_NE(page->findChild<QWidget*>(QStringLiteral("methodCard_shm_atlas_1")), nullptr);
  EXPECT_EQ(shownNames().size(), 2);
}

TEST_F(ShippingMethodsListPageTest, TheAddSheetChecksAsTypedAndCreatesWithEverythingItGathered) {
  open();
  FormShell* form = openSheet();
  ASSERT_NE(form, nullptr);
  FormTextField* name = field(form, QStringLiteral("name"));
  ASSERT_NE(name, nullptr);
  EXPECT_EQ(field(form, QStringLiteral("rates.0.1"))->text(), QStringLiteral("0"));
  EXPECT_EQ(field(form, QStringLiteral("rates.0.1"))->label(), QStringLiteral("Adrar 01"));
  // Rows run from 0 to 57, so this is the last of the 58 the body must carry.
  ASSERT_NE(field(form, QStringLiteral("rates.57.1")), nullptr);

  // A name of 33 characters, a price above the limit, below zero or no
  // number each keep the form from sending.
  const QList<QPair<QString, QString>> refused = {{QString(33, u'n'), QStringLiteral("10")},
                                                  {QStringLiteral("Express"), QStringLiteral("100001")},
                                                  {QStringLiteral("Express"), QStringLiteral("-1")},
                                                  {QStringLiteral("Express"), QStringLiteral("abc")}};
  // Each pair breaks one field only: the first has a long name with a good price, the others a
  // good name with a bad price. A refusal can therefore be traced to that one field.
  for (const auto& [typedName, price] : refused) {
    type(name, typedName);
    type(field(form, QStringLiteral("rates.1.1")), price);
    form->submit();
    test_support::drainEvents();
    EXPECT_TRUE(server().requests("POST", QStringLiteral("/v1/shipping_methods")).isEmpty()) << price.toStdString();
  }
  // Passes when at least one of the two fields carries a message. The last pair was "Express" with
  // "abc", so the price is the one at fault.
  EXPECT_FALSE(name->message().isEmpty() && field(form, QStringLiteral("rates.1.1"))->message().isEmpty());

  // 32 characters is the longest name accepted, one below the 33 refused above.
  type(name, QString(32, u'n'));
  type(field(form, QStringLiteral("rates.1.1")), QStringLiteral("450"));
  // An emptied price differs from the untouched "0": this row must be sent as null, while row 0 is
  // sent as [null, 0].
  type(field(form, QStringLiteral("rates.2.1")), QString());
  form->findChild<QComboBox*>(QStringLiteral("methodPolicy"))->setCurrentIndex(1);
  form->submit();
  // Waiting for the name in first place also checks that a created method is put at the front of
  // the stores holder's list.
  ASSERT_TRUE(waitUntil([&] { return stores->state().shippingMethods && !stores->state().shippingMethods->isEmpty() &&
                                     stores->state().shippingMethods->first().name == QString(32, u'n'); }));
  const Json body = lastBody("POST", QStringLiteral("/v1/shipping_methods"));
  EXPECT_EQ(body["name"], std::string(32, 'n'));
  EXPECT_EQ(body["storeId"], "sto_atlas01");
  EXPECT_EQ(body["status"], "published");
  EXPECT_EQ(body["policy"], "public");
  EXPECT_TRUE(body["id"].is_null());
  EXPECT_TRUE(body["logoUrl"].is_null());
  ASSERT_EQ(body["rates"].size(), 58u);
  // A new method has no desk price, so the first place of the pair is null. The 0 remains a real
  // price and is not turned into null.
  EXPECT_EQ(body["rates"][0], Json::array({nullptr, 0}));
  EXPECT_EQ(body["rates"][1], Json::array({nullptr, 450}));
  EXPECT_TRUE(body["rates"][2].is_null());
  EXPECT_TRUE(waitUntil([&] { return page->findChildren<FormPanel*>().isEmpty() ||
                                     !page->findChild<FormPanel*>()->isVisible(); }));
}

TEST_F(ShippingMethodsListPageTest, EditingPutsTheMethodKeepsItsDeskPricesAndSwapsItInTheStoresHolder) {
  open();
  FormShell* form = openSheet(QStringLiteral("shm_atlas_1"));
  ASSERT_NE(form, nullptr);
  EXPECT_EQ(field(form, QStringLiteral("name"))->text(), QStringLiteral("Livraison standard"));
  EXPECT_EQ(field(form, QStringLiteral("rates.0.1"))->text(), QStringLiteral("1400"));
  type(field(form, QStringLiteral("rates.0.1")), QStringLiteral("1500"));
  // Success may close the sheet and delete the form, which would leave `form` dangling. The
  // QPointer turns null instead, and the wait takes that as finished.
  const QPointer<FormShell> shell(form);
  form->submit();
  ASSERT_TRUE(waitUntil([&] { return !shell || shell->status() == FutureStatus::success; }));
  test_support::drainEvents();
  ASSERT_TRUE(waitUntil([&] { return !stores->isBusy(); }));
  ASSERT_EQ(stores->state().shippingMethods->first().id, u"shm_atlas_1");
  EXPECT_TRUE(server().requests("POST", QStringLiteral("/v1/shipping_methods")).isEmpty());
  const Json body = lastBody("PUT", QStringLiteral("/v1/shipping_methods/shm_atlas_1"));
  // The sheet has no desk field, so 900 can only come from the method being edited; just the home
  // price moves from 1400 to 1500. The untouched row after it goes back as it was.
  EXPECT_EQ(body["rates"][0], Json::array({900, 1500}));
  EXPECT_EQ(body["rates"][1], Json::array({400, 600}));
  // Exactly one entry with this id shows that the edit replaced the old method instead of adding a
  // second one.
  EXPECT_EQ(std::count_if(stores->state().shippingMethods->cbegin(), stores->state().shippingMethods->cend(),
                          [](const quelva::ShippingMethod& m) { return m.id == u"shm_atlas_1"; }),
            1);
}

TEST_F(ShippingMethodsListPageTest, TheServersMessageShowsUnderItsPriceAndTheSheetStaysOpen) {
  open();
  FormShell* form = openSheet();
  ASSERT_NE(form, nullptr);
  type(field(form, QStringLiteral("name")), QStringLiteral("Express"));
  server().overrideRoute("POST", QStringLiteral("/v1/shipping_methods"),
                         fake_platform::Override::validation(
                             Json::array({{{"message", "Too high"}, {"rule", "max"}, {"field", "rates.3.1"}}}), 1));
  form->submit();
  ASSERT_TRUE(waitUntil([&] { return form->status() == FutureStatus::error; }));
  // The server's "field" value is the same path the form uses for its field names, which is how
  // the message finds its price. The name typed before is still there.
  EXPECT_EQ(field(form, QStringLiteral("rates.3.1"))->message(), QStringLiteral("Too high"));
  EXPECT_EQ(field(form, QStringLiteral("name"))->text(), QStringLiteral("Express"));
  EXPECT_EQ(stores->state().shippingMethods->size(), 2);
}

TEST_F(ShippingMethodsListPageTest, DeleteStoreOpensTheMailLinkToTheContactAddress) {
  open();
  common_views_test::pressOnScreen(page->findChild<QPushButton*>(QStringLiteral("deleteStore")));
  ASSERT_EQ(urls.opened.size(), 1);
  // The fully encoded form is compared because other forms of a QUrl may show %20 as a space.
  EXPECT_EQ(urls.opened.first().toString(QUrl::FullyEncoded),
            QStringLiteral("mailto:") + platformContactAddress() +
                QStringLiteral("?subject=Delete%20my%20store&body=Please%20delete%20my%20store"));
}

TEST(ShippingMethodSheetPrices, FieldsAndRatesFollowTheHomePriceAndKeepTheDesk) {
  quelva::ShippingMethod method;
  // Three kinds of row as [desk, home]: both prices, no rates at all, and a desk price without a
  // home price. The rows after them are not in the list.
  method.rates = {QList<std::optional<quelva::Number>>{quelva::Number(300), quelva::Number(450)}, std::nullopt,
                  QList<std::optional<quelva::Number>>{quelva::Number(200), std::nullopt}};
  const QStringList prices = shippingMethodSheetPrices(method);
  ASSERT_EQ(prices.size(), 58);
  // Row 0 shows its home price 450. Rows 1 and 2 have no home price and stay empty, while row 3,
  // past the end of the list, starts at "0" as in a new method.
  EXPECT_EQ(prices.mid(0, 4), (QStringList{QStringLiteral("450"), QString(), QString(), QStringLiteral("0")}));
  EXPECT_EQ(shippingMethodSheetPrices(std::nullopt), QStringList(58, QStringLiteral("0")));

  ShippingMethodDraft draft;
  // The draft carries the edited method beside the texts, since the desk prices appear in no text
  // and must be taken from it.
  draft.edited = method;
  draft.prices = prices;
  draft.prices[0] = QStringLiteral(" 12.5 ");
  const quelva::ShippingMethodRates rates = shippingMethodDraftRates(draft);
  ASSERT_EQ(rates.size(), 58);
  EXPECT_EQ(rates[0], (QList<std::optional<quelva::Number>>{quelva::Number(300), quelva::Number(12.5)}));
  // An empty text with no desk price makes the whole row null, but row 2 below keeps its pair
  // because the desk price 200 is still there.
  EXPECT_EQ(rates[1], std::nullopt);
  EXPECT_EQ(rates[2], (QList<std::optional<quelva::Number>>{quelva::Number(200), std::nullopt}));
  EXPECT_EQ(rates[3], (QList<std::optional<quelva::Number>>{std::nullopt, quelva::Number(0)}));
}

}  // namespace
}  // namespace ravureda
