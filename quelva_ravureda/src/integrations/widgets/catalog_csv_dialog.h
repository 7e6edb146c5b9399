#pragma once
// The catalogue feed dialog: the merchant picks TikTok, Facebook or both and
// asks the platform for the direct download link of the store's catalogue
// file, then opens or copies it. A reply that arrives after the merchant
// picked another platform is dropped, so a link never shows under the wrong
// platform. The link is outside input: only an http or https address with a
// host is opened; an empty one is neither opened nor copied. The dialog holds
// nothing typed: a change of language draws its body again, with the platform
// chosen and the link got.

#include "quelva/core/json_object.h"

#include <QCoro/QCoroTask>
#include <QPointer>
#include <QString>
#include <QWidget>

#include <functional>
#include <memory>
#include <optional>

class QPushButton;
class QVBoxLayout;

namespace quelva {
struct Store;
}

namespace ravureda {

class ClipboardService;
class IconDialog;
class UrlLauncher;

struct CatalogCsvServices {
  // Asks for the link of a platform ("tiktok", "facebook", "both") of a
  // store; without it the dialog cannot ask and its button stays off.
  std::function<QCoro::Task<quelva::JsonObject>(QString platform, QString storeId)> generate;
  UrlLauncher* launcher = nullptr;      // the system's when none
  ClipboardService* clipboard = nullptr;  // the system's when none
};

class CatalogCsvDialog final : public QWidget {
  Q_OBJECT

 public:
  CatalogCsvDialog(QString storeId, QString initialPlatform, CatalogCsvServices services, QWidget* parent = nullptr);
  ~CatalogCsvDialog() override;

  [[nodiscard]] const QString& selectedPlatform() const { return selected_; }
  [[nodiscard]] bool isLoading() const { return loading_; }
  [[nodiscard]] const std::optional<quelva::JsonObject>& result() const { return result_; }
  void selectPlatform(const QString& platform);
  // The body's button.
  void generate();
  void openLink();
  void copyLink();

 private:
  struct Latest;
  static QCoro::Task<void> runGenerate(QPointer<CatalogCsvDialog> self);
  [[nodiscard]] QString link() const;
  void render();

  QString storeId_;
  QString selected_;
  CatalogCsvServices services_;
  bool loading_ = false;
  std::optional<quelva::JsonObject> result_;
  std::unique_ptr<Latest> latest_;
  QVBoxLayout* body_;
};

// Opens the dialog over `context` for `store` with `platform` chosen;
// returns at once.
IconDialog* showCatalogCsvDialog(QWidget* context, const quelva::Store& store, const QString& platform,
                                 CatalogCsvServices services);

}  // namespace ravureda
