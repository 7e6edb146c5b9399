/*
 * Checks the dialogs that edit one product's Meta pixel, TikTok pixel and payment choices, first
 * through the plain functions that build the saved record, then through real dialogs over a store.
 * The fixture opens a store whose pixels and payment methods the tests count on. A dialog test
 * follows one path: launch starts the dialog's task without blocking, dialogNamed finds the
 * visible dialog, the test clicks in it, and save or cancel ends the task. The tests wait for
 * outcome->done before they read the result or return, since save callbacks may refer to their
 * locals.
 */
#include "quelva_ravureda/src/stores/views/dialogs/product_integration_dialogs.h"

#include "quelva/configs/config_repository.h"
#include "quelva/core/quelva.h"
#include "quelva/core/quelva_validation_exception.h"
#include "quelva/stores/store.h"
#include "quelva_ravureda/i18n/strings.h"
#include "quelva_ravureda/i18n/strings_app_integrations.h"
#include "quelva_ravureda/i18n/strings_g.h"
#include "quelva_ravureda/i18n/strings_integrations.h"
#include "quelva_ravureda/i18n/strings_merchant_store_products_create_view.h"
#include "quelva_ravureda/i18n/strings_state.h"
#include "quelva_ravureda/src/config/theme/app_theme.h"
#include "quelva_ravureda/src/config/theme/theme_controller.h"
#include "quelva_ravureda/src/core/ui_scale.h"
#include "quelva_ravureda/src/stores/bloc/reravuza_stores_bloc.h"
#include "quelva_ravureda/src/widgets/menu.h"
#include "quelva_ravureda/src/widgets/quelva_card.h"
#include "quelva_ravureda/src/widgets/side_panel.h"
#include "testing/fake_platform/fake_platform.h"
#include "tests/quelva_ravureda/application_reset.h"
#include "tests/quelva_ravureda/widgets/test_common_views.h"
#include "tests/quelva_ravureda/integrations/integrations_test_support.h"
#include "tests/support/screenshots.h"

#include <QAction>
#include <QApplication>
#include <QCheckBox>
#include <QLabel>
#include <QPointer>
#include <QPushButton>
#include <QScrollBar>
#include <QStyle>
#include <QStyleOptionButton>
#include <QtTest/QTest>
#include <QCoro/QCoroSignal>

#include <gtest/gtest.h>

#include <memory>
#include <stdexcept>

