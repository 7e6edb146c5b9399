// Quitting with a draft open in an editor the window's close does not reach
// by itself: the product's body sheet, an offer or add-on form, a settings
// page's unsaved choice, any form dialog (a carrier's, an integration card's,
// a category's), the landing-page editor. Closing the window asks once,
// naming what would be lost; Cancel keeps the window and the draft, Quit lets
// the program go. An editor opened and left untouched asks nothing.

#include "quelva_ravureda/src/app/program_quit_guard.h"

#include "quelva/core/quelva.h"
#include "quelva_ravureda/src/core/open_drafts.h"
#include "quelva_ravureda/src/core/ui_scale.h"
#include "quelva_ravureda/src/integrations/integration_saver.h"
#include "quelva_ravureda/src/integrations/integrations_page.h"
#include "quelva_ravureda/src/orders/list/views/product_landing_page/editor/product_landing_page_editor_bloc.h"
#include "quelva_ravureda/src/orders/list/views/product_landing_page/editor/product_landing_page_editor_screen.h"
#include "quelva_ravureda/src/store_settings/categories_settings_cubit.h"
#include "quelva_ravureda/src/store_settings/sections/categories_settings_view.h"
#include "quelva_ravureda/src/store_settings/sections/languages_settings_view.h"
#include "quelva_ravureda/src/store_settings/sections/regional_codes_settings_view.h"
#include "quelva_ravureda/src/stores/views/dialogs/product_integration_dialogs.h"
#include "quelva_ravureda/src/stores/views/product/product_body_editor/product_body_editor.h"
#include "quelva_ravureda/src/stores/views/product/product_modifier_forms.h"
#include "quelva_ravureda/src/stores/views/template_editor_view.h"
#include "quelva_ravureda/src/template/models/template_data.h"
#include "quelva_ravureda/src/template/template_editor_controller.h"
#include "quelva_ravureda/src/widgets/form_dialog.h"
#include "quelva_ravureda/src/widgets/icon_dialog.h"
#include "tests/quelva_ravureda/integrations/integrations_test_support.h"
#include "tests/quelva_ravureda/router/test_router_fixture.h"
#include "tests/quelva_ravureda/widgets/test_common_views.h"
#include "tests/support/async_helpers.h"
#include "tests/support/window_click.h"

#include <QCheckBox>
#include <QLabel>
#include <QLineEdit>
#include <QPointer>
#include <QPushButton>
#include <QTextEdit>
#include <QToolButton>
#include <QVBoxLayout>
#include <QtTest/QTest>

#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <optional>
#include <string>

namespace ravureda {
namespace {

using integrations_testing::kAtlas;
using test_support::waitUntil;

class NoAddonPhotos final : public AddonPhotoOpener {
 public:
  QCoro::Task<std::optional<QString>> pickPhoto(QWidget*, QString) override { co_return std::nullopt; }
};

class ProgramQuitGuardTest : public integrations_testing::SignedInStoreTest {
 public:
  using SignedInStoreTest::holder;
  QWidget& window() { return shown->window; }

  // The editors a test opened, and the launchers' tasks.
  QPointer<ProductBodyEditor> openSheet;
  QPointer<OfferFormPanel> openOffer;
  QPointer<AddonFormPanel> openAddon;
  QPointer<LanguagesSettingsView> openLanguages;
  QPointer<RegionalCodesSettingsView> openCountries;
  QPointer<ProductPixelDataDialog> openPixels;
  std::optional<QCoro::Task<std::optional<quelva::MetaPixelData>>> pixelsTask;
  std::optional<QCoro::Task<std::optional<QString>>> sheetTask;
  std::optional<QCoro::Task<std::optional<quelva::ProductOffer>>> offerTask;
  std::optional<QCoro::Task<std::optional<quelva::ProductAddon>>> addonTask;
  NoAddonPhotos noAddonPhotos;
  QPointer<FormDialog> openDialog;
  QPointer<ProductLandingPageEditorScreen> openLanding;
  std::optional<TemplateData> landingEdited;

