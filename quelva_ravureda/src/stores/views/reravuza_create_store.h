#pragma once
// The dialog that creates a store: name, slug, logo and brand colour, one
// create request at a time, and on success the new store's overview.

#include "quelva/stores/store.h"

#include <QColor>
#include <QList>
#include <QPointer>
#include <QString>
#include <QWidget>

#include <functional>
#include <optional>

class QLabel;
class QLineEdit;

namespace ravureda {

class FormDialog;
class Uploader;
class FormKey;
class Translations;
struct StoresViewServices;

// What the slug field makes of each edit: spaces and "_" become "-", "--"
// becomes "-" in one left-to-right pass, lower case, and a leading "-" or
// digit loses its first character (one per edit).
[[nodiscard]] QString normalizeSlug(const QString& text);

// The colours offered besides black, in their order; the first is the start colour.
[[nodiscard]] const QList<QRgb>& createStorePalette();

struct NewStoreInput {
  QString name;
  QString slug;  // as typed; a final "-" is dropped here
  QRgb color = 0xFF26A69A;
  std::optional<QString> logoUrl;
};

// The body of a new store: the merchant's input and the platform's defaults
// for everything else (banner and description in `texts`' language, the
// support chat as the one contact, no shipping rates in any of the 58 states).
[[nodiscard]] quelva::StoreCreate newStoreCreate(const NewStoreInput& input, const Translations& texts,
                                                 const QString& supportChatUrl);

// The dialog's fields. It keeps the typed values across failed attempts.
class ReravuzaCreateStore final : public QWidget {
  Q_OBJECT

 public:
  // `services` gives the storefront domain, the picture chooser and the
  // storage the logo goes to.
  ReravuzaCreateStore(FormKey& key, const StoresViewServices& services, QWidget* parent = nullptr);

  [[nodiscard]] NewStoreInput input() const;
  [[nodiscard]] QLineEdit* nameEdit() const { return name_; }
  [[nodiscard]] QLineEdit* slugEdit() const { return slug_; }
  [[nodiscard]] QRgb color() const { return color_; }
  void setColor(QRgb color);
  // While a request runs the two fields take no input.
  void setBusy(bool busy);
  [[nodiscard]] const std::optional<QString>& logoUrl() const { return logoUrl_; }
  [[nodiscard]] bool isUploadingLogo() const;
  // Lets the merchant choose a picture and uploads it as the logo. Ignored
  // while an upload runs; a cancelled choice or a failed upload keeps the
  // logo it had (a failure says so in a snack bar).
  void chooseLogo();
  // Where an upload ends: the address of the uploaded logo, or none when
  // nothing was uploaded.
  void finishLogoUpload(std::optional<QString> url);

 signals:
  void colorChanged(QRgb color);

 private:
  std::function<QString(QWidget*)> pickImage_;
  QWidget* logo_ = nullptr;
  Uploader* logoUploader_ = nullptr;
  QLineEdit* name_ = nullptr;
  QLineEdit* slug_ = nullptr;
  QRgb color_;
  std::optional<QString> logoUrl_;
};

// Shows the dialog over `context` and returns at once. A click outside closes
// it with nothing sent; a create that succeeds closes it and goes to the new
// store.
FormDialog* showCreateStoreDialog(QWidget* context, const StoresViewServices& services);

}  // namespace ravureda
