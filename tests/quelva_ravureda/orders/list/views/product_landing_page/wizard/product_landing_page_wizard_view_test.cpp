/*
 * Runs the landing page wizard's view in a window against a fake platform server and checks what a
 * merchant would see: step widgets, button labels and states, prices, arrow directions, snack
 * texts, pushes and pops. The fixture builds the repositories on one shared HTTP client, and
 * open() places a new view in a new window and returns once the configuration and an image model
 * have arrived. Tests then add events to the view's bloc or press its buttons, and call settle()
 * before they read widgets, since state changes arrive asynchronously. Tests that depend on
 * entrance progress or generation polling create a TestClock before open() and move it by hand.
 * The locale is shared by the whole process, so tests that switch it while running put the earlier
 * one back.
 */
#include "quelva_ravureda/src/orders/list/views/product_landing_page/wizard/product_landing_page_wizard_view.h"

#include "quelva/actions/actions.h"
#include "quelva/configs/config_repository.h"
#include "quelva/core/http_client.h"
#include "quelva/files/file_service.h"
#include "quelva/image_generations/image_generations_repository.h"
#include "quelva/product_landing_page_templates/product_landing_page_template_repository.h"
#include "quelva/product_landing_pages/product_landing_page_repository.h"
#include "quelva_ravureda/i18n/strings.h"
#include "quelva_ravureda/i18n/strings_product_landing_page.h"
#include "quelva_ravureda/i18n/strings_product_landing_page_wizard.h"
#include "quelva_ravureda/i18n/strings_state.h"
#include "quelva_ravureda/src/orders/list/views/product_landing_page/wizard/product_landing_page_wizard_steps.h"
#include "quelva_ravureda/src/core/ui_scale.h"
#include "quelva_ravureda/src/remote_config/config_provider.h"
#include "quelva_ravureda/src/tools/ai/image_landing_page_gen_state.h"
#include "quelva_ravureda/src/tools/ai/widgets/composer_field.h"
#include "quelva_ravureda/src/tools/ai/widgets/image_generation_output_settings.h"
#include "quelva_ravureda/src/tools/ai/widgets/image_landing_page_generation_options_panel.h"
#include "quelva_ravureda/src/widgets/animation_controller.h"
#include "quelva_ravureda/src/widgets/data_text.h"
#include "quelva_ravureda/src/widgets/landing_page_template_card.h"
#include "quelva_ravureda/src/widgets/layout_kit.h"
#include "quelva_ravureda/src/widgets/side_panel.h"
#include "testing/fake_platform/image_generation_control.h"
#include "tests/quelva_ravureda/widgets/test_common_views.h"
#include "tests/support/async_helpers.h"
#include "tests/support/fake_platform_fixture.h"
#include "tests/support/global_state_guard.h"
#include "tests/support/painted_arrow.h"
#include "tests/support/png_bytes.h"
#include "tests/support/screenshots.h"
#include "tests/support/window_click.h"
#include "timing/test_clock.h"

#include <QLabel>
#include <QLineEdit>
#include <QMimeData>
#include <QPushButton>
#include <QTextCursor>
#include <QToolButton>
#include <QVBoxLayout>
#include <QtTest/QTest>

#include <gtest/gtest.h>

#include <algorithm>

