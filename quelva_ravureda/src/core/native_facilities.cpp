#include "quelva_ravureda/src/core/native_facilities.h"

#include "quelva_ravureda/src/core/app_log.h"
#include "quelva_ravureda/src/core/file_share_service.h"
#include "quelva_ravureda/src/core/helpers/csv_file.h"
#include "quelva_ravureda/src/core/url_launcher.h"

#include <QUrl>

namespace ravureda {

namespace {

// Stand-ins for a facility the host did not register, or that this machine
// lacks. Each says so in the log once per use and does nothing else.
class MissingUrlLauncher final : public UrlLauncher {
 public:
  bool open(const QUrl& url) override {
    // Only the scheme is logged, not the whole address.
    qCWarning(lcApp) << "[NativeFacilities] no URL launching here; not opened:" << url.scheme();
    return false;
  }
};

class MissingClipboard final : public ClipboardService {
 public:
  void setText(const QString&) override { qCWarning(lcApp) << "[NativeFacilities] no clipboard here; nothing copied"; }
  [[nodiscard]] QString text() const override { return {}; }
};

class MissingFileShare final : public FileShareService {
 public:
  // The co_return makes this a coroutine even though the throw comes first, so the exception is
  // kept in the task and reaches the caller at co_await, not at the call.
  QCoro::Task<std::optional<QString>> share(SharedFile file) override {
    throw FileSaveException(QStringLiteral("No file saving on this machine: %1 was not saved")
                                .arg(file.path)
                                .toStdString());
    co_return std::nullopt;
  }
  void openContainingFolder(const QString&) override {}
};

// A local static is built on first use, so it is ready even for callers that run during static
// initialisation.
NativeFacilities& installedNativeFacilities() {
  static NativeFacilities facilities;
  return facilities;
}

}  // namespace

const NativeFacilities& nativeFacilities() { return installedNativeFacilities(); }

// Replaces the whole set, not single entries, and takes no lock. Installed objects must outlive
// their use through the accessors.
void setNativeFacilities(NativeFacilities facilities) { installedNativeFacilities() = std::move(facilities); }

// A reference obtained earlier does not follow a later installation; ask again instead of keeping
// it.
UrlLauncher& nativeUrlLauncher() {
  static MissingUrlLauncher missing;
  UrlLauncher* installed = nativeFacilities().launcher;
  return installed ? *installed : missing;
}

ClipboardService& nativeClipboard() {
  static MissingClipboard missing;
  ClipboardService* installed = nativeFacilities().clipboard;
  return installed ? *installed : missing;
}

FileShareService& nativeFileShare() {
  static MissingFileShare missing;
  FileShareService* installed = nativeFacilities().fileShare;
  return installed ? *installed : missing;
}

UrlLauncher& launcherOrNative(UrlLauncher* given) { return given ? *given : nativeUrlLauncher(); }

ClipboardService& clipboardOrNative(ClipboardService* given) { return given ? *given : nativeClipboard(); }

FileShareService& fileShareOrNative(FileShareService* given) { return given ? *given : nativeFileShare(); }

// May return null, so callers must test the result.
quelva::FileService* filesOrInstalled(quelva::FileService* given) { return given ? given : nativeFacilities().files; }

// Null when no camera factory is installed; otherwise each call runs the factory and the caller
// owns the result.
std::unique_ptr<QRFrameSource> openNativeCamera() {
  const QRFrameSourceFactory& camera = nativeFacilities().camera;
  if (!camera) return nullptr;
  return camera();
}

}  // namespace ravureda
