// The modifiers panel of the product editor offscreen against the test
// double: the variants switch and its question, the wizard built anew for an
// AI tree, the AI replies that change nothing and tell nothing, the offers
// and add-ons lists acting on the card's position, their switch-off question
// and what the save then sends, the two forms with their checks, and every
// switch of the editor turned on and off again leaving no draft.

#include "quelva_ravureda/src/stores/views/product/product_modifiers_panel.h"

#include "quelva/categories/category_repository.h"
#include "quelva/core/quelva.h"
#include "quelva/products/product_repository.h"
#include "quelva/stores/store.h"
#include "quelva/stores/store_extensions.h"
#include "quelva_ravureda/i18n/strings.h"
#include "quelva_ravureda/i18n/strings_app_general.h"
#include "quelva_ravureda/i18n/strings_merchant_store_products_create_view.h"
#include "quelva_ravureda/i18n/strings_state.h"
#include "quelva_ravureda/src/core/ui_scale.h"
#include "quelva_ravureda/src/stores/views/product/product_categories_bloc.h"
#include "quelva_ravureda/src/stores/views/product/product_editor_bloc.h"
#include "quelva_ravureda/src/stores/views/product/product_modifier_forms.h"
#include "quelva_ravureda/src/stores/views/product/product_modifier_lists.h"
#include "quelva_ravureda/src/stores/views/product/products_create_or_edit_view.h"
#include "quelva_ravureda/src/stores/views/widgets/product_variants_wizard/product_variants_wizard.h"
#include "quelva_ravureda/src/widgets/form_dialog.h"
#include "quelva_ravureda/src/widgets/icon_dialog.h"
#include "quelva_ravureda/src/widgets/reorderable_card_list.h"
#include "quelva_ravureda/src/widgets/side_panel.h"
#include "quelva_ravureda/src/widgets/snack_bar_queue.h"
#include "quelva_ravureda/src/widgets/toggle_controls.h"
#include "tests/quelva_ravureda/stores/product/product_editor_view_fixture.h"
#include "tests/quelva_ravureda/router/test_router_fixture.h"
#include "tests/quelva_ravureda/widgets/test_common_views.h"
#include "tests/support/async_helpers.h"
#include "tests/support/fresh_quelva_fixture.h"

#include <QCheckBox>
#include <QLabel>
#include <QPushButton>
#include <QTest>
#include <QToolButton>
#include <gtest/gtest.h>

#include <algorithm>
#include <functional>
#include <memory>
#include <optional>
#include <vector>

