// The wilaya rates table: the rules that turn stored rates into texts and
// back, its CSV form in both directions, and the table itself offscreen:
// fields only on rows in view, server messages under their own field, the
// fill-all dialog and a CSV file that cannot be read.

#include "quelva_ravureda/src/store_settings/shipping_rates_view.h"

#include "quelva/core/number.h"
#include "quelva/core/quelva_validation_exception.h"
#include "quelva_ravureda/src/core/helpers/csv_file.h"
#include "quelva_ravureda/src/store_settings/shipping_rates_view_model.h"
#include "quelva_ravureda/src/widgets/snack_bar_queue.h"
#include "quelva_ravureda/src/widgets/snack_bar_view.h"
#include "quelva_ravureda/i18n/strings.h"
#include "quelva_ravureda/i18n/strings_app_dashboard.h"
#include "tests/quelva_ravureda/widgets/test_common_views.h"
#include "tests/support/async_helpers.h"
#include "tests/support/global_state_guard.h"
#include "tests/support/screenshots.h"
#include "timing/test_clock.h"

#include <gtest/gtest.h>

#include <QApplication>
#include <QDialog>
#include <QFile>
#include <QLabel>
#include <QLineEdit>
#include <QListView>
#include <QPushButton>
#include <QScrollBar>
#include <QTemporaryDir>
#include <QTest>
#include <QVBoxLayout>

