/*
 * Checks the landing page wizard in two layers. The first tests take plain state values and pure
 * functions and compare flows, button tables, layout numbers and JSON readers with expected
 * values. The later ones run the real bloc over HTTP against a fake platform: a fixture builds the
 * services, a test adds events as the merchant's presses, waits for the state to change, then
 * reads back the requests the server recorded. Time-based polls are driven by test clocks, so the
 * order matters: wait for a request and its answer, and only then advance the clock.
 */
#include "quelva_ravureda/src/orders/list/views/product_landing_page/wizard/product_landing_page_wizard_bloc.h"

#include "quelva/actions/actions.h"
#include "quelva/configs/app_config.h"
#include "quelva/core/http_client.h"
#include "quelva/files/file_service.h"
#include "quelva/image_generations/image_generations_repository.h"
#include "quelva/product_landing_page_templates/product_landing_page_template_repository.h"
#include "quelva/product_landing_pages/landing_page_defaults.h"
#include "quelva/product_landing_pages/product_landing_page_repository.h"
#include "quelva/realtime/image_generation_events.h"
#include "quelva/realtime/platform_request_sender.h"
#include "quelva/realtime/realtime.h"
#include "quelva_ravureda/src/core/resource/product_landing_page_template_resource_controller.h"
#include "quelva_ravureda/src/tools/ai/ai_generation_choices.h"
#include "quelva_ravureda/src/tools/ai/image_landing_page_gen_state.h"
#include "quelva_ravureda/src/tools/ai/landing_page_templates.h"
#include "testing/fake_platform/image_generation_control.h"
#include "testing/fake_platform/landing_page_job_control.h"
#include "tests/support/async_helpers.h"
#include "tests/support/fake_platform_fixture.h"
#include "tests/support/png_bytes.h"
#include "timing/test_clock.h"
#include "transmit_client/transmit.h"
#include "quelva_ravureda/i18n/strings_state.h"
#include "quelva_ravureda/i18n/strings_templates.h"

#include <QSignalSpy>

#include <gtest/gtest.h>

