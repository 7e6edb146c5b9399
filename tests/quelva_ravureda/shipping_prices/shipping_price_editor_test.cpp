// The shipping price editor against the test double: the body of a new
// table, the texts of its rates, the read and save of an existing one, and a
// failed read that must not let an empty form replace the table.

#include "quelva_ravureda/src/shipping_prices/create/shipping_price_create_view.h"

#include "quelva/core/number.h"
#include "quelva/core/quelva.h"
#include "quelva_ravureda/src/shipping_prices/create/shipping_price_editor_bloc.h"
#include "quelva_ravureda/i18n/strings.h"
#include "quelva_ravureda/i18n/strings_state.h"
#include "quelva_ravureda/src/widgets/snack_bar_queue.h"
#include "quelva_ravureda/src/widgets/snack_bar_view.h"
#include "tests/quelva_ravureda/widgets/test_common_views.h"
#include "tests/support/async_helpers.h"
#include "tests/quelva_ravureda/store_settings/shipping_screens_fixture.h"
#include "tests/support/fresh_quelva_fixture.h"

#include <gtest/gtest.h>

#include <QCheckBox>
#include <QComboBox>
#include <QImage>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRegularExpression>

#include <memory>

namespace ravureda {
namespace {

using fake_platform::Json;
using test_support::runTask;
using test_support::waitUntil;


const QString kEditorTestStore = QStringLiteral("sto_atlas01");

TEST(ShippingPriceRatesTest, TrimsAndKeepsWholeAndDecimalNumbersApart) {
  EXPECT_EQ(shippingPriceRateFromText(QStringLiteral("400 ")), quelva::Number(qint64(400)));
  // The number's kind is checked besides its value, because a typed 400 must reach the server as a
  // whole number and not as a decimal.
  EXPECT_TRUE(shippingPriceRateFromText(QStringLiteral("400 "))->isInteger());
  EXPECT_EQ(shippingPriceRateFromText(QStringLiteral("12.5")), quelva::Number(12.5));
  EXPECT_EQ(shippingPriceRateFromText(QStringLiteral("abc")), std::nullopt);
  EXPECT_EQ(shippingPriceRateFromText(QString()), std::nullopt);
}

// Gives each test a signed-in quelva instance and at most one editor at a time once open()
// returns.
class ShippingPriceEditorTest : public test_support::FreshQuelvaTest {
 protected:
  void SetUp() override {
    FreshQuelvaTest::SetUp();
    runTask(quelva::qv().init(apiBaseUrl(), nullptr, nullptr, signedInStorage()));
  }
  // The snack queue is shared by the whole process, so it is emptied to keep a message from
  // reaching the next test. The view must go before the base tears down what its bloc works with.
  void TearDown() override {
    SnackBarQueue::instance().clear();
    view.reset();
    FreshQuelvaTest::TearDown();
  }
  // No id opens an empty form for a new table, an id reads the stored one. The wait ends after a
  // failed read too. Called again, it builds the new view before the previous one is destroyed.
  void open(std::optional<QString> id) {
    view = std::make_unique<ShippingPriceCreateView>(kEditorTestStore, std::move(id), [this] { ++left; });
    view->resize(1000, 800);
    view->show();
    ASSERT_TRUE(waitUntil([&] { return !view->bloc().isBusy(); }));
  }
  // Returns the keys in the order the Json holds them, so comparing the result checks the order of
  // the members as well as their names.
  [[nodiscard]] static std::vector<std::string> keysOf(const Json& body) {
    std::vector<std::string> keys;
    for (auto it = body.begin(); it != body.end(); ++it) keys.push_back(it.key());
    return keys;
  }
  [[nodiscard]] Json lastBody(const QByteArray& method, const QString& path) {
    const auto request = server().lastRequest(method, path);
    return request ? Json::parse(request->body.toStdString()) : Json();
  }