namespace ravureda {
namespace {

using fake_platform::Json;
using quelva::Number;
using quelva::ProductAddon;
using quelva::ProductOffer;
using test_support::waitUntil;


// Hands back the photo the test put in, and tells which folder it was asked for.
class ModifiersTestPhotos final : public AddonPhotoOpener {
 public:
  std::optional<QString> answer;
  QStringList folders;
  QCoro::Task<std::optional<QString>> pickPhoto(QWidget*, QString folder) override {
    folders.append(folder);
    const std::optional<QString> picked = answer;
    co_return picked;
  }
};

const Translations& modifiersTestTexts() { return LocaleSettings::instance().currentTranslations(); }

ProductOffer modifiersPanelOffer(const QString& title) {
  ProductOffer offer;
  offer.code = QStringLiteral("PACK01");
  offer.title = title;
  offer.price = Number(1500);
  return offer;
}

class ProductModifiersPanelTest : public test_support_product::ProductEditorViewFixture {
 protected:
  void TearDown() override {
    panel = nullptr;
    if (localeBefore) useLocale(*localeBefore);
    ProductEditorViewFixture::TearDown();
  }
  // Switches the program's language as the settings do; the one the test
  // started in comes back when it ends.
  void useLocale(AppLocale locale) {
    if (!localeBefore) localeBefore = LocaleSettings::instance().currentLocale();
    test_support::runTask(LocaleSettings::instance().setLocale(locale));
    applyLocaleToApplication(locale);
    test_support::drainEvents();
  }
  void configure(ProductEditorSession& session) override { session.modifiers.addonPhotos = &photos; }
  // The editor with its modifiers panel open.
  void open(std::optional<QString> productId) {
    ProductEditorViewFixture::open(std::move(productId));
    view->showModifiersPanel();
    settle();
    panel = window.findChild<ModifiersPanel*>();
    ASSERT_TRUE(panel);
  }
  // The shown button of that name (a closed question may linger until deleted).
  [[nodiscard]] QPushButton* shownButton(const char* name) const {
    for (QPushButton* button : window.findChildren<QPushButton*>(QString::fromLatin1(name)))
      if (button->isVisible()) return button;
    return nullptr;
  }
  // Presses Cancel or Confirm of the open question.
  void answer(const char* button) {
    ASSERT_TRUE(waitUntil([&] { return shownButton(button) != nullptr; }));
    press(shownButton(button));
    settle();
  }
  // Taps the dimmed area beside the open question.
  void tapOutsideQuestion() {
    ASSERT_TRUE(waitUntil([&] { return shownButton("confirmDialogCancel") != nullptr; }));
    IconDialog* question = nullptr;
    for (IconDialog* open : window.findChildren<IconDialog*>())
      if (!open->isClosed()) question = open;
    ASSERT_TRUE(question);
    test_support::clickThroughWindow(question, QPoint(3, 3));
    settle();
  }
  void changeValues(std::function<void(ProductEditorValues&)> apply) {
    editor->add(product_editor_event::Change{std::move(apply)});
    settle();
  }
  [[nodiscard]] QStringList offerTitles() const {
    QStringList titles;
    for (const ProductOffer& offer : editor->state().values.offers.value_or(QList<ProductOffer>{}))
      titles.append(offer.title);
    return titles;
  }
  // The open form panel of type T, once shown.
  template <typename T>
  T* openForm() {
    T* form = nullptr;
    waitUntil([&] {
      form = window.findChild<T*>();
      return form != nullptr && form->isVisible();
    });
    waitForPanels();
    return form;
  }
  // A new product's editor, its add-ons switched on and the form of a new add-on open.
  AddonFormPanel* openNewAddonForm() {
    open(std::nullopt);
    if (panel == nullptr) return nullptr;
    ModifierListPanel* addons = panel->addonsPanel();
    press(addons->header()->switchButton());
    settle();
    press(addons->emptyAddButton());
    return openForm<AddonFormPanel>();
  }
  void pressCardAction(ModifierListPanel* list, int position, const char* action) {
    ASSERT_LT(position, list->cardList()->cards().size());
    auto* button = list->cardList()->cards().at(position)->findChild<QToolButton*>(QString::fromLatin1(action));
    ASSERT_TRUE(button);
    press(button);
    test_support::drainEvents();
  }

