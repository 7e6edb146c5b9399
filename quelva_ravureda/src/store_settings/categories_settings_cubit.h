#pragma once
// The holder behind the categories page: one store's categories as the
// server's first page lists them, read again after every change. Loads are
// not merged: when two overlap, the one that ends last sets the list, and
// the page shows the progress while any runs. A failed load keeps the list
// it had and leaves a notice for the page.
//
// create, update and remove send their request and, once it succeeded, wait
// for the reload; a failure travels to the caller (the dialogs stay open
// with what the merchant typed) and no reload runs.

#include "quelva/categories/category.h"
#include "quelva/core/list_response.h"
#include "quelva_ravureda/src/core/bloc.h"
#include "quelva_ravureda/src/core/error_text.h"

#include <QList>
#include <QString>

#include <optional>
#include <variant>

namespace quelva {
class CategoryRepository;
}

namespace ravureda {

struct CategoriesSettingsState {
  // None until the first load succeeded.
  std::optional<QList<quelva::Category>> categories;
  // The categories of the last load that this program could not read.
  QList<quelva::UnreadableRecord> unreadable;
  bool loading = false;
  // Why the last load failed, worded when shown; a new failure has a new
  // serial.
  FailureReason loadFailure;
  quint64 loadFailureSerial = 0;
  friend bool operator==(const CategoriesSettingsState&, const CategoriesSettingsState&) = default;
};

namespace categories_settings_event {
struct Load {
  friend bool operator==(const Load&, const Load&) = default;
};
}  // namespace categories_settings_event

using CategoriesSettingsEvent = std::variant<categories_settings_event::Load>;

class CategoriesSettingsCubit final : public Bloc<CategoriesSettingsState, CategoriesSettingsEvent> {
  Q_OBJECT

 public:
  // The repository outlives the holder. The first load starts at once.
  CategoriesSettingsCubit(quelva::CategoryRepository& repository, QString storeId, QObject* parent = nullptr);
  ~CategoriesSettingsCubit() override;

  [[nodiscard]] const QString& storeId() const { return storeId_; }

  // Never throws; ends when this load has ended.
  QCoro::Task<void> load();
  QCoro::Task<void> create(quelva::CategoryCreate payload);
  QCoro::Task<void> update(QString id, quelva::CategoryUpdate payload);
  QCoro::Task<void> remove(QString id);

 protected:
  QCoro::Task<void> handle(CategoriesSettingsEvent event, Run run) override;

 private:
  void setLoading(int delta);

  quelva::CategoryRepository& repository_;
  QString storeId_;
  int runningLoads_ = 0;
};

}  // namespace ravureda