  std::unique_ptr<ShippingPriceCreateView> view;
  // How often the editor has asked to be left; the callback given to the view raises it.
  int left = 0;
};

TEST_F(ShippingPriceEditorTest, ANewTableIsSentWholeWithItsTypedRatesAndACountryWithoutStates) {
  open(std::nullopt);
  // The space at the end must survive: the name is sent as typed, "Express ", unlike the rates,
  // which are trimmed.
  view->nameField()->setText(QStringLiteral("Express "));
  view->addCountry(QStringLiteral("DZ"));
  // The same country, and below the same state, is added twice on purpose: the table must still
  // hold one entry for each.
  view->addCountry(QStringLiteral("DZ"));
  view->addStates(QStringLiteral("DZ"), {QStringLiteral("16"), QStringLiteral("16")});
  // A country without states must still be sent, as an empty object under "TN".
  view->addCountry(QStringLiteral("TN"));
  // The three rates cover the three outcomes: "400 " becomes the whole number 400, "abc" becomes
  // null and "12.5" stays a decimal. None of them stops the save.
  view->rateField(QStringLiteral("DZ"), QStringLiteral("16"), QStringLiteral("home"))->setText(QStringLiteral("400 "));
  view->rateField(QStringLiteral("DZ"), QStringLiteral("16"), QStringLiteral("desk"))->setText(QStringLiteral("abc"));
  view->rateField(QStringLiteral("DZ"), QStringLiteral("16"), QStringLiteral("pickup"))->setText(QStringLiteral("12.5"));
  common_views_test::pressOnScreen(view->submitButton());
  ASSERT_TRUE(waitUntil([&] { return left == 1; }));

  const Json body = lastBody("POST", QStringLiteral("/v1/shipping_prices"));
  EXPECT_EQ(keysOf(body), (std::vector<std::string>{"id", "metadata", "name", "logoUrl", "storeId", "prices", "status"}));
  const Json expected = Json::parse(R"({"id":null,"metadata":{},"name":"Express ","logoUrl":null,"storeId":"sto_atlas01",
      "prices":{"DZ":{"16":{"home":400,"desk":null,"pickup":12.5}},"TN":{}},"status":"published"})");
  EXPECT_EQ(body, expected) << body.dump();
  EXPECT_EQ(keysOf(body["prices"]["DZ"]["16"]), (std::vector<std::string>{"home", "desk", "pickup"}));
  // Json compares 400 and 400.0 as equal, so the comparison with `expected` cannot tell them apart
  // and the number's type is checked on its own.
  EXPECT_TRUE(body["prices"]["DZ"]["16"]["home"].is_number_integer());
}

TEST_F(ShippingPriceEditorTest, AnEditSendsTheChangedTableAndKeepsItsStatus) {
  // Another client keeps its own members on two states' rates.
  Json stored = server().record(QStringLiteral("shipping_prices"), QStringLiteral("shp_atlas"));
  // State 01 is edited below and 03 is left alone, so both paths are checked for keeping a member
  // the editor does not show.
  stored["prices"]["DZ"]["01"]["webEta"] = 2;
  stored["prices"]["DZ"]["03"]["webEta"] = 3;
  // The record must be in place before the editor opens, since that is when the table is read.
  server().putRecord(QStringLiteral("shipping_prices"), stored);
  open(QStringLiteral("shp_atlas"));
  EXPECT_EQ(view->nameField()->text(), QStringLiteral("Tarifs Atlas Mode"));
  QLineEdit* home = view->rateField(QStringLiteral("DZ"), QStringLiteral("01"), QStringLiteral("home"));
  ASSERT_NE(home, nullptr);
  EXPECT_EQ(home->text(), QStringLiteral("1400"));
  home->setText(QStringLiteral("1500"));
  view->removeState(QStringLiteral("DZ"), QStringLiteral("02"));
  common_views_test::pressOnScreen(view->submitButton());
  ASSERT_TRUE(waitUntil([&] { return left == 1; }));
  const Json body = lastBody("PUT", QStringLiteral("/v1/shipping_prices/shp_atlas"));
  // An edit sends these three members only; the id travels in the path, and the store is not
  // repeated.
  EXPECT_EQ(keysOf(body), (std::vector<std::string>{"name", "prices", "status"}));
  EXPECT_EQ(body["prices"]["DZ"]["01"]["home"], Json(1500));
  // A removed state is left out of the body altogether, not sent as null or as an empty object.
  EXPECT_FALSE(body["prices"]["DZ"].contains("02"));
  // Edited or not, each state's rates keep what they held besides.
  EXPECT_EQ(body["prices"]["DZ"]["01"].value("webEta", 0), 2);
  EXPECT_EQ(body["prices"]["DZ"]["03"], Json::parse(R"({"home":900,"desk":600,"pickup":500,"webEta":3})"));
  EXPECT_TRUE(server().requests("POST", QStringLiteral("/v1/shipping_prices")).isEmpty());
}

// Opened by its address the editor reads the table, then the countries; at
// each arrival its zones are on the screen at once, not on a later turn of
// the loop (a picture taken then showed an empty table).
TEST_F(ShippingPriceEditorTest, TheZonesShowTheMomentTheirDataHasCome) {
  // Built by hand because open() returns only once the bloc is idle, when both arrivals are over
  // and there is nothing left to observe.
  view = std::make_unique<ShippingPriceCreateView>(kEditorTestStore, QStringLiteral("shp_atlas"), [this] { ++left; });
  view->resize(1000, 800);
  view->show();
  QStringList shownAtArrival;
  // Qt calls slots in the order they were connected, so this one runs after those the view
  // connected while it was being built. It sees the screen as it stands within the same signal.
  QObject::connect(&view->bloc(), &BlocBase::stateChanged, view.get(), [&] {
    const ShippingPriceEditorState& state = view->bloc().state();
    // States before the table has come carry no record and are not counted.
    if (!state.record) return;
    auto* zone = view->findChild<QWidget*>(QStringLiteral("country_DZ"));
    shownAtArrival.append(QStringLiteral("%1:%2").arg(state.countries ? u"countries" : u"table",
                                                       zone && zone->isVisible() ? u"shown" : u"not shown"));
  });
  ASSERT_TRUE(waitUntil([&] { return view->bloc().state().countries.has_value(); }));
  // The exact text also fixes the order and the number of arrivals: one state with the table
  // alone, then one with the countries added.
  EXPECT_EQ(shownAtArrival.join(u',').toStdString(), "table:shown,countries:shown");
  QLineEdit* home = view->rateField(QStringLiteral("DZ"), QStringLiteral("01"), QStringLiteral("home"));
  ASSERT_NE(home, nullptr);
  EXPECT_TRUE(home->isVisible());
}

// The text of a label without its direction marks.
QString shippingEditorBareText(const QLabel* label) {
  // Names may be wrapped in invisible direction characters, which would make a plain comparison
  // with "Adrar" fail. The pattern covers the isolates and the left-to-right and right-to-left
  // marks.
  QString text = label->text();
  text.remove(QRegularExpression(QStringLiteral("[\\x{2066}-\\x{2069}\\x{200E}\\x{200F}]")));
  return text;
}

// The left and right ends of what `label` draws.
std::pair<int, int> shippingEditorInkSpan(QLabel* label) {
  // The corner pixel is taken as the background, and a pixel that differs from it counts as ink.
  // With nothing drawn the result is {width, -1}.
  const QImage image = label->grab().toImage();
  int first = image.width();
  int last = -1;
  for (int x = 0; x < image.width(); ++x)
    for (int y = 0; y < image.height(); ++y)
      if (image.pixel(x, y) != image.pixel(0, 0)) {
        first = std::min(first, x);
        last = std::max(last, x);
      }
  return {first, last};
}

// The zones name their wilayas in the interface's language (they showed the
// codes "01", "02"), each rate keeps a label once a figure is typed, and an
// Arabic screen puts the Latin table name and the wilayas' names at its
// reading side.
TEST_F(ShippingPriceEditorTest, ZonesNameTheirWilayasAndLabelTheirRates) {
  struct Case {
    AppLocale locale;
    const char* wilaya;
    const char* labels[3];
  };
  for (const Case& c : {Case{AppLocale::ar, "أدرار", {"للبيت", "للمكتب", "للاستلام"}},
                        Case{AppLocale::en, "Adrar", {"Home", "Office", "Pickup"}}}) {
    // Both calls are needed before the view is built: the first changes the texts, the second the
    // application's layout direction.
    runTask(LocaleSettings::instance().setLocale(c.locale));
    applyLocaleToApplication(c.locale);
    open(QStringLiteral("shp_atlas"));
    // An idle bloc does not mean that the names are there yet, so the wait is for the label to
    // show the name in place of the code.
    ASSERT_TRUE(waitUntil([&] {
      auto* name = view->findChild<QLabel*>(QStringLiteral("stateName_01"));
      return name && shippingEditorBareText(name) == QString::fromUtf8(c.wilaya);
    })) << c.wilaya;
    const char* kinds[] = {"home", "desk", "pickup"};
    for (int kind = 0; kind < 3; ++kind) {
      QLineEdit* rate = view->rateField(QStringLiteral("DZ"), QStringLiteral("01"), QString::fromLatin1(kinds[kind]));
      ASSERT_NE(rate, nullptr);
      const QLabel* label = nullptr;
      // The rate labels share one object name, so the buddy is what ties a label to its field.
      for (QLabel* candidate : view->findChildren<QLabel*>(QStringLiteral("rateLabel")))
        if (candidate->buddy() == rate) label = candidate;
      ASSERT_NE(label, nullptr) << kinds[kind];
      EXPECT_TRUE(label->isVisible()) << kinds[kind];
      EXPECT_EQ(label->text(), QString::fromUtf8(c.labels[kind]));
    }
    // The title (a Latin name) and the wilaya's name (in the interface's
    // script) both sit at the reading side.
    for (const char* name : {"title", "stateName_01"}) {
      auto* label = view->findChild<QLabel*>(QString::fromLatin1(name));
      ASSERT_NE(label, nullptr) << name;
      const auto [first, last] = shippingEditorInkSpan(label);
      // For a label 300 pixels wide, Arabic ink must begin to the right of 150 and English ink
      // must end to the left of it. Checking the ink instead of the alignment flag catches a Latin
      // name that is drawn on the wrong side.
      if (c.locale == AppLocale::ar) {
        EXPECT_GT(first, label->width() / 2) << name << " starts at " << first << " of " << label->width();
      } else {
        EXPECT_LT(last, label->width() / 2) << name;
      }
    }
    // Removed before the next language is set, so each pass starts with a newly built view and not
    // one that was switched over.
    view.reset();
  }
  runTask(LocaleSettings::instance().setLocale(AppLocale::ar));
  applyLocaleToApplication(AppLocale::ar);
}

TEST_F(ShippingPriceEditorTest, AFailedReadKeepsSaveOffSoAnEmptyFormCannotReplaceTheTable) {
  // Set before the editor opens, so its read of the table is what fails.
  server().overrideRoute("GET", QStringLiteral("/v1/shipping_prices/shp_atlas"),
                         fake_platform::Override::reply(500, Json{{"message", "down"}}));
  open(QStringLiteral("shp_atlas"));
  EXPECT_TRUE(view->bloc().state().error);
  EXPECT_FALSE(view->submitButton()->isEnabled());
  // Called directly because a disabled button takes no press: the view itself must also refuse to
  // save after a failed read.
  view->submit();
  test_support::drainEvents();
  ASSERT_TRUE(waitUntil([&] { return !view->bloc().isBusy(); }));
  EXPECT_TRUE(server().requests("PUT", QStringLiteral("/v1/shipping_prices/shp_atlas")).isEmpty());
  EXPECT_EQ(left, 0);
}

TEST_F(ShippingPriceEditorTest, AFailedSaveKeepsTheFormAndSaysSoInTheInterfaceLanguage) {
  // Each case holds the language, the start of the error message and the home field's placeholder.
  for (const auto& [locale, prefix, home] : {std::tuple{AppLocale::ar, "حدث خطأ: ", "للبيت"},
                                             std::tuple{AppLocale::en, "An error occurred: ", "Home"},
                                             std::tuple{AppLocale::fr, "Une erreur est survenue : ", "À domicile"}}) {
    runTask(LocaleSettings::instance().setLocale(locale));
    // Without this the message of the previous pass could be taken for the one this pass waits
    // for.
    SnackBarQueue::instance().clear();
    // The failing reply serves one request, so it is set again in each pass.
    server().overrideRoute("POST", QStringLiteral("/v1/shipping_prices"),
                           fake_platform::Override::reply(400, Json{{"message", "Name taken"}}, 1));
    open(std::nullopt);
    view->nameField()->setText(QStringLiteral("Express"));
    view->addCountry(QStringLiteral("DZ"));
    view->addStates(QStringLiteral("DZ"), {QStringLiteral("16")});
    QLineEdit* rate = view->rateField(QStringLiteral("DZ"), QStringLiteral("16"), QStringLiteral("home"));
    EXPECT_EQ(rate->placeholderText(), QString::fromUtf8(home));
    rate->setText(QStringLiteral("450"));
    common_views_test::pressOnScreen(view->submitButton());
    ASSERT_TRUE(waitUntil([&] { return !common_views_test::shownSnackText().isEmpty(); }));
    // Only the prefix follows the interface's language; the server's own message is appended as it
    // came.
    EXPECT_EQ(common_views_test::shownSnackText(), QString::fromUtf8(prefix) + QStringLiteral("Name taken"));
    // The field is looked up again, so the check holds for what the form shows now, even if its
    // zones were rebuilt after the failure.
    EXPECT_EQ(view->rateField(QStringLiteral("DZ"), QStringLiteral("16"), QStringLiteral("home"))->text(),
              QStringLiteral("450"));
    EXPECT_EQ(left, 0);
  }
  runTask(LocaleSettings::instance().setLocale(AppLocale::ar));
}

TEST_F(ShippingPriceEditorTest, TheStatesSheetOffersTheStatesNotChosenYetAndAFailedReadSaysSo) {
  open(std::nullopt);
  // The holder read the countries; the selector offers them.
  EXPECT_GT(view->findChild<QComboBox*>(QStringLiteral("countrySelector"))->count(), 1);
  view->addCountry(QStringLiteral("DZ"));
  view->addStates(QStringLiteral("DZ"), {QStringLiteral("16")});
  common_views_test::pressOnScreen(view->findChild<QPushButton*>(QStringLiteral("addStates")));
  QWidget* sheet = nullptr;
  ASSERT_TRUE(waitUntil([&] {
    // The sheet is searched from the window, because it need not be a child of the view itself.
    sheet = view->window()->findChild<QWidget*>(QStringLiteral("shippingPriceStatesSheet"));
    return sheet != nullptr;
  }));
  QStringList offered;
  QCheckBox* first = nullptr;
  for (QCheckBox* box : sheet->findChildren<QCheckBox*>()) {
    // Each box carries its state's code as a property, so the test does not depend on the language
    // of its text.
    offered.append(box->property("code").toString());
    if (box->property("code").toString() == u"01") first = box;
  }
  // State 16 is already in the table, so the sheet must leave it out.
  EXPECT_FALSE(offered.contains(QStringLiteral("16")));
  ASSERT_NE(first, nullptr);
  common_views_test::pressOnScreen(first);
  common_views_test::pressOnScreen(sheet->findChild<QPushButton*>(QStringLiteral("confirm")));
  // The rate fields of 01 appear only after the sheet's answer has been taken over, so finding one
  // means the choice arrived.
  ASSERT_TRUE(waitUntil([&] { return view->rateField(QStringLiteral("DZ"), QStringLiteral("01"), QStringLiteral("home")); }));
  const auto asked = server().lastRequest("GET", QStringLiteral("/v1/states"));
  ASSERT_TRUE(asked);
  EXPECT_EQ(asked->queryValue(QStringLiteral("countryCode")), QStringLiteral("DZ"));

  // The first sheet has already worked, so this checks that the states are asked for again at the
  // next opening and that a failure then is reported.
  server().overrideRoute("GET", QStringLiteral("/v1/states"), fake_platform::Override::reply(400, Json{{"message", "down"}}));
  SnackBarQueue::instance().clear();
  QStringList* snacks = shipping_testing::collectSnackTexts(view.get());
  common_views_test::pressOnScreen(view->findChild<QPushButton*>(QStringLiteral("addStates")));
  ASSERT_TRUE(waitUntil([&] { return !snacks->isEmpty(); }));
  EXPECT_TRUE(snacks->last().contains(QStringLiteral("down"))) << snacks->join(u'|').toStdString();
  // The failed read must leave the states chosen before as they were.
  EXPECT_NE(view->rateField(QStringLiteral("DZ"), QStringLiteral("16"), QStringLiteral("home")), nullptr);
}

}  // namespace
}  // namespace ravureda
