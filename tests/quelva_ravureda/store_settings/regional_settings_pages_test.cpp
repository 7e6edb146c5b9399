/*
 * Drives the languages, countries and currencies settings pages in a real widget window against
 * the fake platform server, and checks what they show, what stays an unsaved edit and what body
 * goes out in the PUT. The tests first prepare the store record with openStore, then build a page
 * with open(), act on it mostly through presses on rows, sheets and dialogs found by object name,
 * and wait until the server has logged the request and the page has stopped saving. Snack bar
 * texts are read from the shared SnackBarQueue, not from the page, so some tests clear that queue
 * before they wait for a message.
 */
#include "quelva_ravureda/src/store_settings/sections/countries_settings_view.h"
#include "quelva_ravureda/src/store_settings/sections/currencies_settings_view.h"
#include "quelva_ravureda/src/store_settings/sections/languages_settings_view.h"
#include "quelva_ravureda/src/store_settings/sections/regional_page_parts.h"

#include "quelva/stores/store.h"
#include "quelva_ravureda/src/widgets/draggable_sheet.h"
#include "quelva_ravureda/src/widgets/icon_dialog.h"
#include "quelva_ravureda/src/widgets/snack_bar_view.h"
#include "quelva_ravureda/src/widgets/snackbar_context.h"
#include "quelva_ravureda/src/widgets/toggle_controls.h"
#include "tests/quelva_ravureda/integrations/integrations_test_support.h"
#include "tests/quelva_ravureda/widgets/test_common_views.h"
#include "tests/support/screenshots.h"

#include <gtest/gtest.h>

#include <QApplication>
#include <QLabel>
#include <QLineEdit>
#include <QPointer>
#include <QPushButton>
#include <QTest>
#include <QVBoxLayout>

#include <memory>