namespace ravureda {
namespace {

using integrations_testing::kAtlas;
using test_support::waitUntil;
using ProductJson = fake_platform::Json;

// ---- the records the dialogs build ----

TEST(ProductPixelChoices, BuildTheRecordTheProductKeeps) {
  using Meta = quelva::MetaPixelData;
  using Event = quelva::MetaPixelEvent;
  // A fresh record saved at once: enabled and nothing else.
  const Meta fresh = productPixelResult<Meta, Event>({}, true, {}, std::nullopt, std::nullopt);
  // The id list and both events are optionals, so false here means the field is absent, which is
  // not the same as an empty list or the event none.
  EXPECT_TRUE(fresh.enabled);
  EXPECT_FALSE(fresh.ids);
  EXPECT_FALSE(fresh.objective);
  EXPECT_FALSE(fresh.draftObjective);
  // Ticked then unticked: the list goes, it is not saved empty.
  QStringList ids = tickProductId({}, QStringLiteral("p1"), true);
  ids = tickProductId(ids, QStringLiteral("p2"), true);
  ids = tickProductId(ids, QStringLiteral("p1"), false);
  ids = tickProductId(ids, QStringLiteral("p2"), false);
  // The second pair of parentheses is needed: without it the preprocessor takes the comma in
  // <Meta, Event> as one between macro arguments. The list passed in is empty by now, as p1 and p2
  // were added and removed again.
  EXPECT_FALSE((productPixelResult<Meta, Event>({}, true, ids, std::nullopt, std::nullopt).ids));
  // "غير محدد" is an event of its own, unlike the store's default.
  const Meta none = productPixelResult<Meta, Event>({}, true, {}, Event::none, std::nullopt);
  EXPECT_EQ(none.objective, Event::none);
  // The JSON carries none as a word, so a deliberate none can be told from a record that has no
  // objective.
  EXPECT_EQ(none.toJson().value(QStringLiteral("objective")).toString(), QStringLiteral("none"));
  // A repeated stored id is kept once, at its first place; new ticks follow in order.
  QStringList stored = uniqueProductIds({QStringLiteral("b"), QStringLiteral("a"), QStringLiteral("b")});
  stored = tickProductId(stored, QStringLiteral("c"), true);
  // The list holds a already, so this tick neither adds a second one nor moves it: b, a, b was
  // reduced to b, a, then c was appended, and the order stays b, a, c.
  stored = tickProductId(stored, QStringLiteral("a"), true);
  EXPECT_EQ(stored, (QStringList{QStringLiteral("b"), QStringLiteral("a"), QStringLiteral("c")}));
}

// Payment differs from the pixels in what an empty choice gives: methodIds equals an empty list,
// whether the switch is off or it is on with nothing ticked. Switched off, the ticks passed in do
// not reach the record.
TEST(ProductPaymentChoices, SwitchedOffSavesNoMethods) {
  const QStringList ticked{QStringLiteral("chargily")};
  EXPECT_EQ(productPaymentResult({}, false, ticked).methodIds, QStringList{});
  EXPECT_FALSE(productPaymentResult({}, false, ticked).enabled);
  EXPECT_EQ(productPaymentResult({}, true, ticked).methodIds, ticked);
  EXPECT_EQ(productPaymentResult({}, true, {}).methodIds, QStringList{});
}

// Active store methods come first, under the store's own names, then active platform methods whose
// id is not listed yet, with false as the third field. Here chargily and cod come from the store,
// the platform's cod is dropped as a repeat, stripe is inactive in the store and so arrives from
// the platform, and paypal, inactive on the platform, is left out.
TEST(ProductPaymentChoices, ListsStoreMethodsThenThePlatformsOnce) {
  quelva::Store store;
  quelva::PaymentIntegration payment;
  auto method = [](const char* id, const char* name, bool active) {
    quelva::integrations::PaymentMethodConfig config;
    config.id = QString::fromLatin1(id);
    config.name = QString::fromLatin1(name);
    config.active = active;
    return config;
  };
  payment.methods = {method("chargily", "Chargily", true), method("stripe", "Stripe", false),
                     method("cod", "COD (store)", true)};
  store.integrations.payment = payment;
  quelva::AppConfig config;
  quelva::StorePaymentMethodsConfig offered;
  auto platform = [](const char* id, const char* name, bool active) {
    quelva::StorePaymentMethod m;
    m.id = QString::fromLatin1(id);
    m.name = QString::fromLatin1(name);
    m.active = active;
    return m;
  };
  offered.methods = {platform("cod", "Cash on delivery", true), platform("stripe", "Stripe", true),
                     platform("paypal", "PayPal", false)};
  config.storePaymentMethods = offered;
  const QList<ListedPaymentMethod> listed = listedPaymentMethods(store, config);
  EXPECT_EQ(listed, (QList<ListedPaymentMethod>{{QStringLiteral("chargily"), QStringLiteral("Chargily"), true},
                                                {QStringLiteral("cod"), QStringLiteral("COD (store)"), true},
                                                {QStringLiteral("stripe"), QStringLiteral("Stripe"), false}}));
  // Both arguments may be absent; the result is then an empty list.
  EXPECT_TRUE(listedPaymentMethods(std::nullopt, std::nullopt).isEmpty());
}

// ---- the dialogs over a store ----

// The Meta form's "Store default" in the current language.
QString metaStoreDefault() {
  // The text is looked up at the time of the call, so a test that switches the locale must do so
  // first and call this afterwards.
  return LocaleSettings::instance()
      .currentTranslations()
      .merchantStoreProductsCreateView()
      .integrations()
      .metaPixel()
      .productDialog()
      .storeDefault();
}

// Gives each test a signed-in store, a visible window as the dialogs' parent, and helpers that
// poll, because dialogs, layout and store state settle over several turns of the event loop.
class ProductIntegrationDialogsTest : public integrations_testing::SignedInStoreTest {
 protected:
  void SetUp() override {
    SignedInStoreTest::SetUp();
    themes.apply(getTheme(Brightness::light, QColor::fromRgba(0xFF18AC18)));
    window.resize(1400, 900);
    window.show();
    // The tests rely on these records: two named Meta pixels, one TikTok pixel with an empty name,
    // one active payment method and one inactive. Changing an id, a name or a flag here changes
    // what they expect.
    openStore(kAtlas, [](ProductJson& record) {
      record["integrations"]["metaPixel"] = {
          {"pixels", ProductJson::array({{{"name", "Main site"}, {"id", "p1"}}, {{"name", "Promo"}, {"id", "p2"}}})}};
      record["integrations"]["tiktokPixel"] = {{"pixels", ProductJson::array({{{"name", ""}, {"id", "t1"}}})}};
      record["integrations"]["payment"] = {
          {"methods", ProductJson::array({{{"id", "chargily"}, {"name", "Chargily"}, {"active", true}},
                                          {{"id", "stripe"}, {"name", "Stripe"}, {"active", false}}})}};
    });
  }
  void TearDown() override {
    // Two tests switch the locale in the shared LocaleSettings and SetUp applies a theme, so both
    // are reset before the next test. The base class goes last, in the reverse order of SetUp.
    resetApplicationLocale();
    resetApplicationLook();
    SignedInStoreTest::TearDown();
  }
  // The dialog of that name on screen: one closed before stays, hidden with
  // its panel, until it is deleted on a later turn.
  template <typename Dialog>
  Dialog* dialogNamed(const char* name) {
    Dialog* found = nullptr;
    // EXPECT is used because ASSERT cannot return from a function with a result. On a timeout the
    // caller gets null, so it has to assert the pointer before using it.
    EXPECT_TRUE(waitUntil([&] {
      for (Dialog* dialog : window.findChildren<Dialog*>(QString::fromLatin1(name)))
        if (dialog->isVisible()) found = dialog;
      return found != nullptr;
    }));
    return found;
  }
  // Gives null when no box has that name, which the tests also use to show that a method is not
  // offered.
  QCheckBox* row(QWidget* dialog, const QString& name) {
    return dialog->findChild<QCheckBox*>(name);
  }
  // A click on the painted row of the pixel, brought into view first.
  static void clickPixel(ProductPixelDataDialog* dialog, const QString& id) {
    ProductPixelRowList* rows = dialog->pixelRows();
    ASSERT_TRUE(rows);
    QRect rect;
    // The panel lays the list out as it opens.
    ASSERT_TRUE(waitUntil([&] {
      // The scroll is repeated on each poll, since a layout change between two polls can move the
      // row. The click waits until the row's centre lies inside the viewport; a point outside it
      // would hit no row.
      rows->scrollTo(rows->model()->index(rows->rows().rowOfId(id), 0));
      rect = rows->rowRect(id);
      return rows->isVisible() && rect.isValid() && rows->viewport()->rect().contains(rect.center());
    }));
    // The rectangle was compared with the viewport's own, so the click is sent to the viewport and
    // not to the list widget around it.
    QTest::mouseClick(rows->viewport(), Qt::LeftButton, {}, rect.center());
  }
  // False means unticked, but also a missing list or an unknown id. A test that needs to tell
  // these apart checks the row count first.
  static bool pixelTicked(ProductPixelDataDialog* dialog, const QString& id) {
    const ProductPixelRow* row = dialog->pixelRows() ? dialog->pixelRows()->rows().recordById(id) : nullptr;
    return row && row->ticked;
  }
  // The store as the holder has it, with `count` Meta pixels.
  void holdMetaPixels(int count) {
    // The change is made on a copy and handed over as a Set event, so the holder replaces its
    // state in its own way. The ids run from m0, so a count of 12 ends with m11, and the earlier
    // p1 and p2 are gone.
    quelva::Store store = *holder->state().store;
    quelva::MetaPixelIntegration meta;
    for (int i = 0; i < count; ++i) {
      quelva::MetaPixel pixel;
      pixel.name = QStringLiteral("Pixel %1").arg(i);
      pixel.id = QStringLiteral("m%1").arg(i);
      meta.pixels.append(pixel);
    }
    store.integrations.metaPixel = meta;
    holder->add(stores_event::Set{store});
    // The event may be handled on a later turn. The wait goes by the number of pixels, so a call
    // with the count already held would return at once.
    ASSERT_TRUE(waitUntil([&] {
      const auto& held = holder->state().store;
      return held && held->integrations.metaPixel && held->integrations.metaPixel->pixels.size() == count;
    }));
  }