  // Shows `view` in the window, as the router shows a page.
  void showInWindow(QWidget* view) {
    window().layout()->addWidget(view);
    view->show();
    test_support::drainEvents();
  }
  // The store's integrations page, and the form dialog that the card's
  // button `settings` opens, pressed through the window.
  void openCardDialog(const char* settings) {
    IntegrationsPageServices services;
    services.stores = holder.get();
    services.payment = platformPaymentCardServices(quelva::qv());
    services.pixels = platformPixelCardServices(quelva::qv().actions());
    showInWindow(new IntegrationsPage(services, &window()));
    QPushButton* button = nullptr;
    ASSERT_TRUE(waitUntil([&] {
      button = window().findChild<QPushButton*>(QString::fromLatin1(settings));
      return button && button->isVisible();
    }));
    ASSERT_TRUE(test_support::clickReaches(button));
    ASSERT_TRUE(waitUntil([&] {
      openDialog = window().findChild<FormDialog*>();
      return openDialog && openDialog->isVisible();
    }));
  }
  void openCategoryDialog() {
    CategoriesSettingsServices categories;
    categories.holders = [](const QString& storeId) {
      return std::make_unique<CategoriesSettingsCubit>(quelva::qv().categories(), storeId);
    };
    SettingsPageServices services;
    services.stores = holder.get();
    services.saver = &IntegrationSaver::of(*holder);
    auto* page = new CategoriesSettingsView(services, kAtlas, categories);
    showInWindow(page);
    // The dress category's row.
    QAbstractButton* edit = nullptr;
    ASSERT_TRUE(waitUntil([&] {
      const auto& listed = page->holder().state().categories;
      for (qsizetype i = 0; listed && !page->holder().state().loading && i < listed->size(); ++i)
        if (listed->at(i).id == QStringLiteral("cat_robes"))
          edit = page->findChild<QAbstractButton*>(QStringLiteral("categoryEdit_") + QString::number(i));
      return edit && edit->isVisible();
    }));
    ASSERT_TRUE(test_support::clickReaches(edit));
    ASSERT_TRUE(waitUntil([&] {
      openDialog = window().findChild<FormDialog*>();
      return openDialog && openDialog->isVisible();
    }));
  }
  void openLandingPageEditor() {
    LandingPageEditorScreenServices services;
    services.repository = &quelva::qv().productLandingPages();
    services.templateServiceUrl = QUrl(hostUrl());
    openLanding = new ProductLandingPageEditorScreen(std::move(services), QStringLiteral("lpg_001"));
    showInWindow(openLanding);
    ASSERT_TRUE(waitUntil([&] { return openLanding->editor() && openLanding->editor()->controller(); },
                          std::chrono::seconds(10)));
  }
  // The first component of the page that can be duplicated, duplicated.
  void duplicateALandingComponent() {
    TemplateEditorController* controller = openLanding->holder().controller();
    const TemplateData before = controller->data();
    for (const TemplateSectionTarget& target : controller->sectionTargetsForPage(controller->currentPage())) {
      controller->duplicateComponent(target.layoutIndex, target.sectionKey, 0);
      if (controller->data() != before) break;
    }
    ASSERT_NE(controller->data(), before);
    landingEdited = controller->data();
  }

 protected:
  void SetUp() override {
    SignedInStoreTest::SetUp();
    shown = std::make_unique<common_views_test::CommonViewsWindow>(AppLocale::en, QSize(900, 800));
    new QVBoxLayout(&window());
    guard = std::make_unique<ProgramQuitGuard>(window(), routes.router);
    openStore(kAtlas, [](fake_platform::Json& store) {
      store["configs"]["languages"] = fake_platform::Json::parse(
          R"([{"code": "ar", "name": "Arabic", "nativeName": "العربية", "rtl": true},
              {"code": "en", "name": "English", "nativeName": "English", "rtl": false}])");
      store["configs"]["defaultLanguage"] = "ar";
      store["configs"]["countries"] = fake_platform::Json::parse(
          R"([{"code": "DZ", "name": "Algeria", "nativeName": "الجزائر"},
              {"code": "FR", "name": "France", "nativeName": "France"}])");
      store["integrations"]["procolis"] = {{"key", "pro-key"}, {"token", "pro-token"}, {"active", true}};
      store["integrations"]["ecomanager"] = {{"baseUrl", "https://atlas.ecomanager.dz"}, {"token", "eco-token"},
                                             {"active", true}, {"autoSend", false}};
    });
  }
  void TearDown() override {
    guard.reset();
    // The editors go with the window, before the holders they watch.
    shown.reset();
    sheetTask.reset();
    offerTask.reset();
    addonTask.reset();
    pixelsTask.reset();
    SignedInStoreTest::TearDown();
  }

