#pragma once
// Saving and sharing a file a generation made (a picture, a voice-over), one
// way for every AI screen. The holder of a screen owns one: it writes the
// bytes under their name into a folder of its own, then hands the file to
// the merchant through the share step (on the desktop the save dialog that
// copies it where the merchant chooses), or saves it straight into a folder.

#include <QCoro/QCoroTask>
#include <QByteArray>
#include <QString>

#include <exception>
#include <memory>
#include <optional>

class QTemporaryDir;

namespace ravureda {

class FileShareService;

// What became of a file handed over.
struct GeneratedFileHandOver {
  // Where the file went; none when the merchant gave up or it was not written.
  std::optional<QString> place;
  // Why the program's own copy could not be written (a FileSaveException
  // by its kind); null when it was written.
  std::exception_ptr notWritten;
};

class GeneratedFileSaver {
 public:
  // None: the desktop's own share step. `folder`: where the saver makes its
  // folder; empty: the system's temporary folder.
  explicit GeneratedFileSaver(FileShareService* share = nullptr, QString folder = {});
  ~GeneratedFileSaver();
  GeneratedFileSaver(const GeneratedFileSaver&) = delete;
  GeneratedFileSaver& operator=(const GeneratedFileSaver&) = delete;

  // Writes `bytes` as `fileName` (its last path segment only) into a new
  // folder of the saver's own, kept while the saver lives, and hands it
  // over. A failed share step (the copy where the merchant chose) is thrown
  // as the share service throws it.
  QCoro::Task<GeneratedFileHandOver> handOver(QByteArray bytes, QString fileName, QString mimeType,
                                              QString subject);

  // The two steps of handOver, for a holder that shows the save dialog's
  // wait apart: the written path (throws FileSaveException), then the place
  // the file went to, or none when the merchant gave up.
  [[nodiscard]] QString writeCopy(const QByteArray& bytes, const QString& fileName);
  QCoro::Task<std::optional<QString>> share(QString path, QString mimeType, QString subject);

  // Writes `bytes` as `baseName`.`extension` into `folder`, by default the
  // downloads folder, a name already taken numbered; the written path.
  // Throws FileSaveException when the folder is missing or cannot be written.
  [[nodiscard]] QString saveInto(const QByteArray& bytes, const QString& baseName, const QString& extension,
                                 const QString& folder = {}) const;

 private:
  FileShareService* share_;
  QString folder_;
  std::unique_ptr<QTemporaryDir> files_;
  int handedOver_ = 0;
};

}  // namespace ravureda
