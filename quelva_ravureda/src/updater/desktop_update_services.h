#pragma once
// What the update check and the update dialog reach outside themselves: the
// update service's address, the web fallback, the running build number, the
// self-update facility, the external browser and the program's quit. Tests
// replace each part.

#include <QCoro/QCoroTask>
#include <QUrl>

#include <functional>
#include <memory>
#include <optional>

namespace ravureda {

class SelfUpdateFacility;
struct InstalledProgram;

struct DesktopUpdateServices {
  // The manifest: "app-archive.json" under "/ravureda/" of the storage host.
  QUrl manifestUrl;
  // The platform's web app, opened when the download cannot be done.
  QUrl webFallbackUrl;
  // The running program's build number; none when it cannot be read.
  std::function<std::optional<QString>()> readBuildNumber;
  // A new facility for the manifest address.
  std::function<std::unique_ptr<SelfUpdateFacility>(const QUrl& manifestUrl)> makeFacility;
  // Opens an address in the external browser; false when nothing opened it.
  std::function<bool(const QUrl&)> openExternal;
  // Runs the restart once the program may quit: a screen with unsaved edits
  // asks its leave question first. False, with nothing run, when the
  // merchant stays. None: the restart runs at once.
  std::function<QCoro::Task<bool>(std::function<void()> restart)> quitWhenAllowed;

  // The program's own set-up: the Linux facility over the running program's
  // install folder, the manifest under `storageHost` (scheme and host), the
  // platform's web app at `webAppUrl` for a manual update.
  [[nodiscard]] static DesktopUpdateServices forProgram(const QUrl& storageHost, const QUrl& webAppUrl,
                                                        const InstalledProgram& program);
  [[nodiscard]] static QUrl manifestUrlFor(const QUrl& storageHost);
};

}  // namespace ravureda
