/*
 * Answers wilaya and commune lookups from compiled-in tables. Codes arrive as text, are read as
 * whole numbers and range-checked, and only then index the tables. Numbers are 1-based throughout
 * while the arrays start at 0, hence the repeated minus one.
 */
#include "quelva_ravureda/services/wilaya_lookup.h"

#include "quelva_ravureda/services/wilaya_lookup_tables.inc"

#include <algorithm>
#include <iterator>
#include <limits>

namespace ravureda {
namespace {

constexpr int kWilayaCount = int(std::size(kWilayas));
static_assert(kWilayaCount == 58);
// The extra last entry marks the end of the last wilaya, so communeCount(58) can subtract entry 57
// from entry 58 without a special case.
static_assert(std::size(kCommuneStart) == kWilayaCount + 1);
static_assert(kCommuneStart[kWilayaCount] == int(std::size(kCommunes)));

// Reads an optional sign and decimal digits with blanks around them. Values
// beyond int saturate, which keeps them outside every table without wrapping
// back inside it.
std::optional<int> readWholeNumber(const QString& text) {
  const QString trimmed = text.trimmed();
  qsizetype at = 0;
  bool negative = false;
  if (at < trimmed.size() && (trimmed[at] == u'+' || trimmed[at] == u'-')) {
    negative = trimmed[at] == u'-';
    ++at;
  }
  // Blank text or a lone sign holds no digits and is no number.
  if (at == trimmed.size()) {
    return std::nullopt;
  }
  long long value = 0;
  constexpr long long kLimit = std::numeric_limits<int>::max();
  for (; at < trimmed.size(); ++at) {
    const char16_t c = trimmed[at].unicode();
    if (c < u'0' || c > u'9') {
      return std::nullopt;
    }
    // Clamping at each step keeps the product within long long: at most 2147483647 * 10 + 9.
    // "99999999999" therefore ends as 2147483647.
    value = std::min(kLimit, value * 10 + (c - u'0'));
  }
  return int(negative ? -value : value);
}

bool isWilayaNumber(int number) { return number >= 1 && number <= kWilayaCount; }

// Needs a wilaya already checked with isWilayaNumber, as it indexes the table unchecked.
int communeCount(int wilaya) { return kCommuneStart[wilaya] - kCommuneStart[wilaya - 1]; }

QString communeName(int wilaya, int position) {
  return QString::fromUtf8(kCommunes[kCommuneStart[wilaya - 1] + position - 1]);
}

// The width is a minimum: 5 gives "05", 12 gives "12".
QString twoDigits(int number) { return QStringLiteral("%1").arg(number, 2, 10, QLatin1Char('0')); }

}  // namespace

QString toString(AlgeriaScript script) {
  switch (script) {
    case AlgeriaScript::arabic:
      return QStringLiteral("AlgeriaScript.arabic");
    case AlgeriaScript::latin:
      return QStringLiteral("AlgeriaScript.latin");
  }
  return {};
}

QList<Wilaya> getAllStates(AlgeriaScript lang) {
  QList<Wilaya> states;
  states.reserve(kWilayaCount);
  for (int number = 1; number <= kWilayaCount; ++number) {
    const WilayaRow& row = kWilayas[number - 1];
    states.append({twoDigits(number),
                   QString::fromUtf8(lang == AlgeriaScript::latin ? row.latin : row.arabic)});
  }
  return states;
}

std::optional<Wilaya> getStateByCode(const QString& code, AlgeriaScript lang) {
  const std::optional<int> number = readWholeNumber(code);
  if (!number || !isWilayaNumber(*number)) {
    return std::nullopt;
  }
  const WilayaRow& row = kWilayas[*number - 1];
  return Wilaya{code, QString::fromUtf8(lang == AlgeriaScript::latin ? row.latin : row.arabic)};
}

QList<Commune> getCitiesByStateCode(const QString& stateCode) {
  const std::optional<int> wilaya = readWholeNumber(stateCode);
  if (!wilaya || !isWilayaNumber(*wilaya)) {
    return {};
  }
  QList<Commune> communes;
  const int count = communeCount(*wilaya);
  communes.reserve(count);
  for (int position = 1; position <= count; ++position) {
    // stateCode is copied as given, so asking with "5" and with "05" yields communes that compare
    // unequal.
    communes.append({twoDigits(position), communeName(*wilaya, position), stateCode});
  }
  return communes;
}

std::optional<Commune> getCityByCode(const QString& code, const QString& stateCode,
                                     AlgeriaScript lang) {
  Q_UNUSED(lang);
  // Only unreadable text becomes 1: code "abc" with stateCode "16" gives the first commune of
  // wilaya 16, while code "0" is a number and gives none.
  const int wilaya = readWholeNumber(stateCode).value_or(1);
  const int position = readWholeNumber(code).value_or(1);
  // The wilaya test must come first, since communeCount would otherwise read outside the table.
  if (!isWilayaNumber(wilaya) || position < 1 || position > communeCount(wilaya)) {
    return std::nullopt;
  }
  return Commune{code, communeName(wilaya, position), stateCode};
}

}  // namespace ravureda
