#pragma once
// Takes what the desktop would open, for the web schemes and the dangerous
// ones, in place of the system's handlers while it lives.

#include <QDesktopServices>
#include <QList>
#include <QObject>
#include <QUrl>

namespace ravureda::core_testing {

class OpenedUrls final : public QObject {
  Q_OBJECT

 public:
  OpenedUrls() {
    for (const char* scheme : kSchemes) QDesktopServices::setUrlHandler(QString::fromLatin1(scheme), this, "take");
  }
  ~OpenedUrls() override {
    for (const char* scheme : kSchemes) QDesktopServices::unsetUrlHandler(QString::fromLatin1(scheme));
  }
  QList<QUrl> urls;

 public slots:
  void take(const QUrl& url) { urls.append(url); }

 private:
  static constexpr const char* kSchemes[] = {"http", "https", "file", "smb", "javascript"};
};

}  // namespace ravureda::core_testing
