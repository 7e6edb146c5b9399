#pragma once
// The desktop self-update facility: checks the update service's manifest for
// a newer build, downloads the files that differ from the installed ones,
// and replaces the program with them. It reports through changed(); the
// coordinator of the update dialog follows it.

#include <QCoro/QCoroTask>
#include <QObject>
#include <QString>

namespace ravureda {

class SelfUpdateFacility : public QObject {
  Q_OBJECT

 public:
  using QObject::QObject;
  ~SelfUpdateFacility() override = default;

  // Reads the manifest and, when a newer build exists, the list of its files
  // with their hashes, and compares them with the installed files. Throws on
  // an unreachable service, a malformed file, a refused address or path.
  virtual QCoro::Task<void> checkManifest() = 0;
  // Fetches every file that differs and checks it before anything is
  // replaced; reports progress and, at the end, downloadFinished(). Throws
  // when a file cannot be fetched or fails its check, leaving the installed
  // program as it was.
  virtual QCoro::Task<void> download() = 0;
  // Puts the downloaded files in place of the installed ones (all or none)
  // and starts the program again. Throws when the files cannot be put in
  // place; the installed program is then as it was.
  virtual void applyAndRestart() = 0;

  // Set by checkManifest: the manifest's newest build is above the running
  // one.
  [[nodiscard]] bool updateNeeded() const { return updateNeeded_; }
  // 0 .. 1 of the bytes to download.
  [[nodiscard]] double downloadProgress() const { return downloadProgress_; }
  [[nodiscard]] bool downloadFinished() const { return downloadFinished_; }

 signals:
  void changed();

 protected:
  void setUpdateNeeded(bool needed);
  void setDownloadProgress(double progress);
  void setDownloadFinished(bool finished);

 private:
  bool updateNeeded_ = false;
  double downloadProgress_ = 0;
  bool downloadFinished_ = false;
};

}  // namespace ravureda
