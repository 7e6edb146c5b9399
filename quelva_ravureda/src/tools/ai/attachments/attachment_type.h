#pragma once
// The entries of a composer's add menu: what kind of thing the merchant
// attaches to an AI prompt (images, audio files, links, the store, a product
// or a fresh recording), with its icon and menu text, and the pick that asks
// for it. Kinds keep no state and never touch the composer's list: a pick
// yields new attachments, or none when the merchant chose nothing.
//
// The menu texts, the URL dialog and its messages are fixed English texts in
// every language, as the composers show them.

#include "quelva/attachments/attachment.h"
#include "quelva_ravureda/src/tools/ai/widgets/record_audio_dialog.h"
#include "quelva_ravureda/src/widgets/line_icon.h"
#include "quelva_ravureda/src/widgets/record_pickers.h"

#include <QCoro/QCoroTask>
#include <QList>
#include <QString>
#include <QStringList>

#include <functional>
#include <memory>
#include <optional>

class QWidget;

namespace quelva {
struct FileObject;
}

namespace ravureda {

class FormDialog;

// What a media kind asks of the media library picker; its other options
// stay at the picker's defaults.
struct MediaPickerRequest {
  QString folder;
  bool allowMultiSelect = false;
  // Lower-case extensions without the dot.
  QStringList allowedFileTypes;
};

// Opens the media library picker; none when it closes without a choice.
using MediaPickerOpener = std::function<QCoro::Task<std::optional<QList<quelva::FileObject>>>(
    QWidget* context, MediaPickerRequest request)>;

// What the picks need besides the screen they open over.
struct AttachmentPickServices {
  RecordPickerServices pickers;
  MediaPickerOpener mediaPicker;
  // The recording dialog's devices and file service.
  std::function<RecordAudioDialogParams()> recordParams;
};

using AttachmentPick = std::optional<QList<quelva::Attachment>>;

class AttachmentType {
 public:
  AttachmentType(QString id, LineIcon icon, QString label)
      : id_(std::move(id)), icon_(icon), label_(std::move(label)) {}
  virtual ~AttachmentType();
  AttachmentType(const AttachmentType&) = delete;
  AttachmentType& operator=(const AttachmentType&) = delete;

  // Usually the typeId of what it yields; the website kind says "Website".
  [[nodiscard]] const QString& id() const { return id_; }
  [[nodiscard]] LineIcon icon() const { return icon_; }
  [[nodiscard]] const QString& label() const { return label_; }

  // None: cancelled or nothing chosen; a list is never empty. Failures are
  // reported by the picker or dialog itself; the kind passes on what it gets.
  // The caller keeps the kind alive until the pick ends.
  [[nodiscard]] virtual QCoro::Task<AttachmentPick> onPick(QWidget* context, AttachmentPickServices services) const = 0;

 private:
  QString id_;
  LineIcon icon_;
  QString label_;
};

using AttachmentTypePtr = std::shared_ptr<const AttachmentType>;
using AttachmentTypes = QList<AttachmentTypePtr>;

// Images or audio files from the media library, uploaded into `uploadPath`.
class MediaAttachmentType final : public AttachmentType {
 public:
  enum class Yields { image, audio };
  MediaAttachmentType(Yields yields, QString id, LineIcon icon, QString label, QString uploadPath,
                      QStringList allowedExtensions, bool allowMultiple);

  [[nodiscard]] Yields yields() const { return yields_; }
  [[nodiscard]] const QString& uploadPath() const { return uploadPath_; }
  [[nodiscard]] const QStringList& allowedExtensions() const { return allowedExtensions_; }
  [[nodiscard]] bool allowMultiple() const { return allowMultiple_; }

  [[nodiscard]] QCoro::Task<AttachmentPick> onPick(QWidget* context, AttachmentPickServices services) const override;
  // One attachment per file, in the picker's order; none for no file.
  [[nodiscard]] AttachmentPick fromFiles(const std::optional<QList<quelva::FileObject>>& files) const;

 private:
  Yields yields_;
  QString uploadPath_;
  QStringList allowedExtensions_;
  bool allowMultiple_;
};

// A typed address; every URL kind yields a url attachment, the audio-link
// kind (id "audio") too.
class UrlAttachmentType final : public AttachmentType {
 public:
  UrlAttachmentType(QString id, LineIcon icon, QString label, QString dialogTitle, QString hintText);

  [[nodiscard]] const QString& dialogTitle() const { return dialogTitle_; }
  [[nodiscard]] const QString& hintText() const { return hintText_; }

  [[nodiscard]] QCoro::Task<AttachmentPick> onPick(QWidget* context, AttachmentPickServices services) const override;
  // The dialog's check of the trimmed text: "Enter a URL" for none, "Enter a
  // valid URL (e.g. https://...)" when it does not begin with an http(s)
  // scheme and one non-blank character; none when valid.
  [[nodiscard]] static std::optional<QString> checkUrl(const QString& text);
  // The dialog, open over `context`; it closes with the trimmed text.
  [[nodiscard]] FormDialog* openDialog(QWidget* context) const;

 private:
  QString dialogTitle_;
  QString hintText_;
};

// The merchant's store, from the store picker.
class StoreAttachmentType final : public AttachmentType {
 public:
  StoreAttachmentType();
  [[nodiscard]] QCoro::Task<AttachmentPick> onPick(QWidget* context, AttachmentPickServices services) const override;
};

// A product of one of the stores, from the product picker without a store.
class ProductAttachmentType final : public AttachmentType {
 public:
  ProductAttachmentType();
  [[nodiscard]] QCoro::Task<AttachmentPick> onPick(QWidget* context, AttachmentPickServices services) const override;
};

// A fresh recording from the recording dialog, uploaded as an audio attachment.
class RecordAudioAttachmentType final : public AttachmentType {
 public:
  RecordAudioAttachmentType();
  // The one instance every preset shares.
  [[nodiscard]] static const std::shared_ptr<const RecordAudioAttachmentType>& shared();
  [[nodiscard]] QCoro::Task<AttachmentPick> onPick(QWidget* context, AttachmentPickServices services) const override;
};

}  // namespace ravureda
