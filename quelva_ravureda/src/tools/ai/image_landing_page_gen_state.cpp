/*
 * Supplies the rules behind the generator's state as functions that work only on their arguments,
 * with the time passed in by the caller. A reference being uploaded sits among the attachments as
 * an image with a pending address, is later replaced by the stored address or removed, and is left
 * out of what is sent. The rest covers text insertion, task labels, progress, model choice, file
 * names and the initial state.
 */
#include "quelva_ravureda/src/tools/ai/image_landing_page_gen_state.h"

#include "quelva/configs/app_config.h"

#include <algorithm>
#include <cstring>

namespace ravureda {

namespace {

const QString kLandingPendingScheme = QStringLiteral("pending://");

// Type ids are C strings, so their contents are compared; comparing the pointers would depend on
// where the literals are stored.
bool landingIsImage(const quelva::Attachment& attachment) {
  return std::strcmp(attachment.typeId(), quelva::attachment_tags::image) == 0;
}

// An empty label is stored as none, so later code has one form of "no label" to deal with.
quelva::Attachment landingImageAt(const QString& address, const std::optional<QString>& label) {
  std::optional<QString> kept = label && !label->isEmpty() ? label : std::nullopt;
  return quelva::ImageAttachment{address, std::move(kept), {}};
}

bool landingTypeIs(const quelva::Attachment& attachment, const char* tag) {
  return std::strcmp(attachment.typeId(), tag) == 0;
}

}  // namespace

// With 1700 and 2 attachments the address ends in "1700_2".
QString createPendingReferenceUrl(qint64 nowMicros, qsizetype attachmentCount) {
  return kLandingPendingScheme + QString::number(nowMicros) + u'_' + QString::number(attachmentCount);
}

bool isPendingReferenceUrl(const QString& address) { return address.startsWith(kLandingPendingScheme); }

// The list grows with each turn, so placeholders made at the same microsecond still differ: two
// added to three attachments end in _3 and _4. A count of zero or less adds nothing.
QStringList addPendingReferencePlaceholders(QList<quelva::Attachment>& attachments, int count, qint64 nowMicros) {
  QStringList added;
  for (int i = 0; i < count; ++i) {
    const QString address = createPendingReferenceUrl(nowMicros, attachments.size());
    attachments.append(quelva::ImageAttachment{address, std::nullopt, {}});
    added.append(address);
  }
  return added;
}

// Places are filled by position, not by which upload finished. A replaced entry is no longer
// pending, so the next address finds the next placeholder; with two placeholders and three
// addresses the third is appended.
void replacePendingWithUploadedUrls(QList<quelva::Attachment>& attachments, const QStringList& addresses) {
  for (const QString& address : addresses) {
    const auto placeholder = std::find_if(attachments.begin(), attachments.end(), [](const quelva::Attachment& a) {
      return landingIsImage(a) && isPendingReferenceUrl(a.value());
    });
    if (placeholder == attachments.end()) {
      attachments.append(landingImageAt(address, std::nullopt));
    } else {
      *placeholder = landingImageAt(address, placeholder->label());
    }
  }
}

// Replaces exactly one placeholder by its address. False means it is no longer in the list, and
// the list is unchanged.
bool replacePendingReference(QList<quelva::Attachment>& attachments, const QString& pendingAddress,
                             const QString& address) {
  for (quelva::Attachment& attachment : attachments) {
    if (landingIsImage(attachment) && attachment.value() == pendingAddress) {
      attachment = landingImageAt(address, attachment.label());
      return true;
    }
  }
  return false;
}

void removePendingReferences(QList<quelva::Attachment>& attachments, const QStringList& pendingAddresses) {
  attachments.removeIf([&](const quelva::Attachment& a) {
    return landingIsImage(a) && pendingAddresses.contains(a.value());
  });
}

// Keeps the order. Blank and pending image addresses are dropped, as are attachments other than
// images, stores and products.
QList<quelva::Attachment> landingPageSentAttachments(const QList<quelva::Attachment>& attachments) {
  QList<quelva::Attachment> sent;
  for (const quelva::Attachment& a : attachments) {
    if (landingIsImage(a)) {
      if (!a.value().trimmed().isEmpty() && !isPendingReferenceUrl(a.value())) sent.append(a);
    } else if (landingTypeIs(a, quelva::attachment_tags::store) || landingTypeIs(a, quelva::attachment_tags::product)) {
      sent.append(a);
    }
  }
  return sent;
}

// A negative position means the end of the text, and positions past the end are cut to it. Pasting
// "you" over 6 to 11 of "Hello world" gives "Hello you" with the caret at 9.
InsertedText insertTextAtSelection(const QString& text, int selectionStart, int selectionEnd, const QString& pasted) {
  const int length = int(text.size());
  int start = selectionStart < 0 ? length : std::min(selectionStart, length);
  int end = selectionEnd < 0 ? length : std::min(selectionEnd, length);
  // A selection made backwards arrives with its ends reversed.
  if (end < start) std::swap(start, end);
  InsertedText result;
  result.text = text.left(start) + pasted + text.mid(end);
  result.caret = start + int(pasted.size());
  return result;
}

std::optional<QString> AiImageLandingPageGenerationTaskEntry::failureWords(const Translations& texts) const {
  if (!failure) return std::nullopt;
  return failureText(*failure, texts);
}

QString AiImageLandingPageGenerationTaskEntry::shortLabel(const QString& title) const {
  const QString trimmed = prompt.trimmed();
  if (trimmed.isEmpty()) return title;
  if (trimmed.size() <= 50) return trimmed;
  return trimmed.left(50) + QStringLiteral("...");
}

// Counts whole seconds: 30 s give 0.475, and from 60 s on it stays at 0.95, so elapsed time alone
// never shows a finished task.
double landingPageProgressPercentage(std::chrono::milliseconds elapsed) {
  const auto seconds = std::chrono::duration_cast<std::chrono::seconds>(elapsed).count();
  return std::clamp(double(seconds) / 60.0 * 0.95, 0.0, 0.95);
}

// An id that is no longer among the models falls back to the first one; only an empty list gives
// none.
std::optional<quelva::AIModel> chooseLandingPageModel(const QList<quelva::AIModel>& models,
                                                      const std::optional<QString>& id) {
  if (models.isEmpty()) return std::nullopt;
  if (id)
    for (const quelva::AIModel& model : models)
      if (model.id == *id) return model;
  return models.first();
}

// The cut to 30 characters comes before the filter, so the name can be shorter. "Sale / 50%"
// becomes "Sale  50", while a title wholly in another script leaves at most spaces and takes the
// fallback.
QString landingFileBaseName(const QString& title, qint64 nowMs) {
  const QString fallback = QStringLiteral("quelva_landing_page_") + QString::number(nowMs);
  QString base = title.trimmed().left(30);
  if (base.isEmpty()) base = fallback;
  QString kept;
  for (const QChar c : base) {
    const char16_t u = c.unicode();
    const bool ascii = (u >= 'a' && u <= 'z') || (u >= 'A' && u <= 'Z') || (u >= '0' && u <= '9');
    if (ascii || u == '_' || u == '-' || c.isSpace()) kept.append(c);
  }
  kept = kept.trimmed();
  return kept.isEmpty() ? fallback : kept;
}

QString landingCutTitle(const QString& title, int limit) {
  return title.size() > limit ? title.left(limit) + QStringLiteral("...") : title;
}

ImageLandingPageGenState initialImageLandingPageGenState(const ImageLandingPageGenStart& start) {
  ImageLandingPageGenState state;
  if (start.initialText) {
    state.prompt = *start.initialText;
    // Raised only when a text was given, so a start without one leaves the revision at its initial
    // value.
    ++state.promptRevision;
  }
  if (start.initialReferenceUrls) {
    for (const QString& url : *start.initialReferenceUrls) {
      std::optional<QString> label;
      if (start.initialReferenceImageLabels && start.initialReferenceImageLabels->contains(url))
        label = start.initialReferenceImageLabels->value(url);
      state.attachments.append(landingImageAt(url, label));
    }
  }
  if (start.initialStoreId || start.initialProductId) {
    QList<quelva::Attachment> attachments;
    if (start.initialStoreId)
      attachments.append(quelva::StoreAttachment{*start.initialStoreId, start.initialStoreName.value_or(QString()), {}});
    if (start.initialProductId)
      attachments.append(
          quelva::ProductAttachment{*start.initialProductId, start.initialProductName.value_or(QString()), {}});
    state.attachments = std::move(attachments);
  }
  return state;
}

}  // namespace ravureda
