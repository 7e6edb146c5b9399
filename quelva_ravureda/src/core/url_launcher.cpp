/*
 * Puts Qt's desktop services and clipboard behind process-wide objects, keeps the contact address
 * in one shared string, and tests or builds URLs. The launcher passes on the address it is given;
 * isWebAddress is a separate question for the caller to ask first.
 */
#include "quelva_ravureda/src/core/url_launcher.h"

#include <QClipboard>
#include <QDesktopServices>
#include <QGuiApplication>

namespace ravureda {

namespace {

class DesktopUrlLauncher final : public UrlLauncher {
 public:
  bool open(const QUrl& url) override { return QDesktopServices::openUrl(url); }
};

class SystemClipboard final : public ClipboardService {
 public:
  void setText(const QString& text) override { QGuiApplication::clipboard()->setText(text); }
  [[nodiscard]] QString text() const override { return QGuiApplication::clipboard()->text(); }
};

// The string is built on first use, so the setter works however early it is called; until then the
// default applies.
QString& platformContactAddressSetting() {
  static QString address = QStringLiteral("contact@quelva.dz");
  return address;
}

}  // namespace

UrlLauncher& systemUrlLauncher() {
  static DesktopUrlLauncher launcher;
  return launcher;
}

ClipboardService& systemClipboard() {
  static SystemClipboard clipboard;
  return clipboard;
}

bool isWebAddress(const QUrl& url) {
  const QString scheme = url.scheme().toLower();
  // The host is required because "https:page" has the right scheme but names no server.
  return url.isValid() && !url.host().isEmpty() && (scheme == QLatin1String("http") || scheme == QLatin1String("https"));
}

QString platformContactAddress() { return platformContactAddressSetting(); }

void setPlatformContactAddress(const QString& address) { platformContactAddressSetting() = address; }

// Encoding keeps a subject such as "A & B" in one piece: it becomes "A%20%26%20B", so its "&" does
// not start a new field.
QUrl mailLink(const QString& address, const QString& subject, const QString& body) {
  // The address is encoded too, so that nothing in it can add to the query.
  const QByteArray text = "mailto:" + QUrl::toPercentEncoding(address, "@") + "?subject=" +
                          QUrl::toPercentEncoding(subject) + "&body=" + QUrl::toPercentEncoding(body);
  // The text is already encoded; strict mode yields an invalid QUrl for malformed input instead of
  // repairing it.
  return QUrl::fromEncoded(text, QUrl::StrictMode);
}

}  // namespace ravureda
