/*
 * Turns the stored fields of an order into the short texts of its table cells. For places,
 * shippingCountryOf settles the country first: Algerian codes index the name lists passed in,
 * while other countries use labels from the metadata or the raw fields. For searching,
 * searchQueryOf tidies what was typed, matchedRanges finds it and highlightMatchedText marks it as
 * HTML. The functions keep no state of their own; some read the current language or the clock.
 */
#include "quelva_ravureda/src/orders/table/order_cell_texts.h"

#include "quelva/orders/order.h"
#include "quelva/stores/store_extensions.h"
#include "quelva_ravureda/src/config/theme/text_color.h"
#include "quelva_ravureda/src/widgets/for_screen.h"

#include "quelva_ravureda/i18n/locale_format.h"
#include "quelva_ravureda/i18n/strings.h"
#include "quelva_ravureda/i18n/strings_orders_view.h"

#include <QDateTime>
#include <QLocale>

#include <chrono>

namespace ravureda {

namespace {

// A metadata text, or empty when the key is absent or not a text.
QString metadataTextOf(const quelva::Order& order, const char* key) {
  const quelva::Json value = order.metadata.value(QString::fromLatin1(key));
  return value.isString() ? value.toString() : QString();
}

QString nonEmptyOr(const std::optional<QString>& value, const QString& fallback) {
  return value && !value->isEmpty() ? *value : fallback;
}

// A stored code read as a whole number; 0 when it is not one.
int storedCodeOf(const std::optional<QString>& value) {
  if (!value) return 0;
  bool ok = false;
  const int code = value->trimmed().toInt(&ok);
  // 0 works as "no code" because codes count from 1, so the callers' range checks reject it: " 16
  // " gives 16, "16A" gives 0.
  return ok ? code : 0;
}

// An unknown country counts as Algeria. The comparison is case-sensitive and relies on
// shippingCountryOf returning upper case.
bool isAlgerian(const std::optional<QString>& country) {
  return !country || country->isEmpty() || *country == QLatin1String("DZ");
}

const QString kMissing = QStringLiteral("??");

}  // namespace

int orderDataColumnCount(double width) {
  return forScreen<int>(width, ScreenValues<int>{.sm = 1, .md = 3, .lg = 5, .xl = 6, .xxl = std::nullopt}).value_or(1);
}

QString cartChipText(const quelva::OrderItem& item) {
  // The dots are added whatever the length: "Ceramic mug" becomes "Ceramic..." and "Mug" becomes
  // "Mug...", each followed by the variant path if there is one.
  return item.productName.left(7) + QStringLiteral("...") + item.variantPath.value_or(QString());
}

QString currencySymbolOf(const quelva::Store* store, const QString& fallback) {
  return store ? quelva::getCurrencySymbol(*store) : fallback;
}

std::optional<QString> orderNote(const quelva::Order& order) {
  // The internal note wins; the metadata's "note" is read only when that one is absent or empty.
  if (order.internalNote && !order.internalNote->isEmpty()) return order.internalNote;
  const QString note = metadataTextOf(order, "note");
  if (note.isEmpty()) return std::nullopt;
  return note;
}

std::optional<QString> shippingCountryOf(const quelva::Order& order, const quelva::Store* store) {
  if (order.shippingCountry) return order.shippingCountry->toUpper();
  if (store && store->configs && store->configs->selectedCountry) return store->configs->selectedCountry->toUpper();
  return std::nullopt;
}

ShippingPlaceText shippingPlaceText(const quelva::Order& order, const quelva::Store* store,
                                    const QStringList& wilayaNames, const QList<QStringList>& communes) {
  const auto blank = [](const std::optional<QString>& value) { return !value || value->trimmed().isEmpty(); };
  if (order.shippingType == quelva::ShippingType::store && blank(order.shippingState) && blank(order.shippingCity))
    return {};
  if (!isAlgerian(shippingCountryOf(order, store))) {
    const QString stateLabel = metadataTextOf(order, "shippingStateLabel");
    const QString cityLabel = metadataTextOf(order, "shippingCityLabel");
    return {stateLabel.isEmpty() ? nonEmptyOr(order.shippingState, kMissing) : stateLabel,
            cityLabel.isEmpty() ? nonEmptyOr(order.shippingCity, kMissing) : cityLabel};
  }
  const int wilaya = storedCodeOf(order.shippingState);
  ShippingPlaceText place;
  // Codes start at 1 and the list at 0, so "16" reads wilayaNames[15]. A code out of range is
  // shown as stored.
  place.wilaya = wilaya >= 1 && wilaya <= 58 && wilaya <= wilayaNames.size() ? wilayaNames[wilaya - 1]
                                                                              : order.shippingState.value_or(kMissing);
  const int commune = storedCodeOf(order.shippingCity);
  // A commune's code is its position within its wilaya: state "16" and city "3" read
  // communes[15][2]. The wilaya bounds must be tested first, because the last test already indexes
  // by it.
  if (wilaya >= 1 && commune >= 1 && wilaya <= communes.size() && commune <= communes[wilaya - 1].size())
    place.commune = communes[wilaya - 1][commune - 1];
  else
    place.commune = order.shippingCity.value_or(kMissing);
  return place;
}

QString customerNameText(const quelva::Order& order) {
  // Trimmed only for the test; the name is returned as stored.
  if (order.customerName && !order.customerName->trimmed().isEmpty()) return *order.customerName;
  const auto& ui = LocaleSettings::instance().currentTranslations().ordersView().ui();
  return order.shippingType == quelva::ShippingType::store ? ui.walkInCustomer() : ui.noName();
}

QString wilayaLabel(const quelva::Order& order, const quelva::Store* store, const QStringList& wilayaNames) {
  if (!isAlgerian(shippingCountryOf(order, store))) {
    const QString stateLabel = metadataTextOf(order, "shippingStateLabel");
    return stateLabel.isEmpty() ? nonEmptyOr(order.shippingState, kMissing) : stateLabel;
  }
  const int wilaya = storedCodeOf(order.shippingState);
  if (wilaya >= 1 && wilaya <= 58 && wilaya <= wilayaNames.size()) return wilayaNames[wilaya - 1];
  return order.shippingState.value_or(QString());
}

QString storedTimeText(const quelva::DateTime& time, const QString& pattern) {
  QDateTime value = time.toQDateTime();
  // A time marked as UTC is printed by the UTC clock, so its text does not depend on the
  // computer's time zone.
  if (time.isUtc()) value = value.toUTC();
  return value.toString(pattern);
}

QString orderTimeText(const quelva::DateTime& time) { return storedTimeText(time, QStringLiteral("yyyy-MM-dd HH:mm")); }

QString memberNameOf(const QString& userId, const std::optional<QString>& signedInUserId,
                     const QMap<QString, quelva::StoreMember>& members, const QString& you) {
  // Comes before the lookup, so the signed-in user reads `you` even when listed as a member; an id
  // not in the map is shown as it is.
  if (signedInUserId && *signedInUserId == userId) return you;
  const auto member = members.constFind(userId);
  return member != members.cend() ? member->name : userId;
}

QList<QPair<qsizetype, qsizetype>> matchedRanges(const QString& text, const QString& query) {
  QList<QPair<qsizetype, qsizetype>> ranges;
  // Needed for the loop to end: an empty query matches everywhere and would never move `from`
  // forward.
  if (query.isEmpty()) return ranges;
  qsizetype from = 0;
  while (true) {
    const qsizetype at = text.indexOf(query, from, Qt::CaseInsensitive);
    if (at < 0) break;
    ranges.append({at, query.size()});
    // Continues after the match, so ranges never overlap: "aa" in "aaaa" gives starts 0 and 2, not
    // 1.
    from = at + query.size();
  }
  return ranges;
}

QString highlightMatchedText(const QString& text, const QString& query) {
  QString out;
  qsizetype from = 0;
  for (const auto& [at, length] : matchedRanges(text, query)) {
    // Each piece is escaped after cutting, because the ranges count characters of the plain text;
    // escaping first would shift them, as "&" grows to "&amp;".
    out += text.mid(from, at - from).toHtmlEscaped();
    out += QStringLiteral("<span style=\"background-color:#ffeb3b;color:#000000\">") +
           text.mid(at, length).toHtmlEscaped() + QStringLiteral("</span>");
    from = at + length;
  }
  out += text.mid(from).toHtmlEscaped();
  return out;
}

QString orderAgeText(const quelva::DateTime& createdAt) {
  const qint64 micros = quelva::DateTime::now().microsecondsSinceEpoch() - createdAt.microsecondsSinceEpoch();
  // Whole seconds, the fraction cut off: 90.9 seconds count as 90.
  return formatRelativeTime(LocaleSettings::instance().currentLocale(), std::chrono::seconds(micros / 1000000));
}

std::optional<QString> searchQueryOf(const QString& searchText) {
  const QString query = searchText.toLower().trimmed();
  // Blank input means no search at all, not a search for an empty text.
  if (query.isEmpty()) return std::nullopt;
  return query;
}

QColor textColorOnStored(qint64 argb) {
  // Only the low 32 bits count, so 4294967295 and -1 both give opaque white. fromRgba keeps the
  // stored alpha, which the QColor constructor would ignore.
  return textColor(QColor::fromRgba(static_cast<QRgb>(static_cast<quint32>(argb))));
}

}  // namespace ravureda