namespace ravureda {
namespace {

using common_views_test::pressOnScreen;

using namespace std::chrono_literals;
using test_support::waitUntil;
namespace wzev = wizard_event;
using Step = ProductLandingPageWizardStepId;

// The values come back in later checks: the name becomes the proposed page name "Caftan brodé
// Landing Page", the id is expected in the created page, and the store id matches the fixture's
// store_.
quelva::Product wizardViewProduct() {
  quelva::Product product;
  product.id = QStringLiteral("prd_001");
  product.name = QStringLiteral("Caftan brodé");
  product.storeId = QStringLiteral("sto_atlas01");
  return product;
}

class LandingPageWizardViewTest : public test_support::FakePlatformTest {
 protected:
  // The base set-up runs first because the client is built from apiBaseUrl(). The bearer header is
  // set once on the client that the repositories share, so their requests carry the same merchant
  // identity.
  void SetUp() override {
    FakePlatformTest::SetUp();
    client_ = std::make_unique<quelva::HttpClient>(QUrl(apiBaseUrl()));
    client_->setHeader("Authorization", sampleMerchantBearer());
    actions_ = std::make_unique<quelva::Actions>(*client_);
    files_ = std::make_unique<quelva::FileService>(*client_);
    generations_ = std::make_unique<quelva::ImageGenerationsRepository>(*client_);
    pages_ = std::make_unique<quelva::ProductLandingPageRepository>(*client_);
    templates_ = std::make_unique<quelva::ProductLandingPageTemplateRepository>(*client_);
    configs_ = std::make_unique<quelva::ConfigRepository>(*client_);
    store_.id = QStringLiteral("sto_atlas01");
    store_.name = QStringLiteral("Atlas Mode");
  }
  // Frees things in reverse order of use. The window goes first because its wizard holds raw
  // pointers to the repositories, and the client goes last because they were built on a reference
  // to it.
  void TearDown() override {
    screen_.reset();
    configs_.reset();
    templates_.reset();
    pages_.reset();
    generations_.reset();
    files_.reset();
    actions_.reset();
    client_.reset();
    FakePlatformTest::TearDown();
  }
  // The wizard filling a window of `size` under the loaded configuration;
  // `routed` gives it the router's pop and push.
  ProductLandingPageWizardView* open(QSize size, AppLocale locale, ProductLandingPageWizardView::Embedding embedding,
                                     bool routed = true) {
    // Drops the previous window before the next is built, so two wizards are not alive together
    // when a test opens several in a loop. Treat a view returned by an earlier call as gone from
    // here on.
    screen_.reset();
    screen_ = std::make_unique<common_views_test::CommonViewsWindow>(locale, size);
    auto* column = new QVBoxLayout(&screen_->window);
    column->setContentsMargins(0, 0, 0, 0);
    ProductLandingPageWizardViewServices services;
    services.wizard.actions = actions_.get();
    services.wizard.files = files_.get();
    services.wizard.generations = generations_.get();
    services.wizard.pages = pages_.get();
    services.wizard.templates = templates_.get();
    // The store is handed over as a callback that copies store_ when it is called, so the wizard
    // gets the fixture's value at that moment and not one taken at opening.
    services.wizard.currentStore = [this]() -> std::optional<quelva::Store> { return store_; };
    // Without routing both callbacks stay empty. pops_ and pushed_ belong to the fixture and are
    // not reset here, so they add up over several open() calls in one test.
    if (routed) {
      services.pop = [this] { ++pops_; };
      services.push = [this](const QString& location, const QVariant& extra) { pushed_.append({location, extra}); };
    }
    auto* view = new ProductLandingPageWizardView(std::move(services), std::move(embedding));
    auto* provider = new ConfigProviderWidget(*configs_, view, &screen_->window);
    column->addWidget(provider);
    screen_->window.show();
    // Loading has two stages: the provider gets its configuration, then the bloc has an image
    // model. Returning earlier would let a test send events to a wizard that has no model yet.
    // These are EXPECTs because ASSERT needs a function returning void, so the view is returned
    // even after a timeout.
    EXPECT_TRUE(waitUntil([&] { return provider->provider().config() != nullptr; }));
    EXPECT_TRUE(waitUntil([&] { return view->bloc().state().imageModelId.has_value(); }));
    test_support::drainEvents();
    return view;
  }
  // Waits for the bloc to finish its queued events, then lets pending Qt events reach the widgets.
  // A timeout here returns from settle() alone; the calling test records the failure and goes on.
  void settle(ProductLandingPageWizardView* view) {
    ASSERT_TRUE(waitUntil([&] { return !view->bloc().isBusy(); }));
    test_support::drainEvents();
  }
  static QPushButton* primary(ProductLandingPageWizardView* view) { return view->bottomBar()->primaryButton(); }
  // Reads the label from the bar's shown state and not from QPushButton::text(), because the words
  // are drawn by a separate label inside the button.
  static QString primaryText(ProductLandingPageWizardView* view) { return view->bottomBar()->shown().label; }

