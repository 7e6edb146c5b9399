#pragma once
// Built-in wilaya and commune lookup for address fields: the order form, the
// carrier dialogs and settings, shipping rates and store branches read it
// without asking the server. It shares its numbering with the `state` texts:
// a commune code, read as a number, indexes that wilaya's list of names.

#include <QList>
#include <QString>

#include <optional>

namespace ravureda {

enum class AlgeriaScript { arabic, latin };

// "AlgeriaScript." followed by the value's name.
[[nodiscard]] QString toString(AlgeriaScript script);

struct Wilaya {
  QString code;
  QString name;

  bool operator==(const Wilaya&) const = default;
};

struct Commune {
  QString code;
  QString name;
  QString stateCode;

  bool operator==(const Commune&) const = default;
};

// The 58 wilayas in code order, codes "01" to "58".
[[nodiscard]] QList<Wilaya> getAllStates(AlgeriaScript lang = AlgeriaScript::arabic);

// The wilaya whose code `code` reads as, with `code` kept as given ("5" stays
// "5") and its name in `lang`; absent outside 1 to 58 or when `code` is no
// number.
[[nodiscard]] std::optional<Wilaya> getStateByCode(const QString& code, AlgeriaScript lang = AlgeriaScript::arabic);

// The communes of one wilaya in table order with codes "01", "02", ... and
// Latin names; empty outside 1 to 58 or when `stateCode` is no number.
[[nodiscard]] QList<Commune> getCitiesByStateCode(const QString& stateCode);

// One commune by its position in its wilaya, both texts kept as given. Unlike
// the other lookups, a code or stateCode that is no number stands for 1 rather
// than for nothing. The table has Latin names only, so `lang` changes nothing.
[[nodiscard]] std::optional<Commune> getCityByCode(const QString& code, const QString& stateCode,
                                                   AlgeriaScript lang = AlgeriaScript::arabic);

}  // namespace ravureda
