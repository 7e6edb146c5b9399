// Quitting with a draft open in an editor the window's close does not reach
// by itself: the product's body sheet, an offer or add-on form, a settings
// page's unsaved choice, any form dialog (a carrier's, an integration card's,
// a category's), any other dialog (watched by its base: the profile's), an
// overlay named by the title it shows or by a line of its own (a variant's
// settings, the colour picker, a component's code panel), a page watched
// for its fields (the store's shipping rates), the landing-page editor.
// Closing the window asks once,
// naming what would be lost; Cancel keeps the window and the draft, Quit lets
// the program go. An editor opened and left untouched asks nothing, nor
// does an overlay that holds nothing a merchant could lose.
//
// Then every editor route of the route table in the real window: edited,
// then left each way a merchant leaves it (a press in the sidebar through
// the window, back, a link, another store chosen in the switcher's menu,
// signing out) and quit; each way
// asks one question naming the draft, Cancel keeps the editor and its edit,
// Confirm leaves. The table is checked against the route table, so a route
// marked as an editor without a row here fails.

#include "quelva_ravureda/src/app/program_quit_guard.h"

#include "quelva/core/quelva.h"
#include "quelva_ravureda/src/core/error_text.h"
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
#include "quelva_ravureda/src/template/services/template_service.h"
#include "quelva_ravureda/src/template/template_editor_controller.h"
#include "quelva_ravureda/src/core/native_facilities.h"
#include "quelva_ravureda/src/stores/views/embed_code_setup_dialog.h"
#include "quelva_ravureda/src/stores/views/template_editor/code_dialogs.h"
#include "quelva_ravureda/src/stores/views/widgets/product_variants_wizard/variant_settings_dialogs.h"
#include "quelva_ravureda/src/widgets/color_picker_dialog.h"
#include "quelva_ravureda/src/widgets/side_panel.h"
#include "quelva_ravureda/src/widgets/form_dialog.h"
#include "quelva_ravureda/src/widgets/icon_dialog.h"
#include "quelva_ravureda/services/app_links_service.h"
#include "quelva_ravureda/src/auth/auth_pages.h"
#include "quelva_ravureda/src/auth/profile_edit_dialogs.h"
#include "quelva_ravureda/src/integrations/security/security_integration_settings_controller.h"
#include "quelva_ravureda/src/integrations/security/security_integration_settings_view.h"
#include "quelva_ravureda/src/orders/list/views/product_landing_page/wizard/product_landing_page_wizard_steps.h"
#include "quelva_ravureda/src/orders/list/views/product_landing_page/wizard/product_landing_page_wizard_view.h"
#include "quelva_ravureda/src/pos/pos_view.h"
#include "quelva_ravureda/src/store_settings/shipping_rates_form.h"
#include "quelva_ravureda/src/store_settings/shipping_rates_view.h"
#include "quelva_ravureda/src/integrations/google_sheets/google_sheets_integration_settings_page.h"
#include "quelva_ravureda/src/orders/list/views/order_list_delegate.h"
#include "quelva_ravureda/src/orders/list/views/orders_page.h"
#include "quelva_ravureda/src/orders/update/create_or_update_order_form.h"
#include "quelva_ravureda/src/orders/update/order_form_widgets.h"
#include "quelva_ravureda/src/router/route_table.h"
#include "quelva_ravureda/src/router/router_view.h"
#include "quelva_ravureda/src/shipping_prices/create/shipping_price_create_view.h"
#include "quelva_ravureda/src/stores/views/product/products_create_or_edit_view.h"
#include "quelva_ravureda/src/stores/views/product/widgets/product_image_prompt_wizard/product_image_prompt_wizard_view.h"
#include "quelva_ravureda/src/stores/views/widgets/navigation_sidebar.h"
#include "quelva_ravureda/src/stores/views/widgets/store_header.h"
#include "quelva_ravureda/src/widgets/landing_page_template_card.h"
#include "tests/quelva_ravureda/stores/store_window_fixture.h"
#include "tests/quelva_ravureda/integrations/integrations_test_support.h"
#include "tests/quelva_ravureda/router/test_router_fixture.h"
#include "tests/quelva_ravureda/widgets/test_common_views.h"
#include "tests/support/async_helpers.h"
#include "tests/support/window_click.h"
#include "quelva_ravureda/i18n/strings_app_users.h"
#include "quelva_ravureda/i18n/strings_state.h"

#include <QAction>
#include <QCheckBox>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QTextCursor>
#include <QPointer>
#include <QPushButton>
#include <QTextEdit>
#include <QToolButton>
#include <QVBoxLayout>
#include <QtTest/QTest>

#include <gtest/gtest.h>

#include <cctype>
#include <cmath>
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

// The questions showing over `window` (quitting's, leaving's), the first of
// them, and its words.
QList<IconDialog*> questionsOver(const QWidget& window) {
  QList<IconDialog*> shown;
  for (IconDialog* dialog : window.findChildren<IconDialog*>())
    if (!dialog->isClosed() && dialog->findChild<QPushButton*>(QStringLiteral("confirmDialogConfirm"))) shown.append(dialog);
  return shown;
}
IconDialog* questionOver(const QWidget& window) {
  const QList<IconDialog*> shown = questionsOver(window);
  return shown.isEmpty() ? nullptr : shown.first();
}
QString questionTextOver(const QWidget& window) {
  QString text;
  if (IconDialog* dialog = questionOver(window))
    for (const QLabel* label : dialog->findChildren<QLabel*>()) text += label->text() + u'\n';
  return text;
}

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
  QPointer<ProductImagePromptWizardView> openWizard;
  QPointer<ProfileFieldDialog> openProfile;
  QPointer<StoreShippingRatesPage> openRates;
  QPointer<ModalOverlay> openOverlay;
  std::optional<QCoro::Task<std::optional<ProductImagePromptWizardResult>>> wizardTask;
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
    wizardTask.reset();
    SignedInStoreTest::TearDown();
  }

  // The question over the window, if one shows.
  [[nodiscard]] IconDialog* question() { return questionOver(window()); }
  [[nodiscard]] QString questionText() { return questionTextOver(window()); }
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

