// The product editor's side panels offscreen against the test double, in
// English: the advanced settings' fields and menus and what a save then
// sends, the shipping price panel of a store with a selected country and the
// method panel of one without, the integrations panel over stand-in data
// dialogs, and panels left open when the editor goes.

#include "quelva_ravureda/src/stores/views/product/product_advanced_settings_panel.h"
#include "quelva_ravureda/src/stores/views/product/product_editor_panels.h"
#include "quelva_ravureda/src/stores/views/product/product_integrations_panel.h"
#include "quelva_ravureda/src/stores/views/product/product_page_template.h"
#include "quelva_ravureda/src/stores/views/template_editor_view.h"
#include "quelva_ravureda/src/widgets/modal_overlay.h"
#include "quelva_ravureda/src/stores/views/product/product_shipping_section.h"
#include "quelva_ravureda/src/stores/views/product/product_side_panels.h"

#include "quelva_ravureda/i18n/strings.h"
#include "quelva_ravureda/i18n/strings_state.h"
#include "quelva_ravureda/src/shipping_prices/list/shipping_prices_list_cubit.h"
#include "quelva_ravureda/src/stores/bloc/reravuza_stores_bloc.h"
#include "quelva_ravureda/src/widgets/form_dialog.h"
#include "quelva_ravureda/src/widgets/quelva_card.h"
#include "quelva_ravureda/src/widgets/side_panel.h"
#include "quelva_ravureda/src/widgets/toggle_controls.h"
#include "tests/quelva_ravureda/stores/product/product_editor_view_fixture.h"
#include "tests/quelva_ravureda/template/template_documents.h"
#include "tests/support/screenshots.h"

#include <QComboBox>
#include <QLabel>
#include <QLineEdit>
#include <QPointer>
#include <QPushButton>
#include <QRadioButton>
#include <QScrollArea>
#include <QScrollBar>
#include <QRegularExpression>
#include <QToolButton>
#include <QTest>
#include <gtest/gtest.h>

#include <chrono>
#include <functional>

namespace ravureda {
namespace {

using fake_platform::Json;
using test_support::waitUntil;

// Hands each dialog's answer back as the real dialogs do: the save first,
// then the record it closed with; none closes without saving.
class PanelsTestDialogs final : public ProductIntegrationDialogs {
 public:
  // Set by a test before the dialog is asked for. Left empty, the dialog closes as if cancelled:
  // onSave is not called and nothing is returned.
  std::optional<quelva::MetaPixelData> metaAnswer;
  std::optional<quelva::GoogleSheetsData> sheetsAnswer;
  std::optional<quelva::PaymentMethodData> paymentAnswer;
  // The dialogs asked for, in order, one entry for each call whether it then saves or not.
  QStringList opened;
  // Two levels, because two things must be told apart: the outer one is empty until the dialog
  // opens, the inner one when it opened without a record.
  std::optional<std::optional<quelva::GoogleSheetsData>> sheetsGiven;
  std::optional<quelva::PaymentMethodData> paymentGiven;