  ModifiersTestPhotos photos;
  ModifiersPanel* panel = nullptr;
  std::optional<AppLocale> localeBefore;
};

TEST_F(ProductModifiersPanelTest, TheVariantsSwitchAsksBeforeDroppingTheTreeAndStartsAnEmptyOne) {
  open(test_support_product::kEditorProduct);
  ASSERT_TRUE(editor->state().values.variant);
  const quelva::ProductVariant stored = *editor->state().values.variant;
  ASSERT_TRUE(panel->variantsWizard());
  EXPECT_TRUE(panel->variantsHeader()->switchButton()->isChecked());

  press(panel->variantsHeader()->switchButton());
  answer("confirmDialogCancel");
  EXPECT_EQ(editor->state().values.variant, stored);
  EXPECT_TRUE(panel->variantsWizard());
  EXPECT_TRUE(panel->variantsHeader()->switchButton()->isChecked());

  press(panel->variantsHeader()->switchButton());
  answer("confirmDialogConfirm");
  EXPECT_FALSE(editor->state().values.variant);
  EXPECT_EQ(panel->variantsWizard(), nullptr);
  EXPECT_FALSE(panel->variantsHeader()->switchButton()->isChecked());

  // On again: an empty tree named "option", shown as chips, at once.
  press(panel->variantsHeader()->switchButton());
  settle();
  ASSERT_TRUE(editor->state().values.variant);
  EXPECT_EQ(editor->state().values.variant->name, QStringLiteral("option"));
  EXPECT_EQ(editor->state().values.variant->view, quelva::ProductVariantView::chips);
  EXPECT_TRUE(editor->state().values.variant->options.isEmpty());
  EXPECT_TRUE(panel->variantsWizard());
  EXPECT_EQ(shownButton("confirmDialogCancel"), nullptr);
}

TEST_F(ProductModifiersPanelTest, AnAiTreeReplacesTheOneTheOpenWizardShowsAndAnUnusableReplyTellsNothing) {
  open(test_support_product::kEditorProduct);
  QPointer<ProductVariantsWizard> before(panel->variantsWizard());
  ASSERT_TRUE(before);

  const quelva::Json reply = quelva::Json::parse(QStringLiteral(
      R"({"name": "ignored", "variant": {"name": "Size", "view": "chips", "required": true, "options": [
           {"name": "S", "type": "text", "value": "S"}, {"name": "M", "type": "text", "value": "M"}]}})"));
  panel->applyAiResult(ModifierSection::variants, reply);
  settle();
  ASSERT_TRUE(editor->state().values.variant);
  EXPECT_EQ(editor->state().values.variant->name, QStringLiteral("Size"));
  EXPECT_NE(editor->state().values.name, QStringLiteral("ignored"));
  ASSERT_TRUE(waitUntil([&] { return !before; }));
  ASSERT_TRUE(panel->variantsWizard());
  ASSERT_TRUE(panel->variantsWizard()->previewVariant());
  EXPECT_EQ(panel->variantsWizard()->previewVariant()->name, QStringLiteral("Size"));
  EXPECT_EQ(panel->variantsWizard()->previewVariant()->options.size(), 2);
  const QString applied = modifiersTestTexts().merchantStoreProductsCreateView().aiAssistant().aiEditsApplied();
  EXPECT_EQ(common_views_test::shownSnackText(), applied);
  // The product with the AI tree is not saved: leaving would ask.
  EXPECT_TRUE(view->hasUnsavedEdits());

  // A list where the tree belongs, and a reply without the key: nothing
  // changes, the wizard stays, and no success is told.
  SnackBarQueue::instance().clear();
  const ProductEditorState held = editor->state();
  QPointer<ProductVariantsWizard> shown(panel->variantsWizard());
  panel->applyAiResult(ModifierSection::variants, quelva::Json::parse(QStringLiteral(R"({"variant": []})")));
  panel->applyAiResult(ModifierSection::offers, quelva::Json::parse(QStringLiteral(R"({"name": "x"})")));
  settle();
  EXPECT_EQ(editor->state(), held);
  EXPECT_EQ(panel->variantsWizard(), shown.data());
  EXPECT_TRUE(common_views_test::shownSnackText().isEmpty());

  // Offers: the object items of the list, in order.
  panel->applyAiResult(ModifierSection::offers, quelva::Json::parse(QStringLiteral(
      R"({"offers": [{"code": "A", "title": "Two"}, 7, {"code": "B", "title": "Three", "freeShipping": true}]})")));
  settle();
  EXPECT_EQ(offerTitles(), (QStringList{QStringLiteral("Two"), QStringLiteral("Three")}));
  EXPECT_EQ(panel->offersPanel()->cardList()->cards().size(), 2);
}

