/*
 * Checks the choices a merchant has before an AI picture or page is generated: shape, output size,
 * reference resolution, model and the price that follows from them. The plain tests call the
 * functions with fixed values, while those on the fixture load a configuration from the platform
 * double into a widget tree and read it back through a view of that tree. A change made on the
 * double has to be set before the view is loaded; after that a new configuration object is handed
 * to the provider. The tests at the end build the menu's widgets, press them and switch the
 * language while they show.
 */
#include "quelva_ravureda/src/tools/ai/ai_generation_choices.h"

#include "quelva/attachments/attachment.h"
#include "quelva/configs/app_config.h"
#include "quelva/configs/config_repository.h"
#include "quelva/core/http_client.h"
#include "quelva_ravureda/i18n/strings.h"
#include "quelva_ravureda/i18n/strings_app_ai_image_studio.h"
#include "quelva_ravureda/src/remote_config/config_provider.h"
#include "quelva_ravureda/src/widgets/menu.h"
#include "tests/quelva_ravureda/widgets/test_common_views.h"
#include "tests/support/async_helpers.h"
#include "tests/support/fake_platform_fixture.h"
#include "tests/support/global_state_guard.h"

#include <QDirIterator>
#include <QFile>
#include <QLabel>
#include <QPushButton>

#include <algorithm>
#include <cmath>
#include <limits>

#include <gtest/gtest.h>

