/*
 * Decides which editor kind a property gets from loosely shaped JSON, and gives the chosen kind as
 * JSON, text or a hash. Parsing first checks the shared option sources, then branches on whether
 * the tool is an object, a bare name or neither. The object form may carry its own values, while a
 * bare name draws on the shared options alone. The result is one alternative of a variant, and the
 * output methods branch on it again, so a new kind with fields needs a branch in each of them.
 */
#include "quelva_ravureda/src/template/models/prop_tool.h"

#include "quelva/core/format_error.h"
#include "quelva_ravureda/src/template/models/template_json_read.h"

#include <QHash>
#include <QStringList>

namespace ravureda {

using quelva::Json;
using template_json::failKind;
using template_json::keyPath;

namespace {

// The `::` reaches Qt's qHash for double, as plain lookup would stop at the overloads of this
// namespace. An absent number gives a fixed value, so it still takes its place in the mix.
std::size_t propToolNumberHash(const std::optional<double>& number) { return number ? ::qHash(*number) : 0x51ed27u; }

// A number or nothing; null counts as nothing, any other kind fails.
std::optional<double> propToolNumber(const Json& object, const QString& key, const QString& path) {
  const Json value = object.value(key);
  if (value.isNull()) return std::nullopt;
  if (!value.isNumber()) failKind(keyPath(path, key), "a number", value);
  return value.toDouble();
}

// The tool's own number, else the same key of the options.
std::optional<double> propToolNumberOr(const Json& tool, const Json& options, const QString& key, const QString& path) {
  // The test is on the optional, not on its value, so a tool "min" of 0 is kept; a number of the
  // wrong kind throws before the options are looked at.
  if (auto own = propToolNumber(tool, key, path)) return own;
  return propToolNumber(options, key, keyPath(path, QStringLiteral("toolOptions")));
}

QList<Json> propToolElements(const Json& list) {
  QList<Json> out;
  out.reserve(list.size());
  for (qsizetype i = 0; i < list.size(); ++i) out.append(list.at(i));
  return out;
}

// `Numbers` is PropToolSlider or PropToolRange, which share the names min, max and step. With
// `ownFirst`, a tool {min: 1} and options {min: 0, max: 5} give min 1, max 5 and no step; without
// it the tool is not read, being a bare name with no members.
template <typename Numbers>
Numbers propToolNumbers(const Json& tool, const Json& options, const QString& path, bool ownFirst) {
  Numbers numbers;
  const auto read = [&](const QString& key) {
    return ownFirst ? propToolNumberOr(tool, options, key, path) : propToolNumber(options, key, path);
  };
  numbers.min = read(QStringLiteral("min"));
  numbers.max = read(QStringLiteral("max"));
  numbers.step = read(QStringLiteral("step"));
  return numbers;
}

// The kinds that carry no options of their own.
PropTool::Kind propToolPlainKind(const QString& kind) {
  // `kind` has to be in lower case already, which both calls in parse see to. An unknown name ends
  // as PropToolNone instead of failing.
  if (kind == u"customcomponentcode" || kind == u"custom_component_code") return PropToolCustomComponentCode{};
  if (kind == u"image") return PropToolImage{};
  if (kind == u"datetime") return PropToolDateTime{};
  if (kind == u"date") return PropToolDate{};
  if (kind == u"time") return PropToolTime{};
  return PropToolNone{};
}

// QString::number keeps six significant digits by default, so 1234567 shows as 1.23457e+06: fit
// for reading, not for storing.
QString propToolNumberText(const std::optional<double>& number) {
  return number ? QString::number(*number) : QStringLiteral("null");
}

Json propToolNumberJson(const std::optional<double>& number) { return number ? Json(*number) : Json(); }

}  // namespace

PropTool PropTool::parse(const Json& tool, const Json& definition, const QString& path) {
  // The options object: keys are text already in JSON.
  const QString optionsPath = keyPath(path, QStringLiteral("toolOptions"));
  // This check and the two after it run whatever the tool is, so a malformed "selectOptions"
  // throws even for a color property that would not use it.
  Json options = definition.value(QStringLiteral("toolOptions"));
  if (options.isNull())
    options = Json::object();
  else if (!options.isObject())
    failKind(optionsPath, "an object", options);

  // The option list: "selectOptions", else the options' "options".
  const Json selectOptions = definition.value(QStringLiteral("selectOptions"));
  if (!selectOptions.isNull() && !selectOptions.isArray())
    failKind(keyPath(path, QStringLiteral("selectOptions")), "an array", selectOptions);
  const Json optionsList = options.value(QStringLiteral("options"));
  if (!optionsList.isNull() && !optionsList.isArray())
    failKind(keyPath(optionsPath, QStringLiteral("options")), "an array", optionsList);
  // An array wins even when empty: with "selectOptions" [] and ["a"] in the options, the list is
  // empty, and a definition without a tool then gets PropToolNone.
  const QList<Json> optionList = selectOptions.isArray() ? propToolElements(selectOptions)
                                 : optionsList.isArray() ? propToolElements(optionsList)
                                                         : QList<Json>();

  if (tool.isObject()) {
    const QString kind = template_json::optionalText(tool, QStringLiteral("type"), path).value_or(QString()).toLower();
    if (kind == u"slider") return {propToolNumbers<PropToolSlider>(tool, options, path, true)};
    if (kind == u"range") return {propToolNumbers<PropToolRange>(tool, options, path, true)};
    if (kind == u"select") {
      // The tool's own array replaces the shared list outright, even when empty; any other value
      // here is passed over without an error.
      const Json own = tool.value(QStringLiteral("options"));
      return {PropToolSelect{own.isArray() ? propToolElements(own) : optionList}};
    }
    if (kind == u"color") return {PropToolColor{}};
    if (kind == u"code") {
      const auto lang = template_json::optionalText(tool, QStringLiteral("lang"), path);
      return {PropToolCode{lang.value_or(QStringLiteral("html"))}};
    }
    return {propToolPlainKind(kind)};
  }
  if (tool.isString()) {
    const QString kind = tool.toString().toLower();
    // The numbers come from the options alone here, so the path handed down is already theirs; the
    // object form passes the tool's path and propToolNumberOr extends it.
    if (kind == u"slider") return {propToolNumbers<PropToolSlider>(tool, options, optionsPath, false)};
    if (kind == u"range") return {propToolNumbers<PropToolRange>(tool, options, optionsPath, false)};
    if (kind == u"select") return {PropToolSelect{optionList}};
    if (kind == u"color") return {PropToolColor{}};
    if (kind == u"code") {
      const auto lang = template_json::optionalText(options, QStringLiteral("lang"), optionsPath);
      return {PropToolCode{lang.value_or(QStringLiteral("html"))}};
    }
    return {propToolPlainKind(kind)};
  }
  // With no object or name as the tool, a non-empty option list alone is enough to make the
  // property a select.
  if (!optionList.isEmpty()) return {PropToolSelect{optionList}};
  return {PropToolNone{}};
}

QString PropTool::kindName() const {
  // Looked up by the variant's index, so the names must stand in the order of Kind's alternatives;
  // the assertion catches a missing name but not two swapped ones.
  static const char* const kNames[] = {"none",  "slider",   "range", "select", "color", "code", "customComponentCode",
                                       "image", "datetime", "date",  "time"};
  static_assert(std::size(kNames) == std::variant_size_v<Kind>);
  return QString::fromLatin1(kNames[kind.index()]);
}

Json PropTool::toJson() const {
  Json out = Json::object();
  // Absent numbers are written as null rather than left out, so a slider or range has all three
  // keys.
  if (const auto* slider = as<PropToolSlider>()) {
    out.set(QStringLiteral("min"), propToolNumberJson(slider->min));
    out.set(QStringLiteral("max"), propToolNumberJson(slider->max));
    out.set(QStringLiteral("step"), propToolNumberJson(slider->step));
  } else if (const auto* range = as<PropToolRange>()) {
    out.set(QStringLiteral("min"), propToolNumberJson(range->min));
    out.set(QStringLiteral("max"), propToolNumberJson(range->max));
    out.set(QStringLiteral("step"), propToolNumberJson(range->step));
  } else if (const auto* select = as<PropToolSelect>()) {
    Json options = Json::array();
    for (const Json& option : select->options) options.append(option);
    out.set(QStringLiteral("options"), std::move(options));
  } else if (const auto* code = as<PropToolCode>()) {
    out.set(QStringLiteral("lang"), code->lang);
  }
  out.set(QStringLiteral("runtimeType"), kindName());
  return out;
}

QString PropTool::toString() const {
  const QString head = QStringLiteral("PropTool.") + kindName() + u'(';
  const auto numbers = [&head](const auto& tool) {
    return head + QStringLiteral("min: ") + propToolNumberText(tool.min) + QStringLiteral(", max: ") +
           propToolNumberText(tool.max) + QStringLiteral(", step: ") + propToolNumberText(tool.step) + u')';
  };
  if (const auto* slider = as<PropToolSlider>()) return numbers(*slider);
  if (const auto* range = as<PropToolRange>()) return numbers(*range);
  if (const auto* select = as<PropToolSelect>()) {
    QStringList parts;
    for (const Json& option : select->options)
      parts.append(option.isString() ? option.toString() : option.dumpString());
    return head + QStringLiteral("options: [") + parts.join(QStringLiteral(", ")) + QStringLiteral("])");
  }
  if (const auto* code = as<PropToolCode>()) return head + QStringLiteral("lang: ") + code->lang + u')';
  return head + u')';
}

std::size_t qHash(const PropTool& tool, std::size_t seed) noexcept {
  // The kind's index goes in first, so a slider and a range with the same numbers start from
  // different values. Select options are mixed one after another, so their order counts, as it
  // does in equality.
  std::size_t h = template_json::hashMix(seed, tool.kind.index() + 0x700u);
  const auto numbers = [&h](const auto& t) {
    h = template_json::hashMix(h, propToolNumberHash(t.min));
    h = template_json::hashMix(h, propToolNumberHash(t.max));
    h = template_json::hashMix(h, propToolNumberHash(t.step));
  };
  if (const auto* slider = tool.as<PropToolSlider>())
    numbers(*slider);
  else if (const auto* range = tool.as<PropToolRange>())
    numbers(*range);
  else if (const auto* select = tool.as<PropToolSelect>()) {
    for (const Json& option : select->options) h = template_json::hashMix(h, quelva::qHash(option));
  } else if (const auto* code = tool.as<PropToolCode>()) {
    h = template_json::hashMix(h, qHash(code->lang));
  }
  return h;
}

}  // namespace ravureda
