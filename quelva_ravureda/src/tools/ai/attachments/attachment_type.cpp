/*
 * Carries out the pick behind each menu entry: open a picker or dialog, wait for it, and turn the
 * choice into attachments. Each onPick() is a coroutine that ends without a value when nothing was
 * chosen. Picks that wait on a dialog hold it through a QPointer and read its result only after it
 * has closed. Nothing is written to the kind itself, so one instance can serve several picks.
 */
#include "quelva_ravureda/src/tools/ai/attachments/attachment_type.h"

#include "quelva/files/file_object.h"
#include "quelva_ravureda/src/widgets/form_dialog.h"

#include <QLineEdit>
#include <QPointer>
#include <QPushButton>
#include <QRegularExpression>
#include <QVBoxLayout>

#include <QCoro/QCoroSignal>

namespace ravureda {

namespace {

// At the start only: whatever follows the first non-blank character passes.
const QRegularExpression& attachmentUrlRegex() {
  static const QRegularExpression regex(QStringLiteral("^https?://[^\\s]+"),
                                        QRegularExpression::CaseInsensitiveOption);
  return regex;
}

}  // namespace

AttachmentType::~AttachmentType() = default;

MediaAttachmentType::MediaAttachmentType(Yields yields, QString id, LineIcon icon, QString label, QString uploadPath,
                                         QStringList allowedExtensions, bool allowMultiple)
    : AttachmentType(std::move(id), icon, std::move(label)),
      yields_(yields),
      uploadPath_(std::move(uploadPath)),
      allowedExtensions_(std::move(allowedExtensions)),
      allowMultiple_(allowMultiple) {}

// The attachment type follows from yields_ alone, not from a file's extension; the extension
// filter is applied only through the picker request.
AttachmentPick MediaAttachmentType::fromFiles(const std::optional<QList<quelva::FileObject>>& files) const {
  // An empty list becomes none here, which keeps the rule that a pick never yields an empty list.
  if (!files || files->isEmpty()) return std::nullopt;
  QList<quelva::Attachment> attachments;
  attachments.reserve(files->size());
  for (const quelva::FileObject& file : *files) {
    if (yields_ == Yields::image) {
      attachments.append(quelva::ImageAttachment{file.url(), QString(), std::nullopt});
    } else {
      attachments.append(quelva::AudioAttachment{file.url(), QString(), std::nullopt});
    }
  }
  return attachments;
}

QCoro::Task<AttachmentPick> MediaAttachmentType::onPick(QWidget* context, AttachmentPickServices services) const {
  // Calling an empty std::function would throw, so without an opener the pick ends as if
  // cancelled.
  if (!services.mediaPicker) co_return std::nullopt;
  MediaPickerRequest request;
  request.folder = uploadPath_;
  request.allowMultiSelect = allowMultiple_;
  request.allowedFileTypes = allowedExtensions_;
  auto picking = services.mediaPicker(context, std::move(request));
  const std::optional<QList<quelva::FileObject>> files = co_await std::move(picking);
  AttachmentPick result = fromFiles(files);
  co_return result;
}

UrlAttachmentType::UrlAttachmentType(QString id, LineIcon icon, QString label, QString dialogTitle, QString hintText)
    : AttachmentType(std::move(id), icon, std::move(label)),
      dialogTitle_(std::move(dialogTitle)),
      hintText_(std::move(hintText)) {}

std::optional<QString> UrlAttachmentType::checkUrl(const QString& text) {
  // Trimmed just as onSubmit trims, so the text that is checked is the text that is handed on.
  const QString trimmed = text.trimmed();
  if (trimmed.isEmpty()) return QStringLiteral("Enter a URL");
  if (!attachmentUrlRegex().match(trimmed).hasMatch()) return QStringLiteral("Enter a valid URL (e.g. https://...)");
  return std::nullopt;
}

FormDialog* UrlAttachmentType::openDialog(QWidget* context) const {
  FormDialog::Options options;
  options.form.title = dialogTitle_;
  options.form.submitLabel = QStringLiteral("Add");
  options.form.cancelLabel = QStringLiteral("Cancel");
  // Shared by the two lambdas below: the builder fills it and the submit handler reads it after
  // openDialog() has returned. The QPointer inside turns null when the field is deleted.
  auto field = std::make_shared<QPointer<FormTextField>>();
  // Copied so that the builder captures the text and not `this`.
  const QString hint = hintText_;
  options.form.builder = [field, hint](FormKey& key) -> QWidget* {
    auto* body = new QWidget;
    auto* column = new QVBoxLayout(body);
    column->setContentsMargins(0, 0, 0, 0);
    auto* text = new FormTextField(key, QString(), QStringLiteral("url"), &UrlAttachmentType::checkUrl, body);
    text->setObjectName(QStringLiteral("attachmentUrlField"));
    text->edit()->setPlaceholderText(hint);
    // Only advises on-screen keyboards; refusing a wrong address is up to checkUrl().
    text->edit()->setInputMethodHints(Qt::ImhUrlCharactersOnly);
    column->addWidget(text);
    *field = text;
    return body;
  };
  options.form.onSubmit = [field]() -> QCoro::Task<QVariant> {
    // With the field gone this submits an empty text, which onPick() treats as nothing chosen.
    QVariant value(*field ? (*field)->text().trimmed() : QString());
    co_return value;
  };
  auto* dialog = new FormDialog(context, std::move(options));
  dialog->setObjectName(QStringLiteral("attachmentUrlDialog"));
  // Enter neither checks nor closes: only "Add" does.
  if (*field) {
    QLineEdit* edit = (*field)->edit();
    // The null receiver and slot drop every connection of this signal, so it must run after the
    // field and dialog have made theirs.
    QObject::disconnect(edit, &QLineEdit::returnPressed, nullptr, nullptr);
    // Shown by its layout once control is back in the event loop.
    QMetaObject::invokeMethod(edit, [edit] { edit->setFocus(); }, Qt::QueuedConnection);
  }
  dialog->show();
  return dialog;
}

QCoro::Task<AttachmentPick> UrlAttachmentType::onPick(QWidget* context, AttachmentPickServices) const {
  QPointer<FormDialog> dialog(openDialog(context));
  // Checked before waiting, because a dialog that has already closed would not emit closed() again
  // and the pick would hang.
  if (dialog && !dialog->isClosed()) co_await qCoro(dialog.data(), &ModalOverlay::closed);
  // The dialog can be deleted during the wait, for example together with its parent; the QPointer
  // is then null and there is no result to read.
  if (!dialog) co_return std::nullopt;
  const std::optional<QVariant> result = dialog->result();
  // A dialog closed without a result gives an empty text, so cancelling and submitting nothing
  // take the same way out.
  const QString text = result ? result->toString().trimmed() : QString();
  if (text.isEmpty()) co_return std::nullopt;
  QList<quelva::Attachment> attachments{quelva::UrlAttachment{text, QString(), std::nullopt}};
  co_return attachments;
}

StoreAttachmentType::StoreAttachmentType()
    : AttachmentType(QStringLiteral("store"), LineIcon::store, QStringLiteral("Store")) {}

QCoro::Task<AttachmentPick> StoreAttachmentType::onPick(QWidget* context, AttachmentPickServices services) const {
  auto picking = showStorePicker(context, services.pickers);
  const std::optional<quelva::Store> store = co_await std::move(picking);
  if (!store) co_return std::nullopt;
  // Only the id and name are taken over, not the whole store record.
  QList<quelva::Attachment> attachments{quelva::StoreAttachment{store->id, store->name, std::nullopt}};
  co_return attachments;
}

ProductAttachmentType::ProductAttachmentType()
    : AttachmentType(QStringLiteral("product"), LineIcon::shoppingBag, QStringLiteral("Product")) {}

QCoro::Task<AttachmentPick> ProductAttachmentType::onPick(QWidget* context, AttachmentPickServices services) const {
  auto picking = showProductPicker(context, services.pickers);
  const std::optional<quelva::Product> product = co_await std::move(picking);
  if (!product) co_return std::nullopt;
  // As with the store, the attachment refers to the product by id and name only.
  QList<quelva::Attachment> attachments{quelva::ProductAttachment{product->id, product->name, std::nullopt}};
  co_return attachments;
}

RecordAudioAttachmentType::RecordAudioAttachmentType()
    : AttachmentType(QStringLiteral("audio"), LineIcon::microphone, QStringLiteral("Record")) {}

// The function-local static is created on the first call, and C++ guarantees that this happens
// once even with concurrent callers.
const std::shared_ptr<const RecordAudioAttachmentType>& RecordAudioAttachmentType::shared() {
  static const auto instance = std::make_shared<const RecordAudioAttachmentType>();
  return instance;
}

QCoro::Task<AttachmentPick> RecordAudioAttachmentType::onPick(QWidget* context, AttachmentPickServices services) const {
  // Asked for anew on each pick, so the dialog gets the parameters of that moment; without a
  // provider it opens with default ones.
  RecordAudioDialogParams params = services.recordParams ? services.recordParams() : RecordAudioDialogParams{};
  QPointer<RecordAudioDialog> dialog(showRecordAudioDialog(context, std::move(params)));
  if (dialog && !dialog->isClosed()) co_await qCoro(dialog.data(), &ModalOverlay::closed);
  if (!dialog) co_return std::nullopt;
  // Read while the dialog still exists, and passed on unchanged, none included.
  AttachmentPick result = dialog->attachments();
  co_return result;
}

}  // namespace ravureda
