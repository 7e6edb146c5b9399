// The product image prompt wizard: its rules, its holder against the
// platform test double (generation, poll, share, download) and its view.

#include "quelva_ravureda/src/stores/views/product/widgets/product_image_prompt_wizard/product_image_prompt_logic.h"
#include "quelva_ravureda/src/stores/views/product/widgets/product_image_prompt_wizard/product_image_prompt_steps.h"
#include "quelva_ravureda/src/stores/views/product/widgets/product_image_prompt_wizard/product_image_prompt_wizard_bloc.h"
#include "quelva_ravureda/src/stores/views/product/widgets/product_image_prompt_wizard/product_image_prompt_wizard_view.h"

#include "quelva/ai/ai_calculator.h"
#include "quelva/attachments/attachment.h"
#include "quelva/core/http_client.h"
#include "quelva/core/http_error.h"
#include "quelva/core/json_raw.h"
#include "quelva/files/file_object.h"
#include "quelva/image_generations/image_generations_repository.h"
#include "quelva/image_prompt_templates/image_prompt_template_repository.h"
#include "quelva_ravureda/i18n/strings.h"
#include "quelva_ravureda/i18n/strings_image_prompt_wizard.h"
#include "quelva_ravureda/i18n/strings_state.h"
#include "quelva_ravureda/src/config/theme/app_theme.h"
#include "quelva_ravureda/src/config/theme/theme_controller.h"
#include "quelva_ravureda/src/core/ui_scale.h"
#include "quelva_ravureda/src/core/file_share_service.h"
#include "quelva_ravureda/src/config/theme/current_theme.h"
#include "quelva_ravureda/src/widgets/ai_price_badge.h"
#include "quelva_ravureda/src/widgets/animation_controller.h"
#include "quelva_ravureda/src/widgets/landing_page_template_card.h"
#include "quelva_ravureda/src/widgets/snack_bar_queue.h"
#include "testing/fake_platform/image_generation_control.h"
#include "tests/quelva_ravureda/widgets/test_common_views.h"
#include "tests/support/async_helpers.h"
#include "tests/support/clock_steps.h"
#include "tests/support/fake_platform_fixture.h"
#include "tests/support/painted_arrow.h"
#include "tests/support/screenshots.h"
#include "tests/support/global_state_guard.h"
#include "timing/test_clock.h"

#include <QDir>
#include <QFile>
#include <QGraphicsOpacityEffect>
#include <QLabel>
#include <QLayout>
#include <QMouseEvent>
#include <QPointer>
#include <QPushButton>
#include <QTemporaryDir>
#include <QToolButton>

#include <gtest/gtest.h>

namespace ravureda {
namespace {

using namespace std::chrono_literals;
using fake_platform::Json;
using fake_platform::Override;
using test_support::waitUntil;

// Tests the wizard in three layers: the plain functions for sources, prompt text, errors and step
// rules; the bloc over HTTP against the fake server; and the view, which runs a bloc of its own.
// In the bloc cases generateWith walks to the apply step, which sends the generate request, and
// answerReads decides what later reads of that generation find. Cases about poll timing or the
// step animation create a test clock before the bloc or view and move time by hand. The bloc or
// view must be gone before the repositories, client and share service it was given pointers to.
const QString kPromptGeneratePath = QStringLiteral("/v1/image_generations/generate");

// A status alone, such as "processing", gives an outcome with neither picture nor error. The
// outcome's third field is left empty for every caller here.
fake_platform::ImageGenerationOutcome promptOutcome(QString status, std::optional<QString> url = std::nullopt,
                                                   std::optional<QString> error = std::nullopt) {
  return {std::move(status), std::move(url), std::nullopt, std::move(error)};
}

// Asks for the current texts on each call, so an expectation written after a language switch is
// compared with the new language and not with the one the test began in.
const Translations& promptTestTexts() { return LocaleSettings::instance().currentTranslations(); }

// Locale English for the test, the one before it afterwards.
// English while it lives; the language, locale and direction it found
// after.
class PromptWizardEnglish {
 public:
  // The member kept_ is constructed before this body runs, so it records the state found by the
  // test and not the English set here. Switching any earlier would make English the state that is
  // put back.
  PromptWizardEnglish() { use(AppLocale::en); }
  // Static, so a test can change language midway while a living guard still restores the first
  // one. The locale change is run to its end before the application gets the same locale, so texts
  // and reading direction agree when this returns.
  static void use(AppLocale locale) {
    test_support::runTask(LocaleSettings::instance().setLocale(locale));
    applyLocaleToApplication(locale);
  }

