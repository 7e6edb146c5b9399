// The product editor screen offscreen against the test double: the leave
// guard asking only with unsaved edits, a failed read that offers Retry and
// saves nothing, a refused save shown one message per line, the new product
// opened without asking, the permalink bar, the media grid through a
// stand-in picker, and the category menu's list and creation dialog.

#include "quelva_ravureda/src/stores/views/product/products_create_or_edit_view.h"

#include "quelva/categories/category_repository.h"
#include "quelva/core/quelva.h"
#include "quelva/products/product_repository.h"
#include "quelva/stores/store.h"
#include "quelva/stores/store_extensions.h"
#include "quelva_ravureda/i18n/strings.h"
#include "quelva_ravureda/i18n/strings_merchant_store_products_create_view.h"
#include "quelva_ravureda/i18n/strings_state.h"
#include "quelva_ravureda/src/core/helpers/validators.h"
#include "quelva_ravureda/src/router/router.h"
#include "quelva_ravureda/src/widgets/data_text.h"
#include "quelva_ravureda/src/stores/views/product/product_categories_bloc.h"
#include "quelva_ravureda/src/stores/views/product/product_editor_bloc.h"
#include "quelva_ravureda/src/stores/views/product/product_media_picker.h"
#include "quelva_ravureda/src/widgets/form_dialog.h"
#include "quelva_ravureda/src/widgets/snack_bar_queue.h"
#include "tests/quelva_ravureda/stores/product/product_editor_view_fixture.h"
#include "tests/quelva_ravureda/router/test_router_fixture.h"
#include "tests/quelva_ravureda/widgets/test_common_views.h"
#include "tests/support/async_helpers.h"
#include "tests/support/fresh_quelva_fixture.h"
#include "timing/test_clock.h"

#include <QLineEdit>
#include <QMenu>
#include <QPushButton>
#include <QToolButton>
#include <gtest/gtest.h>

#include <memory>

namespace ravureda {
namespace {

using fake_platform::Json;
using test_support::waitUntil;


// Hands back what the test put in, as the media library would.
class ProductEditorTestPicker final : public ProductMediaPicker {
 public:
  // An empty optional stands for a picker that was dismissed. The value stays in place, so each
  // opening returns it until the test changes it.
  std::optional<QStringList> answer;
  // Counts dismissed openings too, so a test can tell a dismissed picker from one that never
  // opened.
  int opened = 0;
  // Shows no window and awaits nothing, so the task completes without waiting on the event loop.
  QCoro::Task<std::optional<QStringList>> pickImages(QWidget*) override {
    ++opened;
    const std::optional<QStringList> picked = answer;
    co_return picked;
  }
};

class ProductsCreateOrEditViewTest : public test_support_product::ProductEditorViewFixture {
 protected:
  // The session receives only a pointer. The picker stays a member of the fixture, so a test can
  // change its answer while the editor is open.
  void configure(ProductEditorSession& session) override { session.mediaPicker = &picker; }
  [[nodiscard]] QLineEdit* fieldEdit(const char* field) const {
    // The joined name is a temporary that lives until the end of this statement, which is long
    // enough for the lookup.
    auto* f = find<FormTextField>((std::string("formField_") + field).c_str());
    return f ? f->edit() : nullptr;
  }
  // Enters the whole text in one step, so the editor sees no intermediate values: "12a" never
  // passes through "12".
  void type(const char* field, const QString& text) {
    QLineEdit* edit = fieldEdit(field);
    // A failed assertion leaves only this helper and not the test that called it.
    ASSERT_TRUE(edit);
    edit->setText(text);
    // QLineEdit emits textEdited for user input only and not for setText, so the signal is sent by
    // hand. Without it, code that listens for edits would not notice the change.
    emit edit->textEdited(text);
    settle();
  }
  [[nodiscard]] QString at() const { return routes.router.currentMatch().uri(); }

