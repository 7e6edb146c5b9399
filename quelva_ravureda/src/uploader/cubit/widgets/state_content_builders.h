#pragma once
// The four cards of the image field, one per upload state: empty, uploading,
// the picture, and the failure. Plain builders over the field's actions; the
// field picks the card of its holder's state and keys it, so that a change
// of key cross-fades from the old card to the new one. Every card keeps the
// one rule of uploaderCardHeight (glass_components.h): its box comes from
// the field's aspect ratio and its face fits itself inside, with nothing laid
// over anything (a corner button included) and no label cut.

#include <QImage>
#include <QString>
#include <QWidget>

#include <functional>
#include <optional>

class QLabel;

namespace ravureda {

class UploaderState;

struct UploaderCardActions {
  std::function<void()> pick;    // choose a picture from the library
  std::function<void()> cancel;  // stop the upload under way
  std::function<void()> remove;  // empty the slot
  std::function<void(const QString& url)> edit;
};

// 0 for NaN or an infinite value, else the value limited to 0 .. 1.
[[nodiscard]] double clampUploadProgress(double progress);
// "uploader-idle", "uploader-uploading", "uploader-uploaded-" + the URL,
// "uploader-error-" + a hash of the message.
[[nodiscard]] QString uploaderCardKey(const UploaderState& state);

[[nodiscard]] QWidget* buildIdleCard(double aspectRatio, const UploaderCardActions& actions);
// An infinite or NaN `progress` shows a bar without end (the total was not known).
[[nodiscard]] QWidget* buildUploadingCard(double aspectRatio, double progress, const UploaderCardActions& actions);
// With an aspect ratio, the card's box is the other cards' (the rule of
// glass_components.h) and the picture is fitted inside its face; without
// one, the card is as tall as the picture shown at its width.
[[nodiscard]] QWidget* buildUploadedCard(const QString& url, std::optional<int> maxWidth, std::optional<int> maxHeight,
                                         double aspectRatio, const UploaderCardActions& actions);
[[nodiscard]] QWidget* buildErrorCard(double aspectRatio, const QString& message, const UploaderCardActions& actions);

// The picture of the uploaded card: fitted inside its box (bounded by the
// field's maximum width and height), with rounded corners; a busy mark while
// it loads and a broken picture when it does not, or, when its bytes came
// but are no picture, "This file is not a picture we can read".
class UploadedPictureView final : public QWidget {
  Q_OBJECT

 public:
  UploadedPictureView(const QString& url, std::optional<int> maxWidth, std::optional<int> maxHeight,
                      QWidget* parent = nullptr);

  enum class Status { loading, shown, failed };
  [[nodiscard]] Status status() const { return status_; }

  [[nodiscard]] bool hasHeightForWidth() const override { return true; }
  [[nodiscard]] int heightForWidth(int width) const override;
  [[nodiscard]] QSize sizeHint() const override;

  // Where the picture is drawn: the loaded picture fitted inside the view
  // and centred; the whole view while it loads or when it failed.
  [[nodiscard]] QRect pictureBox() const;
  // Where the note of a picture that did not show may begin: below what
  // the card lays over the top of the view (its buttons).
  void setNoteTop(int top);
  // Called once the picture has loaded or failed (its box may have moved).
  void setOnSettled(std::function<void()> onSettled) { onSettled_ = std::move(onSettled); }

 protected:
  void paintEvent(QPaintEvent* event) override;
  void resizeEvent(QResizeEvent* event) override;

 private:
  void placeNote();
  [[nodiscard]] int noteIconSide() const;

  std::function<void()> onSettled_;
  std::optional<int> maxWidth_;
  std::optional<int> maxHeight_;
  QImage image_;
  Status status_ = Status::loading;
  int noteTop_ = 0;
  QWidget* spinner_ = nullptr;
  QLabel* note_ = nullptr;
};

}  // namespace ravureda
