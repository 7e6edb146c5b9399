#pragma once
// The importer pages of WooCommerce and YouCan: three steps on one page (the
// shop's address, the choice of products, the result) over the page's state
// holder, with a bottom bar whose primary action moves between them. The two
// pages differ in a few parts (the exact-path option and example line, the
// help card, the result step, the messages), chosen by the page's kind.
//
// Results of work that arrive after the page went change nothing.
#include "quelva_ravureda/src/tools/import/views/import_view_kit.h"

#include <QCoro/QCoroTask>
#include <QString>
#include <QWidget>

#include <optional>

#include <functional>

class QBoxLayout;
class QCheckBox;
class QLabel;
class QLineEdit;
class QPushButton;
class QStackedWidget;
class QVBoxLayout;

namespace ravureda {

class ImportProductGrid;
class ProductImportProvider;
class QuelvaAnimatedLogo;
struct ImportTile;

class ProductImportView final : public ImportStepsView {
  Q_OBJECT

 public:
  // `fetch` starts the holder's fetch of an address; `tiles` gives the grid's
  // tiles of the fetched products; `exactPath` reads and sets the
  // WooCommerce exact-path choice (null for YouCan).
  struct Source {
    ImportPlatform platform = ImportPlatform::wooCommerce;
    std::function<QCoro::Task<void>(QString address)> fetch;
    std::function<QList<ImportTile>(bool resultStep)> tiles;
    std::function<int()> productCount;
    std::function<bool()> exactPath;
    std::function<void(bool)> setExactPath;
  };

  ProductImportView(ProductImportProvider& provider, Source source, ProductImportPageServices services,
                    QWidget* parent = nullptr);
  ~ProductImportView() override;

  // Whether `text` reads as an address with a scheme and a host.
  [[nodiscard]] static bool validateUrl(const QString& text);
  // The address field's message for `text`: none for an address that
  // validateUrl takes.
  [[nodiscard]] static std::optional<QString> addressMessage(const QString& text);

 protected:
  void resizeEvent(QResizeEvent* event) override;

 private:
  void build() override;
  void render() override;
  void renderBar(bool narrow);
  QWidget* buildAddressStep();
  QWidget* buildSelectionStep();
  QWidget* buildResultStep();
  QWidget* buildBar();
  [[nodiscard]] bool narrow() const;
  [[nodiscard]] QString exampleAddress() const;

  void onUrlChanged(const QString& text);
  QCoro::Task<void> checkStore();
  QCoro::Task<void> confirmSelection();

  ProductImportProvider& provider_;
  Source source_;
  bool validUrl_ = false;

  // Address step.
  QStackedWidget* addressPages_ = nullptr;
  QLineEdit* urlField_ = nullptr;
  QAction* validMark_ = nullptr;
  QLabel* urlMessage_ = nullptr;
  QCheckBox* exactPath_ = nullptr;
  QVBoxLayout* addressErrorSlot_ = nullptr;
  QString shownAddressError_;
  QLabel* exampleLine_ = nullptr;
  QWidget* helpCard_ = nullptr;
  // Selection step.
  QStackedWidget* selectionPages_ = nullptr;
  ImportProductGrid* grid_ = nullptr;
  // Result step.
  QuelvaAnimatedLogo* resultLogo_ = nullptr;
  QLabel* resultPercent_ = nullptr;
  QLabel* resultLine_ = nullptr;
  QVBoxLayout* resultErrorSlot_ = nullptr;
  QString shownResultError_;
  ImportProductGrid* resultGrid_ = nullptr;
  // Bottom bar.
  QBoxLayout* bar_ = nullptr;
  QStackedWidget* barStart_ = nullptr;
  QPushButton* selectAll_ = nullptr;
  QPushButton* deselectAll_ = nullptr;
  QPushButton* back_ = nullptr;
  ImportAction primary_;
};

}  // namespace ravureda
