// The product editor's AI offscreen against the test double: what the
// assistant box and the field buttons send (read from the double's request
// log), how their replies show, the prompt editor, the name's property-edit
// dialog, a failed or refused reply, the body generation's prompt and the
// assistant dialog that the route's query opens.

#include "quelva_ravureda/src/stores/views/product/products_create_or_edit_view.h"

#include "quelva/categories/category_repository.h"
#include "quelva/core/quelva.h"
#include "quelva/products/product_repository.h"
#include "quelva/stores/store.h"
#include "quelva_ravureda/i18n/strings.h"
#include "quelva_ravureda/i18n/strings_app_failures.h"
#include "quelva_ravureda/i18n/strings_app_products.h"
#include "quelva_ravureda/i18n/strings_merchant_store_products_create_view.h"
#include "quelva_ravureda/i18n/strings_state.h"
#include "quelva_ravureda/src/router/page_registry.h"
#include "quelva_ravureda/src/router/route_location.h"
#include "quelva_ravureda/src/router/router.h"
#include "quelva_ravureda/src/stores/views/product/product_ai_bloc.h"
#include "quelva_ravureda/src/stores/views/product/product_ai_widgets.h"
#include "quelva_ravureda/src/stores/views/product/product_categories_bloc.h"
#include "quelva_ravureda/src/stores/views/product/product_editor_bloc.h"
#include "quelva_ravureda/src/stores/views/product/product_modifier_lists.h"
#include "quelva_ravureda/src/stores/views/product/product_modifiers_panel.h"
#include "quelva_ravureda/src/tools/ai/widgets/composer_field.h"
#include "quelva_ravureda/src/widgets/form_dialog.h"
#include "quelva_ravureda/src/widgets/snack_bar_queue.h"
#include "quelva_ravureda/src/widgets/toggle_controls.h"
#include "tests/quelva_ravureda/application_reset.h"
#include "tests/quelva_ravureda/router/test_router_fixture.h"
#include "tests/quelva_ravureda/widgets/test_common_views.h"
#include "tests/support/async_helpers.h"
#include "tests/support/fresh_quelva_fixture.h"
#include "tests/support/screenshots.h"

#include <QLineEdit>
#include <gtest/gtest.h>

#include <memory>

