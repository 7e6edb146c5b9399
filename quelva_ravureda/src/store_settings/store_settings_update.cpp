/*
 * Runs store saves as coroutines and reports their course in snacks. updateStore is the base:
 * loading snack, save through the saver, then a success snack or the failure rethrown.
 * updateStoreReporting wraps it and turns a failure into an error snack and an empty result;
 * saveStoreConfigs builds an update of the configuration alone and goes through updateStore or,
 * when quiet, straight to the saver. The screen may be destroyed while a save is awaited, so its
 * QPointer is tested again after each wait.
 */
#include "quelva_ravureda/src/store_settings/store_settings_update.h"

#include "quelva/stores/store.h"
#include "quelva/stores/store_configs.h"
#include "quelva_ravureda/i18n/strings.h"
#include "quelva_ravureda/i18n/strings_app_general.h"
#include "quelva_ravureda/i18n/strings_settings_view.h"
#include "quelva_ravureda/src/core/error_text.h"
#include "quelva_ravureda/src/widgets/snackbar_context.h"

#include <QDebug>
#include <QWidget>

#include <exception>

namespace ravureda {

QCoro::Task<quelva::Store> updateStore(QPointer<QWidget> screen, IntegrationSaver& saver, QString storeId,
                                       IntegrationSaver::UpdateBuilder build) {
  // Stays empty when the screen is already gone, so there is no snack to close later.
  std::optional<SnackBarId> loading;
  if (screen) {
    const QString text = LocaleSettings::instance().currentTranslations().app().general().update() + QStringLiteral("...");
    loading = SnackbarContextX::showLoadingSnackBar(screen, text);
  }
  std::optional<quelva::Store> saved;
  std::exception_ptr failure;
  try {
    auto request = saver.saveStore(std::move(storeId), std::move(build));
    saved = co_await std::move(request);
  } catch (...) {
    // Only stored here, so that the loading snack closes on both outcomes before the failure is
    // rethrown.
    failure = std::current_exception();
  }
  if (loading) SnackBarQueue::instance().close(*loading);
  if (failure) std::rethrow_exception(failure);
  if (screen)
    SnackbarContextX::showSuccessSnackBar(
        screen, [] { return LocaleSettings::instance().currentTranslations().settingsView().messages().updatedSuccessfully(); });
  // A failed save has left through the rethrow above, so `saved` holds a store here.
  quelva::Store result = *saved;
  co_return result;
}

QCoro::Task<std::optional<quelva::Store>> updateStoreReporting(QPointer<QWidget> screen, IntegrationSaver& saver,
                                                               QString storeId, IntegrationSaver::UpdateBuilder build) {
  std::optional<quelva::Store> saved;
  std::exception_ptr failure;
  try {
    auto request = updateStore(screen, saver, std::move(storeId), std::move(build));
    saved = co_await std::move(request);
  } catch (...) {
    failure = std::current_exception();
  }
  if (failure) {
    // Logged even when the screen is gone and no snack can show.
    qWarning().noquote() << errorLogText(failure);
    if (screen) SnackbarContextX::showErrorSnackBar(screen, errorText(failure));
  }
  co_return saved;
}

QCoro::Task<std::optional<quelva::Store>> saveStoreConfigs(QPointer<QWidget> screen, IntegrationSaver& saver,
                                                           QString storeId, ConfigsChange change,
                                                           RegionalSaveSnacks snacks) {
  // `change` moves into the builder and runs on the store the saver hands it, not on a copy taken
  // when the edit was made.
  IntegrationSaver::UpdateBuilder build = [change = std::move(change)](const quelva::Store& fresh) {
    quelva::StoreUpdate update;
    update.configs = change(fresh.configs);
    return update;
  };
  std::optional<quelva::Store> saved;
  std::exception_ptr failure;
  try {
    if (snacks == RegionalSaveSnacks::progress) {
      auto request = updateStore(screen, saver, std::move(storeId), std::move(build));
      saved = co_await std::move(request);
    } else {
      // The quiet path skips the loading and success snacks only; a failure still reaches the
      // snack below.
      auto request = saver.saveStore(std::move(storeId), std::move(build));
      saved = co_await std::move(request);
    }
  } catch (...) {
    failure = std::current_exception();
  }
  if (failure) {
    qWarning().noquote() << errorLogText(failure);
    if (screen)
      SnackbarContextX::showErrorSnackBar(
          screen, [] { return LocaleSettings::instance().currentTranslations().app().general().error(); });
  }
  co_return saved;
}

}  // namespace ravureda
