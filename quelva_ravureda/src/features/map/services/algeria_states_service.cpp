/*
 * Turns the packaged GeoJSON into a list of records and keeps the first list that loads.
 * loadStates runs loadStatesNow, which answers from the cache or has readAlgeriaStates open, parse
 * and check the file and build one record per feature. The failures it catches are reduced to a
 * text and thrown again as one FormatException, so callers handle a single type.
 */
#include "quelva_ravureda/src/features/map/services/algeria_states_service.h"

#include "quelva/core/format_error.h"
#include "quelva/core/json_raw.h"
#include "quelva/core/record.h"

#include <QFile>

#include <exception>

namespace ravureda {

Q_LOGGING_CATEGORY(lcAlgeriaStates, "quelva.map.states", QtInfoMsg)

namespace {

QString algeriaStatesReadFailure(const quelva::record::ReadFailure& failure) {
  return failure.path.isEmpty() ? failure.problem : failure.path + QStringLiteral(": ") + failure.problem;
}

QList<AlgeriaStateModel> readAlgeriaStates(const QString& path) {
  QFile file(path);
  if (!file.open(QIODevice::ReadOnly))
    throw quelva::FormatException(QStringLiteral("cannot read %1: %2").arg(path, file.errorString()));
  const quelva::Json document = quelva::Json::parse(file.readAll());
  if (!document.isObject())
    throw quelva::TypeError(QStringLiteral("the top level is %1, not an object")
                                .arg(QString::fromLatin1(document.kindName())));
  const quelva::Json features = document.value(QStringLiteral("features"));
  if (!features.isArray())
    throw quelva::TypeError(QStringLiteral("\"features\" is %1, not an array")
                                .arg(QString::fromLatin1(features.kindName())));
  const auto& raw = features.raw();
  // The kinds are checked before a record is built, so a wrong element is named by its place: one
  // in third position is reported as features[2].
  for (std::size_t i = 0; i < raw.size(); ++i) {
    if (!raw[i].is_object())
      throw quelva::TypeError(QStringLiteral("features[%1] is %2, not an object")
                                  .arg(i)
                                  .arg(QString::fromLatin1(quelva::Json::kindName(raw[i]))));
  }
  qCDebug(lcAlgeriaStates).noquote() << features.dumpString();
  QList<AlgeriaStateModel> states;
  states.reserve(qsizetype(raw.size()));
  // A feature its record cannot read ends the load, and the partial list goes with it. A
  // coordinate that is not a number does not: readCoordinates catches that and leaves the shape
  // empty.
  for (const auto& feature : raw) states.append(AlgeriaStateModel::fromJson(quelva::Json(feature)));
  return states;
}

}  // namespace

AlgeriaStatesService& AlgeriaStatesService::instance() {
  static AlgeriaStatesService service;
  return service;
}

AlgeriaStatesService::AlgeriaStatesService(QString assetPath) : assetPath_(std::move(assetPath)) {}

QList<AlgeriaStateModel> AlgeriaStatesService::loadStatesNow() {
  if (cache_) return *cache_;
  QString problem;
  try {
    QList<AlgeriaStateModel> states = readAlgeriaStates(assetPath_);
    cache_ = states;
    return states;
  } catch (const quelva::FormatException& error) {
    problem = error.message();
  } catch (const quelva::ArgumentError& error) {
    problem = error.message();
  } catch (const quelva::record::ReadFailure& failure) {
    problem = algeriaStatesReadFailure(failure);
  } catch (const std::exception& error) {
    problem = QString::fromUtf8(error.what());
  }
  // Thrown after the handlers, so the four kinds of failure share one prefix and one type.
  throw quelva::FormatException(QStringLiteral("Failed to load states data: ") + problem);
}

QCoro::Task<QList<AlgeriaStateModel>> AlgeriaStatesService::loadStates() {
  // The asset sits in the application's resources: reading it never waits.
  QList<AlgeriaStateModel> states = loadStatesNow();
  co_return states;
}

}  // namespace ravureda
