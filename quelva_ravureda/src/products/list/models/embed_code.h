#pragma once
// The snippet that shows one product of a store on another web site, in its
// two forms: an HTML element after the embed script, or a script that loads
// the embed script and creates the embed itself.

#include <QString>

#include <optional>

namespace quelva {
struct Store;
}

namespace ravureda {

// What the merchant chooses in the embed dialog, with its starting values.
struct EmbedCodeSettings {
  QString theme = QStringLiteral("light");
  QString width = QStringLiteral("100%");
  QString height = QStringLiteral("700px");
  // False: the HTML form; true: the script form.
  bool scriptForm = false;

  bool operator==(const EmbedCodeSettings&) const = default;
};

// The storefront host of `store`: its slug under the platform's storefront
// domain, never its own domain (the embed script is served by the
// storefront only). None without a store or with an empty slug, where a
// snippet could not load anything.
[[nodiscard]] std::optional<QString> embedHost(const quelva::Store* store);

// The values go in escaped for where they stand (an HTML attribute, a
// JavaScript string), so a typed quote cannot end its value and add code to
// the merchant's page; values without such characters stay as typed. Lines
// are joined by "\n", with no line feed at the end.
[[nodiscard]] QString htmlCode(const EmbedCodeSettings& settings, const QString& host, const QString& productId);
[[nodiscard]] QString jsCode(const EmbedCodeSettings& settings, const QString& host, const QString& productId);
// The form that `settings` selects.
[[nodiscard]] QString embedCode(const EmbedCodeSettings& settings, const QString& host, const QString& productId);

}  // namespace ravureda
