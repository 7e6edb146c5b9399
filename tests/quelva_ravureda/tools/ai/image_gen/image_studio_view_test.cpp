#include "quelva_ravureda/src/tools/ai/image_gen/image_studio_view.h"

#include "quelva_ravureda/i18n/strings.h"
#include "quelva_ravureda/src/uploader/cubit/widgets/image_editor_integration.h"
#include "tests/quelva_ravureda/tools/ai/image_gen/image_studio_fixture.h"
#include "quelva_ravureda/src/widgets/landing_page_template_card.h"
#include "quelva_ravureda/src/widgets/snack_bar_queue.h"
#include "tests/support/png_bytes.h"
#include "timing/test_clock.h"

#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QLabel>
#include <QPushButton>
#include <QTemporaryDir>
#include <QTest>
#include <QToolButton>

namespace ravureda::studio_test {
namespace {

namespace ev = image_studio_event;
using test_support::waitUntil;

quelva::ImagePromptTemplate promptTemplateOf(const char* prompt, const char* schema, const char* props = "{}") {
  quelva::ImagePromptTemplate promptTemplate;
  promptTemplate.id = QStringLiteral("tpl");
  promptTemplate.prompt = QString::fromUtf8(prompt);
  promptTemplate.propsSchema = quelva::JsonObject(quelva::Json::parse(QByteArray(schema)));
  promptTemplate.props = quelva::JsonObject(quelva::Json::parse(QByteArray(props)));
  return promptTemplate;
}

TEST(ImageStudioTemplates, RenderingReplacesThePlaceholdersOfFilledVariablesAndListsThem) {
  struct Case {
    const char* name;
    const char* prompt;
    const char* schema;
    const char* props;
    const char* rendered;
  };
  const QList<Case> cases = {
      {"only the first of two filled", "A {product} on a {surface}",
       R"({"product": {"name": "Product", "placeholder": "{product}"}, "surface": {"name": "Surface", "placeholder": "{surface}"}})",
       R"({"product": " caftan "})", "A caftan on a {surface}\n\nTemplate variables\n- Product: caftan"},
      {"a key of two words without a name", "Shot", R"({"background_color": {}})", R"({"background_color": "beige"})",
       "Shot\n\nTemplate variables\n- Background color: beige"},
      {"an empty placeholder lists but replaces nothing", "Keep  as is", R"({"mood": {"name": "Mood", "placeholder": ""}})",
       R"({"mood": "calm"})", "Keep  as is\n\nTemplate variables\n- Mood: calm"},
      {"a number is written as text", "{n} items", R"({"n": {"name": "Count", "placeholder": "{n}"}})", R"({"n": 3})",
       "3 items\n\nTemplate variables\n- Count: 3"},
      {"no value lists nothing", "  Plain prompt  ", R"({"x": {"placeholder": "{x}"}})", "{}", "Plain prompt"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    EXPECT_EQ(renderTemplatePrompt(promptTemplateOf(c.prompt, c.schema), quelva::Json::parse(QByteArray(c.props)),
                                   QStringLiteral("Template variables"))
                  .toStdString(),
              c.rendered);
  }
  EXPECT_EQ(renderTemplatePrompt(std::nullopt, quelva::Json::object(), QStringLiteral("Template variables")), "");
}

TEST(ImageStudioTemplates, ApplyingFillsMissingAndNullValuesFromTheDefaults) {
  const auto promptTemplate = promptTemplateOf(
      "p", R"({"a": {"default": "A"}, "b": {"default": "B"}, "c": {"default": "C"}, "d": {}})",
      R"({"a": null, "b": "given", "extra": 1})");
  EXPECT_EQ(templatePropsWithDefaults(promptTemplate),
            quelva::Json::parse(QByteArray(R"({"a": "A", "b": "given", "extra": 1, "c": "C"})")));
}

TEST(ImageStudioTemplates, TagsAreTrimmedUniqueAndSorted) {
  quelva::ImagePromptTemplate one, two;
  one.tags = {QStringLiteral(" shoes"), QStringLiteral(""), QStringLiteral("caftan")};
  two.tags = {QStringLiteral("caftan "), QStringLiteral("  ")};
  EXPECT_EQ(promptTemplateTags({one, two}), (QStringList{QStringLiteral("caftan"), QStringLiteral("shoes")}));
}

TEST(ImageStudioScreen, TheTooltipCarriesTheRoundedEstimate) {
  EXPECT_EQ(imageStudioActionTooltip(QStringLiteral("Generate"), 35.4, QStringLiteral("DZD")), "Generate · 35 DZD");
  EXPECT_EQ(imageStudioActionTooltip(QStringLiteral("Generate"), 35.5, QStringLiteral("DZD")), "Generate · 36 DZD");
  EXPECT_EQ(imageStudioActionTooltip(QStringLiteral("Generate"), std::nullopt, QStringLiteral("DZD")), "Generate");
}

TEST(ImageStudioExport, FileNamesKeepTheMerchantsNameAndEndInPng) {
  struct Case {
    const char* typed;
    const char* fileName;
    ExportFileName saved;
    const char* mime;
  };
  const QList<Case> cases = {
      {"", "quelva_ai_1718000000000.png", {"quelva_ai_1718000000000", "png"}, "image/png"},
      {"  photo ", "photo.png", {"photo", "png"}, "image/png"},
      {"photo.PNG", "photo.PNG", {"photo", "PNG"}, "image/png"},
      {"my.photo", "my.photo.png", {"my.photo", "png"}, "image/png"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.typed);
    const QString name = exportDefaultFileName(QString::fromUtf8(c.typed), 1718000000000);
    EXPECT_EQ(name, c.fileName);
    const ExportFileName split = splitExportFileName(name);
    EXPECT_EQ(split, c.saved);
    EXPECT_EQ(mimeTypeForImageExtension(split.extension), c.mime);
  }
}

class ImageStudioViewTest : public ImageStudioTest {
 protected:
  void SetUp() override {
    ImageStudioTest::SetUp();
    promptTemplates_ = std::make_unique<quelva::ImagePromptTemplateRepository>(*client_);
    (void)test_support::runTask(LocaleSettings::instance().setLocale(AppLocale::en));
  }
  void TearDown() override {
    delete window_;
    // No snack bar of this screen waits for the next test's window.
    SnackBarQueue::instance().clear();
    promptTemplates_.reset();
    ImageStudioTest::TearDown();
  }
  std::unique_ptr<quelva::ImagePromptTemplateRepository> promptTemplates_;
  ImageStudioView* open(QSize size, QVariantMap arguments = {}) {
    window_ = new QWidget;
    ImageStudioViewServices services;
    services.studio.generations = generations_.get();
    services.studio.images = &images_;
    services.studio.events = events_;
    services.downloadFolder = downloads_.path();
    services.editImage = [this](QWidget*, std::optional<QByteArray> bytes,
                                std::optional<QString> url) -> QCoro::Task<std::optional<QByteArray>> {
      editedFrom_ = bytes ? QStringLiteral("bytes") : url.value_or(QStringLiteral("none"));
      std::optional<QByteArray> result = editorResult_;
      co_return result;
    };
    auto* view = new ImageStudioView(std::move(services), arguments, window_);
    window_->resize(size);
    view->resize(size);
    window_->show();
    return view;
  }

  QWidget* window_ = nullptr;
  QTemporaryDir downloads_;
  QString editedFrom_;
  std::optional<QByteArray> editorResult_;
};

TEST_F(ImageStudioViewTest, TheSidebarAndBackButtonFromTwelveHundredAndTheFullButtonFromFiveHundred) {
  struct Case {
    int width;
    bool sidebar;
    bool fullButton;
  };
  for (const Case& c : QList<Case>{{1200, true, true}, {1199, false, true}, {500, false, true}, {499, false, false}}) {
    SCOPED_TRACE(c.width);
    ImageStudioView* view = open(QSize(c.width, 800));
    EXPECT_EQ(view->sidebar()->isVisibleTo(window_), c.sidebar);
    EXPECT_EQ(view->generateButton()->isVisibleTo(window_), c.fullButton);
    EXPECT_EQ(view->compactGenerateButton()->isVisibleTo(window_), !c.fullButton);
    EXPECT_EQ(view->actionTooltip(), "Generate");
    delete window_;
    window_ = nullptr;
  }
}

TEST_F(ImageStudioViewTest, OpeningAConversationShowsItsLatestResultAndAFailedOpeningSaysWhy) {
  ImageStudioView* view = open(QSize(1400, 900), {{QStringLiteral("generationId"), QStringLiteral("gen_002")}});
  ASSERT_TRUE(waitUntil([&] { return !view->bloc().state().isOpening && !view->bloc().state().history.isEmpty(); }));
  const ImageStudioState& state = view->bloc().state();
  EXPECT_EQ(state.generationId, QStringLiteral("gen_002"));
  EXPECT_EQ(state.generatedImageUrl, QStringLiteral("https://cdn.example/gen_002.png"));
  EXPECT_EQ(state.historyIndex, 0);
  EXPECT_EQ(view->actionText(), "Apply");
  EXPECT_TRUE(view->findChild<QPushButton*>(QStringLiteral("imageStudioExport"))->isVisibleTo(window_));

  // Another user's generation is not found: the loader closes with the error.
  view->bloc().add(ev::OpenGeneration{QStringLiteral("gen_001x"), std::nullopt});
  ASSERT_TRUE(waitUntil([&] { return view->bloc().state().notice.kind == ImageStudioNotice::Kind::error; }));
  EXPECT_FALSE(view->bloc().state().isOpening);
  EXPECT_EQ(view->bloc().state().generationId, QStringLiteral("gen_002"));
  EXPECT_FALSE(view->bloc().state().notice.detail.isEmpty());
}

// Counts the replies of one address that reached the client.
class StudioReplyCounter final : public quelva::HttpInterceptor {
 public:
  explicit StudioReplyCounter(QString path) : path_(std::move(path)) {}
  void onResponse(const quelva::HttpResponse& response) override { seen += response.url().path() == path_; }
  int seen = 0;

 private:
  QString path_;
};

fake_platform::Reply studioPngReply(QColor color) {
  fake_platform::Reply reply;
  reply.headers.append(qMakePair(QByteArray("Content-Type"), QByteArray("image/png")));
  reply.body = test_support::pngBytes(color);
  return reply;
}

TEST_F(ImageStudioViewTest, ALateDownloadForAnEntryLeftNeverReplacesThePictureOnShow) {
  timing::TestClock serverClock;
  server().setClock(serverClock);
  for (const auto& [path, color] : {std::pair{"/storage/slow.png", QColor(Qt::red)}, {"/storage/quick.png", QColor(Qt::blue)}})
    server().addRoute("GET", QString::fromLatin1(path), [color](const fake_platform::Request&) { return studioPngReply(color); },
                      fake_platform::Access::Public);
  server().overrideRoute("GET", QStringLiteral("/storage/slow.png"), fake_platform::Override::delayed(300ms));
  auto counter = std::make_shared<StudioReplyCounter>(QStringLiteral("/storage/slow.png"));
  images_.addInterceptor(counter);
  ImageStudioView* view = open(QSize(1400, 900));

  fake_platform::Json message = {{"id", "gen_x"}, {"status", "completed"}};
  message["generations"] = fake_platform::Json::array(
      {{{"id", "r1"}, {"generatedImageUrl", (hostUrl() + "/storage/slow.png").toStdString()}},
       {{"id", "r2"}, {"generatedImageUrl", (hostUrl() + "/storage/quick.png").toStdString()}}});
  view->bloc().add(ev::RealtimeMessage{quelva::Json(message)});
  ASSERT_TRUE(waitUntil([&] { return view->bloc().state().history.size() == 2; }));
  view->bloc().add(ev::RestoreEntry{0});
  ASSERT_TRUE(waitUntil([&] { return !server().requests("GET", QStringLiteral("/storage/slow.png")).isEmpty(); }));
  // The merchant moves on before the first picture has come.
  view->bloc().add(ev::RestoreEntry{1});
  ASSERT_TRUE(waitUntil([&] { return view->bloc().state().imageBytes.has_value(); }));
  EXPECT_EQ(view->bloc().state().imageBytes, test_support::pngBytes(Qt::blue));

  serverClock.advance(300ms);
  ASSERT_TRUE(waitUntil([&] { return counter->seen == 1; }));
  QCoreApplication::processEvents();
  QCoreApplication::processEvents();
  EXPECT_EQ(view->bloc().state().imageBytes, test_support::pngBytes(Qt::blue));
  EXPECT_EQ(view->bloc().state().imageSourceUrl, hostUrl() + QStringLiteral("/storage/quick.png"));
  images_.removeInterceptor(counter);
  server().setClock(timing::systemClock());
}

TEST_F(ImageStudioViewTest, DownloadsSaveUnderTheTypedNameAndAPictureThatCannotBeFetchedSaysSo) {
  ImageStudioView* view = open(QSize(1400, 900));
  view->bloc().add(ev::ShowImage{test_support::pngBytes(Qt::green), std::nullopt});
  ASSERT_TRUE(waitUntil([&] { return view->bloc().state().imageBytes.has_value(); }));
  (void)test_support::runTask(view->exportDownload(QStringLiteral("photo.PNG")));
  EXPECT_TRUE(QFile::exists(QDir(downloads_.path()).filePath(QStringLiteral("photo.PNG"))));

  // Only an address, which answers 404.
  view->bloc().add(ev::ClearImage{});
  fake_platform::Json message = {{"id", "gen_y"}, {"status", "completed"}};
  message["generations"] = fake_platform::Json::array(
      {{{"id", "r404"}, {"generatedImageUrl", (hostUrl() + "/storage/missing.png").toStdString()}}});
  view->bloc().add(ev::RealtimeMessage{quelva::Json(message)});
  view->bloc().add(ev::RestoreEntry{0});
  ASSERT_TRUE(waitUntil([&] { return view->bloc().state().generatedImageUrl.has_value(); }));
  (void)test_support::runTask(view->exportDownload(QString()));
  // Nothing more is written (the merchant is told "Failed to load image").
  EXPECT_EQ(QDir(downloads_.path()).entryList(QDir::Files).size(), 1);
}

TEST_F(ImageStudioViewTest, TheEditorGetsTheBytesElseTheAddressAndItsResultBecomesThePictureToEdit) {
  ImageStudioView* view = open(QSize(1400, 900));
  (void)test_support::runTask(view->openImageEditor());
  // Nothing to edit: the editor does not open.
  EXPECT_TRUE(editedFrom_.isEmpty());

  view->bloc().add(ev::ShowImage{test_support::pngBytes(Qt::green), QStringLiteral("https://cdn.example/src.png")});
  ASSERT_TRUE(waitUntil([&] { return view->bloc().state().imageBytes.has_value(); }));
  editorResult_ = test_support::pngBytes(Qt::yellow);
  (void)test_support::runTask(view->openImageEditor());
  EXPECT_EQ(editedFrom_, "bytes");
  ASSERT_TRUE(waitUntil([&] { return view->bloc().state().imageBytes == test_support::pngBytes(Qt::yellow); }));
  EXPECT_TRUE(view->bloc().state().isEditing);
  EXPECT_EQ(view->bloc().state().imageSourceUrl, QStringLiteral("https://cdn.example/src.png"));

  // Leaving the editor keeps the picture.
  editorResult_.reset();
  (void)test_support::runTask(view->openImageEditor());
  EXPECT_EQ(view->bloc().state().imageBytes, test_support::pngBytes(Qt::yellow));
}

TEST_F(ImageStudioViewTest, APickedTemplateIsAppliedWithItsDefaultsAndItsVariablesDialogChangesThem) {
  QString formSchemaKeys;
  int formsBuilt = 0;
  std::function<void(QString, quelva::Json)> report;
  ImageStudioView* view = nullptr;
  {
    window_ = new QWidget;
    ImageStudioViewServices services;
    services.studio.generations = generations_.get();
    services.studio.images = &images_;
    services.promptTemplates = promptTemplates_.get();
    services.templatePropsForm = [&](const quelva::JsonObject& schema, const quelva::Json&,
                                     std::function<void(QString, quelva::Json)> changed) -> QWidget* {
      formSchemaKeys = schema.keys().join(u',');
      ++formsBuilt;
      report = std::move(changed);
      return new QLabel(QStringLiteral("form"));
    };
    view = new ImageStudioView(std::move(services), {}, window_);
    window_->resize(1400, 900);
    view->resize(1400, 900);
    window_->show();
  }
  (void)view->showPromptTemplatePicker();
  LandingPageTemplateCard* card = nullptr;
  ASSERT_TRUE(waitUntil([&] {
    card = window_->findChild<LandingPageTemplateCard*>(QStringLiteral("imageStudioTemplateCard_ipt_studio"));
    return card != nullptr;
  }));
  QTest::mouseClick(card, Qt::LeftButton);
  ASSERT_TRUE(waitUntil([&] { return view->bloc().state().selectedTemplate.has_value(); }));
  EXPECT_EQ(view->bloc().state().selectedTemplate->id, "ipt_studio");
  EXPECT_EQ(view->bloc().state().templateProps, quelva::Json::parse(QByteArray(R"({"background": "white"})")));
  ASSERT_TRUE(waitUntil([&] { return static_cast<bool>(report); }));
  EXPECT_EQ(formSchemaKeys, "background");
  report(QStringLiteral("background"), quelva::Json(QStringLiteral("sand")));
  ASSERT_TRUE(waitUntil([&] {
    return view->bloc().state().templateProps == quelva::Json::parse(QByteArray(R"({"background": "sand"})"));
  }));
  EXPECT_TRUE(view->bloc().effectivePrompt().contains(QStringLiteral("- Fond: sand")));
  // A change keeps the form the merchant is typing in.
  test_support::drainEvents();
  EXPECT_EQ(formsBuilt, 1);
}

}  // namespace
}  // namespace ravureda::studio_test
