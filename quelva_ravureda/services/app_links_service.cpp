/*
 * Passes links to listeners through the signal of one process-wide object, and picks the first
 * valid link with a given scheme from command-line arguments.
 */
#include "quelva_ravureda/services/app_links_service.h"

namespace ravureda {

AppLinksService::AppLinksService(QObject* parent) : QObject(parent) {}

AppLinksService& AppLinksService::instance() {
  static AppLinksService* service = new AppLinksService;  // lives until the process ends
  return *service;
}

void AppLinksService::deliver(const QUrl& link) { emit linkReceived(link); }

std::optional<QUrl> linkFromArguments(const QStringList& arguments, const QString& scheme) {
  // Index 0 holds the program's own name, so the search starts at 1.
  for (qsizetype i = 1; i < arguments.size(); ++i) {
    const QUrl url(arguments[i], QUrl::StrictMode);
    if (url.isValid() && !url.isRelative() && url.scheme().compare(scheme, Qt::CaseInsensitive) == 0) return url;
  }
  return std::nullopt;
}

}  // namespace ravureda

#include "moc_app_links_service.cpp"
