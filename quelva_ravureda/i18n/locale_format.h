#pragma once
// Numbers, dates, relative times and amounts of money written the way each
// interface language and each place writes them. Numbers and dates come from
// QLocale; the relative-time phrases and the money forms are our own.

#include "quelva/core/number.h"
#include "quelva_ravureda/i18n/translation_node.h"

#include <QDate>
#include <QDateTime>
#include <QLocale>
#include <QString>
#include <QStringList>

#include <chrono>

namespace ravureda {

// A count in the language's digits, thousands grouped ("12,500", "12 500";
// Arabic with a narrow no-break space, as its amounts).
[[nodiscard]] QString formatInteger(AppLocale locale, qint64 value);

// Counted texts ("1 order", "3 orders") are lists of forms in CLDR's order of
// plural categories: zero, one, two, few, many, other. English uses one and
// other, French one (0 and 1) and other, Arabic all six. The index of the
// form `count` takes in `locale`:
[[nodiscard]] int pluralFormIndex(AppLocale locale, qint64 count);
// The form of `forms` that `count` takes, its {count} filled with
// `countText` (the number as the screen writes it).
[[nodiscard]] QString countedText(AppLocale locale, const QStringList& forms, qint64 count, const QString& countText);
// `decimals` digits after the separator; -1 keeps as many as the value needs.
[[nodiscard]] QString formatDecimal(AppLocale locale, double value, int decimals = -1);
[[nodiscard]] QString formatDate(AppLocale locale, QDate date, QLocale::FormatType format = QLocale::ShortFormat);
[[nodiscard]] QString formatDateTime(AppLocale locale, const QDateTime& dateTime,
                                     QLocale::FormatType format = QLocale::ShortFormat);
// How long ago (positive `elapsed`) or how far ahead (negative) a moment is:
// under a minute "just now", then whole minutes, hours, days, months (30 days)
// and years (365 days), rounded down.
[[nodiscard]] QString formatRelativeTime(AppLocale locale, std::chrono::seconds elapsed);

// Money. Every amount the merchant reads is written by `moneyText` in the
// form of the place that shows it. The places differ on purpose: a price list
// shows the number as the platform sent it with the symbol straight after it,
// a cart total two decimals, the wallet whole dinars, the analytics cards the
// language's currency form. Requests and exported files keep the numbers'
// own text and do not come here.
//
// Each form gives how the number is written and how the symbol joins it; a
// form called without a symbol writes the number alone. In the examples the
// number is the platform's: 1500 came as a whole number, 1500.0 as a real.
enum class MoneyForm : quint8 {
  // Catalogue.
  productsTablePrice,       // the products table's price and discount lines: "1300دج", "1299.5دج"
  productEditorFinalPrice,  // the product editor's price less discount: "1300دج", "-500دج"
  productModifierPrice,     // an offer's or an addon's price: "1500 دج", "1500.0 دج"
  shippingMethodPrice,      // a shipping method's delivery price: "400دج"
  importedProductPrice,     // a product of another shop, its price as that shop wrote it: "1500 دج"
  storeinoProductPrice,     // a Storeino product, cut toward zero: "1200 دج" for 1200.7
  analyticsProductPrice,    // the analytics screen's product choice; the symbol text brings its blank
  // Point of sale and ticket.
  counterProductPrice,      // product tiles, the recent strip, the cart sheet's unit price: "150دج"
  counterCheckoutSubtotal,  // the checkout row, rounded to whole units: "325دج" for 325.25
  counterCartSubtotal,      // the narrow cart bar: "325.25دج", "300.00دج"
  counterLineTotal,         // a cart line's quantity times price: "3750.00دج"
  ticketAmount,             // the printed ticket's subtotal, discount and total: "32100دج", "32100.0دج"
  ticketLineTotal,          // the printed ticket's line total: "2500.00دج"
  // Orders.
  ordersTableAmount,        // a total or shipping price as received: "2500.75 دج", "2500 دج" for 2500.0
  ordersTableTotal,         // the total column, cut toward zero: "2500 دج" for 2500.75
  orderFormItemsTotal,      // the order form's sum of the lines: "215.00"
  orderFormAmount,          // the order form's shipping, discount, final amount and addons: "600", "13100 دج"
  carrierDialogTotal,       // the carriers' dialogs and the bulk sends' totals: "3500.50 دج", "3500.00 دج"
  carrierBulkRowTotal,      // an order's total on a bulk send's row, to the nearest whole: "2501 دج" for 2500.5
  zimouBulkRowTotal,        // the same on a Zimou Express row, cut toward zero: "2500 دج" for 2500.75
  carrierFinanceAmount,     // a carrier's finance rows, to the nearest whole: "1235 DZD" for 1234.5
  // Wallet and account.
  walletAmount,             // balances and transfers, to the nearest whole: "1500" for 1500.4
  walletBadgeBalance,       // the app bar's pill: "999999", "2.5M" from a million on
  profileBalance,           // the profile's balance, cut toward zero, the language's grouping: "12,500 DZD"
  topUpAmount,              // the amount typed for a top-up and its method's limits: "500", "500.0"
  // AI tools.
  aiPrice,                  // a generation's estimate, to the nearest whole: "13" for 12.5, "35 DZD"
  aiCharge,                 // the estimated charge once started: "12.500"
  // Figures.
  financialFigure,          // the financial card: the language's currency form with the dinar's code
  productReportAmount,      // the product report's revenue and profit, the same form
  statisticsFigure,         // the statistics view's revenue card, the language's grouping: "45,000 DZD", "45 000 DZD"
};

// The number, then the symbol, in `form`; `locale` matters only to the forms
// that follow the language (profileBalance, financialFigure,
// productReportAmount, statisticsFigure). A figure that is not finite is written as 0. A
// negative amount begins with a left-to-right mark, so that its sign stays in
// front of the figure in a right-to-left line.
[[nodiscard]] QString moneyText(AppLocale locale, MoneyForm form, const quelva::Number& amount,
                                const QString& symbol = {});
// The same in the current interface language.
[[nodiscard]] QString moneyText(MoneyForm form, const quelva::Number& amount, const QString& symbol = {});
// A sign that the place chooses (a transfer's direction, a discount line), then
// `size` in `form`, kept in front of the figure the same way: "+1500", "-200دج".
[[nodiscard]] QString signedMoneyText(MoneyForm form, QChar sign, const quelva::Number& size,
                                      const QString& symbol = {});
// A figure that reaches the screen as text (what the merchant typed, another
// shop's price text) stays as it is; the symbol joins it as `form` joins it.
[[nodiscard]] QString moneyTextAsGiven(MoneyForm form, const QString& amount, const QString& symbol);

// Whether `text` is an amount written in one of the forms above in `locale`:
// a leading sign, the number of a form, and an optional symbol joined as that
// form joins it. Direction marks and isolates around or inside it are
// ignored, so a text taken from a label or a painted line can be given as it
// was drawn. "1300دج", "DZD604 000,00" and "+1500" are; "DZD604.000,00",
// "1500+" and "1,500 DA" (a plain space in a grouped form) are not.
[[nodiscard]] bool isRecognisedAmountText(const QString& text, AppLocale locale);

}  // namespace ravureda
