/*
 * Checks what the orders table shows: which columns fit a given width, and the text placed in each
 * cell. The column tests start from the full field list, take out what the merchant hid, and let
 * the width decide how many of the rest remain before the menu column. The cell tests feed small
 * JSON orders and stores to free functions and compare the resulting strings, with emphasis on
 * fallbacks for absent or unknown values. Language is global state, so tests that switch it hold a
 * KeptGlobalStates guard or open a CommonViewsWindow with the locale they need.
 */
#include "quelva_ravureda/src/orders/table/order_cell_texts.h"
#include "quelva_ravureda/src/orders/table/orders_table_fields.h"

#include "quelva_ravureda/i18n/locale_format.h"
#include "quelva_ravureda/i18n/strings.h"
#include "quelva_ravureda/i18n/strings_orders_view.h"
#include "quelva_ravureda/i18n/strings_state.h"
#include "quelva_ravureda/src/core/preferences_store.h"
#include "tests/quelva_ravureda/orders/order_samples.h"
#include "tests/support/global_state_guard.h"

#include <gtest/gtest.h>

#include <QCheckBox>
#include <QSignalSpy>
#include <QTemporaryDir>
#include <QWidget>

namespace {

using namespace ravureda;
using ravureda::testing_orders::sampleOrder;
using ravureda::testing_orders::sampleStore;

QStringList titlesOf(const QList<OrderField>& fields) {
  QStringList titles;
  for (const OrderField& field : fields) titles.append(field.title());
  return titles;
}

TEST(OrdersTableColumns, WidthChoosesTheDataColumnsAndTheMenuComesLast) {
  const test_support::KeptGlobalStates kept;
  test_support::runTask(LocaleSettings::instance().setLocale(AppLocale::en));
  const OrdersTableContext context;
  const QList<OrderField> fields = ordersTableFields(context);
  const OrderField action = orderActionField(context);
  // The empty last title is the menu column, which has no heading but is still part of the list.
  const QStringList all{"Order", "Cart", "Total", "Shipping", "Date", ""};
  struct Row {
    double width;
    QStringList titles;
  };
  // The widths sit on both sides of the steps: 499 leaves the order column alone, 500 brings in
  // two more, 700 adds none, and 1000 shows the full set. A wider table gains nothing further.
  for (const Row& row : {Row{499, {"Order", ""}}, Row{500, {"Order", "Cart", "Total", ""}},
                         Row{700, {"Order", "Cart", "Total", ""}}, Row{1000, all}, Row{2000, all}}) {
    EXPECT_EQ(titlesOf(activeOrderFields(fields, action, row.width)), row.titles) << row.width;
  }
  // The narrowest case is used to show that the menu column keeps its own layout when nearly
  // everything else has gone.
  EXPECT_EQ(activeOrderFields(fields, action, 499).last().layout(), (FlexTableItemConfig{40, 40, std::nullopt}));
}

TEST(OrdersTableColumns, ChooserKeepsHiddenColumnsInThePreferences) {
  const common_views_test::CommonViewsWindow screen(AppLocale::en);
  QTemporaryDir folder;
  PreferencesStore preferences(folder.filePath("prefs.ini"));
  const OrdersTableContext context;
  const QList<OrderField> fields = ordersTableFields(context);
  QStringList titles;
  for (const OrderField& field : fields) titles.append(field.title());
  {
    OrdersColumnChooser chooser(preferences, titles);
    // The signal carries the complete list of hidden column ids, not just the one that changed;
    // after a single untick the two happen to look the same.
    QSignalSpy changed(&chooser, &OrdersColumnChooser::hiddenColumnsChanged);
    EXPECT_EQ(chooser.menuContent()->findChild<QCheckBox*>("column:order"), nullptr);  // always shown
    chooser.menuContent()->findChild<QCheckBox*>("column:cart")->setChecked(false);
    ASSERT_EQ(changed.size(), 1);
    EXPECT_EQ(changed[0][0].toStringList(), QStringList{"cart"});
  }
  // A second store over the same file stands for the next start of the application: the hidden
  // column has to come back from the file, not from the first chooser.
  PreferencesStore reopened(folder.filePath("prefs.ini"));
  OrdersColumnChooser again(reopened, titles);
  EXPECT_FALSE(again.menuContent()->findChild<QCheckBox*>("column:cart")->isChecked());
  // A hidden column gives its place to the next by priority; the order column cannot be hidden.
  const QStringList hidden = OrdersColumnChooser::hiddenColumns(reopened) + QStringList{"order"};
  // At 700 the table has room for three data columns. Without hiding they are Order, Cart and
  // Total; with "cart" gone, Shipping moves up, and the "order" entry in the hidden list has no
  // effect.
  EXPECT_EQ(titlesOf(activeOrderFields(withHiddenColumns(fields, hidden), orderActionField(context), 700)),
            (QStringList{"Order", "Total", "Shipping", ""}));
}

// The two greys lie close around a relative luminance of one half: 188 comes to about 0.503 and
// takes black text, 186 to about 0.491 and takes white. The yellow, near 0.81, and the red, near
// 0.24, are clear cases on either side.
TEST(OrdersTableCells, TextOnStoredColoursByLuminance) {
  EXPECT_EQ(textColorOnStored(0xFFBCBCBC), QColor(Qt::black));  // grey 188
  EXPECT_EQ(textColorOnStored(0xFFBABABA), QColor(Qt::white));  // grey 186
  EXPECT_EQ(textColorOnStored(0xFFFFEB3B), QColor(Qt::black));
  EXPECT_EQ(textColorOnStored(0xFFF44336), QColor(Qt::white));
}

TEST(OrdersTableCells, CartChipsAndAmounts) {
  quelva::OrderItem shoes;
  shoes.productName = QStringLiteral("Chaussures");
  shoes.variantPath = QStringLiteral("42/Noir");
  quelva::OrderItem bag;
  bag.productName = QStringLiteral("Sac");
  // The product name is cut to seven characters and followed by dots, then by the variant. The
  // dots are added even to a name shorter than seven, as "Sac..." shows.
  EXPECT_EQ(cartChipText(shoes), "Chaussu...42/Noir");
  EXPECT_EQ(cartChipText(bag), "Sac...");
  const quelva::Store store = sampleStore(R"({"configs": {"currencies": [{"code": "EUR", "symbol": "€", "precision": 2, "rate": 1}],
                                             "selectedCurrency": "EUR"}})");
  // The symbol comes from the currency the store has selected. The second argument is the
  // fallback, used here when there is no store.
  EXPECT_EQ(currencySymbolOf(&store, "دج"), "€");
  EXPECT_EQ(currencySymbolOf(nullptr, "دج"), "دج");
}

