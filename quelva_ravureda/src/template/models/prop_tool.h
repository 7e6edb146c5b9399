#pragma once
// Which editor a property of the template schema gets: a closed set of eleven
// kinds, read from a definition's "tool" (an object with a "type", or a bare
// kind name, in any letter case) together with its "toolOptions" and
// "selectOptions".

#include "quelva/core/json.h"

#include <QList>
#include <QString>

#include <cstddef>
#include <optional>
#include <variant>

namespace ravureda {

struct PropToolNone {
  friend bool operator==(const PropToolNone&, const PropToolNone&) { return true; }
};
struct PropToolSlider {
  std::optional<double> min, max, step;
  friend bool operator==(const PropToolSlider&, const PropToolSlider&) = default;
};
// Read and kept; its editor is the one of the property's type.
struct PropToolRange {
  std::optional<double> min, max, step;
  friend bool operator==(const PropToolRange&, const PropToolRange&) = default;
};
struct PropToolSelect {
  QList<quelva::Json> options;  // texts or objects, as the schema gives them
  friend bool operator==(const PropToolSelect& a, const PropToolSelect& b) { return a.options == b.options; }
};
struct PropToolColor {
  friend bool operator==(const PropToolColor&, const PropToolColor&) { return true; }
};
struct PropToolCode {
  QString lang = QStringLiteral("html");
  friend bool operator==(const PropToolCode&, const PropToolCode&) = default;
};
struct PropToolCustomComponentCode {
  friend bool operator==(const PropToolCustomComponentCode&, const PropToolCustomComponentCode&) { return true; }
};
struct PropToolImage {
  friend bool operator==(const PropToolImage&, const PropToolImage&) { return true; }
};
struct PropToolDateTime {
  friend bool operator==(const PropToolDateTime&, const PropToolDateTime&) { return true; }
};
struct PropToolDate {
  friend bool operator==(const PropToolDate&, const PropToolDate&) { return true; }
};
struct PropToolTime {
  friend bool operator==(const PropToolTime&, const PropToolTime&) { return true; }
};

struct PropTool {
  using Kind = std::variant<PropToolNone, PropToolSlider, PropToolRange, PropToolSelect, PropToolColor, PropToolCode,
                            PropToolCustomComponentCode, PropToolImage, PropToolDateTime, PropToolDate, PropToolTime>;
  Kind kind;

  // `tool` is the definition's "tool" value, `definition` the whole property
  // definition. A value of a kind the rules refuse (a "toolOptions" that is
  // not an object, a "min" that is not a number ...) throws FormatException
  // naming `path`.
  [[nodiscard]] static PropTool parse(const quelva::Json& tool, const quelva::Json& definition,
                                      const QString& path = QStringLiteral("PropTool"));

  // "none", "slider", "range", "select", "color", "code",
  // "customComponentCode", "image", "datetime", "date" or "time".
  [[nodiscard]] QString kindName() const;
  // The kind's fields, then its name under "runtimeType". Not the form parse
  // reads, which looks for "type".
  [[nodiscard]] quelva::Json toJson() const;
  // "PropTool.slider(min: 1, max: 10, step: null)", "PropTool.color()" ...
  [[nodiscard]] QString toString() const;

  template <typename T>
  [[nodiscard]] const T* as() const {
    return std::get_if<T>(&kind);
  }

  friend bool operator==(const PropTool& a, const PropTool& b) { return a.kind == b.kind; }
  friend bool operator!=(const PropTool& a, const PropTool& b) { return !(a == b); }
};

[[nodiscard]] std::size_t qHash(const PropTool& tool, std::size_t seed = 0) noexcept;

}  // namespace ravureda
