#pragma once
// Opening addresses outside the program ("tel:", "sms:", web pages) and the
// system clipboard, behind small interfaces so that screens can be tested
// offscreen and tests can read what was opened or copied.

#include <QString>
#include <QUrl>

namespace ravureda {

class UrlLauncher {
 public:
  virtual ~UrlLauncher() = default;
  // False when no application took the address.
  virtual bool open(const QUrl& url) = 0;
};

class ClipboardService {
 public:
  virtual ~ClipboardService() = default;
  virtual void setText(const QString& text) = 0;
  [[nodiscard]] virtual QString text() const = 0;
};

// The desktop's handlers (QDesktopServices) and the system clipboard. The
// host's plugins carry them; the app reaches them through
// native_facilities.h.
[[nodiscard]] UrlLauncher& systemUrlLauncher();
[[nodiscard]] ClipboardService& systemClipboard();

// Addresses that come from data (a payment page the platform returns) are
// opened only when they are web addresses.
[[nodiscard]] bool isWebAddress(const QUrl& url);

// The platform's contact address, a deployment setting (--contact-email).
[[nodiscard]] QString platformContactAddress();
void setPlatformContactAddress(const QString& address);
// "mailto:" + `address` + "?subject=" + `subject` + "&body=" + `body`, the
// subject and the body percent-encoded as URI components.
[[nodiscard]] QUrl mailLink(const QString& address, const QString& subject, const QString& body);

}  // namespace ravureda
