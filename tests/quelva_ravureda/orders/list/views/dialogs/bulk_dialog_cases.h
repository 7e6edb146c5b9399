/*
 * Builds a table that lets one test loop open and read different carriers' bulk dialogs in the
 * same way, and scans the headers for class names to compare with that table. Openers that return
 * a task are run to completion, so the caller gets a finished dialog or a null pointer. They take
 * their HTTP client from the running platform instance, which must therefore be set up before a
 * case is opened.
 */
#pragma once
// Every carrier's bulk-send dialog as the orders screen opens it, for the
// tests that drive them all, and the bulk sends the sources hold: a test
// that checks its list against them fails for a new bulk dialog left out.

#include "quelva/core/quelva.h"
#include "quelva/orders/order.h"
#include "quelva/stores/store.h"
#include "quelva_ravureda/src/orders/list/views/dialogs/carrier_bulk_dialog.h"
#include "quelva_ravureda/src/orders/list/views/dialogs/carrier_bulk_send.h"
#include "quelva_ravureda/src/orders/list/views/dialogs/dispatch_bulk_view.h"
#include "quelva_ravureda/src/orders/list/views/dialogs/ecomanager_bulk.h"
#include "quelva_ravureda/src/orders/list/views/dialogs/yalidine_bulk_dialog.h"
#include "quelva_ravureda/src/orders/list/views/dialogs/yalidine_bulk_session.h"
#include "quelva_ravureda/src/orders/list/views/dialogs/zimou_bulk_dialog.h"
#include "quelva_ravureda/src/widgets/form_dialog.h"
#include "tests/support/async_helpers.h"

#include <gtest/gtest.h>

#include <QDirIterator>
#include <QFile>
#include <QLabel>
#include <QPointer>
#include <QRegularExpression>
#include <QSet>

#include <functional>

namespace ravureda::bulk_dialogs_test {

// One bulk dialog: its send's class, the carrier's name at the double, how
// it opens, its Send button, and the line inside it that sums the rows up.
struct BulkDialogCase {
  // Spelled exactly as in the class declaration, because bulkSendClassesInSources() returns bare
  // class names.
  const char* sendClass;
  const char* carrier;
  const char* startButton;
  // The QPointer turns null once the dialog is deleted, so a test can watch for its closing.
  std::function<QPointer<FormDialog>(QWidget*, const QList<quelva::Order>&, const quelva::Store&)> open;
  // May be empty, as in the zimou case; test it before calling, since an empty std::function
  // throws.
  std::function<QString(FormDialog*)> inDialog;
};

inline QString carrierBulkCounters(FormDialog* dialog) {
  QStringList shown;
  // isVisibleTo() ignores whether the dialog itself is on screen and leaves out only cards hidden
  // within it. Two visible cards A and B with counts 2 and 1 give "A 2, B 1".
  for (const CarrierBulkSummaryCard* card : dialog->findChild<CarrierBulkView*>()->summaryCards())
    if (card->isVisibleTo(dialog)) shown << QStringLiteral("%1 %2").arg(card->label()).arg(card->count());
  return shown.join(QStringLiteral(", "));
}
inline QString carrierBulkCountLine(FormDialog* dialog) { return dialog->findChild<CarrierBulkView*>()->countLabel()->text(); }
inline QString dispatchBulkSummaryLine(FormDialog* dialog) {
  // Drops the first two lines of the label: "a\nb\nc\nd" gives "c\nd", and a text of two lines or
  // fewer gives an empty string.
  return dialog->findChild<DispatchBulkView*>()->summaryLabel()->text().split(u'\n').mid(2).join(u'\n');
}

inline QList<BulkDialogCase> bulkDialogCases() {
  // Looked up when a case opens, not when the list is built, so the list holds no reference to a
  // client.
  const auto client = []() -> quelva::HttpClient& { return quelva::qv().client(); };
  return {
      {"EcotrackBulkSend", "ecotrack", "carrierBulkSend",
       [client](QWidget* over, const QList<quelva::Order>& orders, const quelva::Store& store) {
         return test_support::runTask(openBulkSendToEcotrackDialog(over, orders, store, client(),
                                                     [] { return quelva::qv().signedInUserId(); }));
       },
       carrierBulkCounters},
      {"ZrexpressBulkSend", "zrexpress", "carrierBulkSend",
       [client](QWidget* over, const QList<quelva::Order>& orders, const quelva::Store& store) {
         return test_support::runTask(openBulkSendToZrexpressDialog(over, orders, store, client()));
       },
       carrierBulkCounters},
      {"MaystroBulkSend", "maystroDelivery", "carrierBulkSend",
       [client](QWidget* over, const QList<quelva::Order>& orders, const quelva::Store& store) {
         return test_support::runTask(openBulkSendToMaystroDialog(over, orders, store, client()));
       },
       carrierBulkCountLine},
      {"YalidineBulkSession", "yalidine", "yalidineBulkStart",
       [client](QWidget* over, const QList<quelva::Order>& orders, const quelva::Store& store) {
         QPointer<FormDialog> dialog = test_support::runTask(openBulkSendToYalidineDialog(over, orders, store, client()));
         if (dialog) {
           auto* session = dialog->findChild<YalidineBulkSession*>();
           // The session may still be rematching when the dialog opens, so the case waits for that
           // to end before handing it over. EXPECT is needed here: a fatal ASSERT returns void,
           // which this lambda cannot.
           EXPECT_TRUE(test_support::waitUntil([&] { return !session->isRematching(); }));
         }
         return dialog;
       },
       dispatchBulkSummaryLine},
      {"ZimouBulkSend", "zimou", "zimouBulkSend",
       [client](QWidget* over, const QList<quelva::Order>& orders, const quelva::Store& store) {
         return test_support::runTask(openBulkSendToZimouExpressDialog(over, orders, store, client()));
       },
       // Its tabs count pending and sent orders only.
       {}},
      {"EcomanagerBulkSession", "ecomanager", "ecomanagerBulkStart",
       [](QWidget* over, const QList<quelva::Order>& orders, const quelva::Store& store) {
         // This opener returns its dialog directly, so there is no task to run.
         return QPointer<FormDialog>(openBulkSendToEcomanagerDialog(over, orders, store, quelva::qv().client()));
       },
       dispatchBulkSummaryLine},
  };
}

// The classes of the sources that derive from the one bulk send.
inline QSet<QString> bulkSendClassesInSources() {
  QSet<QString> found;
  // Captures the name from "class FooSend final : public CarrierBulkSend", with or without final.
  // The closing \b rejects longer base names such as CarrierBulkSendRow. A class that lists
  // another base first, or derives through an intermediate class, is not matched.
  static const QRegularExpression derived(QStringLiteral(R"(class\s+(\w+)\s+(?:final\s+)?:\s*public\s+CarrierBulkSend\b)"));
  QDirIterator files(QStringLiteral(QUELVA_SOURCE_DIR "/quelva_ravureda/src"), {QStringLiteral("*.h")}, QDir::Files,
                     QDirIterator::Subdirectories);
  while (files.hasNext()) {
    QFile file(files.next());
    // An unreadable header is skipped silently, so its classes would be absent from the result.
    if (!file.open(QIODevice::ReadOnly)) continue;
    const QString text = QString::fromUtf8(file.readAll());
    // One header may declare several sends, hence the global match; the set folds repeated names
    // into one.
    for (auto match = derived.globalMatch(text); match.hasNext();) found << match.next().captured(1);
  }
  return found;
}

}  // namespace ravureda::bulk_dialogs_test
