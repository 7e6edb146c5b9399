#pragma once
// The self-update facility of the Linux build. It talks to the update
// service through a plain client (no platform headers or credentials), only
// over https (plain http only to a loopback test host), and replaces files in
// the program's own install folder only:
// - every listed path must stay inside that folder;
// - every file is fetched into a working folder inside it and checked against
//   its listed length and BLAKE2b-512 digest before anything is replaced;
// - the files are then moved into place together, and moved back should one
//   of them fail, so the program is either the old build or the new one.

#include "quelva_ravureda/src/updater/installed_program.h"
#include "quelva_ravureda/src/updater/self_update_facility.h"
#include "quelva_ravureda/src/updater/update_manifest.h"

#include <QByteArray>
#include <QUrl>

#include <functional>
#include <memory>
#include <stdexcept>
#include <vector>

class QTemporaryDir;

namespace quelva {
class HttpClient;
}

namespace ravureda {

// A failed step of self-update; the message says which file or address.
class SelfUpdateError : public std::runtime_error {
 public:
  explicit SelfUpdateError(const QString& message) : std::runtime_error(message.toStdString()) {}
};

class LinuxSelfUpdateFacility final : public SelfUpdateFacility {
  Q_OBJECT

 public:
  // Starts the program again once the files are in place; the default
  // starts the running executable with its arguments and quits this one.
  using Restarter = std::function<void(const InstalledProgram&)>;

  LinuxSelfUpdateFacility(QUrl manifestUrl, InstalledProgram program, Restarter restart = {},
                          QObject* parent = nullptr);
  ~LinuxSelfUpdateFacility() override;

  QCoro::Task<void> checkManifest() override;
  QCoro::Task<void> download() override;
  void applyAndRestart() override;

  // The files of the newest build that differ from the installed ones (after
  // checkManifest).
  [[nodiscard]] QStringList pendingPaths() const;

 private:
  struct PendingFile {
    QString path;  // clean, relative to the install folder
    QByteArray digest;
    qint64 length = 0;
  };

  QCoro::Task<QByteArray> fetchSmall(QUrl url, QString what);
  QCoro::Task<void> fetchFile(const PendingFile& file, QString stagedPath, qint64 doneBefore, qint64 total);
  [[nodiscard]] QUrl fileUrl(const QString& path) const;

  QUrl manifestUrl_;
  InstalledProgram program_;
  Restarter restart_;
  quelva::HttpClient* client_;  // a plain client, a child of this object
  QString itemUrl_;
  std::vector<PendingFile> pending_;
  std::unique_ptr<QTemporaryDir> staging_;
};

// Base64 of the BLAKE2b-512 digest of the file at `path`; empty when it
// cannot be read. The form of "calculatedHash" in a build's hashes.json.
[[nodiscard]] QString fileHashBase64(const QString& path);

}  // namespace ravureda
