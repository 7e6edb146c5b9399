#pragma once
// The print system's printers and Qt's print dialog, in a module loaded when
// something is first printed (Qt's print support is not needed before).

#include <QPageLayout>
#include <QString>
#include <QStringList>

class QDialog;
class QWidget;

namespace quelva_modules {

class Printing {
 public:
  static constexpr const char* kModuleName = "quelva_printing";
  static constexpr int kVersion = 1;

  // What the print dialog was left set to.
  struct Choice {
    QPageLayout layout;
    // The PDF file to write, when the dialog printed to a file; else empty.
    QString pdfFile;
    QString printer;
    int copies = 1;
  };

  virtual ~Printing() = default;
  [[nodiscard]] virtual QStringList printerNames() = 0;
  [[nodiscard]] virtual QString defaultPrinterName() = 0;
  // A print dialog over `parent` for a page of `layout`, not yet open; the
  // printer it sets up lives as long as the dialog.
  [[nodiscard]] virtual QDialog* newPrintDialog(QWidget* parent, const QPageLayout& layout) = 0;
  // What a dialog of newPrintDialog was left set to.
  [[nodiscard]] virtual Choice choice(QDialog* dialog) = 0;
};

}  // namespace quelva_modules
