#pragma once
// The product's own page: a copy of the storefront template's product page,
// edited for this product alone, and the switch that tells the storefront to
// use it. Both live in the product's metadata ("templateData",
// "productTemplateEnabled") and go out with the product's save.
//
// The holder fetches the storefront template at the first "Edit" or
// "Reset" of the visit; "Edit" then opens the template editor in a dialog
// over the whole window, and later "Edit"s open it at once on what was
// kept. "Reset" fetches again every time. While either runs (and while the
// dialog is open) the holder is busy and a second press does nothing.

#include "quelva_ravureda/src/stores/views/product/product_panel_rules.h"

#include <QCoro/QCoroTask>
#include <QObject>
#include <QPointer>
#include <QUrl>

#include <functional>
#include <optional>

namespace quelva {
class Actions;
struct Store;
}

namespace ravureda {

class ModalOverlay;
class ProductEditorBloc;
class TemplateEditorView;

struct ProductPageTemplateServices {
  QUrl templateServiceUrl;  // empty: the deployment's
  // The open store, for the template editor's own tools.
  std::function<std::optional<quelva::Store>()> currentStore;
  // What the editor's AI dialogs ask; none: the editor offers no AI.
  quelva::Actions* aiActions = nullptr;
};

class ProductPageTemplateHolder final : public QObject {
  Q_OBJECT

 public:
  // `editor` outlives the holder.
  ProductPageTemplateHolder(ProductEditorBloc& editor, ProductPageTemplateServices services,
                            QObject* parent = nullptr);
  ~ProductPageTemplateHolder() override;

  [[nodiscard]] bool busy() const { return busy_; }
  // What "Edit" opens on; none until the template was fetched in this visit.
  [[nodiscard]] const std::optional<ProductPageTemplate>& prepared() const { return prepared_; }
  // The dialog of the editor while it is open.
  [[nodiscard]] ModalOverlay* editorDialog() const;
  [[nodiscard]] TemplateEditorView* editorView() const;

  // The switch: "productTemplateEnabled" in the metadata.
  void setEnabled(bool enabled);
  // Errors show as snack bars over `context`.
  QCoro::Task<void> openEditor(QWidget* context);
  QCoro::Task<void> reset(QWidget* context);

 signals:
  void busyChanged(bool busy);

 private:
  void setBusy(bool busy);
  // The page into the metadata as "templateData", with the switch on.
  void storePage(const quelva::Json& json);
  // The editor's save: the page into the metadata, the switch on, the dialog closed.
  void keep(const TemplateData& data);

  ProductEditorBloc& editor_;
  ProductPageTemplateServices services_;
  std::optional<ProductPageTemplate> prepared_;
  bool busy_ = false;
  QPointer<ModalOverlay> dialog_;
  QPointer<TemplateEditorView> view_;
};

}  // namespace ravureda
