/*
 * Builds the text of the embed snippet from a host, a product id and the chosen settings.
 * embedHost gives the host or nothing, and a caller needs one before either form can be built.
 * embedCode then picks the form; both put the same script address and the same four values into a
 * fixed list of lines and join them. They differ in the escaping, since each value has to survive
 * the parser that reads it, HTML or JavaScript.
 */
#include "quelva_ravureda/src/products/list/models/embed_code.h"

#include "quelva/stores/store.h"
#include "quelva/stores/store_extensions.h"

#include <QStringList>

namespace ravureda {

namespace {

// For a double-quoted attribute value and for text between elements.
QString embedHtmlEscaped(const QString& value) {
  // Each input character is looked at once and the result goes to a separate string, so the
  // ampersand of an entity just written is not escaped again.
  QString out;
  out.reserve(value.size());
  for (const QChar c : value) {
    switch (c.unicode()) {
      case '&': out += QStringLiteral("&amp;"); break;
      case '<': out += QStringLiteral("&lt;"); break;
      case '>': out += QStringLiteral("&gt;"); break;
      case '"': out += QStringLiteral("&quot;"); break;
      default: out += c;
    }
  }
  return out;
}

// For a JavaScript string in single or double quotes. "<" goes as an escape
// too: the script form usually ends up inside a <script> element, which a
// "</script>" in a value would close.
QString embedScriptEscaped(const QString& value) {
  QString out;
  out.reserve(value.size());
  for (const QChar c : value) {
    switch (c.unicode()) {
      case '\\': out += QStringLiteral("\\\\"); break;
      case '\'': out += QStringLiteral("\\'"); break;
      case '"': out += QStringLiteral("\\\""); break;
      case '\n': out += QStringLiteral("\\n"); break;
      case '\r': out += QStringLiteral("\\r"); break;
      case '<': out += QStringLiteral("\\x3C"); break;
      // U+2028 and U+2029 are line terminators in JavaScript, which older engines do not accept
      // raw inside a string literal.
      case 0x2028: out += QStringLiteral("\\u2028"); break;
      case 0x2029: out += QStringLiteral("\\u2029"); break;
      default: out += c;
    }
  }
  return out;
}

QString embedScriptUrl(const QString& host) { return QStringLiteral("https://") + host + QStringLiteral("/embed.js"); }

}  // namespace

std::optional<QString> embedHost(const quelva::Store* store) {
  if (!store || store->slug.isEmpty()) return std::nullopt;
  return store->slug + QLatin1Char('.') + quelva::storefrontDomain();
}

QString htmlCode(const EmbedCodeSettings& settings, const QString& host, const QString& productId) {
  const auto attribute = [](const char* name, const QString& value) {
    // Name and value go in through one arg() call: a "%1" typed in the value stays text, where
    // chained calls would take it for a placeholder.
    return QStringLiteral("  %1=\"%2\"").arg(QLatin1String(name), embedHtmlEscaped(value));
  };
  const QStringList lines{
      QStringLiteral("<!-- Storefront embed script -->"),
      QStringLiteral("<script src=\"%1\"></script>").arg(embedHtmlEscaped(embedScriptUrl(host))),
      QString(),
      QStringLiteral("<!-- Product embed -->"),
      QStringLiteral("<qv-embed "),
      attribute("product-id", productId),
      attribute("height", settings.height),
      attribute("width", settings.width),
      attribute("theme", settings.theme),
      QStringLiteral("></qv-embed>"),
  };
  return lines.join(QLatin1Char('\n'));
}

QString jsCode(const EmbedCodeSettings& settings, const QString& host, const QString& productId) {
  const auto option = [](const char* name, const QString& value, bool last) {
    // The value stands in single quotes, so a typed it's comes out as it\'s; the last option goes
    // without a comma.
    return QStringLiteral("    %1: '%2'%3").arg(QLatin1String(name), embedScriptEscaped(value),
                                                last ? QString() : QStringLiteral(","));
  };
  // The handler is assigned after the element is appended, yet in time: the browser loads such a
  // script asynchronously and fires its load event only after the running code has ended.
  const QStringList lines{
      QStringLiteral("// Add the storefront embed script to the page"),
      QStringLiteral("const script = document.createElement('script');"),
      QStringLiteral("script.src = \"%1\";").arg(embedScriptEscaped(embedScriptUrl(host))),
      QStringLiteral("document.head.appendChild(script);"),
      QString(),
      QStringLiteral("// Create the embed when the script is loaded"),
      QStringLiteral("script.onload = () => {"),
      QStringLiteral("  QuelvEmbed.create('#product-container', {"),
      option("productId", productId, false),
      option("height", settings.height, false),
      option("width", settings.width, false),
      option("theme", settings.theme, true),
      QStringLiteral("  });"),
      QStringLiteral("};"),
  };
  return lines.join(QLatin1Char('\n'));
}

QString embedCode(const EmbedCodeSettings& settings, const QString& host, const QString& productId) {
  return settings.scriptForm ? jsCode(settings, host, productId) : htmlCode(settings, host, productId);
}

}  // namespace ravureda