namespace ravureda {
namespace {

using common_views_test::pressOnScreen;

using fake_platform::Json;
using test_support::waitUntil;

const QString kAiViewStore = QStringLiteral("sto_atlas01");
// The tests use this path both to replace the server's answer and to read its request log, so the
// counts they check cover the AI requests and no others.
const QString kAiAction = QStringLiteral("/v1/actions/updateProductUsingAi");

// Looks up the current language at each call, so an expected text follows a language switch made
// earlier in the same test.
const auto& aiViewTexts() {
  return LocaleSettings::instance().currentTranslations().merchantStoreProductsCreateView().aiAssistant();
}

// Builds the editor in a plain window on top of a signed-in client and a router, and gives the
// tests short ways to type, to answer the next AI request and to wait for its effects. A test
// starts with open(), sets its reply before it triggers the AI, and waits before it checks
// anything, because requests and bloc events finish later than the call that starts them.
class ProductAiViewTest : public test_support::FreshQuelvaTest {
 protected:
  void SetUp() override {
    FreshQuelvaTest::SetUp();
    test_support::runTask(quelva::qv().init(apiBaseUrl(), nullptr, nullptr, signedInStorage()));
    // The router's session is separate from the client signed in above, so it has to be signed in
    // and given the store on its own before a route of that store is opened.
    routes.session.signedIn = true;
    routes.session.stores[kAiViewStore] = router_testing::TestStore{routes.session.user, {}};
    routes.session.current = kAiViewStore;
    routes.go(QStringLiteral("/stores/sto_atlas01/orders"));
    // The store is read from the server's own record, so the session handed to the editor agrees
    // with what the requests return.
    store = quelva::Store::fromJson(quelva::Json(server().record(QStringLiteral("stores"), kAiViewStore)));
    window.resize(1400, 900);
    window.show();
    SnackBarQueue::instance().clear();
  }
  void TearDown() override {
    // The view is a child of the window and is deleted by the loop below, so the pointer is
    // cleared before it can dangle.
    view = nullptr;
    // One at a time: the editor takes its open panels, children of the window too, with it.
    while (auto* child = window.findChild<QWidget*>(QString(), Qt::FindDirectChildrenOnly)) delete child;
    // The view was built on references to both blocs. They may go once the loop has deleted it,
    // not earlier.
    categories.reset();
    editor.reset();
    SnackBarQueue::instance().clear();
    FreshQuelvaTest::TearDown();
  }
  [[nodiscard]] ProductEditorSession session() {
    ProductEditorSession s;
    s.products = &quelva::qv().products();
    s.categories = &quelva::qv().categories();
    // Returns the fixture's store as it is when asked, not as it was when the session was built.
    // The lambda keeps a pointer to the fixture, so it must not outlive the test.
    s.currentStore = [this]() -> std::optional<quelva::Store> { return store; };
    s.actions = &quelva::qv().actions();
    return s;
  }
  // Creates the blocs, then the view that refers to them, and waits for the first load. Without a
  // product id the editor creates a new product. To call this twice in one test, delete the view
  // first: the assignments below destroy the blocs that the old view still refers to.
  void open(std::optional<QString> productId, ProductEditorSession s) {
    editor = std::make_unique<ProductEditorBloc>(quelva::qv().products(), kAiViewStore, std::move(productId));
    categories = std::make_unique<ProductCategoriesBloc>(quelva::qv().categories(), kAiViewStore);
    view = new ProductsCreateOrEditView(*editor, *categories, std::move(s), &routes.router, &window);
    view->resize(window.size());
    view->show();
    settle();
  }
  void open(std::optional<QString> productId) { open(std::move(productId), session()); }
  // Waits until both blocs are idle, then lets the queued events run so that the widgets show the
  // final state. A timeout is a fatal failure, but it returns from this function alone and the
  // calling test goes on.
  void settle() {
    ASSERT_TRUE(waitUntil([&] { return !editor->isBusy() && !categories->isBusy(); }));
    test_support::drainEvents();
  }
  template <typename T>
  [[nodiscard]] T* find(const char* name) const {
    return window.findChild<T*>(QString::fromLatin1(name));
  }
  // The form fields are found by object name, so "price" looks for formField_price. The result is
  // null when the view has no such field.
  [[nodiscard]] QLineEdit* fieldEdit(const char* field) const {
    auto* f = find<FormTextField>((std::string("formField_") + field).c_str());
    return f ? f->edit() : nullptr;
  }
  void type(const char* field, const QString& text) {
    QLineEdit* edit = fieldEdit(field);
    ASSERT_TRUE(edit);
    edit->setText(text);
    // QLineEdit emits textEdited for typing but not for setText(), so the signal is sent by hand.
    // Without it, code that listens for user edits would not learn of the new text.
    emit edit->textEdited(text);
    settle();
  }
  // The enhance button at the end of a field.
  [[nodiscard]] InhanceProductPropertyWithAiIconButton* enhance(const char* field) const {
    auto* f = find<FormTextField>((std::string("formField_") + field).c_str());
    return f ? f->findChild<InhanceProductPropertyWithAiIconButton*>() : nullptr;
  }
  // Answers the next AI requests with `product`.
  void replyWith(const char* product) {
    server().overrideRoute("POST", kAiAction,
                           fake_platform::Override::reply(
                               200, Json{{"success", true}, {"message", "ok"}, {"product", Json::parse(product)}}));
  }
  // Waits for the `count`-th AI request and its reply to be handled.
  Json awaitRequest(qsizetype count) {
    // The count covers the whole test, not the time since the last call: the second request is
    // awaited with 2. The log is read again after the waits, and the entry at count - 1 is
    // returned.
    EXPECT_TRUE(waitUntil([&] { return server().requests("POST", kAiAction).size() >= count; }));
    // An arrived request does not mean that its reply was applied, so this also waits for the AI
    // state and the editor to come to rest. The enhance buttons keep their own busy state, which
    // awaitEnhance() covers.
    EXPECT_TRUE(waitUntil([&] {
      return !view->aiHolder()->state().busy && !view->aiHolder()->isBusy() && !editor->isBusy();
    }));
    test_support::drainEvents();
    const auto sent = server().requests("POST", kAiAction);
    // After a timeout an empty value is returned instead of reading past the end of the log.
    return sent.size() >= count ? sent.at(count - 1).json : Json();
  }
  [[nodiscard]] bool noEnhanceBusy() const {
    // Searches the whole window and not just the view, so buttons in open panels count as well.
    // With no button at all the answer is true.
    for (auto* button : window.findChildren<InhanceProductPropertyWithAiIconButton*>())
      if (button->isBusy()) return false;
    return true;
  }
  // Relies on tap() marking the button busy before it returns; otherwise this wait could end
  // before the request had begun. It then settles, so that the fields show the applied reply.
  void awaitEnhance() {
    ASSERT_TRUE(waitUntil([&] { return noEnhanceBusy(); }));
    settle();
  }