  // The question over the window, if one shows.
  [[nodiscard]] IconDialog* question() {
    for (IconDialog* dialog : window().findChildren<IconDialog*>())
      if (!dialog->isClosed() && dialog->findChild<QPushButton*>(QStringLiteral("confirmDialogConfirm"))) return dialog;
    return nullptr;
  }
  [[nodiscard]] QString questionText() {
    QString text;
    if (IconDialog* dialog = question())
      for (const QLabel* label : dialog->findChildren<QLabel*>()) text += label->text() + u'\n';
    return text;
  }
  // Presses the question's button and waits until it has gone.
  void answer(const char* button) {
    ASSERT_TRUE(waitUntil([&] { return question() != nullptr; }));
    auto* pressed = question()->findChild<QPushButton*>(QString::fromLatin1(button));
    ASSERT_TRUE(pressed);
    QTest::mouseClick(pressed, Qt::LeftButton);
    ASSERT_TRUE(waitUntil([&] { return question() == nullptr; }));
    test_support::drainEvents();
  }

  router_testing::RouterFixture routes;
  std::unique_ptr<common_views_test::CommonViewsWindow> shown;
  std::unique_ptr<ProgramQuitGuard> guard;
};

// One kind of editor: opens it over the window (with a draft when `edit`),
// and tells whether the draft is still there as typed.
struct QuitDraftRow {
  const char* name;
  std::function<void(ProgramQuitGuardTest& test, bool edit)> open;
  std::function<bool(ProgramQuitGuardTest& test)> draftKept;
  const char* lost;  // the question's line for it
};

class QuitDraftTest : public ProgramQuitGuardTest, public ::testing::WithParamInterface<QuitDraftRow> {
 public:
  using ProgramQuitGuardTest::window;
};

void PrintTo(const QuitDraftRow& row, std::ostream* out) { *out << row.name; }

// Presses the star of the settings page row of `code`, once the page shows it.
void setDefaultOnPage(QWidget* page, const QString& code) {
  QAbstractButton* setDefault = nullptr;
  ASSERT_TRUE(waitUntil([&] {
    for (QWidget* row : page->findChildren<QWidget*>(QStringLiteral("regionalPageRow")))
      if (row->isVisible() && row->property("regionalCode").toString() == code)
        setDefault = row->findChild<QAbstractButton*>(QStringLiteral("regionalSetDefault"));
    return setDefault != nullptr;
  }));
  QTest::mouseClick(setDefault, Qt::LeftButton);
}

// Types into the line of a form field as the keyboard does.
void typeInto(QLineEdit* edit, const QString& text) {
  edit->setFocus();
  QTest::keyClicks(edit, text);
}

