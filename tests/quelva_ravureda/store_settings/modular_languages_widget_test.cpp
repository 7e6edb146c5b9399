/*
 * Checks the shared placeholders, the add button and the searchable list on their own, then the
 * language editor against a fake server. The editor is followed in both directions: a choice in
 * the sheet goes out as a PUT and returns through the stores holder, and a change set in the
 * holder must reach the editor's working copy. The editor tests need openStore() before
 * openEditor(), because the editor is built on the holder.
 */
#include "quelva_ravureda/src/store_settings/widgets/modular_languages_widget.h"

#include "quelva/stores/store.h"
#include "quelva_ravureda/src/store_settings/widgets/shared_settings_widgets.h"
#include "quelva_ravureda/src/widgets/line_icon.h"
#include "tests/quelva_ravureda/integrations/integrations_test_support.h"
#include "tests/quelva_ravureda/widgets/test_common_views.h"
#include "tests/support/screenshots.h"

#include <gtest/gtest.h>

#include <QApplication>
#include <QLineEdit>
#include <QPushButton>
#include <QTest>
#include <QVBoxLayout>

#include <memory>

namespace ravureda {
namespace {

using integrations_testing::kAtlas;

// One counter serves all the callbacks, so its value also proves which ones stayed silent: 1 after
// the placeholder and 2 after the live button, with nothing from the inert one.
TEST(SharedSettingsWidgetsTest, PlaceholdersShowTheirButtonOnlyWithLabelAndAction) {
  common_views_test::CommonViewsWindow window(AppLocale::en);
  const SettingsText label = [] { return QStringLiteral("Add"); };
  const SettingsText message = [] { return QStringLiteral("Nothing yet"); };
  int taps = 0;
  SettingsEmptyState both(LineIcon::globe, message, label, [&] { ++taps; });
  SettingsEmptyState labelOnly(LineIcon::globe, message, label, {});
  SettingsEmptyState actionOnly(LineIcon::globe, message, {}, [&] { ++taps; });
  // Only this placeholder is shown, as it is the only one that gets pressed; the others are just
  // asked for their button.
  both.show();
  ASSERT_TRUE(both.actionButton());
  EXPECT_FALSE(labelOnly.actionButton());
  EXPECT_FALSE(actionOnly.actionButton());
  common_views_test::pressOnScreen(both.actionButton());
  EXPECT_EQ(taps, 1);

  // These buttons live on the stack with the window as parent. Being declared after the window,
  // they are destroyed before it, so it never tries to delete them.
  SettingsAddButton inert(label, {}, &window.window);
  inert.show();
  QTest::mouseClick(&inert, Qt::LeftButton);
  EXPECT_FALSE(inert.hasAction());
  SettingsAddButton live(label, [&] { ++taps; }, &window.window);
  live.show();
  QTest::mouseClick(&live, Qt::LeftButton);
  EXPECT_EQ(taps, 2);

  SettingsErrorState failed(message, [&] { ++taps; });
  EXPECT_EQ(failed.retryButton()->text(), QStringLiteral("Retry"));
}

TEST(SharedSettingsWidgetsTest, SearchableListFiltersOnEveryKeystroke) {
  common_views_test::CommonViewsWindow window(AppLocale::en);
  // An optional keeps "nothing picked" apart from a pick of index 0.
  std::optional<qsizetype> picked;
  SettingsItemBuilder build = [](qsizetype index, std::function<void()> select) -> QWidget* {
    auto* button = new QPushButton(QString::number(index));
    // The button is also the context of the connection, so the callback goes away together with
    // the button.
    QObject::connect(button, &QPushButton::clicked, button, [select] { select(); });
    return button;
  };
  // An empty list is a valid input and simply shows no entries.
  SettingsSearchableListContent none([] { return QStringLiteral("Pick"); }, {}, build, [](qsizetype) {});
  EXPECT_TRUE(none.shownIndexes().isEmpty());

  SettingsSearchableListContent content([] { return QStringLiteral("Pick"); },
                                        {QStringLiteral("dz Algeria"), QStringLiteral("tn Tunisia"),
                                         QStringLiteral("ma Morocco")},
                                        build, [&](qsizetype index) { picked = index; });
  content.show();
  EXPECT_EQ(content.shownIndexes().size(), 3);
  // Upper case finds "tn Tunisia", so case does not matter. The result holds positions in the full
  // list, hence 1 and not 0.
  content.searchField()->setText(QStringLiteral("TUN"));
  ASSERT_EQ(content.shownIndexes(), QList<qsizetype>{1});
  // The leading blank is part of the query and is not trimmed. "dz Algeria" has no blank before
  // "dz", so nothing matches.
  content.searchField()->setText(QStringLiteral(" dz"));
  EXPECT_TRUE(content.shownIndexes().isEmpty());
  content.searchField()->setText(QStringLiteral("o"));
  ASSERT_EQ(content.shownIndexes(), (QList<qsizetype>{2}));
  // itemWidget() counts the shown entries while the callback reports the place in the full list:
  // shown entry 0 is Morocco, so the pick is 2.
  common_views_test::pressOnScreen(qobject_cast<QPushButton*>(content.itemWidget(0)));
  EXPECT_EQ(picked, 2);
}

class ModularLanguagesWidgetTest : public integrations_testing::SignedInStoreTest {
 protected:
  void SetUp() override {
    SignedInStoreTest::SetUp();
    window = std::make_unique<common_views_test::CommonViewsWindow>(AppLocale::en, QSize(900, 700));
    new QVBoxLayout(&window->window);
  }
  void TearDown() override {
    // Must go before the window, which is its parent and would otherwise delete the object this
    // pointer still owns.
    editor.reset();
    window.reset();
    SignedInStoreTest::TearDown();
  }
  void openEditor() {
    editor = std::make_unique<ModularLanguagesWidget>(*holder, &window->window);
    window->window.layout()->addWidget(editor.get());
    editor->show();
  }
  [[nodiscard]] QList<fake_platform::Request> puts() {
    return server().requests("PUT", QStringLiteral("/v1/stores/") + kAtlas);
  }