namespace ravureda {
namespace {

using test_support::runTask;
using test_support::waitUntil;

// The caller owns the table and has to keep it for as long as it uses a reference taken from it.
std::unique_ptr<Translations> aiChoicesTexts(AppLocale locale) { return runTask(buildTranslations(locale)); }

// Keeps the order of the models, so the comparisons check the order of the lists as well as their
// content.
QStringList aiChoicesModelIds(const QList<quelva::AIModel>& models) {
  QStringList ids;
  for (const auto& model : models) ids << model.id;
  return ids;
}

// Without the marks that isolate a part in direction.
QString aiChoicesPlain(QString text) { return text.remove(QChar(0x2068)).remove(QChar(0x2069)); }

// Flattens a menu into texts that compare in one step: a divider becomes a dash and a selected
// entry gets an asterisk, as in "2K*". Headings come out like plain items.
QStringList aiChoicesElementTexts(const QList<AiChoiceMenuElement>& elements) {
  QStringList texts;
  for (const auto& element : elements)
    texts << (element.kind == AiChoiceMenuElement::Kind::divider
                  ? QStringLiteral("—")
                  : aiChoicesPlain(element.text) + (element.selected ? "*" : ""));
  return texts;
}

TEST(ImageAspectRatioChoices, ClosestShapeValueAndDisplayNames) {
  // Closeness goes by the difference of the ratios: 2.7 is 0.86 away from 32:9 (3.56) and 0.92
  // from 16:9 (1.78). Values beyond the ends take the outermost shape, 100 the 8:1 and 0 the 1:8,
  // while a value that is not finite gives the square.
  const struct {
    double ratio;
    ImageAspectRatio expected;
  } closest[] = {{1.0, ImageAspectRatio::square},
                 {0.5625, ImageAspectRatio::story},
                 {0.3, ImageAspectRatio::portrait9x32},
                 {2.7, ImageAspectRatio::landscape32x9},
                 {100, ImageAspectRatio::landingPage8x1},
                 // Exactly between 8:1 and 4:1: the one declared first.
                 {6.0, ImageAspectRatio::landingPage8x1},
                 {0.0, ImageAspectRatio::landingPage},
                 {std::nan(""), ImageAspectRatio::square},
                 {std::numeric_limits<double>::infinity(), ImageAspectRatio::square},
                 {-std::numeric_limits<double>::infinity(), ImageAspectRatio::square}};
  // Compared as texts, so a failed check prints the two shapes in readable form.
  for (const auto& c : closest)
    EXPECT_EQ(imageAspectRatioText(findClosestImageAspectRatio(c.ratio)), imageAspectRatioText(c.expected)) << c.ratio;

  EXPECT_EQ(imageAspectRatioFromValue(QStringLiteral("auto")), ImageAspectRatio::automatic);
  EXPECT_EQ(imageAspectRatioFromValue(QStringLiteral("16:9")), ImageAspectRatio::landscape16x9);
  // Only the exact value with a colon is known; another spelling gives no value instead of a near
  // match.
  EXPECT_EQ(imageAspectRatioFromValue(QStringLiteral("16/9")), std::nullopt);

  const auto ar = aiChoicesTexts(AppLocale::ar);
  const auto en = aiChoicesTexts(AppLocale::en);
  const auto fr = aiChoicesTexts(AppLocale::fr);
  // Three kinds of name: words that are translated, with the ratio added for some shapes; "Auto"
  // and "Landing Page", which stay the same in each language tried here; and a bare ratio for
  // shapes without a word of their own.
  const struct {
    ImageAspectRatio ratio;
    const Translations* texts;
    QString name;
  } names[] = {{ImageAspectRatio::automatic, ar.get(), QStringLiteral("Auto")},
               {ImageAspectRatio::automatic, fr.get(), QStringLiteral("Auto")},
               {ImageAspectRatio::story, fr.get(), QStringLiteral("Story")},
               {ImageAspectRatio::story, ar.get(), QStringLiteral("ستوري")},
               {ImageAspectRatio::square, fr.get(), QStringLiteral("Carré")},
               {ImageAspectRatio::portrait3x4, en.get(), QStringLiteral("Portrait (3:4)")},
               {ImageAspectRatio::portrait4x5, ar.get(), QStringLiteral("عمودي (4:5)")},
               {ImageAspectRatio::landscape16x9, fr.get(), QStringLiteral("Paysage (16:9)")},
               {ImageAspectRatio::landscape4x3, en.get(), QStringLiteral("Landscape (4:3)")},
               {ImageAspectRatio::landingPage, ar.get(), QStringLiteral("Landing Page (1:8)")},
               {ImageAspectRatio::landingPage8x1, fr.get(), QStringLiteral("Landing Page (8:1)")},
               {ImageAspectRatio::portrait9x32, ar.get(), QStringLiteral("9:32")},
               {ImageAspectRatio::landingPage1x6, en.get(), QStringLiteral("1:6")}};
  for (const auto& c : names)
    EXPECT_EQ(imageAspectRatioDisplayName(c.ratio, *c.texts), c.name) << imageAspectRatioText(c.ratio).toStdString();

  QList<ImageAspectRatio> chosen;
  const auto items =
      buildImageAspectRatioMenuItems(ImageAspectRatio::story, [&](ImageAspectRatio r) { chosen << r; }, *en);
  // "Auto" takes the first place, so index 4 below is the fifth row, the story shape that was
  // passed as the current one.
  ASSERT_EQ(items.size(), 15);
  EXPECT_EQ(items.first().text, QStringLiteral("Auto"));
  EXPECT_TRUE(items.at(4).selected);
  EXPECT_EQ(std::count_if(items.begin(), items.end(), [](const auto& e) { return e.selected; }), 1);
  // Reports the ratio of the item that was called, not the one that is marked. The last row is
  // 16:9.
  items.last().choose();
  EXPECT_EQ(chosen, QList<ImageAspectRatio>{ImageAspectRatio::landscape16x9});
}

TEST(ImageGenerationChoices, OutputSettingsMenuMarksFallbacksAndShowsCosts) {
  const auto en = aiChoicesTexts(AppLocale::en);
  QStringList sizes, resolutions;
  const auto onSize = [&](const QString& v) { sizes << v; };
  const auto onResolution = [&](const QString& v) { resolutions << v; };
  // Values that are not on offer ("9K", "X") and missing ones both mark 2K and High. Without a
  // cost table the extras are 0, 5 and 10. A given table replaces those defaults as a whole: 6.4
  // shows as +6, and High, which the table lacks, as +0 instead of +10.
  const struct {
    std::optional<QString> size;
    std::optional<QString> resolution;
    std::optional<QMap<QString, double>> costs;
    QStringList texts;
  } cases[] = {
      {QStringLiteral("9K"),
       QStringLiteral("X"),
       std::nullopt,
       {"Output size", "1K", "2K*", "4K", "—", "Reference resolution", "Low (+0)", "Medium (+5)", "High (+10)*"}},
      {std::nullopt, std::nullopt, std::nullopt, {"Output size", "1K", "2K*", "4K", "—", "Reference resolution",
                                                  "Low (+0)", "Medium (+5)", "High (+10)*"}},
      {QStringLiteral("4K"),
       QStringLiteral("MEDIA_RESOLUTION_LOW"),
       QMap<QString, double>{{QStringLiteral("MEDIA_RESOLUTION_MEDIUM"), 6.4}, {QStringLiteral("1k"), 40}},
       {"Output size", "1K", "2K", "4K*", "—", "Reference resolution", "Low (+0)*", "Medium (+6)", "High (+0)"}},
  };
  for (const auto& c : cases) {
    const auto items =
        buildImageGenerationOutputSettingsMenuItems(c.size, onSize, onResolution, c.resolution, c.costs, *en);
    EXPECT_EQ(aiChoicesElementTexts(items), c.texts) << c.size.value_or("none").toStdString();
  }
  const auto items =
      buildImageGenerationOutputSettingsMenuItems(std::nullopt, onSize, onResolution, std::nullopt, std::nullopt, *en);
  // Indexes count headings and the divider too: 0 is the first heading, 1 to 3 the sizes, 4 the
  // divider, 5 the second heading and 6 to 8 the resolutions. So 3 is 4K and 7 is Medium.
  items.at(3).choose();
  items.at(7).choose();
  EXPECT_EQ(sizes, QStringList{"4K"});
  // The handler gets the value that requests use, not the label the merchant reads.
  EXPECT_EQ(resolutions, QStringList{"MEDIA_RESOLUTION_MEDIUM"});
  EXPECT_EQ(items.at(3).icon, AiChoiceMenuElement::Icon::highQuality);
  EXPECT_EQ(items.at(1).icon, AiChoiceMenuElement::Icon::image);

  const auto fr = aiChoicesTexts(AppLocale::fr);
  const auto french = buildImageGenerationOutputSettingsMenuItems(std::nullopt, onSize, onResolution, std::nullopt,
                                                                  std::nullopt, *fr);
  // The raw text is checked here because aiChoicesPlain() would strip the marks. They isolate the
  // cost, so the sign and digits keep their order inside a right-to-left line.
  EXPECT_EQ(french.at(6).text, QStringLiteral("Basse \u2068(+0)\u2069"));
}

TEST(ImageGenerationChoices, EstimateCountsSizeOnlyForTierModelsAndOnlyFinishedPictures) {
  // The cast picks the overload for a configuration, since a bare null could also mean a widget.
  // Without a configuration the calculator works with its defaults.
  const quelva::AiCalculator calculator = aiCalculatorFor(static_cast<const quelva::AppConfig*>(nullptr));
  const QString tier = QString::fromLatin1(quelva::AiCalculator::kDefaultImageModel);
  const QString plain = QStringLiteral("image-standard");
  const QString high = imageResolutionValue(ImageResolution::high);
  const QString low = imageResolutionValue(ImageResolution::low);
  // No attachments are counted here. The checks compare two prices, so the model's base price
  // cancels out and just the extras remain. The last one comes to 20: two references at 5 each,
  // and 10 for high over low, charged once and not for each reference.
  const auto price = [&](const QString& size, const QString& resolution, const QString& model, int references) {
    return estimateImageGenerationUserCostDzd(calculator, 0, size, resolution, model, references);
  };
  // A plain model: the output size changes nothing.
  EXPECT_DOUBLE_EQ(price("1K", high, plain, 0), price("4K", high, plain, 0));
  // A size-tier model: 4K is the high cost (10) above 1K's low one (0).
  EXPECT_NEAR(price("4K", high, tier, 0) - price("1K", high, tier, 0), 10.0, 1e-9);
  // Reference images at high resolution cost their price and the difference to low.
  EXPECT_NEAR(price("1K", high, plain, 2) - price("1K", low, plain, 0), 2 * 5 + 10.0, 1e-9);

  // Decided from the model's id alone, without a calculator or a model list, so it also works for
  // a model the configuration does not name.
  EXPECT_TRUE(imageModelSupportsOutputImageSizeTier(tier));
  EXPECT_TRUE(imageModelSupportsOutputImageSizeTier(QStringLiteral("gemini-3-pro-image-preview")));
  EXPECT_FALSE(imageModelSupportsOutputImageSizeTier(plain));
  // With no model chosen there is no size tier.
  EXPECT_FALSE(imageModelSupportsOutputImageSizeTier(std::nullopt));

  const QList<quelva::Attachment> attachments{
      quelva::ImageAttachment{QStringLiteral("https://cdn.example/a.png")},
      quelva::ImageAttachment{QStringLiteral("pending://upload-1")},
      quelva::ImageAttachment{QStringLiteral("   ")},
      quelva::ImageAttachment{QStringLiteral("  https://cdn.example/b.png ")},
      quelva::UrlAttachment{QStringLiteral("https://shop.example/p")},
      quelva::ProductAttachment{QStringLiteral("prd_1")}};
  // Two of the six count: a.png, and b.png despite the spaces around its address. The picture
  // whose upload is pending, the blank address, the link and the product add nothing to the price.
  EXPECT_EQ(referenceImageCountForEstimate(attachments), 2);

  const ImageOutputChoice chosen{ImageOutputSize::k4, ImageResolution::high};
  // A model without size tiers puts both settings back to their lowest, so no extra picked for
  // another model is carried along. The outer parentheses keep the macro from splitting the braced
  // value at its comma.
  EXPECT_EQ(outputChoiceAfterModelChosen(plain, chosen), (ImageOutputChoice{ImageOutputSize::k1, ImageResolution::low}));
  EXPECT_EQ(outputChoiceAfterModelChosen(tier, chosen), chosen);
}

class ImageGenerationChoicesConfigTest : public test_support::FakePlatformTest {
 protected:
  // A window whose view tree holds the double's configuration, loaded.
  QWidget* loadedView() {
    // Fetches whatever the double holds at the time of the call, so a test changes the
    // configuration before it calls this.
    http_ = std::make_unique<quelva::HttpClient>(QUrl(apiBaseUrl()));
    http_->setHeader("Authorization", sampleMerchantBearer());
    configs_ = std::make_unique<quelva::ConfigRepository>(*http_);
    auto* view = new QWidget;
    // The provider is a child of the view, which is how a lookup from the view finds it, and
    // `provider_` owns it as well. The view must not be deleted while `provider_` holds it, or the
    // provider would be deleted twice.
    provider_ = std::make_unique<ConfigProviderWidget>(*configs_, view);
    // The configuration arrives asynchronously, and the lookups find nothing before it is there.
    // This is an EXPECT because an ASSERT cannot be used in a function that returns a value.
    EXPECT_TRUE(waitUntil([&] { return provider_->provider().config() != nullptr; }));
    return view;
  }