TEST(OrdersTableCells, ShippingPlaceByCountryAndCodes) {
  const auto& state = LocaleSettings::instance().currentTranslations().state();  // Arabic at start
  // The names are copied in the language that is current now, and the expected values below come
  // from the same copies, so the rows need no Arabic text of their own.
  const QStringList names = state.names();
  const QList<QStringList> cities = state.cities();
  const quelva::Store plain = sampleStore();
  const quelva::Store french = sampleStore(R"({"configs": {"currencies": [], "selectedCountry": "fr"}})");
  struct Row {
    const char* name;
    const char* order;
    const quelva::Store* store;
    QString expected;
    QString narrowLabel;
  };
  // Codes count from 1 and the lists from 0, so wilaya 16 is names[15] and its commune 3 is
  // cities[15][2].
  const QString algiers = names[15];
  const QString third = cities[15][2];
  // The order's own country decides first, whatever its letter case, then the store's selected
  // country; with neither, the codes are read as Algerian. Abroad, codes are not translated:
  // stored labels are used if there are some, else the raw values. A code outside the lists, such
  // as wilaya 59 or commune 999, is shown as it was stored.
  for (const Row& row : {
           Row{"codes", R"({"shippingState": "16", "shippingCity": "3"})", &plain, algiers + ", " + third, algiers},
           Row{"lower-case dz", R"({"shippingState": "16", "shippingCity": "3", "shippingCountry": "dz"})", nullptr,
               algiers + ", " + third, algiers},
           Row{"abroad, no labels", R"({"shippingState": "16", "shippingCity": "3", "shippingCountry": "FR"})", &plain,
               "16, 3", "16"},
           Row{"abroad by the store, labels", R"({"shippingState": "75", "metadata": {"shippingStateLabel": "Paris",
               "shippingCityLabel": "Paris 11"}})", &french, "Paris, Paris 11", "Paris"},
           Row{"abroad, nothing", R"({})", &french, "??, ??", "??"},
           Row{"unknown wilaya", R"({"shippingState": "59", "shippingCity": "2"})", &plain, "59, 2", "59"},
           Row{"unknown commune", R"({"shippingState": "16", "shippingCity": "999"})", &plain, algiers + ", 999", algiers},
           Row{"not numbers", R"({"shippingState": "Blida", "shippingCity": "Ouled Yaich"})", &plain,
               "Blida, Ouled Yaich", "Blida"},
           Row{"missing", R"({})", &plain, "??, ??", ""},
           // A counter sale has no place to name; a pickup in the store with one keeps it.
           Row{"counter sale", R"({"shippingType": "store", "shippingState": null, "shippingCity": ""})", &plain, "", ""},
           Row{"store pickup with a place", R"({"shippingType": "store", "shippingState": "16", "shippingCity": "3"})",
               &plain, algiers + ", " + third, algiers},
       }) {
    const quelva::Order order = sampleOrder(row.order);
    EXPECT_EQ(shippingPlaceText(order, row.store, names, cities).joined(), row.expected) << row.name;
    EXPECT_EQ(wilayaLabel(order, row.store, names), row.narrowLabel) << row.name;
  }
}