namespace ravureda {
namespace {

using namespace std::chrono_literals;
namespace wzev = wizard_event;
using Step = ProductLandingPageWizardStepId;
using Type = ProductLandingPageWizardType;
using Text = WizardPrimaryAction::Text;
using Effect = WizardPrimaryAction::Effect;
using test_support::waitUntil;

// The product and the fixture's current store both use this id, so request bodies show one store
// throughout.
const QString kWizardStore = QStringLiteral("sto_atlas01");
const QString kStatusPath = QStringLiteral("/v1/actions/getAiLandingPageJobStatus");
const QString kAiStartPath = QStringLiteral("/v1/actions/generateAiLandingPage");
const QString kImageStartPath = QStringLiteral("/v1/actions/generateImageLandingPage");

// The accented name also shows that non-ASCII text reaches the request bodies unchanged.
quelva::Product wizardProduct() {
  quelva::Product product;
  product.id = QStringLiteral("prd_001");
  product.name = QStringLiteral("Caftan brodé");
  product.storeId = kWizardStore;
  return product;
}

// A preset product removes the config step. The empty and custom ways then have one step left, so
// the first step is also the last.
TEST(LandingPageWizardRules, FlowsByWayAndPresetProduct) {
  struct Case {
    Type type;
    bool preset;
    QList<Step> flow;
  };
  const QList<Case> cases = {
      {Type::custom, false, {Step::wizardType, Step::config}},
      {Type::empty, true, {Step::wizardType}},
      {Type::custom, true, {Step::wizardType}},
      {Type::image, false, {Step::wizardType, Step::config, Step::template_, Step::confirm, Step::generate}},
      {Type::image, true, {Step::wizardType, Step::template_, Step::confirm, Step::generate}},
      {Type::template_, true, {Step::wizardType, Step::template_}},
      {Type::ai, true, {Step::wizardType, Step::aiConfirm, Step::aiGenerate}},
  };
  for (const Case& c : cases) EXPECT_EQ(landingPageWizardFlow(c.type, c.preset), c.flow) << int(c.type) << c.preset;
  // The position is read clamped into a flow that shrank.
  ProductLandingPageWizardState state;
  state.wizardType = Type::template_;
  // Index 7 lies past every flow in the table, the longest of which has five steps, so the last
  // step of the template flow is expected and not a read out of range.
  state.currentStepIndex = 7;
  EXPECT_EQ(state.currentStepId(), Step::template_);
}

// Each row changes a state that already has a name and a product, so a row sets just what makes
// its case differ. The button's text, its enabled flag and its effect are compared together.
TEST(LandingPageWizardRules, PrimaryButtonTable) {
  struct Case {
    const char* name;
    std::function<void(ProductLandingPageWizardState&)> setUp;
    WizardPrimaryAction expected;
  };
  // The inner lambda captures by copy because it is called after onStep has returned. The indices
  // follow the flows without a preset product: for image 0 is the type, 1 config, 2 template, 3
  // confirm and 4 generate; for AI 2 is the confirm step and 3 the generation.
  const auto onStep = [](Type type, int index, WizardGenerationState generation = WizardGenerationState::idle) {
    return [=](ProductLandingPageWizardState& s) {
      s.wizardType = type;
      s.currentStepIndex = index;
      s.generationState = generation;
    };
  };
  const QList<Case> cases = {
      {"nothing chosen", [](auto&) {}, {Text::next, false, Effect::next}},
      {"a way chosen", onStep(Type::ai, 0), {Text::next, true, Effect::next}},
      {"preset product, no way",
       [](auto& s) {
         // With a preset product and no way chosen the button already creates a page, unlike the
         // first row, where it is disabled and says next.
         s.hasPresetProduct = true;
         s.selectedProduct = wizardProduct();
       },
       {Text::create, true, Effect::createEmpty}},
      {"preset product, blank name",
       [](auto& s) {
         s.hasPresetProduct = true;
         s.selectedProduct = wizardProduct();
         s.wizardType = Type::empty;
         // A name of spaces counts as blank: the effect stays the same and just the enabled flag
         // drops.
         s.name = QStringLiteral("   ");
       },
       {Text::create, false, Effect::createEmpty}},
      {"config of an empty page", onStep(Type::empty, 1), {Text::create, true, Effect::createEmpty}},
      {"config with a blank name",
       [](auto& s) {
         s.wizardType = Type::image;
         s.currentStepIndex = 1;
         s.name = QStringLiteral("  ");
       },
       {Text::next, false, Effect::next}},
      {"config without a product",
       [](auto& s) {
         s.wizardType = Type::ai;
         s.currentStepIndex = 1;
         // Takes away the product that the loop put there before calling setUp.
         s.selectedProduct.reset();
       },
       {Text::next, false, Effect::next}},
      {"platform template not chosen", onStep(Type::template_, 2), {Text::create, false, Effect::createFromTemplate}},
      {"built-in template", onStep(Type::image, 2), {Text::next, true, Effect::next}},
      {"confirm", onStep(Type::image, 3), {Text::generate, true, Effect::generateImage}},
      {"image running", onStep(Type::image, 4, WizardGenerationState::generating), {Text::done, false, Effect::none}},
      {"image ready", onStep(Type::image, 4, WizardGenerationState::completed), {Text::done, true, Effect::createFromImage}},
      {"image failed", onStep(Type::image, 4, WizardGenerationState::failed), {Text::retry, true, Effect::retryImage}},
      {"AI confirm", onStep(Type::ai, 2), {Text::generate, true, Effect::generateAi}},
      {"AI idle", onStep(Type::ai, 3), {Text::done, false, Effect::none}},
      {"AI done", onStep(Type::ai, 3, WizardGenerationState::completed), {Text::openEditor, true, Effect::openAiPage}},
      {"AI failed", onStep(Type::ai, 3, WizardGenerationState::failed), {Text::retry, true, Effect::retryAi}},
  };
  for (const Case& c : cases) {
    ProductLandingPageWizardState state;
    // The defaults must be set before setUp runs, or they would overwrite the blank names and the
    // missing product of some rows.
    state.name = QStringLiteral("Summer");
    state.selectedProduct = wizardProduct();
    c.setUp(state);
    EXPECT_EQ(wizardPrimaryAction(state), c.expected) << c.name;
  }
  // Back: never on the first step, nor while a generation runs or a page is made.
  ProductLandingPageWizardState state;
  // The index is still 0 here, so going back is refused because of the position alone.
  state.wizardType = Type::image;
  EXPECT_FALSE(state.canGoBack());
  state.currentStepIndex = 4;
  state.generationState = WizardGenerationState::generating;
  EXPECT_FALSE(state.canGoBack());
  // A failed generation lets the merchant go back from the same step that refused while it was
  // running.
  state.generationState = WizardGenerationState::failed;
  EXPECT_TRUE(state.canGoBack());
  // Creation blocks going back by itself, even though the failed state has just allowed it.
  state.isCreating = true;
  EXPECT_FALSE(state.canGoBack());
}

TEST(LandingPageWizardRules, EntranceColumnsAndRecordsRead) {
  // The first card is whole at 0.625, the fourth starts at 0.375 and ends at 1.
  EXPECT_DOUBLE_EQ(wizardTypeCardProgress(0.625, 0), 1.0);
  // Progress is linear within a card's span of 0.625, so 0.5 / 0.625 = 0.8.
  EXPECT_DOUBLE_EQ(wizardTypeCardProgress(0.5, 0), 0.8);
  // 0.3 comes before the fourth card's start at 0.375, so the value is held at 0 and does not go
  // negative.
  EXPECT_DOUBLE_EQ(wizardTypeCardProgress(0.3, 3), 0.0);
  EXPECT_DOUBLE_EQ(wizardTypeCardProgress(1.0, 3), 1.0);
  // 1 - (1 - 0.5)^3 = 1 - 0.125 = 0.875.
  EXPECT_DOUBLE_EQ(wizardEaseOutCubic(0.5), 0.875);
  // Each breakpoint is tested on both sides: the width one below it keeps the old column count and
  // the width equal to it takes the new one.
  for (const auto& [width, columns] : QList<std::pair<double, int>>{
           {499, 2}, {500, 3}, {959, 3}, {960, 4}, {1279, 4}, {1280, 5}, {1919, 5}, {1920, 6}})
    EXPECT_EQ(wizardTemplateGridColumns(width), columns) << width;
  // The type grid: clamp(W - insets - 24, 280, 900) + 48.
  struct TypeGridCase {
    double window;
    double insets;
    double widest;
  };
  // Worked through: 600 with insets of 88 gives 600 - 88 - 24 = 488, plus 48 is 536. At 1400 the
  // middle term is held at 900, giving 948, and 924 reaches that bound exactly. At 200 it is
  // raised to 280, giving 328.
  for (const TypeGridCase& c : {TypeGridCase{1400, 0, 948}, TypeGridCase{924, 0, 948}, TypeGridCase{600, 0, 624},
                                TypeGridCase{600, 88, 536}, TypeGridCase{390, 0, 414}, TypeGridCase{200, 0, 328}})
    EXPECT_DOUBLE_EQ(wizardTypeGridMaxWidth(c.window, c.insets), c.widest) << c.window << " " << c.insets;

  const auto json = [](const char* text) { return quelva::Json::parse(QByteArray(text)); };
  // An empty string counts as absent, so the reader goes on to the second spelling of the key.
  // When both hold text, the camel-case key wins.
  EXPECT_EQ(wizardGeneratedImageUrl(json(R"({"generatedImageUrl": "", "generated_image_url": "b"})")), "b");
  EXPECT_EQ(wizardGeneratedImageUrl(json(R"({"generatedImageUrl": "a", "generated_image_url": "b"})")), "a");
  EXPECT_FALSE(wizardGeneratedImageUrl(json(R"({"status": "completed"})")));
  // The same rule for errors: an empty top-level error gives way to the one inside configs. A
  // configs value that is not an object yields no error instead of throwing.
  EXPECT_EQ(wizardGenerationError(json(R"({"error": "", "configs": {"error": "quota"}})")), "quota");
  EXPECT_FALSE(wizardGenerationError(json(R"({"configs": "x"})")));

  // The sixteen built-in designs, sent whole.
  const QList<LandingPageTemplate>& rows = builtInLandingPageTemplates();
  ASSERT_EQ(rows.size(), 16);
  EXPECT_EQ(rows.first().name, QStringLiteral("تلقائي"));
  EXPECT_EQ(rows.last().name, QStringLiteral("Smart Ecommerce"));
  for (const LandingPageTemplate& row : rows) {
    EXPECT_GE(row.prompt.size(), 1500) << row.name.toStdString();
    EXPECT_LE(row.prompt.size(), 6000) << row.name.toStdString();
    // The list comparison checks the order of the keys as well as their names. The image start
    // test compares this same JSON with the templateData it sent.
    EXPECT_EQ(row.toJson().keys(), (QStringList{"name", "description", "requirements", "prompt", "previewImageUrl"}));
  }
}

// Owns the services that the bloc reaches through raw pointers and callbacks, plus the switches a
// test may flip while the bloc lives: noStore_, store_ and config_.
class LandingPageWizardBlocTest : public test_support::FakePlatformTest {
 protected:
  void SetUp() override {
    FakePlatformTest::SetUp();
    // The client comes first because the services below are constructed from it.
    client_ = std::make_unique<quelva::HttpClient>(QUrl(apiBaseUrl()));
    client_->setHeader("Authorization", sampleMerchantBearer());
    actions_ = std::make_unique<quelva::Actions>(*client_);
    files_ = std::make_unique<quelva::FileService>(*client_);
    generations_ = std::make_unique<quelva::ImageGenerationsRepository>(*client_);
    pages_ = std::make_unique<quelva::ProductLandingPageRepository>(*client_);
    templates_ = std::make_unique<quelva::ProductLandingPageTemplateRepository>(*client_);
    config_ = quelva::AppConfig::fromJson(server().configs());
    store_.id = kWizardStore;
    store_.name = QStringLiteral("Atlas Mode");
  }
  void TearDown() override {
    // The bloc goes first, since it holds raw pointers to the services and callbacks that capture
    // this fixture. The client goes after everything built on it, and the base fixture is torn
    // down last.
    bloc_.reset();
    events_.reset();
    realtime_.reset();
    templates_.reset();
    pages_.reset();
    generations_.reset();
    files_.reset();
    actions_.reset();
    client_.reset();
    FakePlatformTest::TearDown();
  }
  // Gives the tests a live user channel. A test that skips this leaves events_ null, and the bloc
  // then has nothing but its poll to follow a generation.
  void joinRealtime() {
    transmit::TransmitOptions options;
    options.baseUrl = hostUrl();
    options.uidGenerator = [] { return QStringLiteral("u0landingwizardtest00001"); };
    // Streams get a client of their own, apart from the one used for ordinary requests.
    quelva::useHttpClients(options, *client_, streams_);
    options.cleanupPause = 1ms;
    options.connectPause = 1ms;
    options.subscribePollInterval = 5ms;
    realtime_ = std::make_unique<quelva::Realtime>(std::make_unique<transmit::Transmit>(options));
    events_ = realtime_->userImageGenerationEvents(kSampleMerchantId);
    // Waits until the channel is joined, so that an event sent by the server later in the test has
    // a listener.
    ASSERT_TRUE(waitUntil([&] { return events_->isJoined(); }, 10s));
  }
  // The default product is preset, so flows made here have no config step. The default name
  // carries spaces on purpose: the creation test expects it to be sent as "Summer". A second call
  // replaces the bloc, so a signal spy must be made anew for each one.
  void makeBloc(std::optional<quelva::Product> preset = wizardProduct(), QString name = QStringLiteral(" Summer ")) {
    ProductLandingPageWizardServices services;
    services.actions = actions_.get();
    services.files = files_.get();
    services.generations = generations_.get();
    services.pages = pages_.get();
    services.templates = templates_.get();
    // The store is looked up at each call, so setting noStore_ takes effect on a bloc that already
    // exists.
    services.currentStore = [this]() -> std::optional<quelva::Store> {
      if (noStore_) return std::nullopt;
      return store_;
    };
    services.userEvents = [this] { return events_; };
    // Hands out the address of the member, so a test that assigns a new value to config_ changes
    // what the bloc reads.
    services.config = [this]() -> const quelva::AppConfig* { return &config_; };
    bloc_ = std::make_unique<ProductLandingPageWizardBloc>(std::move(services), std::move(preset), std::move(name));
  }
  const ProductLandingPageWizardState& state() const { return bloc_->state(); }
  void add(ProductLandingPageWizardEvent event) { bloc_->add(std::move(event)); }
  // The assertion macro returns from the enclosing function, so this helper has to stay void.
  // Being settled does not mean that polling is over: a status request may still be out.
  void settle() { ASSERT_TRUE(waitUntil([&] { return !bloc_->isBusy(); })); }
  // Chooses `type` and walks to the step before its generation.
  void walkTo(Type type, int steps) {
    // With a preset product one step leads to the AI confirm step or to the platform templates,
    // and two steps lead to the image confirm step. It may be called again from the generate step
    // to begin a new run, as two AI tests do.
    add(wzev::ChooseType{type});
    for (int i = 0; i < steps; ++i) add(wzev::Next{});
    settle();
  }
  // Counts add up over the whole test, so later expectations include the earlier requests.
  int requests(const QByteArray& method, const QString& path) { return int(server().requests(method, path).size()); }
  // Returns the body as text, so a comparison covers key order and absent keys too. It is empty if
  // nothing was posted to the path.
  QByteArray lastBody(const QString& path) {
    const auto request = server().lastRequest("POST", path);
    return request ? QByteArray::fromStdString(request->json.dump()) : QByteArray();
  }

