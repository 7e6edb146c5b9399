#include "quelva_ravureda/src/core/file_share_service.h"

#include "quelva_ravureda/src/core/helpers/csv_file.h"
#include "quelva_ravureda/src/core/native_facilities.h"
#include "quelva_ravureda/src/core/url_launcher.h"

#include <QApplication>
#include <QFile>
#include <QFileInfo>
#include <QStringList>
#include <QUrl>

namespace ravureda {

QCoro::Task<std::optional<QString>> SaveDialogFileShare::share(SharedFile file) {
  const QFileInfo source(file.path);
  QStringList extensions;
  if (!source.suffix().isEmpty()) extensions << source.suffix();
  std::optional<QString> chosen = co_await dialog_.chooseSavePath(source.fileName(), extensions);
  if (!chosen) co_return std::nullopt;
  const QString target = *chosen;
  QFile in(file.path);
  if (!in.open(QIODevice::ReadOnly))
    throw FileSaveException(QStringLiteral("Cannot read %1: %2").arg(file.path, in.errorString()).toStdString());
  writeFileReplacing(target, in.readAll());
  co_return target;
}

void SaveDialogFileShare::openContainingFolder(const QString& path) {
  (void)launcher_.open(QUrl::fromLocalFile(QFileInfo(path).absolutePath()));
}

FileShareService& systemFileShare() {
  // The dialog's parent is looked up when it opens: the window may change.
  class ActiveWindowSaveDialog final : public FileSaveDialog {
   public:
    QCoro::Task<std::optional<QString>> chooseSavePath(QString suggestedName, QStringList extensions) override {
      SystemFileSaveDialog dialog(QApplication::activeWindow());
      std::optional<QString> chosen = co_await dialog.chooseSavePath(std::move(suggestedName), std::move(extensions));
      co_return chosen;
    }
  };
  // The folder opens through the host's URL launching, looked up when it
  // opens: the host installs it after this share may have been made.
  class InstalledUrlLauncher final : public UrlLauncher {
   public:
    bool open(const QUrl& url) override { return nativeUrlLauncher().open(url); }
  };
  static ActiveWindowSaveDialog dialog;
  static InstalledUrlLauncher launcher;
  static SaveDialogFileShare share(dialog, launcher);
  return share;
}

}  // namespace ravureda
