#pragma once
// The two forms of the modifiers panel's lists: one quantity offer and one
// add-on. Each opens in a side panel 420 wide (a sheet on narrow windows),
// checks its fields only when submitted, and hands back a new record; the
// caller decides what to do with it. Closing the panel any other way hands
// back nothing and loses what was typed.
//
// Every text of the forms is given as a FormText that words itself (the
// captions, hints, section titles, the header band, the buttons): a change
// of language words them again in place, and the fields keep what the
// merchant typed.

#include "quelva/products/product.h"
#include "quelva_ravureda/src/stores/views/product/product_modifiers.h"
#include "quelva_ravureda/src/widgets/form_dialog.h"

#include <QCoro/QCoroTask>
#include <QList>
#include <QString>
#include <QWidget>

#include <functional>
#include <optional>

class QCheckBox;
class QFrame;
class QImage;
class QPixmap;
class QLabel;
class QPushButton;

namespace ravureda {

enum class LineIcon;
struct Theme;

// How the add-on form gets its photo: the public address of a picture the
// merchant chose in the media library or uploaded into `folder`, or none
// when the picker was closed.
class AddonPhotoOpener {
 public:
  virtual ~AddonPhotoOpener() = default;
  virtual QCoro::Task<std::optional<QString>> pickPhoto(QWidget* context, QString folder) = 0;
};
// The media library's picker: one picture (jpg, jpeg, png, gif, webp),
// square, at most 120 high, uploaded as it is.
[[nodiscard]] AddonPhotoOpener& mediaLibraryAddonPhotoOpener();

// `image` covering a square of `size` pixels with corners of `radius`: the
// add-on photo in the form and on its card.
[[nodiscard]] QPixmap addonPhotoCover(const QImage& image, int size, double radius);

// A section of the forms: a full-width box with a light border, the icon in
// a small tinted square and the title in bold above `children`.
[[nodiscard]] QFrame* addonSectionCard(const Theme& theme, LineIcon icon, FormText title,
                                       const QList<QWidget*>& children);
// The look of the forms' fields: `icon` before the text, and under the
// field the help text and the counter ("12/100", refreshed as the merchant
// types, when `counterLimit` is given); `suffix` at the end of the text.
struct AddonInputDecoration {
  LineIcon icon;
  std::optional<int> counterLimit;
  FormText helpText;
  QString suffix;
};
void addonInputDecoration(const Theme& theme, FormTextField* field, const AddonInputDecoration& decoration);

class OfferFormPanel final : public QWidget {
  Q_OBJECT

 public:
  // `offer` none for a new one; `currencySymbol` may be empty.
  OfferFormPanel(std::optional<quelva::ProductOffer> offer, QString currencySymbol,
                 std::function<void(const quelva::ProductOffer&)> onSubmit, std::function<void()> onCancel,
                 QWidget* parent = nullptr);

  [[nodiscard]] OfferFormFields fields() const;
  [[nodiscard]] FormShell& shell() const { return *shell_; }
  [[nodiscard]] FormTextField* codeField() const { return code_; }
  [[nodiscard]] FormTextField* titleField() const { return title_; }
  [[nodiscard]] FormTextField* subtitleField() const { return subtitle_; }
  [[nodiscard]] FormTextField* priceField() const { return price_; }
  [[nodiscard]] FormTextField* minQuantityField() const { return minQuantity_; }
  [[nodiscard]] FormTextField* maxQuantityField() const { return maxQuantity_; }
  [[nodiscard]] QPushButton* newCodeButton() const { return newCode_; }
  [[nodiscard]] QCheckBox* freeShippingSwitch() const { return freeShipping_; }
  [[nodiscard]] QFrame* freeShippingTile() const { return freeShippingTile_; }
  [[nodiscard]] QLabel* headerTitle() const { return headerTitle_; }

 protected:
  void showEvent(QShowEvent* event) override;
  bool eventFilter(QObject* watched, QEvent* event) override;

 private:
  QWidget* buildFields(FormKey& key);

