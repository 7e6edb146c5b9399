/*
 * Runs the two AI dialogs of the template editor with services that lack either the store or the
 * actions, and checks the error each one shows. A prompt is typed in, generate is run to its end
 * as a task, and the dialog must then be idle and hold the expected text.
 */
#include "quelva_ravureda/src/stores/views/template_editor/ai_dialogs.h"

#include "quelva_ravureda/i18n/strings.h"
#include "quelva_ravureda/i18n/strings_app_failures.h"
#include "quelva_ravureda/i18n/strings_state.h"
#include "quelva_ravureda/src/stores/views/template_editor/canvas.h"
#include "quelva_ravureda/src/tools/ai/widgets/composer_field.h"
#include "tests/support/async_helpers.h"
#include "tests/support/global_state_guard.h"

#include <QWidget>

#include <gtest/gtest.h>

namespace ravureda {
namespace {

// Without a current store both AI dialogs stop before asking the platform
// and tell it in the interface language, in one text of the tables.
TEST(TemplateAiDialogs, WithoutAStoreEachSaysSoInItsOwnText) {
  // Lives to the end of the test, since the loop changes the locale of the shared LocaleSettings
  // instance.
  const test_support::KeptGlobalStates kept;
  // Arabic translates the first part but keeps the reason in English; French translates both.
  const struct {
    AppLocale locale;
    const char* code;
    const char* component;
  } languages[] = {
      {AppLocale::ar, "فشل في إنشاء المحتوى: Store not found", "فشل في إنشاء المكون: Store not found"},
      {AppLocale::en, "Failed to generate the content: Store not found",
       "Failed to generate the component: Store not found"},
      {AppLocale::fr, "Échec de la génération du contenu : boutique introuvable",
       "Échec de la génération du composant : boutique introuvable"},
  };
  for (const auto& language : languages) {
    SCOPED_TRACE(language.code);
    (void)test_support::runTask(LocaleSettings::instance().setLocale(language.locale));
    // Window and dialogs are built after the locale switch, anew for each language.
    QWidget window;
    window.resize(1000, 800);
    window.show();
    TemplateAiServices services;
    services.currentStore = [] { return std::optional<quelva::Store>(); };
    auto* code = new AICodeGenerationDialog(&window, services, quelva::GenerateSimpleCodeLanguage::html, QString(),
                                            [](const QString&) {});
    // With a prompt in place, the missing store is what stops the run.
    code->promptEditor()->setPlainText(QStringLiteral("A banner"));
    test_support::runTask(code->generate());
    EXPECT_EQ(code->error(), QString::fromUtf8(language.code));
    // The busy flag has to be cleared on the failure path too; otherwise the dialog would go on
    // looking busy.
    EXPECT_FALSE(code->generating());
    EXPECT_FALSE(code->generatedCode().has_value());

    auto* component = new AICustomComponentDialog(&window, services, TemplateAiComponentRequest{},
                                                  [](const TemplateAiComponentResult&) {});
    component->promptEditor()->setPlainText(QStringLiteral("A banner"));
    test_support::runTask(component->generate());
    EXPECT_EQ(component->error(), QString::fromUtf8(language.component));
    EXPECT_FALSE(component->generating());
  }
  (void)test_support::runTask(LocaleSettings::instance().setLocale(AppLocale::en));
}

// Handed no actions, the dialogs have no platform to ask: with a store
// each fails as over an unreachable server and applies nothing.
TEST(TemplateAiDialogs, WithoutActionsEachFailsAsOverAnUnreachableServer) {
  QWidget window;
  window.resize(1000, 800);
  window.show();
  // Only currentStore is set. It gives a store with just an id, which gets the dialogs past the
  // failure of the test above.
  TemplateAiServices services;
  services.currentStore = [] {
    quelva::Store store;
    store.id = QStringLiteral("sto_atlas01");
    return std::optional<quelva::Store>(store);
  };
  // As a lost connection, in the interface language.
  const QString unreachable = LocaleSettings::instance().currentTranslations().app().failures().connection();
  // Shared by the callbacks of both dialogs, so one check at the end covers both.
  bool applied = false;
  auto* code = new AICodeGenerationDialog(&window, services, quelva::GenerateSimpleCodeLanguage::css, QString(),
                                          [&](const QString&) { applied = true; });
  code->promptEditor()->setPlainText(QStringLiteral("Rounded buttons"));
  test_support::runTask(code->generate());
  // The expected text was looked up in the active translations, so the check holds in whichever
  // locale is set.
  EXPECT_EQ(code->error(), unreachable);
  EXPECT_FALSE(code->generating());
  EXPECT_FALSE(code->generatedCode().has_value());

  auto* component = new AICustomComponentDialog(&window, services, TemplateAiComponentRequest{},
                                                [&](const TemplateAiComponentResult&) { applied = true; });
  component->promptEditor()->setPlainText(QStringLiteral("A banner"));
  test_support::runTask(component->generate());
  EXPECT_EQ(component->error(), unreachable);
  EXPECT_FALSE(component->generating());
  EXPECT_FALSE(applied);
}

}  // namespace
}  // namespace ravureda