namespace ravureda {
namespace {

using integrations_testing::kAtlas;

// Reads the message from the queue's current bar, whose content may be the label itself or a
// widget that holds one. A bar already on its way out counts as no message, so a wait cannot be
// satisfied by a text that is leaving. Gives an empty string when there is nothing to read.
QString regionalPagesSnackText() {
  SnackBarView* view = SnackBarQueue::instance().current();
  if (view == nullptr || view->content() == nullptr || view->isExiting()) return {};
  if (auto* label = qobject_cast<QLabel*>(view->content())) return label->text();
  auto* label = view->content()->findChild<QLabel*>();
  return label ? label->text() : QString();
}

// The text without the direction isolates that wrap data in it.
QString regionalPagesPlain(QString text) { return text.remove(QChar(0x2068)).remove(QChar(0x2069)); }

// Whether the snack bar on screen says `text`.
bool regionalPagesSnackSays(const QString& text) { return regionalPagesSnackText() == text; }

// Holds one window per test and the page under test inside it. There is no page until open() is
// called, and row() and pressOnRow() read `page` without a null check, so call open() first.
class RegionalSettingsPagesTest : public integrations_testing::SignedInStoreTest {
 protected:
  void SetUp() override {
    SignedInStoreTest::SetUp();
    window = std::make_unique<common_views_test::CommonViewsWindow>(AppLocale::en, QSize(900, 800));
    // The layout attaches itself to the window passed to it. open() reaches it through layout(),
    // so a window without one cannot take a page.
    new QVBoxLayout(&window->window);
  }
  void TearDown() override {
    // The page is a child of the window but is owned by `page` too. Deleting it first takes it out
    // of the window's children; the other way round the window would delete it and `page` would
    // then delete it a second time.
    page.reset();
    window.reset();
    SignedInStoreTest::TearDown();
  }
  // Builds the page for the store in `holder`, so the store record should be set up before this
  // call. The returned pointer stays owned by `page` and dies at the next open() or at TearDown.
  template <typename View>
  View* open() {
    auto* view = new View(*holder, kAtlas, &window->window);
    page.reset(view);
    window->window.layout()->addWidget(view);
    view->show();
    return view;
  }
  // The list grows over the whole test and is not emptied by reading it: the first save is
  // puts()[0] and a second one puts()[1].
  [[nodiscard]] QList<fake_platform::Request> puts() {
    return server().requests("PUT", QStringLiteral("/v1/stores/") + kAtlas);
  }
  // Rows share one object name and are told apart by their "regionalCode" property. Hidden rows
  // are passed over, and null means that no row for the code is on screen, which makes this usable
  // as a wait condition.
  [[nodiscard]] QWidget* row(const QString& code) const {
    for (auto* widget : page->findChildren<QWidget*>(QStringLiteral("regionalPageRow")))
      if (widget->property("regionalCode").toString() == code && widget->isVisible()) return widget;
    return nullptr;
  }
  void pressOnRow(const QString& code, const QString& button) {
    // The page draws its rows again when the store it shows changes (a
    // save's answer, then its echo): the button a merchant presses is the
    // one that stays once the page has taken what came.
    QPointer<QAbstractButton> press;
    // Finds the button, lets pending events run, then looks at the pointer again. If those events
    // redrew the rows and deleted the button, the QPointer has become null and the next round
    // looks up the new one. A plain pointer would be left dangling here.
    ASSERT_TRUE(test_support::waitUntil([&] {
      QWidget* found = row(code);
      press = found ? found->findChild<QAbstractButton*>(button) : nullptr;
      if (!press) return false;
      test_support::drainEvents();
      return !press.isNull() && press->isVisible();
    })) << code.toStdString() << " " << button.toStdString();
    common_views_test::pressOnScreen(press);
  }
  // A closed sheet can still be among the window's children, so the first one that is not closed
  // is taken. Null therefore means that no sheet is open, and tests wait for both outcomes.
  [[nodiscard]] DraggableSheetRoute* sheet() const {
    for (auto* route : window->window.findChildren<DraggableSheetRoute*>())
      if (!route->isClosed()) return route;
    return nullptr;
  }
  // Works like sheet(): closed dialogs are skipped, so a null result tells a test that the dialog
  // has been dismissed.
  [[nodiscard]] IconDialog* dialog() const {
    for (auto* open : window->window.findChildren<IconDialog*>())
      if (!open->isClosed()) return open;
    return nullptr;
  }
  // Presses the delete button once the question is up, but does not wait for what follows. A test
  // that depends on a save started by the removal has to wait for it itself.
  void confirmRemoval() {
    ASSERT_TRUE(test_support::waitUntil([&] { return dialog() != nullptr; }));
    common_views_test::pressOnScreen(dialog()->findChild<QPushButton*>(QStringLiteral("regionalRemovalDelete")));
  }
  // Clicks the sheet row whose code matches exactly, capitals included. The return matters:
  // falling out of the loop means that no row matched, and the test is marked as failed. It does
  // not wait for the sheet to close.
  void pickInSheet(const QString& code) {
    ASSERT_TRUE(test_support::waitUntil([&] { return sheet() != nullptr; }));
    for (auto* candidate : sheet()->findChildren<QWidget*>(QStringLiteral("regionalSheetRow")))
      if (candidate->property("regionalCode").toString() == code) {
        QTest::mouseClick(candidate, Qt::LeftButton);
        return;
      }
    FAIL() << "no candidate " << code.toStdString();
  }
  // Pending events run first so that outstanding layout and repaint work is in the picture that is
  // grabbed.
  void keep(const QString& name) {
    QApplication::processEvents();
    test_support::keepScreenshot(window->window.grab().toImage(), name);
  }