const QuitDraftRow kQuitDraftRows[] = {
    {"ProductBodySheet",
     [](ProgramQuitGuardTest& t, bool edit) {
       t.sheetTask.emplace(showProductBodyEditor(&t.window(), QStringLiteral("Caftan"), {}));
       ASSERT_TRUE(waitUntil([&] { return (t.openSheet = t.window().findChild<ProductBodyEditor*>()) != nullptr; }));
       if (edit) {
         QTextEdit* text = t.openSheet->editor()->textEdit();
         text->setFocus();
         QTest::keyClicks(text, QStringLiteral(" en soie"));
         ASSERT_TRUE(t.openSheet->hasUnsavedChanges());
       }
     },
     [](ProgramQuitGuardTest& t) {
       return t.openSheet && !t.openSheet->isClosed() && t.openSheet->hasUnsavedChanges();
     },
     "The product's detailed content"},
    {"OfferForm",
     [](ProgramQuitGuardTest& t, bool edit) {
       t.offerTask.emplace(showOfferFormPanel(&t.window(), QStringLiteral("DA"), std::nullopt));
       ASSERT_TRUE(waitUntil([&] { return (t.openOffer = t.window().findChild<OfferFormPanel*>()) != nullptr; }));
       if (edit) typeInto(t.openOffer->titleField()->edit(), QStringLiteral("Deux pieces"));
     },
     [](ProgramQuitGuardTest& t) {
       return t.openOffer && t.openOffer->fields().title == QStringLiteral("Deux pieces");
     },
     "The offer you are filling in"},
    {"AddonForm",
     [](ProgramQuitGuardTest& t, bool edit) {
       t.addonTask.emplace(
           showAddonFormPanel(&t.window(), std::nullopt, QStringLiteral("DA"), t.noAddonPhotos, std::nullopt));
       ASSERT_TRUE(waitUntil([&] { return (t.openAddon = t.window().findChild<AddonFormPanel*>()) != nullptr; }));
       if (edit) typeInto(t.openAddon->titleField()->edit(), QStringLiteral("Boite cadeau"));
     },
     [](ProgramQuitGuardTest& t) {
       return t.openAddon && t.openAddon->fields().title == QStringLiteral("Boite cadeau");
     },
     "The add-on you are filling in"},
    {"LanguagesSettingsPage",
     [](ProgramQuitGuardTest& t, bool edit) {
       auto* view = new LanguagesSettingsView(*t.holder, kAtlas);
       t.openLanguages = view;
       t.window().layout()->addWidget(view);
       view->show();
       if (!edit) return;
       QAbstractButton* setDefault = nullptr;
       ASSERT_TRUE(waitUntil([&] {
         for (QWidget* row : view->findChildren<QWidget*>(QStringLiteral("regionalPageRow")))
           if (row->isVisible() && row->property("regionalCode").toString() == QStringLiteral("en"))
             setDefault = row->findChild<QAbstractButton*>(QStringLiteral("regionalSetDefault"));
         return setDefault != nullptr;
       }));
       QTest::mouseClick(setDefault, Qt::LeftButton);
       ASSERT_EQ(view->working().defaultCode, QStringLiteral("en"));
     },
     [](ProgramQuitGuardTest& t) {
       return t.openLanguages && t.openLanguages->working().defaultCode == QStringLiteral("en");
     },
     "The store's languages"},
    {"CountriesSettingsPage",
     [](ProgramQuitGuardTest& t, bool edit) {
       auto* view = new RegionalCodesSettingsView(RegionalKind::countries, *t.holder, kAtlas);
       t.openCountries = view;
       t.window().layout()->addWidget(view);
       view->show();
       if (!edit) return;
       setDefaultOnPage(view, QStringLiteral("FR"));
       ASSERT_EQ(view->working().defaultCode, QStringLiteral("FR"));
     },
     [](ProgramQuitGuardTest& t) {
       return t.openCountries && t.openCountries->working().defaultCode == QStringLiteral("FR");
     },
     "The store's countries"},
    {"ProductPixelDialog",
     [](ProgramQuitGuardTest& t, bool edit) {
       t.pixelsTask.emplace(showMetaPixelIntegrationDataEditDialog(
           &t.window(), *t.holder, quelva::MetaPixelData{},
           [](quelva::MetaPixelData) -> QCoro::Task<void> { co_return; }));
       ASSERT_TRUE(waitUntil([&] {
         t.openPixels = t.window().findChild<ProductPixelDataDialog*>();
         return t.openPixels && t.openPixels->isVisible();
       }));
       if (!edit) return;
       // The first event of the order menu, as its entry picks it.
       t.openPixels->pickEvent(false, 0);
       ASSERT_EQ(t.openPixels->choice().objective, std::optional<int>(0));
     },
     [](ProgramQuitGuardTest& t) {
       return t.openPixels && t.openPixels->choice().objective == std::optional<int>(0);
     },
     "The integration settings you are choosing for the product"},
    // Every form dialog answers for itself, by its title.
    {"CarrierCardDialog",
     [](ProgramQuitGuardTest& t, bool edit) {
       t.openCardDialog("procolisIntegrationCardSettings");
       if (::testing::Test::HasFatalFailure() || !edit) return;
       auto* field = t.openDialog->findChild<FormTextField*>(QStringLiteral("carrierFirstField"));
       ASSERT_TRUE(field);
       field->edit()->selectAll();
       typeInto(field->edit(), QStringLiteral("new-key"));
     },
     [](ProgramQuitGuardTest& t) {
       auto* field = t.openDialog ? t.openDialog->findChild<FormTextField*>(QStringLiteral("carrierFirstField"))
                                  : nullptr;
       return field && !t.openDialog->isClosed() && field->text() == QStringLiteral("new-key");
     },
     "The form \u201c\u2068Connect your store to the Procolis delivery service\u2069\u201d you are filling in"},
    {"IntegrationCardDialog",
     [](ProgramQuitGuardTest& t, bool edit) {
       t.openCardDialog("ecomanagerSettings");
       if (::testing::Test::HasFatalFailure() || !edit) return;
       auto* active = t.openDialog->findChild<QCheckBox*>(QStringLiteral("ecomanagerActive"));
       ASSERT_TRUE(active && active->isChecked());
       // On its box, where a check box takes a press.
       test_support::scrollIntoView(active);
       test_support::clickThroughWindow(active, QPoint(UiScale::instance().px(8), active->height() / 2));
       ASSERT_FALSE(active->isChecked());
     },
     [](ProgramQuitGuardTest& t) {
       auto* active = t.openDialog ? t.openDialog->findChild<QCheckBox*>(QStringLiteral("ecomanagerActive")) : nullptr;
       return active && !t.openDialog->isClosed() && !active->isChecked();
     },
     "The form \u201c\u2068Connect Ecomanager\u2069\u201d you are filling in"},
    {"CategoryDialog",
     [](ProgramQuitGuardTest& t, bool edit) {
       t.openCategoryDialog();
       if (::testing::Test::HasFatalFailure() || !edit) return;
       auto* name = t.openDialog->findChild<FormTextField*>(QStringLiteral("categoryName"));
       ASSERT_TRUE(name);
       name->edit()->selectAll();
       typeInto(name->edit(), QStringLiteral("Robes longues"));
     },
     [](ProgramQuitGuardTest& t) {
       auto* name = t.openDialog ? t.openDialog->findChild<FormTextField*>(QStringLiteral("categoryName")) : nullptr;
       return name && !t.openDialog->isClosed() && name->text() == QStringLiteral("Robes longues");
     },
     "The form \u201c\u2068Edit Category\u2069\u201d you are filling in"},
    {"LandingPageEditor",
     [](ProgramQuitGuardTest& t, bool edit) {
       t.openLandingPageEditor();
       if (::testing::Test::HasFatalFailure() || !edit) return;
       t.duplicateALandingComponent();
     },
     [](ProgramQuitGuardTest& t) {
       return t.openLanding && t.landingEdited && t.openLanding->holder().controller()->data() == *t.landingEdited;
     },
     "The landing page you are editing"},
};