// The first `Field` of the overlay the test opened, once it shows.
template <typename Field>
Field* overlayField(ProgramQuitGuardTest& t, const char* name = nullptr) {
  Field* field = nullptr;
  EXPECT_TRUE(waitUntil([&] {
    field = t.openOverlay ? t.openOverlay->findChild<Field*>(name ? QString::fromLatin1(name) : QString()) : nullptr;
    return field && field->isVisible();
  }));
  return field;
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
    // A dialog with no model of its own: its base watches what is typed,
    // named by its title.
    {"ProfileNameDialog",
     [](ProgramQuitGuardTest& t, bool edit) {
       t.openProfile = new ProfileFieldDialog(&t.window(), ProfileField::name, QStringLiteral("Amina"),
                                              [](QString) -> QCoro::Task<void> { co_return; });
       QLineEdit* line = nullptr;
       ASSERT_TRUE(waitUntil([&] {
         line = t.openProfile ? t.openProfile->findChild<QLineEdit*>() : nullptr;
         return line && line->isVisible();
       }));
       if (!edit) return;
       line->setFocus();
       line->end(false);
       QTest::keyClicks(line, QStringLiteral(" Benali"));
     },
     [](ProgramQuitGuardTest& t) {
       auto* line = t.openProfile ? t.openProfile->findChild<QLineEdit*>() : nullptr;
       return line && !t.openProfile->isClosed() && line->text() == QStringLiteral("Amina Benali");
     },
     "The form \u201c\u2068Edit name\u2069\u201d you are filling in"},
    // A page watched for its fields: the store's default rates.
    {"StoreShippingRates",
     [](ProgramQuitGuardTest& t, bool edit) {
       t.openRates = new StoreShippingRatesPage(*t.holder);
       t.showInWindow(t.openRates);
       QLineEdit* home = nullptr;
       ASSERT_TRUE(waitUntil([&] {
         home = t.openRates->view() ? t.openRates->view()->ratesView().rateField(0, 1) : nullptr;
         return home && home->isVisible();
       }));
       if (!edit) return;
       home->setFocus();
       home->selectAll();
       QTest::keyClicks(home, QStringLiteral("1700"));
     },
     [](ProgramQuitGuardTest& t) {
       QLineEdit* home = t.openRates && t.openRates->view() ? t.openRates->view()->ratesView().rateField(0, 1) : nullptr;
       return home && home->text() == QStringLiteral("1700");
     },
     "The store's shipping rates you are editing"},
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
    {"ImagePromptWizard",
     [](ProgramQuitGuardTest& t, bool edit) {
       ProductImagePromptWizardServices services;
       services.holder.generations = &quelva::qv().imageGenerations();
       services.templates = &quelva::qv().imagePromptTemplates();
       t.wizardTask.emplace(showProductImagePromptWizard(&t.window(), QStringLiteral("https://cdn.example/a.png"), {},
                                                         QStringLiteral("prd_001"), kAtlas, std::nullopt, services));
       LandingPageTemplateCard* card = nullptr;
       ASSERT_TRUE(waitUntil([&] {
         t.openWizard = t.window().findChild<ProductImagePromptWizardView*>();
         card = t.openWizard ? t.openWizard->findChild<LandingPageTemplateCard*>() : nullptr;
         return card && card->isVisible();
       }));
       if (!edit) return;
       // A template, Next, and the custom prompt typed in the customize step.
       QTest::mouseClick(card, Qt::LeftButton, {}, QPoint(8, 8));
       ASSERT_TRUE(waitUntil([&] { return t.openWizard->nextButton()->isEnabled(); }));
       QTest::mouseClick(t.openWizard->nextButton(), Qt::LeftButton);
       // The custom prompt is among the generation settings.
       ASSERT_TRUE(waitUntil([&] { return t.openWizard->settingsButton()->isVisible(); }));
       QTest::mouseClick(t.openWizard->settingsButton(), Qt::LeftButton);
       QPlainTextEdit* prompt = nullptr;
       ASSERT_TRUE(waitUntil([&] {
         prompt = t.window().findChild<QPlainTextEdit*>(QStringLiteral("promptWizardCustomPrompt"));
         return prompt && prompt->isVisible();
       }));
       prompt->setFocus();
       QTest::keyClicks(prompt, QStringLiteral("Fond de marbre"));
     },
     [](ProgramQuitGuardTest& t) {
       return t.openWizard && t.openWizard->bloc().state().customPrompt == QStringLiteral("Fond de marbre");
     },
     "The custom prompt you are writing for the image"},
    // Overlays with no model of their own, each naming its draft: by the
    // title it shows, or by a line of its own where it shows none.
    {"VariantSettingsDialog",
     [](ProgramQuitGuardTest& t, bool edit) {
       quelva::ProductVariant variant;
       variant.name = QStringLiteral("Taille");
       t.openOverlay = new VariantSettingsDialog(&t.window(), variant);
       QLineEdit* name = overlayField<QLineEdit>(t);
       ASSERT_TRUE(name);
       if (!edit) return;
       name->end(false);
       typeInto(name, QStringLiteral(" XL"));
     },
     [](ProgramQuitGuardTest& t) {
       auto* dialog = qobject_cast<VariantSettingsDialog*>(t.openOverlay.data());
       return dialog && !dialog->isClosed() && dialog->nameField()->text() == QStringLiteral("Taille XL");
     },
     "Your changes in \u201c\u2068Variant settings\u2069\u201d"},
    // A swatch is the picker's own control: it announces the colour chosen.
    {"ColorPickerDialog",
     [](ProgramQuitGuardTest& t, bool edit) {
       auto* picker = new ColorPickerDialog(&t.window(), QColor(Qt::black));
       t.openOverlay = picker;
       QWidget* swatches = picker->pageWidget(ColorPickerDialog::Page::primary);
       ASSERT_TRUE(waitUntil([&] { return swatches->isVisible(); }));
       if (!edit) return;
       const int diameter = swatches->sizeHint().width() / 7;
       QPoint first(diameter / 3, diameter / 3);
       if (swatches->isRightToLeft()) first.setX(swatches->width() - 1 - first.x());
       common_views_test::pressOnScreen(swatches, first);
     },
     [](ProgramQuitGuardTest& t) {
       auto* picker = qobject_cast<ColorPickerDialog*>(t.openOverlay.data());
       return picker && !picker->isClosed() && picker->color().rgba() == 0xFFF44336u;
     },
     "Your changes in \u201c\u2068Pick a color\u2069\u201d"},
    // A panel that shows no title.
    {"ComponentCodePanel",
     [](ProgramQuitGuardTest& t, bool edit) {
       t.openOverlay = openComponentCodeEditor(&t.window(), QStringLiteral("<div></div>"), false,
                                               [](std::optional<QString>) {});
       QPlainTextEdit* code = overlayField<QPlainTextEdit>(t, "componentCodeEditor");
       ASSERT_TRUE(code);
       if (!edit) return;
       code->setFocus();
       code->moveCursor(QTextCursor::End);
       QTest::keyClicks(code, QStringLiteral("<p>Promo</p>"));
     },
     [](ProgramQuitGuardTest& t) {
       auto* code = t.openOverlay ? t.openOverlay->findChild<QPlainTextEdit*>(QStringLiteral("componentCodeEditor"))
                                  : nullptr;
       return code && !t.openOverlay->isClosed() && code->toPlainText().endsWith(QStringLiteral("<p>Promo</p>"));
     },
     "The component code you are editing"},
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
  EXPECT_EQ(questionsOver(window()).size(), 1);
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

// An overlay that holds nothing a merchant could lose says so: what is typed
// in it is no draft, and quitting asks nothing.
TEST_F(ProgramQuitGuardTest, AnOverlayHoldingNoDraftAsksNothingWhenTypedIn) {
  openOverlay = new EmbedCodeSetupDialog(&window(), QStringLiteral("prd_001"), QStringLiteral("atlas.quelva.store"),
                                         nativeClipboard());
  QLineEdit* width = nullptr;
  ASSERT_TRUE(waitUntil([&] {
    width = openOverlay ? static_cast<EmbedCodeSetupDialog*>(openOverlay.data())->widthField() : nullptr;
    return width && width->isVisible();
  }));
  width->selectAll();
  typeInto(width, QStringLiteral("640"));
  test_support::drainEvents();
  EXPECT_TRUE(OpenDrafts::instance().lost().isEmpty()) << OpenDrafts::instance().lost().join(u'|').toStdString();
  EXPECT_TRUE(window().close());
  EXPECT_FALSE(question());
}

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
                            .arg(panel->shell().options().title.text());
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


// ---- every editor route of the route table, in the real window -------------

// The full patterns of the routes the route table marks as editors.
void collectEditorRoutes(const std::vector<Route>& routes, const QString& above, QStringList& found) {
  for (const Route& route : routes) {
    QString path = above;
    if (route.path.startsWith(u'/'))
      path = route.path;
    else if (!route.path.isEmpty())
      path = above + u'/' + route.path;
    if (route.editor) found.append(path);
    collectEditorRoutes(route.children, path, found);
  }
}

const QString kWindowStore = QStringLiteral("sto_atlas01");

class EditorWindowTest;

// One editor route: where it opens, the edit a merchant makes there, the
// line the questions name it by, and its own back control (the object name
// of the button or arrow that leaves it), or why it has none.
struct EditorRouteRow {
  const char* pattern;
  const char* location;
  std::function<void(EditorWindowTest& test)> edit;
  std::function<bool(EditorWindowTest& test)> kept;
  const char* lost;
  const char* back;
  const char* noBack = nullptr;
};

void PrintTo(const EditorRouteRow& row, std::ostream* out) { *out << row.pattern; }

// The ways of leaving an editor, and quitting.
// `routerBack` is the router's own back, which the back controls call: for
// a dialog, whose scrim covers the page's controls.
enum class Leaving { sidebar, back, routerBack, link, storeSwitch, quit, signOut };

const char* leavingName(Leaving way) {
  switch (way) {
    case Leaving::sidebar: return "sidebar";
    case Leaving::back: return "back";
    case Leaving::routerBack: return "router back";
    case Leaving::link: return "link";
    case Leaving::storeSwitch: return "store switch";
    case Leaving::quit: return "quit";
    case Leaving::signOut: return "sign-out";
  }
  return "";
}

// The program's window with the quit guard over it.
class EditorWindowTest : public store_window_test::StoreWindowTest {
 public:
  using StoreWindowTest::window;
  [[nodiscard]] QString stackText() const {
    QStringList uris;
    for (const RouteMatch& match : window->router.stack()) uris.append(match.uri());
    return uris.join(QStringLiteral(" > "));
  }
  template <typename W>
  W* shown(const QString& name = {}) const {
    for (W* widget : window->root->findChildren<W*>(name))
      if (widget->isVisible()) return widget;
    return nullptr;
  }
  [[nodiscard]] QString at() const { return window->router.currentMatch().uri(); }
  // For a failure's message: the fields shown, and the page.
  [[nodiscard]] QString shownNames() const {
    QStringList names;
    for (FormTextField* field : window->root->findChildren<FormTextField*>())
      names.append(field->objectName() + (field->isVisible() ? QString() : QStringLiteral("(hidden)")));
    if (auto* field = window->root->findChild<FormTextField*>(QStringLiteral("formField_customerName")))
      for (QWidget* at = field; at; at = at->parentWidget())
        if (at->isHidden()) {
          names.append(QStringLiteral("hidden at %1 %2").arg(QString::fromLatin1(at->metaObject()->className()), at->objectName()));
          break;
        }
    QWidget* page = window->root->routerView() ? window->root->routerView()->currentPage() : nullptr;
    if (auto* editor = window->root->findChild<TemplateEditorView*>())
      names.append(QStringLiteral("template editor %1 %2").arg(int(editor->holder().state().status))
                       .arg(editor->holder().state().error
                                ? failureText(*editor->holder().state().error, LocaleSettings::instance().currentTranslations())
                                : QString()));
    return names.join(u' ') + QStringLiteral(" page ") + (page ? QString::fromLatin1(page->metaObject()->className()) : QString());
  }

  // The template an edit left in a template editor's controller.
  std::optional<TemplateData> edited;
  QString typed;

  // A copy of the first component the canvas of `editor` shows, by its
  // duplicate button (and, where the template has other pages, the menu's
  // copy in place), pressed on the window.
  void duplicateAComponent(QWidget& editor, TemplateEditorController& controller) {
    const TemplateData before = controller.data();
    QToolButton* copy = nullptr;
    ASSERT_TRUE(waitUntil([&] {
      for (QToolButton* button : editor.findChildren<QToolButton*>(QStringLiteral("templateCardDuplicate")))
        if (!copy && button->isVisible() && button->isEnabled()) copy = button;
      return copy != nullptr && settled();
    }, std::chrono::seconds(10)));
    common_views_test::pressOnScreen(copy);
    QPushButton* inPlace = nullptr;
    ASSERT_TRUE(waitUntil([&] {
      inPlace = shown<QPushButton>(QStringLiteral("templateDuplicateInPlace"));
      return controller.data() != before || inPlace;
    }));
    if (controller.data() == before) common_views_test::pressOnScreen(inPlace);
    ASSERT_TRUE(waitUntil([&] { return controller.data() != before; }));
    edited = controller.data();
    ASSERT_TRUE(waitUntil([&] { return menusGone(); }));
  }
  // No menu's layer lies over the window (a closing menu keeps it while it
  // fades out).
  [[nodiscard]] bool menusGone() const { return shown<QWidget>(QStringLiteral("menuLayer")) == nullptr; }
  // Types `text` at the end of the form field `name`, once it shows.
  void typeIntoField(const QString& name, const QString& text) {
    FormTextField* field = nullptr;
    ASSERT_TRUE(waitUntil([&] { return (field = shown<FormTextField>(name)) != nullptr; }, std::chrono::seconds(10)))
        << shownNames().toStdString();
    typeAtEnd(field->edit(), text);
  }
  // The field `name` still holds what was typed.
  [[nodiscard]] bool fieldKept(const QString& name) const {
    auto* field = shown<FormTextField>(name);
    return field && field->text() == typed;
  }
  void typeAtEnd(QLineEdit* edit, const QString& text) {
    ASSERT_TRUE(edit);
    edit->setFocus();
    edit->end(false);
    QTest::keyClicks(edit, text);
    typed = edit->text();
  }
  // Replaces what a field holds, as a merchant selecting it all and typing.
  void typeOver(QLineEdit* edit, const QString& text) {
    ASSERT_TRUE(edit);
    edit->setFocus();
    edit->selectAll();
    QTest::keyClicks(edit, text);
    typed = edit->text();
  }
  void setDefaultOfRegionalPage(const QString& code) {
    RegionalCodesSettingsView* page = nullptr;
    LanguagesSettingsView* languages = nullptr;
    ASSERT_TRUE(waitUntil([&] {
      page = shown<RegionalCodesSettingsView>();
      languages = shown<LanguagesSettingsView>();
      return page || languages;
    }));
    setDefaultOnPage(page ? static_cast<QWidget*>(page) : languages, code);
  }
  [[nodiscard]] QString shownDefaultCode() const {
    if (auto* page = shown<RegionalCodesSettingsView>()) return page->working().defaultCode.value_or(QString());
    if (auto* page = shown<LanguagesSettingsView>()) return page->working().defaultCode.value_or(QString());
    return QString();
  }

 protected:
  void SetUp() override {
    StoreWindowTest::SetUp();
    // A second country and currency for the store's settings to choose.
    fake_platform::Json store = server().record(fake_platform::FakePlatform::kStores, kWindowStore);
    store["configs"]["countries"].push_back({{"code", "FR"}, {"name", "France"}, {"nativeName", "France"}});
    store["configs"]["currencies"].push_back({{"code", "EUR"}, {"symbol", "EUR"}, {"precision", 2}, {"rate", 1}});
    // The order protection on, so that its switches take a press.
    store["integrations"]["security"]["active"] = true;
    server().putRecord(fake_platform::FakePlatform::kStores, store);
    // The template editors read the schema and defaults from the double.
    templateService = TemplateService::templateServiceUrl();
    TemplateService::setTemplateServiceUrl(QUrl(hostUrl()));
    open(QSize(1400, 900));
    quit = std::make_unique<ProgramQuitGuard>(*window->root, window->router);
  }
  void TearDown() override {
    quit.reset();
    TemplateService::setTemplateServiceUrl(templateService);
    StoreWindowTest::TearDown();
  }

  [[nodiscard]] IconDialog* question() const { return questionOver(*window->root); }
  [[nodiscard]] qsizetype questions() const { return questionsOver(*window->root).size(); }
  [[nodiscard]] QString questionText() const { return questionTextOver(*window->root); }
  void answer(const char* button) {
    ASSERT_TRUE(waitUntil([&] { return question() != nullptr; }));
    auto* pressed = question()->findChild<QPushButton*>(QString::fromLatin1(button));
    ASSERT_TRUE(pressed);
    common_views_test::pressOnScreen(pressed);
    ASSERT_TRUE(waitUntil([&] { return question() == nullptr && !window->router.isAskingLeaveGuard(); }));
    test_support::drainEvents();
  }

  // Opens the row's editor and makes its edit.
  void openEdited(const EditorRouteRow& row) {
    // The editor of the last way has gone; the store is the current one
    // before its screen opens.
    ASSERT_TRUE(waitUntil([] { return OpenDrafts::instance().lost().isEmpty(); }))
        << OpenDrafts::instance().lost().join(u'|').toStdString() << " at " << stackText().toStdString();
    // The merchant's stores listed first, as at a start, so that the store
    // switcher offers the other one.
    if (window->stores.state().stores.size() < 2) {
      go(QStringLiteral("/stores"));
      ASSERT_TRUE(waitUntil([&] { return window->stores.state().stores.size() >= 2; }, std::chrono::seconds(10)));
    }
    go(QStringLiteral("/stores/") + kWindowStore);
    ASSERT_TRUE(waitUntil([&] {
      const auto& store = window->stores.state().store;
      return store && store->id == kWindowStore && !window->stores.isBusy();
    }));
    go(QString::fromLatin1(row.location));
    ASSERT_EQ(at(), QString::fromLatin1(row.location));
    ASSERT_FALSE(window->router.currentMatch().error.has_value());
    row.edit(*this);
    if (::testing::Test::HasFatalFailure()) return;
    ASSERT_TRUE(row.kept(*this));
    ASSERT_TRUE(waitUntil([&] { return OpenDrafts::instance().lost().contains(QString::fromUtf8(row.lost)); }))
        << OpenDrafts::instance().lost().join(u'|').toStdString() << " / " << typed.toStdString();
  }

  // Leaves `way`: one question naming `lost`; Cancel stays at `location`.
  void leaveAndCancel(Leaving way, const QString& lost, const QString& location) {
    leave(way);
    ASSERT_TRUE(waitUntil([&] { return question() != nullptr; }));
    EXPECT_TRUE(questionText().contains(lost)) << questionText().toStdString();
    EXPECT_EQ(questions(), qsizetype{1});
    answer("confirmDialogCancel");
    ASSERT_FALSE(::testing::Test::HasFatalFailure());
    EXPECT_EQ(at(), location);
  }

  // The back control Leaving::back presses.
  const char* backControl = "";

  // `again`: while the question shows, over the sidebar too.
  void leave(Leaving way, bool again = false) {
    switch (way) {
      case Leaving::sidebar: {
        NavigationSidebarItem* products = nullptr;
        for (NavigationSidebarItem* item : window->root->findChildren<NavigationSidebarItem*>())
          if (item->isVisible() && item->property("entryKey").toString() == QStringLiteral("products")) products = item;
        ASSERT_TRUE(products) << "no sidebar at " << at().toStdString();
        // The question lies over the sidebar while it shows (a press there
        // dismisses it, which answers Cancel).
        if (!again) common_views_test::pressOnScreen(products);
        break;
      }
      case Leaving::back: {
        // The editor's own back control, pressed on the window (the question
        // lies over it while it shows).
        if (again) break;
        QWidget* back = shown<QWidget>(QString::fromLatin1(backControl));
        ASSERT_TRUE(back) << "no " << backControl << " at " << at().toStdString();
        ASSERT_TRUE(waitUntil([&] { return menusGone(); }));
        common_views_test::pressOnScreen(back);
        break;
      }
      case Leaving::routerBack: window->router.pop(); break;
      case Leaving::link:
        AppLinksService::instance().deliver(QUrl(QStringLiteral("quelva://app.quelva.dz/stores/sto_atlas01/products")));
        break;
      case Leaving::storeSwitch: {
        // The other store, chosen in the switcher's menu (the question lies
        // over the switcher while it shows).
        if (again) break;
        auto* anchor = shown<QWidget>(QStringLiteral("storeSwitcherAnchor"));
        ASSERT_TRUE(anchor) << "no store switcher at " << at().toStdString();
        ASSERT_TRUE(waitUntil([&] { return menusGone(); }));
        common_views_test::pressOnScreen(anchor);
        QPushButton* other = nullptr;
        ASSERT_TRUE(waitUntil([&] { return (other = shown<QPushButton>(QStringLiteral("switchStore_sto_sahel02"))) != nullptr; }))
            << "menu " << (shown<QWidget>(QStringLiteral("storeSwitcherMenu")) ? "shown" : "not shown") << ", entries "
            << window->root->findChildren<QPushButton*>(QStringLiteral("switchStore_sto_sahel02")).size() << ", anchors "
            << window->root->findChildren<QWidget*>(QStringLiteral("storeSwitcherAnchor")).size();
        common_views_test::pressOnScreen(other);
        break;
      }
      case Leaving::quit: EXPECT_FALSE(window->root->close()); break;
      case Leaving::signOut: {
        AuthPagesContext pages;
        pages.auth = &window->signIn;
        pages.router = &window->router;
        pages.users = &quelva::qv().users();
        pages.preferences = &window->preferences;
        openLogoutPage(window->root.get(), pages);
        break;
      }
    }
  }

  std::unique_ptr<ProgramQuitGuard> quit;
  QUrl templateService;
};

class EditorRouteGuardTest : public EditorWindowTest, public ::testing::WithParamInterface<EditorRouteRow> {};

// Types into the order form's customer name, once the form shows.
void typeCustomerName(EditorWindowTest& t) {
  // The customer's section opened first when it is closed, by its button.
  OrderFormSection* section = nullptr;
  ASSERT_TRUE(waitUntil([&] {
    for (OrderFormSection* shown : t.window->root->findChildren<OrderFormSection*>())
      if (shown->isVisible() && shown->findChild<FormTextField*>(QStringLiteral("formField_customerName"))) section = shown;
    return section != nullptr;
  }, std::chrono::seconds(10))) << t.shownNames().toStdString();
  if (!section->isOpen()) common_views_test::pressOnScreen(section->findChild<QToolButton*>(QStringLiteral("sectionToggle")));
  t.typeIntoField(QStringLiteral("formField_customerName"), QStringLiteral(" Benali"));
}
bool customerNameKept(EditorWindowTest& t) { return t.fieldKept(QStringLiteral("formField_customerName")); }

// Types into the product's name once the form shows (after the read, for a
// stored product: the form is hidden while it is read).
void typeProductName(EditorWindowTest& t) { t.typeIntoField(QStringLiteral("formField_name"), QStringLiteral(" brode")); }
bool productNameKept(EditorWindowTest& t) { return t.fieldKept(QStringLiteral("formField_name")); }

// A copy of a component of the store's template, once the editor has it.
void editStoreTemplate(EditorWindowTest& t) {
  TemplateEditorView* editor = nullptr;
  ASSERT_TRUE(waitUntil([&] { return (editor = t.shown<TemplateEditorView>()) && editor->controller(); },
                        std::chrono::seconds(10)))
      << t.shownNames().toStdString();
  t.duplicateAComponent(*editor, *editor->controller());
}
bool storeTemplateKept(EditorWindowTest& t) {
  auto* editor = t.shown<TemplateEditorView>();
  return editor && t.edited && editor->controller()->data() == *t.edited;
}

const EditorRouteRow kEditorRouteRows[] = {
    {"/stores/:storeId/orders", "/stores/sto_atlas01/orders",
     [](EditorWindowTest& t) {
       // The panel's form for a new order, as the add button opens it.
       QToolButton* add = nullptr;
       ASSERT_TRUE(waitUntil([&] { return (add = t.shown<QToolButton>(QStringLiteral("ordersAddButton"))) != nullptr; },
                             std::chrono::seconds(10)));
       common_views_test::pressOnScreen(add);
       typeCustomerName(t);
     },
     customerNameKept, "The order you are editing", nullptr, "a screen of the sidebar, with nothing behind it; the order panel's own close is asked in OrdersScreenTest"},
    {"/stores/:storeId/orders/create", "/stores/sto_atlas01/orders/create", typeCustomerName, customerNameKept,
     "The order you are editing", "orderEditorBack"},
    {"/stores/:storeId/orders/:orderId", "/stores/sto_atlas01/orders/ord_0120", typeCustomerName, customerNameKept,
     "The order you are editing", "orderEditorBack"},
    {"/stores/:storeId/products/create", "/stores/sto_atlas01/products/create", typeProductName, productNameKept,
     "Your changes to the product", "productEditorBack"},
    {"/stores/:storeId/products/:productId", "/stores/sto_atlas01/products/prd_001", typeProductName,
     productNameKept, "Your changes to the product", "productEditorBack"},
    {"/stores/:storeId/productLandingPages/:pageId", "/stores/sto_atlas01/productLandingPages/lpg_001",
     [](EditorWindowTest& t) {
       ProductLandingPageEditorScreen* screen = nullptr;
       ASSERT_TRUE(waitUntil([&] {
         screen = t.shown<ProductLandingPageEditorScreen>();
         return screen && screen->editor() && screen->editor()->controller();
       }, std::chrono::seconds(10)));
       t.duplicateAComponent(*screen, *screen->holder().controller());
     },
     [](EditorWindowTest& t) {
       auto* screen = t.shown<ProductLandingPageEditorScreen>();
       return screen && t.edited && screen->holder().controller()->data() == *t.edited;
     },
     "The landing page you are editing", "templateEditorBack"},
    {"/stores/:storeId/template", "/stores/sto_atlas01/template",
     editStoreTemplate, storeTemplateKept, "The store template you are editing", "templateEditorBack"},
    {"/stores/:storeId/templates", "/stores/sto_atlas01/templates",
     editStoreTemplate, storeTemplateKept, "The store template you are editing", "templateEditorBack"},
    {"/stores/:storeId/shipping-prices/:shippingPriceId", "/stores/sto_atlas01/shipping-prices/shp_atlas",
     [](EditorWindowTest& t) {
       QLineEdit* home = nullptr;
       ASSERT_TRUE(waitUntil([&] {
         auto* view = t.shown<ShippingPriceCreateView>();
         home = view ? view->rateField(QStringLiteral("DZ"), QStringLiteral("01"), QStringLiteral("home")) : nullptr;
         return home && home->text() == QStringLiteral("1400");
       }));
       t.typeOver(home, QStringLiteral("1700"));
     },
     [](EditorWindowTest& t) {
       auto* view = t.shown<ShippingPriceCreateView>();
       QLineEdit* home = view ? view->rateField(QStringLiteral("DZ"), QStringLiteral("01"), QStringLiteral("home")) : nullptr;
       return home && home->text() == QStringLiteral("1700");
     },
     "The shipping price you are editing", nullptr, "the price's page has no back control: the sidebar and the header lead away"},
    {"/stores/:storeId/integrations/google-sheets", "/stores/sto_atlas01/integrations/google-sheets",
     [](EditorWindowTest& t) {
       QWidget* active = nullptr;
       ASSERT_TRUE(waitUntil([&] { return (active = t.shown<QWidget>(QStringLiteral("googleSheetsActive"))) != nullptr; }));
       common_views_test::pressOnScreen(active);
       auto* page = t.shown<GoogleSheetsIntegrationSettingsPage>();
       ASSERT_TRUE(page && page->settings() && page->settings()->hasChanges());
     },
     [](EditorWindowTest& t) {
       auto* page = t.shown<GoogleSheetsIntegrationSettingsPage>();
       return page && page->settings() && page->settings()->hasChanges();
     },
     "The Google Sheets settings", "googleSheetsSettingsBack"},
    {"/stores/:storeId/settings/currencies", "/stores/sto_atlas01/settings/currencies",
     [](EditorWindowTest& t) { t.setDefaultOfRegionalPage(QStringLiteral("EUR")); },
     [](EditorWindowTest& t) { return t.shownDefaultCode() == QStringLiteral("EUR"); },
     "The store's currencies", nullptr, "the regional pages have no back control: the sidebar and the header lead away"},
    {"/stores/:storeId/settings/countries", "/stores/sto_atlas01/settings/countries",
     [](EditorWindowTest& t) { t.setDefaultOfRegionalPage(QStringLiteral("FR")); },
     [](EditorWindowTest& t) { return t.shownDefaultCode() == QStringLiteral("FR"); },
     "The store's countries", nullptr, "the regional pages have no back control: the sidebar and the header lead away"},
    {"/stores/:storeId/settings/languages", "/stores/sto_atlas01/settings/languages",
     [](EditorWindowTest& t) { t.setDefaultOfRegionalPage(QStringLiteral("fr")); },
     [](EditorWindowTest& t) { return t.shownDefaultCode() == QStringLiteral("fr"); },
     "The store's languages", nullptr, "the regional pages have no back control: the sidebar and the header lead away"},
    {"/stores/:storeId/integrations/security", "/stores/sto_atlas01/integrations/security",
     [](EditorWindowTest& t) {
       // The storefront protection turned off, by its switch.
       QAbstractButton* storefront = nullptr;
       ASSERT_TRUE(waitUntil([&] {
         auto* page = t.shown<SecurityIntegrationSettingsView>();
         storefront = page && page->controller().state().hydrated
                          ? page->findChild<QAbstractButton*>(QStringLiteral("securityStorefrontSwitch"))
                          : nullptr;
         return storefront && storefront->isVisible() && storefront->isEnabled();
       }, std::chrono::seconds(10)));
       ASSERT_TRUE(storefront->isChecked());
       test_support::scrollIntoView(storefront);
       common_views_test::pressOnScreen(storefront);
     },
     [](EditorWindowTest& t) {
       auto* page = t.shown<SecurityIntegrationSettingsView>();
       return page && !page->controller().state().storefrontProtection;
     },
     "The order protection settings", nullptr, "the protection's page has no back control: the sidebar and the header lead away"},
    {"/stores/:storeId/productLandingPages/create/wizard", "/stores/sto_atlas01/productLandingPages/create/wizard",
     [](EditorWindowTest& t) {
       // The way from a picture, Next, and a name of the merchant's own.
       WizardTypeCard* card = nullptr;
       ASSERT_TRUE(waitUntil([&] {
         for (WizardTypeCard* shown : t.window->root->findChildren<WizardTypeCard*>())
           if (shown->isVisible() && shown->type() == ProductLandingPageWizardType::image) card = shown;
         return card != nullptr;
       }, std::chrono::seconds(10)));
       common_views_test::pressOnScreen(card);
       auto* wizard = t.shown<ProductLandingPageWizardView>();
       ASSERT_TRUE(wizard);
       QPushButton* next = wizard->bottomBar()->primaryButton();
       ASSERT_TRUE(waitUntil([&] { return next->isEnabled(); }));
       common_views_test::pressOnScreen(next);
       QLineEdit* name = nullptr;
       ASSERT_TRUE(waitUntil([&] { return (name = t.shown<QLineEdit>(QStringLiteral("wizardNameField"))) != nullptr; }));
       t.typeOver(name, QStringLiteral("Caftans d'ete"));
       // The holder takes the name on its turn.
       ASSERT_TRUE(waitUntil([&] { return wizard->bloc().state().name == QStringLiteral("Caftans d'ete"); }));
     },
     [](EditorWindowTest& t) {
       auto* wizard = t.shown<ProductLandingPageWizardView>();
       return wizard && wizard->bloc().state().name == QStringLiteral("Caftans d'ete");
     },
     "The landing page you are creating", "wizardClose"},
    {"/stores/:storeId/pos", "/stores/sto_atlas01/pos",
     [](EditorWindowTest& t) {
       // The first product of the catalogue, pressed into the cart.
       POSView* pos = nullptr;
       ASSERT_TRUE(waitUntil([&] {
         pos = t.shown<POSView>();
         return pos && pos->productGrid()->isVisible() && pos->productGrid()->model()->rowCount() > 0;
       }, std::chrono::seconds(10)));
       QListView* grid = pos->productGrid();
       test_support::drainEvents();
       const QRect tile = grid->visualRect(grid->model()->index(0, 0));
       common_views_test::pressOnScreen(grid->viewport(), tile.center());
       ASSERT_TRUE(waitUntil([&] { return !pos->state().cart.isEmpty(); }));
     },
     [](EditorWindowTest& t) {
       auto* pos = t.shown<POSView>();
       return pos && pos->state().cart.size() == 1;
     },
     "The sale you are ringing up", nullptr, "a screen of the sidebar, with nothing behind it"},
};

// The table holds every editor route of the route table, and only those: a
// route marked as an editor without a row fails here.
TEST(EditorRouteTable, EveryEditorRouteHasItsRowInTheLeaveTable) {
  QStringList editors;
  collectEditorRoutes(buildRouteTable(), QString(), editors);
  QStringList rows;
  for (const EditorRouteRow& row : kEditorRouteRows) rows.append(QString::fromLatin1(row.pattern));
  editors.sort();
  rows.sort();
  EXPECT_EQ(rows, editors);
}

// Edited, then left each way: one question naming the draft, Cancel keeps the
// editor with its edit, Confirm leaves (quitting is only refused here: the
// quit table above lets the program go).
TEST_P(EditorRouteGuardTest, EachWayOfLeavingAsksNamingTheDraftAndCancelKeepsIt) {
  const EditorRouteRow& row = GetParam();
  const QString location = QString::fromLatin1(row.location);
  ASSERT_TRUE(row.back || row.noBack) << "a row names its back control, or why it has none";
  if (row.back) backControl = row.back;
  for (Leaving way : {Leaving::sidebar, Leaving::back, Leaving::link, Leaving::storeSwitch, Leaving::quit,
                      Leaving::signOut}) {
    SCOPED_TRACE(leavingName(way));
    if (way == Leaving::back && !row.back) continue;
    openEdited(row);
    if (HasFatalFailure()) return;

    leave(way);
    if (HasFatalFailure()) return;
    ASSERT_TRUE(waitUntil([&] { return question() != nullptr; }));
    EXPECT_TRUE(questionText().contains(QString::fromUtf8(row.lost))) << questionText().toStdString();
    // Asking again while the question shows asks nothing more.
    leave(way, true);
    test_support::drainEvents();
    EXPECT_EQ(questions(), qsizetype{1});
    answer("confirmDialogCancel");
    if (HasFatalFailure()) return;
    EXPECT_EQ(at(), location);
    EXPECT_TRUE(row.kept(*this));
    EXPECT_TRUE(window->root->isVisible());
    EXPECT_FALSE(window->root->findChild<QWidget*>(QStringLiteral("logoutPage")));
    if (way == Leaving::quit) {
      // Dropped past the question: the next way opens the editor afresh.
      window->router.goPastLeaveGuard(QStringLiteral("/stores/") + kWindowStore);
      continue;
    }

    leave(way);
    answer("confirmDialogConfirm");
    if (HasFatalFailure()) return;
    if (way == Leaving::signOut) {
      EXPECT_TRUE(waitUntil([&] { return window->root->findChild<QWidget*>(QStringLiteral("logoutPage")) != nullptr; }));
    } else {
      EXPECT_TRUE(waitUntil([&] { return at() != location && settled(); })) << at().toStdString();
    }
  }
}

INSTANTIATE_TEST_SUITE_P(EveryEditorRoute, EditorRouteGuardTest, ::testing::ValuesIn(kEditorRouteRows),
                         [](const ::testing::TestParamInfo<EditorRouteRow>& info) {
                           std::string name;
                           for (const char c : std::string(info.param.pattern))
                             if (std::isalnum(static_cast<unsigned char>(c))) name += c;
                           return name;
                         });

// A dialog over any page holds what is typed in it from its base: leaving
// by a link, back or quitting asks naming it by its title, Cancel keeps the
// dialog and the text, Confirm leaves and the dialog goes with its page.
TEST_F(EditorWindowTest, ADialogsTypedTextIsAskedAboutOnEveryWayOut) {
  go(QStringLiteral("/stores/") + kWindowStore);
  go(QStringLiteral("/stores/sto_atlas01/orders"));
  const QString location = at();
  const QString lost = QStringLiteral("The form \u201c\u2068Edit name\u2069\u201d you are filling in");
  for (Leaving way : {Leaving::link, Leaving::routerBack, Leaving::quit}) {
    SCOPED_TRACE(leavingName(way));
    QWidget* page = window->root->routerView()->currentPage();
    ASSERT_TRUE(page);
    QPointer<ProfileFieldDialog> dialog = new ProfileFieldDialog(page, ProfileField::name, QStringLiteral("Amina"),
                                                                 [](QString) -> QCoro::Task<void> { co_return; });
    QLineEdit* line = nullptr;
    ASSERT_TRUE(waitUntil([&] { return (line = dialog ? dialog->findChild<QLineEdit*>() : nullptr) && line->isVisible(); }));
    typeAtEnd(line, QStringLiteral(" Benali"));
    ASSERT_TRUE(waitUntil([&] { return OpenDrafts::instance().lost().contains(lost); }))
        << OpenDrafts::instance().lost().join(u'|').toStdString();

    leaveAndCancel(way, lost, location);
    ASSERT_FALSE(HasFatalFailure());
    ASSERT_TRUE(dialog && !dialog->isClosed());
    EXPECT_EQ(line->text(), QStringLiteral("Amina Benali"));
    if (way == Leaving::quit) {
      dialog->dismiss();
      continue;
    }

    leave(way);
    answer("confirmDialogConfirm");
    ASSERT_FALSE(HasFatalFailure());
    EXPECT_TRUE(waitUntil([&] { return at() != location && settled(); })) << at().toStdString();
    EXPECT_TRUE(waitUntil([&] { return !dialog || dialog->isClosed(); }));
    go(QStringLiteral("/stores/sto_atlas01/orders"));
  }
}

// A colour chosen in the colour picker is no standard field's edit: the
// field it was chosen for announces it, so the settings' colour dialog holds
// a draft named by its colour. Leaving by a link and quitting (the dialog's
// scrim covers the sidebar and the page's back) each ask once naming it;
// Cancel keeps the dialog and the colour chosen.
TEST_F(EditorWindowTest, AColourChosenInThePickerIsAskedAboutOnEveryWayOut) {
  go(QStringLiteral("/stores/") + kWindowStore);
  go(QStringLiteral("/stores/sto_atlas01/settings/colors"));
  const QString location = at();
  const QString lost = QStringLiteral("The form \u201c\u2068Primary Color\u2069\u201d you are filling in");
  for (Leaving way : {Leaving::link, Leaving::quit}) {
    SCOPED_TRACE(leavingName(way));
    QWidget* edit = nullptr;
    ASSERT_TRUE(waitUntil([&] { return (edit = shown<QWidget>(QStringLiteral("colorEdit_primary"))) != nullptr; },
                          std::chrono::seconds(10)));
    common_views_test::pressOnScreen(edit);
    QPointer<FormDialog> dialog;
    QLineEdit* field = nullptr;
    ASSERT_TRUE(waitUntil([&] {
      dialog = shown<FormDialog>(QStringLiteral("colorDialog"));
      auto* value = dialog ? dialog->findChild<FormTextField*>(QStringLiteral("colorValue")) : nullptr;
      field = value ? value->edit() : nullptr;
      return field && field->isVisible();
    }));
    const QString start = field->text();
    // The palette at the field's end, the first swatch, Select.
    QToolButton* palette = nullptr;
    for (QToolButton* button : field->findChildren<QToolButton*>())
      if (button->defaultAction() && button->defaultAction()->objectName() == QStringLiteral("colorPick")) palette = button;
    ASSERT_TRUE(palette);
    common_views_test::pressOnScreen(palette);
    ColorPickerDialog* picker = nullptr;
    ASSERT_TRUE(waitUntil([&] { return (picker = shown<ColorPickerDialog>()) != nullptr; }));
    QWidget* swatches = picker->pageWidget(ColorPickerDialog::Page::primary);
    const int diameter = swatches->sizeHint().width() / 7;
    QPoint first(diameter / 3, diameter / 3);
    if (swatches->isRightToLeft()) first.setX(swatches->width() - 1 - first.x());
    common_views_test::pressOnScreen(swatches, first);
    ASSERT_EQ(picker->color().rgba(), 0xFFF44336u);
    EXPECT_FALSE(OpenDrafts::instance().lost().contains(lost)) << "the colour is not the field's until it is selected";
    common_views_test::pressOnScreen(picker->selectButton());
    ASSERT_TRUE(waitUntil([&] { return field->text() != start; }));
    const QString chosen = field->text();
    ASSERT_TRUE(waitUntil([&] { return OpenDrafts::instance().lost() == QStringList{lost}; }))
        << OpenDrafts::instance().lost().join(u'|').toStdString();

    leaveAndCancel(way, lost, location);
    ASSERT_FALSE(HasFatalFailure());
    ASSERT_TRUE(dialog && !dialog->isClosed());
    EXPECT_EQ(field->text(), chosen);
    dialog->dismiss();
    ASSERT_TRUE(waitUntil([] { return OpenDrafts::instance().lost().isEmpty(); }));
  }
}

class OrdersScreenTest : public EditorWindowTest {
 protected:
  // The orders screen of the window's store, once it lists orders.
  OrdersPage* openOrders() {
    // Narrow, a loading mark of the dashboard stays in view: the screen is
    // waited for by what it shows.
    test_support::runTask(window->router.navigate(Router::Mode::Go, QStringLiteral("/stores/sto_atlas01")));
    EXPECT_TRUE(waitUntil([&] {
      const auto& store = window->stores.state().store;
      return store && store->id == kWindowStore && !window->stores.isBusy();
    }));
    test_support::runTask(window->router.navigate(Router::Mode::Go, QStringLiteral("/stores/sto_atlas01/orders")));
    OrdersPage* page = nullptr;
    EXPECT_TRUE(waitUntil([&] {
      page = shown<OrdersPage>();
      return page && page->view().visibleOrders() && page->view().visibleOrders()->size() >= 2;
    }, std::chrono::seconds(10)));
    return page;
  }
  // The orders of the list's first cards, top down.
  static QList<OrderRef> listedOrders(const OrdersPage& page) {
    QList<OrderRef> orders;
    const OrderListModel& model = page.view().listModel();
    for (int row = 0; row < model.rowCount(); ++row)
      if (const auto* entry = std::get_if<order_list::OrderItem>(&model.recordAt(row))) orders.append(entry->order);
    return orders;
  }
  // A press on the body of `order`'s card, at its place on the window, once
  // the card stands still (rows coming in grow and move those below them).
  static void pressCard(const OrdersPage& page, const OrderRef& order) {
    QListView& list = page.view().listView();
    const auto body = [&] {
      const QModelIndex index = page.view().listModel().index(page.view().listModel().rowOfId(order->id), 0);
      return page.view().delegate().partRect(list.visualRect(index), OrderCardPart::body, list.layoutDirection(),
                                             *order, list.font());
    };
    QRect last;
    ASSERT_TRUE(waitUntil([&] {
      const QRect now = body();
      const bool still = now.isValid() && now == last;
      last = now;
      return still;
    }));
    common_views_test::pressOnScreen(list.viewport(), last.center());
  }
};

// A press on another order's card while the form beside the list holds an
// edit asks the leave question, naming the draft: Cancel keeps the edit and
// the order it shows, Confirm shows the other order.
TEST_F(OrdersScreenTest, ChoosingAnotherOrderAsksBeforeItReplacesTheEditedOne) {
  struct Language {
    AppLocale locale;
    const char* lost;
  };
  for (const Language& language : {Language{AppLocale::en, "The order you are editing"},
                                   Language{AppLocale::ar, "الطلب الذي تعدّله"}}) {
    SCOPED_TRACE(language.lost);
    // The window opened afresh in the language, as at a start in it.
    quit.reset();
    open(QSize(1400, 900), language.locale);
    quit = std::make_unique<ProgramQuitGuard>(*window->root, window->router);
    OrdersPage* page = openOrders();
    ASSERT_TRUE(page);
    // The cards come into the list a few at a time: pressed once all are in.
    ASSERT_TRUE(waitUntil([&] { return listedOrders(*page).size() == page->view().visibleOrders()->size(); }));
    test_support::drainEvents();
    const QList<OrderRef> orders = listedOrders(*page);
    const OrderRef edited = orders[0];
    const OrderRef other = orders[1];
    const auto formShows = [&](const OrderRef& order) {
      return page->form() && page->form()->state().order && page->form()->state().order->id == order->id &&
             page->view().focusedOrder() && page->view().focusedOrder()->id == order->id;
    };
    ASSERT_NO_FATAL_FAILURE(pressCard(*page, edited));
    ASSERT_TRUE(waitUntil([&] { return formShows(edited); }));
    typeCustomerName(*this);
    ASSERT_FALSE(HasFatalFailure());
    test_support::drainEvents();

    ASSERT_NO_FATAL_FAILURE(pressCard(*page, other));
    ASSERT_TRUE(waitUntil([&] { return question() != nullptr; }));
    EXPECT_TRUE(questionText().contains(QString::fromUtf8(language.lost))) << questionText().toStdString();
    EXPECT_EQ(questions(), qsizetype{1});
    answer("confirmDialogCancel");
    ASSERT_FALSE(HasFatalFailure());
    EXPECT_TRUE(formShows(edited));
    EXPECT_TRUE(customerNameKept(*this));

    ASSERT_NO_FATAL_FAILURE(pressCard(*page, other));
    answer("confirmDialogConfirm");
    ASSERT_FALSE(HasFatalFailure());
    EXPECT_TRUE(waitUntil([&] { return formShows(other) && OpenDrafts::instance().lost().isEmpty(); }))
        << OpenDrafts::instance().lost().join(u'|').toStdString();
  }
}

// The order sheet's close button drops the form of the order it shows: with
// an edit, it asks first, as leaving asks; Cancel keeps the sheet and the
// edit, Confirm closes it and drops the edit.
TEST_F(OrdersScreenTest, TheOrderSheetsCloseAsksBeforeItDropsAnEditedOrder) {
  window->root->resize(QSize(420, 900));
  OrdersPage* page = openOrders();
  ASSERT_TRUE(page);
  // As a press on the first card does.
  page->view().toggleFocus(page->view().visibleOrders()->first());
  // Once the sheet stands where it opened to.
  ASSERT_TRUE(waitUntil([&] { return std::abs(page->view().sheetSize() - 0.27) < 1e-6; }));
  test_support::drainEvents();
  typeCustomerName(*this);
  ASSERT_FALSE(HasFatalFailure());
  QToolButton* close = nullptr;
  ASSERT_TRUE(waitUntil([&] { return (close = shown<QToolButton>(QStringLiteral("ordersSheetClose"))) != nullptr; }));

  common_views_test::pressOnScreen(close);
  ASSERT_TRUE(waitUntil([&] { return question() != nullptr; }));
  EXPECT_TRUE(questionText().contains(QStringLiteral("The order you are editing"))) << questionText().toStdString();
  answer("confirmDialogCancel");
  ASSERT_FALSE(HasFatalFailure());
  EXPECT_TRUE(customerNameKept(*this));
  EXPECT_TRUE(page->view().focusedOrder());

  common_views_test::pressOnScreen(close);
  answer("confirmDialogConfirm");
  ASSERT_FALSE(HasFatalFailure());
  EXPECT_TRUE(waitUntil([&] { return !page->view().focusedOrder() && OpenDrafts::instance().lost().isEmpty(); }))
      << OpenDrafts::instance().lost().join(u'|').toStdString();
}

}  // namespace
}  // namespace ravureda
