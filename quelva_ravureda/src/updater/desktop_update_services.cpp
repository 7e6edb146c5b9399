/*
 * Puts together the services of the real program: addresses as plain values, the rest as
 * callbacks.
 */
#include "quelva_ravureda/src/updater/desktop_update_services.h"

#include "quelva_ravureda/src/core/native_facilities.h"
#include "quelva_ravureda/src/core/url_launcher.h"
#include "quelva_ravureda/src/updater/installed_program.h"
#include "quelva_ravureda/src/updater/linux_self_update_facility.h"


namespace ravureda {

// Replaces the path and drops query and fragment, so a host given with "/a?x=1#y" still yields
// just the manifest's path.
QUrl DesktopUpdateServices::manifestUrlFor(const QUrl& storageHost) {
  QUrl url = storageHost;
  url.setPath(QStringLiteral("/ravureda/app-archive.json"));
  url.setQuery(QString());
  url.setFragment(QString());
  return url;
}

// The callbacks capture `program` by value and so may outlive the caller's object. quitWhenAllowed
// stays empty here.
DesktopUpdateServices DesktopUpdateServices::forProgram(const QUrl& storageHost, const QUrl& webAppUrl,
                                                        const InstalledProgram& program) {
  DesktopUpdateServices services;
  services.manifestUrl = manifestUrlFor(storageHost);
  services.webFallbackUrl = webAppUrl;
  services.readBuildNumber = [program] { return program.buildNumber(); };
  services.makeFacility = [program](const QUrl& manifestUrl) -> std::unique_ptr<SelfUpdateFacility> {
    return std::make_unique<LinuxSelfUpdateFacility>(manifestUrl, program);
  };
  services.openExternal = [](const QUrl& url) { return nativeUrlLauncher().open(url); };
  return services;
}

}  // namespace ravureda