namespace ravureda {
namespace {

using quelva::Number;
using test_support::runTask;
using test_support::waitUntil;

// The first three tests call the plain rules: text to number, stored rates to row texts and back,
// and CSV in both directions. The fixture then shows the real table over a ShippingRatesModel and
// replaces both file dialogs with answers the test sets. Model and table follow each other, so a
// test acts on one side and checks the other. The last test draws the table in two languages and
// two widths for screenshots. A rate is a pair with the desk price first and the home price
// second, and a null stands for a price that is not offered.
quelva::ShippingRate shippingRatesTestPair(std::optional<Number> desk, std::optional<Number> home) {
  return QList<std::optional<Number>>{desk, home};
}

TEST(ShippingRatesRulesTest, ParsesOnlyWholeNumbers) {
  // Spaces around the number, a sign and leading zeros are accepted. A fraction, a space between
  // digits, an empty text and a number too large for 64 bits (twenty nines, where the limit has
  // nineteen digits) give no value.
  const struct {
    const char* text;
    std::optional<qint64> value;
  } cases[] = {{"450", 450},   {" 450 ", 450},      {"-3", -3}, {"+7", 7}, {"0450", 450},
               {"450.5", {}}, {"abc", {}},          {"", {}},   {"4 5", {}},
               {"99999999999999999999", {}}};
  for (const auto& c : cases) EXPECT_EQ(parseShippingRate(QString::fromUtf8(c.text)), c.value) << c.text;
}

TEST(ShippingRatesRulesTest, RowsFromAShortListOpenEmptyAndSaveAsPairsOfNulls) {
  // Forty entries for 58 wilayas: rows 40 to 57 have no source and must still exist, empty. Rows 1
  // to 3 cover a zero with a missing price, a fraction, and a rate that is missing as a whole.
  QList<quelva::ShippingRate> source(40, shippingRatesTestPair(400, 600));
  source[1] = shippingRatesTestPair(0, std::nullopt);
  source[2] = shippingRatesTestPair(450.5, 700);
  source[3] = std::nullopt;
  const QList<ShippingRateTexts> rows = shippingRateTextsFrom(source);
  ASSERT_EQ(rows.size(), 58);
  EXPECT_EQ(rows[0], (ShippingRateTexts{QStringLiteral("400"), QStringLiteral("600")}));
  EXPECT_EQ(rows[1], (ShippingRateTexts{QStringLiteral("0"), QString()}));
  EXPECT_EQ(rows[2], (ShippingRateTexts{QStringLiteral("450.5"), QStringLiteral("700")}));
  EXPECT_EQ(rows[3], ShippingRateTexts{});
  for (int i = 40; i < 58; ++i) EXPECT_EQ(rows[i], ShippingRateTexts{}) << i;

  // Saving starts from the texts, not from the source. "450.5" is therefore shown unchanged above
  // but saved as null, and an empty row becomes a pair of nulls, so the saved list has its full 58
  // entries.
  const QList<quelva::ShippingRate> saved = shippingRatesForSaving(rows);
  ASSERT_EQ(saved.size(), 58);
  EXPECT_EQ(saved[1], shippingRatesTestPair(0, std::nullopt));
  // A fraction is no whole price: it is saved as not offered.
  EXPECT_EQ(saved[2], shippingRatesTestPair(std::nullopt, 700));
  for (int i = 40; i < 58; ++i) EXPECT_EQ(saved[i], shippingRatesTestPair(std::nullopt, std::nullopt)) << i;
}

TEST(ShippingRatesRulesTest, ExportsTheTextsAsTypedAndImportsThemBackByLinePosition) {
  QList<ShippingRateTexts> rows(58);
  rows[0] = {QStringLiteral("400"), QStringLiteral("600")};
  rows[1] = {QStringLiteral("abc"), QString()};
  const QString csv = csvText(shippingRatesCsvRows(rows));
  EXPECT_TRUE(csv.startsWith(QStringLiteral("wilaya,toDesk,toHome\r\nAdrar,400,600\r\nChlef,abc,\r\n")));
  EXPECT_FALSE(csv.endsWith(QStringLiteral("\r\n")));
  // One header and 58 rows make 59 lines, joined by 58 line breaks, with none after the last line.
  EXPECT_EQ(csv.count(QStringLiteral("\r\n")), 58);

  // Filled with other values first, so a row that the import skipped would still show "1" and "2".
  QList<ShippingRateTexts> back(58, ShippingRateTexts{QStringLiteral("1"), QStringLiteral("2")});
  applyShippingRatesCsv(csv.toUtf8(), back);
  EXPECT_EQ(back[0], rows[0]);
  // Only whole numbers survive the round trip.
  EXPECT_EQ(back[1], ShippingRateTexts{});
  // This row was empty when exported, so its line holds a name and two empty cells. Importing such
  // a line clears the row.
  EXPECT_EQ(back[57], ShippingRateTexts{});

  // Any header, CR LF, other names, leading zeros; a short line and a number
  // beyond 64 bits touch their own row only; lines past the 58th are not read.
  QByteArray file = "anything at all\r\nX, 0450 ,+90\r\n\r\nZ,99999999999999999999,5\r\n";
  for (int i = 4; i <= 58; ++i) file += "W,10,20\r\n";
  file += "Beyond,1,1\r\n";
  QList<ShippingRateTexts> imported(58, ShippingRateTexts{QStringLiteral("7"), QStringLiteral("8")});
  applyShippingRatesCsv(file, imported);
  // Imported numbers are written anew rather than copied: " 0450 " becomes "450" and "+90" becomes
  // "90".
  EXPECT_EQ(imported[0], (ShippingRateTexts{QStringLiteral("450"), QStringLiteral("90")}));
  // The blank line still counts. It empties row 1 and keeps the Z line on row 2; skipping it would
  // shift the prices of the wilayas after it.
  EXPECT_EQ(imported[1], ShippingRateTexts{});
  // The oversized desk price blanks its own cell, and the home price beside it is kept.
  EXPECT_EQ(imported[2], (ShippingRateTexts{QString(), QStringLiteral("5")}));
  EXPECT_EQ(imported[57], (ShippingRateTexts{QStringLiteral("10"), QStringLiteral("20")}));

  QList<ShippingRateTexts> partial(58, ShippingRateTexts{QStringLiteral("7"), QStringLiteral("8")});
  // Lines ending in a bare LF are read too. Ten of them fill rows 0 to 9, and row 10 onward keeps
  // what it had, so a short file does not clear the rest.
  QByteArray ten = "h\n";
  for (int i = 1; i <= 10; ++i) ten += "W,1,2\n";
  applyShippingRatesCsv(ten, partial);
  EXPECT_EQ(partial[9], (ShippingRateTexts{QStringLiteral("1"), QStringLiteral("2")}));
  EXPECT_EQ(partial[10], (ShippingRateTexts{QStringLiteral("7"), QStringLiteral("8")}));
}

// Saves where the test says, without a window.
class ShippingRatesTestSaveDialog final : public FileSaveDialog {
 public:
  std::optional<QString> path;
  // Both arguments are ignored and the answer is ready without waiting, so runTask() can finish an
  // export with no dialog on screen.
  QCoro::Task<std::optional<QString>> chooseSavePath(QString, QStringList) override {
    std::optional<QString> chosen = path;
    co_return chosen;
  }
};

class ShippingRatesViewTest : public ::testing::Test {
 protected:
  void SetUp() override {
    QList<quelva::ShippingRate> source(58, shippingRatesTestPair(400, 600));
    // The prefix is what server messages put before row and column. It ends with the dot, so
    // "defaultShippingRates.1.1" leaves "1.1" for row 1, home.
    model = std::make_unique<ShippingRatesModel>(source, QStringLiteral("defaultShippingRates."));
    ShippingRatesViewTexts texts{
        [] { return QStringLiteral("desk"); },       [] { return QStringLiteral("home"); },
        [] { return QStringLiteral("export tip"); }, [] { return QStringLiteral("import tip"); },
        [] { return QStringLiteral("imported"); },   [](const QString& path) { return QStringLiteral("saved ") + path; },
        [] { return QStringLiteral("fill"); },       [] { return QStringLiteral("fill title"); },
        [] { return QStringLiteral("fill text"); }};
    window.resize(1400, 900);
    view = new ShippingRatesView(*model, texts, &window);
    view->resize(1400, 900);
    // Both answers are read at the moment of the call, so a test may set or change the paths after
    // SetUp.
    view->setFileDialogs(&saveDialog, [this]() -> QCoro::Task<std::optional<QString>> {
      std::optional<QString> chosen = importPath;
      co_return chosen;
    });
    window.show();
    // The queue is shared by the whole process. Tying the connection to the window ends it with
    // the test, before a later message could reach a destroyed list.
    QObject::connect(&SnackBarQueue::instance(), &SnackBarQueue::snackBarShown, &window, [this](SnackBarView* bar) {
      const auto labels = bar->findChildren<QLabel*>(QStringLiteral("snackBarText"));
      // A bar without the label adds an empty text, so the number of texts still equals the number
      // of bars shown.
      snackTexts << (labels.isEmpty() ? QString() : labels.first()->text());
    });
    // Fields appear once the shown window has been laid out; the tests rely on row 0 having them
    // from the start.
    ASSERT_TRUE(waitUntil([&] { return view->rateField(0, 0) != nullptr; }));
  }