TEST_F(ProductModifiersPanelTest, SwitchingOffersOffAsksAndTheUpdateThenClearsThem) {
  open(test_support_product::kEditorProduct);
  ModifierListPanel* offers = panel->offersPanel();
  ASSERT_EQ(offerTitles().size(), 2);
  EXPECT_EQ(offers->cardList()->cards().size(), 2);
  EXPECT_TRUE(offers->addButton()->isVisible());

  // A tap beside the question keeps them, and the switch stays on.
  press(offers->header()->switchButton());
  tapOutsideQuestion();
  EXPECT_EQ(offerTitles().size(), 2);
  EXPECT_TRUE(offers->header()->switchButton()->isChecked());

  press(offers->header()->switchButton());
  answer("confirmDialogConfirm");
  EXPECT_FALSE(editor->state().values.offers);
  EXPECT_FALSE(offers->cardList()->isVisible());
  EXPECT_FALSE(offers->emptyState()->isVisible());

  // The add-ons switched on from nothing show their empty state.
  changeValues([](ProductEditorValues& v) { v.addons.reset(); });
  press(panel->addonsPanel()->header()->switchButton());
  settle();
  ASSERT_TRUE(editor->state().values.addons);
  EXPECT_TRUE(editor->state().values.addons->isEmpty());
  EXPECT_TRUE(panel->addonsPanel()->emptyState()->isVisible());
  EXPECT_FALSE(panel->addonsPanel()->addButton()->isVisible());

  editor->add(product_editor_event::Save{});
  settle();
  const auto request = server().lastRequest("PUT", QStringLiteral("/v1/products/") + test_support_product::kEditorProduct);
  ASSERT_TRUE(request);
  const Json body = Json::parse(request->body.toStdString());
  ASSERT_TRUE(body.contains("offers"));
  EXPECT_TRUE(body["offers"].is_null());
  EXPECT_EQ(body["addons"], Json::array());
}

TEST_F(ProductModifiersPanelTest, CardsActOnTheirOwnPositionAndAMoveKeepsTheCards) {
  open(test_support_product::kEditorProduct);
  const ProductOffer pack = modifiersPanelOffer(QStringLiteral("Pack"));
  changeValues([pack](ProductEditorValues& v) {
    v.offers = QList<ProductOffer>{pack, pack, modifiersPanelOffer(QStringLiteral("Other"))};
  });
  ModifierListPanel* offers = panel->offersPanel();
  ASSERT_EQ(offers->cardList()->cards().size(), 3);

  // Editing the second of two equal offers changes that one.
  pressCardAction(offers, 1, "modifierCardEdit");
  auto* form = openForm<OfferFormPanel>();
  ASSERT_TRUE(form);
  EXPECT_EQ(form->titleField()->text(), QStringLiteral("Pack"));
  form->titleField()->edit()->setText(QStringLiteral("Pack of 3"));
  press(form->shell().submitButton());
  settle();
  EXPECT_EQ(offerTitles(), (QStringList{QStringLiteral("Pack"), QStringLiteral("Pack of 3"), QStringLiteral("Other")}));

  // Removing the first card leaves the rest.
  pressCardAction(offers, 0, "modifierCardDelete");
  ASSERT_TRUE(waitUntil([&] { return shownButton("confirmDialogConfirm") != nullptr; }));
  const QList<QLabel*> labels = window.findChildren<QLabel*>();
  const QString question = modifierRemovalText(QStringLiteral("Pack"), modifiersTestTexts());
  EXPECT_TRUE(std::any_of(labels.begin(), labels.end(), [&](QLabel* l) { return l->text() == question; }));
  answer("confirmDialogConfirm");
  EXPECT_EQ(offerTitles(), (QStringList{QStringLiteral("Pack of 3"), QStringLiteral("Other")}));

  // A drop of the first of three below the third: second, third, first,
  // with the cards that were there.
  changeValues([](ProductEditorValues& v) {
    v.offers = withModifierAdded(v.offers, modifiersPanelOffer(QStringLiteral("Third")));
  });
  const QList<QWidget*> cards = offers->cardList()->cards();
  ASSERT_EQ(cards.size(), 3);
  offers->cardList()->onMove(0, 3);
  settle();
  EXPECT_EQ(offerTitles(), (QStringList{QStringLiteral("Other"), QStringLiteral("Third"), QStringLiteral("Pack of 3")}));
  EXPECT_EQ(offers->cardList()->cards(), (QList<QWidget*>{cards[1], cards[2], cards[0]}));

  // A card shows the price with the currency symbol, and no blank subtitle.
  changeValues([](ProductEditorValues& v) {
    ProductOffer bare = modifiersPanelOffer(QStringLiteral("Bare"));
    bare.price.reset();
    bare.subtitle = QStringLiteral("   ");
    v.offers = QList<ProductOffer>{bare};
  });
  QWidget* card = offers->cardList()->cards().value(0);
  ASSERT_TRUE(card);
  auto* painted = qobject_cast<ModifierCard*>(card);
  ASSERT_TRUE(painted);
  EXPECT_EQ(painted->content().price, QStringLiteral("0 ") + quelva::getCurrencySymbol(*store));
  EXPECT_FALSE(painted->content().subtitle);

  // The card keeps its measured height, but not across a zoom change.
  UiScale& scale = UiScale::instance();
  const double zoom = scale.zoom();
  const int height = painted->heightForWidth(400);
  scale.setZoom(zoom + 0.3);
  EXPECT_GT(painted->heightForWidth(400), height);
  scale.setZoom(zoom);
  EXPECT_EQ(painted->heightForWidth(400), height);
}