  std::unique_ptr<common_views_test::CommonViewsWindow> window;
  std::unique_ptr<ModularLanguagesWidget> editor;
};

TEST_F(ModularLanguagesWidgetTest, AddingFrenchToAStoreWithoutConfigurationSavesIt) {
  // Removes the whole configuration from the record, so the editor starts with its empty state and
  // the first save has to build one.
  openStore(kAtlas, [](fake_platform::Json& record) { record.erase("configs"); });
  openEditor();
  auto* empty = editor->findChild<SettingsEmptyState*>();
  ASSERT_TRUE(empty && empty->actionButton());
  common_views_test::pressOnScreen(empty->actionButton());
  // Declared outside the lambda so that the sheet found by the last try is still at hand after the
  // wait.
  SettingsSearchableListContent* sheet = nullptr;
  ASSERT_TRUE(test_support::waitUntil([&] {
    sheet = window->window.window()->findChild<SettingsSearchableListContent*>();
    return sheet != nullptr;
  }));
  EXPECT_EQ(sheet->shownIndexes().size(), 24);
  // Matches across the code and the start of the name, which leaves one of the 24 languages.
  sheet->searchField()->setText(QStringLiteral("fr fre"));
  ASSERT_EQ(sheet->shownIndexes().size(), 1);
  auto* add = sheet->itemWidget(0)->findChild<QPushButton*>();
  ASSERT_TRUE(add);
  common_views_test::pressOnScreen(add);

  ASSERT_TRUE(test_support::waitUntil([&] { return puts().size() == 1 && !editor->isSaving(); }));
  const fake_platform::Json body = puts()[0].json;
  // "configs" is the only key sent, so saving a language cannot touch other fields of the store.
  ASSERT_EQ(body.size(), 1u);
  EXPECT_EQ(body["configs"]["languages"][0]["code"], "fr");
  // The first language added also becomes the default. The checks below show that the rest of the
  // new configuration is filled in, with an empty list and false.
  EXPECT_EQ(body["configs"]["defaultLanguage"], "fr");
  EXPECT_EQ(body["configs"]["currencies"], fake_platform::Json::array());
  EXPECT_EQ(body["configs"]["customStatusEnabled"], false);
  // The saved configuration has to arrive in the holder as well, which started without one.
  ASSERT_TRUE(test_support::waitUntil([&] { return holder->state().store && holder->state().store->configs; }));
  EXPECT_EQ(editor->working().defaultCode, QStringLiteral("fr"));
  QApplication::processEvents();
  test_support::keepScreenshot(window->window.grab().toImage(), QStringLiteral("modular_languages_after_add"));
}

// A list changed elsewhere with the same length and default is taken over,
// so the editor's next save does not write the old list back.
TEST_F(ModularLanguagesWidgetTest, TakesOverAChangeOfTheSameLength) {
  openStore(kAtlas);
  openEditor();
  // Also guards the calls of last() below, which must not be made on an empty list.
  ASSERT_FALSE(editor->working().languages.isEmpty());
  QApplication::processEvents();
  test_support::keepScreenshot(window->window.grab().toImage(), QStringLiteral("modular_languages_stored"));
  // Works on a copy, so the holder learns of the change through the event alone. Only the native
  // name of one language differs; the length and the default stay as they were.
  quelva::Store changed = *holder->state().store;
  changed.configs->languages.last().nativeName = QStringLiteral("Français (Algérie)");
  holder->add(stores_event::Set{changed});
  ASSERT_TRUE(test_support::waitUntil(
      [&] { return editor->working().languages.last().nativeName == QStringLiteral("Français (Algérie)"); }));
}

}  // namespace
}  // namespace ravureda
