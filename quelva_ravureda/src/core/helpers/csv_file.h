#pragma once
// Saving text chosen by the user to a file: the save dialog sits behind an
// interface so that tests choose the path, or cancel, without a window.

#include <QCoro/QCoroTask>
#include <QString>
#include <QStringList>

#include <optional>
#include <stdexcept>
#include <string>

class QWidget;

namespace ravureda {

class FileSaveDialog {
 public:
  virtual ~FileSaveDialog() = default;
  // The path the user chose, or none when they cancelled. `extensions` are
  // without dots ("csv").
  virtual QCoro::Task<std::optional<QString>> chooseSavePath(QString suggestedName, QStringList extensions) = 0;
};

// The system's save dialog, over `parent` (may be null).
class SystemFileSaveDialog final : public FileSaveDialog {
 public:
  explicit SystemFileSaveDialog(QWidget* parent = nullptr) : parent_(parent) {}
  QCoro::Task<std::optional<QString>> chooseSavePath(QString suggestedName, QStringList extensions) override;

 private:
  QWidget* parent_;
};

// Why a file could not be written, as far as the system says.
enum class FileSaveFailure {
  accessDenied,       // the folder or the file may not be written
  noSpace,            // the disk (or the user's quota) is full
  unsupportedFormat,  // the kind of file is refused
  unexpected,
};

// The chosen file could not be written.
class FileSaveException : public std::runtime_error {
 public:
  explicit FileSaveException(const std::string& what, FileSaveFailure kind = FileSaveFailure::unexpected)
      : std::runtime_error(what), kind_(kind) {}
  [[nodiscard]] FileSaveFailure kind() const noexcept { return kind_; }

 private:
  FileSaveFailure kind_;
};

// The kind of a failed write from the file's error and the system's error
// number taken right after the failing call; `opening` tells whether the file
// failed to open (there a resource error means too many open files, while
// writing it means a full disk).
[[nodiscard]] FileSaveFailure fileSaveFailureOf(int fileError, int systemError, bool opening);

// Writes `bytes` beside `path` and renames the result over it, so a failed
// write never leaves half a file where an old one was. Throws
// FileSaveException naming the path, with the kind of the failure.
void writeFileReplacing(const QString& path, const QByteArray& bytes);

// Asks where to save `content` (UTF-8), suggesting `fileName` and allowing
// CSV files only, and writes it there, replacing a file of that name. The
// path written, or none when the user cancelled (nothing is written then).
// Throws FileSaveException when the file cannot be written.
QCoro::Task<std::optional<QString>> saveStringToFile(FileSaveDialog& dialog, QString content, QString fileName);

// One CSV field appended to `out`: quoted when it holds a comma, a double
// quote, CR or LF, with inner quotes doubled.
void appendCsvField(QString& out, QStringView value);
// The same for text that came from outside (a customer's name, a note) in a
// file meant for spreadsheets: a value that a spreadsheet would run as a
// formula (first character "=", "+", "-", "@", tab or CR) gets a leading
// single quote, and the field is then always quoted, so it shows as text.
void appendCsvTextField(QString& out, QStringView value);

// Rows as CSV: rows joined by CR LF (none after the last), values by ",";
// a value holding a comma, a double quote, CR or LF is quoted, with inner
// quotes doubled.
[[nodiscard]] QString csvText(const QList<QStringList>& rows);

// Saves `rows` as "shipping_rates.csv" through saveStringToFile.
QCoro::Task<std::optional<QString>> saveCsvFile(FileSaveDialog& dialog, QList<QStringList> rows);

}  // namespace ravureda