TEST_F(ProductModifiersPanelTest, TheOfferFormChecksOnSubmitAndHandsBackTheRecord) {
  open(std::nullopt);
  ModifierListPanel* offers = panel->offersPanel();
  press(offers->header()->switchButton());
  settle();
  ASSERT_TRUE(offers->emptyAddButton()->isVisible());
  press(offers->emptyAddButton());
  auto* form = openForm<OfferFormPanel>();
  ASSERT_TRUE(form);
  const QString first = form->codeField()->text();
  EXPECT_EQ(first.size(), 6);
  EXPECT_EQ(first, first.toUpper());
  press(form->newCodeButton());
  EXPECT_NE(form->codeField()->text(), first);
  EXPECT_EQ(form->minQuantityField()->text(), QStringLiteral("1"));
  EXPECT_TRUE(form->maxQuantityField()->text().isEmpty());
  EXPECT_FALSE(form->freeShippingSwitch()->isChecked());
  EXPECT_EQ(form->shell().submitButton()->text(), modifiersTestTexts().app().general().add());

  // The price keeps only its leading number: a letter typed at the end is
  // dropped, one inside a pasted text drops the rest.
  QTest::keyClicks(form->priceField()->edit(), QStringLiteral("12a3.5.1"));
  EXPECT_EQ(form->priceField()->text(), QStringLiteral("123.51"));
  form->priceField()->edit()->setText(QStringLiteral("12a3"));
  emit form->priceField()->edit()->textEdited(QStringLiteral("12a3"));
  EXPECT_EQ(form->priceField()->text(), QStringLiteral("12"));

  // Nothing checked while typing; on submit every field shows its message.
  form->priceField()->edit()->setText(QStringLiteral("."));
  form->minQuantityField()->edit()->setText(QStringLiteral("3"));
  form->maxQuantityField()->edit()->setText(QStringLiteral("2"));
  EXPECT_TRUE(form->titleField()->message().isEmpty());
  press(form->shell().submitButton());
  settle();
  const auto& fixed = modifiersTestTexts().merchantStoreProductsCreateView().fixedTexts();
  EXPECT_EQ(form->titleField()->message(), modifiersTestTexts().merchantStoreProductsCreateView().offers().enterOfferTitle());
  EXPECT_EQ(form->priceField()->message(), fixed.validNumber());
  EXPECT_EQ(form->maxQuantityField()->message(), fixed.maximumBelowMinimum());
  EXPECT_FALSE(editor->state().values.offers->size());

  form->codeField()->edit()->setText(QStringLiteral(" pack2 "));
  form->titleField()->edit()->setText(QStringLiteral("  Two pieces "));
  form->subtitleField()->edit()->setText(QStringLiteral("   "));
  form->priceField()->edit()->setText(QStringLiteral("5."));
  form->maxQuantityField()->edit()->setText(QStringLiteral("3"));
  // A tap anywhere on the free delivery tile flips it.
  test_support::scrollIntoView(form->freeShippingTile());
  test_support::clickThroughWindow(form->freeShippingTile(), QPoint(8, 8));
  EXPECT_TRUE(form->freeShippingSwitch()->isChecked());
  press(form->shell().submitButton());
  settle();
  ASSERT_TRUE(editor->state().values.offers);
  ASSERT_EQ(editor->state().values.offers->size(), 1);
  const ProductOffer made = editor->state().values.offers->first();
  EXPECT_EQ(made.code, QStringLiteral("pack2"));
  EXPECT_EQ(made.title, QStringLiteral("Two pieces"));
  EXPECT_FALSE(made.subtitle);
  ASSERT_TRUE(made.price);
  EXPECT_FALSE(made.price->isInteger());
  EXPECT_EQ(made.price->toText(), QStringLiteral("5.0"));
  EXPECT_EQ(made.minQuantity, Number(3));
  EXPECT_TRUE(made.freeShipping);
  EXPECT_TRUE(offers->addButton()->isVisible());
  auto* card = qobject_cast<ModifierCard*>(offers->cardList()->cards().first());
  ASSERT_TRUE(card);
  EXPECT_EQ(card->content().chip, modifiersTestTexts().merchantStoreProductsCreateView().offers().freeDelivery());
}

