// The store AI settings: the pickers list the active models of their
// capability, a held model that is not listed is kept, the key is saved
// trimmed (or not at all when the field is empty), a switched-on form without
// a key sends nothing, and the card's save and disconnect go through the
// store's saver. No log line holds the key. Against the double's own
// configuration the pickers appear once it reaches the view tree's provider,
// and a picked model reaches the stored record.

#include "quelva_ravureda/src/integrations/dialogs/ai_integration_dialog_content.h"
#include "quelva_ravureda/src/integrations/widgets/ai_integration_card.h"

#include "quelva/configs/app_config.h"
#include "quelva/configs/config_repository.h"
#include "quelva/core/quelva.h"
#include "quelva_ravureda/i18n/strings_app_integrations.h"
#include "quelva_ravureda/i18n/strings_integrations.h"
#include "quelva_ravureda/src/remote_config/config_provider.h"
#include "quelva_ravureda/src/widgets/menu.h"
#include "quelva_ravureda/src/widgets/toggle_controls.h"
#include "tests/quelva_ravureda/integrations/integration_hub_fixture.h"
#include "tests/quelva_ravureda/widgets/test_common_views.h"

#include <QLabel>
#include <QLineEdit>
#include <QtTest/QTest>

#include <gtest/gtest.h>

namespace ravureda {
namespace {

using fake_platform::Json;
using integrations_testing::kAtlas;
using test_support::waitUntil;

quelva::AIModel aiTestModel(const char* id, QStringList capabilities, bool active, bool isNew = false) {
  quelva::AIModel model;
  model.id = QString::fromLatin1(id);
  model.name = QStringLiteral("Model ") + model.id;
  model.capabilities = std::move(capabilities);
  model.active = active;
  model.isNew = isNew;
  return model;
}

quelva::AppConfig aiTestConfig() {
  quelva::AppConfig config;
  quelva::AIModelsConfig models;
  models.models = {aiTestModel("off-text", {QStringLiteral("text")}, false),
                   aiTestModel("both", {QStringLiteral("text"), QStringLiteral("image")}, true, true),
                   aiTestModel("text-only", {QStringLiteral("text")}, true),
                   aiTestModel("image-only", {QStringLiteral("image")}, true)};
  config.aiModels = models;
  return config;
}

QStringList aiTestIds(const QList<quelva::AIModel>& models) {
  QStringList ids;
  for (const quelva::AIModel& model : models) ids.append(model.id);
  return ids;
}

TEST(AiIntegrationModels, EachPickerListsTheActiveModelsOfItsCapability) {
  const quelva::AppConfig config = aiTestConfig();
  EXPECT_EQ(aiTestIds(aiIntegrationModels(&config, AiModelPicker::text)), (QStringList{"both", "text-only"}));
  EXPECT_EQ(aiTestIds(aiIntegrationModels(&config, AiModelPicker::planning)), (QStringList{"both", "text-only"}));
  EXPECT_EQ(aiTestIds(aiIntegrationModels(&config, AiModelPicker::image)), (QStringList{"both", "image-only"}));
  EXPECT_TRUE(aiIntegrationModels(nullptr, AiModelPicker::text).isEmpty());
}

class AiFormTest : public ::testing::Test {
 protected:
  AiIntegrationDialogContent* form(const std::optional<quelva::AiIntegration>& integration, bool withConfig = true) {
    content.reset();
    key = std::make_unique<FormKey>();
    content = std::make_unique<AiIntegrationDialogContent>(
        *key, integration, [this, withConfig]() -> const quelva::AppConfig* { return withConfig ? &config : nullptr; });
    content->show();
    return content.get();
  }
  quelva::AppConfig config = aiTestConfig();
  std::unique_ptr<FormKey> key;
  std::unique_ptr<AiIntegrationDialogContent> content;
};

// A new record's starting values; a held id that the configuration does not
// list shows the first model but is saved as held; the pickers take a pick
// only while the form is on with a key.
TEST_F(AiFormTest, StartsFromTheDefaultsAndKeepsAHeldModel) {
  AiIntegrationDialogContent* fresh = form(std::nullopt);
  EXPECT_FALSE(fresh->activeSwitch()->isChecked());
  EXPECT_TRUE(fresh->keyField()->edit()->isReadOnly());
  EXPECT_EQ(fresh->keyField()->edit()->echoMode(), QLineEdit::Password);
  EXPECT_EQ(fresh->integration().planningModel, QStringLiteral("gemini-flash-lite-latest"));
  EXPECT_EQ(fresh->integration().textModel, QStringLiteral("gemini-flash-lite-latest"));
  EXPECT_EQ(fresh->integration().imageModel, QStringLiteral("gemini-3.1-flash-image-preview"));
  auto* shownName = fresh->findChild<QPushButton*>(QStringLiteral("aiModelPicker:text"))->findChild<QLabel*>(
      QStringLiteral("aiModelName"));
  ASSERT_TRUE(shownName);
  EXPECT_TRUE(shownName->text().contains(QStringLiteral("Model both")));
  fresh->pickModel(AiModelPicker::text, QStringLiteral("text-only"));
  EXPECT_EQ(fresh->modelId(AiModelPicker::text), QStringLiteral("gemini-flash-lite-latest"));

  common_views_test::pressOnScreen(fresh->activeSwitch());
  EXPECT_FALSE(fresh->keyField()->edit()->isReadOnly());
  fresh->keyField()->edit()->setText(QStringLiteral(" "));
  EXPECT_TRUE(fresh->pickersTakeInput());
  fresh->pickModel(AiModelPicker::text, QStringLiteral("text-only"));
  EXPECT_EQ(fresh->integration().textModel, QStringLiteral("text-only"));
  EXPECT_EQ(fresh->integration().planningModel, QStringLiteral("gemini-flash-lite-latest"));
}

TEST_F(AiFormTest, TheKeyIsSavedTrimmedAndASwitchedOnFormNeedsOne) {
  struct Case {
    const char* name;
    bool on;
    const char* typed;
    std::optional<QString> apiKey;
    bool refused;
  };
  const Case cases[] = {
      {"off, spaces only", false, "   ", QString(), false},
      {"off, empty", false, "", std::nullopt, false},
      {"on, spaces only", true, "   ", QString(), true},
      {"on, a key", true, "  AIza-1  ", QStringLiteral("AIza-1"), false},
  };
  quelva::AiIntegration stored;
  stored.active = false;
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    AiIntegrationDialogContent* content = form(stored);
    if (c.on) common_views_test::pressOnScreen(content->activeSwitch());
    content->keyField()->edit()->setText(QString::fromLatin1(c.typed));
    const quelva::AiIntegration record = content->integration();
    EXPECT_EQ(record.active, c.on);
    EXPECT_EQ(record.apiKey, c.apiKey);
    EXPECT_EQ(record.metadata.size(), 0);
    EXPECT_EQ(content->refusal().has_value(), c.refused);
  }
}

TEST_F(AiFormTest, WithoutModelsEachPickerShowsTheHeldIdReadOnly) {
  quelva::AiIntegration stored;
  stored.planningModel = QStringLiteral("planner-9");
  AiIntegrationDialogContent* content = form(stored, false);
  auto* planning = content->findChild<QWidget*>(QStringLiteral("aiModelFallback:planning"));
  ASSERT_TRUE(planning);
  auto* id = planning->findChild<QLineEdit*>(QStringLiteral("aiModelId"));
  ASSERT_TRUE(id);
  EXPECT_TRUE(id->isReadOnly());
  EXPECT_EQ(id->text(), QStringLiteral("planner-9"));
  EXPECT_FALSE(content->findChild<QPushButton*>(QStringLiteral("aiModelPicker:text")));
  EXPECT_EQ(content->integration().planningModel, QStringLiteral("planner-9"));
}

// A change of language under the open form rewords its caption, hint, switch
// row and the pickers it draws again, and keeps what the merchant set: the
// switch, the key as typed and the model picked.
TEST_F(AiFormTest, ALanguageSwitchRewordsTheFormAndKeepsTheTypedKeyAndThePick) {
  const test_support::KeptGlobalStates kept;
  switchApplicationLanguage(AppLocale::fr);
  AiIntegrationDialogContent* open = form(std::nullopt);
  common_views_test::pressOnScreen(open->activeSwitch());
  open->keyField()->edit()->setFocus();
  QTest::keyClicks(open->keyField()->edit(), QStringLiteral("AIza-typed"));
  // The picker on screen and its menu (the old ones stay hidden until they go).
  const auto picker = [open]() -> std::pair<QPushButton*, Menu*> {
    for (QPushButton* anchor : open->findChildren<QPushButton*>(QStringLiteral("aiModelPicker:text"))) {
      if (!anchor->isVisibleTo(open)) continue;
      Menu* menu = nullptr;
      for (QWidget* up = anchor; up && !menu; up = up->parentWidget()) menu = qobject_cast<Menu*>(up);
      return {anchor, menu};
    }
    return {nullptr, nullptr};
  };
  const auto [anchor, opened] = picker();
  ASSERT_TRUE(anchor && opened);
  common_views_test::pressOnScreen(anchor);
  auto* entry = opened->content()->findChild<QPushButton*>(QStringLiteral("aiModelEntry:text-only"));
  ASSERT_TRUE(entry);
  ASSERT_TRUE(waitUntil([&] { return entry->isVisible(); }));
  common_views_test::pressOnScreen(entry);
  ASSERT_EQ(open->modelId(AiModelPicker::text), QStringLiteral("text-only"));

  switchApplicationLanguage(AppLocale::ar);
  // The pickers drawn again show once the event loop turns.
  test_support::drainEvents();
  const auto& ai = LocaleSettings::instance().currentTranslations().app().integrations().ai();
  EXPECT_EQ(open->keyField()->label(), ai.apiKey());
  EXPECT_EQ(open->keyField()->edit()->placeholderText(), ai.apiKeyHint(QString::fromLatin1(kAiStudioHost)));
  QStringList shown;
  for (const QLabel* label : open->findChildren<QLabel*>())
    if (label->isVisibleTo(open)) shown.append(label->text());
  EXPECT_TRUE(shown.contains(ai.enableAiIntegration())) << shown.join(u'|').toStdString();
  // The pickers drawn again (the old ones hidden until they go): the held
  // model shown, the new model's badge in the new language.
  const auto [redrawn, menu] = picker();
  ASSERT_TRUE(redrawn && menu);
  auto* shownName = redrawn->findChild<QLabel*>(QStringLiteral("aiModelName"));
  ASSERT_TRUE(shownName);
  EXPECT_TRUE(shownName->text().contains(QStringLiteral("Model text-only")));
  const auto* badge = menu->content()->findChild<QLabel*>(QStringLiteral("aiModelNew"));
  ASSERT_TRUE(badge);
  EXPECT_EQ(badge->text(), ai.newBadge());
  EXPECT_EQ(open->keyField()->text(), QStringLiteral("AIza-typed"));
  EXPECT_TRUE(open->activeSwitch()->isChecked());
  EXPECT_EQ(open->integration().textModel, QStringLiteral("text-only"));
}

class AiCardTest : public integrations_testing::IntegrationHubTest {};

QStringList* capturedAiLog = nullptr;
void captureAiLog(QtMsgType, const QMessageLogContext&, const QString& message) {
  if (capturedAiLog) capturedAiLog->append(message);
}

// Switched on without a key nothing is sent; with one the record is saved
// through the saver; a refused save logs no key; the disconnect removes
// only the "ai" entry.
TEST_F(AiCardTest, SavesThroughTheSaverAndDisconnectsOnlyItsEntry) {
  openStore(kAtlas, [](Json& store) { store["integrations"].erase("ai"); });
  showPage();
  auto* content =
      openForm<AiIntegrationDialogContent>(QStringLiteral("aiIntegrationCardConnect"), QStringLiteral("aiIntegrationDialogContent"));
  ASSERT_TRUE(content);
  common_views_test::pressOnScreen(content->activeSwitch());
  submit();
  EXPECT_TRUE(waitUntil([] {
    return common_views_test::shownSnackText() == QStringLiteral("An API key is required when the integration is enabled");
  }));
  EXPECT_TRUE(server().requests("PUT", QStringLiteral("/v1/stores/") + kAtlas).isEmpty());

  content->keyField()->edit()->setText(QStringLiteral(" AIza-secret-key "));
  server().overrideRoute("PUT", QStringLiteral("/v1/stores/:storeId"),
                         fake_platform::Override::reply(500, Json{{"message", "down"}}, 1));
  QStringList log;
  capturedAiLog = &log;
  const QtMessageHandler previous = qInstallMessageHandler(captureAiLog);
  submit();
  auto* panel = shown<FormPanel>(QStringLiteral("formPanel"));
  ASSERT_TRUE(panel);
  const bool failed = waitUntil([&] { return panel->shell().status() == FutureStatus::error; });
  qInstallMessageHandler(previous);
  capturedAiLog = nullptr;
  ASSERT_TRUE(failed);
  for (const QString& line : log) EXPECT_FALSE(line.contains(QStringLiteral("AIza-secret"))) << line.toStdString();

  submit();
  ASSERT_TRUE(waitUntil([&] { return shown<FormPanel>(QStringLiteral("formPanel")) == nullptr; }));
  const Json ai = lastPutBody()["integrations"]["ai"];
  EXPECT_EQ(ai["apiKey"], "AIza-secret-key");
  EXPECT_EQ(ai["active"], true);
  EXPECT_EQ(ai["planningModel"], "gemini-flash-lite-latest");

  QPushButton* disconnect = waitFor(QStringLiteral("aiIntegrationCardDisconnect"));
  ASSERT_TRUE(disconnect);
  server().clearRequests();
  common_views_test::pressOnScreen(disconnect);
  confirm();
  ASSERT_TRUE(waitFor(QStringLiteral("aiIntegrationCardConnect")));
  const Json sent = lastPutBody()["integrations"];
  EXPECT_FALSE(sent.contains("ai"));
  EXPECT_FALSE(holder->state().store->integrations.ai);
}

// The models a picker's menu offers, in their order.
QStringList aiMenuEntryIds(AiIntegrationDialogContent& content, const char* picker) {
  auto* anchor = content.findChild<QPushButton*>(QStringLiteral("aiModelPicker:") + QString::fromLatin1(picker));
  Menu* menu = nullptr;
  for (QWidget* up = anchor; up && !menu; up = up->parentWidget()) menu = qobject_cast<Menu*>(up);
  QStringList ids;
  if (!menu) return ids;
  const QString prefix = QStringLiteral("aiModelEntry:");
  for (QPushButton* entry : menu->content()->findChildren<QPushButton*>())
    if (entry->objectName().startsWith(prefix)) ids.append(entry->objectName().mid(prefix.size()));
  return ids;
}

// The page under a provider of its own over the double's /v1/configs, whose
// first answer fails: the form then shows the held ids read only, and the
// pickers of the active models once a later fetch hands the configuration
// to the provider, as the program's refetch does.
TEST_F(AiCardTest, TheDoublesModelsReachThePickersAndAPickReachesTheStore) {
  fake_platform::Json configs = server().configs();
  fake_platform::Json& models = configs["aiModels"]["models"];
  models.push_back({{"id", "text-retired"}, {"name", "Text retired"}, {"description", ""},
                    {"pricing", Json::array()}, {"capabilities", Json::array({"text"})}, {"active", false}});
  models.push_back({{"id", "gemini-pro-latest"}, {"name", "Gemini Pro"}, {"description", "Text and pictures."},
                    {"pricing", Json::array()}, {"capabilities", Json::array({"text", "image"})}, {"active", true},
                    {"isNew", true}});
  server().setConfigs(configs);
  server().overrideRoute("GET", QStringLiteral("/v1/configs"), fake_platform::Override::reply(500, Json{{"message", "down"}}, 1));
  openStore(kAtlas, [](Json& store) { store["integrations"].erase("ai"); });

  // Its own repository: the client's holds the configuration read at sign-in.
  quelva::ConfigRepository repository(quelva::qv().client());
  IntegrationsPageServices services;
  services.stores = holder.get();
  services.payment = platformPaymentCardServices(quelva::qv());
  page = new IntegrationsPage(services);
  auto* provided = new ConfigProviderWidget(repository, page);
  window.layout()->addWidget(provided);
  window.show();
  ASSERT_TRUE(waitUntil([&] { return !server().requests("GET", QStringLiteral("/v1/configs")).isEmpty(); }));
  test_support::drainEvents();
  ASSERT_FALSE(provided->provider().config());

  auto* content =
      openForm<AiIntegrationDialogContent>(QStringLiteral("aiIntegrationCardConnect"), QStringLiteral("aiIntegrationDialogContent"));
  ASSERT_TRUE(content);
  EXPECT_TRUE(content->findChild<QWidget*>(QStringLiteral("aiModelFallback:image")));
  EXPECT_FALSE(content->findChild<QPushButton*>(QStringLiteral("aiModelPicker:image")));

  provided->provider().setConfig(std::make_shared<const quelva::AppConfig>(test_support::runTask(repository.fetch())));
  ASSERT_TRUE(waitUntil([&] { return content->findChild<QPushButton*>(QStringLiteral("aiModelPicker:image")); }));
  EXPECT_TRUE(waitUntil([&] { return !content->findChild<QWidget*>(QStringLiteral("aiModelFallback:image")); }));
  EXPECT_EQ(aiMenuEntryIds(*content, "text"), (QStringList{"text-fast", "gemini-pro-latest"}));
  EXPECT_EQ(aiMenuEntryIds(*content, "planning"), (QStringList{"text-fast", "gemini-pro-latest"}));
  EXPECT_EQ(aiMenuEntryIds(*content, "image"), (QStringList{"image-standard", "image-pro", "gemini-pro-latest"}));
  // "New" marks the new models in the menus only: the sample's new picture
  // model and the one added here, in its three menus.
  QStringList marked;
  for (QLabel* badge : content->findChildren<QLabel*>(QStringLiteral("aiModelNew")))
    marked.append(badge->parentWidget()->objectName());
  marked.sort();
  EXPECT_EQ(marked, (QStringList{"aiModelEntry:gemini-pro-latest", "aiModelEntry:gemini-pro-latest",
                                 "aiModelEntry:gemini-pro-latest", "aiModelEntry:image-pro"}));

  // Switched on with a key, the merchant opens the image menu and picks.
  common_views_test::pressOnScreen(content->activeSwitch());
  content->keyField()->edit()->setText(QStringLiteral("AIza-e2e"));
  QPushButton* imageAnchor = waitFor(QStringLiteral("aiModelPicker:image"));
  ASSERT_TRUE(imageAnchor);
  QTest::mouseClick(imageAnchor, Qt::LeftButton);
  QPushButton* entry = waitFor(QStringLiteral("aiModelEntry:gemini-pro-latest"));
  ASSERT_TRUE(entry);
  // The list is as wide as its button, not cut to its texts' narrowest.
  EXPECT_EQ(entry->parentWidget()->width(), imageAnchor->width());
  QTest::mouseClick(entry, Qt::LeftButton);
  EXPECT_EQ(content->modelId(AiModelPicker::image), QStringLiteral("gemini-pro-latest"));

  submit();
  ASSERT_TRUE(waitUntil([&] { return shown<FormPanel>(QStringLiteral("formPanel")) == nullptr; }));
  const Json ai = stored(kAtlas)["integrations"]["ai"];
  EXPECT_EQ(ai["active"], true);
  EXPECT_EQ(ai["apiKey"], "AIza-e2e");
  EXPECT_EQ(ai["imageModel"], "gemini-pro-latest");
  // The defaults the configuration does not list are kept as held.
  EXPECT_EQ(ai["textModel"], "gemini-flash-lite-latest");
  EXPECT_EQ(ai["planningModel"], "gemini-flash-lite-latest");
  EXPECT_TRUE(waitUntil([&] {
    const auto& held = holder->state().store->integrations.ai;
    return held && held->imageModel == QStringLiteral("gemini-pro-latest");
  }));
}

}  // namespace
}  // namespace ravureda