  router_testing::RouterFixture routes;
  std::optional<quelva::Store> store;
  QWidget window;
  std::unique_ptr<ProductEditorBloc> editor;
  std::unique_ptr<ProductCategoriesBloc> categories;
  // Owned by the window as its Qt parent, not by this pointer. Code that deletes the view early
  // must set this back to null.
  ProductsCreateOrEditView* view = nullptr;
};

TEST_F(ProductAiViewTest, TheAssistantBoxSendsTheUnsavedProductAndAppliesTheReply) {
  // Without an id the editor holds a new product, which is why the request below has the mode
  // "create" and no productId.
  open(std::nullopt);
  type("name", QStringLiteral("Blue Shirt"));
  auto* card = window.findChild<ProductAiAssistantCard*>();
  ASSERT_TRUE(card);
  EXPECT_FALSE(card->isOpen()) << "collapsed at first";
  card->setOpen(true);
  replyWith(R"({"name": "Silk caftan", "price": 3500, "status": "DRAFT"})");
  // The spaces around the prompt serve two checks: they are trimmed from the request, but they
  // stay in the box after the run.
  card->box()->editor()->setPlainText(QStringLiteral("  Add colors black and white  "));
  pressOnScreen(card->box()->generateButton());
  const Json body = awaitRequest(1);

  EXPECT_EQ(body["mode"], "create");
  EXPECT_FALSE(body.contains("productId"));
  // Options that are off are left out of the request altogether, not sent as false or as an empty
  // list.
  EXPECT_FALSE(body.contains("useSearchGrounding"));
  EXPECT_FALSE(body.contains("attachments"));
  const QString input = QString::fromStdString(body["input"].get<std::string>());
  EXPECT_TRUE(input.startsWith(
      QStringLiteral("CURRENT USER EDITS (Json format) OVERRIDE YOUR PRODUCT DATA WITH THIS:\n{")));
  EXPECT_TRUE(input.contains(QStringLiteral("\"name\":\"Blue Shirt\""))) << "the unsaved name goes with it";
  EXPECT_TRUE(input.endsWith(QStringLiteral("USER WANT YOU TO:\nAdd colors black and white")))
      << "the prompt trimmed, no final line break";

  EXPECT_EQ(fieldEdit("name")->text(), QStringLiteral("Silk caftan"));
  // The reply gives the price as a number, and the field shows it without a fraction.
  EXPECT_EQ(fieldEdit("price")->text(), QStringLiteral("3500"));
  EXPECT_EQ(editor->state().values.status, quelva::ProductStatus::draft);
  EXPECT_EQ(common_views_test::shownSnackText(), aiViewTexts().aiEditsApplied());
  EXPECT_TRUE(view->hasUnsavedEdits()) << "an AI reply is not a save";
  EXPECT_EQ(card->box()->editor()->toPlainText(), QStringLiteral("  Add colors black and white  "))
      << "the prompt stays after the run";
  EXPECT_FALSE(card->box()->generateButton()->isBusy());
}

TEST_F(ProductAiViewTest, ABlankPromptWarnsUnlessAnAttachmentGoesWithIt) {
  open(QStringLiteral("prd_001"));
  auto* card = window.findChild<ProductAiAssistantCard*>();
  card->setOpen(true);
  card->box()->editor()->setPlainText(QStringLiteral("   "));
  // Calls the box directly, so this checks the warning for a blank prompt whatever state the
  // button is in.
  card->box()->generate();
  test_support::drainEvents();
  EXPECT_EQ(common_views_test::shownSnackText(), aiViewTexts().writeInstructionsFirst());
  // An empty log shows that the blank prompt was stopped before anything was sent. It also makes
  // the request further down the first one.
  EXPECT_TRUE(server().requests("POST", kAiAction).isEmpty());

  const quelva::Attachment picture = quelva::ImageAttachment{QStringLiteral("https://cdn.example.dz/ref.webp"), {}, {}};
  view->aiHolder()->add(product_ai_event::SetAttachments{{picture}});
  // The event is handled later than add() returns. Waiting for the strip to show the picture
  // ensures that generate() already finds it; otherwise the blank prompt would lead to the warning
  // again.
  ASSERT_TRUE(waitUntil([&] { return card->box()->strip()->attachments().size() == 1; }));
  replyWith(R"({"name": "Caftan brodé"})");
  card->box()->generate();
  const Json body = awaitRequest(1);
  EXPECT_EQ(body["mode"], "update");
  EXPECT_EQ(body["productId"], "prd_001");
  // The picture's two other members are empty and are left out, so type and value are all that is
  // sent.
  EXPECT_EQ(body["attachments"], Json::parse(R"([{"type": "image", "value": "https://cdn.example.dz/ref.webp"}])"));
  EXPECT_TRUE(QString::fromStdString(body["input"].get<std::string>()).endsWith(QStringLiteral("USER WANT YOU TO:")))
      << "an empty instruction";
  EXPECT_EQ(view->aiHolder()->state().attachments.size(), 1) << "a run keeps the attachments";
}

// One server answer that must count as a failure. A status of 200 does not make it a success,
// since the body can still refuse the request or lack the product.
struct AiFailureCase {
  const char* name;
  int status;
  const char* reply;
  // None: any non-empty text.
  std::optional<QString> shown;
};

void PrintTo(const AiFailureCase& c, std::ostream* os) { *os << c.name; }

// The base fixture is not parameterized, so WithParamInterface is mixed in here to provide
// GetParam().
class ProductAiFailureTest : public ProductAiViewTest, public ::testing::WithParamInterface<AiFailureCase> {};

TEST_P(ProductAiFailureTest, AFailedRequestShowsWhyAndChangesNothing) {
  const AiFailureCase& c = GetParam();
  open(QStringLiteral("prd_001"));
  // A copy taken before the request. Comparing all values at the end also catches a change in a
  // field that no text box shows.
  const ProductEditorValues before = editor->state().values;
  server().overrideRoute("POST", kAiAction, fake_platform::Override::reply(c.status, Json::parse(c.reply)));
  auto* card = window.findChild<ProductAiAssistantCard*>();
  card->setOpen(true);
  card->box()->editor()->setPlainText(QStringLiteral("Rewrite the description"));
  card->box()->generate();
  // The returned body is not needed here; the call is made for its waits, so that the failure has
  // been handled before the checks.
  awaitRequest(1);
  EXPECT_EQ(editor->state().values, before);
  const QString shown = common_views_test::shownSnackText();
  if (c.shown)
    EXPECT_EQ(shown, *c.shown);
  else
    EXPECT_FALSE(shown.isEmpty());
  // Gives the cases without a fixed text their meaning: some message must appear, and it must not
  // be the one for success.
  EXPECT_NE(shown, aiViewTexts().aiEditsApplied());
  EXPECT_FALSE(card->box()->generateButton()->isBusy());
}

// When a refusal carries both an error and a message, the error is shown, so "Quota reached" wins
// over "No". The message is used when it stands alone. A reply that claims success but holds no
// product fails too.
INSTANTIATE_TEST_SUITE_P(
    ProductAi, ProductAiFailureTest,
    ::testing::Values(
        AiFailureCase{"refused_with_an_error", 200, R"({"success": false, "error": "Quota reached", "message": "No"})",
                      QStringLiteral("Quota reached")},
        AiFailureCase{"refused_with_a_message", 200, R"({"success": false, "message": "Try later"})",
                      QStringLiteral("Try later")},
        AiFailureCase{"success_without_a_product", 200, R"({"success": true, "message": "Done"})", std::nullopt},
        AiFailureCase{"server_error", 500, R"({"message": "Internal error"})", std::nullopt}),
    [](const ::testing::TestParamInfo<AiFailureCase>& info) { return std::string(info.param.name); });

// A refused run is kept as why it failed and worded when shown: a low
// balance told in French reads in Arabic once the language switches while
// it shows, as the same refusal told afresh in Arabic.
TEST_F(ProductAiViewTest, ARefusedRunIsToldInTheLanguageOfTheMomentAlsoAfterASwitch) {
  // The locale belongs to the whole application, so the test remembers it here and sets it back at
  // its end.
  const AppLocale before = LocaleSettings::instance().currentLocale();
  // Changing the setting and applying it to the application are two steps. Open widgets get their
  // new texts through events, so these are run before anything is read.
  const auto switchTo = [](AppLocale locale) {
    test_support::runTask(LocaleSettings::instance().setLocale(locale));
    applyLocaleToApplication(locale);
    test_support::drainEvents();
  };
  switchTo(AppLocale::fr);
  open(QStringLiteral("prd_001"));
  server().overrideRoute("POST", kAiAction,
                         fake_platform::Override::reply(402, Json{{"message", "Insufficient balance"}}));
  auto* card = window.findChild<ProductAiAssistantCard*>();
  card->setOpen(true);
  card->box()->editor()->setPlainText(QStringLiteral("Rewrite the description"));
  card->box()->generate();
  awaitRequest(1);
  ASSERT_TRUE(waitUntil([] { return !common_views_test::shownSnackText().isEmpty(); }));
  // The expected words come straight from the language classes and not from the current setting.
  // The French check therefore fails if the switch had no effect, and so does the Arabic one
  // below, where the base class Translations holds the Arabic texts.
  EXPECT_EQ(common_views_test::shownSnackText(), TranslationsFr().app().failures().lowBalance());
  switchTo(AppLocale::ar);
  EXPECT_EQ(common_views_test::shownSnackText(), Translations().app().failures().lowBalance());
  switchTo(before);
}

TEST_F(ProductAiViewTest, AReplyWithAValueOfTheWrongTypeAppliesNothingAndNamesTheKey) {
  open(QStringLiteral("prd_001"));
  const ProductEditorValues before = editor->state().values;
  // Name and slug are valid here and the price is not: "1500" is a text where a number is needed.
  // The valid part must be held back as well.
  replyWith(R"({"name": "New name", "slug": "new-name", "price": "1500"})");
  auto* card = window.findChild<ProductAiAssistantCard*>();
  card->setOpen(true);
  card->box()->editor()->setPlainText(QStringLiteral("Rename it"));
  card->box()->generate();
  awaitRequest(1);
  EXPECT_EQ(editor->state().values, before);
  EXPECT_EQ(common_views_test::shownSnackText(), aiViewTexts().aiReplyNotApplied(QStringLiteral("price")));
  // The refused reply must not mark the product as edited, since nothing in it differs from what
  // was loaded.
  EXPECT_FALSE(view->hasUnsavedEdits());

  // The name's handler checks the slug before it writes the name.
  SnackBarQueue::instance().clear();
  replyWith(R"({"name": "New name", "slug": 7})");
  enhance("name")->tap();
  awaitEnhance();
  // The new name in the reply was valid, but the number 7 as slug refuses the reply before the
  // name is written.
  EXPECT_EQ(fieldEdit("name")->text(), before.name);
  EXPECT_EQ(common_views_test::shownSnackText(), aiViewTexts().aiReplyNotApplied(QStringLiteral("slug")));
}

TEST_F(ProductAiViewTest, TheAssistantDialogClosesAfterAnAppliedReplyButStaysOpenAfterARefusedOne) {
  open(QStringLiteral("prd_001"));
  ProductAiAssistantDialog* dialog = view->showAiAssistantDialog();
  ASSERT_TRUE(dialog);
  // The dialog may be deleted once it closes. A QPointer turns null in that case, while the plain
  // pointer would dangle.
  QPointer<ProductAiAssistantDialog> watched(dialog);
  replyWith(R"({"name": "New name", "price": "1500"})");
  dialog->box()->editor()->setPlainText(QStringLiteral("Rename it"));
  dialog->box()->generate();
  awaitRequest(1);
  // This has to stop the test, because the plain dialog pointer is used again below and is valid
  // just as long as the dialog stays open.
  ASSERT_TRUE(watched && !watched->isClosed()) << "a refused reply keeps the dialog and its prompt";
  EXPECT_EQ(common_views_test::shownSnackText(), aiViewTexts().aiReplyNotApplied(QStringLiteral("price")));

  replyWith(R"({"name": "New name"})");
  // No new prompt is written: the refused run left the old one in the box, and it is sent a second
  // time.
  dialog->box()->generate();
  awaitRequest(2);
  // Accepts both outcomes of closing, a dialog already deleted and one that is closed but still
  // waits for its deletion.
  EXPECT_TRUE(watched.isNull() || watched->isClosed());
  EXPECT_EQ(fieldEdit("name")->text(), QStringLiteral("New name"));
}

TEST_F(ProductAiViewTest, TheFieldButtonsSendTheirInstructionTheProductsPicturesAndOnlyThePriceSearches) {
  open(std::nullopt);
  // Edits the values through the bloc, as there is no text field for pictures here. The main
  // picture is the second in media, so the order of the attachments below proves that it was moved
  // to the front.
  editor->add(product_editor_event::Change{[](ProductEditorValues& values) {
    values.media = {QStringLiteral("https://cdn.example.dz/a.webp"), QStringLiteral("https://cdn.example.dz/b.webp")};
    values.photoUrl = QStringLiteral("https://cdn.example.dz/b.webp");
  }});
  settle();
  replyWith(R"({"price": 4200, "name": "Ignored"})");
  enhance("price")->tap();
  // The request shows what was sent, and awaitEnhance() then waits until the button has finished
  // with the reply. The fields are safe to check after both.
  Json body = awaitRequest(1);
  awaitEnhance();
  EXPECT_EQ(body["useSearchGrounding"], true);
  EXPECT_EQ(body["attachments"], Json::parse(R"([{"type": "image", "value": "https://cdn.example.dz/b.webp"},
                                                  {"type": "image", "value": "https://cdn.example.dz/a.webp"}])"))
      << "the main picture first";
  EXPECT_TRUE(QString::fromStdString(body["input"].get<std::string>())
                  .endsWith(QStringLiteral("USER WANT YOU TO:\nSuggest a price for this product based on product data "
                                           "and attachments. If you have access to web search, search Google for "
                                           "similar product prices to inform your suggestion; otherwise estimate from "
                                           "name, description, and category. Return only the product JSON with the "
                                           "price field set (number, in minor currency units). Do not change any "
                                           "other field.")))
      << "a price of 0 asks for a price from scratch";
  EXPECT_EQ(fieldEdit("price")->text(), QStringLiteral("4200"));
  EXPECT_TRUE(fieldEdit("name")->text().isEmpty()) << "the price handler reads only the price";
  EXPECT_EQ(common_views_test::shownSnackText(), aiViewTexts().aiEditsApplied());

  // The price is now 4200 from the first reply, so the same button sends its improve instruction
  // instead of the generate one.
  enhance("price")->tap();
  body = awaitRequest(2);
  awaitEnhance();
  EXPECT_TRUE(QString::fromStdString(body["input"].get<std::string>())
                  .contains(QStringLiteral("USER WANT YOU TO:\nSuggest a competitive price")));

  replyWith(R"({"title": "  Silk caftan  "})");
  enhance("name")->tap();
  body = awaitRequest(3);
  awaitEnhance();
  // Web search was on for the price button above. The name button leaves the key out entirely.
  EXPECT_FALSE(body.contains("useSearchGrounding"));
  EXPECT_TRUE(QString::fromStdString(body["input"].get<std::string>())
                  .contains(QStringLiteral("USER WANT YOU TO:\nGenerate a product name")))
      << "an empty name asks for one";
  EXPECT_EQ(fieldEdit("name")->text(), QStringLiteral("Silk caftan")) << "the title stands in for a missing name";

  // The reply set above still holds just a title, which does not matter here: this part looks at
  // the instruction chosen for an empty description, not at the result.
  enhance("description")->tap();
  body = awaitRequest(4);
  awaitEnhance();
  EXPECT_TRUE(QString::fromStdString(body["input"].get<std::string>())
                  .contains(QStringLiteral("USER WANT YOU TO:\nGenerate a product description")));
}

TEST_F(ProductAiViewTest, TheTitleButtonAsksForATitleAndItsReplySetsOnlyTheTitle) {
  open(std::nullopt);
  type("name", QStringLiteral("Caftan"));
  // The advanced settings place the button; here it stands on its own.
  InhanceProductPropertyWithAiIconButton* title = view->titleEnhanceButton();
  ASSERT_TRUE(title);
  // Gives the button a parent inside the window, where noEnhanceBusy() searches. Without it
  // awaitEnhance() would not see this button and could return before the reply.
  title->setParent(view);
  replyWith(R"({"title": "  Silk caftan, embroidered  ", "name": "Ignored", "price": 9})");
  title->tap();
  Json body = awaitRequest(1);
  awaitEnhance();
  EXPECT_FALSE(body.contains("useSearchGrounding"));
  EXPECT_TRUE(QString::fromStdString(body["input"].get<std::string>())
                  .endsWith(QStringLiteral("USER WANT YOU TO:\nGenerate a product title based on the product data and "
                                           "attachments. Keep it short and appealing. Do not change any other field.")))
      << "no title yet: the generate instruction";
  // The spaces around the title in the reply are trimmed before it is stored.
  EXPECT_EQ(editor->state().values.title, QStringLiteral("Silk caftan, embroidered"));
  EXPECT_EQ(editor->state().values.name, QStringLiteral("Caftan")) << "the title handler reads only the title";
  EXPECT_EQ(common_views_test::shownSnackText(), aiViewTexts().aiEditsApplied());

  replyWith(R"({"title": "   "})");
  // The first reply has filled the title, so this tap sends the improve instruction. Its blank
  // reply then clears the title, whereas a blank name in a reply would leave the name as it was.
  title->tap();
  body = awaitRequest(2);
  awaitEnhance();
  EXPECT_TRUE(QString::fromStdString(body["input"].get<std::string>())
                  .contains(QStringLiteral("USER WANT YOU TO:\nImprove and enhance the product title only.")));
  EXPECT_EQ(editor->state().values.title, std::nullopt) << "a title of spaces clears it";
  delete title;
}

TEST_F(ProductAiViewTest, ABusyButtonTakesNoSecondRequestWhileOthersStayUsable) {
  open(QStringLiteral("prd_001"));
  // The delay holds the first request open, so that the second tap and the long press below really
  // meet a busy button.
  server().overrideRoute("POST", kAiAction, fake_platform::Override::delayed(std::chrono::milliseconds(400), 1));
  InhanceProductPropertyWithAiIconButton* description = enhance("description");
  description->tap();
  // Checked without any wait: the button must be busy as soon as tap() returns, or a quick second
  // tap could send another request.
  ASSERT_TRUE(description->isBusy());
  description->tap();
  description->longPress();
  test_support::drainEvents();
  // A long press on an idle button opens the prompt editor, so a missing dialog shows that the
  // busy button ignored it.
  EXPECT_EQ(window.findChild<EnhancePromptEditDialog*>(), nullptr);
  EXPECT_FALSE(enhance("name")->isBusy());
  awaitEnhance();
  // Counted after the reply, when a second request would have reached the log as well.
  EXPECT_EQ(server().requests("POST", kAiAction).size(), 1);
}

TEST_F(ProductAiViewTest, ThePromptEditorSendsItsInstructionItsPicturesAndItsSwitch) {
  open(QStringLiteral("prd_001"));
  const QStringList media = editor->state().values.media;
  // The two removals further down depend on this number.
  ASSERT_EQ(media.size(), 2);
  enhance("name")->longPress();
  auto* dialog = window.findChild<EnhancePromptEditDialog*>();
  ASSERT_TRUE(dialog);
  // The product already has a name, so the editor starts with the improve instruction and not the
  // generate one.
  EXPECT_TRUE(dialog->editor()->toPlainText().startsWith(QStringLiteral("Improve and enhance the product name")));
  EXPECT_EQ(dialog->attachments().size(), 2) << "the product's pictures";
  EXPECT_FALSE(dialog->searchSwitch()->isChecked());
  dialog->strip()->remove(0);
  // The same index again: after the first removal the second picture has moved to position 0.
  dialog->strip()->remove(0);
  EXPECT_TRUE(dialog->attachments().isEmpty());
  pressOnScreen(dialog->searchSwitch());
  dialog->editor()->setPlainText(QStringLiteral("  Shorter, please  "));
  replyWith(R"({"name": "Caftan"})");
  dialog->onGenerate();
  const Json body = awaitRequest(1);
  awaitEnhance();
  EXPECT_EQ(body["useSearchGrounding"], true);
  // Emptying the list in the editor is therefore no way to send a request without pictures.
  EXPECT_EQ(body["attachments"].size(), 2u) << "an emptied list still sends the product's pictures";
  EXPECT_TRUE(QString::fromStdString(body["input"].get<std::string>()).endsWith(QStringLiteral("\nShorter, please")));

  // An instruction of spaces closes the editor and sends nothing.
  enhance("name")->longPress();
  test_support::drainEvents();
  auto* again = window.findChild<EnhancePromptEditDialog*>();
  ASSERT_TRUE(again);
  again->editor()->setPlainText(QStringLiteral("   "));
  again->onGenerate();
  test_support::drainEvents();
  // The count is still the one request from the first part of the test.
  EXPECT_EQ(server().requests("POST", kAiAction).size(), 1);
  EXPECT_FALSE(enhance("name")->isBusy());
}

TEST_F(ProductAiViewTest, ThePropertyEditDialogClosesAtOnceAndTheNameButtonWaitsForTheReply) {
  open(QStringLiteral("prd_001"));
  auto* assistant = find<EditProductPropertyWithAiIconButton>("productAiPropertyButton");
  ASSERT_TRUE(assistant);
  assistant->press();
  auto* dialog = window.findChild<ProductAiAssistantDialog*>();
  ASSERT_TRUE(dialog);
  // The double's own answer, late enough to see the button wait for it.
  server().overrideRoute("POST", kAiAction, fake_platform::Override::delayed(std::chrono::milliseconds(300), 1));
  // Generate closes this dialog, possibly deleting it, so the check below goes through a guarded
  // pointer.
  QPointer<ProductAiAssistantDialog> watched(dialog);
  dialog->box()->editor()->setPlainText(QStringLiteral("A royal name"));
  dialog->box()->generate();
  // This differs from the dialog opened by showAiAssistantDialog(), which stays until a reply has
  // been applied.
  EXPECT_TRUE(watched.isNull() || watched->isClosed()) << "Generate closes the dialog at once";
  // Waits for busy first and for idle second. A single wait for idle could succeed before the
  // button had turned busy at all.
  ASSERT_TRUE(waitUntil([&] { return assistant->isBusy(); }));
  ASSERT_TRUE(waitUntil([&] { return !assistant->isBusy(); }));
  settle();
  EXPECT_EQ(server().requests("POST", kAiAction).size(), 1);
}

TEST_F(ProductAiViewTest, TheAssistantsPromptHintFollowsALanguageSwitch) {
  open(QStringLiteral("prd_001"));
  auto* assistant = find<EditProductPropertyWithAiIconButton>("productAiPropertyButton");
  ASSERT_TRUE(assistant);
  assistant->press();
  auto* dialog = window.findChild<ProductAiAssistantDialog*>();
  ASSERT_TRUE(dialog);
  // The field is looked up once and kept through the language switches. The hint must change in
  // the open dialog, not just in one opened afterwards.
  auto* field = dialog->findChild<ComposerField*>();
  ASSERT_TRUE(field);
  const AppLocale before = LocaleSettings::instance().currentLocale();
  // Three languages in a row guarantee real switches, whichever of them was set when the test
  // began.
  for (const AppLocale locale : {AppLocale::en, AppLocale::fr, AppLocale::ar}) {
    test_support::runTask(LocaleSettings::instance().setLocale(locale));
    applyLocaleToApplication(locale);
    test_support::drainEvents();
    // Adds the language code to a failure message, since the check in the loop is the same for all
    // three.
    SCOPED_TRACE(languageCode(locale).toStdString());
    EXPECT_EQ(field->options().hintText,
              LocaleSettings::instance().currentTranslations().merchantStoreProductsCreateView().aiAssistant().exampleAddColorsBlack());
  }
  test_support::runTask(LocaleSettings::instance().setLocale(before));
  applyLocaleToApplication(before);
  test_support::drainEvents();
}

TEST_F(ProductAiViewTest, TheBodyGenerationSendsTheProductAsItStandsWithTheRequest) {
  BodyAiPromptBuilder builder;
  // Starts with a text that the editor would not pass. If the dialog hook were never called, the
  // value would stay "unset" and the check for an absent text would fail.
  std::optional<QString> shownCode = QStringLiteral("unset");
  ProductEditorSession s = session();
  // Takes the place of the body dialog: it notes the initial text, keeps the prompt builder for
  // later and applies a finished body at once. It writes to local variables by reference, so it
  // must not be called after the test body has ended.
  s.bodyAiDialog = [&](QWidget*, QString, std::optional<QString> code, std::function<void(QString)> apply,
                       BodyAiPromptBuilder build) {
    shownCode = code;
    builder = std::move(build);
    apply(QStringLiteral("# Caftan\n\nSilk"));
  };
  open(std::nullopt, std::move(s));
  type("name", QStringLiteral("Caftan"));
  auto* ai = find<QPushButton>("productBodyCreateAi");
  ASSERT_TRUE(ai);
  pressOnScreen(ai);
  settle();
  EXPECT_EQ(shownCode, std::nullopt) << "an empty body opens the dialog without initial text";
  // Calling an empty std::function would throw, so the test stops here if the hook did not hand
  // over a builder.
  ASSERT_TRUE(builder);
  EXPECT_EQ(editor->state().values.body, QStringLiteral("# Caftan\n\nSilk"));
  const QString prompt = builder(QStringLiteral("Write it"));
  EXPECT_TRUE(prompt.startsWith(QStringLiteral("> this is the current product json info")));
  // The product is new, so its record includes the id. For an existing product the record would
  // begin with the name.
  EXPECT_TRUE(prompt.contains(QStringLiteral("{id: ") + editor->state().id + QStringLiteral(", name: Caftan,")));
  EXPECT_TRUE(prompt.endsWith(QStringLiteral("USER INPUT:\nWrite it\n")));
}

TEST_F(ProductAiViewTest, TheModifiersHeadersGetEnhanceButtonsThatOpenThePromptEditorOnTap) {
  open(QStringLiteral("prd_001"));
  view->showModifiersPanel();
  settle();
  auto* panel = window.findChild<ModifiersPanel*>();
  ASSERT_TRUE(panel);
  auto* button = panel->variantsHeader()->findChild<InhanceProductPropertyWithAiIconButton*>();
  ASSERT_TRUE(button);
  // Three buttons in the whole panel, of which the test uses the one in the header of the
  // variants.
  EXPECT_EQ(panel->findChildren<InhanceProductPropertyWithAiIconButton*>().size(), 3);
  // A plain tap is enough here. The buttons at the form fields send their request on a tap and
  // open this editor on a long press.
  button->tap();
  auto* dialog = window.findChild<EnhancePromptEditDialog*>();
  ASSERT_TRUE(dialog);
  EXPECT_TRUE(dialog->editor()->toPlainText().startsWith(QStringLiteral("Improve or generate product variants")))
      << "the product has a tree";
}

TEST_F(ProductAiViewTest, TheRouteQueryOpensTheAssistantDialogOnce) {
  PageRegistry pages;
  // The page is built through the registry and not through open(), so the fixture's view, editor
  // and categories stay unset in this test.
  registerProductEditorPage(pages, session());
  // The round without the query comes first and proves that the dialog is not simply opened for
  // any product page.
  for (const bool asked : {false, true}) {
    PageRequest request;
    request.page = QStringLiteral("ProductsCreateOrEditView");
    request.arguments.insert(QStringLiteral("productId"), QStringLiteral("prd_001"));
    // The query key has no value: its presence alone asks for the dialog.
    request.match.location = RouteLocation::parse(asked ? QStringLiteral("/stores/sto_atlas01/products/prd_001?showAiAssistantDialog")
                                                        : QStringLiteral("/stores/sto_atlas01/products/prd_001"));
    request.match.pathParameters.insert(QStringLiteral("storeId"), kAiViewStore);
    QWidget* page = pages.buildPage(request);
    ASSERT_TRUE(page);
    page->setParent(&window);
    page->resize(window.size());
    // QWidget::setParent() hides the widget, so it has to be shown again after it was moved into
    // the window.
    page->show();
    test_support::drainEvents();
    EXPECT_EQ(window.findChildren<ProductAiAssistantDialog*>().size(), asked ? 1 : 0);
    delete page;
    // Deletes dialogs that are still in the window once the page is gone. The search runs after
    // the page was deleted, so a dialog that went with it is not deleted twice.
    qDeleteAll(window.findChildren<ProductAiAssistantDialog*>());
  }
}

// Pictures for a person to look at (kept only with QUELVA_SCREENSHOT_DIR).
TEST_F(ProductAiViewTest, ScreenshotsOfTheAssistantDialogAndThePromptEditor) {
  for (const AppLocale locale : {AppLocale::ar, AppLocale::en}) {
    test_support::runTask(LocaleSettings::instance().setLocale(locale));
    applyLocaleToApplication(locale);
    const QString code = locale == AppLocale::ar ? QStringLiteral("ar") : QStringLiteral("en");
    for (const int width : {480, 1400}) {
      // The window gets its width before open(), because open() sizes the view to the window once.
      window.resize(width, 900);
      open(QStringLiteral("prd_001"));
      auto* dialog = view->showAiAssistantDialog();
      ASSERT_TRUE(dialog);
      test_support::drainEvents();
      const QString suffix = code + QStringLiteral("_%1").arg(width);
      test_support::keepScreenshot(window.grab().toImage(), QStringLiteral("product_ai_assistant_") + suffix);
      // The assistant dialog is closed before the prompt editor opens, so that the second picture
      // does not show both.
      dialog->dismiss();
      enhance("price")->longPress();
      test_support::drainEvents();
      auto* editorDialog = window.findChild<EnhancePromptEditDialog*>();
      ASSERT_TRUE(editorDialog);
      EXPECT_TRUE(editorDialog->searchSwitch()->isChecked()) << "the price searches the web by default";
      auto* enhanceWithAi = editorDialog->findChild<ProductAiFilledButton*>(QStringLiteral("enhancePromptGenerate"));
      ASSERT_TRUE(enhanceWithAi);
      // Checked at both widths and in both languages, so the narrow window of 480 with either
      // label is covered.
      EXPECT_GE(enhanceWithAi->width(), enhanceWithAi->sizeHint().width()) << "the label is never cut";
      test_support::keepScreenshot(window.grab().toImage(), QStringLiteral("product_ai_prompt_editor_") + suffix);
      editorDialog->dismiss();
      test_support::drainEvents();
      // Same order as in TearDown(): the view goes before the blocs it refers to. It has to happen
      // in each round, since the next open() replaces those blocs.
      delete view;
      view = nullptr;
      editor.reset();
      categories.reset();
    }
  }
  resetApplicationLocale();
  // The layout direction applies to the whole application, so it is set back for the tests that
  // run afterwards.
  QApplication::setLayoutDirection(Qt::LeftToRight);
}

}  // namespace
}  // namespace ravureda