TEST_F(ProductModifiersPanelTest, AnOfferMadeElsewhereWithALongTitleIsRefusedUntilShortened) {
  open(test_support_product::kEditorProduct);
  ProductOffer long_ = modifiersPanelOffer(QString(101, u'x'));
  long_.freeShipping = true;
  changeValues([long_](ProductEditorValues& v) { v.offers = QList<ProductOffer>{long_}; });
  pressCardAction(panel->offersPanel(), 0, "modifierCardEdit");
  auto* form = openForm<OfferFormPanel>();
  ASSERT_TRUE(form);
  EXPECT_TRUE(form->freeShippingSwitch()->isChecked());
  EXPECT_EQ(form->headerTitle()->text(), modifiersTestTexts().merchantStoreProductsCreateView().offers().editOffer());
  EXPECT_EQ(form->titleField()->text().size(), 101);
  press(form->shell().submitButton());
  settle();
  EXPECT_EQ(form->titleField()->message(),
            modifiersTestTexts().merchantStoreProductsCreateView().offers().mustNotExceed100());
  EXPECT_EQ(editor->state().values.offers->first(), long_);

  form->titleField()->edit()->setText(QString(100, u'x'));
  press(form->shell().submitButton());
  settle();
  EXPECT_EQ(editor->state().values.offers->first().title.size(), 100);
}

