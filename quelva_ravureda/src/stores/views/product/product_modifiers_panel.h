#pragma once
// The modifiers panel of the product editor: the variant tree, the quantity
// offers and the add-ons, one section under the other. It owns nothing:
// every section draws the editor holder's values and sends it its changes,
// so they are in the product at once and go out with the next save.
//
// The variants wizard reads its tree only when it is built. The panel
// builds it anew when the section is switched on and whenever an AI reply
// replaced the modifiers (the holder's modifiersRevision rose), so the
// wizard never shows, and later writes back, a tree the reply replaced.

#include "quelva/core/json.h"
#include "quelva_ravureda/src/stores/views/product/product_modifiers.h"

#include <QCoro/QCoroTask>
#include <QStringList>
#include <QWidget>

#include <functional>
#include <optional>

class QVBoxLayout;

namespace ravureda {

class AddonPhotoOpener;
class ModifierListPanel;
class ModifierSectionTile;
class PanelRoute;
class ProductEditorBloc;
class ProductVariantsWizard;

// What a section's AI enhance button is given.
struct ModifierAiButtonSetup {
  ModifierSection section = ModifierSection::variants;
  // "set" while the section holds a value (a tree; a list with items), else none.
  std::function<std::optional<QString>()> currentValue;
  QString improvePrompt;
  QString generatePrompt;
  // The product JSON of a reply; the section's result handler.
  std::function<void(const quelva::Json& product)> onResult;
};
// Makes a section's AI button; none leaves the headers without one.
using ModifierAiButtonFactory = std::function<QWidget*(ModifierAiButtonSetup setup)>;

struct ModifiersPanelServices {
  ModifierAiButtonFactory aiButton;
  // None: the media library's picker. Outlives the panel.
  AddonPhotoOpener* addonPhotos = nullptr;
};

struct ModifiersPanelOptions {
  // The product's pictures when the panel opens, offered as option pictures.
  QStringList media;
  // None while the product is being created.
  std::optional<QString> productId;
  // The current store's currency symbol; empty without one.
  std::function<QString()> currencySymbol;
  // Calls `changed` whenever the current store may have changed, while `context` lives.
  std::function<void(QObject* context, std::function<void()> changed)> watchStores;
  ModifiersPanelServices services;
};

class ModifiersPanel final : public QWidget {
  Q_OBJECT

 public:
  // `editor` outlives the panel.
  ModifiersPanel(ProductEditorBloc& editor, ModifiersPanelOptions options, QWidget* parent = nullptr);

  // The result handlers of the sections' AI buttons: the reply's key of that
  // section replaces the section's value; a reply without it, or with one
  // the record reader refuses, changes nothing.
  void applyAiResult(ModifierSection section, const quelva::Json& product);
  // On at once with an empty tree; off only after the merchant confirms.
  QCoro::Task<void> toggleVariants(bool on);

  [[nodiscard]] ModifierSectionTile* variantsHeader() const { return variantsHeader_; }
  // None while the variants are switched off.
  [[nodiscard]] ProductVariantsWizard* variantsWizard() const { return wizard_; }
  [[nodiscard]] ModifierListPanel* offersPanel() const { return offers_; }
  [[nodiscard]] ModifierListPanel* addonsPanel() const { return addons_; }

 private:
  void render();
  QWidget* aiButton(ModifierSection section);

  ProductEditorBloc& editor_;
  ModifiersPanelOptions options_;
  ModifierSectionTile* variantsHeader_ = nullptr;
  QVBoxLayout* variantsColumn_ = nullptr;
  ProductVariantsWizard* wizard_ = nullptr;
  ModifierListPanel* offers_ = nullptr;
  ModifierListPanel* addons_ = nullptr;
  quint64 shownRevision_ = 0;
};

// Opens the panel over `context`: a side panel on windows 500 wide or more,
// else a sheet, with its close button; closing keeps every change.
PanelRoute* showModifiersPanel(QWidget* context, ProductEditorBloc& editor, ModifiersPanelOptions options);

}  // namespace ravureda