  // The record it is given is ignored; what comes back is decided by `metaAnswer` alone.
  QCoro::Task<std::optional<quelva::MetaPixelData>> editMetaPixel(
      QWidget*, quelva::MetaPixelData, ProductIntegrationSave<quelva::MetaPixelData> onSave) override {
    opened.append(QStringLiteral("meta"));
    // A copy in the coroutine's own frame, so that the value saved and the value returned are the
    // same even if a test changes the field while the save is awaited.
    const std::optional<quelva::MetaPixelData> answer = metaAnswer;
    if (answer) co_await onSave(*answer);
    co_return answer;
  }
  // Has no answer to set: it saves the record it was given and returns it, and so never acts as
  // cancelled.
  QCoro::Task<std::optional<quelva::TiktokPixelData>> editTiktokPixel(
      QWidget*, quelva::TiktokPixelData record, ProductIntegrationSave<quelva::TiktokPixelData> onSave) override {
    opened.append(QStringLiteral("tiktok"));
    co_await onSave(record);
    co_return record;
  }
  QCoro::Task<std::optional<quelva::GoogleSheetsData>> editGoogleSheets(
      QWidget*, std::optional<quelva::GoogleSheetsData> record, ProductIntegrationSave<quelva::GoogleSheetsData> onSave,
      QString) override {
    opened.append(QStringLiteral("sheets"));
    sheetsGiven = record;
    const std::optional<quelva::GoogleSheetsData> answer = sheetsAnswer;
    if (answer) co_await onSave(*answer);
    co_return answer;
  }
  QCoro::Task<std::optional<quelva::PaymentMethodData>> editPaymentMethod(
      QWidget*, quelva::PaymentMethodData record, ProductIntegrationSave<quelva::PaymentMethodData> onSave) override {
    opened.append(QStringLiteral("payment"));
    paymentGiven = record;
    const std::optional<quelva::PaymentMethodData> answer = paymentAnswer;
    if (answer) co_await onSave(*answer);
    co_return answer;
  }
};

// A label's text without the marks that isolate data in its direction.
QString panelsPlain(const QLabel* label) {
  // A missing label gives an empty text, so a comparison with it fails in the test and does not
  // crash it. The marks are taken out of a copy; the label keeps them.
  QString text = label ? label->text() : QString();
  text.remove(QChar(0x2068));
  text.remove(QChar(0x2069));
  return text;
}

// Fixes the language to English, because these tests compare shown texts word for word, and puts
// the earlier language back afterwards.
class ProductEditorPanelsTest : public test_support_product::ProductEditorViewFixture {
 protected:
  void SetUp() override {
    ProductEditorViewFixture::SetUp();
    // Read before the change, so that TearDown can restore whatever the base set-up had chosen.
    before_ = LocaleSettings::instance().currentLocale();
    setLocale(AppLocale::en);
  }
  void TearDown() override {
    // Undone in the reverse order of SetUp: the language first, while the base fixture still
    // stands.
    setLocale(before_);
    ProductEditorViewFixture::TearDown();
  }
  // Waits for the setting to be stored, applies it to the application, and then runs the pending
  // events so that widgets have been redrawn before a test reads their texts.
  static void setLocale(AppLocale locale) {
    test_support::runTask(LocaleSettings::instance().setLocale(locale));
    applyLocaleToApplication(locale);
    test_support::drainEvents();
  }
  // Hands over plain pointers. `dialogs` lives as long as the fixture; `stores` is null unless
  // useStores() ran before, and the pointer is taken once, so calling it after open() has no
  // effect on the session.
  void configure(ProductEditorSession& session) override {
    session.panels.integrationDialogs = &dialogs;
    session.panels.templateServiceUrl = QUrl(hostUrl());
    session.panels.stores = stores.get();
  }
  // The application's stores holder on the sample store, with its shipping
  // methods; before open().
  void useStores() {
    stores = std::make_unique<ReravuzaStoresBloc>(quelva::qv());
    readStores(test_support_product::kEditorStore);
  }
  void readStores(const QString& storeId) {
    // Counts state changes from here on. When the holder has already read a store, it may be idle
    // with shipping methods before the new event is taken up, and without this count the wait
    // would end on the old store's data.
    int told = 0;
    const QMetaObject::Connection counting = QObject::connect(stores.get(), &BlocBase::stateChanged, [&told] { ++told; });
    stores->add(stores_event::Find{storeId});
    ASSERT_TRUE(waitUntil([&] { return told > 0 && !stores->isBusy() && stores->state().shippingMethods; }));
    // The connected lambda refers to a local counter, so it has to be cut off before the function
    // returns.
    QObject::disconnect(counting);
  }
  // A store without a selected country: the method card.
  void withoutSelectedCountry() {
    // Needs an open view. The card is rendered by hand, since the change is made directly on the
    // fixture's store and nothing announces it.
    store->configs.reset();
    view->shippingCard()->render();
  }
  // setText() does not emit textEdited, which Qt sends only for a user's typing, so the signal is
  // emitted here to reach the code that listens for it.
  void typeInto(FormTextField* field, const QString& text) {
    field->edit()->setText(text);
    emit field->edit()->textEdited(text);
    test_support::drainEvents();
  }
  // The values are changed through events that the editor works off in turn; while it is busy,
  // `state().values` may still lack the last one. Use it inside a wait, together with the value
  // expected.
  [[nodiscard]] bool valuesSettled() const { return !editor->isBusy(); }