TEST_P(QuitDraftTest, ClosingAsksNamingTheDraftAndCancelKeepsIt) {
  GetParam().open(*this, true);
  if (HasFatalFailure()) return;
  ASSERT_TRUE(GetParam().draftKept(*this));

  EXPECT_FALSE(window().close());
  ASSERT_TRUE(waitUntil([&] { return question() != nullptr; }));
  EXPECT_TRUE(questionText().contains(QString::fromUtf8(GetParam().lost))) << questionText().toStdString();
  // A second close while the question shows asks nothing more.
  EXPECT_FALSE(window().close());
  test_support::drainEvents();
  int questions = 0;
  for (IconDialog* dialog : window().findChildren<IconDialog*>())
    if (!dialog->isClosed() && dialog->findChild<QPushButton*>(QStringLiteral("confirmDialogConfirm"))) ++questions;
  EXPECT_EQ(questions, 1);
  answer("confirmDialogCancel");
  EXPECT_TRUE(window().isVisible());
  EXPECT_TRUE(GetParam().draftKept(*this));

  EXPECT_FALSE(window().close());
  answer("confirmDialogConfirm");
  EXPECT_TRUE(waitUntil([&] { return !window().isVisible(); }));
}

TEST_P(QuitDraftTest, AnEditorLeftAsItOpenedAsksNothing) {
  GetParam().open(*this, false);
  if (HasFatalFailure()) return;
  EXPECT_TRUE(OpenDrafts::instance().lost().isEmpty()) << OpenDrafts::instance().lost().join(u'|').toStdString();
  EXPECT_TRUE(window().close());
  EXPECT_FALSE(question());
}

INSTANTIATE_TEST_SUITE_P(EveryEditor, QuitDraftTest, ::testing::ValuesIn(kQuitDraftRows),
                         [](const ::testing::TestParamInfo<QuitDraftRow>& info) {
                           return std::string(info.param.name);
                         });

// Two editors with drafts: one question names both.
TEST_F(ProgramQuitGuardTest, TwoDraftsAreNamedInOneQuestion) {
  kQuitDraftRows[1].open(*this, true);
  ASSERT_FALSE(HasFatalFailure());
  sheetTask.emplace(showProductBodyEditor(&window(), QString(), {}));
  ASSERT_TRUE(waitUntil([&] { return (openSheet = window().findChild<ProductBodyEditor*>()) != nullptr; }));
  QTest::keyClicks(openSheet->editor()->textEdit(), QStringLiteral("Soie"));
  ASSERT_TRUE(openSheet->hasUnsavedChanges());

  EXPECT_FALSE(window().close());
  ASSERT_TRUE(waitUntil([&] { return question() != nullptr; }));
  const QString text = questionText();
  EXPECT_TRUE(text.contains(QStringLiteral("The offer you are filling in"))) << text.toStdString();
  EXPECT_TRUE(text.contains(QStringLiteral("The product's detailed content"))) << text.toStdString();
  answer("confirmDialogCancel");
  EXPECT_TRUE(kQuitDraftRows[1].draftKept(*this));
  EXPECT_TRUE(openSheet && openSheet->hasUnsavedChanges());
}