  std::unique_ptr<quelva::HttpClient> client_;
  quelva::HttpClient streams_;
  std::unique_ptr<quelva::Actions> actions_;
  std::unique_ptr<quelva::FileService> files_;
  std::unique_ptr<quelva::ImageGenerationsRepository> generations_;
  std::unique_ptr<quelva::ProductLandingPageRepository> pages_;
  std::unique_ptr<quelva::ProductLandingPageTemplateRepository> templates_;
  std::unique_ptr<quelva::Realtime> realtime_;
  std::shared_ptr<quelva::UserImageGenerationEvents> events_;
  quelva::AppConfig config_;
  quelva::Store store_;
  bool noStore_ = false;
  // Declared last, so that it is destroyed first even without TearDown.
  std::unique_ptr<ProductLandingPageWizardBloc> bloc_;
};

TEST_F(LandingPageWizardBlocTest, TheAiJobStartsWithStoreAndProductFirstAndFinishesAfterThreePolls) {
  timing::TestClock clock;
  // Two polls find the job running and the third finds it done, hence the three status requests
  // expected below.
  fake_platform::setAiLandingPageJobPlan(server(), 2);
  makeBloc(wizardProduct(), QStringLiteral("   "));
  walkTo(Type::ai, 1);
  ASSERT_EQ(state().currentStepId(), Step::aiConfirm);
  // The merchant's own store and product attachments give way to the wizard's.
  add(wzev::SetAttachments{{quelva::StoreAttachment{QStringLiteral("sto_other"), QStringLiteral("Other"), {}},
                            quelva::UrlAttachment{QStringLiteral("https://shop.example"), {}, {}},
                            quelva::ProductAttachment{QStringLiteral("prd_009"), {}, {}}}});
  add(wzev::Primary{});
  // Both halves are needed. The count shows that the request reached the server, the flag that its
  // answer was handled; a clock advanced before that would tick while the poll is out, and such a
  // tick sends nothing.
  ASSERT_TRUE(waitUntil([&] { return requests("GET", kStatusPath) == 1 && !bloc_->isAskingAiJob(); }));
  // The order is fixed: the wizard's store, its product, then what is left of the merchant's list.
  // The foreign store and product are gone and the URL stays.
  EXPECT_EQ(state().currentStepId(), Step::aiGenerate);
  // A blank name and a blank prompt are left out.
  EXPECT_EQ(lastBody(kAiStartPath),
            R"({"storeId":"sto_atlas01","productId":"prd_001","attachments":[)"
            R"({"type":"store","value":"sto_atlas01","label":"Atlas Mode"},)"
            R"({"type":"product","value":"prd_001","label":"Caftan brodé"},)"
            R"({"type":"url","value":"https://shop.example"}]})");
  EXPECT_EQ(state().generationState, WizardGenerationState::generating);
  EXPECT_FALSE(state().canGoBack());
  // One poll interval: each advance of 10 s leads to one more status request.
  clock.advance(10s);
  ASSERT_TRUE(waitUntil([&] { return requests("GET", kStatusPath) == 2 && !bloc_->isAskingAiJob(); }));
  EXPECT_EQ(state().generationState, WizardGenerationState::generating);
  clock.advance(10s);
  ASSERT_TRUE(waitUntil([&] { return state().generationState == WizardGenerationState::completed; }));
  EXPECT_EQ(requests("GET", kStatusPath), 3);
  EXPECT_FALSE(bloc_->isPollingAiJob());
  EXPECT_EQ(state().aiStoreId, kWizardStore);
  ASSERT_TRUE(state().aiLandingPageId);

  // "Open editor" reads the page the job made.
  QSignalSpy ready(bloc_.get(), &ProductLandingPageWizardBloc::aiPageReady);
  add(wzev::Primary{});
  ASSERT_TRUE(waitUntil([&] { return ready.count() == 1; }));
  EXPECT_EQ(ready.at(0).at(0).value<quelva::ProductLandingPage>().id, *state().aiLandingPageId);
  EXPECT_EQ(ready.at(0).at(1).toString(), kWizardStore);
}

TEST_F(LandingPageWizardBlocTest, AnOldJobsLateReplyChangesNothingAndASlowPollIsNotDoubled) {
  // The double's clock first: the clock made last is the program's.
  timing::TestClock serverClock;
  timing::TestClock clock;
  // Two clocks keep the two waits apart: the server's clock holds back the slow answer, the other
  // drives the poll. Advancing the poll's clock by 20 s therefore cannot release that answer.
  server().setClock(serverClock);
  // The first job would be done at its first poll, but that answer is slow.
  fake_platform::setAiLandingPageJobPlan(server(), 0);
  server().overrideRoute("GET", kStatusPath, fake_platform::Override::delayed(30s, 1));
  makeBloc();
  walkTo(Type::ai, 1);
  add(wzev::Primary{});
  // The start has been answered and the bloc is no longer busy, yet the first status request is
  // still open.
  ASSERT_TRUE(waitUntil([&] { return requests("GET", kStatusPath) == 1 && !bloc_->isBusy(); }));
  const std::optional<QString> firstJob = state().aiJobId;
  // Ticks while that request is out send nothing more.
  clock.advance(10s);
  clock.advance(10s);
  // Lets the event loop run for a while, so that an unwanted second request would have the chance
  // to show up in the count.
  test_support::drainEvents(20);
  EXPECT_EQ(requests("GET", kStatusPath), 1);

  // The merchant starts over: a new job, still running.
  fake_platform::setAiLandingPageJobPlan(server(), 100);
  walkTo(Type::ai, 1);
  add(wzev::Primary{});
  ASSERT_TRUE(waitUntil([&] { return requests("GET", kStatusPath) == 2 && state().aiJobId != firstJob; }));
  const std::optional<QString> secondJob = state().aiJobId;
  // The first job's answer arrives at last: "completed", about a job that is gone.
  serverClock.advance(30s);
  test_support::drainEvents(50);
  // Proves that the server really finished the first job. Without this wait the checks below would
  // also pass if the late answer had never been produced.
  ASSERT_TRUE(waitUntil([&] { return !server().collection(QStringLiteral("product_landing_pages")).empty() &&
                                     server().record(QStringLiteral("__ai_landing_page_jobs"), *firstJob)
                                         .contains("landingPageId"); }));
  test_support::drainEvents(50);
  EXPECT_EQ(state().generationState, WizardGenerationState::generating);
  EXPECT_EQ(state().aiJobId, secondJob);
  EXPECT_FALSE(state().aiLandingPageId);
  // The server outlives this function's local clock, so it must be given another one before the
  // clock is destroyed.
  server().setClock(timing::systemClock());
}

TEST_F(LandingPageWizardBlocTest, AiFailuresAndRetryAskForANewJob) {
  makeBloc();
  // Without a current store nothing is sent.
  noStore_ = true;
  walkTo(Type::ai, 1);
  add(wzev::Primary{});
  settle();
  // The missing store ends in the failed state, which is why the next press is a retry and not a
  // first start.
  EXPECT_EQ(state().failure, WizardFailure::selectProduct);
  EXPECT_EQ(requests("POST", kAiStartPath), 0);
  noStore_ = false;

  fake_platform::setAiLandingPageJobPlan(server(), 0, QStringLiteral("The model is busy"));
  add(wzev::Primary{});  // Retry
  ASSERT_TRUE(waitUntil([&] { return state().generationState == WizardGenerationState::failed &&
                                     requests("GET", kStatusPath) == 1; }));
  EXPECT_EQ(state().failure, WizardFailure::message);
  // The job's own error text is what the merchant reads; the failure kind just says that there is
  // such a message.
  EXPECT_EQ(failureText(state().reason, LocaleSettings::instance().currentTranslations()), "The model is busy");
  EXPECT_FALSE(bloc_->isPollingAiJob());
  const std::optional<QString> failedJob = state().aiJobId;

  fake_platform::setAiLandingPageJobPlan(server(), 0);
  add(wzev::Primary{});  // Retry: a new job
  ASSERT_TRUE(waitUntil([&] { return state().generationState == WizardGenerationState::completed; }));
  // Two starts and not three: the attempt without a store sent none.
  EXPECT_EQ(requests("POST", kAiStartPath), 2);
  EXPECT_NE(state().aiJobId, failedJob);
  const auto lastStatus = server().lastRequest("GET", kStatusPath);
  ASSERT_TRUE(lastStatus);
  // The poll must follow the new job; asking about the old id would report the failure again.
  EXPECT_EQ(lastStatus->queryValue(QStringLiteral("jobId")), state().aiJobId);

  // A refused start: the platform's reason.
  server().overrideRoute("POST", kAiStartPath,
                         fake_platform::Override::reply(200, fake_platform::Json{{"success", false}, {"error", "No credit"}}));
  walkTo(Type::ai, 1);
  add(wzev::Primary{});
  ASSERT_TRUE(waitUntil([&] { return state().generationState == WizardGenerationState::failed; }));
  EXPECT_EQ(failureText(state().reason, LocaleSettings::instance().currentTranslations()), "No credit");
}

TEST_F(LandingPageWizardBlocTest, TheImageStartSendsTheWholeDesignAndLeavesUploadsInFlightOut) {
  joinRealtime();
  makeBloc();
  walkTo(Type::image, 2);
  ASSERT_EQ(state().currentStepId(), Step::confirm);
  add(wzev::DefaultModels{});
  add(wzev::SetPrompt{QStringLiteral("  Caftan for Eid ")});
  // The second image still has a placeholder address. It stays in the state but must be left out
  // of both the price and the request.
  add(wzev::SetAttachments{{quelva::ImageAttachment{QStringLiteral("https://cdn.example/ref.png"), {}, {}},
                            quelva::ImageAttachment{createPendingReferenceUrl(1000, 1), {}, {}},
                            quelva::AudioAttachment{QStringLiteral("https://cdn.example/voice.mp3"), {}, {}}}});
  settle();
  // The price counts the finished picture, the audio and the store and product.
  const std::optional<double> price = bloc_->estimatedPriceDzd();
  ASSERT_TRUE(price);
  // The expected price is computed from the same config, so the check is about which inputs are
  // counted and not about a fixed sum.
  EXPECT_DOUBLE_EQ(*price, estimateImageGenerationUserCostDzd(aiCalculatorFor(&config_), 3, QStringLiteral("2K"),
                                                               QStringLiteral("MEDIA_RESOLUTION_HIGH"),
                                                               QStringLiteral("image-standard"), 1));
  add(wzev::Primary{});
  ASSERT_TRUE(waitUntil([&] { return state().imageGenerationId.has_value(); }));
  EXPECT_EQ(state().currentStepId(), Step::generate);
  // Once the generate step is reached there is no estimate to show.
  EXPECT_FALSE(bloc_->estimatedPriceDzd());
  const auto request = server().lastRequest("POST", kImageStartPath);
  ASSERT_TRUE(request);
  const fake_platform::Json& body = request->json;
  EXPECT_EQ(body["text"], "Caftan for Eid");
  EXPECT_EQ(QByteArray::fromStdString(body["attachments"].dump()),
            R"([{"type":"store","value":"sto_atlas01","label":"Atlas Mode"},)"
            R"({"type":"product","value":"prd_001","label":"Caftan brodé"},)"
            R"({"type":"image","value":"https://cdn.example/ref.png"},)"
            R"({"type":"audio","value":"https://cdn.example/voice.mp3"}])");
  // No design was chosen in this test, so the first built-in one is the default.
  EXPECT_EQ(QByteArray::fromStdString(body["templateData"].dump()),
            builtInLandingPageTemplates().at(0).toJson().dump());
  EXPECT_EQ(body["aspectRatio"], "9:32");
  EXPECT_EQ(body["imageSize"], "2K");
  EXPECT_EQ(body["mediaResolution"], "MEDIA_RESOLUTION_HIGH");
  EXPECT_EQ(body["imageModel"], "image-standard");
  EXPECT_EQ(body["textModel"], "text-fast");

  // The user's channel tells the end; the poll stops.
  EXPECT_TRUE(bloc_->isPollingImage());
  fake_platform::finishImageGeneration(server(), *state().imageGenerationId, QStringLiteral("published"),
                                       QStringLiteral("https://cdn.example/lp.png"));
  // The 10 s allowed here are shorter than the 20 s between polls, so the event is expected to
  // bring the end before the next tick. The status "published" counts as finished.
  ASSERT_TRUE(waitUntil([&] { return state().generationState == WizardGenerationState::completed; }, 10s));
  EXPECT_EQ(state().generatedImageUrl, "https://cdn.example/lp.png");
  EXPECT_FALSE(bloc_->isPollingImage());
  EXPECT_EQ(wizardPrimaryAction(state()).effect, Effect::createFromImage);
}

TEST_F(LandingPageWizardBlocTest, WithoutRealtimeTheTwentySecondPollFollowsTheRecordOneRequestAtATime) {
  // The double's clock first: the clock made last is the program's.
  timing::TestClock serverClock;
  timing::TestClock clock;
  server().setClock(serverClock);
  makeBloc(wizardProduct(), QStringLiteral("Summer sale"));
  walkTo(Type::image, 2);
  // The sixteen designs have indices 0 to 15, so 16 is one past the last and stands for none.
  add(wzev::SelectImageTemplate{16});  // no design
  add(wzev::Primary{});
  ASSERT_TRUE(waitUntil([&] { return state().imageGenerationId.has_value() && !bloc_->isBusy(); }));
  const QString id = *state().imageGenerationId;
  const QString record = QStringLiteral("/v1/image_generations/") + id;
  // The first read happens without any advance of the clock: the record is asked for at once and
  // then every 20 s.
  ASSERT_TRUE(waitUntil([&] { return requests("GET", record) == 1 && !bloc_->isReadingImage(); }));
  // The name stands in for a blank prompt; no design, no "templateData".
  const auto start = server().lastRequest("POST", kImageStartPath);
  EXPECT_EQ(start->json["text"], "Summer sale");
  EXPECT_FALSE(start->json.contains("templateData"));

  // A record done but without its picture keeps the generation running.
  fake_platform::setImageGenerationOutcome(server(), id, {QStringLiteral("completed"), std::nullopt, {}, {}});
  clock.advance(20s);
  ASSERT_TRUE(waitUntil([&] { return requests("GET", record) == 2 && !bloc_->isReadingImage(); }))
      << requests("GET", record) << " " << bloc_->isReadingImage() << " " << bloc_->isPollingImage() << " "
      << int(state().generationState);
  EXPECT_EQ(state().generationState, WizardGenerationState::generating);

  // A slow answer: the ticks meanwhile ask nothing more.
  server().overrideRoute("GET", QStringLiteral("/v1/image_generations/:id"), fake_platform::Override::delayed(50s, 1));
  fake_platform::setImageGenerationOutcome(server(), id, {QStringLiteral("failed"), std::nullopt, {}, QStringLiteral("Unsafe prompt")});
  clock.advance(20s);
  // Waits for the request's arrival alone, since its answer is held until the server's clock
  // moves.
  ASSERT_TRUE(waitUntil([&] { return requests("GET", record) == 3; }));
  clock.advance(20s);
  clock.advance(20s);
  test_support::drainEvents(20);
  EXPECT_EQ(requests("GET", record), 3);
  // Releases the held answer. It belongs to the current generation, so unlike the old AI job's
  // reply it does change the state.
  serverClock.advance(50s);
  ASSERT_TRUE(waitUntil([&] { return state().generationState == WizardGenerationState::failed; }));
  EXPECT_EQ(failureText(state().reason, LocaleSettings::instance().currentTranslations()), "Unsafe prompt");
  EXPECT_FALSE(bloc_->isPollingImage());
  EXPECT_EQ(wizardPrimaryAction(state()).effect, Effect::retryImage);
  server().setClock(timing::systemClock());
}

// The checks run in order, name first and models second, and both stop before anything is sent.
// Prompt and name are blank here, so there is no text to fall back on.
TEST_F(LandingPageWizardBlocTest, ImageChecksBeforeAnyRequest) {
  makeBloc(wizardProduct(), QStringLiteral("  "));
  walkTo(Type::image, 2);
  add(wzev::Primary{});
  settle();
  EXPECT_EQ(state().failure, WizardFailure::enterName);
  // An empty config offers no models. The bloc is not rebuilt, because it reads the config through
  // the pointer the fixture gave it.
  config_ = quelva::AppConfig();
  // Filling in the name gets past the first check, so the retry reaches the second one.
  add(wzev::SetName{QStringLiteral("Summer")});
  add(wzev::Primary{});  // Retry
  settle();
  EXPECT_EQ(state().failure, WizardFailure::noModels);
  EXPECT_EQ(requests("POST", kImageStartPath), 0);
}

TEST_F(LandingPageWizardBlocTest, PagesAreMadeFromTheChosenStartAndAFailureFreesTheButton) {
  makeBloc();
  QSignalSpy created(bloc_.get(), &ProductLandingPageWizardBloc::pageCreated);
  // Preset product and no way chosen: "Create" makes an empty page at once.
  add(wzev::Primary{});
  ASSERT_TRUE(waitUntil([&] { return created.count() == 1; }));
  EXPECT_EQ(created.at(0).at(1).value<WizardCreation>(), WizardCreation::empty);
  const auto body = server().lastRequest("POST", QStringLiteral("/v1/product_landing_pages"))->json;
  EXPECT_EQ(body["name"], "Summer");
  EXPECT_EQ(body["productId"], "prd_001");
  EXPECT_EQ(body["storeId"], "sto_atlas01");
  EXPECT_EQ(quelva::Json(body["defaults"]), quelva::Json(quelva::emptyLandingPageDefaults()));
  // Success leaves this flag set, so the button stays off after the page exists and a second page
  // cannot be made by pressing again. A failed creation clears it.
  EXPECT_TRUE(state().isCreating);

  // A second press while busy sends nothing.
  add(wzev::Primary{});
  settle();
  EXPECT_EQ(requests("POST", QStringLiteral("/v1/product_landing_pages")), 1);

  // From a platform template: its defaults, without its id.
  makeBloc();
  QSignalSpy fromTemplate(bloc_.get(), &ProductLandingPageWizardBloc::pageCreated);
  walkTo(Type::template_, 1);
  ASSERT_TRUE(bloc_->templates());
  // The template list is loaded explicitly here, and its items stay unset or empty until the
  // answer arrives.
  bloc_->templates()->load();
  ASSERT_TRUE(waitUntil([&] { return bloc_->templates()->state().items && !bloc_->templates()->state().items->isEmpty(); }));
  // Kept as a copy, so the later comparison does not depend on the list's contents.
  const quelva::ProductLandingPageTemplate chosen = bloc_->templates()->state().items->first();
  add(wzev::SelectApiTemplate{chosen});
  add(wzev::Primary{});
  ASSERT_TRUE(waitUntil([&] { return fromTemplate.count() == 1; }));
  const auto templated = server().lastRequest("POST", QStringLiteral("/v1/product_landing_pages"))->json;
  EXPECT_EQ(quelva::Json(templated["defaults"]), quelva::Json(chosen.defaults));
  EXPECT_TRUE(templated["templateId"].is_null());
  const auto list = server().lastRequest("GET", QStringLiteral("/v1/product_landing_page_templates"));
  // The list is asked for the current store.
  EXPECT_EQ(list->queryValue(QStringLiteral("store_id")), kWizardStore);

  // A refused creation: the reason, and the button can be pressed again.
  makeBloc();
  QSignalSpy refused(bloc_.get(), &ProductLandingPageWizardBloc::creationFailed);
  server().overrideRoute("POST", QStringLiteral("/v1/product_landing_pages"),
                         fake_platform::Override::reply(500, fake_platform::Json{{"message", "down"}}));
  add(wzev::Primary{});
  ASSERT_TRUE(waitUntil([&] { return refused.count() == 1; }));
  EXPECT_FALSE(state().isCreating);
  // The wording is left open; what counts is that the signal carries some text to show.
  EXPECT_FALSE(refused.at(0).at(0).toString().isEmpty());
  EXPECT_TRUE(wizardPrimaryAction(state()).enabled);
}

TEST_F(LandingPageWizardBlocTest, AFailedPasteUploadTakesItsPlaceholderAway) {
  makeBloc();
  // Runs the whole upload, after which the placeholder has been replaced by an uploaded address in
  // the same single entry.
  test_support::runTask(bloc_->uploadReferenceBytes(test_support::pngBytes(Qt::red)));
  ASSERT_EQ(state().attachments.size(), 1);
  EXPECT_FALSE(isPendingReferenceUrl(state().attachments.at(0).value()));
  server().overrideRoute("POST", QStringLiteral("/v1/services/files"),
                         fake_platform::Override::reply(500, fake_platform::Json{{"message", "full"}}));
  // A QCoro task starts running when it is called, up to its first suspension. The placeholder is
  // therefore already in the list before anyone waits for the task, which makes two attachments.
  QCoro::Task<void> uploading = bloc_->uploadReferenceBytes(test_support::pngBytes(Qt::blue));
  EXPECT_EQ(state().attachments.size(), 2);
  // The failure reaches the caller as an exception, and the placeholder is removed on the way out.
  // The count falls from 2 to 1, leaving the first upload in place.
  EXPECT_THROW(test_support::runTask(std::move(uploading)), std::exception);
  EXPECT_EQ(state().attachments.size(), 1);
}

}  // namespace
}  // namespace ravureda