  // Members are destroyed in reverse order, so the window and the dialogs under it go before the
  // theme controller.
  ThemeController themes{UiScale::instance()};
  QWidget window;
};

// Keeps a running dialog task together with the place where its end is recorded. The value is
// doubly optional: the outer one is filled when the task has returned, the inner one is the
// dialog's answer and stays empty after cancel.
template <typename T>
struct ProductLaunch {
  std::shared_ptr<test_support::detail::TaskOutcome<std::optional<T>>> outcome =
      std::make_shared<test_support::detail::TaskOutcome<std::optional<T>>>();
  QCoro::Task<void> driver;
};

// Returns while the dialog is still open, so that the test can act on it. Awaiting the dialog here
// instead would block, since nobody would press its buttons.
template <typename T>
ProductLaunch<T> launch(QCoro::Task<std::optional<T>> task) {
  ProductLaunch<T> started;
  started.driver = test_support::detail::drive<std::optional<T>>(std::move(task), started.outcome);
  return started;
}

// A stored list that repeats an id: one untick clears the row and the list.
TEST_F(ProductIntegrationDialogsTest, MetaUntickOfARepeatedIdClearsIt) {
  quelva::MetaPixelData record;
  record.ids = QStringList{QStringLiteral("p1"), QStringLiteral("p1")};
  // The callback holds this list by reference, so it has to outlive the save; the wait for done
  // further down sees to that.
  QList<quelva::MetaPixelData> saved;
  auto started = launch(showMetaPixelIntegrationDataEditDialog(
      &window, *holder, record, [&saved](quelva::MetaPixelData data) -> QCoro::Task<void> {
        saved.append(data);
        co_return;
      }));
  auto* dialog = dialogNamed<ProductPixelDataDialog>("metaPixelProductDialog");
  ASSERT_TRUE(dialog);
  EXPECT_TRUE(pixelTicked(dialog, QStringLiteral("p1")));
  // The badge depends on a chosen pixel, and p1 counts as chosen from the start.
  EXPECT_TRUE(dialog->findChild<QLabel*>(QStringLiteral("integrationEnabledBadge")));
  clickPixel(dialog, QStringLiteral("p1"));
  EXPECT_FALSE(pixelTicked(dialog, QStringLiteral("p1")));
  EXPECT_TRUE(dialog->choice().ids.isEmpty());
  // The header follows: no pixel chosen, no badge.
  EXPECT_TRUE(waitUntil([&] {
    auto* badge = dialog->findChild<QLabel*>(QStringLiteral("integrationEnabledBadge"));
    return !badge || !badge->isVisible();
  }));
  common_views_test::pressOnScreen(dialog->saveButton());
  ASSERT_TRUE(waitUntil([&] { return started.outcome->done; }));
  ASSERT_EQ(saved.size(), 1);
  // Both copies of p1 went with the one untick, so the list is absent and not left with a single
  // p1. The record given to the callback and the one the dialog returns must agree on this.
  EXPECT_FALSE(saved[0].ids);
  ASSERT_TRUE(started.outcome->value && *started.outcome->value);
  EXPECT_FALSE((*started.outcome->value)->ids);
}

// Events: "Store default" stays absent, "غير محدد" travels as none; an
// unnamed TikTok pixel is listed under its id.
// Side by side, in French at 1400 and at 420 wide, the two event fields stay
// inside their card: a value longer than its field is cut with an ellipsis,
// the arrow kept at the end and the whole value in the tooltip.
TEST_F(ProductIntegrationDialogsTest, EventFieldsCutALongValueInsideTheirCard) {
  // The locale is set before the expected text is read and before a dialog is built, so both are
  // in French.
  test_support::runTask(LocaleSettings::instance().setLocale(AppLocale::fr));
  const QString storeDefault = metaStoreDefault();
  // Each width gets a dialog of its own, cancelled at the end of the pass. The closed one may
  // still exist, hidden, during the next pass, which dialogNamed allows for by taking a visible
  // one.
  for (const int width : {1400, 420}) {
    SCOPED_TRACE(width);
    window.resize(width, 900);
    auto started = launch(showMetaPixelIntegrationDataEditDialog(
        &window, *holder, quelva::MetaPixelData{}, [](quelva::MetaPixelData) -> QCoro::Task<void> { co_return; }));
    auto* dialog = dialogNamed<ProductPixelDataDialog>("metaPixelProductDialog");
    ASSERT_TRUE(dialog);
    auto* card = dialog->findChild<QWidget*>(QStringLiteral("productPixelEvents"));
    ASSERT_TRUE(card);
    // Positions and texts are measured below, so pending resize and layout events have to be
    // handled first.
    test_support::drainEvents();
    for (const char* name : {"productOrderEvent", "productDraftEvent"}) {
      SCOPED_TRACE(name);
      auto* field = dialog->findChild<QPushButton*>(QString::fromLatin1(name));
      ASSERT_TRUE(field);
      // The field's rectangle is moved into the card's coordinates, because contains compares
      // plain numbers and both sides need the same origin.
      EXPECT_TRUE(card->rect().contains(QRect(field->mapTo(card, QPoint(0, 0)), field->size())));
      QStyleOptionButton option;
      option.initFrom(field);
      // The style tells how much of the button is left for its text inside frame and padding.
      // Comparing with the full width would accept a text that runs into the border.
      const int room = field->style()->subElementRect(QStyle::SE_PushButtonContents, &option, field).width();
      EXPECT_LE(field->fontMetrics().horizontalAdvance(field->text()), room) << field->text().toStdString();
      EXPECT_TRUE(field->text().endsWith(QStringLiteral("▾")));
      // Whether the value fits depends on the font, so the branch goes by the text found and not
      // by the window width. An uncut value needs no tooltip; a cut one must offer the whole text
      // there.
      if (field->text().contains(storeDefault)) {
        EXPECT_TRUE(field->toolTip().isEmpty());
      } else {
        // A font without the ellipsis character gets three dots.
        EXPECT_TRUE(field->text().contains(QChar(0x2026)) || field->text().contains(QLatin1String("...")))
            << field->text().toStdString();
        EXPECT_EQ(field->toolTip(), storeDefault);
      }
    }
    common_views_test::pressOnScreen(dialog->cancelButton());
    ASSERT_TRUE(waitUntil([&] { return started.outcome->done; }));
  }
}

TEST_F(ProductIntegrationDialogsTest, TiktokEventsAndUnnamedPixel) {
  // Stays empty until the save callback runs, so it also shows that the save took place.
  std::optional<quelva::TiktokPixelData> got;
  auto started = launch(showTiktokPixelIntegrationDataEditDialog(
      &window, *holder, quelva::TiktokPixelData{}, [&got](quelva::TiktokPixelData data) -> QCoro::Task<void> {
        got = data;
        co_return;
      }));
  auto* dialog = dialogNamed<ProductPixelDataDialog>("tiktokPixelProductDialog");
  ASSERT_TRUE(dialog);
  ASSERT_TRUE(dialog->pixelRows());
  const auto& model = dialog->pixelRows()->rows();
  ASSERT_EQ(model.rowCount(), 1);
  EXPECT_EQ(model.data(model.index(0, 0)).toString(), QStringLiteral("t1"));
  clickPixel(dialog, QStringLiteral("t1"));
  EXPECT_TRUE(pixelTicked(dialog, QStringLiteral("t1")));
  // The flag picks the menu: false is the order event, saved as objective, and true the draft
  // event, saved as draftObjective.
  dialog->eventMenu(false).open();
  QPushButton* none = nullptr;
  ASSERT_TRUE(waitUntil([&] {
    // The entry is searched for under the window and not under the dialog, and it has to be
    // visible before it can be pressed. Entry 0 is the event none, as the saved objective shows.
    none = window.findChild<QPushButton*>(QStringLiteral("productOrderEntry:0"));
    return none && none->isVisible();
  }));
  common_views_test::pressOnScreen(none);
  EXPECT_FALSE(dialog->eventMenu(false).isOpen());
  // A draft event is picked and then taken back with nullopt. The saved record must then have no
  // draft event at all, neither the first pick nor none.
  dialog->pickEvent(true, 9);
  dialog->pickEvent(true, std::nullopt);
  common_views_test::pressOnScreen(dialog->saveButton());
  ASSERT_TRUE(waitUntil([&] { return started.outcome->done; }));
  ASSERT_TRUE(got);
  EXPECT_EQ(got->ids, QStringList{QStringLiteral("t1")});
  EXPECT_EQ(got->objective, quelva::TiktokPixelEvent::none);
  EXPECT_FALSE(got->draftObjective);
}

// Save pressed twice while the first runs: one call; a refusal keeps the
// dialog open with every reason, any other failure with the general one.
TEST_F(ProductIntegrationDialogsTest, SaveRunsOnceAndFailuresStayInTheDialog) {
  int calls = 0;
  // Serves only as a signal to await: the held save suspends until the test triggers it, which
  // leaves time for a second press.
  QAction release;  // triggered when the held save may end
  int failWith = 0;  // 1: refused with two reasons, 2: anything else
  auto started = launch(showPaymentMethodIntegrationDataEditDialog(
      &window, *holder, quelva::qv().configs(), quelva::PaymentMethodData{true, {}},
      [&](quelva::PaymentMethodData) -> QCoro::Task<void> {
        ++calls;
        // The mode is read when a save starts, so the test sets failWith before each press. Only
        // mode 0 suspends; the other two throw straight away.
        const int mode = failWith;
        if (mode == 0) {
          co_await qCoro(&release, &QAction::triggered);
          co_return;
        }
        if (mode == 1)
          throw quelva::QuelvaValidationException(
              {{QStringLiteral("First reason"), std::nullopt, std::nullopt},
               {QStringLiteral("Second reason"), std::nullopt, std::nullopt}});
        throw std::runtime_error("disk full");
      }));
  auto* dialog = dialogNamed<PaymentMethodDataDialog>("paymentMethodProductDialog");
  ASSERT_TRUE(dialog);

  failWith = 1;
  common_views_test::pressOnScreen(dialog->saveButton());
  ASSERT_TRUE(waitUntil([&] { return dialog->status() == ProductIntegrationDataDialog::SaveStatus::error; }));
  EXPECT_EQ(dialog->errorMessages(), (QStringList{QStringLiteral("First reason"), QStringLiteral("Second reason")}));
  ASSERT_TRUE(waitUntil([&] { return dialog->findChild<AlertCard*>(QStringLiteral("productDataError")); }));
  // Both reasons share one card, joined by a line break in the order they were thrown.
  EXPECT_EQ(dialog->findChild<AlertCard*>(QStringLiteral("productDataError"))->titleLabel()->text(),
            QStringLiteral("First reason\nSecond reason"));

  failWith = 2;
  common_views_test::pressOnScreen(dialog->saveButton());
  ASSERT_TRUE(waitUntil([&] { return dialog->status() == ProductIntegrationDataDialog::SaveStatus::error; }));
  // The text of the runtime_error is not shown to the user. The general message replaces the two
  // earlier reasons instead of being added to them.
  EXPECT_EQ(dialog->errorMessages(),
            QStringList{LocaleSettings::instance().currentTranslations().g().somethingWentWrong()});

  failWith = 0;
  QCheckBox* chargily = row(dialog, QStringLiteral("paymentMethod:chargily"));
  ASSERT_TRUE(chargily);
  common_views_test::pressOnScreen(chargily);
  common_views_test::pressOnScreen(dialog->saveButton());
  // The first press is still held by release here, so this one must be ignored. The count is 3:
  // one refusal, one general failure and one held save.
  common_views_test::pressOnScreen(dialog->saveButton());
  EXPECT_EQ(calls, 3);
  // Starting a new save clears the messages of the failed one, before its own outcome is known.
  EXPECT_TRUE(dialog->errorMessages().isEmpty());
  release.trigger();
  ASSERT_TRUE(waitUntil([&] { return started.outcome->done; }));
  // Counted again after the save has ended, so a second press that was merely queued would show up
  // as a fourth call.
  EXPECT_EQ(calls, 3);
  ASSERT_TRUE(started.outcome->value && *started.outcome->value);
  EXPECT_EQ((*started.outcome->value)->methodIds, QStringList{QStringLiteral("chargily")});
}

// Switching off hides the list but keeps the ticks; off saves no methods.
TEST_F(ProductIntegrationDialogsTest, PaymentSwitchKeepsTicksAndCancelGivesNothing) {
  int calls = 0;
  auto started = launch(showPaymentMethodIntegrationDataEditDialog(
      &window, *holder, quelva::qv().configs(),
      quelva::PaymentMethodData{true, {QStringLiteral("gone"), QStringLiteral("gone")}},
      [&](quelva::PaymentMethodData) -> QCoro::Task<void> {
        ++calls;
        co_return;
      }));
  auto* dialog = dialogNamed<PaymentMethodDataDialog>("paymentMethodProductDialog");
  ASSERT_TRUE(dialog);
  // The id gone belongs to no listed method, yet it stays selected, once instead of twice. Opening
  // the dialog does not drop choices it has no row for.
  EXPECT_EQ(dialog->selectedMethodIds(), QStringList{QStringLiteral("gone")});
  EXPECT_TRUE(dialog->findChild<QLabel*>(QStringLiteral("integrationEnabledBadge")));
  // Inactive in the store but offered by the platform: listed to be set up;
  // inactive on the platform and absent from the store: not offered.
  EXPECT_TRUE(row(dialog, QStringLiteral("paymentMethod:stripe")));
  EXPECT_FALSE(row(dialog, QStringLiteral("paymentMethod:edahabia")));
  common_views_test::pressOnScreen(row(dialog, QStringLiteral("paymentMethod:chargily")));
  dialog->setOn(false);
  EXPECT_EQ(dialog->result().methodIds, QStringList{});
  dialog->setOn(true);
  // The stored id keeps its place and the new tick follows it. The ticks survive the switch
  // because result leaves them out while off and does not clear them.
  EXPECT_EQ(dialog->result().methodIds, (QStringList{QStringLiteral("gone"), QStringLiteral("chargily")}));
  common_views_test::pressOnScreen(dialog->cancelButton());
  ASSERT_TRUE(waitUntil([&] { return started.outcome->done; }));
  ASSERT_TRUE(started.outcome->value);
  // The task did return, so the outer optional is filled; the empty inner one is how a caller
  // learns of the cancel. The save callback is not run.
  EXPECT_FALSE(*started.outcome->value);
  EXPECT_EQ(calls, 0);
}


// In Arabic each method's name and subtitle start beside its box, on the
// right, whatever the name's script.
TEST_F(ProductIntegrationDialogsTest, PaymentMethodRowsReadFromTheRightInArabic) {
  // Locale and layout direction are both set before the dialog opens, so it is built from right to
  // left. TearDown resets the locale.
  test_support::runTask(LocaleSettings::instance().setLocale(AppLocale::ar));
  window.setLayoutDirection(Qt::RightToLeft);
  auto started = launch(showPaymentMethodIntegrationDataEditDialog(
      &window, *holder, quelva::qv().configs(), quelva::PaymentMethodData{true, {}},
      [](quelva::PaymentMethodData) -> QCoro::Task<void> { co_return; }));
  auto* dialog = dialogNamed<PaymentMethodDataDialog>("paymentMethodProductDialog");
  ASSERT_TRUE(dialog);
  test_support::drainEvents();
  for (const QString& id : {QStringLiteral("chargily"), QStringLiteral("stripe")}) {
    SCOPED_TRACE(id.toStdString());
    QCheckBox* box = row(dialog, QStringLiteral("paymentMethod:") + id);
    ASSERT_TRUE(box);
    for (const char* line : {"/name", "/subtitle"}) {
      auto* label = dialog->findChild<QLabel*>(QStringLiteral("paymentMethod:") + id + QLatin1String(line));
      ASSERT_TRUE(label) << line;
      EXPECT_TRUE(label->alignment() & Qt::AlignRight) << line;
      // Qt mirrors a plain AlignRight in a right-to-left layout, which would put the text on the
      // left. AlignAbsolute keeps right meaning right, so both flags are needed.
      EXPECT_TRUE(label->alignment() & Qt::AlignAbsolute) << line;
      // The label lies on the box's left, the text ending next to it.
      EXPECT_LE(label->mapTo(&window, QPoint(label->width(), 0)).x(), box->mapTo(&window, QPoint(0, 0)).x()) << line;
    }
  }
  common_views_test::pressOnScreen(dialog->cancelButton());
  ASSERT_TRUE(waitUntil([&] { return started.outcome->done; }));
}

// A product without pixel data: nothing ticked, both menus on the store's
// default, a grey header without the badge; saved at once it is enabled
// and nothing else.
TEST_F(ProductIntegrationDialogsTest, FreshRecordShowsNothingChosenAndSavesEnabledOnly) {
  std::optional<quelva::MetaPixelData> got;
  auto started = launch(showMetaPixelIntegrationDataEditDialog(
      &window, *holder, quelva::MetaPixelData{}, [&got](quelva::MetaPixelData data) -> QCoro::Task<void> {
        got = data;
        co_return;
      }));
  auto* dialog = dialogNamed<ProductPixelDataDialog>("metaPixelProductDialog");
  ASSERT_TRUE(dialog);
  ASSERT_TRUE(dialog->pixelRows());
  // Shows that both rows exist, so the two checks that follow mean unticked and not missing.
  EXPECT_EQ(dialog->pixelRows()->rows().rowCount(), 2);
  EXPECT_FALSE(pixelTicked(dialog, QStringLiteral("p1")));
  EXPECT_FALSE(pixelTicked(dialog, QStringLiteral("p2")));
  EXPECT_FALSE(dialog->findChild<QLabel*>(QStringLiteral("integrationEnabledBadge")));
  const QString storeDefault = metaStoreDefault();
  for (const char* name : {"productOrderEvent", "productDraftEvent"}) {
    auto* field = dialog->findChild<QPushButton*>(QString::fromLatin1(name));
    ASSERT_TRUE(field) << name;
    EXPECT_TRUE(field->text().contains(storeDefault)) << name;
  }
  // A tick turns the badge on; the header is not rebuilt for a second one.
  clickPixel(dialog, QStringLiteral("p2"));
  // The header shown; the one it replaced waits hidden for its deletion.
  QWidget* header = nullptr;
  ASSERT_TRUE(waitUntil([&] {
    for (QWidget* candidate : dialog->findChildren<QWidget*>(QStringLiteral("productDataHeader")))
      if (candidate->isVisible()) header = candidate;
    return header != nullptr;
  }));
  EXPECT_TRUE(header->findChild<QLabel*>(QStringLiteral("integrationEnabledBadge")));
  // A QPointer turns null when its widget is deleted, so the check below catches a header that was
  // deleted as well as one that was replaced and hidden.
  const QPointer<QWidget> kept(header);
  clickPixel(dialog, QStringLiteral("p1"));
  test_support::drainEvents();
  EXPECT_TRUE(kept && kept->isVisible());
  // The ids are in the order of the clicks, p2 before p1, and not in the order of the rows.
  EXPECT_EQ(dialog->choice().ids, (QStringList{QStringLiteral("p2"), QStringLiteral("p1")}));
  clickPixel(dialog, QStringLiteral("p2"));
  clickPixel(dialog, QStringLiteral("p1"));
  common_views_test::pressOnScreen(dialog->saveButton());
  ASSERT_TRUE(waitUntil([&] { return started.outcome->done; }));
  ASSERT_TRUE(got);
  EXPECT_TRUE(got->enabled);
  EXPECT_FALSE(got->ids);
  EXPECT_FALSE(got->objective);
  EXPECT_FALSE(got->draftObjective);
}

// The Meta list stops at 220 high and scrolls inside its card; a short
// list is as high as its rows; the TikTok list always grows.
TEST_F(ProductIntegrationDialogsTest, MetaListIsCappedAt220High) {
  const UiScale& scale = UiScale::instance();
  // Enough to overflow: at 44 a row, the least the single-row check below accepts, twelve rows
  // take 528, well above the cap of 220.
  holdMetaPixels(12);
  auto started = launch(showMetaPixelIntegrationDataEditDialog(
      &window, *holder, quelva::MetaPixelData{}, [](quelva::MetaPixelData) -> QCoro::Task<void> { co_return; }));
  auto* dialog = dialogNamed<ProductPixelDataDialog>("metaPixelProductDialog");
  ASSERT_TRUE(dialog);
  auto* card = dialog->findChild<QWidget*>(QStringLiteral("productPixelList"));
  ASSERT_TRUE(card && dialog->pixelRows());
  ASSERT_TRUE(waitUntil([&] { return card->isVisible() && card->height() > 0; }));
  EXPECT_LE(card->height(), scale.px(220));
  // The lower bound rules out a card that keeps under the cap only because it collapsed. Limits go
  // through scale.px, so they follow the UI scale.
  EXPECT_GE(card->height(), scale.px(200));
  EXPECT_GT(dialog->pixelRows()->verticalScrollBar()->maximum(), 0);
  // The last row is reached by scrolling inside the card.
  clickPixel(dialog, QStringLiteral("m11"));
  EXPECT_TRUE(pixelTicked(dialog, QStringLiteral("m11")));
  // The panel slides in, and the picture is taken only when its offset has reached zero, so that
  // it does not catch the movement.
  ASSERT_TRUE(waitUntil([&] {
    auto* panel = window.findChild<PanelRoute*>();
    return panel && panel->entryOffset() <= 0.0;
  }));
  test_support::keepScreenshot(window.grab().toImage(), QStringLiteral("meta_pixel_product_12_1400_en"));
  common_views_test::pressOnScreen(dialog->cancelButton());
  ASSERT_TRUE(waitUntil([&] { return started.outcome->done; }));

  holdMetaPixels(1);
  auto shortList = launch(showMetaPixelIntegrationDataEditDialog(
      &window, *holder, quelva::MetaPixelData{}, [](quelva::MetaPixelData) -> QCoro::Task<void> { co_return; }));
  // The dialog closed above may still be found under the same name. Asking for a visible one with
  // exactly one row keeps the checks from reading the old list of twelve.
  ASSERT_TRUE(waitUntil([&] {
    dialog = window.findChild<ProductPixelDataDialog*>(QStringLiteral("metaPixelProductDialog"));
    return dialog && dialog->isVisible() && dialog->pixelRows() && dialog->pixelRows()->rows().rowCount() == 1;
  }));
  EXPECT_GE(dialog->pixelRows()->height(), scale.px(44));
  EXPECT_LT(dialog->pixelRows()->height(), scale.px(100));
  // A maximum of 0 means there is nothing to scroll: the list took the height of its one row.
  EXPECT_EQ(dialog->pixelRows()->verticalScrollBar()->maximum(), 0);
  common_views_test::pressOnScreen(dialog->cancelButton());
  ASSERT_TRUE(waitUntil([&] { return shortList.outcome->done; }));
}

// The view's own switch: off hides the methods and the badge, on brings
// both back with the ticks kept.
TEST_F(ProductIntegrationDialogsTest, PaymentSwitchOffAndOnInTheView) {
  auto started = launch(showPaymentMethodIntegrationDataEditDialog(
      &window, *holder, quelva::qv().configs(), quelva::PaymentMethodData{true, {QStringLiteral("chargily")}},
      [](quelva::PaymentMethodData) -> QCoro::Task<void> { co_return; }));
  auto* dialog = dialogNamed<PaymentMethodDataDialog>("paymentMethodProductDialog");
  ASSERT_TRUE(dialog);
  auto* toggle = dialog->findChild<QCheckBox*>(QStringLiteral("paymentEnabled"));
  auto* methods = dialog->findChild<QWidget*>(QStringLiteral("paymentMethods"));
  ASSERT_TRUE(toggle && methods);
  // The badge is looked up on each call, because the header holding it can be replaced when the
  // state changes and a stored pointer would then go stale.
  const auto badgeShown = [&] {
    auto* badge = dialog->findChild<QLabel*>(QStringLiteral("integrationEnabledBadge"));
    return badge && badge->isVisible();
  };
  ASSERT_TRUE(waitUntil([&] { return methods->isVisible() && badgeShown(); }));
  EXPECT_TRUE(row(dialog, QStringLiteral("paymentMethod:chargily"))->isChecked());
  common_views_test::pressOnScreen(toggle);
  EXPECT_FALSE(dialog->isOn());
  // isOn changes with the press itself, while the hiding of the methods and the badge is given
  // time through the wait.
  EXPECT_TRUE(waitUntil([&] { return !methods->isVisible() && !badgeShown(); }));
  EXPECT_EQ(dialog->result().methodIds, QStringList{});
  common_views_test::pressOnScreen(toggle);
  EXPECT_TRUE(dialog->isOn());
  EXPECT_TRUE(waitUntil([&] { return methods->isVisible() && badgeShown(); }));
  // The box was hidden while the switch was off but kept its tick, and the result contains
  // chargily again without a new click.
  EXPECT_TRUE(row(dialog, QStringLiteral("paymentMethod:chargily"))->isChecked());
  EXPECT_EQ(dialog->result().methodIds, QStringList{QStringLiteral("chargily")});
  common_views_test::pressOnScreen(dialog->cancelButton());
  ASSERT_TRUE(waitUntil([&] { return started.outcome->done; }));
}

}  // namespace
}  // namespace ravureda