// A counter sale holds no customer: it is listed as a walk-in customer, in
// the interface's language; any other order without a name as "No name".
TEST(OrdersTableCells, CustomerNameOfAnOrderWithoutOne) {
  const test_support::KeptGlobalStates kept;
  struct Row {
    const char* order;
    // A function rather than a string, because the expected words must be read anew after each
    // change of language.
    QString (*expected)(const Translations&);
  };
  // A name made of blanks counts as no name. A real name wins even on a counter sale.
  const Row rows[] = {
      {R"({"shippingType": "store", "customerName": null})", [](const Translations& t) { return t.ordersView().ui().walkInCustomer(); }},
      {R"({"shippingType": "store", "customerName": "  "})", [](const Translations& t) { return t.ordersView().ui().walkInCustomer(); }},
      {R"({"shippingType": "home", "customerName": null})", [](const Translations& t) { return t.ordersView().ui().noName(); }},
      {R"({"shippingType": "store", "customerName": "Amina"})", [](const Translations&) { return QStringLiteral("Amina"); }},
  };
  QStringList walkIns;
  for (const AppLocale locale : {AppLocale::ar, AppLocale::en, AppLocale::fr}) {
    test_support::runTask(LocaleSettings::instance().setLocale(locale));
    const Translations& texts = LocaleSettings::instance().currentTranslations();
    for (const Row& row : rows) EXPECT_EQ(customerNameText(sampleOrder(row.order)), row.expected(texts)) << row.order;
    walkIns.append(texts.ordersView().ui().walkInCustomer());
  }
  // The loop compares the function with the same tables it reads from, so it would still pass if
  // two languages shared one text. Counting the distinct words closes that gap.
  walkIns.removeDuplicates();
  EXPECT_EQ(walkIns.size(), 3) << "each language has its own words";
  test_support::runTask(LocaleSettings::instance().setLocale(AppLocale::en));
}