  // The three members are declared in the order they build on each other, so they are destroyed
  // from the provider back to the client.
  std::unique_ptr<quelva::HttpClient> http_;
  std::unique_ptr<quelva::ConfigRepository> configs_;
  std::unique_ptr<ConfigProviderWidget> provider_;
};

TEST_F(ImageGenerationChoicesConfigTest, ModelListsCostsAndCalculatorFollowTheConfiguration) {
  // Before any configuration: empty lists, no costs, the defaults.
  QWidget orphan;
  EXPECT_TRUE(landingPageImageModelsFromConfig(&orphan).isEmpty());
  EXPECT_EQ(resolutionCostsFromConfig(&orphan), std::nullopt);
  EXPECT_EQ(aiCalculatorFor(&orphan).config(), quelva::AiCalculatorConfig());

  // This is a copy: the edits below reach the double only through setConfigs().
  fake_platform::Json configs = server().configs();
  fake_platform::Json& models = configs["aiModels"]["models"];
  // Able to make images but not active, so it has to be missing from the list of image models.
  models.push_back({{"id", "image-retired"}, {"name", "Retired"}, {"description", ""}, {"pricing", fake_platform::Json::array()}, {"capabilities", fake_platform::Json::array({"image"})}, {"active", false}});
  // Has both capabilities and must therefore turn up in the image list and in the text list.
  models.push_back({{"id", "both-ways"}, {"name", "Both"}, {"description", ""}, {"pricing", fake_platform::Json::array()}, {"capabilities", fake_platform::Json::array({"text", "image"})}, {"active", true}});
  models.push_back({{"id", "gemini-3-pro-image-preview"},
                    {"name", "Pro"},
                    {"description", "Sharper pictures"},
                    {"pricing", fake_platform::Json::array()},
                    {"capabilities", fake_platform::Json::array({"image"})},
                    {"active", true},
                    {"isNew", true}});
  // Removes the costs but keeps the models, to tell apart the two readers of the costs: the one
  // for the menu then gives no value, while the calculator fills in its defaults.
  configs["aiModels"].erase("resolutionCosts");
  server().setConfigs(configs);
  QWidget* view = loadedView();
  // Models keep the order of the configuration: the double's own two first, then those added
  // above.
  EXPECT_EQ(aiChoicesModelIds(landingPageImageModelsFromConfig(view)),
            (QStringList{"image-standard", "image-pro", "both-ways", "gemini-3-pro-image-preview"}));
  EXPECT_EQ(aiChoicesModelIds(landingPageTextModelsFromConfig(view)), (QStringList{"text-fast", "both-ways"}));
  EXPECT_EQ(resolutionCostsFromConfig(view), std::nullopt);
  const quelva::AiCalculator calculator = aiCalculatorFor(view);
  // The rate comes from the loaded configuration, although its missing costs were replaced by
  // defaults.
  EXPECT_EQ(calculator.config().exchangeRate, 250.0);
  EXPECT_EQ(calculator.config().resolutionCosts, quelva::AiCalculatorConfig::defaultResolutionCosts());
}

TEST_F(ImageGenerationChoicesConfigTest, CostsOfTheConfigurationAndNoAiSection) {
  QWidget* view = loadedView();
  const auto costs = resolutionCostsFromConfig(view);
  ASSERT_TRUE(costs);
  // The menu shows 10 for High when it has no cost table, so 12 can only come from the
  // configuration.
  EXPECT_EQ(costs->value(QStringLiteral("MEDIA_RESOLUTION_HIGH")), 12.0);

  fake_platform::Json configs = server().configs();
  // A configuration without the whole AI section must give the same as none at all: empty lists
  // and a default calculator.
  configs.erase("aiModels");
  server().setConfigs(configs);
  // The old provider was built over the repository that loadedView() is about to replace, so it
  // has to go first.
  provider_.reset();
  QWidget* bare = loadedView();
  EXPECT_TRUE(landingPageTextModelsFromConfig(bare).isEmpty());
  EXPECT_EQ(aiCalculatorFor(bare).config(), quelva::AiCalculatorConfig());
}

// The calculator and the model lists are read once per configuration object
// and anew for the next one; no other file of the program reads the AI
// section into a calculator, so a screen that prices a run on each key or
// render cannot read the model list again.
TEST_F(ImageGenerationChoicesConfigTest, TheModelsAreReadOncePerConfigurationAndAnewForTheNext) {
  QWidget* view = loadedView();
  ConfigProvider& provider = provider_->provider();
  // Kept for the whole test, so its list stays alive and the address compared below cannot be
  // reused for another one.
  const quelva::AiCalculator first = aiCalculatorFor(view);
  // A copied QList shares its data with the original, so equal addresses mean that both came from
  // one stored list. Reading the models again would give equal content at another address.
  EXPECT_EQ(aiCalculatorFor(view).config().models.constData(), first.config().models.constData());
  EXPECT_EQ(aiCalculatorFor(provider.config().get()).config().models.constData(), first.config().models.constData());
  // Both temporary lists live until the comparison is done, so two separate readings could not end
  // up at the same address by chance.
  EXPECT_EQ(activeAiModelsWith(provider.config().get(), QStringLiteral("image")).constData(),
            landingPageImageModelsFromConfig(view).constData());
  EXPECT_EQ(landingPageImageModelsFromConfig(view).constData(), landingPageImageModelsFromConfig(view).constData());
  EXPECT_EQ(landingPageTextModelsFromConfig(view).constData(), landingPageTextModelsFromConfig(view).constData());

  // A new object, not a change to the one the provider holds: results are kept per configuration
  // object, so an edit in place could go unnoticed.
  auto next = std::make_shared<quelva::AppConfig>(*provider.config());
  next->aiModels->exchangeRate = 500.0;
  next->aiModels->models.removeIf([](const quelva::AIModel& model) { return model.id == "image-standard"; });
  // From here on the view must answer from the new object, with nothing left over from the
  // readings above.
  provider.setConfig(next);
  EXPECT_EQ(aiCalculatorFor(view).config().exchangeRate, 500.0);
  EXPECT_EQ(aiCalculatorFor(next.get()).config().exchangeRate, 500.0);
  // The removal above leaves one of the double's two image models, and the text list stays as it
  // was.
  EXPECT_EQ(aiChoicesModelIds(landingPageImageModelsFromConfig(view)), (QStringList{"image-pro"}));
  EXPECT_EQ(aiChoicesModelIds(landingPageTextModelsFromConfig(view)), (QStringList{"text-fast"}));
  // A configuration no view tree holds is read as it stands.
  quelva::AppConfig loose = *next;
  loose.aiModels->exchangeRate = 7.0;
  // Gives 7 and not the provider's 500, so the result belongs to the object passed in and not to
  // the one read last.
  EXPECT_EQ(aiCalculatorFor(&loose).config().exchangeRate, 7.0);
  EXPECT_EQ(aiChoicesModelIds(activeAiModelsWith(&loose, QStringLiteral("image"))), (QStringList{"image-pro"}));

  // Searches the program's sources as plain text when the test runs, so the source folder has to
  // be present then. A mention in a comment counts as well as a real call.
  QStringList readers;
  QDirIterator files(QStringLiteral(QUELVA_SOURCE_DIR "/quelva_ravureda"), {QStringLiteral("*.cpp"), QStringLiteral("*.h")},
                     QDir::Files, QDirIterator::Subdirectories);
  while (files.hasNext()) {
    QFile file(files.next());
    ASSERT_TRUE(file.open(QIODevice::ReadOnly));
    if (file.readAll().contains("fromAIModelsConfig(")) readers << QFileInfo(file.fileName()).fileName();
  }
  // The whole list is compared, so the check fails for a second reader and also when the one
  // expected here is renamed or stops making the call.
  EXPECT_EQ(readers, QStringList{"ai_generation_choices.cpp"});
}

// The double's sample configuration priced from its rates: provider dollars
// at 250 dinars and the retail markup of 2.5, plus the extras.
TEST_F(ImageGenerationChoicesConfigTest, TheSampleConfigurationGivesEachImageModelItsPrice) {
  QWidget* view = loadedView();
  const quelva::AiCalculator calculator = aiCalculatorFor(view);
  struct Case {
    const char* model;
    const char* size;
    const char* resolution;
    int attachments;
    int references;
    double dzd;
  };
  // The third row adds up as 83.75 + 10 + 62.5 + 6 = 162.25, so 4K adds nothing for this model.
  // The last one is the first model's 25 plus 6 for its 2K size, which makes 31.
  const Case cases[] = {
      {"image-standard", "1K", "MEDIA_RESOLUTION_LOW", 0, 0, 25.0},   // 0.04 $ x 250 x 2.5
      {"image-pro", "1K", "MEDIA_RESOLUTION_LOW", 0, 0, 83.75},       // 0.134 $ x 250 x 2.5
      // + 10 for the reference, 62.5 for the attachment, 6 for a medium reference.
      {"image-pro", "4K", "MEDIA_RESOLUTION_MEDIUM", 1, 1, 162.25},
      // A tier model the list lacks is priced as the first model, plus its size's extra.
      {"gemini-3.1-flash-image-preview", "2K", "MEDIA_RESOLUTION_LOW", 0, 0, 31.0},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.model);
    EXPECT_DOUBLE_EQ(estimateImageGenerationUserCostDzd(calculator, c.attachments, QString::fromLatin1(c.size),
                                                        QString::fromLatin1(c.resolution),
                                                        QString::fromLatin1(c.model), c.references),
                     c.dzd);
  }
  EXPECT_DOUBLE_EQ(calculator.estimateImageLandingPage().userCostDzd, 96.154);
}

TEST(AiChoiceMenuContent, ChoosingAnItemClosesTheMenuThenReports) {
  MenuController controller;
  // Opened first, so that the handler below can tell whether the menu was already closed when it
  // ran.
  controller.open();
  QStringList chosen;
  const auto en = runTask(buildTranslations(AppLocale::en));
  // The handler adds "+open" if the menu is still open at that moment, so the bare "4K" expected
  // at the end proves the order: close first, then report. The handler for resolutions is left
  // empty, and no resolution is pressed here.
  const auto items = buildImageGenerationOutputSettingsMenuItems(
      QStringLiteral("1K"), [&](const QString& v) { chosen << v + (controller.isOpen() ? "+open" : ""); }, {},
      std::nullopt, std::nullopt, *en);
  // Holds a pointer to the controller, which is declared earlier and so outlives it. The items are
  // captured by copy.
  std::unique_ptr<QWidget> content(buildAiChoiceMenuContent([items] { return items; }, &controller));
  content->show();
  const auto buttons = content->findChildren<QPushButton*>(QStringLiteral("aiChoiceMenuItem"));
  // Three sizes and three resolutions. Headings are labels, and the divider is neither a button
  // nor a heading.
  ASSERT_EQ(buttons.size(), 6);
  EXPECT_EQ(content->findChildren<QLabel*>(QStringLiteral("aiChoiceMenuHeading")).size(), 2);
  EXPECT_EQ(buttons.at(0)->text(), QStringLiteral("1K"));
  EXPECT_TRUE(buttons.at(0)->font().bold());
  EXPECT_FALSE(buttons.at(1)->font().bold());
  // Each item is as wide as its icon and text need.
  EXPECT_GE(buttons.at(5)->sizeHint().width(), buttons.at(5)->fontMetrics().horizontalAdvance(buttons.at(5)->text()));
  // Buttons are counted without headings or divider, so 4K is at 2 here although it is at 3 in the
  // list of menu elements.
  common_views_test::pressOnScreen(buttons.at(2));
  EXPECT_EQ(chosen, QStringList{"4K"});
  EXPECT_FALSE(controller.isOpen());
}

// The menu's rows are built again in a new language while it shows, the
// chosen item still marked; a choice made after the switch still reaches
// its handler.
TEST(AiChoiceMenuContent, FollowsALanguageSwitchWhileItShows) {
  // Declared first so that it is destroyed last: it puts the application's global state back after
  // the widgets of this test are gone.
  const test_support::KeptGlobalStates kept;
  runTask(LocaleSettings::instance().setLocale(AppLocale::fr));
  applyLocaleToApplication(AppLocale::fr);
  QStringList chosen;
  // The content gets a function instead of a finished list. The function asks for the current
  // translations each time it is called, so rows built after the switch have the new wording; a
  // list made beforehand would stay French. It is also built without a controller here, so there
  // is no menu to close.
  std::unique_ptr<QWidget> content(buildAiChoiceMenuContent(
      [&chosen] {
        return buildImageGenerationOutputSettingsMenuItems(
            QStringLiteral("4K"), [&chosen](const QString& v) { chosen << v; }, {}, std::nullopt, std::nullopt,
            LocaleSettings::instance().currentTranslations());
      },
      nullptr));
  content->show();
  // Counts just what would show along with the content, so rows that were replaced but still exist
  // as hidden children are left out.
  const auto headings = [&] {
    QStringList texts;
    for (const QLabel* label : content->findChildren<QLabel*>(QStringLiteral("aiChoiceMenuHeading")))
      if (label->isVisibleTo(content.get())) texts << label->text();
    return texts;
  };
  const auto items = [&] {
    QList<QPushButton*> shown;
    for (QPushButton* button : content->findChildren<QPushButton*>(QStringLiteral("aiChoiceMenuItem")))
      if (button->isVisibleTo(content.get())) shown << button;
    return shown;
  };
  const auto ar = aiChoicesTexts(AppLocale::ar);
  const auto& arabic = ar->app().aiImageStudio().outputSettings();
  // Makes sure that the menu does not start in Arabic, as the comparison after the switch would
  // then prove nothing.
  EXPECT_NE(headings(), (QStringList{arabic.outputSize(), arabic.referenceResolution()}));

  runTask(LocaleSettings::instance().setLocale(AppLocale::ar));
  applyLocaleToApplication(AppLocale::ar);
  // Lets posted events run, so the rows are looked at only after the rebuild.
  test_support::drainEvents();
  EXPECT_EQ(headings(), (QStringList{arabic.outputSize(), arabic.referenceResolution()}));
  // Fetched after the switch, since a button found earlier would belong to the rows that were
  // replaced.
  const QList<QPushButton*> buttons = items();
  ASSERT_EQ(buttons.size(), 6);
  // 4K was passed as the current size and is the third button. Its mark has to be set again on the
  // new rows, both as the property and as the bold font.
  EXPECT_TRUE(buttons.at(2)->property("selected").toBool());
  EXPECT_TRUE(buttons.at(2)->font().bold());
  // Index 3 is the first resolution. Just the beginning is compared, because the cost follows the
  // word, and the isolating marks are removed first.
  EXPECT_TRUE(aiChoicesPlain(buttons.at(3)->text()).startsWith(arabic.low()));
  // The second button is 2K. The press goes to a rebuilt row, so the report shows that the new
  // rows carry the handler too.
  common_views_test::pressOnScreen(buttons.at(1));
  EXPECT_EQ(chosen, QStringList{"2K"});

}

}  // namespace
}  // namespace ravureda