TEST_F(ProductModifiersPanelTest, TheAddonFormTakesItsPhotoFromTheDraftFolderAndLeavesTheRestNull) {
  auto* form = openNewAddonForm();
  ASSERT_TRUE(form);
  EXPECT_EQ(form->headerTitle()->text(), modifiersTestTexts().merchantStoreProductsCreateView().addons().addNew());
  EXPECT_FALSE(form->photoUrl());

  // A closed picker keeps no photo; a picked one is the photo.
  press(form->pickPhotoButton());
  settle();
  EXPECT_FALSE(form->photoUrl());
  photos.answer = QStringLiteral("http://127.0.0.1:1/storage/products/draft/addons/wrap.png");
  press(form->pickPhotoButton());
  settle();
  EXPECT_EQ(photos.folders, (QStringList{QStringLiteral("products/draft/addons"), QStringLiteral("products/draft/addons")}));
  EXPECT_EQ(form->photoUrl(), photos.answer);
  EXPECT_TRUE(form->removePhotoButton()->isVisible());

  form->minField()->edit()->setText(QStringLiteral("5"));
  form->maxField()->edit()->setText(QStringLiteral("4"));
  press(form->shell().submitButton());
  settle();
  const auto& fixed = modifiersTestTexts().merchantStoreProductsCreateView().fixedTexts();
  EXPECT_EQ(form->titleField()->message(), fixed.enterAddonTitle());
  EXPECT_EQ(form->priceField()->message(), fixed.enterAddonPrice());
  EXPECT_EQ(form->maxField()->message(), fixed.maximumBelowMinimum());

  press(form->removePhotoButton());
  form->minField()->edit()->clear();
  form->maxField()->edit()->clear();
  form->titleField()->edit()->setText(QStringLiteral("Gift wrap"));
  form->priceField()->edit()->setText(QStringLiteral("0"));
  press(form->shell().submitButton());
  settle();
  ASSERT_TRUE(editor->state().values.addons);
  ASSERT_EQ(editor->state().values.addons->size(), 1);
  const ProductAddon made = editor->state().values.addons->first();
  EXPECT_EQ(made.title, QStringLiteral("Gift wrap"));
  EXPECT_EQ(made.price, Number(0));
  EXPECT_FALSE(made.photoUrl);
  EXPECT_FALSE(made.subtitle);
  EXPECT_FALSE(made.stock);
  EXPECT_FALSE(made.min);
  EXPECT_FALSE(made.max);
}

TEST_F(ProductModifiersPanelTest, ASavedProductsAddonPhotosGoToItsOwnFolderAndCancelChangesNothing) {
  open(test_support_product::kEditorProduct);
  const ModifierList<ProductAddon> stored = editor->state().values.addons;
  ASSERT_TRUE(stored && !stored->isEmpty());
  pressCardAction(panel->addonsPanel(), 0, "modifierCardEdit");
  auto* form = openForm<AddonFormPanel>();
  ASSERT_TRUE(form);
  EXPECT_EQ(form->titleField()->text(), stored->first().title);
  press(form->pickPhotoButton());
  settle();
  EXPECT_EQ(photos.folders, QStringList{QStringLiteral("products/prd_001/addons")});
  form->titleField()->edit()->setText(QStringLiteral("Changed"));
  press(form->shell().cancelButton());
  settle();
  EXPECT_EQ(editor->state().values.addons, stored);
}

// The add-on's photo button has a long French label: at every width it shows
// at least its label's width, beside the picture while the row has room and
// under it, clear of it, once it has not.
TEST_F(ProductModifiersPanelTest, TheAddonPhotoButtonKeepsItsWholeLabelAsTheWindowNarrows) {
  useLocale(AppLocale::fr);
  // Opened in a telephone's window: the form is a sheet as wide as the window.
  window.resize(420, 900);
  auto* form = openNewAddonForm();
  ASSERT_TRUE(form);
  QPushButton* pick = form->pickPhotoButton();
  const auto* photo = form->findChild<QLabel*>(QStringLiteral("addonPhoto"));
  ASSERT_TRUE(photo);
  for (const int width : {420, 380, 340, 300, 700}) {
    window.resize(width, 900);
    view->resize(window.size());
    test_support::drainEvents();
    // Shown as wide as its label needs, not clipped by the sheet's edge.
    EXPECT_GE(pick->visibleRegion().boundingRect().width(), pick->sizeHint().width())
        << width << " " << pick->text().toStdString();
    const QRect pickBox(pick->mapTo(form, QPoint()), pick->size());
    const QRect photoBox(photo->mapTo(form, QPoint()), photo->size());
    EXPECT_FALSE(pickBox.intersects(photoBox)) << width;
  }
}

