#pragma once
// The branding step's image field: an empty card twice as wide as high that
// asks for the store's logo, or the logo with a Delete button. A tap lets the
// merchant choose a local picture, which is uploaded (compressed, at most
// 300 x 200) through the upload holder; the field then reports the stored
// address. Delete reports that the field is empty again.

#include <QString>
#include <QWidget>

#include <functional>
#include <optional>

class QPushButton;
class QStackedLayout;

namespace quelva {
class FileService;
}

namespace ravureda {

class UploadBloc;

class StoreLogoField final : public QWidget {
  Q_OBJECT

 public:
  // `pickImage` answers a local path, or empty when cancelled; without it or
  // without `files` the card takes no taps.
  StoreLogoField(std::optional<QString> url, std::function<QString(QWidget*)> pickImage, quelva::FileService* files,
                 QWidget* parent = nullptr);

  [[nodiscard]] const std::optional<QString>& url() const { return url_; }
  [[nodiscard]] bool isUploading() const;
  // Lets the merchant choose a picture and uploads it; ignored while an
  // upload runs.
  void choose();
  // Empties the field.
  void clear();

 signals:
  // An uploaded image's address, or none once the field is empty again.
  void changed(const std::optional<QString>& url);

 private:
  void render();
  void finishUpload(std::optional<QString> url, std::optional<QString> failure);

  std::optional<QString> url_;
  std::function<QString(QWidget*)> pickImage_;
  UploadBloc* upload_ = nullptr;
  QWidget* card_ = nullptr;
  QPushButton* remove_ = nullptr;
  QWidget* progress_ = nullptr;
};

}  // namespace ravureda
