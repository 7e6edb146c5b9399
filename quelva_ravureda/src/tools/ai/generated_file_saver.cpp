/*
 * Writes generated bytes to disk and passes the file on, through the share service or straight
 * into a folder. handOver chains writeCopy and share, which can also be called one by one in that
 * order. The copies sit under one temporary directory, made at the first copy and removed with the
 * saver, so the saver must outlive any use of their paths. saveInto uses none of this.
 */
#include "quelva_ravureda/src/tools/ai/generated_file_saver.h"

#include "quelva_ravureda/src/core/file_share_service.h"
#include "quelva_ravureda/src/core/helpers/csv_file.h"
#include "quelva_ravureda/src/core/native_facilities.h"
#include "quelva_ravureda/src/uploader/cubit/widgets/image_editor_integration.h"

#include <QDir>
#include <QTemporaryDir>

namespace ravureda {

GeneratedFileSaver::GeneratedFileSaver(FileShareService* share, QString folder)
    : share_(share), folder_(std::move(folder)) {}

// Defined here because the header only declares QTemporaryDir, and unique_ptr needs the full type
// to delete it.
GeneratedFileSaver::~GeneratedFileSaver() = default;

QString GeneratedFileSaver::writeCopy(const QByteArray& bytes, const QString& fileName) {
  if (!files_)
    files_ = folder_.isEmpty() ? std::make_unique<QTemporaryDir>()
                               : std::make_unique<QTemporaryDir>(QDir(folder_).filePath(QStringLiteral("shared-XXXXXX")));
  if (!files_->isValid())
    throw FileSaveException("There is no folder for the file to share: " + files_->errorString().toStdString());
  // Each file in a folder of its own, under its own name: the save dialog
  // suggests that name, and an earlier file is never replaced.
  const QString folder = QString::number(++handedOver_);
  const QDir base(files_->path());
  if (!base.mkpath(folder))
    throw FileSaveException("The folder for the file to share could not be made in " + files_->path().toStdString());
  // Both kinds of separator are cut, then leading dots: "a/b\.cat.png" becomes "cat.png", and ".."
  // ends up empty and is named "file".
  QString name = fileName.section(QLatin1Char('/'), -1).section(QLatin1Char('\\'), -1);
  while (name.startsWith(QLatin1Char('.'))) name.remove(0, 1);
  if (name.trimmed().isEmpty()) name = QStringLiteral("file");
  const QString path = QDir(base.filePath(folder)).filePath(name);
  writeFileReplacing(path, bytes);
  return path;
}

QCoro::Task<std::optional<QString>> GeneratedFileSaver::share(QString path, QString mimeType, QString subject) {
  auto sharing = fileShareOrNative(share_).share(SharedFile{std::move(path), std::move(mimeType), std::move(subject)});
  std::optional<QString> place = co_await std::move(sharing);
  co_return place;
}

QCoro::Task<GeneratedFileHandOver> GeneratedFileSaver::handOver(QByteArray bytes, QString fileName, QString mimeType,
                                                                QString subject) {
  GeneratedFileHandOver result;
  QString path;
  // Only the write is guarded: its failure is returned in notWritten, while an exception from the
  // share step below reaches the awaiting caller.
  try {
    path = writeCopy(bytes, fileName);
  } catch (...) {
    result.notWritten = std::current_exception();
    co_return result;
  }
  auto sharing = share(std::move(path), std::move(mimeType), std::move(subject));
  result.place = co_await std::move(sharing);
  co_return result;
}

QString GeneratedFileSaver::saveInto(const QByteArray& bytes, const QString& baseName, const QString& extension,
                                     const QString& folder) const {
  // The extension serves twice, for the MIME type and for the file's name.
  return saveExportedImageBytes(bytes, mimeTypeForImageExtension(extension), extension, baseName, folder);
}

}  // namespace ravureda
