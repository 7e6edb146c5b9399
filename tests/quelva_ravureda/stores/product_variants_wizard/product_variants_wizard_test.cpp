/*
 * Drives the product variants wizard through its own controls and checks what it shows and what it
 * hands to its owner. Each test builds a VariantsWizardScreen, whose callback appends every tree
 * the wizard reports to one list; the tests read that list for content and also for length, since
 * a report too many is an error as well. Panels and dialogs come and go on later turns of the
 * event loop, so a test has to drain events or wait between a press and its next look. Saved
 * products come from the platform double's data file, and the last test only keeps pictures.
 */
#include "quelva_ravureda/src/stores/views/widgets/product_variants_wizard/product_variants_wizard.h"

#include "quelva/products/product.h"
#include "quelva_ravureda/src/stores/views/widgets/product_variants_wizard/attribute_panel.h"
#include "quelva_ravureda/src/stores/views/widgets/product_variants_wizard/simple_attribute_card.h"
#include "quelva_ravureda/src/stores/views/widgets/product_variants_wizard/variant_settings_dialogs.h"
#include "quelva_ravureda/src/stores/views/widgets/product_variants_wizard/variant_tree.h"
#include "quelva_ravureda/src/widgets/color_picker_dialog.h"
#include "quelva_ravureda/src/widgets/data_text.h"
#include "quelva_ravureda/src/widgets/reorderable_card_list.h"
#include "quelva_ravureda/src/widgets/side_panel.h"
#include "quelva_ravureda/src/widgets/toggle_controls.h"
#include "tests/quelva_ravureda/widgets/test_common_views.h"
#include "tests/support/screenshots.h"

#include <QFile>
#include <QLineEdit>
#include <QPushButton>
#include <QLabel>
#include <QScrollArea>
#include <QScrollBar>
#include <QTest>
#include <QToolButton>
#include <QVBoxLayout>
#include <gtest/gtest.h>

namespace ravureda {
namespace {

using common_views_test::pressOnScreen;

using quelva::Number;
using quelva::ProductVariant;
using quelva::VariantOptionType;

// The wizard in a scrolling window as the product editor embeds it, and
// every tree it hands over.
struct VariantsWizardScreen {
  // An absent tree and an empty ProductVariant both start the wizard in its empty state. The
  // locale belongs to the window and is set up before the wizard is built, so the wizard's texts
  // are made in that language.
  explicit VariantsWizardScreen(std::optional<ProductVariant> initial, QSize size = {1000, 800},
                                AppLocale locale = AppLocale::en, QStringList images = {})
      : screen(locale, size) {
    auto* column = new QVBoxLayout(&screen.window);
    auto* scroll = new QScrollArea;
    // Lets the wizard take the width of the scroll area. Without it the wizard would keep a size
    // of its own, and narrowing the window would not lay it out again.
    scroll->setWidgetResizable(true);
    // The callback holds this, so a screen has to stay where it was built; copying or moving it
    // would leave the callback appending to the old one.
    wizard = new ProductVariantsWizard(std::move(initial), std::move(images),
                                       [this](const std::optional<ProductVariant>& tree) { received.append(tree); });
    scroll->setWidget(wizard);
    column->addWidget(scroll);
    // Lets the first layout happen, so that presses and geometry checks find the widgets in place.
    QApplication::processEvents();
  }

  // Null while no panel is open. The tests poll it to learn that a panel has finished closing.
  [[nodiscard]] AttributePanel* panel() const { return screen.window.findChild<AttributePanel*>(); }