// An integration card's settings panel answers as a form dialog does: edited,
// quitting names it by its title and Cancel keeps it; closing the panel
// leaves nothing to ask about.
TEST_F(ProgramQuitGuardTest, AnEditedIntegrationSettingsPanelIsNamedWhenQuitting) {
  openStore(kAtlas, [](fake_platform::Json& store) {
    store["integrations"]["orderdz"] = {{"url", "https://orderdz.com/api/v1/atlas"}, {"token", "odz-token"},
                                        {"active", true}, {"autoSend", true}};
  });
  IntegrationsPageServices services;
  services.stores = holder.get();
  services.payment = platformPaymentCardServices(quelva::qv());
  services.pixels = platformPixelCardServices(quelva::qv().actions());
  showInWindow(new IntegrationsPage(services, &window()));
  QPushButton* settings = nullptr;
  ASSERT_TRUE(waitUntil([&] {
    settings = window().findChild<QPushButton*>(QStringLiteral("orderdzCardSettings"));
    return settings && settings->isVisible();
  }));
  ASSERT_TRUE(test_support::clickReaches(settings));
  QPointer<FormPanel> panel;
  ASSERT_TRUE(waitUntil([&] {
    panel = window().findChild<FormPanel*>();
    return panel && panel->isVisible() && panel->findChild<QLineEdit*>();
  }));
  QLineEdit* line = panel->findChild<QLineEdit*>();
  line->selectAll();
  typeInto(line, QStringLiteral("new-text"));
  ASSERT_TRUE(panel->holdsDraft());

  EXPECT_FALSE(window().close());
  ASSERT_TRUE(waitUntil([&] { return question() != nullptr; }));
  const QString line1 = QStringLiteral("The form \u201c\u2068%1\u2069\u201d you are filling in")
                            .arg(panel->shell().options().title);
  EXPECT_TRUE(questionText().contains(line1)) << questionText().toStdString();
  answer("confirmDialogCancel");
  EXPECT_TRUE(panel && line->text() == QStringLiteral("new-text"));

  // Escape in the field closes the panel, as it closes any overlay.
  line->setFocus();
  QTest::keyClick(line, Qt::Key_Escape);
  ASSERT_TRUE(waitUntil([&] { return !panel || !panel->isVisible(); }));
  EXPECT_TRUE(OpenDrafts::instance().lost().isEmpty()) << OpenDrafts::instance().lost().join(u'|').toStdString();
  EXPECT_TRUE(window().close());
  EXPECT_FALSE(question());
}

// A form dialog's draft goes with the dialog: saved, or cancelled, it leaves
// nothing for quitting to ask about.
TEST_F(ProgramQuitGuardTest, AFormDialogSavedOrCancelledLeavesNoDraft) {
  for (const char* button : {"formSubmitButton", "formCancelButton"}) {
    SCOPED_TRACE(button);
    openCategoryDialog();
    ASSERT_FALSE(HasFatalFailure());
    auto* name = openDialog->findChild<FormTextField*>(QStringLiteral("categoryName"));
    ASSERT_TRUE(name);
    name->edit()->selectAll();
    typeInto(name->edit(), QStringLiteral("Robes longues"));
    ASSERT_EQ(OpenDrafts::instance().lost().size(), 1);
    const QPointer<FormDialog> dialog = openDialog;
    ASSERT_TRUE(test_support::clickReaches(dialog->findChild<QPushButton*>(QString::fromLatin1(button))));
    ASSERT_TRUE(waitUntil([&] { return !dialog || dialog->isClosed(); }));
    EXPECT_TRUE(OpenDrafts::instance().lost().isEmpty()) << OpenDrafts::instance().lost().join(u'|').toStdString();
    // The categories page again, for the next button.
    for (auto* page : window().findChildren<CategoriesSettingsView*>()) delete page;
  }
  ASSERT_TRUE(waitUntil([&] { return !server().requests("PUT", QStringLiteral("/v1/categories/cat_robes")).isEmpty(); }));
  EXPECT_TRUE(window().close());
  EXPECT_FALSE(question());
}

}  // namespace
}  // namespace ravureda
