/*
 * Backs the Printing interface with Qt's printer list and print dialog. Each new dialog gets a
 * printer of its own, from which choice later reads the settings back.
 */
#include "modules/printing/printing_module.h"

#include "modules/module_entry.h"

#include <QPrintDialog>
#include <QPrinter>
#include <QPrinterInfo>

namespace quelva_modules {

namespace {

class QtPrinting final : public Printing {
 public:
  QStringList printerNames() override { return QPrinterInfo::availablePrinterNames(); }
  QString defaultPrinterName() override { return QPrinterInfo::defaultPrinterName(); }

  QDialog* newPrintDialog(QWidget* parent, const QPageLayout& layout) override {
    auto* printer = new QPrinter(QPrinter::HighResolution);
    printer->setPageLayout(layout);
    auto* dialog = new QPrintDialog(printer, parent);
    // The dialog does not own a printer passed to it. destroyed is emitted from QObject's
    // destructor, after QPrintDialog's has run, so the printer outlasts the dialog's use of it.
    QObject::connect(dialog, &QObject::destroyed, [printer] { delete printer; });
    return dialog;
  }

  Choice choice(QDialog* dialog) override {
    // The cast is unchecked: dialog must come from newPrintDialog.
    const QPrinter* printer = static_cast<QPrintDialog*>(dialog)->printer();
    Choice choice;
    choice.layout = printer->pageLayout();
    if (printer->outputFormat() == QPrinter::PdfFormat) choice.pdfFile = printer->outputFileName();
    choice.printer = printer->printerName();
    choice.copies = printer->copyCount();
    return choice;
  }
};

}  // namespace

}  // namespace quelva_modules

QUELVA_MODULE_ENTRY(quelva_modules::Printing, quelva_modules::QtPrinting)