  // The snack bars shown here go with the test, not into the next one.
  void TearDown() override { SnackBarQueue::instance().clear(); }

  // Snack bars wait their turn on this clock.
  timing::TestClock clock;
  // Declared before the window on purpose. Members are destroyed in reverse order, so the window
  // deletes the view, its child, while the model it refers to still exists.
  std::unique_ptr<ShippingRatesModel> model;
  QWidget window;
  ShippingRatesView* view = nullptr;
  ShippingRatesTestSaveDialog saveDialog;
  std::optional<QString> importPath;
  QStringList snackTexts;
};

TEST_F(ShippingRatesViewTest, OnlyRowsInViewHoldFieldsAndTypedTextsSurviveScrolling) {
  EXPECT_EQ(view->rateField(57, 0), nullptr);
  const int fieldsShown = int(view->findChildren<QLineEdit*>(QStringLiteral("desk")).size());
  EXPECT_LT(fieldsShown, 58);
  EXPECT_GT(fieldsShown, 0);

  QLineEdit* home = view->rateField(0, 1);
  home->clear();
  // Typed key by key, as a merchant would, so the text has to reach the model through the field's
  // own editing.
  QTest::keyClicks(home, QStringLiteral("75"));
  EXPECT_EQ(model->row(0).home, QStringLiteral("75"));

  view->rowsView()->verticalScrollBar()->setValue(view->rowsView()->verticalScrollBar()->maximum());
  ASSERT_TRUE(waitUntil([&] { return view->rateField(57, 0) != nullptr; }));
  // The field of row 0 is gone by now, so the "75" found after scrolling back can come from
  // nowhere but the model.
  EXPECT_EQ(view->rateField(0, 1), nullptr);
  EXPECT_EQ(view->rateField(57, 0)->text(), QStringLiteral("400"));
  view->rowsView()->verticalScrollBar()->setValue(0);
  ASSERT_TRUE(waitUntil([&] { return view->rateField(0, 1) != nullptr; }));
  EXPECT_EQ(view->rateField(0, 1)->text(), QStringLiteral("75"));
}

TEST_F(ShippingRatesViewTest, AServerMessageShowsUnderItsOwnFieldOnly) {
  const quelva::QuelvaValidationException refused = quelva::QuelvaValidationException::fromJson(quelva::Json::parse(QByteArray(
      R"({"errors":[{"message":"Too expensive","rule":"max","field":"defaultShippingRates.1.1"}]})")));
  model->setError(std::make_exception_ptr(refused));
  QStringList shown;
  for (QLabel* label : view->findChildren<QLabel*>())
    if (label->isVisible() && label->text() == QStringLiteral("Too expensive")) shown << label->parentWidget()->objectName();
  EXPECT_EQ(shown.size(), 1);
  EXPECT_EQ(model->errorText(1, 1), QStringLiteral("Too expensive"));
  EXPECT_EQ(model->errorText(1, 0), std::nullopt);
  // Row 3 shares the column of the refused price, which shows that the row is matched too.
  EXPECT_EQ(model->errorText(3, 1), std::nullopt);
}

TEST_F(ShippingRatesViewTest, FillAllWritesBothColumnsAsTypedAndCancelChangesNothing) {
  view->openFillAllDialog();
  auto* dialog = window.findChild<QDialog*>(QStringLiteral("shippingRatesFillAll"));
  ASSERT_NE(dialog, nullptr);
  dialog->reject();
  EXPECT_EQ(model->row(5).home, QStringLiteral("600"));

  // The rejected dialog may still be a child of the window, waiting to be deleted. Without its
  // name it cannot be found in place of the second one.
  dialog->setObjectName(QString());
  view->openFillAllDialog();
  dialog = window.findChild<QDialog*>(QStringLiteral("shippingRatesFillAll"));
  ASSERT_NE(dialog, nullptr);
  // The trailing space must survive, as texts are trimmed when they are read as numbers and not
  // here. The home field stays empty, and saving writes that too: it replaces "600" in the 58
  // rows.
  dialog->findChild<QLineEdit*>(QStringLiteral("desk"))->setText(QStringLiteral("400 "));
  common_views_test::pressOnScreen(dialog->findChild<QPushButton*>(QStringLiteral("save")));
  for (int i = 0; i < 58; ++i) EXPECT_EQ(model->row(i), (ShippingRateTexts{QStringLiteral("400 "), QString()})) << i;
  EXPECT_EQ(view->rateField(0, 1)->text(), QString());
}

TEST_F(ShippingRatesViewTest, ExportAndImportGoThroughFilesAndAnUnreadableFileShowsAnError) {
  QTemporaryDir dir;
  saveDialog.path = dir.filePath(QStringLiteral("shipping_rates.csv"));
  runTask(view->exportCsv());
  QFile saved(*saveDialog.path);
  ASSERT_TRUE(saved.open(QIODevice::ReadOnly)) << snackTexts.join(QLatin1Char('|')).toStdString();
  EXPECT_TRUE(saved.readAll().startsWith("wilaya,toDesk,toHome\r\nAdrar,400,600\r\n"));
  ASSERT_TRUE(waitUntil([&] { return !snackTexts.isEmpty(); }));
  EXPECT_EQ(snackTexts.last(), QStringLiteral("saved ") + *saveDialog.path);

  // Empties the table, so the prices checked after the import can come from the file alone.
  model->fillAll(QString(), QString());
  importPath = saveDialog.path;
  runTask(view->importCsv());
  EXPECT_EQ(model->row(57), (ShippingRateTexts{QStringLiteral("400"), QStringLiteral("600")}));

  model->fillAll(QStringLiteral("1"), QStringLiteral("2"));
  importPath = dir.filePath(QStringLiteral("missing.csv"));
  const qsizetype before = snackTexts.size();
  runTask(view->importCsv());
  EXPECT_EQ(model->row(0), (ShippingRateTexts{QStringLiteral("1"), QStringLiteral("2")}));
  // A new bar may have to wait for an earlier one to leave. The clock moves a second at a time, up
  // to 30, and stops as soon as another text has been shown.
  for (int second = 0; second < 30 && snackTexts.size() == before; ++second) clock.advance(std::chrono::seconds(1));
  ASSERT_GT(snackTexts.size(), before);
}

TEST(ShippingRatesViewScreens, Screenshots) {
  // Declared first so that it is destroyed last, after the windows and the clock of this test.
  const test_support::KeptGlobalStates kept;
  timing::TestClock clock;
  QList<quelva::ShippingRate> source(40, shippingRatesTestPair(400, 600));
  source[1] = shippingRatesTestPair(0, std::nullopt);
  for (const AppLocale locale : {AppLocale::en, AppLocale::ar}) {
    runTask(LocaleSettings::instance().setLocale(locale));
    // Two languages at two widths give four pictures, with names such as shipping_rates_en_480.
    for (const int width : {480, 1400}) {
      // Made before the window in each round, so the window and the view inside it are gone before
      // the model is.
      ShippingRatesModel model(source, QStringLiteral("defaultShippingRates."));
      model.setError(std::make_exception_ptr(quelva::QuelvaValidationException::fromJson(quelva::Json::parse(QByteArray(
          R"({"errors":[{"message":"Too expensive","rule":"max","field":"defaultShippingRates.2.1"}]})")))));
      // Looks the translations up at every call, so a text belongs to the language set at that
      // moment.
      const auto shipping = []() -> const auto& { return LocaleSettings::instance().currentTranslations().app().dashboard().sections().shipping(); };
      ShippingRatesViewTexts texts{
          [&] { return shipping().toDeskShort(); },       [&] { return shipping().toHomeShort(); },
          [&] { return shipping().exportDataCsvFile(); }, [&] { return shipping().importDataCsvFile(); },
          [&] { return shipping().dataImportedSuccessfully(); },
          [&](const QString& path) { return shipping().fileSaved(path); },
          [&] { return shipping().editAllPrices(); },     [&] { return shipping().editPricesAllStates(); },
          [&] { return shipping().editPricesAllStatesHint(); }};
      QWidget window;
      window.setLayoutDirection(locale == AppLocale::ar ? Qt::RightToLeft : Qt::LeftToRight);
      auto* layout = new QVBoxLayout(&window);
      auto* view = new ShippingRatesView(model, texts);
      // The view was made without a parent. Adding it to the layout hands it to the window, which
      // deletes it at the end of the round.
      layout->addWidget(view);
      window.resize(width, 900);
      window.show();
      ASSERT_TRUE(waitUntil([&] { return view->rateField(0, 0) != nullptr; }));
      test_support::drainEvents();
      const QString suffix = QStringLiteral("%1_%2").arg(locale == AppLocale::ar ? "ar" : "en").arg(width);
      test_support::keepScreenshot(window.grab().toImage(), QStringLiteral("shipping_rates_") + suffix);
    }
  }
  runTask(LocaleSettings::instance().setLocale(AppLocale::ar));
}

}  // namespace
}  // namespace ravureda
