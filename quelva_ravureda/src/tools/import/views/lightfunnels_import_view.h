#pragma once
// The Lightfunnels importer page: two steps over the page's state holder. The
// first takes product links, one a line, and checks them; the second shows
// the products found for the merchant to choose from, and "Confirm Import"
// creates the chosen ones, after a confirmation, then opens the store's
// products.
//
// Results of work that arrive after the page went change nothing.
#include "quelva_ravureda/src/tools/import/views/import_view_kit.h"

#include <QCoro/QCoroTask>
#include <QWidget>

#include <functional>
#include <optional>

class QLabel;
class QPlainTextEdit;
class QPushButton;
class QStackedWidget;

namespace ravureda {

class ImportProductGrid;
class LightfunnelsImportProvider;
struct ImportTile;

class LightfunnelsImportView final : public ImportStepsView {
  Q_OBJECT

 public:
  LightfunnelsImportView(LightfunnelsImportProvider& provider, ProductImportPageServices services,
                         QWidget* parent = nullptr);
  ~LightfunnelsImportView() override;

 protected:
  void resizeEvent(QResizeEvent* event) override;

 private:
  void build() override;
  void render() override;
  QWidget* buildLinksStep();
  QWidget* buildConfirmationStep();
  QWidget* buildBar();
  QCoro::Task<void> checkProduct();
  QCoro::Task<void> confirmImport();

  LightfunnelsImportProvider& provider_;
  bool confirming_ = false;

  QStackedWidget* linksPages_ = nullptr;
  QPlainTextEdit* linksField_ = nullptr;
  QLabel* linksMessage_ = nullptr;
  ImportProductGrid* grid_ = nullptr;
  QPushButton* back_ = nullptr;
  QWidget* backSpace_ = nullptr;
  ImportAction primary_;
};

// The links field's message for `links`: none when it holds a link and every
// line that is not blank begins with "http".
[[nodiscard]] std::optional<QString> lightfunnelsLinksMessage(const QString& links);

// The tiles of the fetched products, in their order.
[[nodiscard]] QList<ImportTile> lightfunnelsTiles(const LightfunnelsImportProvider& provider);

}  // namespace ravureda