  ProductEditorTestPicker picker;
};

// Three attempts to leave: without edits, with edits and cancelled, with edits and confirmed. The
// location is compared after each answer, because a closed dialog alone does not prove where the
// router ended up.
TEST_F(ProductsCreateOrEditViewTest, LeavingAsksOnlyWithUnsavedEditsAndCancelKeepsTheSameEditor) {
  open(test_support_product::kEditorProduct);
  // Nothing typed: a link leaves at once.
  routes.go(QStringLiteral("/stores/sto_atlas01/orders?tab=2"));
  EXPECT_EQ(find<QPushButton>("confirmDialogCancel"), nullptr);

  type("name", QStringLiteral("Blue Shirt"));
  ASSERT_TRUE(view->hasUnsavedEdits());
  // A QPointer turns null when its object is destroyed, so the check after the cancel shows that
  // the editor was kept and not built anew.
  QPointer<ProductsCreateOrEditView> same(view);
  routes.router.go(QStringLiteral("/stores/sto_atlas01/products"));
  ASSERT_TRUE(waitUntil([&] { return find<QPushButton>("confirmDialogCancel") != nullptr; }));
  press(find<QPushButton>("confirmDialogCancel"));
  // Until the guard has its answer the location is unchanged anyway, so comparing it earlier would
  // prove nothing.
  ASSERT_TRUE(waitUntil([&] { return !routes.router.isAskingLeaveGuard(); }));
  test_support::drainEvents();
  EXPECT_EQ(at(), QStringLiteral("/stores/sto_atlas01/orders?tab=2"));
  ASSERT_TRUE(same);
  EXPECT_EQ(fieldEdit("name")->text(), QStringLiteral("Blue Shirt"));

  // A cancel settles only that one attempt: the next link has to ask again.
  routes.router.go(QStringLiteral("/stores/sto_atlas01/products"));
  ASSERT_TRUE(waitUntil([&] { return find<QPushButton>("confirmDialogConfirm") != nullptr; }));
  press(find<QPushButton>("confirmDialogConfirm"));
  ASSERT_TRUE(waitUntil([&] { return at() == QStringLiteral("/stores/sto_atlas01/products"); }));
  test_support::drainEvents();
  EXPECT_EQ(find<QPushButton>("confirmDialogConfirm"), nullptr);
}

TEST_F(ProductsCreateOrEditViewTest, AFailedReadOffersRetryAndNothingCanBeSavedOverTheStoredProduct) {
  // This override has no count and answers each read until it is cleared, so the editor cannot
  // load the product in the meantime.
  server().overrideRoute("GET", QStringLiteral("/v1/products/:id"), fake_platform::Override::reply(404, Json::object()));
  open(test_support_product::kEditorProduct);
  auto* failed = find<QWidget>("productReadFailed");
  ASSERT_TRUE(failed);
  EXPECT_TRUE(failed->isVisible());
  EXPECT_FALSE(find<QWidget>("productEditorForm")->isVisible());
  // The form is hidden with its Save: a press at its place reaches nothing that saves.
  EXPECT_FALSE(test_support::clickReaches(find<QPushButton>("productEditorSave")));
  // Lets queued work run first, so that a request still on its way would be seen by the check
  // below.
  test_support::drainEvents();
  EXPECT_TRUE(server().requests("PUT", QStringLiteral("/v1/products/") + test_support_product::kEditorProduct).isEmpty());

  // The override has to go before Retry is pressed, or the second read would fail as well.
  server().clearOverrides();
  press(find<QPushButton>("productReadRetry"));
  settle();
  EXPECT_TRUE(find<QWidget>("productEditorForm")->isVisible());
  // The expected name is read from the double's own record, so the test does not depend on its
  // sample data.
  const Json stored = server().record(QStringLiteral("products"), test_support_product::kEditorProduct);
  EXPECT_EQ(fieldEdit("name")->text().toStdString(), stored["name"].get<std::string>());
  // Filling the form from the server does not count as an edit. Otherwise an untouched product
  // would ask before leaving.
  EXPECT_FALSE(view->hasUnsavedEdits());
}

// The same form is saved twice: the first attempt is refused and must lose no input, the second
// goes through and moves on to the new product.
TEST_F(ProductsCreateOrEditViewTest, ARefusedCreateShowsEveryMessageAndTheRetryOpensTheNewProductUnasked) {
  open(std::nullopt);
  type("name", QStringLiteral("Blue Shirt"));
  type("price", QStringLiteral("1500"));
  // The last argument limits the refusal to one reply, so the second press gets the double's
  // normal answer.
  server().overrideRoute("POST", QStringLiteral("/v1/products"),
                         fake_platform::Override::validation(
                             Json::array({{{"message", "The name is taken"}, {"rule", "unique"}, {"field", "name"}},
                                          {{"message", "The price is too high"}, {"rule", "max"}, {"field", "price"}}}),
                             1));
  press(find<QPushButton>("productEditorSave"));
  settle();
  EXPECT_EQ(common_views_test::shownSnackText(), QStringLiteral("The name is taken\nThe price is too high"));
  EXPECT_EQ(fieldEdit("name")->text(), QStringLiteral("Blue Shirt"));

  press(find<QPushButton>("productEditorSave"));
  // The id is taken from the editor's state before the reply is waited for, and the new address is
  // expected to end in it.
  const QString id = editor->state().id;
  ASSERT_TRUE(waitUntil([&] { return at() == QStringLiteral("/stores/sto_atlas01/products/") + id; }));
  test_support::drainEvents();
  // The move to the new product passes the leave guard, so a successful save must have cleared the
  // unsaved state by then.
  EXPECT_EQ(find<QPushButton>("confirmDialogConfirm"), nullptr);
  // One refused and one accepted: no press sent its request twice.
  EXPECT_EQ(server().requests("POST", QStringLiteral("/v1/products")).size(), 2);
}

TEST_F(ProductsCreateOrEditViewTest, AnInvalidFormWarnsAndSendsNothing) {
  open(std::nullopt);
  type("price", QStringLiteral("12a"));
  // The expected text comes from the same check that the field uses, so the test holds in whatever
  // wording it has. The result is an optional, filled here because "12a" is not a number.
  EXPECT_EQ(find<FormTextField>("formField_price")->message(), *runFieldChecks({numericCheck()}, QStringLiteral("12a")));
  // Text that is not a number does not reach the state, so the price keeps its starting value of
  // 0.
  EXPECT_EQ(editor->state().values.price, quelva::Number(0));
  press(find<QPushButton>("productEditorSave"));
  settle();
  EXPECT_EQ(common_views_test::shownSnackText(),
            LocaleSettings::instance().currentTranslations().merchantStoreProductsCreateView().validation().fillRequiredFields());
  // The message alone would not prove that the save was stopped, so the request list is checked
  // too.
  EXPECT_TRUE(server().requests("POST", QStringLiteral("/v1/products")).isEmpty());
}

TEST_F(ProductsCreateOrEditViewTest, TheFinalPriceAndThePermalinkFollowTheFields) {
  open(std::nullopt);
  type("price", QStringLiteral("1500"));
  type("discount", QStringLiteral("200"));
  // Derived from the store, so that the expected prices do not fix a currency.
  const QString symbol = quelva::getCurrencySymbol(*store);
  // The discount is an amount and not a percentage: 1500 less 200 gives 1300.
  EXPECT_EQ(find<QLabel>("productFinalPrice")->text(), QStringLiteral("1300") + symbol);
  // An emptied discount counts as none: the price returns to 1500 and the field reports no error.
  type("discount", QString());
  EXPECT_EQ(find<QLabel>("productFinalPrice")->text(), QStringLiteral("1500") + symbol);
  EXPECT_TRUE(find<FormTextField>("formField_discount")->message().isEmpty());

  press(find<QPushButton>("productPermalinkEdit"));
  auto* slug = find<QLineEdit>("productSlugEdit");
  slug->setText(QStringLiteral("Blue Shirt 2024"));
  // Setting the text does not commit it. The return key does, and its signal is emitted by hand
  // here.
  emit slug->returnPressed();
  settle();
  // The input is normalised: lower case, a hyphen for the space, and the trailing number dropped,
  // so "Blue Shirt 2024" becomes "blue-shirt".
  EXPECT_EQ(editor->state().values.slug, QStringLiteral("blue-shirt"));
  EXPECT_TRUE(find<QPushButton>("productPermalinkAddress")->toolTip().contains(QStringLiteral("/p/blue-shirt")));
  // After a saved slug the name leaves it alone.
  type("name", QStringLiteral("Red Dress"));
  EXPECT_EQ(editor->state().values.slug, QStringLiteral("blue-shirt"));
}

// The address fits its button at every width: elided to the button's own
// width once its layout has set it, the whole address in the tooltip.
TEST_F(ProductsCreateOrEditViewTest, ThePermalinkAddressFitsItsButtonAtEveryWidth) {
  open(std::nullopt);
  auto* address = find<QPushButton>("productPermalinkAddress");
  ASSERT_TRUE(address);
  // Goes from wide to narrow and back to wider, so the text has to be elided again both when the
  // button shrinks and when it grows.
  for (int width : {1400, 420, 900}) {
    window.resize(width, 900);
    view->resize(width, 900);
    // The button gets its new width when the layout events run. Measured before that, the text
    // would be compared with the old width.
    test_support::drainEvents();
    ASSERT_TRUE(address->isVisible());
    // Measures the text as drawn and keeps 20 pixels of the width free: a button 300 wide may hold
    // at most 280 of text.
    EXPECT_LE(address->fontMetrics().horizontalAdvance(address->text()), address->width() - 20)
        << width << ": " << address->text().toStdString();
    EXPECT_TRUE(address->toolTip().contains(QStringLiteral("/p/"))) << width;
  }
}

// Covers both ways to open the picker: the button of the empty state, and the add cell that is
// there once the grid has pictures.
TEST_F(ProductsCreateOrEditViewTest, PicturesFromTheLibraryJoinTheGridAndADismissedPickerAddsNothing) {
  open(std::nullopt);
  EXPECT_TRUE(find<QWidget>("productMediaEmpty")->isVisible());
  picker.answer = QStringList{QStringLiteral("https://cdn.example/a.png"), QStringLiteral("https://cdn.example/b.png")};
  press(find<QPushButton>("productMediaEmptyAdd"));
  settle();
  // The pictures arrive in the order in which they were picked.
  EXPECT_EQ(editor->state().values.media, *picker.answer);
  EXPECT_FALSE(find<QWidget>("productMediaEmpty")->isVisible());
  ASSERT_TRUE(find<QToolButton>("media-add"));
  // A dismissed picker changes nothing.
  picker.answer.reset();
  press(find<QToolButton>("media-add"));
  settle();
  EXPECT_EQ(editor->state().values.media.size(), 2);
  // Shows that the second press did open the picker, so the unchanged list is due to the dismissal
  // and not to a press that went nowhere.
  EXPECT_EQ(picker.opened, 2);
}

TEST_F(ProductsCreateOrEditViewTest, AFailedCategoryCreationKeepsTheDialogOpenWithTheInputAndTheFailure) {
  open(std::nullopt);
  // Fails one creation only, so the second submit reaches the normal route.
  server().overrideRoute("POST", QStringLiteral("/v1/categories"), fake_platform::Override::reply(500, Json::object(), 1));
  // The first entry of the category menu opens the creation dialog. The wrapper stops the test
  // when the helper fails, since a fatal failure inside a helper would otherwise end only the
  // helper.
  ASSERT_NO_FATAL_FAILURE(common_views_test::chooseInMenu([&] { press(find<QPushButton>("productCategoryField")); },
                                                          common_views_test::entryAt(0)));
  auto* dialog = find<FormDialog>("createCategoryDialog");
  ASSERT_TRUE(dialog);
  auto* name = dialog->findChild<FormTextField*>(QStringLiteral("categoryNameField"));
  name->edit()->setText(QStringLiteral("Summer"));
  press(dialog->shell().submitButton());
  ASSERT_TRUE(waitUntil([&] { return dialog->shell().status() == FutureStatus::error; }));
  test_support::drainEvents();
  // Comparing the pointers shows that it is the same dialog and not a new one. The test must stop
  // if it is gone, because its name field is used again below.
  ASSERT_EQ(find<FormDialog>("createCategoryDialog"), dialog);
  EXPECT_EQ(name->edit()->text(), QStringLiteral("Summer"));
  // A failed creation must not leave the product pointing to a category that does not exist.
  EXPECT_FALSE(editor->state().values.categoryId);

  // The second try goes through: the list is read again and the new category chosen.
  press(dialog->shell().submitButton());
  ASSERT_TRUE(waitUntil([&] { return editor->state().values.categoryId.has_value(); }));
  settle();
  const auto posts = server().requests("POST", QStringLiteral("/v1/categories"));
  // The count is asserted before the last request is read, as taking the last element of an empty
  // list is not allowed.
  ASSERT_EQ(posts.size(), 2);
  const Json body = Json::parse(posts.last().body.toStdString());
  // The parent and the description were left blank in the dialog and are sent as null rather than
  // as empty text.
  EXPECT_TRUE(body["parentId"].is_null());
  EXPECT_TRUE(body["description"].is_null());
  EXPECT_EQ(body["metadata"]["id"].get<std::string>().size(), 8U);
  EXPECT_EQ(find<QPushButton>("productCategoryField")->text(), isolatedText(QStringLiteral("Summer")));
}

// Runs the bloc without the editor screen, with a clock that the test moves itself, so the order
// in which replies arrive is fixed and not a matter of timing.
class ProductCategoriesBlocTest : public test_support::FreshQuelvaTest {
 protected:
  // The base set-up comes first, because the client is then initialised with the address of the
  // double.
  void SetUp() override {
    FreshQuelvaTest::SetUp();
    test_support::runTask(quelva::qv().init(apiBaseUrl(), nullptr, nullptr, signedInStorage()));
    // The double holds its delayed replies on this clock.
    server().setClock(clock);
  }
  void TearDown() override {
    // The test clock is a member and ends with this fixture, so the double is put back on the
    // system clock before that.
    server().setClock(timing::systemClock());
    FreshQuelvaTest::TearDown();
  }
  timing::TestClock clock;
};

// A slow first reply that comes after a later load must not replace its list.
TEST_F(ProductCategoriesBlocTest, OnlyTheNewestLoadApplies) {
  fake_platform::Override stale = fake_platform::Override::reply(
      200, Json{{"data", Json::array({{{"id", "cat_old"}, {"storeId", "sto_atlas01"}, {"name", "Old"}}})}}, 1);
  // Held on the test clock: the reply stays back until the test advances it by 400 milliseconds,
  // however long the steps between take.
  stale.delay = std::chrono::milliseconds(400);
  server().overrideRoute("GET", QStringLiteral("/v1/categories"), stale);
  // Creating the bloc starts the first load by itself, as no event has been added when the first
  // request is awaited.
  ProductCategoriesBloc bloc(quelva::qv().categories(), test_support_product::kEditorStore);
  // The first request must have arrived before the second load is added. The stale reply is given
  // only once, and it has to go to the older request.
  ASSERT_TRUE(waitUntil([&] { return server().requests("GET", QStringLiteral("/v1/categories")).size() == 1; }));
  bloc.add(product_categories_event::Load{});
  ASSERT_TRUE(waitUntil([&] { return !bloc.isBusy() && !bloc.state().loading; }));
  // A copy, so that it can be compared with the state after the stale reply has gone out.
  const QList<quelva::Category> shown = bloc.state().categories;
  ASSERT_FALSE(shown.isEmpty());
  EXPECT_NE(shown.first().id, QStringLiteral("cat_old"));
  // The stale reply goes out now; the newer list stays.
  clock.advance(std::chrono::milliseconds(400));
  test_support::drainEvents(50);
  EXPECT_EQ(bloc.state().categories, shown);
  // The dropped reply must not surface as a failure either.
  EXPECT_EQ(bloc.state().failure, nullptr);
}

struct ProductMediaColumnsCase {
  double width;
  int columns;
};

// Tests both sides of each step: 499 gives 3 columns and 500 gives 4, 959 still gives 4 and 960
// gives 5.
TEST(ProductMediaGrid, ColumnsFollowTheWindowWidth) {
  for (const ProductMediaColumnsCase c : {ProductMediaColumnsCase{499, 3}, {500, 4}, {959, 4}, {960, 5}})
    EXPECT_EQ(productMediaColumns(c.width), c.columns) << c.width;
}

// Positions count grid cells and not pictures: cell 0 is the add cell, so "a", "b" and "c" sit at
// 1, 2 and 3. The list that comes back holds pictures only.
TEST(ProductMediaGrid, TheAddCellNeverMovesAndAMoveKeepsOnlyThePictures) {
  const QStringList media{QStringLiteral("a"), QStringLiteral("b"), QStringLiteral("c")};
  // Cell 3 is "c". Moved to cell 1 it becomes the first picture, and the others shift back by one.
  EXPECT_EQ(reorderProductMedia(media, 3, 1), (QStringList{QStringLiteral("c"), QStringLiteral("a"), QStringLiteral("b")}));
  // The target is the cell where the picture ends up: "a" is taken out, "b" moves up to cell 1,
  // and "a" lands in cell 2.
  EXPECT_EQ(reorderProductMedia(media, 1, 2), (QStringList{QStringLiteral("b"), QStringLiteral("a"), QStringLiteral("c")}));
  // Neither moving the add cell nor dropping a picture on it changes the order.
  EXPECT_EQ(reorderProductMedia(media, 0, 2), media);
  EXPECT_EQ(reorderProductMedia(media, 2, 0), media);
  // Cell 9 lies beyond the last one, 3, so the move is ignored rather than cut down to the end.
  EXPECT_EQ(reorderProductMedia(media, 2, 9), media);
}

}  // namespace
}  // namespace ravureda