// The forms' texts are worded when drawn: a switch of language under an open
// form words its captions, hints, header and buttons again, the captions on
// the new reading side, and what the merchant typed stays.
TEST_F(ProductModifiersPanelTest, AnOpenOfferFormFollowsALanguageSwitchAndKeepsWhatWasTyped) {
  useLocale(AppLocale::fr);
  open(std::nullopt);
  ModifierListPanel* offers = panel->offersPanel();
  press(offers->header()->switchButton());
  settle();
  press(offers->emptyAddButton());
  auto* form = openForm<OfferFormPanel>();
  ASSERT_TRUE(form);
  form->titleField()->edit()->setFocus();
  QTest::keyClicks(form->titleField()->edit(), QStringLiteral("Deux pieces"));
  QTest::keyClicks(form->priceField()->edit(), QStringLiteral("1200"));

  useLocale(AppLocale::ar);
  const auto& texts = modifiersTestTexts();
  const auto& words = texts.merchantStoreProductsCreateView().offers();
  EXPECT_EQ(form->titleField()->text(), QStringLiteral("Deux pieces"));
  EXPECT_EQ(form->priceField()->text(), QStringLiteral("1200"));
  EXPECT_EQ(form->titleField()->label(), words.offerTitle());
  EXPECT_EQ(form->priceField()->label(), words.offerPrice());
  EXPECT_EQ(form->headerTitle()->text(), words.newOffer());
  EXPECT_EQ(form->shell().submitButton()->text(), texts.app().general().add());
  EXPECT_EQ(form->newCodeButton()->text(), texts.app().general().badges().new_());
  QStringList helps;
  for (const QLabel* help : form->findChildren<QLabel*>(QStringLiteral("modifierFieldHelp"))) helps.append(help->text());
  EXPECT_TRUE(helps.contains(words.shownCustomer())) << helps.join(u'|').toStdString();
  // Each caption stands at the right, where an Arabic form starts its lines.
  for (FormTextField* field : {form->titleField(), form->priceField(), form->maxQuantityField()}) {
    for (const QLabel* caption : field->findChildren<QLabel*>())
      if (caption->text() == field->label())
        EXPECT_EQ(caption->alignment() & Qt::AlignHorizontal_Mask, Qt::AlignRight | Qt::AlignAbsolute)
            << field->label().toStdString();
  }
}

// Every switch of the editor's panels, on and then off again, gives back the
// product as it was: no draft to name when leaving or quitting.
TEST_F(ProductModifiersPanelTest, EverySwitchTurnedOnAndOffAgainLeavesNoDraft) {
  struct Case {
    const char* name;
    std::function<QAbstractButton*()> find;
    bool asksWhenOff;
  };
  const std::vector<Case> cases = {
      {"variants", [this] { return panel->variantsHeader()->switchButton(); }, true},
      {"offers", [this] { return panel->offersPanel()->header()->switchButton(); }, true},
      {"add-ons", [this] { return panel->addonsPanel()->header()->switchButton(); }, true},
      {"custom template",
       [this]() -> QAbstractButton* {
         if (find<ToggleSwitch>("advancedTemplateSwitch") == nullptr) view->showAdvancedSettingsPanel();
         settle();
         return find<ToggleSwitch>("advancedTemplateSwitch");
       },
       false},
  };
  open(std::nullopt);
  ASSERT_FALSE(view->hasUnsavedEdits());
  for (const Case& each : cases) {
    SCOPED_TRACE(each.name);
    QAbstractButton* control = each.find();
    ASSERT_TRUE(control);
    ASSERT_FALSE(control->isChecked());
    press(control);
    settle();
    EXPECT_TRUE(control->isChecked());
    EXPECT_TRUE(view->hasUnsavedEdits());
    press(control);
    if (each.asksWhenOff) answer("confirmDialogConfirm");
    settle();
    EXPECT_FALSE(control->isChecked());
    EXPECT_FALSE(view->hasUnsavedEdits()) << "on and off again still counts as a change";
    EXPECT_TRUE(view->unsavedDraft().isEmpty());
  }
}

}  // namespace
}  // namespace ravureda
