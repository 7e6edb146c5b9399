#pragma once
// The printed ticket as a reader sees it: the PDF's text through the poppler
// tools, and its page count.

#include <QFile>
#include <QProcess>
#include <QString>
#include <QTemporaryDir>

namespace ravureda::pos_test {

struct PdfText {
  QString text;
  int pages = 0;
};

// The text of a PDF as the poppler tools read it, and its page count.
inline PdfText readPdf(const QByteArray& pdf) {
  QTemporaryDir dir;
  const QString path = dir.filePath(QStringLiteral("ticket.pdf"));
  QFile file(path);
  file.open(QIODevice::WriteOnly);
  file.write(pdf);
  file.close();
  PdfText read;
  QProcess text;
  text.start(QStringLiteral("pdftotext"), {QStringLiteral("-enc"), QStringLiteral("UTF-8"), path, QStringLiteral("-")});
  // The test runner's limit stops a hung tool; a tool that did not run says
  // why in the text every check prints.
  if (!text.waitForFinished(-1) || text.exitStatus() != QProcess::NormalExit || text.exitCode() != 0) {
    read.text = QStringLiteral("pdftotext did not read the ticket: %1 %2")
                    .arg(text.errorString(), QString::fromUtf8(text.readAllStandardError()));
    return read;
  }
  // The tools give Arabic in its presentation forms, wrapped in direction
  // marks: compare in plain letters.
  read.text = QString::fromUtf8(text.readAllStandardOutput()).normalized(QString::NormalizationForm_KC);
  read.text.removeIf([](QChar c) { return c.category() == QChar::Other_Format; });
  QProcess info;
  info.start(QStringLiteral("pdfinfo"), {path});
  info.waitForFinished(-1);
  for (const QString& line : QString::fromUtf8(info.readAllStandardOutput()).split(u'\n')) {
    if (line.startsWith(QLatin1String("Pages:"))) read.pages = line.mid(6).trimmed().toInt();
  }
  return read;
}

}  // namespace ravureda::pos_test
