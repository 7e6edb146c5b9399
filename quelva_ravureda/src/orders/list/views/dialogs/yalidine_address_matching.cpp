#include "quelva_ravureda/src/orders/list/views/dialogs/yalidine_address_matching.h"

#include "quelva/integrations/ecotrack/ecotrack_delivery_integration_api.h"
#include "quelva_ravureda/i18n/strings.h"
#include "quelva_ravureda/i18n/strings_orders_view.h"
#include "quelva_ravureda/services/wilaya_lookup.h"
#include "quelva_ravureda/src/orders/list/views/dialogs/carrier_request_helpers.h"

#include <QDebug>
#include <QPointer>

#include <algorithm>
#include <cmath>
#include <vector>

namespace ravureda {
namespace {

bool keptInNormalForm(QChar c) { return c.isLetter() || c.isDigit() || c == u'_' || c.isSpace(); }

QString digitsPaddedToTwo(const QString& code) {
  QString digits;
  for (const QChar c : code)
    if (c >= u'0' && c <= u'9') digits += c;
  return digits.rightJustified(2, u'0');
}

YalidineCenter yalidineCenterOf(const QString& id) {
  const QString label = LocaleSettings::instance().currentTranslations().ordersView().dialogs().centerName(id);
  return YalidineCenter{id, id, label};
}

}  // namespace

YalidineCommune YalidineCommune::fromCity(const quelva::places::City& city) {
  return YalidineCommune{cityIndexText(city).value_or(city.name), city.name,
                         carrierIdList(city.metadata, QStringLiteral("yalidine"), QStringLiteral("centerIds")), city};
}

QString normalizeString(const QString& text) {
  // Accents are folded rather than dropped, and letters of every script
  // kept: dropping them made every Arabic wilaya name the same text.
  bool ascii = true;
  for (const QChar c : text)
    if (c.unicode() >= 0x80) {
      ascii = false;
      break;
    }
  if (!ascii) {
    const QString simplified = quelva::removeDiacritics(text.toLower()).simplified();
    QString out;
    out.reserve(simplified.size());
    for (const QChar c : simplified)
      if (keptInNormalForm(c)) out += c;
    return out;
  }
  // Plain ASCII has no accent to fold: one pass that lowers, joins blank
  // runs and drops the rest, since a match normalises every name it meets.
  // The same text as simplifying then filtering: a blank stands between
  // two runs of non-blanks even when the filter empties one of them.
  QString out(text.size(), Qt::Uninitialized);
  QChar* written = out.data();
  qsizetype length = 0;
  bool sawRun = false;
  bool blankPending = false;
  for (const QChar c : text) {
    const char16_t u = c.unicode();
    if (u == u' ' || (u >= u'\t' && u <= u'\r')) {
      blankPending = sawRun;
      continue;
    }
    sawRun = true;
    if (blankPending) {
      written[length++] = u' ';
      blankPending = false;
    }
    const bool letter = (u >= u'a' && u <= u'z') || (u >= u'A' && u <= u'Z');
    if (!letter && !(u >= u'0' && u <= u'9') && u != u'_') continue;
    written[length++] = (u >= u'A' && u <= u'Z') ? QChar(char16_t(u + 32)) : c;
  }
  out.truncate(length);
  return out;
}

namespace {

// The edit distance of `a` and `b` when it is `limit` or less, else limit + 1.
// A row's least cell never falls in the rows below it, so the walk stops at
// the first row whose least cell passes the limit.
qsizetype editDistanceWithin(const QString& a, const QString& b, qsizetype limit) {
  if (a.isEmpty()) return std::min(b.size(), limit + 1);
  if (b.isEmpty()) return std::min(a.size(), limit + 1);
  // Two rows of the full table: the answer is the same last cell. Names are
  // short, so the rows live on the stack unless a text is long.
  constexpr qsizetype kOnStack = 128;
  qsizetype stackRows[2 * (kOnStack + 1)];
  std::vector<qsizetype> heapRows;
  qsizetype* previous = stackRows;
  if (b.size() > kOnStack) {
    heapRows.resize(2 * (static_cast<size_t>(b.size()) + 1));
    previous = heapRows.data();
  }
  qsizetype* current = previous + b.size() + 1;
  const QChar* left = a.constData();
  const QChar* right = b.constData();
  for (qsizetype j = 0; j <= b.size(); ++j) previous[j] = j;
  for (qsizetype i = 1; i <= a.size(); ++i) {
    current[0] = i;
    qsizetype least = i;
    const QChar ai = left[i - 1];
    for (qsizetype j = 1; j <= b.size(); ++j) {
      const qsizetype substitution = previous[j - 1] + (ai == right[j - 1] ? 0 : 1);
      const qsizetype insertion = current[j - 1] + 1;
      const qsizetype deletion = previous[j] + 1;
      qsizetype cell = substitution < insertion ? substitution : insertion;
      if (deletion < cell) cell = deletion;
      current[j] = cell;
      if (cell < least) least = cell;
    }
    if (least > limit) return limit + 1;
    std::swap(previous, current);
  }
  return std::min(previous[b.size()], limit + 1);
}

qsizetype commonPrefix(const QString& a, const QString& b) {
  const qsizetype shorter = std::min(a.size(), b.size());
  qsizetype prefix = 0;
  while (prefix < shorter && a[prefix] == b[prefix]) ++prefix;
  return prefix;
}

// The score of two texts already in normal form, neither holding the
// other, at edit distance `distance`.
double scoreAtDistance(const QString& na, const QString& nb, qsizetype distance) {
  const double shorter = static_cast<double>(std::min(na.size(), nb.size()));
  const double longer = static_cast<double>(std::max(na.size(), nb.size()));
  double score = 1.0 - static_cast<double>(distance) / longer;
  const qsizetype prefix = commonPrefix(na, nb);
  if (prefix > 0) score += 0.1 * static_cast<double>(prefix) / shorter;
  return std::clamp(score, 0.0, 1.0);
}

// The score of two texts already in normal form, so that a match over a
// list normalises each name once; none when it is surely below `floor`.
std::optional<double> similarityOfNormalFormsFrom(const QString& na, const QString& nb, double floor) {
  if (na == nb) return 1.0;
  const double shorter = static_cast<double>(std::min(na.size(), nb.size()));
  const double longer = static_cast<double>(std::max(na.size(), nb.size()));
  if (na.contains(nb) || nb.contains(na)) return 0.9 * (shorter / longer);
  // 1 - d / longer + 0.1 x prefix / shorter reaches `floor` only within
  // this distance; one more keeps a margin far above rounding.
  const double prefixPart = 0.1 * static_cast<double>(commonPrefix(na, nb)) / shorter;
  const qsizetype limit =
      static_cast<qsizetype>(std::max(0.0, std::floor(longer * (1.0 + prefixPart - floor)))) + 1;
  const qsizetype distance = editDistanceWithin(na, nb, limit);
  if (distance > limit) return std::nullopt;
  return scoreAtDistance(na, nb, distance);
}

double similarityOfNormalForms(const QString& na, const QString& nb) {
  return *similarityOfNormalFormsFrom(na, nb, 0.0);
}

}  // namespace

qsizetype levenshteinDistance(const QString& a, const QString& b) {
  return editDistanceWithin(a, b, std::max(a.size(), b.size()));
}

double calculateSimilarity(const QString& a, const QString& b) {
  return similarityOfNormalForms(normalizeString(a), normalizeString(b));
}

YalidineCommuneTable::YalidineCommuneTable(QList<YalidineCommune> communes) : communes_(std::move(communes)) {
  normalForms_.reserve(communes_.size());
  firstById_.reserve(communes_.size());
  firstByNormalForm_.reserve(communes_.size());
  for (qsizetype i = 0; i < communes_.size(); ++i) {
    normalForms_.append(normalizeString(communes_[i].name));
    // The first entry of a key stays: a later one with the same key is
    // never met by a walk down the list.
    if (!firstById_.contains(communes_[i].id)) firstById_.insert(communes_[i].id, i);
    if (!firstByNormalForm_.contains(normalForms_.last())) firstByNormalForm_.insert(normalForms_.last(), i);
    const QString letters = QString(normalForms_.last()).remove(u' ');
    if (!firstByLetters_.contains(letters)) firstByLetters_.insert(letters, i);
  }
}

std::optional<YalidineCommune> YalidineCommuneTable::bestMatch(const std::optional<QString>& name) const {
  if (!name || name->isEmpty() || communes_.isEmpty()) return std::nullopt;
  const QString wanted = normalizeString(*name);
  // The earlier of the first entry with that id and the first with that
  // normal form, as a walk down the list would meet them.
  const qsizetype byId = firstById_.value(*name, communes_.size());
  const qsizetype byName = firstByNormalForm_.value(wanted, communes_.size());
  if (const qsizetype exact = std::min(byId, byName); exact < communes_.size()) return communes_[exact];
  // The entry spelt the same but for its blanks ("bou farik" for
  // "boufarik") is scored first: its score is a floor the others must
  // reach, so that most of them are dropped after a row or two.
  double seed = 0;
  if (const auto spelt = firstByLetters_.constFind(QString(wanted).remove(u' ')); spelt != firstByLetters_.cend())
    seed = *similarityOfNormalFormsFrom(wanted, normalForms_[*spelt], 0.0);
  qsizetype best = -1;
  double bestScore = 0;
  const double wantedSize = static_cast<double>(wanted.size());
  for (qsizetype i = 0; i < communes_.size(); ++i) {
    // An entry that cannot reach the best so far, nor the 0.5 a match
    // needs, changes nothing. Two texts of lengths s <= l score at most
    // s / l + 0.1 (the distance is l - s at least), and the distance is
    // only worked out as far as it could still reach.
    const double floor = std::max({bestScore, seed, 0.5});
    const double size = static_cast<double>(normalForms_[i].size());
    const double bound = std::min(size, wantedSize) / std::max({size, wantedSize, 1.0}) + 0.1;
    if (bound + 1e-9 < floor) continue;
    const std::optional<double> found = similarityOfNormalFormsFrom(wanted, normalForms_[i], floor);
    if (!found) continue;
    const double score = *found;
    if (score > bestScore) {
      best = i;
      bestScore = score;
    }
  }
  if (best >= 0 && bestScore >= 0.5) return communes_[best];
  return std::nullopt;
}

std::optional<YalidineCommune> findBestMatchingCommune(const std::optional<QString>& name,
                                                       const QList<YalidineCommune>& communes) {
  if (!name || name->isEmpty() || communes.isEmpty()) return std::nullopt;
  return YalidineCommuneTable(communes).bestMatch(name);
}

std::optional<QString> findBestMatchingState(const std::optional<QString>& text) {
  if (!text || text->isEmpty()) return std::nullopt;
  const QList<Wilaya> states = getAllStates(AlgeriaScript::arabic);
  std::optional<QString> best;
  double bestScore = 0;
  const QString wanted = normalizeString(*text);
  for (const Wilaya& state : states) {
    if (state.code == *text) return state.code;
    const double score = similarityOfNormalForms(wanted, normalizeString(state.name));
    if (score > bestScore) {
      best = state.code;
      bestScore = score;
    }
  }
  if (best && bestScore >= 0.6) return best;
  return std::nullopt;
}

YalidineAddressMatcher::YalidineAddressMatcher(quelva::Order order, quelva::Store store, YalidineMatchingState initial,
                                               Variant variant, quelva::HttpClient& http, QObject* parent)
    : QObject(parent),
      order_(std::move(order)),
      store_(std::move(store)),
      state_(std::move(initial)),
      variant_(variant),
      http_(http) {}

YalidineAddressMatcher::~YalidineAddressMatcher() = default;

void YalidineAddressMatcher::setRequest(quelva::YalidineOrderCreateRequest request) {
  state_.request = std::move(request);
}

void YalidineAddressMatcher::setSelectedStateCode(QString code) { state_.selectedStateCode = std::move(code); }

void YalidineAddressMatcher::setCommuneNameToMatch(std::optional<QString> name) {
  state_.communeNameToMatch = std::move(name);
}

QString YalidineAddressMatcher::centreLogLead() const {
  return variant_ == Variant::edit ? QStringLiteral("Yalidine (edit): ") : QStringLiteral("Yalidine: ");
}

QCoro::Task<void> YalidineAddressMatcher::loadCommunesForState(QString stateCode) {
  const QPointer<YalidineAddressMatcher> self(this);
  const quint64 load = ++communeLoads_;
  state_.isLoadingCommunes = true;
  emit changed();
  try {
    const QString queryCode = digitsPaddedToTwo(stateCode);
    const QString country = carrierLookupCountry(order_, store_);
    QList<quelva::places::City> cities;
    try {
      cities = co_await listCarrierCities(http_, country, queryCode);
    } catch (const std::exception& error) {
      qDebug().noquote() << "Error fetching cities from database: " + QString::fromUtf8(error.what());
    }
    if (!self || load != communeLoads_) co_return;
    QList<YalidineCommune> communes;
    communes.reserve(cities.size());
    for (const quelva::places::City& city : cities) communes.append(YalidineCommune::fromCity(city));
    state_.communes = communes;
    const std::optional<QString> wanted = state_.communeNameToMatch;
    if (wanted && !wanted->isEmpty()) {
      const std::optional<YalidineCommune> match = YalidineCommuneTable(std::move(communes)).bestMatch(wanted);
      if (!match) {
        state_.request = state_.request.copyWith({.toCommuneName = QString(), .cityCode = std::optional<QString>()});
        state_.centers.clear();
      } else if (!match->name.isEmpty()) {
        const QString code = match->id.isEmpty() ? match->name : match->id;
        state_.request = state_.request.copyWith({.toCommuneName = match->name, .cityCode = code});
        state_.communeNameToMatch = match->name;
        if (variant_ == Variant::send || state_.request.isStopDesk) {
          YalidineCommune matched = *match;
          co_await loadCentersForCity(matched);
          if (!self || load != communeLoads_) co_return;
        }
      }
    } else {
      state_.request = state_.request.copyWith({.toCommuneName = QString(), .cityCode = std::optional<QString>()});
      state_.centers.clear();
    }
  } catch (const std::exception& error) {
    qDebug().noquote() << "Error loading communes: " + QString::fromUtf8(error.what());
    state_.communes.clear();
  }
  if (!self || load != communeLoads_) co_return;
  state_.isLoadingCommunes = false;
  state_.communesLoaded = true;
  emit changed();
}

QCoro::Task<void> YalidineAddressMatcher::loadCentersForCity(YalidineCommune commune) {
  if (!state_.request.isStopDesk) {
    state_.centers.clear();
    co_return;
  }
  const QPointer<YalidineAddressMatcher> self(this);
  const quint64 load = ++centreLoads_;
  const QString lead = centreLogLead();
  state_.isLoadingCenters = true;
  emit changed();
  try {
    QStringList ids = carrierIdList(commune.city.metadata, QStringLiteral("yalidine"), QStringLiteral("centerIds"));
    if (!ids.isEmpty()) {
      qDebug().noquote() << lead + QStringLiteral("Found %1 centers from city metadata: ").arg(ids.size()) +
                                ids.join(QStringLiteral(", "));
    } else if (!commune.centerIds.isEmpty()) {
      ids = commune.centerIds;
      qDebug().noquote() << lead + QStringLiteral("Found %1 centers from commune: ").arg(ids.size()) +
                                ids.join(QStringLiteral(", "));
    } else if (variant_ == Variant::edit && !state_.selectedStateCode.isEmpty()) {
      const QString country = carrierLookupCountry(order_, store_);
      const QString code = digitsPaddedToTwo(state_.selectedStateCode);
      try {
        const QList<quelva::places::State> states = co_await listCarrierStates(http_, country, code);
        if (!self) co_return;
        if (!states.isEmpty())
          ids = carrierIdList(states.first().metadata, QStringLiteral("yalidine"), QStringLiteral("centerIds"));
        if (!ids.isEmpty())
          qDebug().noquote() << lead + QStringLiteral("Found %1 centers from state metadata: ").arg(ids.size()) +
                                    ids.join(QStringLiteral(", "));
      } catch (const std::exception& error) {
        qDebug().noquote() << "Error fetching state metadata: " + QString::fromUtf8(error.what());
      }
      if (!self) co_return;
    }
    if (load != centreLoads_) co_return;
    QList<YalidineCenter> centers;
    centers.reserve(ids.size());
    for (const QString& id : ids) centers.append(yalidineCenterOf(id));
    state_.centers = centers;
    qDebug().noquote() << lead + QStringLiteral("Loaded %1 stop desks").arg(centers.size());
    if (!state_.centers.isEmpty() && state_.request.isStopDesk && !state_.request.stopDeskId) {
      const YalidineCenter& first = state_.centers.first();
      const QString id = first.centerId.isEmpty() ? first.id : first.centerId;
      if (!id.isEmpty()) {
        state_.request = state_.request.copyWith({.stopDeskId = id});
        emit changed();
        qDebug().noquote() << lead + "Auto-selected first center: " + id;
      }
    }
  } catch (const std::exception& error) {
    qDebug().noquote() << "Error loading stop desks: " + QString::fromUtf8(error.what());
    state_.centers.clear();
  }
  if (!self || load != centreLoads_) co_return;
  state_.isLoadingCenters = false;
  if (variant_ == Variant::send && state_.centers.isEmpty())
    state_.request = state_.request.copyWith({.stopDeskId = std::optional<QString>()});
  emit changed();
}

}  // namespace ravureda

#include "moc_yalidine_address_matching.cpp"