  // Declared before `page`, so that member destruction, which runs backwards, would also end the
  // page before its window.
  std::unique_ptr<common_views_test::CommonViewsWindow> window;
  std::unique_ptr<QWidget> page;
};

// Gives the languages in the order of `codes`, which matters because the tests compare whole
// arrays. A code outside this small table makes at() throw, so a test that needs another language
// has to add it here.
fake_platform::Json regionalPagesLanguages(std::initializer_list<const char*> codes) {
  const std::map<std::string, fake_platform::Json> known{
      {"ar", {{"code", "ar"}, {"name", "Arabic"}, {"nativeName", "العربية"}, {"rtl", true}}},
      {"en", {{"code", "en"}, {"name", "English"}, {"nativeName", "English"}, {"rtl", false}}},
      {"fr", {{"code", "fr"}, {"name", "French"}, {"nativeName", "Français"}, {"rtl", false}}}};
  fake_platform::Json list = fake_platform::Json::array();
  for (const char* code : codes) list.push_back(known.at(code));
  return list;
}

TEST_F(RegionalSettingsPagesTest, LanguagesPageAddsFromTheSheetAndSavesOnlyOnSave) {
  // With no "configs" in the record the page starts from nothing: it shows the empty state and has
  // no save button.
  openStore(kAtlas, [](fake_platform::Json& record) { record.erase("configs"); });
  auto* view = open<LanguagesSettingsView>();
  ASSERT_TRUE(view->findChild<QWidget*>(QStringLiteral("regionalPageEmpty")));
  EXPECT_FALSE(view->findChild<QPushButton*>(QStringLiteral("regionalSaveButton"))) << "no save card while empty";

  common_views_test::pressOnScreen(view->frame()->addButton());
  ASSERT_TRUE(test_support::waitUntil([&] { return sheet() != nullptr; }));
  EXPECT_DOUBLE_EQ(sheet()->extent(), 0.7);
  // A negative distance drags the sheet upwards. Moving by the full window height asks for far
  // more room than is left, so this checks that the extent stops at 0.95 and does not run past it.
  sheet()->dragBy(-int(window->window.height()));
  EXPECT_DOUBLE_EQ(sheet()->extent(), 0.95);
  auto* content = sheet()->findChild<LanguageSelectionSheet*>();
  ASSERT_TRUE(content);
  EXPECT_EQ(content->filteredLanguages().size(), 24);
  content->searchField()->setText(QStringLiteral("ara"));
  ASSERT_EQ(content->filteredLanguages().size(), 1);
  EXPECT_EQ(content->filteredLanguages()[0].code, QStringLiteral("ar"));
  // The blank is part of the query, and no language has " fr" in the text that is searched. The
  // empty result is also the state in which the button for a custom language is looked for.
  content->searchField()->setText(QStringLiteral(" fr"));
  EXPECT_TRUE(content->filteredLanguages().isEmpty()) << "the search text is not trimmed";
  EXPECT_TRUE(content->findChild<QPushButton*>(QStringLiteral("languageSheetAddCustom")));
  // Capitals do not matter: "FREN" finds French, which leaves its row in the sheet for the pick
  // below.
  content->searchField()->setText(QStringLiteral("FREN"));
  keep(QStringLiteral("languages_page_sheet"));
  pickInSheet(QStringLiteral("fr"));
  ASSERT_TRUE(test_support::waitUntil([&] { return sheet() == nullptr; }));
  // The first language added to an empty list becomes the default without being chosen as such.
  EXPECT_EQ(view->working().defaultCode, QStringLiteral("fr"));
  EXPECT_TRUE(puts().isEmpty()) << "the page saves only on Save";

  common_views_test::pressOnScreen(view->findChild<QPushButton*>(QStringLiteral("regionalSaveButton")));
  // The server sees the request before the page has handled its answer, so both halves are needed.
  // Waiting for the count alone could let the checks run while the save is still going on.
  ASSERT_TRUE(test_support::waitUntil([&] { return puts().size() == 1 && !view->isSaving(); }));
  const fake_platform::Json body = puts()[0].json;
  // "configs" is the one key at the top of the body, so no other part of the store is sent along.
  ASSERT_EQ(body.size(), 1u);
  EXPECT_EQ(body["configs"]["languages"], regionalPagesLanguages({"fr"}));
  EXPECT_EQ(body["configs"]["defaultLanguage"], "fr");
  // The configuration goes out as a whole although just the languages were edited. Fields that the
  // store did not have are sent with their defaults: empty lists here and false for the switch
  // below.
  EXPECT_EQ(body["configs"]["countries"], fake_platform::Json::array());
  EXPECT_EQ(body["configs"]["customStatusMappings"], fake_platform::Json::array());
  EXPECT_EQ(body["configs"]["customStatusEnabled"], false);
  ASSERT_TRUE(test_support::waitUntil([] { return regionalPagesSnackSays(QStringLiteral("Updated successfully")); }));
}

TEST_F(RegionalSettingsPagesTest, LanguagesPageRemovesTheDefaultAndKeepsEditsWhenTheSaveFails) {
  openStore(kAtlas, [](fake_platform::Json& record) {
    record["configs"]["languages"] = regionalPagesLanguages({"ar", "en", "fr"});
    record["configs"]["defaultLanguage"] = "ar";
  });
  auto* view = open<LanguagesSettingsView>();
  keep(QStringLiteral("languages_page_three"));
  pressOnRow(QStringLiteral("ar"), QStringLiteral("regionalRemove"));
  ASSERT_TRUE(test_support::waitUntil([&] { return dialog() != nullptr; }));
  // The question names the language by its native name. The direction isolates around that name
  // are invisible, so they are stripped before the comparison.
  EXPECT_EQ(regionalPagesPlain(dialog()->findChild<QLabel*>(QStringLiteral("regionalRemovalText"))->text()),
            QStringLiteral("Do you want to remove العربية?"));
  confirmRemoval();
  ASSERT_EQ(view->working().languages.size(), 2);
  // The default "ar" was removed from ar, en, fr, so the first language left, "en", takes its
  // place.
  EXPECT_EQ(view->working().defaultCode, QStringLiteral("en"));
  EXPECT_TRUE(puts().isEmpty()) << "a removal is not sent by itself";

  // Set up after the removal and before the press on Save, so that the one PUT of this test is the
  // one that gets the 500.
  server().overrideRoute("PUT", QStringLiteral("/v1/stores/:storeId"),
                         fake_platform::Override::reply(500, fake_platform::Json{{"message", "down"}}, 1));
  common_views_test::pressOnScreen(view->findChild<QPushButton*>(QStringLiteral("regionalSaveButton")));
  ASSERT_TRUE(test_support::waitUntil([&] { return puts().size() == 1 && !view->isSaving(); }));
  EXPECT_EQ(puts()[0].json["configs"]["languages"], regionalPagesLanguages({"en", "fr"}));
  EXPECT_EQ(puts()[0].json["configs"]["defaultLanguage"], "en");
  // The currencies were not touched on this page, yet they must be in the body with their stored
  // values, because the whole configuration is sent.
  EXPECT_EQ(puts()[0].json["configs"]["currencies"][0]["code"], "DZD") << "the other fields as the store holds them";
  ASSERT_TRUE(test_support::waitUntil([] { return regionalPagesSnackSays(QStringLiteral("Error")); }));
  EXPECT_EQ(view->working().languages.size(), 2) << "the edits stay";
  // An enabled button together with the kept edits lets the merchant try the same save again.
  EXPECT_TRUE(view->findChild<QPushButton*>(QStringLiteral("regionalSaveButton"))->isEnabled());
}

TEST_F(RegionalSettingsPagesTest, CustomLanguageIsCheckedAndAddedLowerCased) {
  openStore(kAtlas, [](fake_platform::Json& record) {
    record["configs"]["languages"] = regionalPagesLanguages({"ar", "en"});
  });
  auto* view = open<LanguagesSettingsView>();
  view->showCustomLanguageDialog();
  ASSERT_TRUE(test_support::waitUntil([&] { return dialog() != nullptr; }));
  IconDialog* custom = dialog();
  // Looks inside the dialog kept in `custom`, not through dialog(), so the fields stay tied to the
  // dialog that was opened first.
  auto field = [&](const char* name) { return custom->findChild<QLineEdit*>(QString::fromLatin1(name)); };
  auto* add = custom->findChild<QPushButton*>(QStringLiteral("customLanguageAdd"));
  struct Case {
    const char* code;
    const char* name;
    const char* refusal;
  };
  // "  EN " becomes "en" once trimmed and lower-cased, and that code is already in the list. "xx"
  // is a new code, so its refusal can come just from the empty name.
  for (const Case& c : {Case{"  EN ", "English", "This language is already added"},
                        Case{"xx", "", "Please fill in all fields"}}) {
    // Empties the queue so that the message waited for below can only come from this press.
    SnackBarQueue::instance().clear();
    field("customLanguageCode")->setText(QString::fromUtf8(c.code));
    field("customLanguageName")->setText(QString::fromUtf8(c.name));
    field("customLanguageNative")->setText(QStringLiteral("Native"));
    common_views_test::pressOnScreen(add);
    ASSERT_TRUE(test_support::waitUntil([&] { return regionalPagesSnackSays(QString::fromUtf8(c.refusal)); }))
        << c.code;
    EXPECT_FALSE(custom->isClosed()) << "the dialog stays open";
  }
  // Lower-casing gives "ar-dz". That is a different code from the "ar" already in the list, so it
  // is accepted and not taken for a duplicate.
  field("customLanguageCode")->setText(QStringLiteral("ar-DZ"));
  field("customLanguageName")->setText(QStringLiteral(" Algerian Arabic "));
  field("customLanguageNative")->setText(QStringLiteral("الدارجة"));
  custom->findChild<ToggleSwitch*>(QStringLiteral("customLanguageRtl"))->setChecked(true);
  keep(QStringLiteral("languages_page_custom_dialog"));
  common_views_test::pressOnScreen(add);
  // The refusals above left the dialog open, so its closing is the sign that the language was
  // accepted.
  ASSERT_TRUE(test_support::waitUntil([&] { return dialog() == nullptr; }));
  ASSERT_EQ(view->working().languages.size(), 3);
  // A new language goes to the end of the working list, after ar and en.
  const quelva::StoreLanguageConfig added = view->working().languages.last();
  EXPECT_EQ(added.code, QStringLiteral("ar-dz"));
  EXPECT_EQ(added.name, QStringLiteral("Algerian Arabic"));
  EXPECT_TRUE(added.rtl);
}

TEST_F(RegionalSettingsPagesTest, CountriesPageSavesInLoadedOrderAndRefusesASecondSave) {
  openStore(kAtlas);
  auto* view = open<CountriesSettingsView>();
  // The reference list arrives from the server some time after the page is built. Names for the
  // rows and the candidates for the sheet come from it, so the test does not press anything before
  // it is loaded.
  ASSERT_TRUE(test_support::waitUntil(
      [&] { return view->referenceList().status() == RegionalReferenceList::Status::loaded && row(QStringLiteral("DZ")); }));
  common_views_test::pressOnScreen(view->frame()->addButton());
  pickInSheet(QStringLiteral("FR"));
  common_views_test::pressOnScreen(view->frame()->addButton());
  pickInSheet(QStringLiteral("TN"));
  // The working list keeps the order of adding: the stored DZ, then FR, then TN. The saved body
  // further down has another order, so the two must not be mixed up.
  EXPECT_EQ(view->working().codes, (QStringList{QStringLiteral("DZ"), QStringLiteral("FR"), QStringLiteral("TN")}));
  pressOnRow(QStringLiteral("FR"), QStringLiteral("regionalSetDefault"));
  // Choosing a default changes just the working state; as with adding, nothing is sent until Save.
  EXPECT_EQ(view->working().defaultCode, QStringLiteral("FR"));
  EXPECT_TRUE(puts().isEmpty());
  keep(QStringLiteral("countries_page_three"));

  common_views_test::pressOnScreen(view->findChild<QPushButton*>(QStringLiteral("regionalSaveButton")));
  ASSERT_TRUE(test_support::waitUntil([&] { return puts().size() == 1 && !view->isSaving(); }));
  const fake_platform::Json countries = puts()[0].json["configs"]["countries"];
  ASSERT_EQ(countries.size(), 3u);
  EXPECT_EQ(countries[0]["code"], "DZ");
  EXPECT_EQ(countries[1]["code"], "TN") << "the loaded list's order";
  EXPECT_EQ(countries[2]["code"], "FR");
  // The native name sent for a country is here the name from the reference list.
  EXPECT_EQ(countries[1]["nativeName"], "Tunisia");
  EXPECT_EQ(puts()[0].json["configs"]["selectedCountry"], "FR");

  // A removal saves at once; while that save is held back, another is refused.
  server().overrideRoute("PUT", QStringLiteral("/v1/stores/:storeId"),
                         fake_platform::Override::delayed(std::chrono::milliseconds(80), 2));
  pressOnRow(QStringLiteral("FR"), QStringLiteral("regionalRemove"));
  confirmRemoval();
  // FR was the default in DZ, FR, TN. Without it DZ comes first and takes over.
  EXPECT_EQ(view->working().defaultCode, QStringLiteral("DZ")) << "the first code left";
  // No press on Save came before this: on this page a confirmed removal starts the save, whereas
  // the languages page keeps a removal as an edit.
  ASSERT_TRUE(view->isSaving());
  view->saveCodes();
  ASSERT_TRUE(test_support::waitUntil([&] { return puts().size() == 2 && !view->isSaving(); }));
  // Gives a second request that was wrongly queued the chance to go out before the count is
  // checked again.
  QApplication::processEvents();
  EXPECT_EQ(puts().size(), 2) << "one save at a time";
  EXPECT_EQ(puts()[1].json["configs"]["selectedCountry"], "DZ");
}

TEST_F(RegionalSettingsPagesTest, CountriesPageShowsAFailedListWithRetry) {
  openStore(kAtlas);
  // Has to be in place before the page is built, since the page asks for the list by itself. It
  // must spare the later request, because the retry below expects the real list.
  server().overrideRoute("GET", QStringLiteral("/v1/countries"),
                         fake_platform::Override::reply(500, fake_platform::Json{{"message", "down"}}, 1));
  auto* view = open<CountriesSettingsView>();
  ASSERT_TRUE(test_support::waitUntil(
      [&] { return view->referenceList().status() == RegionalReferenceList::Status::failed; }));
  // The add button can be pressed in the failed state too, but there are no candidates to offer,
  // so no sheet may appear.
  common_views_test::pressOnScreen(view->frame()->addButton());
  EXPECT_EQ(sheet(), nullptr) << "nothing opens without the list";
  auto* retry = view->findChild<QPushButton*>(QStringLiteral("regionalPageRetry"));
  ASSERT_TRUE(retry);
  common_views_test::pressOnScreen(retry);
  ASSERT_TRUE(test_support::waitUntil([&] { return row(QStringLiteral("DZ")) != nullptr; }));
}

// The countries and currencies pages speak the current language: title,
// "Default" chip, removal question and the "all added" refusal.
TEST_F(RegionalSettingsPagesTest, CountriesAndCurrenciesPagesSpeakTheCurrentLanguage) {
  struct Case {
    AppLocale locale;
    RegionalKind kind;
    const char* title;
    const char* chip;
    const char* question;
    const char* allAdded;
  };
  // In the Arabic rows "Algeria" and "Algerian dinar" stay in English: the sentence is translated,
  // while the name in it is data from the reference list. The Arabic chip differs between the two
  // kinds, "افتراضية" for countries and "الافتراضية" for currencies.
  const Case cases[] = {
      {AppLocale::en, RegionalKind::countries, "Countries", "Default", "Do you want to remove Algeria?",
       "All countries are already added"},
      {AppLocale::ar, RegionalKind::countries, "الدول", "افتراضية", "هل تريد إزالة Algeria؟", "جميع الدول مضافة بالفعل"},
      {AppLocale::en, RegionalKind::currencies, "Currencies", "Default", "Do you want to remove Algerian dinar?",
       "All currencies are already added"},
      {AppLocale::ar, RegionalKind::currencies, "العملات", "الافتراضية", "هل تريد إزالة Algerian dinar؟",
       "جميع العملات مضافة بالفعل"},
  };
  openStore(kAtlas);
  for (const Case& c : cases) {
    SCOPED_TRACE(std::string(c.title));
    page.reset();
    window.reset();  // its end puts the start-up language back
    // Assigning over a live window would build the new one first and end the old one afterwards,
    // which would put the start-up language back over c.locale. That is why the old window is
    // reset beforehand.
    window = std::make_unique<common_views_test::CommonViewsWindow>(c.locale, QSize(900, 800));
    new QVBoxLayout(&window->window);
    const bool countries = c.kind == RegionalKind::countries;
    // The two page types do not convert to each other, so one branch is cast to the shared base to
    // give the conditional a common type.
    RegionalCodesSettingsView* view = countries ? static_cast<RegionalCodesSettingsView*>(open<CountriesSettingsView>())
                                                : open<CurrenciesSettingsView>();
    const QString stored = countries ? QStringLiteral("DZ") : QStringLiteral("DZD");
    ASSERT_TRUE(test_support::waitUntil([&] { return row(stored) != nullptr; }));
    EXPECT_EQ(view->findChild<QLabel*>(QStringLiteral("regionalPageTitleText"))->text(), QString::fromUtf8(c.title));
    EXPECT_EQ(row(stored)->findChild<QLabel*>(QStringLiteral("regionalDefaultChip"))->text(), QString::fromUtf8(c.chip));
    pressOnRow(stored, QStringLiteral("regionalRemove"));
    ASSERT_TRUE(test_support::waitUntil([&] { return dialog() != nullptr; }));
    EXPECT_EQ(regionalPagesPlain(dialog()->findChild<QLabel*>(QStringLiteral("regionalRemovalText"))->text()),
              QString::fromUtf8(c.question));
    // Cancelling leaves the stored code in the list and sends nothing, which the check after the
    // loop depends on.
    common_views_test::pressOnScreen(dialog()->findChild<QPushButton*>(QStringLiteral("regionalRemovalCancel")));
    ASSERT_TRUE(test_support::waitUntil([&] { return dialog() == nullptr; }));
    // Adds what the selection still lacks until no candidate is left, so that the press on the add
    // button has to be refused. The range is evaluated once, before the first addCode().
    for (const RegionalItem& item : view->referenceList().candidates(view->working())) view->addCode(item.code);
    SnackBarQueue::instance().clear();
    common_views_test::pressOnScreen(view->frame()->addButton());
    ASSERT_TRUE(test_support::waitUntil([&] { return regionalPagesSnackSays(QString::fromUtf8(c.allAdded)); }))
        << regionalPagesSnackText().toStdString() << " / " << view->working().codes.join(u',').toStdString();
    // With nothing left to add the page answers with the message instead of opening an empty
    // sheet.
    EXPECT_EQ(sheet(), nullptr);
  }
  EXPECT_TRUE(puts().isEmpty()) << "nothing was saved";
}

TEST_F(RegionalSettingsPagesTest, CurrenciesPageChecksBeforeSendingAndFillsMissingSymbols) {
  openStore(kAtlas, [](fake_platform::Json& record) {
    record["configs"]["currencies"] = fake_platform::Json::array();
    record["configs"].erase("selectedCurrency");
  });
  fake_platform::Json currencies = server().collection(QStringLiteral("currencies"));
  // Appended after the currencies the server already has, with no symbol and with zero decimals,
  // to see what the page puts in place of a missing symbol.
  currencies.push_back({{"code", "XOF"}, {"name", "CFA franc"}, {"symbol", nullptr}, {"decimals", 0}, {"rate", 0.55},
                        {"metadata", fake_platform::Json::object()}, {"createdAt", "2024-01-01T00:00:00.000Z"}});
  // The collection has to be replaced before the page is opened, or the list that the page loads
  // would lack XOF.
  server().setCollection(QStringLiteral("currencies"), currencies);
  auto* view = open<CurrenciesSettingsView>();
  ASSERT_TRUE(test_support::waitUntil(
      [&] { return view->referenceList().status() == RegionalReferenceList::Status::loaded; }));
  EXPECT_FALSE(view->findChild<QPushButton*>(QStringLiteral("regionalSaveButton"))) << "nothing to save from empty";
  // Called directly because an empty selection has no save button to press. The refusal happens
  // before a request is made: the count of one PUT further down would otherwise be two.
  view->saveCodes();
  ASSERT_TRUE(test_support::waitUntil(
      [] { return regionalPagesSnackSays(QStringLiteral("Please select at least one currency")); }));
  // XOF goes in first and so becomes the default, although DZD comes before it in the loaded list
  // and in the saved body.
  view->addCode(QStringLiteral("XOF"));
  view->addCode(QStringLiteral("DZD"));
  ASSERT_TRUE(row(QStringLiteral("XOF")));
  // The subtitle is the code, a bullet and the symbol. With a null symbol nothing follows the
  // bullet; the code is not repeated there as it is in the saved body.
  EXPECT_EQ(regionalPagesPlain(row(QStringLiteral("XOF"))->findChild<QLabel*>(QStringLiteral("regionalPageSubtitle"))->text()),
            QStringLiteral("XOF • "));
  keep(QStringLiteral("currencies_page_two"));
  common_views_test::pressOnScreen(view->findChild<QPushButton*>(QStringLiteral("regionalSaveButton")));
  ASSERT_TRUE(test_support::waitUntil([&] { return puts().size() == 1 && !view->isSaving(); }));
  const fake_platform::Json saved = puts()[0].json["configs"];
  ASSERT_EQ(saved["currencies"].size(), 2u);
  EXPECT_EQ(saved["currencies"][0]["code"], "DZD") << "the loaded list's order";
  // The saved entry is built from the loaded currency: the missing symbol becomes the code,
  // "decimals" 0 goes out as "precision" 0 and the rate is carried over. The name is not part of
  // it.
  EXPECT_EQ(saved["currencies"][1], (fake_platform::Json{{"code", "XOF"}, {"symbol", "XOF"}, {"precision", 0}, {"rate", 0.55}}));
  EXPECT_EQ(saved["selectedCurrency"], "XOF");
}

}  // namespace
}  // namespace ravureda