  std::optional<quelva::ProductOffer> offer_;
  QString currencySymbol_;
  std::function<void(const quelva::ProductOffer&)> onSubmit_;
  FormShell* shell_ = nullptr;
  FormTextField* code_ = nullptr;
  FormTextField* title_ = nullptr;
  FormTextField* subtitle_ = nullptr;
  FormTextField* price_ = nullptr;
  FormTextField* minQuantity_ = nullptr;
  FormTextField* maxQuantity_ = nullptr;
  QPushButton* newCode_ = nullptr;
  QCheckBox* freeShipping_ = nullptr;
  QFrame* freeShippingTile_ = nullptr;
  QLabel* headerTitle_ = nullptr;
  bool focused_ = false;
  // The fields as the form opened, and whether they were handed back: a
  // change not handed back is the draft quitting would lose.
  std::optional<OfferFormFields> openedWith_;
  bool submitted_ = false;
};

class AddonFormPanel final : public QWidget {
  Q_OBJECT

 public:
  // `addon` none for a new one; `productId` none while the product is being
  // created (its photos go to the draft folder).
  AddonFormPanel(std::optional<quelva::ProductAddon> addon, QString currencySymbol, std::optional<QString> productId,
                 AddonPhotoOpener& photos, std::function<void(const quelva::ProductAddon&)> onSubmit,
                 std::function<void()> onCancel, QWidget* parent = nullptr);

  [[nodiscard]] AddonFormFields fields() const;
  [[nodiscard]] const std::optional<QString>& photoUrl() const { return photoUrl_; }
  [[nodiscard]] QString imageFolder() const { return addonImageFolder(productId_); }
  [[nodiscard]] FormShell& shell() const { return *shell_; }
  [[nodiscard]] FormTextField* titleField() const { return title_; }
  [[nodiscard]] FormTextField* subtitleField() const { return subtitle_; }
  [[nodiscard]] FormTextField* priceField() const { return price_; }
  [[nodiscard]] FormTextField* stockField() const { return stock_; }
  [[nodiscard]] FormTextField* minField() const { return min_; }
  [[nodiscard]] FormTextField* maxField() const { return max_; }
  [[nodiscard]] QPushButton* pickPhotoButton() const { return pickPhoto_; }
  [[nodiscard]] QPushButton* removePhotoButton() const { return removePhoto_; }
  [[nodiscard]] QLabel* headerTitle() const { return headerTitle_; }

  // Opens the photo picker; the photo becomes the picked one, if any.
  QCoro::Task<void> pickPhoto();

 protected:
  void showEvent(QShowEvent* event) override;

 private:
  QWidget* buildFields(FormKey& key);
  void renderPhoto();

  std::optional<quelva::ProductAddon> addon_;
  QString currencySymbol_;
  std::optional<QString> productId_;
  AddonPhotoOpener& photos_;
  std::function<void(const quelva::ProductAddon&)> onSubmit_;
  std::optional<QString> photoUrl_;
  quint64 photoShown_ = 0;
  FormShell* shell_ = nullptr;
  QLabel* photo_ = nullptr;
  QPushButton* pickPhoto_ = nullptr;
  QPushButton* removePhoto_ = nullptr;
  FormTextField* title_ = nullptr;
  FormTextField* subtitle_ = nullptr;
  FormTextField* price_ = nullptr;
  FormTextField* stock_ = nullptr;
  FormTextField* min_ = nullptr;
  FormTextField* max_ = nullptr;
  QLabel* headerTitle_ = nullptr;
  bool focused_ = false;
  // As in the offer form.
  std::optional<AddonFormFields> openedWith_;
  bool submitted_ = false;
};

// Open the form over `context` and complete with the record submitted, or
// none when the panel was closed without it.
QCoro::Task<std::optional<quelva::ProductOffer>> showOfferFormPanel(QWidget* context, QString currencySymbol,
                                                                    std::optional<quelva::ProductOffer> offer);
QCoro::Task<std::optional<quelva::ProductAddon>> showAddonFormPanel(QWidget* context, std::optional<QString> productId,
                                                                    QString currencySymbol, AddonPhotoOpener& photos,
                                                                    std::optional<quelva::ProductAddon> addon);

}  // namespace ravureda