TEST(OrdersTableCells, NoteTimeAndConfirmer) {
  // The internal note wins as soon as it is not empty, even when it is just blanks. An empty one
  // gives way to the note in the metadata, and a metadata note that is not a string counts as no
  // note.
  EXPECT_EQ(orderNote(sampleOrder(R"({"internalNote": "  ", "metadata": {"note": "m"}})")), "  ");
  EXPECT_EQ(orderNote(sampleOrder(R"({"internalNote": "", "metadata": {"note": "m"}})")), "m");
  EXPECT_EQ(orderNote(sampleOrder(R"({"metadata": {"note": 3}})")), std::nullopt);
  // The clock time is shown as written, without moving the UTC value to the local zone, and the
  // seconds are cut: 23:45:10 reads 23:45.
  EXPECT_EQ(orderTimeText(quelva::DateTime::parse("2026-12-01T23:45:10.000Z")), "2026-12-01 23:45");
  EXPECT_EQ(orderTimeText(quelva::DateTime::parse("2026-12-01T08:05:00")), "2026-12-01 08:05");

  const quelva::Store store = sampleStore(R"({"members": {"usr_amina": {"userId": "usr_amina", "name": "Amina",
      "role": "confermer", "createdAt": "2026-01-01T00:00:00Z"}}})");
  // The owner who looks at a member's confirmation sees the member's name.
  EXPECT_EQ(memberNameOf("usr_amina", QString("usr_owner"), store.members, "You"), "Amina");
  // The viewer's own id becomes the "You" text. An id that is not among the members is shown as it
  // is, which is what happens to the owner here.
  EXPECT_EQ(memberNameOf("usr_amina", QString("usr_amina"), store.members, "You"), "You");
  EXPECT_EQ(memberNameOf("usr_owner", QString("usr_amina"), store.members, "You"), "usr_owner");
}

// Matching ignores case but keeps the letters of the text, and "(" is searched as a plain
// character, not as a pattern. Matches do not overlap: in "aaa" the search for "aa" marks the
// first two and leaves the third. The result is rich text, so "<" is escaped even when nothing
// matches.
TEST(OrdersTableCells, SearchMarksEveryLiteralOccurrence) {
  const QString mark = QStringLiteral("<span style=\"background-color:#ffeb3b;color:#000000\">");
  EXPECT_EQ(highlightMatchedText("Abc abc", "ab"), mark + "Ab</span>c " + mark + "ab</span>c");
  EXPECT_EQ(highlightMatchedText("(05) 55", "("), mark + "(</span>05) 55");
  EXPECT_EQ(highlightMatchedText("a<b", "x"), "a&lt;b");
  EXPECT_EQ(highlightMatchedText("aaa", "aa"), mark + "aa</span>a");
  // The query is trimmed and put in lower case; one of blanks alone gives no query at all rather
  // than an empty one.
  EXPECT_EQ(searchQueryOf("  AB "), "ab");
  EXPECT_EQ(searchQueryOf("   "), std::nullopt);
}


// The card's "2 hours ago" reads in the language of the interface.
TEST(OrderCellTexts, TheOrdersAgeFollowsTheLanguage) {
  const test_support::KeptGlobalStates kept;
  // Half a second more than two hours, in microseconds: (7,200,000 + 500) ms x 1000. The margin
  // keeps the age from coming out just under 7200 seconds.
  const qint64 twoHoursAgo = quelva::DateTime::now().microsecondsSinceEpoch() - (7200LL * 1000 + 500) * 1000;
  const quelva::DateTime created(twoHoursAgo, quelva::DateTime::Zone::Utc);
  QStringList seen;
  for (const AppLocale locale : {AppLocale::en, AppLocale::fr, AppLocale::ar}) {
    test_support::runTask(LocaleSettings::instance().setLocale(locale));
    const QString text = orderAgeText(created);
    EXPECT_EQ(text, formatRelativeTime(locale, std::chrono::seconds(7200)));
    // Comparing with the formatter alone would not notice two languages giving the same words, so
    // each text must also be new.
    EXPECT_FALSE(seen.contains(text)) << text.toStdString();
    seen.append(text);
  }
  test_support::runTask(LocaleSettings::instance().setLocale(AppLocale::en));
}

}  // namespace