  PanelsTestDialogs dialogs;
  std::unique_ptr<ReravuzaStoresBloc> stores;
  AppLocale before_ = AppLocale::ar;
};

TEST_F(ProductEditorPanelsTest, AdvancedFieldsWriteTheValuesAndASaveSendsThemAsTyped) {
  open(std::nullopt);
  ASSERT_TRUE(view->showAdvancedSettingsPanel());
  // Searched from the window and not from the view, because the panels are laid over the window.
  auto* panel = window.findChild<ProductAdvancedSettingsPanel*>();
  ASSERT_TRUE(panel);
  // The cards start closed, and yet their fields can be found and written below: closing a card
  // only hides what it holds.
  for (ProductCollapsibleCard* card : panel->collapsibleCards()) EXPECT_FALSE(card->isExpanded());
  ASSERT_EQ(panel->statusMenu()->count(), 4);
  ASSERT_EQ(panel->typeMenu()->count(), 3);
  EXPECT_EQ(panel->statusMenu()->currentText(), QStringLiteral("published"));
  EXPECT_EQ(panel->typeMenu()->currentText(), QStringLiteral("physical"));
  EXPECT_EQ(panel->statusMenu()->itemText(0), QStringLiteral("draft"));
  EXPECT_EQ(panel->typeMenu()->itemText(2), QStringLiteral("service"));

  // Over the field's limit, so it gets a message, but the number is still written to the values
  // and sent with the save.
  typeInto(panel->field(QStringLiteral("stock")), QStringLiteral("2000000"));
  EXPECT_FALSE(panel->field(QStringLiteral("stock"))->message().isEmpty());
  typeInto(panel->field(QStringLiteral("cost")), QStringLiteral("12"));
  // Emptied after a number, the cost becomes 0 and not absent, although the field shows a message;
  // the wait below and the request both check the 0.
  typeInto(panel->field(QStringLiteral("cost")), QString());
  EXPECT_EQ(panel->field(QStringLiteral("cost"))->message(), QStringLiteral("This field cannot be empty."));
  // One character more than the field accepts without a message; the text is sent whole all the
  // same.
  typeInto(panel->field(QStringLiteral("barcode")), QString(101, u'7'));
  EXPECT_FALSE(panel->field(QStringLiteral("barcode"))->message().isEmpty());
  // Letters clear the stock; the menus write by value.
  panel->generateSku();
  const QString first = panel->field(QStringLiteral("sku"))->text();
  // Generating again replaces the field's text, and it is this second one that the values must
  // hold in the end.
  panel->generateSku();
  const QString second = panel->field(QStringLiteral("sku"))->text();
  const QRegularExpression skuForm(QStringLiteral("^P-[A-Z0-9]{8}$"));
  EXPECT_TRUE(skuForm.match(first).hasMatch()) << first.toStdString();
  EXPECT_TRUE(skuForm.match(second).hasMatch()) << second.toStdString();
  // Qt sends `activated` only when a user picks an entry, so it is emitted by hand. Entry 0 is
  // "draft", as checked above.
  emit panel->statusMenu()->activated(0);
  // All the changes are checked in one wait, after the editor has gone idle: one that overwrote
  // another's value on its way would keep the wait from passing.
  ASSERT_TRUE(waitUntil([&] {
    const ProductEditorValues& v = editor->state().values;
    return valuesSettled() && v.sku == second && v.status == quelva::ProductStatus::draft &&
           v.stock == quelva::Number(2000000) && v.cost == quelva::Number(0);
  }));

  // The main fields let the save go; the panel's checks do not stop it.
  auto* name = window.findChild<FormTextField*>(QStringLiteral("formField_name"));
  auto* price = window.findChild<FormTextField*>(QStringLiteral("formField_price"));
  // Name and price are what the save itself asks for; with these two filled in, the messages in
  // the advanced panel do not hold it back.
  typeInto(name, QStringLiteral("Caftan"));
  typeInto(price, QStringLiteral("4500"));
  ASSERT_TRUE(waitUntil([&] { return valuesSettled() && editor->state().values.name == u"Caftan"; }));
  closePanels();
  press(window.findChild<QPushButton*>(QStringLiteral("productEditorSave")));
  ASSERT_TRUE(waitUntil([&] { return !server().requests("POST", QStringLiteral("/v1/products")).isEmpty(); }));
  const Json sent = server().requests("POST", QStringLiteral("/v1/products")).last().json;
  // The stock goes out as the number 2000000 and the cost as 0, although both fields showed a
  // message.
  EXPECT_EQ(sent["stock"], Json(2000000));
  EXPECT_EQ(sent["cost"], Json(0));
  EXPECT_EQ(sent["barcode"].get<std::string>(), std::string(101, '7'));
  EXPECT_EQ(sent["status"], Json("draft"));
}

TEST_F(ProductEditorPanelsTest, AStockThatIsNotANumberIsAbsentAndShowsAgainAsTyped) {
  open(test_support_product::kEditorProduct);
  view->showAdvancedSettingsPanel();
  auto* panel = window.findChild<ProductAdvancedSettingsPanel*>();
  ASSERT_TRUE(panel);
  typeInto(panel->field(QStringLiteral("stock")), QStringLiteral("-3"));
  EXPECT_FALSE(panel->field(QStringLiteral("stock"))->message().isEmpty());
  typeInto(panel->field(QStringLiteral("stock")), QStringLiteral("abc"));
  // The value is absent, not 0: text that is no number leaves the stock without a value, unlike an
  // emptied cost.
  ASSERT_TRUE(waitUntil([&] { return valuesSettled() && !editor->state().values.stock; }));
  press(panel->window()->findChild<StandardPanelContent*>()->closeButton());
  // The old panel has to be gone before the next is opened, or the search below could find the
  // closed one and read its field.
  ASSERT_TRUE(waitUntil([&] { return window.findChild<ProductAdvancedSettingsPanel*>() == nullptr; }));
  view->showAdvancedSettingsPanel();
  panel = window.findChild<ProductAdvancedSettingsPanel*>();
  ASSERT_TRUE(panel);
  // The value is absent by now, so the text cannot come from it: what was typed is kept apart from
  // the value and outlives the panel.
  EXPECT_EQ(panel->field(QStringLiteral("stock"))->text(), QStringLiteral("abc"));
}

TEST_F(ProductEditorPanelsTest, TheShippingPricePanelChoosesAmongTheStoresTables) {
  open(test_support_product::kEditorProduct);
  ProductShippingCard* card = view->shippingCard();
  ASSERT_TRUE(card);
  ASSERT_TRUE(card->showsPrices()) << "sto_atlas01 has a selected country";
  EXPECT_EQ(card->choiceLine()->text(), QStringLiteral("Use store default shipping price"));
  // "none" stands for no method, so that the value can be compared below with a request in which
  // the member is missing or null.
  const QString methodBefore = editor->state().values.shippingMethodId.value_or(QStringLiteral("none"));

  ASSERT_TRUE(card->openPanel());
  auto* panel = window.findChild<ProductShippingPricePanel*>();
  ASSERT_TRUE(panel);
  // The panel opens before its tables are read, so the row has to be waited for. Its object name
  // ends in the table's id.
  ASSERT_TRUE(waitUntil([&] { return panel->findChild<QWidget*>(QStringLiteral("productShippingPrice_shp_atlas")); }));
  QWidget* entry = panel->findChild<QWidget*>(QStringLiteral("productShippingPrice_shp_atlas"));
  EXPECT_EQ(entry->findChild<QLabel*>(QStringLiteral("productShippingEntrySubtitle"))->text(),
            QStringLiteral("Status: published"));
  press(entry->findChild<QRadioButton*>());
  // Both ends are waited for: the values have taken the table's id, and the card behind the panel
  // has changed its line from the store's default to a custom price.
  ASSERT_TRUE(waitUntil([&] {
    return editor->state().values.shippingPriceId == u"shp_atlas" &&
           card->choiceLine()->text() == QStringLiteral("Custom shipping price");
  }));
  // The method the store's card does not show is saved as it was read.
  closePanels();
  press(window.findChild<QPushButton*>(QStringLiteral("productEditorSave")));
  const QString path = QStringLiteral("/v1/products/") + test_support_product::kEditorProduct;
  ASSERT_TRUE(waitUntil([&] { return !server().requests("PUT", path).isEmpty(); }));
  const Json sent = server().requests("PUT", path).last().json;
  EXPECT_EQ(sent["shippingPriceId"], Json("shp_atlas"));
  // A missing member and a null one both count as "none", the same word `methodBefore` uses.
  EXPECT_EQ(sent.contains("shippingMethodId") && !sent["shippingMethodId"].is_null()
                ? QString::fromStdString(sent["shippingMethodId"].get<std::string>())
                : QStringLiteral("none"),
            methodBefore);

  // A store without a selected country: the method card, the id as its line
  // while the store lists no such method.
  store->configs.reset();
  card->render();
  EXPECT_FALSE(card->showsPrices());
  // The change is a function that edits the values when the editor takes up the event. No stores
  // holder was given in this test, so no method can be found for shm_x and the card has only the
  // id to show.
  editor->add(product_editor_event::Change{[](ProductEditorValues& v) { v.shippingMethodId = QStringLiteral("shm_x"); }});
  ASSERT_TRUE(waitUntil([&] { return card->choiceLine()->text().contains(QStringLiteral("shm_x")); }));
}

// A sheet opens before the tables arrive; it grows to show them.
TEST_F(ProductEditorPanelsTest, ANarrowSheetGrowsToTheListThatArrivesAfterItOpened) {
  // Below 500 the panel opens as a sheet; the second assertion after open() makes sure of it,
  // since a side panel would not test any growth.
  window.resize(420, 900);
  open(test_support_product::kEditorProduct);
  PanelRoute* route = view->shippingCard()->openPanel();
  ASSERT_TRUE(route);
  ASSERT_FALSE(route->isSidePanel());
  // The row at its full height, and nothing to scroll to.
  const auto shownWhole = [&] {
    // Looked up at each try, because the row does not exist until the list has arrived.
    auto* entry = route->findChild<QWidget*>(QStringLiteral("productShippingPrice_shp_atlas"));
    auto* scroll = route->findChild<QScrollArea*>();
    // A maximum of 0 means that the content fits the scroll area. Together with the row's full
    // height, it rules out both a squeezed row and a sheet that stayed at its first height.
    return entry && entry->isVisible() && entry->height() >= entry->sizeHint().height() &&
           scroll->verticalScrollBar()->maximum() == 0;
  };
  EXPECT_TRUE(waitUntil(shownWhole));
}

TEST_F(ProductEditorPanelsTest, TheShippingPricePanelSaysSoWhenTheListFails) {
  // No count is given here, unlike an override meant for a single request, so asking again would
  // not turn the failure into a list.
  server().overrideRoute("GET", QStringLiteral("/v1/shipping_prices"),
                         fake_platform::Override::reply(500, Json::object()));
  open(std::nullopt);
  view->shippingCard()->openPanel();
  auto* panel = window.findChild<ProductShippingPricePanel*>();
  ASSERT_TRUE(panel);
  // A failed list and an empty one show the same line in the panel.
  ASSERT_TRUE(waitUntil([&] { return panel->findChild<QLabel*>(QStringLiteral("productShippingPricesEmpty")); }));
  EXPECT_EQ(panel->findChild<QLabel*>(QStringLiteral("productShippingPricesEmpty"))->text(),
            QStringLiteral("No shipping prices added yet"));
}

TEST_F(ProductEditorPanelsTest, IntegrationsStoreWhatTheDialogsSaveAndDeleteOnlyAfterConfirming) {
  open(std::nullopt);
  ASSERT_TRUE(view->panels().showIntegrations(view));
  auto* panel = window.findChild<ProductIntegrationsPanel*>();
  ASSERT_TRUE(panel);
  using S = ProductIntegrationSection;
  // The two pixels have no second line until they are set up, so the pointer itself is null; the
  // sheet and the payment method always have one, which tells their state.
  EXPECT_EQ(panel->subtitle(S::metaPixel), nullptr);
  EXPECT_EQ(panel->subtitle(S::tiktokPixel), nullptr);
  EXPECT_EQ(panelsPlain(panel->subtitle(S::googleSheets)), QStringLiteral("Not specified"));
  EXPECT_EQ(panelsPlain(panel->subtitle(S::paymentMethod)), QStringLiteral("Disabled"));
  // The object name of a row's button tells which of two it is: set-up while the section is unset,
  // delete once it is set.
  EXPECT_EQ(panel->action(S::metaPixel)->objectName(), QStringLiteral("productIntegrationSetup"));

  // A tap on the sheet's row gives its dialog no record; the saved one is kept.
  quelva::GoogleSheetsData sheets;
  sheets.spreadsheetId = QStringLiteral("1a2b3c4d5e");
  sheets.sheetName = QStringLiteral("Orders");
  dialogs.sheetsAnswer = sheets;
  // Does what a tap on the row does and runs until the dialog's answer has been taken in.
  test_support::runTask(panel->openSection(S::googleSheets));
  // The outer optional says that the dialog was opened, the next line that it was opened with no
  // record.
  ASSERT_TRUE(dialogs.sheetsGiven);
  EXPECT_FALSE(dialogs.sheetsGiven->has_value());
  // The row shortens the spreadsheet's id to its first six characters: "1a2b3c4d5e" shows as
  // "1a2b3c...".
  ASSERT_TRUE(waitUntil([&] {
    return panel->subtitle(S::googleSheets) &&
           panelsPlain(panel->subtitle(S::googleSheets)) == QStringLiteral("Sheet: 1a2b3c...\nSheet name: Orders");
  }));

  // Meta saved without a pixel is set; its row says so.
  dialogs.metaAnswer = quelva::MetaPixelData{};
  press(panel->action(S::metaPixel));
  // An empty record is still a record: the section counts as set as soon as one is saved, whatever
  // it holds, so the second line appears.
  ASSERT_TRUE(waitUntil([&] { return panel->subtitle(S::metaPixel) != nullptr; }));
  EXPECT_EQ(panelsPlain(panel->subtitle(S::metaPixel)), QStringLiteral("No pixel enabled"));
  EXPECT_EQ(panel->action(S::metaPixel)->objectName(), QStringLiteral("productIntegrationDelete"));
  // The payment set-up starts enabled with no methods.
  dialogs.paymentAnswer = quelva::PaymentMethodData{true, {}};
  test_support::runTask(panel->setUpSection(S::paymentMethod));
  ASSERT_TRUE(dialogs.paymentGiven);
  // What the dialog was given, not what it answered: the set-up itself makes the starting record.
  EXPECT_EQ(*dialogs.paymentGiven, (quelva::PaymentMethodData{true, {}}));
  ASSERT_TRUE(waitUntil([&] {
    return panelsPlain(panel->subtitle(S::paymentMethod)) == QStringLiteral("Enabled - default");
  }));
  // Lists the sections that have a record, in a fixed order and parted by dots. TikTok was never
  // set up and is left out.
  EXPECT_EQ(productIntegrationsSummaryLine(editor->state().values.integrationsData, LocaleSettings::instance().currentTranslations()),
            QStringLiteral("Meta Pixel · Google Sheets · Payment method"));

  // Cancel keeps the section; Delete removes it alone.
  press(panel->action(S::metaPixel));
  ASSERT_TRUE(waitUntil([&] { return window.findChild<QPushButton*>(QStringLiteral("confirmDialogCancel")); }));
  press(window.findChild<QPushButton*>(QStringLiteral("confirmDialogCancel")));
  // Waits until the first question is gone; otherwise the next search could find a button of the
  // dialog that is closing.
  ASSERT_TRUE(waitUntil([&] { return window.findChild<QPushButton*>(QStringLiteral("confirmDialogCancel")) == nullptr; }));
  EXPECT_TRUE(editor->state().values.integrationsData->metaPixelData);
  press(panel->action(S::metaPixel));
  ASSERT_TRUE(waitUntil([&] { return window.findChild<QPushButton*>(QStringLiteral("confirmDialogConfirm")); }));
  press(window.findChild<QPushButton*>(QStringLiteral("confirmDialogConfirm")));
  // The section is removed through the editor's events, so it is checked once the editor is idle.
  // The two lines that follow make sure that the other sections came through it unchanged.
  ASSERT_TRUE(waitUntil([&] { return valuesSettled() && !editor->state().values.integrationsData->metaPixelData; }));
  EXPECT_EQ(editor->state().values.integrationsData->googleSheetsData, sheets);
  EXPECT_TRUE(editor->state().values.integrationsData->paymentMethodData);
  ASSERT_TRUE(waitUntil([&] { return panel->subtitle(S::metaPixel) == nullptr; }));
}

TEST_F(ProductEditorPanelsTest, EditFetchesTheTemplateOnceAVisitAndResetEveryTime) {
  open(test_support_product::kEditorProduct);
  ProductPageTemplateHolder& holder = view->panels().pageTemplate();
  view->showAdvancedSettingsPanel();
  auto* panel = window.findChild<ProductAdvancedSettingsPanel*>();
  ASSERT_TRUE(panel);
  // Counts on the server, so it shows the requests really sent and not what the holder believes it
  // sent.
  const auto schemaGets = [&] { return server().requests("GET", QStringLiteral("/api/template/schema")).size(); };
  // A function and not a value: the metadata is read again at each call, after whatever change
  // came in between.
  const auto metadata = [&] { return quelva::Json(editor->state().values.metadata); };

  press(panel->templateEdit());
  ASSERT_TRUE(waitUntil([&] { return holder.editorView() != nullptr; }));
  // While the template editor is open neither button can be used, so a second edit or a reset
  // cannot start beside it.
  EXPECT_FALSE(panel->templateEdit()->isEnabled());
  EXPECT_FALSE(panel->templateReset()->isEnabled());
  EXPECT_EQ(schemaGets(), 1);
  ASSERT_TRUE(holder.prepared());
  EXPECT_EQ(holder.prepared()->pageId, QStringLiteral("Product-Details"));
  // Closed without saving: nothing changes.
  holder.editorDialog()->dismiss();
  // `busy` lasts until the whole edit is over, not only until the dialog closes; the buttons come
  // back with it.
  ASSERT_TRUE(waitUntil([&] { return !holder.busy() && panel->templateEdit()->isEnabled(); }));
  EXPECT_FALSE(metadata().contains(QStringLiteral("templateData")));
  EXPECT_FALSE(panel->templateSwitch()->isChecked());

  // The second Edit opens at once; its save keeps the page and turns the switch on.
  press(panel->templateEdit());
  ASSERT_TRUE(waitUntil([&] { return holder.editorView() != nullptr; }));
  // Still one request: the template fetched for the first edit is used again, although that edit
  // was closed without saving.
  EXPECT_EQ(schemaGets(), 1);
  holder.editorView()->save();
  // Saving the page also turns the template on in the metadata; the switch in the panel follows it
  // and is waited for on its own below.
  ASSERT_TRUE(waitUntil([&] { return !holder.busy() && productTemplateEnabled(metadata()); }));
  // Only the product's page is kept in the product, not the other pages the template may have.
  EXPECT_EQ(metadata().value(QStringLiteral("templateData")).value(QStringLiteral("pages")).keys(),
            QStringList{QStringLiteral("Product-Details")});
  ASSERT_TRUE(waitUntil([&] { return panel->templateSwitch()->isChecked(); }));

  // Reset asks nothing and fetches every time.
  press(panel->templateReset());
  // From 1 to 2 here and to 3 with the second press: a reset does not use the template kept for
  // editing.
  ASSERT_TRUE(waitUntil([&] { return !holder.busy() && schemaGets() == 2; }));
  press(panel->templateReset());
  ASSERT_TRUE(waitUntil([&] { return !holder.busy() && schemaGets() == 3; }));
  // The switch off keeps the page.
  press(panel->templateSwitch());
  ASSERT_TRUE(waitUntil([&] { return !productTemplateEnabled(metadata()); }));
  // The switch changes only whether the page is used; turned on again, the product still has its
  // own content.
  EXPECT_TRUE(metadata().contains(QStringLiteral("templateData")));
}

// The product's own page as another client stored it, opened, saved in the
// template editor unchanged and then with the product: stored the same.
TEST_F(ProductEditorPanelsTest, AnUnchangedTemplateSaveStoresTheProductsPageWhole) {
  // Kept as the one reference: it is stored before the editor opens and compared with the server's
  // record at the end.
  const quelva::Json stored = template_testing::templateWithUnknownMembers();
  Json product = server().record(QStringLiteral("products"), test_support_product::kEditorProduct);
  // The page lies in the product's metadata under templateData, where the editor reads it on
  // opening and writes it on saving.
  product["metadata"]["templateData"] = stored.raw();
  server().putRecord(QStringLiteral("products"), product);
  // The service's defaults are fixed to a document of the test's own, so the result does not
  // depend on what the test double would send.
  server().overrideRoute("GET", QStringLiteral("/api/template/defaults"),
                         fake_platform::Override::reply(200, template_testing::emptyProductDetailsDefaults().dump()));
  open(test_support_product::kEditorProduct);
  ProductPageTemplateHolder& holder = view->panels().pageTemplate();
  view->showAdvancedSettingsPanel();
  auto* panel = window.findChild<ProductAdvancedSettingsPanel*>();
  ASSERT_TRUE(panel);
  press(panel->templateEdit());
  ASSERT_TRUE(waitUntil([&] { return holder.editorView() != nullptr; }));
  holder.editorView()->save();
  // Two waits in one: the holder has to finish the edit and hand the page over, and the editor has
  // to take it into its values. Saving the product earlier could send the old metadata.
  ASSERT_TRUE(waitUntil([&] { return !holder.busy() && !editor->isBusy(); }));
  closePanels();
  press(window.findChild<QPushButton*>(QStringLiteral("productEditorSave")));
  const QString path = QStringLiteral("/v1/products/") + test_support_product::kEditorProduct;
  // The PUT shows that the save was sent; the idle editor shows that its reply was handled before
  // the record is read back.
  ASSERT_TRUE(waitUntil([&] { return !server().requests("PUT", path).isEmpty() && !editor->isBusy(); }));
  EXPECT_EQ(quelva::Json(Json(
                server().record(QStringLiteral("products"), test_support_product::kEditorProduct)["metadata"]["templateData"])),
            stored);
}

TEST_F(ProductEditorPanelsTest, ATemplateServiceThatFailsIsToldAndLeavesTheProductAlone) {
  server().overrideRoute("GET", QStringLiteral("/api/template/schema"), fake_platform::Override::reply(503, Json::object()));
  open(test_support_product::kEditorProduct);
  ProductPageTemplateHolder& holder = view->panels().pageTemplate();
  // Runs the whole attempt to its end, so the state below can be read at once. The task has to
  // finish on a failure too, or this line would never return.
  test_support::runTask(holder.openEditor(view));
  EXPECT_FALSE(holder.busy());
  // Nothing is kept from a failed fetch, so nothing half made could be taken for a template at the
  // next try.
  EXPECT_FALSE(holder.prepared());
  EXPECT_EQ(holder.editorView(), nullptr);
  EXPECT_FALSE(quelva::Json(editor->state().values.metadata).contains(QStringLiteral("templateData")));
}

TEST_F(ProductEditorPanelsTest, TheShippingMethodPanelChoosesAmongTheStoresMethodsAndKeepsADeletedChoice) {
  // Before open(), because the session takes the pointer to the stores holder as the editor is set
  // up.
  useStores();
  open(test_support_product::kEditorProduct);
  withoutSelectedCountry();
  ProductShippingCard* card = view->shippingCard();
  ASSERT_FALSE(card->showsPrices());
  EXPECT_EQ(card->choiceLine()->text(), QStringLiteral("Default Prices"));
  ASSERT_TRUE(card->openPanel());
  auto* panel = window.findChild<ProductShippingMethodPanel*>();
  ASSERT_TRUE(panel);
  // The shown entry: a list drawn anew leaves the old one hidden until it is deleted.
  const auto entry = [&](const QString& id) -> QWidget* {
    // Several rows may have the same name for a while, so all of them are searched and the visible
    // one is taken; findChild() could return a hidden old one.
    for (QWidget* shown : panel->findChildren<QWidget*>(QStringLiteral("productShippingMethod_") + id))
      if (shown->isVisible()) return shown;
    return nullptr;
  };
  // The store's own methods after the default one, the other store's not.
  waitForPanels();
  ASSERT_TRUE(waitUntil([&] { return entry(QStringLiteral("default")) != nullptr; }));
  ASSERT_TRUE(entry(QStringLiteral("shm_atlas_1")));
  ASSERT_TRUE(entry(QStringLiteral("shm_atlas_2")));
  // The holder knows the methods of one store; a row for another store's method would mean that
  // the list was not limited to it.
  EXPECT_EQ(entry(QStringLiteral("shm_sahel_1")), nullptr);
  EXPECT_TRUE(entry(QStringLiteral("default"))->findChild<QRadioButton*>()->isChecked());

  press(entry(QStringLiteral("shm_atlas_2"))->findChild<QRadioButton*>());
  // The choice has to arrive in three places: the editor's values, the line of the card behind the
  // panel, and the redrawn row's own button.
  ASSERT_TRUE(waitUntil([&] {
    return editor->state().values.shippingMethodId == u"shm_atlas_2" &&
           panelsPlain(card->choiceLine()) == QStringLiteral("Livraison express") &&
           entry(QStringLiteral("shm_atlas_2")) && entry(QStringLiteral("shm_atlas_2"))->findChild<QRadioButton*>()->isChecked();
  }));
  EXPECT_FALSE(entry(QStringLiteral("default"))->findChild<QRadioButton*>()->isChecked());

  // Deleting the chosen method, once confirmed, leaves the product's choice as it was.
  press(entry(QStringLiteral("shm_atlas_2"))->findChild<QToolButton*>(QStringLiteral("productShippingDelete")));
  ASSERT_TRUE(waitUntil([&] { return window.findChild<QPushButton*>(QStringLiteral("confirmDialogConfirm")); }));
  press(window.findChild<QPushButton*>(QStringLiteral("confirmDialogConfirm")));
  // The list is drawn anew without it: its new rows show on a later turn
  // than the old ones hide.
  ASSERT_TRUE(waitUntil([&] {
    // The DELETE has been sent, the old row has gone and the other one is back. Waiting for the
    // missing row alone would also pass in the moment when the whole list is hidden.
    return !server().requests("DELETE", QStringLiteral("/v1/shipping_methods/shm_atlas_2")).isEmpty() &&
           entry(QStringLiteral("shm_atlas_2")) == nullptr && entry(QStringLiteral("shm_atlas_1")) != nullptr;
  }));
  // The deleted id stays in the values: removing a method from the store does not silently edit
  // the product that uses it.
  EXPECT_EQ(editor->state().values.shippingMethodId, QStringLiteral("shm_atlas_2"));
}

// The panels lie over the window, not in the editor: left open when the
// page goes (a navigation, a sign-out), they go with it, before the holders
// they draw, and nothing of theirs runs afterwards.
TEST_F(ProductEditorPanelsTest, PanelsLeftOpenGoWithTheEditorBeforeItsHolders) {
  useStores();
  open(test_support_product::kEditorProduct);
  withoutSelectedCountry();
  // Held in a QPointer, as are the others below: after the view is deleted, a null tells that the
  // panel went with it.
  QPointer<PanelRoute> closedEarlier = view->showAdvancedSettingsPanel();
  closedEarlier->dismiss();  // closed, its deletion still to come
  // The template editor over the advanced settings, opened by its button.
  const QPointer<PanelRoute> advancedRoute = view->showAdvancedSettingsPanel();
  ASSERT_TRUE(advancedRoute);
  ProductAdvancedSettingsPanel* advanced = advancedRoute->findChild<ProductAdvancedSettingsPanel*>();
  ASSERT_TRUE(advanced);
  // The press helper can fail fatally inside itself; this macro passes such a failure on to the
  // test and ends it here.
  ASSERT_NO_FATAL_FAILURE(press(advanced->templateEdit()));
  ASSERT_TRUE(waitUntil([&] { return view->panels().pageTemplate().editorView() != nullptr; }));
  QPointer<ModalOverlay> templateDialog = view->panels().pageTemplate().editorDialog();
  // The template editor stays open on top while the other three panels are opened, so the view
  // goes with a full pile over the window.
  const QList<QPointer<PanelRoute>> open{view->showModifiersPanel(), advancedRoute, view->shippingCard()->openPanel(),
                                         view->panels().showIntegrations(view)};
  for (const QPointer<PanelRoute>& route : open) ASSERT_TRUE(route);
  // The modifiers, the advanced settings and the integrations. The panel dismissed earlier is no
  // longer counted, although it has not been deleted yet.
  EXPECT_EQ(view->panels().openPanels(), 3) << "the shipping card keeps its own";
  ASSERT_TRUE(window.findChild<ProductShippingMethodPanel*>());

  // As the page goes: the view, then its holders.
  delete view;
  view = nullptr;
  // The holders go only after the view, since the view and its panels draw from them and a panel
  // that outlived its holder would read a dead object.
  categories.reset();
  editor.reset();
  // Checked with no event loop turn in between: the routes have to be deleted together with the
  // view, not left to a later deletion.
  for (const QPointer<PanelRoute>& route : open) EXPECT_TRUE(route.isNull());
  EXPECT_TRUE(closedEarlier.isNull());
  // The dialog may still exist at this point, but only closed; its deletion is waited for further
  // down.
  EXPECT_TRUE(templateDialog.isNull() || templateDialog->isClosed());
  // What drew the panels again: a change of language, another store's methods.
  setLocale(AppLocale::ar);
  setLocale(AppLocale::en);
  // Another store brings a new list of methods, which would make a shipping panel still connected
  // to the holder draw itself again.
  readStores(QStringLiteral("sto_sahel02"));
  ASSERT_TRUE(waitUntil([&] { return templateDialog.isNull(); }));
  EXPECT_EQ(window.findChild<ModalOverlay*>(), nullptr);
}

// The panels narrow and wide, in both directions: a sheet below 500, a side
// panel from there, grabbed at every frame of its entry and once in place
// (QUELVA_SCREENSHOT_DIR keeps those). Each round's editor goes with its
// panels closed but not yet deleted, and the next change of language must
// not reach them.
TEST_F(ProductEditorPanelsTest, ThePanelsOpenAsSheetsWhenNarrowAndSidePanelsWhenWide) {
  // The second language is set while the panels of the first round are closed but may not be
  // deleted yet, which is the case the last part of the comment above speaks of.
  for (const AppLocale locale : {AppLocale::ar, AppLocale::en}) {
    setLocale(locale);
    // One width on each side of the border at 500: 480 gives sheets, 1400 side panels.
    for (const int width : {480, 1400}) {
      SCOPED_TRACE(width);
      window.resize(width, 900);
      open(test_support_product::kEditorProduct);
      // Tells the pictures of the four rounds apart, as in "ar_480" or "en_1400".
      const QString tag = languageCode(locale) + u'_' + QString::number(width);
      test_support::keepScreenshot(window.grab().toImage(), QStringLiteral("product_editor_tabs_") + tag);
      // Functions and not routes, so that each panel is opened only when its turn comes and the
      // one before it has been dismissed.
      const std::function<PanelRoute*()> openers[] = {
          [&] {
            PanelRoute* route = view->showAdvancedSettingsPanel();
            // The cards are opened so that the pictures show the fields; closed, they would show
            // little more than titles.
            if (auto* panel = window.findChild<ProductAdvancedSettingsPanel*>())
              for (ProductCollapsibleCard* card : panel->collapsibleCards()) card->setExpanded(true);
            return route;
          },
          [&] { return view->shippingCard()->openPanel(); },
          [&] { return view->panels().showIntegrations(view); },
      };
      // Goes by the same index as `openers`; a panel added to one has to be added to the other,
      // and to the loop's bound.
      const char* names[] = {"advanced", "shipping_prices", "integrations"};
      for (int i = 0; i < 3; ++i) {
        PanelRoute* route = openers[i]();
        ASSERT_TRUE(route);
        EXPECT_EQ(route->isSidePanel(), width >= 500) << names[i];
        // At most 40 frames of 16 ms, 640 ms on the test's clock. The bound keeps an entry that
        // never ends from hanging the test; the check after the loop then fails.
        for (int frame = 0; frame < 40 && route->entryOffset() > 0; ++frame) {
          (void)window.grab();
          // The clock moves only here, so each grab above paints one exact step of the entry,
          // whatever the machine's speed.
          routes.clock.advance(std::chrono::milliseconds(16));
        }
        EXPECT_EQ(route->entryOffset(), 0) << names[i];
        test_support::keepScreenshot(window.grab().toImage(),
                                     QStringLiteral("product_editor_") + QString::fromLatin1(names[i]) + u'_' + tag);
        route->dismiss();
        // Lets the dismissal run its pending events before the next panel is opened over the same
        // window.
        test_support::drainEvents();
      }
      // Deleted by hand because the next round calls open() again; the holders follow in the same
      // order as when a page goes.
      delete view;
      view = nullptr;
      categories.reset();
      editor.reset();
    }
  }
}

}  // namespace
}  // namespace ravureda
