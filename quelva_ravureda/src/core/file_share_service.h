#pragma once
// Handing a file the program wrote to the user: on phones the system's
// share sheet; on the desktop a save dialog that copies the file where the
// user chooses, then "open containing folder". Behind an interface so that
// screens test offscreen and tests read what was shared.

#include <QCoro/QCoroTask>
#include <QString>

#include <optional>

namespace ravureda {

class FileSaveDialog;
class UrlLauncher;

struct SharedFile {
  QString path;
  QString mimeType;
  QString subject;
};

class FileShareService {
 public:
  virtual ~FileShareService() = default;
  // Completes when the user is done; the place the file went to, or none
  // when the user gave up (nothing was saved). Throws FileSaveException when
  // the file could not be copied there.
  virtual QCoro::Task<std::optional<QString>> share(SharedFile file) = 0;
  // Shows the folder of a path that share() returned in the file manager.
  virtual void openContainingFolder(const QString& path) = 0;
};

// The desktop's share step: the save dialog suggests the file's own name and
// extension; the copy is written beside the target and renamed over it.
class SaveDialogFileShare final : public FileShareService {
 public:
  SaveDialogFileShare(FileSaveDialog& dialog, UrlLauncher& launcher) : dialog_(dialog), launcher_(launcher) {}
  QCoro::Task<std::optional<QString>> share(SharedFile file) override;
  void openContainingFolder(const QString& path) override;

 private:
  FileSaveDialog& dialog_;
  UrlLauncher& launcher_;
};

// The system save dialog (over the active window); the folder opens through
// the installed URL launching. The host's file saving plugin carries it; the
// app reaches it through nativeFileShare().
[[nodiscard]] FileShareService& systemFileShare();

}  // namespace ravureda
