/*
 * Opens the product's integration dialogs and its copy dialog over a widget the caller gives. The
 * name lists say which names belong here, and openProductDialog picks the launcher by that name.
 * It hands the launcher a save that either accepts or refuses, leaves the launched task waiting on
 * the dialog, then finds the dialog by object name, which proves that it opened. The copy dialog
 * is reported ready through a check that the caller polls.
 */
#include "tools/screen_session/product_dialogs.h"

#include "quelva/configs/config_repository.h"
#include "quelva/core/quelva.h"
#include "quelva/core/quelva_validation_exception.h"
#include "quelva/stores/store.h"
#include "quelva_ravureda/src/products/copy/copy_product_bloc.h"
#include "quelva_ravureda/src/stores/bloc/reravuza_stores_bloc.h"
#include "quelva_ravureda/src/stores/views/copy_product_dialog.h"
#include "quelva_ravureda/src/stores/views/dialogs/google_sheets_integration_data_edit_dialog.h"
#include "quelva_ravureda/src/stores/views/dialogs/product_integration_dialogs.h"

#include <QPointer>
#include <QPushButton>

#include <stdexcept>

namespace capture_dialogs {
namespace {

// The caller's save: refused with two reasons when asked, else stored.
template <typename Data>
ravureda::ProductDataSave<Data> captureProductSave(bool refused) {
  // The flag is captured by value because the dialog may call this after openProductDialog has
  // returned.
  return [refused](Data) -> QCoro::Task<void> {
    // Thrown inside a coroutine, the refusal is kept in the task and comes out where the save is
    // awaited, not at the call.
    if (refused)
      throw quelva::QuelvaValidationException(
          {{QStringLiteral("The pixel list of this product is full."), std::nullopt, std::nullopt},
           {QStringLiteral("Choose at most 10 pixels."), std::nullopt, std::nullopt}});
    co_return;
  };
}

// Starts the launcher and leaves the dialog open; the capture ends the program.
template <typename Data>
QCoro::Task<void> captureProductLaunch(QCoro::Task<std::optional<Data>> launched) {
  // The parameter keeps the launched task in this coroutine's frame, so it outlives the caller,
  // which drops the returned task without awaiting it.
  co_await std::move(launched);
}

}  // namespace

QStringList productDialogNames() {
  return {QStringLiteral("meta-pixel-product"), QStringLiteral("tiktok-pixel-product"),
          QStringLiteral("payment-product"), QStringLiteral("google-sheets-product")};
}

QStringList copyDialogNames() { return {QStringLiteral("copy-product")}; }

std::function<bool()> openCopyDialog(QWidget* root, const quelva::Product& product) {
  ravureda::showCopyProductDialog(root, product);
  const QPointer<QWidget> context(root);
  // Each poll looks the bloc up again through a guarded pointer, so a destroyed root or a bloc not
  // yet there reads as "not ready" instead of leaving a dangling pointer.
  return [context] {
    const auto* bloc = context ? context->findChild<ravureda::CopyProductBloc*>() : nullptr;
    return bloc != nullptr && !bloc->state().loading;
  };
}

QCoro::Task<void> openProductDialog(QWidget* context, ravureda::ReravuzaStoresBloc& stores, QString name,
                                    bool refused) {
  QString dialogName;
  if (name == u"meta-pixel-product") {
    captureProductLaunch(ravureda::showMetaPixelIntegrationDataEditDialog(
        context, stores, {}, captureProductSave<quelva::MetaPixelData>(refused)));
    dialogName = QStringLiteral("metaPixelProductDialog");
  } else if (name == u"tiktok-pixel-product") {
    captureProductLaunch(ravureda::showTiktokPixelIntegrationDataEditDialog(
        context, stores, {}, captureProductSave<quelva::TiktokPixelData>(refused)));
    dialogName = QStringLiteral("tiktokPixelProductDialog");
  } else if (name == u"payment-product") {
    quelva::PaymentMethodData fresh;
    fresh.enabled = true;
    captureProductLaunch(ravureda::showPaymentMethodIntegrationDataEditDialog(
        context, stores, quelva::qv().configs(), fresh, captureProductSave<quelva::PaymentMethodData>(refused)));
    dialogName = QStringLiteral("paymentMethodProductDialog");
  } else if (name == u"google-sheets-product") {
    // A product exporting to the store's sheet, its file and tab loaded.
    quelva::GoogleSheetsData data;
    data.spreadsheetId = QStringLiteral("sheet_orders");
    data.sheetName = QStringLiteral("Sheet1");
    // Without a current store the id is empty and the dialog still opens.
    const QString storeId = stores.state().store ? stores.state().store->id : QString();
    captureProductLaunch(ravureda::showGoogleSheetsIntegrationDataEditDialog(
        context, data, captureProductSave<quelva::GoogleSheetsData>(refused), storeId,
        ravureda::GoogleSheetFileAndTabSelector::Services{.actions = &quelva::qv().actions()}));
    dialogName = QStringLiteral("googleSheetsProductDialog");
  } else {
    throw std::runtime_error("unknown product dialog");
  }
  // The search needs both the type and the object name to match, and it runs right after the
  // launch, so the launcher must have created the dialog under `context` before it first suspends.
  auto* dialog = context->findChild<ravureda::ProductIntegrationDataDialog*>(dialogName);
  if (!dialog) throw std::runtime_error("the product dialog did not open");
  // Saving only when refused leaves the dialog untouched otherwise.
  if (refused) dialog->save();
  co_return;
}

}  // namespace capture_dialogs