 private:
  test_support::KeptGlobalStates kept_;
};

// The prompt holds the literal word ITEM, which a schema can name as the placeholder of one of its
// properties; that is how the tests see a value put into the text. Schema and props are JSON text
// and must each parse to an object.
quelva::ImagePromptTemplate promptTestTemplate(const QByteArray& schema, const QByteArray& props = "{}",
                                               QList<quelva::Attachment> attachments = {}) {
  quelva::ImagePromptTemplate t;
  t.id = QStringLiteral("tpl_test");
  t.name = QStringLiteral("Studio");
  t.prompt = QStringLiteral("Studio photo of ITEM");
  t.propsSchema = quelva::JsonObject(quelva::Json::parse(schema));
  t.props = quelva::JsonObject(quelva::Json::parse(props));
  t.attachments = std::move(attachments);
  return t;
}

// ---- sources, steps and texts --------------------------------------------------

TEST(ProductImagePromptLogic, InitialSourcesAndSelection) {
  PromptWizardEnglish english;
  // The index counts positions in media as passed in, with blanks and duplicates included. An
  // empty index means that no picture was asked for.
  struct Case {
    const char* name;
    std::optional<QString> main;
    QStringList media;
    std::optional<int> index;
    QStringList ids;
    QStringList labels;
    QStringList selected;
  };
  // Ids and labels keep a picture's place in media even when others are dropped. With media x, x,
  // y beside another main image, the second x goes as a duplicate and y is still media_2, "Gallery
  // image 3", so index 2 finds it. Without an index the first source left is selected: main if
  // there is one, otherwise media_1 in the blank case. An index into an empty list selects
  // nothing.
  const QList<Case> cases = {
      {"main also in media is listed once", QStringLiteral(" https://a/main.png "),
       {QStringLiteral("https://a/1.png"), QStringLiteral("https://a/main.png")}, std::nullopt,
       {"main", "media_0"}, {"Main image", "Gallery image 1"}, {"main"}},
      {"blank first media keeps the numbering", std::nullopt, {QStringLiteral("  "), QStringLiteral("https://a/2.png")},
       std::nullopt, {"media_1"}, {"Gallery image 2"}, {"media_1"}},
      {"index on the main's duplicate selects the main", QStringLiteral("https://a/main.png"),
       {QStringLiteral("https://a/main.png"), QStringLiteral("https://a/x.png")}, 0, {"main", "media_1"},
       {"Main image", "Gallery image 2"}, {"main"}},
      {"index on a media picture selects it", QStringLiteral("https://a/main.png"),
       {QStringLiteral("https://a/x.png"), QStringLiteral("https://a/x.png"), QStringLiteral("https://a/y.png")}, 2,
       {"main", "media_0", "media_2"}, {"Main image", "Gallery image 1", "Gallery image 3"}, {"media_2"}},
      {"nothing at all", std::nullopt, {}, 1, {}, {}, {}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    // The first case passes the main address with spaces around it. It has to be trimmed before it
    // is compared with media, or the same picture would be listed again as media_1.
    const auto sources = _buildInitialSources(c.main, c.media, promptTestTexts());
    QStringList ids, labels, selected;
    for (const auto& s : sources) ids << s.id, labels << s.label;
    for (const auto& s : _initialSelection(sources, c.index)) selected << s.id;
    EXPECT_EQ(ids, c.ids);
    EXPECT_EQ(labels, c.labels);
    EXPECT_EQ(selected, c.selected);
  }
  // The text carries the type's name in front of the value's name, so renaming either one changes
  // it.
  EXPECT_EQ(productImagePromptApplyModeText(ProductImagePromptApplyMode::append),
            QStringLiteral("ProductImagePromptApplyMode.append"));
}

TEST(ProductImagePromptLogic, RenderPrompt) {
  PromptWizardEnglish english;
  const auto redMug = promptTestTemplate(R"({"item_name": {"placeholder": "ITEM"}})");
  const QString heading = QStringLiteral("Template variables");
  struct Case {
    const char* name;
    QByteArray props;
    QString custom;
    QString expected;
  };
  // A value is used twice: "red mug" replaces ITEM in the prompt, and it gets a line under the
  // heading, where the key item_name reads "Item name". A blank or null value does neither, and
  // with no values left the heading goes as well. The custom text is trimmed and follows after an
  // empty line.
  const QList<Case> cases = {
      {"the red mug", R"({"item_name": "red mug"})", {},
       QStringLiteral("Studio photo of red mug\n\nTemplate variables\n- Item name: red mug")},
      {"an empty value keeps its placeholder", R"({"item_name": "  "})", {}, QStringLiteral("Studio photo of ITEM")},
      {"the custom prompt after a blank line", R"({"item_name": null})", QStringLiteral("  warm light "),
       QStringLiteral("Studio photo of ITEM\n\nwarm light")},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    EXPECT_EQ(_renderPrompt(redMug, quelva::Json::parse(c.props), c.custom, heading), c.expected);
  }
  // Without a template the result is empty even though a custom prompt is given: the custom text
  // is an addition and does not make a prompt by itself.
  EXPECT_EQ(_renderPrompt(std::nullopt, quelva::Json::object(), QStringLiteral("x"), heading), QString());
}

TEST(ProductImagePromptLogic, ErrorMessagesFileNamesAndSteps) {
  PromptWizardEnglish english;
  const auto& texts = promptTestTexts();
  // A leading "Exception:" is cut off and the rest is shown. When nothing is left, as with the
  // bare word or an empty string, the general message takes its place, so the merchant does not
  // see an empty error.
  EXPECT_EQ(_extractGenerationErrorMessage(QStringLiteral("Exception: Image generation failed."), texts),
            QStringLiteral("Image generation failed."));
  EXPECT_EQ(_extractGenerationErrorMessage(QStringLiteral(" Exception "), texts), QStringLiteral("Image generation failed."));
  EXPECT_EQ(_extractGenerationErrorMessage(QString(), texts), QStringLiteral("Image generation failed."));
  // Wraps a 422 reply with the given body as an exception pointer, the form in which a caught
  // failure reaches the function, so that the reading of the reply's body is tested as well.
  const auto replyFailure = [](const char* body) {
    return std::make_exception_ptr(quelva::HttpError(
        quelva::HttpError::Kind::badResponse, "POST", QUrl("http://h/v1/image_generations/generate"), std::nullopt,
        quelva::HttpResponse("POST", QUrl("http://h"), 422, {{"Content-Type", "application/json"}}, body)));
  };
  // With both keys in the body, "error" wins over "message"; "message" is used when it stands
  // alone. A body that is not an object has neither, and there the test asks only that the
  // exception's class name stays out of the text.
  EXPECT_EQ(_extractGenerationErrorMessage(replyFailure(R"({"error": "No credit", "message": "m"})"), texts), "No credit");
  EXPECT_EQ(_extractGenerationErrorMessage(replyFailure(R"({"message": "Prompt refused"})"), texts), "Prompt refused");
  EXPECT_FALSE(_extractGenerationErrorMessage(replyFailure("[]"), texts).contains(QStringLiteral("HttpError")));
  EXPECT_EQ(_extractGenerationErrorMessage(std::make_exception_ptr(ProductImagePromptFailure("Exception: busy")), texts),
            QStringLiteral("busy"));

  // The extension is read from the path alone: "a.JPEG?v=2#top" loses its query and fragment and
  // gives jpg, while "x?name=a.jpg" has no extension in its path and gives png. Anything not
  // recognised, gif included, falls back to png.
  const QList<std::pair<const char*, const char*>> extensions = {
      {"https://cdn/x/a.JPEG?v=2#top", "jpg"}, {"https://cdn/a.jpg", "jpg"}, {"https://cdn/a.webp", "webp"},
      {"https://cdn/a", "png"}, {"https://cdn/a.gif", "png"}, {"  ", "png"}, {"https://cdn/x?name=a.jpg", "png"}};
  for (const auto& [url, extension] : extensions) EXPECT_EQ(_fileExtensionFromUrl(url), extension) << url;
  // Month, day, hour and minute are padded to two digits, so 5 March at 9:07 becomes
  // 20250305_0907. The fixture's fixed time is the same moment, and the download test expects this
  // name on disk.
  EXPECT_EQ(_defaultGeneratedImageFileName(QDateTime(QDate(2025, 3, 5), QTime(9, 7))),
            QStringLiteral("product_ai_image_20250305_0907.png"));

  // The facts are filled in one by one, so each expectation turns on the one just added. Nothing
  // is taken back, which makes the order of these lines matter.
  ProductImagePromptNextFacts facts;
  EXPECT_FALSE(_canGoNext(ProductImagePromptStep::templateStep, facts));
  facts.hasTemplate = true;
  EXPECT_TRUE(_canGoNext(ProductImagePromptStep::templateStep, facts));
  EXPECT_FALSE(_canGoNext(ProductImagePromptStep::customize, facts)) << "no picture selected";
  facts.selectedCount = 1;
  EXPECT_TRUE(_canGoNext(ProductImagePromptStep::customize, facts));
  EXPECT_FALSE(_canGoNext(ProductImagePromptStep::apply, facts));
  facts.hasGeneratedImage = true;
  // A picture is there, but a generation is running: the running generation must win, or the
  // merchant could apply an old picture while a new one is on its way.
  facts.isGenerating = true;
  EXPECT_FALSE(_canGoNext(ProductImagePromptStep::apply, facts));
  EXPECT_EQ(_nextLabel(ProductImagePromptStep::customize, texts), QStringLiteral("Generate preview"));

  const quelva::AiCalculator calculator;
  // No template means nothing to generate and a cost of exactly 0. With a template only the sign
  // is checked, so a change of prices does not break the test.
  EXPECT_EQ(_estimatedCostDzd(calculator, std::nullopt, "2K", "MEDIA_RESOLUTION_HIGH", 2), 0);
  EXPECT_GT(_estimatedCostDzd(calculator, promptTestTemplate("{}"), "2K", "MEDIA_RESOLUTION_HIGH", 2), 0);
}

// ---- the holder against the test double -----------------------------------------

// Records what it is asked to share and answers with a place.
class RecordingPromptShare final : public FileShareService {
 public:
  // The file is read during the call, so the test sees what it held at that moment and does not
  // need it to exist later. A file that cannot be opened leaves the bytes empty. The place
  // returned here is the one the test expects to find in `opened` afterwards.
  QCoro::Task<std::optional<QString>> share(SharedFile file) override {
    QFile copy(file.path);
    bytes = copy.open(QIODevice::ReadOnly) ? copy.readAll() : QByteArray();
    shared.append(file);
    co_return std::optional<QString>(QStringLiteral("/tmp/shared"));
  }
  // Only notes the path, so no file manager opens while the tests run.
  void openContainingFolder(const QString& path) override { opened.append(path); }
  QList<SharedFile> shared;
  QByteArray bytes;
  QStringList opened;
};

// Owns what the bloc borrows. The bloc gets plain pointers to the generations repository, the
// plain client and the share service, so a test that replaces any of them must reset bloc_ first.
// The view is held here too, although only the derived fixture creates it, so that one TearDown
// can end everything in the right order.
class ProductImagePromptWizardTest : public test_support::FakePlatformTest {
 protected:
  // The base class comes first, because the client built next needs the address of the running
  // server.
  void SetUp() override {
    FakePlatformTest::SetUp();
    connectAfresh();
    ASSERT_TRUE(downloads_.isValid());
    quelva::setStoragePublicBaseUrl(QStringLiteral("https://cdn.example/"));
  }
  void TearDown() override {
    // Users go before what they use: view and bloc, then the repositories, then the client. Left
    // to the destructors, they would still be alive while the base class tears its own state down.
    view_.reset();
    bloc_.reset();
    templates_.reset();
    generations_.reset();
    client_.reset();
    FakePlatformTest::TearDown();
  }

  // A client of its own, with no connection yet: a case that closes a
  // wizard while its generation runs aborts its request, and the next
  // wizard's generation (a request the client never sends twice) could go
  // out on the connection that abort is closing and fail as a network fault.
  void connectAfresh() {
    // The repositories were built on the old client, so they go before it is replaced. A bloc
    // still open would be left with a pointer to a deleted repository, which is why callers reset
    // bloc_ before coming here.
    templates_.reset();
    generations_.reset();
    client_ = std::make_unique<quelva::HttpClient>(QUrl(apiBaseUrl()));
    // The header is set on this client alone. Pictures are fetched through plain_, which does not
    // get it, and the download test checks that it is missing there.
    client_->setHeader("Authorization", sampleMerchantBearer());
    generations_ = std::make_unique<quelva::ImageGenerationsRepository>(*client_);
    templates_ = std::make_unique<quelva::ImagePromptTemplateRepository>(*client_);
  }

  // The time is fixed, so file names can be foretold and two downloads are certain to ask for the
  // same name. Downloads go to a temporary folder that is removed with the fixture.
  ProductImagePromptWizardBloc::Services services() {
    ProductImagePromptWizardBloc::Services s;
    s.generations = generations_.get();
    s.plainClient = &plain_;
    s.share = &share_;
    s.downloadFolder = downloads_.path();
    s.now = [] { return QDateTime(QDate(2025, 3, 5), QTime(9, 7)); };
    return s;
  }
  // These pictures become the sources main (a.png), media_0 (b.png) and media_1 (c.png), with main
  // selected at the start. The tests below use those ids directly. A blank store id is a valid
  // input and is tested as such.
  ProductImagePromptWizardInputs inputs(QString storeId = QStringLiteral("sto_atlas01")) {
    return {QStringLiteral("https://cdn.example/a.png"),
            {QStringLiteral("https://cdn.example/b.png"), QStringLiteral("https://cdn.example/c.png")},
            QStringLiteral("prd_001"),
            std::move(storeId),
            std::nullopt};
  }
  // The reference is good until bloc_ is reset or open is called again. The assignment builds the
  // new bloc before it destroys the old one, so the loops that open several reset bloc_ themselves
  // to keep two from being alive together.
  ProductImagePromptWizardBloc& open(ProductImagePromptWizardInputs in) {
    bloc_ = std::make_unique<ProductImagePromptWizardBloc>(std::move(in), services());
    return *bloc_;
  }
  // To the apply step with a template; the generation starts.
  void generateWith(ProductImagePromptWizardBloc& bloc, const quelva::ImagePromptTemplate& t) {
    // The first Next leads from the template to the customize step, the second to the apply step,
    // where the request goes out. Both need their step's conditions met: a template, chosen here,
    // and at least one selected picture, which inputs() provides.
    bloc.selectTemplate(t);
    bloc.handleNext();
    bloc.handleNext();
  }
  // Counts from the server's log, so earlier requests are included until clearRequests is called.
  int generateRequests() { return int(server().requests("POST", kPromptGeneratePath).size()); }
  // What the platform was asked, and where the holder stands: for a failure.
  std::string askedOf(const ProductImagePromptWizardBloc& bloc) {
    // Lists every logged request and not just the generate calls, so a timed-out wait shows
    // whether the request was never sent or was sent and then failed.
    QStringList asked;
    for (const fake_platform::Request& request : server().requests())
      asked.append(QString::fromLatin1(request.method) + u' ' + request.path);
    return QStringLiteral("asked: %1; generating: %2; error: %3")
        .arg(asked.join(QStringLiteral(", ")), bloc.state().isGenerating ? QStringLiteral("yes") : QStringLiteral("no"),
             bloc.state().errorMessage().value_or(QStringLiteral("none")))
        .toStdString();
  }
  // The number of generation reads seen since the last answerReads, not since the last generation:
  // a second generation in the same test goes on counting.
  int reads() const { return readCount_; }
  // Each read of the generation answers what `outcomeOfRead` gives for its
  // number (from 1); none keeps the generation as it is.
  void answerReads(std::function<std::optional<fake_platform::ImageGenerationOutcome>(int)> outcomeOfRead) {
    // The earlier hook is removed first, or both would answer and each read would count twice. On
    // the first call readHook_ holds no connection, and disconnecting that does nothing.
    QObject::disconnect(readHook_);
    readCount_ = 0;
    // The request is logged before its reply is made, so an outcome set in this hook is already
    // what the same read returns. The third read can therefore be the one that brings the picture.
    readHook_ = QObject::connect(&server(), &fake_platform::FakePlatform::requestLogged, &server(),
                     [this, outcomeOfRead](const fake_platform::Request& r) {
                       if (r.method != "GET" || !r.path.startsWith(QStringLiteral("/v1/image_generations/"))) return;
                       ++readCount_;
                       // The id is taken from the end of the request's path, so a test can steer a
                       // generation without knowing the id that the server gave it.
                       const QString id = r.path.section(u'/', -1);
                       if (auto outcome = outcomeOfRead(readCount_))
                         fake_platform::setImageGenerationOutcome(server(), id, *outcome);
                     });
  }
  // The address lies on the fake server itself, so the picture can really be fetched, and the
  // request for it shows up in the same log.
  QString pictureUrl(const char* name = "ai/result.png") { return hostUrl() + QStringLiteral("/storage/") + name; }
  // Flattens the latest generate request into a map. A file part is reduced to "file:" and its
  // content type, and of two parts with the same name the later one stays. No request, or a body
  // that cannot be parsed, gives an empty map, so a check for an absent field needs a check for a
  // present one beside it.
  QMap<QString, QByteArray> lastGenerateFields() {
    QMap<QString, QByteArray> fields;
    const auto request = server().lastRequest("POST", kPromptGeneratePath);
    if (!request) return fields;
    for (const fake_platform::FormPart& part : parseMultipart(*request).value_or(QList<fake_platform::FormPart>{}))
      fields.insert(part.name, part.fileName ? QByteArray("file:") + part.contentType : part.body);
    return fields;
  }

  // Declared first and so destroyed last: the language found before the test comes back only after
  // the other members are gone.
  PromptWizardEnglish english_;
  std::unique_ptr<quelva::HttpClient> client_;
  quelva::HttpClient plain_;
  std::unique_ptr<quelva::ImageGenerationsRepository> generations_;
  std::unique_ptr<quelva::ImagePromptTemplateRepository> templates_;
  RecordingPromptShare share_;
  QTemporaryDir downloads_;
  std::unique_ptr<ProductImagePromptWizardBloc> bloc_;
  std::unique_ptr<ProductImagePromptWizardView> view_;
  int readCount_ = 0;
  QMetaObject::Connection readHook_;
};

TEST_F(ProductImagePromptWizardTest, SelectingATemplateTakesItsValuesAndItsSchemasDefaults) {
  auto& bloc = open(inputs());
  // Each key stands for one rule. "kept" has a value, so its default d1 is ignored. "missing" has
  // none and takes d2. "nulled" is null, which counts as none, and takes d3. "bare" has no default
  // and adds no key. "odd" has a schema entry that is not a map, so it is passed over and its null
  // stays.
  bloc.selectTemplate(promptTestTemplate(
      R"({"kept": {"default": "d1"}, "missing": {"default": "d2"}, "nulled": {"default": "d3"},
          "bare": {}, "odd": "not a map"})",
      R"({"kept": "mine", "nulled": null, "odd": null})"));
  EXPECT_EQ(bloc.state().props,
            quelva::Json::parse(QByteArray(R"({"kept": "mine", "missing": "d2", "nulled": "d3", "odd": null})")));
  // Choosing a template opens the way to Next but does not take the step.
  EXPECT_EQ(bloc.state().step, ProductImagePromptStep::templateStep);
  ASSERT_TRUE(bloc.canGoNext());
}

TEST_F(ProductImagePromptWizardTest, TheRequestSendsTheLatestPickFirstThenTheTemplatesAttachments) {
  // The second round has a store id of spaces only, which must leave the storeId field out of the
  // form and not send it blank.
  for (const QString& storeId : {QStringLiteral("sto_atlas01"), QStringLiteral("  ")}) {
    SCOPED_TRACE(storeId.toStdString());
    auto& bloc = open(inputs(storeId));
    // A, B, C selected in this order, after the initial main image left.
    bloc.toggleSource(QStringLiteral("main"));
    // Toggling adds at the front, so b, then a, then c is sent as c, a, b. Main was taken out just
    // before; otherwise its toggle here would remove it.
    for (const char* id : {"media_0", "main", "media_1"}) bloc.toggleSource(QString::fromLatin1(id));
    bloc.setLabel(QStringLiteral("main"), QStringLiteral("  front  "));
    generateWith(bloc, promptTestTemplate(R"({"item_name": {"placeholder": "ITEM"}})", R"({"item_name": "red mug"})",
                                          {quelva::ImageAttachment{QStringLiteral("https://cdn.example/style.png"),
                                                                   QStringLiteral("Style"), std::nullopt}}));
    // Waits only until the request has been logged, not until the generation ends. The fields are
    // complete by then, but the bloc is still busy when it is closed below.
    ASSERT_TRUE(waitUntil([&] { return generateRequests() > 0; })) << askedOf(bloc);
    const auto fields = lastGenerateFields();
    // Both sides are parsed, so spacing and key order do not count. The order of the array does:
    // selected pictures first, the template's attachment last, and main under its trimmed label
    // "front".
    EXPECT_EQ(Json::parse(fields.value("attachments").toStdString()),
              Json::parse(R"([{"type":"image","value":"https://cdn.example/c.png","label":"Gallery image 2"},
                              {"type":"image","value":"https://cdn.example/a.png","label":"front"},
                              {"type":"image","value":"https://cdn.example/b.png","label":"Gallery image 1"},
                              {"type":"image","value":"https://cdn.example/style.png","label":"Style"}])"));
    EXPECT_EQ(fields.value("prompt"), "Studio photo of red mug\n\nTemplate variables\n- Item name: red mug");
    EXPECT_EQ(fields.value("aspectRatio"), "1:1");
    EXPECT_EQ(fields.value("imageSize"), "2K");
    EXPECT_EQ(fields.value("resolution"), "MEDIA_RESOLUTION_HIGH");
    for (const char* absent : {"id", "model", "imageFile"}) EXPECT_FALSE(fields.contains(absent)) << absent;
    EXPECT_EQ(fields.contains("storeId"), storeId.trimmed() == u"sto_atlas01");
    // The bloc goes before the repositories that connectAfresh replaces. The log is cleared
    // because the wait in the next round asks for more than zero generate requests, and the old
    // one would satisfy it at once.
    bloc_.reset();
    server().clearRequests();
    connectAfresh();
  }
}

TEST_F(ProductImagePromptWizardTest, ThePollReadsAtOnceThenEveryTwoSecondsUntilThePictureComes) {
  timing::TestClock clock;
  // Reads 1 and 2 find the generation still running, and read 3 and later ones find the picture.
  answerReads([this](int read) -> std::optional<fake_platform::ImageGenerationOutcome> {
    if (read < 3) return promptOutcome(QStringLiteral("processing"));
    return promptOutcome(QStringLiteral("completed"), pictureUrl());
  });
  auto& bloc = open(inputs());
  const auto start = clock.steadyNow();
  generateWith(bloc, promptTestTemplate("{}"));
  EXPECT_TRUE(bloc.state().isGenerating);
  EXPECT_FALSE(bloc.canGoNext());
  // Each read waits two seconds on the clock once the one before has been
  // answered; a timer of anything else in the process that happens to be
  // pending (later) does not move the clock.
  for (int read = 1; read < 3; ++read) {
    // The clock may move only once the pause after this read has been set. Moving it earlier would
    // start that pause from a later time, and the total of four seconds checked below would no
    // longer hold.
    ASSERT_TRUE(waitUntil([&] {
      const auto due = clock.nextDue();
      return reads() == read && due && *due == 2s;
    })) << "read " << read;
    clock.advance(2s);
  }
  ASSERT_TRUE(waitUntil([&] { return !bloc.state().isGenerating; }));
  EXPECT_EQ(bloc.state().generatedImageUrl, pictureUrl());
  EXPECT_EQ(reads(), 3);
  // Three reads have two pauses between them: they fall at 0, 2 and 4 seconds. A pause before the
  // first read would make it 6.
  EXPECT_EQ(clock.steadyNow() - start, 4s);
  EXPECT_FALSE(bloc.state().errorMessage());

  // Back keeps the picture; Next again generates anew.
  EXPECT_FALSE(bloc.handleBack());
  EXPECT_EQ(bloc.state().step, ProductImagePromptStep::customize);
  EXPECT_EQ(bloc.state().generatedImageUrl, pictureUrl());
  // An empty answer means the wizard stays open. The old picture is dropped as soon as the new
  // generation starts, so it cannot be applied by mistake in the meantime.
  EXPECT_FALSE(bloc.handleNext());
  EXPECT_TRUE(bloc.state().isGenerating);
  EXPECT_FALSE(bloc.state().generatedImageUrl);
  // The read count goes on from 3, so the first read of the second generation is number 4 and
  // already finds it completed.
  ASSERT_TRUE(test_support::runClockUntil(clock, [&] { return !bloc.state().isGenerating; }));
  EXPECT_EQ(generateRequests(), 2);

  // Apply hands the picture back with the first selected source.
  const auto exit = bloc.handleNext();
  // Two levels are checked: an exit says that the wizard leaves, and its result says that it
  // leaves with a picture.
  ASSERT_TRUE(exit && exit->result);
  EXPECT_EQ(exit->result->imageUrl, pictureUrl());
  EXPECT_EQ(exit->result->source.id, QStringLiteral("main"));
}

TEST_F(ProductImagePromptWizardTest, AStuckGenerationGivesUpAfterThirtyReadsAndFiftyEightSeconds) {
  timing::TestClock clock;
  // An empty outcome leaves the generation as the server has it, so no read brings an end and only
  // the bloc's own limit can stop the poll.
  answerReads([](int) { return std::nullopt; });
  auto& bloc = open(inputs());
  const auto start = clock.steadyNow();
  generateWith(bloc, promptTestTemplate("{}"));
  ASSERT_TRUE(test_support::runClockUntil(clock, [&] { return !bloc.state().isGenerating; }, 100));
  EXPECT_EQ(reads(), 30);
  // The first read comes at once, so thirty reads have twenty-nine pauses of two seconds between
  // them: 58, not 60. The poll gives up on the last answer without one more pause.
  EXPECT_EQ(clock.steadyNow() - start, 58s);
  EXPECT_EQ(bloc.state().errorMessage(), QStringLiteral("Image generation is taking too long. Please try again."));
  // The wizard stays usable.
  EXPECT_FALSE(bloc.handleBack());
  EXPECT_EQ(bloc.state().step, ProductImagePromptStep::customize);
}

TEST_F(ProductImagePromptWizardTest, ClosingTheWizardEndsThePoll) {
  timing::TestClock clock;
  answerReads([](int) { return std::nullopt; });
  auto& bloc = open(inputs());
  generateWith(bloc, promptTestTemplate("{}"));
  // A pending timer after the fifth read means the poll is in its pause with no request under way.
  // Closing during a request would test something else, and the count could still change.
  ASSERT_TRUE(test_support::runClockUntil(clock, [&] { return reads() == 5 && clock.nextDue().has_value(); }));
  bloc_.reset();
  // Twenty seconds would be time for ten more reads if the timer had outlived the bloc.
  clock.advance(20s);
  test_support::drainEvents();
  // Here the wait is meant to run out. It uses real time, because a stray read would travel over
  // the network and appear in the log a little later than the clock's step.
  EXPECT_FALSE(waitUntil([&] { return reads() > 5; }, 200ms));
  EXPECT_EQ(reads(), 5);
}

TEST_F(ProductImagePromptWizardTest, FailuresEndInTheirMessages) {
  timing::TestClock clock;
  struct Case {
    const char* name;
    std::function<void()> arrange;
    QString shown;
  };
  // The first two cases fail in the poll, after a good first reply; the last two fail in the reply
  // to the generate request, so no read follows. An error text from the platform is shown as it
  // came, and the wizard's own messages fill in where there is none.
  const QList<Case> cases = {
      {"failed with its error",
       [&] {
         answerReads([](int) {
           return promptOutcome(QStringLiteral("failed"), std::nullopt, QStringLiteral("Safety filter"));
         });
       },
       QStringLiteral("Safety filter")},
      {"cancelled without any error",
       [&] { answerReads([](int) { return promptOutcome(QStringLiteral("cancelled")); }); },
       QStringLiteral("Image generation failed.")},
      {"a refused request with an error body",
       [&] {
         server().overrideRoute("POST", kPromptGeneratePath,
                                Override::reply(422, Json::parse(R"({"error": "Insufficient balance"})"), 1));
       },
       QStringLiteral("Insufficient balance")},
      {"a reply with neither picture nor id",
       [&] { server().overrideRoute("POST", kPromptGeneratePath, Override::reply(201, Json::parse(R"({"x": 1})"), 1)); },
       QStringLiteral("The AI service returned an invalid response.")},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    // Removes the hook of the case before, so a case that arranges none is not answered by an old
    // one. This has to come before arrange, which may set a new hook.
    QObject::disconnect(readHook_);
    c.arrange();
    auto& bloc = open(inputs());
    generateWith(bloc, promptTestTemplate("{}"));
    ASSERT_TRUE(test_support::runClockUntil(clock, [&] { return !bloc.state().isGenerating; }));
    EXPECT_EQ(bloc.state().errorMessage(), c.shown);
    // A failure must leave no picture behind, since a picture is what lets the merchant go on from
    // the apply step.
    EXPECT_FALSE(bloc.state().generatedImageUrl);
    bloc_.reset();
  }
}

TEST_F(ProductImagePromptWizardTest, AReplyWithThePictureNeedsNoPollAndItIsDownloadedAndShared) {
  // The reply carries the picture as well as an id. The picture has to win: the id alone would
  // start a poll, and the check for zero reads below would fail.
  server().overrideRoute("POST", kPromptGeneratePath,
                         Override::reply(201, Json{{"id", "gen_x"}, {"generatedImageUrl", pictureUrl().toStdString()}}));
  auto& bloc = open(inputs());
  generateWith(bloc, promptTestTemplate("{}"));
  ASSERT_TRUE(waitUntil([&] { return !bloc.state().isGenerating; }));
  EXPECT_EQ(bloc.state().generatedImageUrl, pictureUrl());
  EXPECT_EQ(server().requests("GET", "/v1/image_generations/gen_x").size(), 0);

  QStringList notices;
  // The bloc is also the receiver, so the connection ends with it, and the list captured by
  // reference is not written to after that.
  QObject::connect(&bloc, &ProductImagePromptWizardBloc::notice, &bloc,
                   [&](bool isError, const QString& text) { notices << (isError ? "error: " : "") + text; });
  // Two downloads in one minute keep both pictures.
  for (int i = 0; i < 2; ++i) test_support::runTask(bloc.downloadGeneratedImage());
  EXPECT_EQ(notices, (QStringList{"Image downloaded.", "Image downloaded."}));
  // The fixed time gives both downloads the same name, so the second is saved with " (2)" before
  // its extension. It comes first in the list because entries are sorted by name and a space sorts
  // before a dot.
  EXPECT_EQ(QDir(downloads_.path()).entryList(QDir::Files),
            (QStringList{"product_ai_image_20250305_0907 (2).png", "product_ai_image_20250305_0907.png"}));
  const auto fetch = server().lastRequest("GET", "/storage/ai/result.png");
  ASSERT_TRUE(fetch);
  EXPECT_FALSE(fetch->hasHeader("Authorization")) << "the picture goes without the platform's headers";
  EXPECT_FALSE(bloc.state().isExporting);

  test_support::runTask(bloc.shareGeneratedImage());
  // Sharing hands over a file holding the picture's bytes, with the picture's address as subject,
  // and then opens the place that the service answered with.
  ASSERT_EQ(share_.shared.size(), 1);
  EXPECT_EQ(share_.shared[0].mimeType, QStringLiteral("image/png"));
  EXPECT_EQ(share_.shared[0].subject, pictureUrl());
  EXPECT_TRUE(share_.bytes.startsWith("\x89PNG"));
  EXPECT_EQ(share_.opened, QStringList{"/tmp/shared"});

  // A picture that cannot be fetched.
  notices.clear();
  // From here on the same address answers 404. The notices were emptied before, so the comparison
  // also shows that one failed download gives exactly one message and no success notice.
  server().overrideRoute("GET", "/storage/ai/result.png", Override::reply(404, Json::object()));
  test_support::runTask(bloc.downloadGeneratedImage());
  EXPECT_EQ(notices, QStringList{"error: Failed to load the generated image."});
}

TEST_F(ProductImagePromptWizardTest, LibraryPicksComeFirstSelectedAndKnownPicturesAreDropped) {
  auto& bloc = open(inputs());
  const auto file = [](const char* path, const char* name) {
    quelva::FileObject f;
    f.path = QString::fromLatin1(path);
    f.name = QString::fromLatin1(name);
    return f;
  };
  // The number in an id is the place in the picked list, dropped files included: a.png is 0 and
  // already known as main, shoe is 1, hat is 2. The second shoe has the same path and is dropped
  // despite its other name. Labels keep the last part of the path. The sources follow the picking
  // order, while the selection puts the latest pick first: hat, shoe, main.
  bloc.addLibraryPicks({file("a.png", "a.png"), file("products/p/shoe.png", "products/p/shoe.png"),
                        file("products/p/hat.webp", "products/p/hat.webp"), file("products/p/shoe.png", "again")},
                       1700000000000);
  QStringList ids, labels, selected;
  for (const auto& s : bloc.state().sources) ids << s.id, labels << s.label;
  for (const auto& s : bloc.state().selectedSources) selected << s.id;
  EXPECT_EQ(ids, (QStringList{"external_1700000000000_1", "external_1700000000000_2", "main", "media_0", "media_1"}));
  EXPECT_EQ(labels.mid(0, 2), (QStringList{"shoe.png", "hat.webp"}));
  EXPECT_EQ(selected, (QStringList{"external_1700000000000_2", "external_1700000000000_1", "main"}));
  // Only known pictures: nothing changes.
  const auto before = bloc.state();
  // The whole state is compared, so a pick without anything new may not touch the selection or the
  // labels either.
  bloc.addLibraryPicks({file("a.png", "a.png")}, 1);
  EXPECT_EQ(bloc.state(), before);
  // A blank label brings back the default one.
  bloc.setLabel(QStringLiteral("main"), QStringLiteral("x"));
  bloc.setLabel(QStringLiteral("main"), QStringLiteral("   "));
  // A blank label removes the merchant's entry and does not store an empty one, so the source's
  // own label shows again.
  EXPECT_TRUE(bloc.state().labels.isEmpty());
}

// ---- the view ------------------------------------------------------------------

class ProductImagePromptWizardViewTest : public ProductImagePromptWizardTest {
 protected:
  // The view makes its own bloc from these services, so bloc_ stays empty and tests go through
  // view_->bloc(). Templates arrive by request, hence the wait for a card. If that wait fails, it
  // ends this helper and not the calling test.
  void openView(int width, ProductImagePromptWizardInputs in) {
    ProductImagePromptWizardServices s;
    s.holder = services();
    s.templates = templates_.get();
    view_ = std::make_unique<ProductImagePromptWizardView>(
        std::move(in), s, [this](std::optional<ProductImagePromptWizardResult> result) {
          // Records each exit, with an empty entry for leaving without a picture. The list is not
          // emptied between views opened in the same test.
          exits.append(result);
        });
    view_->resize(width, 820);
    view_->show();
    ASSERT_TRUE(waitUntil([&] { return templateCard("ipt_studio") != nullptr; }));
  }
  // Returns null until the card with that id has been loaded, which is what openView waits on.
  LandingPageTemplateCard* templateCard(const char* id) {
    return view_->findChild<LandingPageTemplateCard*>(QStringLiteral("promptWizardTemplate_") + id);
  }
  // Sends the events straight to the widget, so it works even where another widget covers it or it
  // is scrolled out of sight. Use pressOnScreen where the place on the window matters. The release
  // reports no button held, as Qt does once the last one is up.
  void tap(QWidget* widget) {
    QMouseEvent press(QEvent::MouseButtonPress, QPointF(5, 5), widget->mapToGlobal(QPointF(5, 5)), Qt::LeftButton,
                      Qt::LeftButton, Qt::NoModifier);
    QMouseEvent release(QEvent::MouseButtonRelease, QPointF(5, 5), widget->mapToGlobal(QPointF(5, 5)), Qt::LeftButton,
                        Qt::NoButton, Qt::NoModifier);
    QCoreApplication::sendEvent(widget, &press);
    QCoreApplication::sendEvent(widget, &release);
  }
  QList<std::optional<ProductImagePromptWizardResult>> exits;
};

TEST_F(ProductImagePromptWizardViewTest, TheBarsFollowTheStepsAndTheGeneration) {
  // The first read already brings the picture and it comes at once, so this test can wait in real
  // time without a two-second pause.
  answerReads([this](int) -> std::optional<fake_platform::ImageGenerationOutcome> {
    return promptOutcome(QStringLiteral("completed"), pictureUrl());
  });
  openView(720, inputs());
  EXPECT_FALSE(view_->nextButton()->isEnabled());
  EXPECT_FALSE(view_->nextLabel()->badge()) << "no price outside the customize step";
  EXPECT_FALSE(view_->settingsButton()->isVisibleTo(view_.get()));
  tap(templateCard("ipt_studio"));
  EXPECT_TRUE(templateCard("ipt_studio")->options().selected);
  EXPECT_TRUE(view_->nextButton()->isEnabled());
  common_views_test::pressOnScreen(view_->nextButton());
  EXPECT_EQ(view_->bloc().state().step, ProductImagePromptStep::customize);
  ASSERT_TRUE(view_->nextLabel()->badge()) << "the price in the customize step";
  EXPECT_GT(view_->nextLabel()->badge()->priceDzd(), 0);
  EXPECT_TRUE(view_->settingsButton()->isVisibleTo(view_.get()));
  // Deselecting every picture disables Next.
  view_->bloc().toggleSource(QStringLiteral("main"));
  EXPECT_FALSE(view_->nextButton()->isEnabled());
  // media_0 is now the only selected picture, which is why the exit at the end names it as the
  // source and not main.
  view_->bloc().toggleSource(QStringLiteral("media_0"));

  common_views_test::pressOnScreen(view_->nextButton());
  EXPECT_TRUE(view_->bloc().state().isGenerating);
  // While a generation runs, Next, Back and close are all disabled, so the view offers no way to
  // leave the step halfway. Only Next is checked again after the end.
  EXPECT_FALSE(view_->nextButton()->isEnabled());
  EXPECT_FALSE(view_->backButton()->isEnabled());
  EXPECT_FALSE(view_->closeButton()->isEnabled());
  EXPECT_FALSE(view_->nextLabel()->badge());
  ASSERT_TRUE(waitUntil([&] { return !view_->bloc().state().isGenerating; }));
  EXPECT_TRUE(view_->nextButton()->isEnabled());
  EXPECT_TRUE(view_->findChild<QPushButton*>(QStringLiteral("promptWizardDownload")));
  common_views_test::pressOnScreen(view_->nextButton());
  ASSERT_EQ(exits.size(), 1);
  ASSERT_TRUE(exits[0]);
  EXPECT_EQ(exits[0]->source.id, QStringLiteral("media_0"));
}

TEST_F(ProductImagePromptWizardViewTest, BackInTheTemplateStepAndTheCloseButtonLeaveWithoutAResult) {
  openView(720, inputs());
  common_views_test::pressOnScreen(view_->backButton());
  common_views_test::pressOnScreen(view_->closeButton());
  // Back has already left from the first step, so the close press that follows must not call the
  // exit a second time. The size is checked first because value(0) of an empty list would also
  // give an empty result.
  EXPECT_EQ(exits.size(), 1) << "the wizard leaves once";
  EXPECT_FALSE(exits.value(0));
}

TEST_F(ProductImagePromptWizardViewTest, AStepComesInFromItsSideAndStandsWithoutItsFade) {
  timing::TestClock clock;
  const int side = UiScale::instance().px(24);
  for (const Qt::LayoutDirection direction : {Qt::LeftToRight, Qt::RightToLeft}) {
    openView(720, inputs());
    // Set on the view directly, so the direction is tested without a change of language. It has to
    // be set before Next is pressed, because the entry takes its side from it.
    view_->setLayoutDirection(direction);
    const bool rtl = direction == Qt::RightToLeft;
    tap(templateCard("ipt_studio"));
    common_views_test::pressOnScreen(view_->nextButton());
    QWidget* content = view_->stepContent();
    ASSERT_TRUE(content);
    auto* fade = qobject_cast<QGraphicsOpacityEffect*>(content->graphicsEffect());
    ASSERT_TRUE(fade);
    // The test clock has not moved since the press, so the entry stands at its very start and the
    // step cannot be seen yet.
    EXPECT_EQ(fade->opacity(), 0.0);
    QLayout* column = content->parentWidget()->layout();
    // Read before the first frame, while the margins still have their resting values. The same
    // values must be back once the entry has ended.
    const QMargins base = column->contentsMargins();
    EXPECT_EQ(base.left(), side);
    // 100 ms falls inside the run, so values between start and end can be seen; the 300 ms that
    // follow go past its end.
    clock.advance(100ms);
    EXPECT_GT(fade->opacity(), 0.0);
    EXPECT_LT(fade->opacity(), 1.0);
    // Forward, it comes in from the side ahead: the right in left-to-right.
    EXPECT_GT(rtl ? column->contentsMargins().right() : column->contentsMargins().left(), side);
    // The slide is made with one margin only. In left-to-right a wider left margin pushes the
    // content to the right, and it moves back as the margin shrinks. The opposite margin must not
    // move.
    EXPECT_EQ(rtl ? column->contentsMargins().left() : column->contentsMargins().right(), side);
    // A frame that reads the clock late can report the end before the last
    // frame does: the fade stays until the run itself ends.
    auto* entry = content->findChild<AnimationController*>(QString(), Qt::FindDirectChildrenOnly);
    ASSERT_TRUE(entry);
    // Reports the end value twice while the run is still going. Taking the effect off on the value
    // 1.0 would remove it here, too early and then once more; it may go only when the run itself
    // ends.
    emit entry->valueChanged(1.0);
    emit entry->valueChanged(1.0);
    EXPECT_EQ(content->graphicsEffect(), fade);
    clock.advance(300ms);
    EXPECT_FALSE(content->graphicsEffect());
    EXPECT_EQ(column->contentsMargins(), base);

    // Back: from the other side.
    common_views_test::pressOnScreen(view_->backButton());
    // Each step has its own content, so the content and its layout are looked up again; the
    // pointers from the step before must not be used any more.
    content = view_->stepContent();
    ASSERT_TRUE(content && content->graphicsEffect());
    column = content->parentWidget()->layout();
    clock.advance(100ms);
    EXPECT_GT(rtl ? column->contentsMargins().left() : column->contentsMargins().right(), side);
    EXPECT_EQ(rtl ? column->contentsMargins().right() : column->contentsMargins().left(), side);
    clock.advance(300ms);
    EXPECT_FALSE(content->graphicsEffect());
    view_.reset();
  }
}

TEST_F(ProductImagePromptWizardViewTest, ASelectedPictureShowsItsBadgeOverThePicture) {
  openView(720, inputs());
  tap(templateCard("ipt_studio"));
  common_views_test::pressOnScreen(view_->nextButton());
  auto* step = view_->findChild<ProductImagePromptCustomizeStep*>();
  ASSERT_TRUE(step);
  PromptSourceCard* main = step->card(QStringLiteral("main"));
  ASSERT_TRUE(main && main->isSelected());
  // A picture that is not selected has no badge widget at all, not merely a hidden one, since
  // findChild would find a hidden one too.
  EXPECT_FALSE(step->card(QStringLiteral("media_0"))->findChild<QWidget*>(QStringLiteral("promptSourceSelectedBadge")));
  auto* badge = main->findChild<QWidget*>(QStringLiteral("promptSourceSelectedBadge"));
  auto* picture = main->findChild<PromptWizardPicture*>();
  ASSERT_TRUE(badge && picture);
  test_support::drainEvents();
  EXPECT_TRUE(picture->geometry().contains(badge->geometry().center())) << "on the picture's corner";
  // Drawn above the picture: the badge's fill shows, not the picture.
  const QImage shown = main->grab().toImage();
  // Takes a point in the badge's upper part and not its centre. On a badge 20 high that is 4 below
  // its top.
  const QPoint probe(badge->geometry().center().x(), badge->geometry().top() + badge->height() / 5);
  // The grabbed image is in device pixels while the point is in logical ones. On a screen with
  // ratio 2 the point (10, 4) is pixel (20, 8); without the factor the probe would miss the badge
  // there.
  const QColor seen = shown.pixelColor(probe * shown.devicePixelRatio());
  const QColor primary = currentTheme().colorScheme.primary;
  // The differences of the three channels are added up and may reach 24, which leaves room for
  // slight blending but not for a picture showing in place of the fill.
  EXPECT_LE(std::abs(seen.red() - primary.red()) + std::abs(seen.green() - primary.green()) +
                std::abs(seen.blue() - primary.blue()),
            24)
      << seen.name().toStdString() << " against " << primary.name().toStdString();
}

// The bottom bar under the theme's rules (which give every button a least
// width each time it is polished, and a look of its own while disabled):
// Next shows its whole label before a template is chosen (disabled) and
// after (enabled), in each language at a narrow and a wide width, and again
// once the theme is applied anew; Back and close point to the start, Next's
// chevron to the end, in the direction of the moment, and the bar is worded
// in the language of the moment: opened in one language, switched to the
// other while it shows.
TEST_F(ProductImagePromptWizardViewTest, TheBarShowsNextWholeInEveryStateAndItsArrowsFollowTheDirection) {
  PromptWizardEnglish english;
  UiScale scale;
  // The controller is given the scale by reference, so the scale is declared first and outlives
  // it.
  ThemeController theme{scale};
  theme.apply(getTheme(Brightness::light, QColor::fromRgba(0xFF18AC18)));
  const auto code = [](AppLocale locale) {
    return locale == AppLocale::ar ? QStringLiteral("ar") : locale == AppLocale::fr ? QStringLiteral("fr")
                                                                                     : QStringLiteral("en");
  };
  // The label counts as whole when its shown text equals its full text, it is at least as wide as
  // it asks to be, and it lies inside the button. Each check catches a different fault:
  // shortening, squeezing and clipping. Events are drained first so that the layout has settled.
  const auto expectWhole = [&](const char* state) {
    SCOPED_TRACE(state);
    test_support::drainEvents();
    AiGenerateLabelWithPrice* label = view_->nextLabel();
    ASSERT_TRUE(label);
    EXPECT_EQ(label->shownLabel(), label->label());
    EXPECT_GE(label->width(), label->sizeHint().width());
    // The label need not be a direct child of the button, so its corner is mapped into the
    // button's coordinates before the two are compared.
    const QRect inButton(label->mapTo(view_->nextButton(), QPoint()), label->size());
    EXPECT_TRUE(view_->nextButton()->rect().contains(inButton));
    QWidget* bar = view_->findChild<QWidget*>(QStringLiteral("promptWizardBottomBar"));
    ASSERT_TRUE(bar);
    EXPECT_TRUE(view_->rect().contains(bar->geometry()));
  };
  // The expected direction comes from the current locale at the time of the call, so the same
  // check serves before and after a switch. In Arabic the start is on the right, so Back and close
  // must point right and Next's chevron left.
  const auto expectArrows = [&] {
    test_support::drainEvents();
    const bool rtl = LocaleSettings::instance().currentLocale() == AppLocale::ar;
    ASSERT_EQ(view_->layoutDirection(), rtl ? Qt::RightToLeft : Qt::LeftToRight);
    EXPECT_EQ(test_support::pointsRight(view_->backButton()->icon().pixmap(view_->backButton()->iconSize()).toImage()),
              rtl);
    EXPECT_EQ(test_support::pointsRight(view_->closeButton()->icon().pixmap(view_->closeButton()->iconSize()).toImage()),
              rtl);
    // The button holds several labels; the chevron is the one with a picture.
    QLabel* chevron = nullptr;
    for (auto* label : view_->nextButton()->findChildren<QLabel*>())
      if (!label->pixmap().isNull()) chevron = label;
    ASSERT_TRUE(chevron);
    EXPECT_EQ(test_support::pointsRight(chevron->pixmap().toImage()), !rtl);
  };
  for (const AppLocale locale : {AppLocale::ar, AppLocale::en, AppLocale::fr}) {
    for (const int width : {420, 1400}) {
      // The language is set before the view is opened, because the round before ended in the other
      // one.
      PromptWizardEnglish::use(locale);
      SCOPED_TRACE((code(locale) + QStringLiteral(" %1").arg(width)).toStdString());
      openView(width, inputs());
      ASSERT_FALSE(view_->nextButton()->isEnabled());
      expectWhole("disabled");
      expectArrows();
      // The theme's rules applied again (the merchant changes the theme)
      // polish every button anew.
      theme.apply(getTheme(Brightness::dark, QColor::fromRgba(0xFF18AC18)));
      expectWhole("disabled, the theme changed");
      theme.apply(getTheme(Brightness::light, QColor::fromRgba(0xFF18AC18)));
      expectWhole("disabled, the theme back");
      test_support::keepScreenshot(view_->grab().toImage(),
                                   QStringLiteral("hands151-prompt-wizard-%1-%2-disabled").arg(code(locale)).arg(width));
      tap(templateCard("ipt_studio"));
      ASSERT_TRUE(view_->nextButton()->isEnabled());
      expectWhole("enabled");
      // The other reading direction while the wizard shows.
      const AppLocale other = locale == AppLocale::ar ? AppLocale::fr : AppLocale::ar;
      PromptWizardEnglish::use(other);
      test_support::drainEvents();
      // Worded again in the new language.
      EXPECT_EQ(view_->nextLabel()->label(), promptTestTexts().imagePromptWizard().actions().continue_());
      EXPECT_EQ(view_->backButton()->text(), promptTestTexts().imagePromptWizard().actions().back());
      expectWhole("switched");
      expectArrows();
      test_support::keepScreenshot(
          view_->grab().toImage(),
          QStringLiteral("hands151-prompt-wizard-%1-%2-opened-in-%3").arg(code(other)).arg(width).arg(code(locale)));
      view_.reset();
    }
  }
}

// The customize step's source cards in each language, narrow and wide: each
// label the wizard gives ("Main image", "Gallery image 1": the number is what
// tells two gallery pictures apart) shows whole beside its edit button,
// inside its card; a label of the merchant's longer than any card ends in an
// ellipsis, inside its card too.
TEST_F(ProductImagePromptWizardViewTest, TheSourceCardsShowTheirOwnLabelsWholeAndEndALongOneInAnEllipsis) {
  PromptWizardEnglish english;
  UiScale scale;
  ThemeController theme{scale};
  theme.apply(getTheme(Brightness::light, QColor::fromRgba(0xFF18AC18)));
  const QString longLabel = QStringLiteral("Une photo du caftan brodé portée en plein jour sur la terrasse");
  // An ellipsis as the font draws it: its own sign, or three dots.
  const auto elided = [](const QString& text) { return text.contains(u'\u2026') || text.contains(QStringLiteral("...")); };
  // Returns the label, so it cannot use the fatal assertions, which need a function without a
  // result. It records the failure and returns null instead, and the callers stop on that.
  const auto expectInside = [](PromptSourceCard* card) -> QLabel* {
    auto* label = card->findChild<QLabel*>(QStringLiteral("promptSourceLabel"));
    auto* edit = card->findChild<QToolButton*>(QStringLiteral("promptSourceLabelButton"));
    if (!label || !edit) {
      ADD_FAILURE() << "no label or no edit button";
      return nullptr;
    }
    EXPECT_TRUE(card->rect().contains(label->geometry()));
    EXPECT_FALSE(label->geometry().intersects(edit->geometry()));
    // Compares the width of the drawn text with the room inside the label. Geometry alone would
    // not show a text that is cut off at the label's edge.
    EXPECT_LE(label->fontMetrics().horizontalAdvance(label->text()), label->contentsRect().width());
    return label;
  };
  for (const AppLocale locale : {AppLocale::ar, AppLocale::en, AppLocale::fr}) {
    PromptWizardEnglish::use(locale);
    for (const int width : {420, 1400}) {
      SCOPED_TRACE(QStringLiteral("%1 %2").arg(int(locale)).arg(width).toStdString());
      openView(width, inputs());
      tap(templateCard("ipt_studio"));
      common_views_test::pressOnScreen(view_->nextButton());
      ASSERT_TRUE(waitUntil([&] { return view_->findChild<ProductImagePromptCustomizeStep*>() != nullptr; }));
      test_support::drainEvents();
      // Looked up on each use, so no pointer to the step is kept across the label change below.
      const auto step = [&] { return view_->findChild<ProductImagePromptCustomizeStep*>(); };
      // A copy, because setLabel below changes the bloc's state while the ids are still needed.
      const QList<ProductImagePromptSource> sources = view_->bloc().state().sources;
      ASSERT_GE(sources.size(), 2);
      for (const ProductImagePromptSource& source : sources) {
        SCOPED_TRACE(source.label.toStdString());
        PromptSourceCard* card = step()->card(source.id);
        ASSERT_TRUE(card);
        QLabel* label = expectInside(card);
        ASSERT_TRUE(label);
        EXPECT_TRUE(label->text().contains(source.label)) << label->text().toStdString();
        // Together with the check above this means whole: the label is there in full and nothing
        // has been shortened around it.
        EXPECT_FALSE(elided(label->text())) << label->text().toStdString();
      }
      view_->bloc().setLabel(sources.last().id, longLabel);
      test_support::drainEvents();
      // The card is fetched again after the label change, since the one from the loop need not be
      // the card that now shows the source.
      PromptSourceCard* card = step()->card(sources.last().id);
      ASSERT_TRUE(card);
      QLabel* label = expectInside(card);
      ASSERT_TRUE(label);
      EXPECT_TRUE(elided(label->text())) << label->text().toStdString();
      view_.reset();
    }
  }
}

// Pictures for a person to look at (kept only with QUELVA_SCREENSHOT_DIR).
TEST_F(ProductImagePromptWizardViewTest, ScreenshotsOfTheThreeSteps) {
  UiScale scale;
  ThemeController theme{scale};
  theme.apply(getTheme(Brightness::light, QColor::fromRgba(0xFF18AC18)));
  // The picture comes with the first reply, so no poll pause holds up the pictures of the apply
  // step.
  server().overrideRoute("POST", kPromptGeneratePath,
                         Override::reply(201, Json{{"id", "gen_x"}, {"generatedImageUrl", pictureUrl().toStdString()}}));
  for (const AppLocale locale : {AppLocale::ar, AppLocale::en}) {
    PromptWizardEnglish::use(locale);
    const QString code = locale == AppLocale::ar ? QStringLiteral("ar") : QStringLiteral("en");
    for (const int width : {480, 1400}) {
      openView(width, inputs());
      const QString suffix = code + QStringLiteral("_%1").arg(width);
      test_support::drainEvents();
      test_support::keepScreenshot(view_->grab().toImage(), QStringLiteral("prompt_wizard_template_") + suffix);
      tap(templateCard("ipt_studio"));
      test_support::drainEvents();
      test_support::keepScreenshot(view_->grab().toImage(), QStringLiteral("prompt_wizard_template_chosen_") + suffix);
      common_views_test::pressOnScreen(view_->nextButton());
      // The step has come in: no fading effect left on it.
      ASSERT_TRUE(waitUntil([&] { return view_->stepContent() && !view_->stepContent()->graphicsEffect(); }));
      test_support::keepScreenshot(view_->grab().toImage(), QStringLiteral("prompt_wizard_customize_") + suffix);
      common_views_test::pressOnScreen(view_->nextButton());
      ASSERT_TRUE(waitUntil([&] { return !view_->bloc().state().isGenerating; }));
      // A guarded pointer, because the picture may be deleted while events run during the wait.
      // The wait then ends instead of reading a dead widget.
      QPointer<PromptWizardPicture> result = view_->findChild<PromptWizardPicture*>(QStringLiteral("promptWizardResult"));
      ASSERT_TRUE(result);
      // The outcome is left unchecked: a picture still loading when the time runs out gives a less
      // useful screenshot but does not fail the test.
      waitUntil([&] { return !result || !result->isLoading(); });
      // Loading and the step's entry run independently, so the fade is waited for separately;
      // otherwise the screenshot could catch the step half transparent.
      ASSERT_TRUE(waitUntil([&] { return view_->stepContent() && !view_->stepContent()->graphicsEffect(); }));
      test_support::keepScreenshot(view_->grab().toImage(), QStringLiteral("prompt_wizard_apply_") + suffix);
      view_.reset();
    }
  }
  PromptWizardEnglish::use(AppLocale::en);
}

}  // namespace
}  // namespace ravureda