  common_views_test::CommonViewsWindow screen;
  ProductVariantsWizard* wizard = nullptr;
  // In the order they were handed over. An entry without a value means that the last attribute was
  // removed.
  QList<std::optional<ProductVariant>> received;
};

// The variants of product prd_001, or nothing if the data file cannot be opened or lacks that
// product. Callers assert on the result before reading it.
std::optional<ProductVariant> variantsSampleTree() {
  QFile file(QStringLiteral(FAKE_PLATFORM_DATA_DIR "/products.json"));
  if (!file.open(QIODevice::ReadOnly)) return std::nullopt;
  const quelva::Json products = quelva::Json::parse(file.readAll());
  for (qsizetype i = 0; i < products.size(); ++i)
    if (products.at(i).value(QStringLiteral("id")).toString() == u"prd_001")
      return ProductVariant::fromJson(products.at(i).value(QStringLiteral("variant")));
  return std::nullopt;
}

// The button of the dialog on screen; a closed one may linger until deleted.
QPushButton* variantsShownButton(const QWidget& window, const QString& name) {
  // A dialog's parts show on the next turn of the loop.
  test_support::drainEvents();
  // Several dialogs may hold a button of the same name, so the first visible one is taken instead
  // of the first found.
  for (QPushButton* button : window.findChildren<QPushButton*>(name))
    if (button->isVisible()) return button;
  return nullptr;
}

TEST(ProductVariantsWizardView, ANewAttributeSavedAtOnce) {
  VariantsWizardScreen screen{ProductVariant{}};
  EXPECT_TRUE(screen.wizard->emptyState()->isVisible());
  pressOnScreen(screen.wizard->emptyAddButton());
  AttributePanel* panel = screen.panel();
  ASSERT_NE(panel, nullptr);
  // Saved without touching a field, so the tree holds the panel's defaults: an optional text
  // attribute "Option" with the single value "Item 1".
  pressOnScreen(panel->saveButton());
  ASSERT_EQ(screen.received.size(), 1);
  // A reference into the list, good only while nothing more is appended to it.
  const std::optional<ProductVariant>& tree = screen.received.first();
  ASSERT_TRUE(tree);
  EXPECT_EQ(tree->name, u"Option");
  ASSERT_EQ(tree->options.size(), 1);
  EXPECT_EQ(tree->options[0].name, u"Item 1");
  EXPECT_EQ(tree->options[0].type, VariantOptionType::text);
  EXPECT_EQ(screen.wizard->attributes(),
            (QList<VariantAttribute>{{QStringLiteral("Option"), VariantOptionType::text, {QStringLiteral("Item 1")}, false}}));
  // The panel closes over several turns of the loop. The result of the wait is ignored because the
  // expectation after it reports a panel that stayed.
  test_support::waitUntil([&] { return screen.panel() == nullptr; });
  EXPECT_EQ(screen.panel(), nullptr) << "the wizard closes the panel it saved";
  EXPECT_FALSE(screen.wizard->emptyState()->isVisible());
  ASSERT_NE(screen.wizard->tree(), nullptr);
}

TEST(ProductVariantsWizardView, BlankNameCancelOutsideAndEscapeChangeNothing) {
  VariantsWizardScreen screen{std::nullopt};
  pressOnScreen(screen.wizard->emptyAddButton());
  AttributePanel* panel = screen.panel();
  ASSERT_NE(panel, nullptr);
  // Spaces alone count as no name: Save neither closes the panel nor hands anything over.
  panel->nameField()->setText(QStringLiteral("   "));
  pressOnScreen(panel->saveButton());
  EXPECT_TRUE(screen.received.isEmpty());
  EXPECT_EQ(screen.panel(), panel) << "the panel stays open";
  // Three ways out: 0 cancels the panel still open from the blank name, 1 clicks outside a new
  // panel, 2 presses Escape in another new one.
  for (int way = 0; way < 3; ++way) {
    QPointer<PanelRoute> route = way == 0 ? nullptr : screen.wizard->showAttributeDialog();
    if (way == 0) {
      pressOnScreen(panel->cancelButton());
    } else if (way == 1) {
      // A point near the corner of the route, which spans more than the panel itself, so the click
      // lands beside the panel.
      test_support::clickThroughWindow(route.data(), QPoint(3, 3));
    } else {
      QTest::keyClick(route.data(), Qt::Key_Escape);
    }
    test_support::waitUntil([&] { return screen.panel() == nullptr; });
    EXPECT_EQ(screen.panel(), nullptr) << "way " << way;
  }
  EXPECT_TRUE(screen.received.isEmpty());
  EXPECT_TRUE(screen.wizard->attributes().isEmpty());
}

TEST(ProductVariantsWizardView, ReadsTheInitialTreeWithoutTellingTheOwner) {
  const std::optional<ProductVariant> sample = variantsSampleTree();
  ASSERT_TRUE(sample);
  VariantsWizardScreen screen{sample};
  // Reading the given tree is not an edit; an owner told here would take an untouched product for
  // a changed one.
  EXPECT_TRUE(screen.received.isEmpty());
  ASSERT_EQ(screen.wizard->attributes().size(), 2);
  EXPECT_EQ(screen.wizard->attributes()[0].type, VariantOptionType::color);
  // A colour value is one string, with the name and the colour joined by a bar.
  EXPECT_EQ(screen.wizard->attributes()[0].values[0], u"Bordeaux|4286578688");
  // The attributes are a flat view of the tree, and building the tree from them again gives back
  // an equal one: nothing of the sample is lost on the way.
  EXPECT_EQ(screen.wizard->previewVariant(), sample);
  // A card's object name is made of its position and the attribute's name, so a moved or renamed
  // attribute is found under another name.
  const auto* card = screen.wizard->findChild<SimpleAttributeCard*>(QStringLiteral("attribute-0-Couleur"));
  ASSERT_NE(card, nullptr);
  // The name is the merchant's text and is wrapped in direction marks, so the expected string
  // needs them as well.
  EXPECT_EQ(card->title()->text(), isolatedText(QStringLiteral("Couleur")) + QStringLiteral(" (2 Color • Required)"));
  EXPECT_TRUE(card->requiredMark()->isVisibleTo(screen.wizard));
  // The mark sits beside the title's first line, not on a line of its own.
  QApplication::processEvents();
  const QRect title = card->title()->geometry();
  const QRect mark = card->requiredMark()->geometry();
  // The mark may start at most one line's height below the top of the title, which leaves room for
  // titles that wrap.
  EXPECT_LT(mark.top(), title.top() + card->title()->fontMetrics().lineSpacing()) << "mark at " << mark.top();
  EXPECT_TRUE(mark.left() >= title.right() || mark.right() <= title.left());
}

TEST(ProductVariantsWizardView, AnEditThreeLevelsDownReachesTheOwnerAsOneRoot) {
  QList<VariantAttribute> attributes{
      {QStringLiteral("Colour"), VariantOptionType::color, {QStringLiteral("Red|#FF0000"), QStringLiteral("Blue|0000FF")}, false},
      {QStringLiteral("Size"), VariantOptionType::text, {QStringLiteral("S"), QStringLiteral("M")}, false},
      {QStringLiteral("Fabric"), VariantOptionType::text, {QStringLiteral("Cotton"), QStringLiteral("Linen")}, false}};
  // Three attributes of two values each become three nested levels, with 2 x 2 x 2 = 8 options at
  // the bottom.
  const ProductVariant start = *buildVariantFromAttributes(attributes, std::nullopt);
  VariantsWizardScreen screen{start};
  VariantNodeTile* root = screen.wizard->tree()->root();
  VariantOptionTile* red = root->rows()[0];
  // Each row is opened before its child node is asked for, so the way down goes level by level:
  // Red, then S, then Linen.
  red->setExpanded(true);
  VariantOptionTile* redS = red->childNode()->rows()[0];
  redS->setExpanded(true);
  VariantOptionTile* linen = redS->childNode()->rows()[1];
  QTest::keyClicks(linen->priceField(), QStringLiteral("250"));
  // Typing "250" hands over the tree with 2, then 25, then 250; only the last one is compared in
  // full.
  ASSERT_EQ(screen.received.size(), 3) << "one root per keystroke";
  ProductVariant expected = start;
  // Copies are changed from the inside outwards: the fabric level goes back into the size level,
  // and that into the root. Changing a copy without putting it back would leave the expected tree
  // as it was.
  ProductVariant size = *expected.options[0].child;
  ProductVariant fabric = *size.options[0].child;
  fabric.options[1].price = Number(250);
  size.options[0].child = fabric;
  expected.options[0].child = size;
  EXPECT_EQ(screen.received.last(), expected);
  EXPECT_EQ(linen->priceField()->text(), u"250");
  // The same tile object must survive the updates, or the field being typed in would be replaced
  // between two keystrokes.
  EXPECT_EQ(redS->childNode()->rows()[1], linen) << "the row is kept while its price changes";

  // Letters are no price: the field is emptied again at once.
  linen->priceField()->clear();
  QTest::keyClicks(linen->priceField(), QStringLiteral("ab"));
  EXPECT_EQ(linen->priceField()->text(), QString());
  // An emptied price is no price at all, which is not the same as a price of zero.
  EXPECT_FALSE(screen.received.last()->options[0].child->options[0].child->options[1].price);
}

TEST(ProductVariantsWizardView, RemovalAsksAndTheLastHandsNone) {
  VariantsWizardScreen screen{ProductVariant{}};
  pressOnScreen(screen.wizard->emptyAddButton());
  pressOnScreen(screen.panel()->saveButton());
  test_support::waitUntil([&] { return screen.panel() == nullptr; });
  auto* card = screen.wizard->findChild<SimpleAttributeCard*>(QStringLiteral("attribute-0-Option"));
  ASSERT_NE(card, nullptr);
  pressOnScreen(card->deleteButton());
  // Deleting only opens a question; the attribute stays until the confirm button is pressed.
  QPushButton* cancel = variantsShownButton(screen.screen.window, QStringLiteral("confirmDialogCancel"));
  ASSERT_NE(cancel, nullptr);
  pressOnScreen(cancel);
  test_support::drainEvents();
  EXPECT_EQ(screen.wizard->attributes().size(), 1);
  // Looked up again by name, so the test does not rely on the card having outlived the dialog.
  card = screen.wizard->findChild<SimpleAttributeCard*>(QStringLiteral("attribute-0-Option"));
  pressOnScreen(card->deleteButton());
  QPushButton* confirm = variantsShownButton(screen.screen.window, QStringLiteral("confirmDialogConfirm"));
  ASSERT_NE(confirm, nullptr);
  pressOnScreen(confirm);
  test_support::waitUntil([&] { return screen.wizard->attributes().isEmpty(); });
  // One entry from saving and one from the confirmed removal; the cancelled attempt handed over
  // nothing.
  ASSERT_EQ(screen.received.size(), 2);
  // With the last attribute gone the owner gets no tree, not a tree without options.
  EXPECT_FALSE(screen.received.last());
  EXPECT_TRUE(screen.wizard->emptyState()->isVisible());
}

TEST(ProductVariantsWizardView, DraggingACardBelowAnotherReordersWithoutTellingTheOwner) {
  VariantsWizardScreen screen{std::nullopt, {1000, 900}};
  for (const char* name : {"A", "B", "C", "D"}) {
    screen.wizard->showAttributeDialog();
    screen.panel()->nameField()->setText(QString::fromLatin1(name));
    pressOnScreen(screen.panel()->saveButton());
    test_support::waitUntil([&] { return screen.panel() == nullptr; });
  }
  // Each save above has told the owner, so the count is taken now and must be unchanged after the
  // drag.
  const qsizetype told = screen.received.size();
  ReorderableCardList* list = screen.wizard->attributeList();
  QApplication::processEvents();
  QWidget* a = list->cards()[0];
  QWidget* d = list->cards()[3];
  // The point by which the card is held, away from its centre line, so the pointer keeps the same
  // x all the way down.
  const QPoint grip(a->width() / 3, a->height() / 2);
  QTest::mousePress(a, Qt::LeftButton, {}, grip);
  // Between C and D: below C's middle, above D's.
  const QPoint target = list->mapFromGlobal(d->mapToGlobal(QPoint(grip.x(), 1)));
  // Built by hand to look like a drag: a move names no button of its own but has the left one
  // held, while the release below names the left one and has none held. Each event carries its
  // place twice, relative to the dragged card and to the screen.
  QMouseEvent move(QEvent::MouseMove, a->mapFromGlobal(list->mapToGlobal(target)), list->mapToGlobal(target),
                   Qt::NoButton, Qt::LeftButton, {});
  QApplication::sendEvent(a, &move);
  EXPECT_TRUE(list->isDragging());
  QMouseEvent release(QEvent::MouseButtonRelease, a->mapFromGlobal(list->mapToGlobal(target)),
                      list->mapToGlobal(target), Qt::LeftButton, Qt::NoButton, {});
  QApplication::sendEvent(a, &release);
  QStringList names;
  for (const VariantAttribute& attribute : screen.wizard->attributes()) names.append(attribute.name);
  // A leaves index 0 and lands between C and D, at index 2; B and C each move up one.
  EXPECT_EQ(names, (QStringList{"B", "C", "A", "D"}));
  // The new order shows in attributes() but is not reported as a new tree.
  EXPECT_EQ(screen.received.size(), told);
}

TEST(ProductVariantsWizardView, PanelPicturesAndColoursChangeOnlyTheirValue) {
  const QStringList images{QStringLiteral("/media/front.png"), QStringLiteral("/media/back.png")};
  VariantsWizardScreen screen{std::nullopt, {1000, 800}, AppLocale::en, images};
  screen.wizard->showAttributeDialog();
  AttributePanel* panel = screen.panel();
  ASSERT_NE(panel, nullptr);
  panel->addValue();
  // The list holds plain widgets; the cast relies on this panel putting only value cards into it.
  auto* second = static_cast<VariantValueCard*>(panel->valueList()->cards()[1]);
  EXPECT_EQ(second->input()->text(), u"Item 2");
  second->input()->selectAll();
  // Leaves the second value with empty text, so the image chosen next has to supply a name.
  QTest::keyClick(second->input(), Qt::Key_Delete);
  EXPECT_EQ(panel->values()[1].text, QString());
  panel->selectType(VariantOptionType::image);
  ASSERT_NE(panel->selectImage(1), nullptr);
  auto* chooser = screen.screen.window.findChild<QWidget*>(QStringLiteral("attributeImageChooser"));
  ASSERT_NE(chooser, nullptr);
  const QList<VariantsMediaTile*> tiles = chooser->findChildren<VariantsMediaTile*>();
  // One tile for each of the two product images given to the screen.
  ASSERT_EQ(tiles.size(), 2);
  pressOnScreen(tiles[1]);
  // The empty text is filled from the value's position, "Image 2", and the path goes into the
  // image; the colour stays unset.
  EXPECT_EQ(panel->values()[1], (VariantValue{QStringLiteral("Image 2"), std::nullopt, QStringLiteral("/media/back.png")}));
  EXPECT_EQ(second->input()->text(), u"Image 2") << "the card shows the new text at once";
  // The first value must be untouched, since the chooser was opened for index 1 only.
  EXPECT_EQ(panel->values()[0].image, std::nullopt);

  // Cancelling the picker on a value without colour gives it the standard blue.
  panel->selectType(VariantOptionType::color);
  panel->selectColor(0);
  auto* picker = screen.screen.window.findChild<ColorPickerDialog*>();
  ASSERT_NE(picker, nullptr);
  pressOnScreen(picker->cancelButton());
  // The picker's answer comes back on a later turn of the loop, so the colour is waited for.
  test_support::waitUntil([&] { return panel->values()[0].color.has_value(); });
  EXPECT_EQ(panel->values()[0].color, u"4280391411");
  panel->save();
  ASSERT_EQ(screen.received.size(), 1);
  // The type is colour by now, yet the second value has only an image, and that is what is joined
  // to its name. The first keeps the text "Item 1" and gets the colour.
  EXPECT_EQ(screen.wizard->attributes()[0].values,
            (QStringList{QStringLiteral("Item 1|4280391411"), QStringLiteral("Image 2|/media/back.png")}));
}

TEST(ProductVariantsWizardView, TheRequiredChipTurnsTheAttributesFlag) {
  VariantsWizardScreen screen{ProductVariant{}};
  pressOnScreen(screen.wizard->emptyAddButton());
  AttributePanel* panel = screen.panel();
  ASSERT_NE(panel, nullptr);
  FilterChip* chip = panel->requiredChip();
  EXPECT_FALSE(chip->isChecked());
  // Measured while the chip is off, to be compared with its width when on.
  const int offWidth = chip->sizeHint().width();
  pressOnScreen(chip);
  EXPECT_TRUE(chip->isChecked());
  EXPECT_GT(chip->sizeHint().width(), offWidth) << "the check mark takes room while on";
  pressOnScreen(panel->saveButton());
  ASSERT_EQ(screen.received.size(), 1);
  // The flag must arrive in both places: the tree handed to the owner and the wizard's own list of
  // attributes.
  EXPECT_TRUE(screen.received.first()->required);
  EXPECT_TRUE(screen.wizard->attributes().first().required);
}

// A dialog taller than a low window scrolls inside it, keeps its actions in
// view, and its switches (and their labels) set the flags Save returns.
TEST(ProductVariantsWizardView, SettingsDialogsScrollOnLowWindowsAndTheirSwitchesSave) {
  const std::optional<ProductVariant> sample = variantsSampleTree();
  ASSERT_TRUE(sample);
  // The window is only 360 high, too low for the full content of either dialog.
  VariantsWizardScreen screen{sample, {480, 360}};
  VariantOptionTile* first = screen.wizard->tree()->root()->rows()[0];
  // A copy of the option before the edit; the flags saved later are compared with it and not with
  // a tile that has changed since.
  const quelva::ProductVariantOption shown = first->option();
  pressOnScreen(first->editButton());
  auto* dialog = screen.screen.window.findChild<OptionSettingsDialog*>();
  ASSERT_NE(dialog, nullptr);
  test_support::drainEvents();
  // The dialog spans the window and the card is the visible box within it, so this catches a card
  // that grows beyond the window.
  EXPECT_TRUE(dialog->rect().contains(dialog->card()->geometry())) << "the card stays inside the window";
  auto* scroll = dialog->findChild<QScrollArea*>(QStringLiteral("variantDialogScroll"));
  ASSERT_NE(scroll, nullptr);
  EXPECT_GT(scroll->verticalScrollBar()->maximum(), 0) << "the content scrolls";
  // The button's rectangle is translated into the dialog's coordinates, because its own geometry
  // is relative to its direct parent.
  const QRect save(dialog->saveButton()->mapTo(dialog, QPoint(0, 0)), dialog->saveButton()->size());
  EXPECT_TRUE(dialog->rect().contains(save)) << "Save stays in view";
  pressOnScreen(dialog->hiddenSwitch());
  // The switch and its label share a row widget, so the label is found through the switch's
  // parent. Pressing the label must act like pressing the switch.
  auto* forceLabel = dialog->mustSelectChildSwitch()->parentWidget()->findChild<QLabel*>();
  ASSERT_NE(forceLabel, nullptr);
  pressOnScreen(forceLabel);
  pressOnScreen(dialog->saveButton());
  test_support::drainEvents();
  ASSERT_FALSE(screen.received.isEmpty());
  const quelva::ProductVariantOption& saved = screen.received.last()->options[0];
  // Compared with the opposite of the first state, so the test holds whichever flags the sample
  // comes with.
  EXPECT_EQ(saved.hidden, !shown.hidden);
  EXPECT_EQ(saved.mustSelectChild, !shown.mustSelectChild);

  // Noted before the dialog opens, since saving replaces the value.
  const bool required = screen.wizard->tree()->root()->variant().required;
  pressOnScreen(screen.wizard->tree()->root()->settingsButton());
  auto* level = screen.screen.window.findChild<VariantSettingsDialog*>();
  ASSERT_NE(level, nullptr);
  test_support::drainEvents();
  EXPECT_TRUE(level->rect().contains(level->card()->geometry()));
  auto* requiredLabel = level->requiredSwitch()->parentWidget()->findChild<QLabel*>();
  ASSERT_NE(requiredLabel, nullptr);
  EXPECT_EQ(requiredLabel->text(), u"Required");
  // The row starts below the card's view: pressed where it stands, the press
  // would fall outside the card and close the dialog; a person scrolls to it
  // first, as the press does.
  EXPECT_TRUE(requiredLabel->visibleRegion().isEmpty());
  EXPECT_FALSE(level->card()->geometry().contains(requiredLabel->mapTo(level, requiredLabel->rect().center())));
  pressOnScreen(requiredLabel);
  EXPECT_NE(level->requiredSwitch()->isChecked(), required);
  pressOnScreen(level->saveButton());
  test_support::drainEvents();
  EXPECT_EQ(screen.received.last()->required, !required);
}

// "Ajouter un attribut" and "Régénérer" share a row as two equal buttons
// while the row gives each its label's width; narrower, they stand one under
// the other, each still at least its label's width.
TEST(ProductVariantsWizardView, TheTwoButtonsKeepTheirWholeLabelsAsTheWindowNarrows) {
  const std::optional<ProductVariant> sample = variantsSampleTree();
  ASSERT_TRUE(sample);
  VariantsWizardScreen screen{sample, {1000, 800}, AppLocale::fr};
  auto* add = screen.screen.window.findChild<QPushButton*>(QStringLiteral("variantsWizardAdd"));
  auto* regenerate = screen.screen.window.findChild<QPushButton*>(QStringLiteral("variantsWizardRegenerate"));
  ASSERT_TRUE(add && regenerate);
  // From wide to narrow in one window, so each width is a new layout of the same two buttons.
  for (const int width : {1000, 420, 320, 280, 240}) {
    screen.screen.window.resize(width, 800);
    test_support::drainEvents();
    ASSERT_TRUE(add->isVisible() && regenerate->isVisible()) << width;
    // The visible region is measured and not the width: a button cut off by the scroll area keeps
    // its full width while part of its label is out of sight.
    for (const QPushButton* button : {add, regenerate})
      EXPECT_GE(button->visibleRegion().boundingRect().width(), button->sizeHint().width())
          << width << " " << button->text().toStdString();
    // Either one under the other, or side by side, equal and apart.
    if (regenerate->y() < add->y() + add->height()) {
      EXPECT_EQ(add->width(), regenerate->width()) << width;
      EXPECT_FALSE(add->geometry().intersects(regenerate->geometry())) << width;
    }
  }
  // Wide enough, they are side by side.
  screen.screen.window.resize(1000, 800);
  test_support::drainEvents();
  EXPECT_LT(regenerate->y(), add->y() + add->height());
  EXPECT_LT(add->x(), regenerate->x());
}

// Right to left, the first button of the pair stands at the right.
TEST(ProductVariantsWizardView, TheButtonPairReadsFromTheRightInArabic) {
  VariantsWizardScreen screen{variantsSampleTree(), {1000, 800}, AppLocale::ar};
  auto* add = screen.screen.window.findChild<QPushButton*>(QStringLiteral("variantsWizardAdd"));
  auto* regenerate = screen.screen.window.findChild<QPushButton*>(QStringLiteral("variantsWizardRegenerate"));
  ASSERT_TRUE(add && regenerate && add->isVisible());
  EXPECT_LT(regenerate->y(), add->y() + add->height());
  // The add button begins where the other ends or further right, so the order is mirrored and the
  // two do not overlap.
  EXPECT_GE(add->x(), regenerate->x() + regenerate->width());
}

TEST(ProductVariantsWizardView, Screenshots) {
  const std::optional<ProductVariant> sample = variantsSampleTree();
  ASSERT_TRUE(sample);
  const QStringList images{QStringLiteral("https://cdn.example.dz/products/prd_001.webp")};
  for (const AppLocale locale : {AppLocale::en, AppLocale::ar}) {
    for (const int width : {480, 1400}) {
      // A new screen for each picture set, so no panel or dialog of an earlier round can appear in
      // it.
      VariantsWizardScreen screen{sample, {width, 900}, locale, images};
      VariantOptionTile* first = screen.wizard->tree()->root()->rows()[0];
      first->setExpanded(true);
      QApplication::processEvents();
      // Language and width, as in "ar_480", so the four rounds do not write over each other's
      // pictures.
      const QString suffix = QStringLiteral("%1_%2").arg(locale == AppLocale::ar ? "ar" : "en").arg(width);
      test_support::keepScreenshot(screen.screen.window.grab().toImage(), QStringLiteral("variants_wizard_") + suffix);
      pressOnScreen(first->editButton());
      auto* dialog = screen.screen.window.findChild<OptionSettingsDialog*>();
      ASSERT_NE(dialog, nullptr);
      QApplication::processEvents();
      test_support::keepScreenshot(screen.screen.window.grab().toImage(),
                                   QStringLiteral("variants_option_settings_") + suffix);
      // Closed without saving, so the panel picture shows the sample's own values.
      pressOnScreen(dialog->cancelButton());
      // An index opens the panel on that existing attribute; without one, as in the tests above,
      // it starts a new attribute.
      screen.wizard->showAttributeDialog(0);
      QApplication::processEvents();
      // The side panel slides in: the picture shows it in place.
      test_support::waitUntil([&] {
        // The route must exist and its offset must have run down to zero; an earlier picture would
        // catch the panel halfway in.
        const auto* route = screen.screen.window.findChild<PanelRoute*>();
        return route != nullptr && route->entryOffset() <= 0.0;
      });
      test_support::drainEvents();
      test_support::keepScreenshot(screen.screen.window.grab().toImage(),
                                   QStringLiteral("variants_attribute_panel_") + suffix);
    }
  }
}

}  // namespace
}  // namespace ravureda