  std::unique_ptr<quelva::HttpClient> client_;
  std::unique_ptr<quelva::Actions> actions_;
  std::unique_ptr<quelva::FileService> files_;
  std::unique_ptr<quelva::ImageGenerationsRepository> generations_;
  std::unique_ptr<quelva::ProductLandingPageRepository> pages_;
  std::unique_ptr<quelva::ProductLandingPageTemplateRepository> templates_;
  std::unique_ptr<quelva::ConfigRepository> configs_;
  std::unique_ptr<common_views_test::CommonViewsWindow> screen_;
  // Its id must match the product's store id, and it is also the store part of the location
  // checked after a push.
  quelva::Store store_;
  int pops_ = 0;
  QList<std::pair<QString, QVariant>> pushed_;
};

TEST_F(LandingPageWizardViewTest, TheTypeStepEntersCardByCardInColumnsByTheWindow) {
  // Created before the first open() so that the card entrances run on test time; otherwise the
  // progress values below would depend on the speed of the machine.
  timing::TestClock clock;
  for (const auto& [width, columns] : QList<std::pair<int, int>>{{390, 2}, {1400, 4}}) {
    ProductLandingPageWizardView* view = open(QSize(width, 844), AppLocale::en, {});
    auto* step = qobject_cast<WizardTypeStep*>(view->stepView());
    ASSERT_TRUE(step);
    EXPECT_EQ(step->columns(), columns);
    // At most clamp(W - 24, 280, 900) + 48 wide and centred; below that, the
    // width the step has inside its insets.
    auto* grid = step->findChild<FlexGrid*>();
    ASSERT_TRUE(grid);
    // With a scale of 1 and a step as wide as the window, 390 leaves a room of 342 under a maximum
    // of 366 + 48 = 414, so the room decides. At 1400 the room is 1352 and the maximum 900 + 48 =
    // 948, so the maximum decides. The two widths therefore cover both sides of the min.
    const int room = step->width() - UiScale::instance().px(48);
    EXPECT_EQ(grid->width(), std::min(room, UiScale::instance().px(wizardTypeGridMaxWidth(width)))) << width;
    // One pixel of tolerance, because both the rectangle's centre and the halved width are rounded
    // to whole numbers.
    EXPECT_NEAR(grid->geometry().center().x(), step->width() / 2, 1) << width;
    // Nothing chosen: "Next", disabled; the back button too.
    EXPECT_EQ(primaryText(view), "Next");
    EXPECT_FALSE(primary(view)->isEnabled());
    EXPECT_FALSE(view->bottomBar()->previousButton()->isEnabled());
    // The entrances are staggered: after 200 ms the first card is part of the way in while the
    // last has not begun, hence its exact 0. The 2 s added later are enough for every card to
    // reach exactly 1.
    clock.advance(200ms);
    test_support::drainEvents();
    const QList<WizardTypeCard*> cards = step->cards();
    ASSERT_EQ(cards.size(), 4);
    EXPECT_GT(cards.first()->progress(), 0.0);
    EXPECT_LT(cards.first()->progress(), 1.0);
    EXPECT_EQ(cards.last()->progress(), 0.0);
    clock.advance(2s);
    test_support::drainEvents();
    for (WizardTypeCard* card : cards) EXPECT_EQ(card->progress(), 1.0);
    // Choosing a way marks its card and enables "Next".
    view->bloc().add(wzev::ChooseType{cards.at(1)->type()});
    settle(view);
    EXPECT_TRUE(cards.at(1)->isSelected());
    EXPECT_FALSE(cards.at(0)->isSelected());
    EXPECT_TRUE(primary(view)->isEnabled());
  }
  // The second card's title keeps its Arabic ending in every language.
  ProductLandingPageWizardView* view = open(QSize(1400, 900), AppLocale::fr, {});
  auto* step = qobject_cast<WizardTypeStep*>(view->stepView());
  EXPECT_TRUE(step->cards().at(1)->accessibleName().endsWith(QStringLiteral(" (بالذكاء الاصطناعي)")));
}

TEST_F(LandingPageWizardViewTest, AConfigNameOfSpacesKeepsNextDisabledAndAProductCanBeCleared) {
  // The empty embedding gives no product, so the image way stops at a configuration step after the
  // type. Tests that preset a product go straight from the type to the templates.
  ProductLandingPageWizardView* view = open(QSize(900, 800), AppLocale::en, {});
  view->bloc().add(wzev::ChooseType{ProductLandingPageWizardType::image});
  // The three events are queued without waiting in between and are handled in order. The type has
  // to come before Next, since nothing chosen means no way forward, and one settle() then covers
  // them all.
  view->bloc().add(wzev::Next{});
  view->bloc().add(wzev::SetProduct{wizardViewProduct()});
  settle(view);
  auto* config = qobject_cast<WizardConfigStep*>(view->stepView());
  ASSERT_TRUE(config);
  EXPECT_EQ(config->nameField()->text(), "New Landing Page");
  EXPECT_EQ(config->productTitle()->dataText(), "Caftan brodé");
  EXPECT_TRUE(primary(view)->isEnabled());
  // A press in the field keeps its focus; a press anywhere else drops it.
  screen_->window.activateWindow();
  // QWidget::hasFocus() is true only in the active window, so without this wait the focus checks
  // below could fail whatever the wizard does.
  ASSERT_TRUE(QTest::qWaitForWindowActive(&screen_->window));
  config->nameField()->setFocus();
  ASSERT_TRUE(config->nameField()->hasFocus());
  QTest::mouseClick(config->nameField(), Qt::LeftButton);
  EXPECT_TRUE(config->nameField()->hasFocus());
  // The click is sent to the step itself, near its corner, and not to the name field, so it stands
  // for a press on the empty background.
  QTest::mouseClick(config, Qt::LeftButton, {}, QPoint(4, 4));
  EXPECT_FALSE(config->nameField()->hasFocus());
  // Selecting all makes the three spaces replace the proposed name. "Eid" is later typed without a
  // new selection, so it follows the spaces, and a name with leading blanks still counts as filled
  // in.
  config->nameField()->selectAll();
  QTest::keyClicks(config->nameField(), QStringLiteral("   "));
  settle(view);
  EXPECT_FALSE(primary(view)->isEnabled());
  QTest::keyClicks(config->nameField(), QStringLiteral("Eid"));
  settle(view);
  EXPECT_TRUE(primary(view)->isEnabled());
  // The step is fetched again from the view, because a state change may have put a new step widget
  // in place of the one held so far.
  config = qobject_cast<WizardConfigStep*>(view->stepView());
  ASSERT_TRUE(config->clearButton());
  pressOnScreen(config->clearButton());
  settle(view);
  config = qobject_cast<WizardConfigStep*>(view->stepView());
  // Without a product there is no clear button at all, so the getter returns null. The name is
  // still valid here, which shows that the missing product alone is enough to disable the primary
  // button.
  EXPECT_FALSE(config->clearButton());
  EXPECT_EQ(config->productTitle()->dataText(), "Tap to select the product for this landing page");
  EXPECT_FALSE(primary(view)->isEnabled());
}

TEST_F(LandingPageWizardViewTest, ARouteOpenedImagePageOpensItsEditorOverTheWizardWhichStaysBusy) {
  timing::TestClock clock;
  // The product is preset but the callback is left empty, so the finished page leaves through
  // push. The embedded test fills the callback and gets the page there instead.
  ProductLandingPageWizardView* view = open(QSize(1400, 900), AppLocale::en, {wizardViewProduct(), {}, {}});
  ProductLandingPageWizardBloc& bloc = view->bloc();
  bloc.add(wzev::ChooseType{ProductLandingPageWizardType::image});
  bloc.add(wzev::Next{});
  settle(view);
  auto* grid = qobject_cast<WizardImageTemplateGrid*>(view->stepView());
  ASSERT_TRUE(grid);
  ASSERT_EQ(grid->cards().size(), 16);
  // The first template is selected without a tap, which is why a second Next can follow at once.
  // On the confirm step this default choice is the one shown under the Arabic label checked below.
  EXPECT_TRUE(grid->cards().first()->options().selected);
  bloc.add(wzev::Next{});
  settle(view);
  auto* confirm = qobject_cast<WizardConfirmStep*>(view->stepView());
  ASSERT_TRUE(confirm);
  EXPECT_EQ(primaryText(view), "Generate");
  EXPECT_TRUE(view->bottomBar()->shownPrice().has_value());
  EXPECT_EQ(confirm->templateButton()->text(), QStringLiteral("تلقائي"));
  clock.advance(1s);
  test_support::keepScreenshot(screen_->window.grab().toImage(), QStringLiteral("landing_wizard_confirm_en"));

  // The options panel changes the price while it is open.
  const double before = *view->bottomBar()->shownPrice();
  // The settings are changed through the bloc while the panel is open, and the bar behind it has
  // to follow. Size and resolution change together, so the check asks only that the price differs,
  // not in which direction. The 4K choice is seen again in the request sent by Generate.
  PanelRoute* options = view->showGenerationOptionsPanel();
  auto* panel = options->findChild<ImageLandingPageGenerationOptionsPanel*>();
  ASSERT_TRUE(panel);
  EXPECT_EQ(panel->options().outputSize, ImageOutputSize::k2);
  bloc.add(wzev::SetImageSize{ImageOutputSize::k4});
  bloc.add(wzev::SetMediaResolution{ImageResolution::low});
  settle(view);
  EXPECT_NE(*view->bottomBar()->shownPrice(), before);
  // Each panel is closed before the next action, so that the later press on the primary button
  // does not land on an open panel.
  options->dismiss();

  // The template panel: another design, and it closes.
  PanelRoute* templates = view->showTemplatePanel();
  QList<LandingPageTemplateCard*> cards = templates->findChildren<LandingPageTemplateCard*>();
  ASSERT_EQ(cards.size(), 16);
  // Calls the card's tap handler directly. Index 2 is the third card, and the confirm step opened
  // earlier must show that template's name without being built again.
  cards.at(2)->options().onTap();
  settle(view);
  EXPECT_EQ(bloc.state().selectedImageTemplateIndex, 2);
  EXPECT_EQ(confirm->templateButton()->text(), "Ramadan Light (Spirituality & Day)");

  pressOnScreen(primary(view));
  // Waits until the generation exists and its record has been read exactly once, with no read
  // under way. The first poll has then seen an unfinished generation, so the checks for the
  // waiting state cannot meet a finished one.
  ASSERT_TRUE(waitUntil([&] { return bloc.state().imageGenerationId.has_value(); }));
  const QString record = QStringLiteral("/v1/image_generations/") + *bloc.state().imageGenerationId;
  ASSERT_TRUE(waitUntil([&] { return server().requests("GET", record).size() == 1 && !bloc.isReadingImage(); }));
  settle(view);
  EXPECT_EQ(bloc.state().currentStepId(), Step::generate);
  EXPECT_EQ(primaryText(view), "Done");
  EXPECT_FALSE(primary(view)->isEnabled());
  EXPECT_FALSE(view->bottomBar()->previousButton()->isEnabled());
  EXPECT_EQ(qobject_cast<WizardGenerationStep*>(view->stepView())->shown(), WizardGenerationStep::Shown::generating);
  EXPECT_EQ(server().lastRequest("POST", QStringLiteral("/v1/actions/generateImageLandingPage"))->json["imageSize"], "4K");

  // The next poll finds the picture (the double has no such file: the
  // frame shows its error icon).
  fake_platform::setImageGenerationOutcome(server(), *bloc.state().imageGenerationId,
                                           {QStringLiteral("completed"), hostUrl() + QStringLiteral("/storage/ai/lp.png"), {}, {}});
  clock.advance(20s);
  ASSERT_TRUE(waitUntil([&] { return bloc.state().generationState == WizardGenerationState::completed; }));
  settle(view);
  EXPECT_EQ(qobject_cast<WizardGenerationStep*>(view->stepView())->shown(), WizardGenerationStep::Shown::image);
  clock.advance(1s);
  test_support::keepScreenshot(screen_->window.grab().toImage(), QStringLiteral("landing_wizard_result_en"));
  ASSERT_TRUE(primary(view)->isEnabled());
  pressOnScreen(primary(view));
  ASSERT_TRUE(waitUntil([&] { return pushed_.size() == 1; }));
  // Above the wizard: nothing popped; the page travels with the route.
  EXPECT_EQ(pops_, 0);
  // The route's extra data carries the whole page as a QVariant. Its id is made by the server, so
  // the expected location is put together from the page itself and the fixture's store id.
  const auto page = pushed_.first().second.value<quelva::ProductLandingPage>();
  EXPECT_EQ(pushed_.first().first, QStringLiteral("/stores/sto_atlas01/productLandingPages/") + page.id);
  EXPECT_EQ(page.name, "Caftan brodé Landing Page");
  // settle() returns once the bloc is idle, so the disabled buttons below are not just the passing
  // effect of an event still being handled: the wizard stays locked after handing over to the
  // editor.
  settle(view);
  EXPECT_FALSE(primary(view)->isEnabled());
  EXPECT_FALSE(view->bottomBar()->previousButton()->isEnabled());
  // Only the top-left button leaves.
  pressOnScreen(view->closeButton());
  EXPECT_EQ(pops_, 1);
}

// The bottom bar gives both buttons the room their labels need, on every
// step of the image flow on a telephone, in each language: the label and
// price of "Generate", "Précédent", the waiting "Done" and "Open editor".
TEST_F(LandingPageWizardViewTest, TheBottomBarShowsEachLabelWholeOnANarrowWindow) {
  timing::TestClock clock;
  // Checks that the bar lies inside the view and that the previous button and the primary label
  // are at least as wide as their size hints, below which text would be cut. An ASSERT inside the
  // lambda leaves the lambda only, so the remaining steps are still run.
  const auto expectWhole = [](ProductLandingPageWizardView* view, const char* where) {
    WizardBottomBar* bar = view->bottomBar();
    EXPECT_TRUE(view->rect().contains(bar->geometry())) << where;
    QPushButton* previous = bar->previousButton();
    EXPECT_GE(previous->width(), previous->sizeHint().width()) << where << " " << previous->text().toStdString();
    auto* label = bar->primaryButton()->findChild<QWidget*>(QStringLiteral("wizardPrimaryLabel"));
    ASSERT_TRUE(label) << where;
    EXPECT_GE(label->width(), label->sizeHint().width()) << where << " " << bar->shown().label.toStdString();
    // The label's origin is mapped into the button's coordinates, as its own geometry is relative
    // to its direct parent. A label that is wide enough but pushed past the button's edge is
    // caught by this check.
    const QRect inButton(label->mapTo(bar->primaryButton(), QPoint()), label->size());
    EXPECT_TRUE(bar->primaryButton()->rect().contains(inButton)) << where;
  };
  // Each language goes through the whole flow in a newly opened wizard, because label lengths
  // differ. The locale's number names both the trace and the screenshots.
  for (const AppLocale locale : {AppLocale::ar, AppLocale::en, AppLocale::fr}) {
    SCOPED_TRACE(int(locale));
    ProductLandingPageWizardView* view = open(QSize(420, 860), locale, {wizardViewProduct(), {}, {}});
    ProductLandingPageWizardBloc& bloc = view->bloc();
    expectWhole(view, "type");
    bloc.add(wzev::ChooseType{ProductLandingPageWizardType::image});
    settle(view);
    expectWhole(view, "type chosen");
    bloc.add(wzev::Next{});
    settle(view);
    expectWhole(view, "template");
    bloc.add(wzev::Next{});
    settle(view);
    ASSERT_TRUE(view->bottomBar()->shownPrice().has_value());
    expectWhole(view, "confirm");
    test_support::keepScreenshot(screen_->window.grab().toImage(),
                                 QStringLiteral("landing_wizard_bar_confirm_%1").arg(int(locale)));
    test_support::clickThroughWindow(view->bottomBar()->primaryButton());
    ASSERT_TRUE(waitUntil([&] { return bloc.state().imageGenerationId.has_value(); }));
    // Unlike the route test, this one does not wait for the first read of the record. Whether the
    // first or a later poll finds the completed generation makes no difference to the width
    // checks.
    settle(view);
    expectWhole(view, "generating");
    fake_platform::setImageGenerationOutcome(server(), *bloc.state().imageGenerationId,
                                             {QStringLiteral("completed"), hostUrl() + QStringLiteral("/storage/ai/lp.png"), {}, {}});
    clock.advance(20s);
    ASSERT_TRUE(waitUntil([&] { return bloc.state().generationState == WizardGenerationState::completed; }));
    settle(view);
    expectWhole(view, "completed");
    test_support::keepScreenshot(screen_->window.grab().toImage(),
                                 QStringLiteral("landing_wizard_bar_completed_%1").arg(int(locale)));
  }
}

// Previous points towards the start and the primary button's arrow towards
// the end: left and right in English and French, right and left in Arabic;
// the top bar's way back as Previous. On the painted pixels, in a wizard
// opened in either direction and then turned by a language switch while it
// shows (the arrows follow the direction of the moment, not that of the
// build).
TEST_F(LandingPageWizardViewTest, PreviousPointsToTheStartAndNextToTheEndInEitherDirection) {
  const AppLocale before = LocaleSettings::instance().currentLocale();
  // Storing the locale is not enough for widgets already on screen: it must also be applied to the
  // application, and the resulting change events delivered, before anything is read. The failure
  // text test at the end has no widgets and uses setLocale() alone.
  const auto switchTo = [](AppLocale locale) {
    test_support::runTask(LocaleSettings::instance().setLocale(locale));
    applyLocaleToApplication(locale);
    test_support::drainEvents();
  };
  const auto code = [](AppLocale locale) {
    return locale == AppLocale::ar ? QStringLiteral("ar") : locale == AppLocale::fr ? QStringLiteral("fr")
                                                                                     : QStringLiteral("en");
  };
  for (const int width : {420, 1400}) {
    for (const AppLocale opened : {AppLocale::en, AppLocale::ar}) {
      ProductLandingPageWizardView* view = open(QSize(width, 860), opened, {wizardViewProduct(), {}, {}});
      view->bloc().add(wzev::ChooseType{ProductLandingPageWizardType::image});
      settle(view);
      view->bloc().add(wzev::Next{});
      settle(view);
      // The first entry is the language the wizard was opened in, so it is checked before any
      // switch. Opened in English, the direction goes left-to-right, right-to-left, left-to-right;
      // opened in Arabic, it goes the opposite way. Each wizard is thus turned and turned back.
      const QList<AppLocale> shown = opened == AppLocale::en ? QList<AppLocale>{AppLocale::en, AppLocale::ar, AppLocale::fr}
                                                             : QList<AppLocale>{AppLocale::ar, AppLocale::fr, AppLocale::ar};
      for (const AppLocale locale : shown) {
        if (locale != LocaleSettings::instance().currentLocale()) switchTo(locale);
        settle(view);
        SCOPED_TRACE((QStringLiteral("%1 opened in %2, now %3").arg(width).arg(code(opened), code(locale))).toStdString());
        const bool rtl = locale == AppLocale::ar;
        ASSERT_EQ(view->layoutDirection(), rtl ? Qt::RightToLeft : Qt::LeftToRight);
        QPushButton* previous = view->bottomBar()->previousButton();
        // The type step keeps Previous disabled, which is why the wizard was moved on one step
        // before this loop.
        ASSERT_TRUE(previous->isEnabled());
        // In Arabic rtl is true, so Previous and the close arrow must point right and the primary
        // arrow left. In English and French each of the three is reversed.
        EXPECT_EQ(test_support::pointsRight(test_support::paintedStartArrow(previous)), rtl);
        // The primary button holds several labels, and the arrow is told from the text by having a
        // pixmap. The search is repeated after each switch so that the current picture is
        // examined.
        QLabel* arrow = nullptr;
        for (auto* label : primary(view)->findChildren<QLabel*>())
          if (!label->pixmap().isNull()) arrow = label;
        ASSERT_TRUE(arrow);
        EXPECT_EQ(test_support::pointsRight(arrow->pixmap().toImage()), !rtl);
        auto* close = view->findChild<QToolButton*>(QStringLiteral("wizardClose"));
        ASSERT_TRUE(close);
        EXPECT_EQ(test_support::pointsRight(close->icon().pixmap(close->iconSize()).toImage()), rtl);
        test_support::keepScreenshot(screen_->window.grab().toImage(),
                                     QStringLiteral("hands151-landing-wizard-%1-%2-opened-in-%3")
                                         .arg(code(locale))
                                         .arg(width)
                                         .arg(code(opened)));
      }
    }
  }
  // The loops can end in a language other than the starting one, and later tests in the process
  // would inherit it.
  switchTo(before);
}

TEST_F(LandingPageWizardViewTest, EmbeddedCreationOnlyHandsThePageOverAndAFailureIsTold) {
  QList<quelva::ProductLandingPage> handed;
  ProductLandingPageWizardView::Embedding embedding{wizardViewProduct(),
                                                    [&](const quelva::ProductLandingPage& page) { handed.append(page); },
                                                    {}};
  // The window has the usual pop and push callbacks as well, so the final checks that neither was
  // called show that an embedded wizard leaves navigation to its host.
  ProductLandingPageWizardView* view = open(QSize(390, 844), AppLocale::en, embedding);
  // A preset product and no way chosen: "Create" at once, with the pre-filled name.
  EXPECT_EQ(primaryText(view), "Create");
  ASSERT_TRUE(primary(view)->isEnabled());
  // The last argument limits the failure to one request: the first press gets the 500 and the
  // second reaches the server's normal answer.
  server().overrideRoute("POST", QStringLiteral("/v1/product_landing_pages"),
                         fake_platform::Override::reply(500, fake_platform::Json{{"message", "Storage is down"}}, 1));
  pressOnScreen(primary(view));
  ASSERT_TRUE(waitUntil([&] { return common_views_test::shownSnackText().startsWith("Failed to create: "); }));
  settle(view);
  // After a failure the button is enabled again, so the merchant can retry with the same name and
  // product, and no page has been handed over.
  EXPECT_TRUE(primary(view)->isEnabled());
  EXPECT_TRUE(handed.isEmpty());

  // Removes the failure message first, so that the success text checked below is not hidden behind
  // the earlier snack.
  SnackBarQueue::instance().clear();
  pressOnScreen(primary(view));
  ASSERT_TRUE(waitUntil([&] { return handed.size() == 1; }));
  EXPECT_EQ(handed.first().name, "Caftan brodé Landing Page");
  EXPECT_EQ(handed.first().productId, "prd_001");
  EXPECT_EQ(common_views_test::shownSnackText(), "Landing page created successfully");
  EXPECT_EQ(pops_, 0);
  EXPECT_TRUE(pushed_.isEmpty());
  // Still busy: the page was handed over.
  EXPECT_FALSE(primary(view)->isEnabled());
}

TEST_F(LandingPageWizardViewTest, PastesUploadPicturesOrInsertTextAndAFailedUploadIsTold) {
  ProductLandingPageWizardView* view = open(QSize(1400, 900), AppLocale::en, {wizardViewProduct(), {}, {}});
  ProductLandingPageWizardBloc& bloc = view->bloc();
  // The first Next leads to the templates and the second to the confirm step. No template has to
  // be picked, because the first one is already selected.
  bloc.add(wzev::ChooseType{ProductLandingPageWizardType::image});
  bloc.add(wzev::Next{});
  bloc.add(wzev::Next{});
  settle(view);
  auto* confirm = qobject_cast<WizardConfirmStep*>(view->stepView());
  ASSERT_TRUE(confirm);
  ComposerTextEdit* editor = confirm->composer()->field()->editor();
  editor->setPlainText(QStringLiteral("Caftan red"));
  QTextCursor cursor = editor->textCursor();
  // "Caftan " takes positions 0 to 6, so 7 to 10 selects "red" and the paste must replace just
  // that word. textCursor() returns a copy, so the selection has no effect until setTextCursor()
  // gives it back.
  cursor.setPosition(7);
  cursor.setPosition(10, QTextCursor::KeepAnchor);
  editor->setTextCursor(cursor);
  QMimeData text;
  text.setText(QStringLiteral("blue"));
  // The paste is run to its end as a task, and the mime data is a local that outlives it. settle()
  // then lets the edited text travel from the editor to the bloc's prompt.
  test_support::runTask(view->handlePaste(&text));
  EXPECT_EQ(editor->toPlainText(), "Caftan blue");
  settle(view);
  EXPECT_EQ(bloc.state().prompt, "Caftan blue");

  // A picture and text: the picture wins.
  QMimeData both;
  both.setData(QStringLiteral("image/png"), test_support::pngBytes(Qt::red));
  both.setText(QStringLiteral("ignored"));
  test_support::runTask(view->handlePaste(&both));
  settle(view);
  EXPECT_EQ(editor->toPlainText(), "Caftan blue");
  ASSERT_EQ(confirm->strip()->attachments().size(), 1);
  // While a picture uploads it can stand in the strip under a pending reference. Once settled, the
  // attachment must hold the uploaded file's own address.
  EXPECT_FALSE(isPendingReferenceUrl(confirm->strip()->attachments().at(0).value()));

  // No count is given here, unlike in the creation test. The strip must stay at one attachment:
  // the picture uploaded earlier is kept, and the failed one leaves no entry behind.
  server().overrideRoute("POST", QStringLiteral("/v1/services/files"),
                         fake_platform::Override::reply(500, fake_platform::Json{{"message", "Disk full"}}));
  QMimeData picture;
  picture.setData(QStringLiteral("image/png"), test_support::pngBytes(Qt::red));
  test_support::runTask(view->handlePaste(&picture));
  settle(view);
  EXPECT_EQ(confirm->strip()->attachments().size(), 1);
  EXPECT_FALSE(common_views_test::shownSnackText().isEmpty());
}


// A switch while a step shows words the step again: the name the wizard
// proposed is proposed in the new words, a name the merchant typed stays.
TEST_F(LandingPageWizardViewTest, ALanguageSwitchRewordsTheShownStepAndKeepsATypedName) {
  const AppLocale before = LocaleSettings::instance().currentLocale();
  const auto switchTo = [](AppLocale locale) {
    test_support::runTask(LocaleSettings::instance().setLocale(locale));
    applyLocaleToApplication(locale);
    test_support::drainEvents();
  };
  // Both lambdas read the translations when called, not when defined, so the same call yields the
  // new words after a switch.
  const auto proposed = [] {
    return LocaleSettings::instance().currentTranslations().productLandingPage().stepper().newLandingPage();
  };
  const auto nextText = [] {
    return LocaleSettings::instance().currentTranslations().productLandingPageWizard().step1().next();
  };
  ProductLandingPageWizardView* view = open(QSize(900, 800), AppLocale::en, {});
  view->bloc().add(wzev::ChooseType{ProductLandingPageWizardType::image});
  view->bloc().add(wzev::Next{});
  settle(view);
  ASSERT_EQ(qobject_cast<WizardConfigStep*>(view->stepView())->nameField()->text(), "New Landing Page");

  switchTo(AppLocale::fr);
  settle(view);
  // The switch shows the step again, so the widget is fetched anew before its field is read.
  auto* config = qobject_cast<WizardConfigStep*>(view->stepView());
  ASSERT_TRUE(config);
  EXPECT_EQ(config->nameField()->text(), proposed());
  // Guards the check above: if French proposed the same words as English, a field that was never
  // reworded would pass too.
  EXPECT_NE(proposed(), QStringLiteral("New Landing Page"));
  EXPECT_EQ(primaryText(view), nextText());
  EXPECT_EQ(view->bottomBar()->findChild<QPushButton*>(QStringLiteral("wizardPrevious"))->text(),
            LocaleSettings::instance().currentTranslations().productLandingPageWizard().previous());

  config->nameField()->selectAll();
  QTest::keyClicks(config->nameField(), QStringLiteral("Eid"));
  // The typed name has to reach the bloc before the language changes, since the step shown again
  // takes its name from there. Field and state are both compared afterwards.
  settle(view);
  switchTo(AppLocale::ar);
  settle(view);
  config = qobject_cast<WizardConfigStep*>(view->stepView());
  ASSERT_TRUE(config);
  EXPECT_EQ(config->nameField()->text(), QStringLiteral("Eid"));
  EXPECT_EQ(view->bloc().state().name, QStringLiteral("Eid"));
  EXPECT_EQ(primaryText(view), nextText());
  switchTo(before);
}

TEST_F(LandingPageWizardViewTest, TheAiSummaryShowsTheHintForABlankNameInEachLanguage) {
  struct Case {
    AppLocale locale;
    QString expected;
  };
  // U+2068 and U+2069 are Unicode's first strong isolate and its closing mark. They keep each
  // inserted value's direction apart from the sentence around it, so "Caftan brodé" does not
  // disturb the order of the Arabic line.
  const QString iso = QStringLiteral("\u2068");
  const QString pdi = QStringLiteral("\u2069");
  for (const Case& c : QList<Case>{
           {AppLocale::en, QStringLiteral("Page: ") + iso + QStringLiteral("e.g. Summer Sale 2024") + pdi +
                               QStringLiteral(" · Product: ") + iso + QStringLiteral("Caftan brodé") + pdi},
           {AppLocale::ar, QStringLiteral("الصفحة: ") + iso + QStringLiteral("مثال: تخفيضات الصيف 2024") + pdi +
                               QStringLiteral(" · المنتج: ") + iso + QStringLiteral("Caftan brodé") + pdi}}) {
    ProductLandingPageWizardView* view = open(QSize(390, 844), c.locale, {wizardViewProduct(), {}, {}});
    // Two spaces count as no name, so the summary falls back to the example text. A blank name
    // does not stop this way: with a preset product, one Next goes from the type straight to the
    // summary, where the image way has the templates in between.
    view->bloc().add(wzev::SetName{QStringLiteral("  ")});
    view->bloc().add(wzev::ChooseType{ProductLandingPageWizardType::ai});
    view->bloc().add(wzev::Next{});
    settle(view);
    auto* confirm = qobject_cast<WizardAiConfirmStep*>(view->stepView());
    ASSERT_TRUE(confirm);
    EXPECT_EQ(confirm->summary()->text(), c.expected);
    EXPECT_EQ(primaryText(view), c.locale == AppLocale::en ? QStringLiteral("Generate") : QStringLiteral("إنشاء"));
    // The step slides in and then stands without its fade.
    ASSERT_TRUE(waitUntil([&] { return confirm->graphicsEffect() == nullptr; }));
    test_support::keepScreenshot(screen_->window.grab().toImage(),
                                 QStringLiteral("landing_wizard_ai_confirm_") +
                                     (c.locale == AppLocale::ar ? QStringLiteral("ar") : QStringLiteral("en")));
  }
}

// A failure without a text of its own: each generate step's words.
TEST(ProductLandingPageWizardFailureText, EachStepSaysItsOwnWordsWithoutAMessage) {
  const test_support::KeptGlobalStates kept;
  const AppLocale before = LocaleSettings::instance().currentLocale();
  test_support::runTask(LocaleSettings::instance().setLocale(AppLocale::en));
  // The first two rows differ only in aiPage, so that flag alone turns "Unknown error" into
  // "Generation failed". The third shows that a state with no failure set still gets a text, and
  // the last that a message from the platform is shown as it is.
  const struct {
    WizardFailure failure;
    const char* message;
    bool aiPage;
    const char* shown;
  } cases[] = {
      {WizardFailure::generationFailed, "", false, "Unknown error"},
      {WizardFailure::generationFailed, "", true, "Generation failed"},
      {WizardFailure::none, "", false, "Unknown error"},
      {WizardFailure::message, "Quota reached", false, "Quota reached"},
  };
  for (const auto& c : cases) {
    ProductLandingPageWizardState state;
    state.failure = c.failure;
    // The reason is filled in for every row, so an empty text under platformMessage stands for a
    // failure that came without words.
    state.reason = FailureReason{FailureKind::platformMessage, 0, QString::fromLatin1(c.message)};
    EXPECT_EQ(wizardFailureText(state, c.aiPage), QString::fromLatin1(c.shown)) << c.shown;
  }
  test_support::runTask(LocaleSettings::instance().setLocale(before));
}

}  // namespace
}  // namespace ravureda
