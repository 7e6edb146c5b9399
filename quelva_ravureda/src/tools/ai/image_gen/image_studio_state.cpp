/*
 * Turns generation records from the server into changes to one ImageStudioState, and holds the
 * helpers that build prompts, read picture sizes from file headers and order or name things for
 * display. Saved and realtime records go through the same merge, which appends finished pictures
 * to the history and remembers their ids, so repeated messages add nothing twice. A realtime
 * message then updates the matching task and, only if it belongs to the current run, the picture,
 * mode and notice. Restoring a history entry goes the other way, copying a stored entry back into
 * the editing fields. The remaining functions change no state and work from their arguments alone.
 */
#include "quelva_ravureda/src/tools/ai/image_gen/image_studio_state.h"

#include "quelva/core/json_raw.h"
#include "quelva_ravureda/i18n/locale_format.h"

#include <QStringList>
#include <QUrl>

#include <algorithm>
#include <cmath>
#include <limits>
#include <string_view>
#include <unordered_map>

namespace ravureda {

namespace {

// Image attachments whose value starts with this are held back by sendableAttachments.
const QString kPendingUploadPrefix = QStringLiteral("pending://");


// Lets callers read members without checking the type first: null, a list or plain text all become
// an object with no members.
quelva::Json studioObjectOrEmpty(const quelva::Json& value) {
  return value.isObject() ? value : quelva::Json::object();
}

// Replaces the notice as a whole and raises its serial by one, so two notices with the same kind
// and text can still be told apart. The old serial is read before the assignment overwrites it.
void raiseStudioNotice(ImageStudioState& state, ImageStudioNotice::Kind kind, ImageStudioNotice::Text text,
                       QString detail = {}) {
  state.notice = ImageStudioNotice{kind, text, std::move(detail), std::nullopt, state.notice.serial + 1};
}

// A member of a raw object as text, as studioJsonText gives it.
std::optional<QString> studioRawText(const quelva::Json::Raw& object, const char* key) {
  // A missing member and a null one both give none. Other types are written as JSON, so a numeric
  // id 42 becomes the text 42 and can be compared with ids that arrive as text.
  const auto found = object.find(key);
  if (found == object.end() || found->is_null()) return std::nullopt;
  if (found->is_string()) return QString::fromStdString(found->get<std::string>());
  return QString::fromStdString(found->dump());
}

// Big- and little-endian reads that never pass `bytes`' end: none instead.
std::optional<quint32> studioBigEndian(const QByteArray& bytes, qsizetype at, int width) {
  // The result holds 32 bits, so width must be at most 4. Each step shifts the earlier bytes up:
  // 02 80 gives 2 * 256 + 128 = 640.
  if (at < 0 || at + width > bytes.size()) return std::nullopt;
  quint32 value = 0;
  for (int i = 0; i < width; ++i) value = (value << 8) | quint8(bytes[at + i]);
  return value;
}
std::optional<quint32> studioLittleEndian16(const QByteArray& bytes, qsizetype at) {
  // The low byte comes first here: 80 02 gives 128 + 2 * 256 = 640.
  if (at < 0 || at + 2 > bytes.size()) return std::nullopt;
  return quint32(quint8(bytes[at])) | (quint32(quint8(bytes[at + 1])) << 8);
}

// A size the header names only counts when it is a real picture's.
std::optional<ImageDimensions> studioDimensions(std::optional<quint32> width, std::optional<quint32> height) {
  // Callers store sizes as int, while a four-byte PNG field can hold up to 4294967295. Anything
  // above the int limit is refused before the casts, and a failed read passes through as none.
  constexpr quint32 kLargest = quint32(std::numeric_limits<int>::max());
  if (!width || !height || *width == 0 || *height == 0 || *width > kLargest || *height > kLargest) return std::nullopt;
  return ImageDimensions{int(*width), int(*height)};
}

// Walks the segments after the two-byte start marker until a frame header (C0 to C3) gives the
// size. With FF E0 00 10 at offset 2, the segment length is 16 and the next marker is looked for
// at 2 + 16 + 2 = 20. The caller has already checked the start marker.
std::optional<ImageDimensions> decodeJpegDimensions(const QByteArray& bytes) {
  const qsizetype length = bytes.size();
  qsizetype position = 2;
  // Keeps the marker, length, precision, height and width of a frame header at this position
  // within the data.
  while (position < length - 9) {
    // Steps one byte at a time over anything that is not a marker until the next FF.
    if (quint8(bytes[position]) != 0xFF) {
      ++position;
      continue;
    }
    const quint8 marker = quint8(bytes[position + 1]);
    if (marker >= 0xC0 && marker <= 0xC3) {
      // A frame header stores the height before the width, so the later offset is passed first.
      return studioDimensions(studioBigEndian(bytes, position + 7, 2), studioBigEndian(bytes, position + 5, 2));
    }
    if (position + 3 >= length) return std::nullopt;
    const std::optional<quint32> segment = studioBigEndian(bytes, position + 2, 2);
    if (!segment) return std::nullopt;
    // The stored length counts its own two bytes but not the two marker bytes, hence the extra 2.
    // It also keeps the walk moving forward when the length is 0.
    position += qsizetype(*segment) + 2;
  }
  return std::nullopt;
}

// The byte after VP8 selects the layout: a space for lossy data, L for lossless. Other kinds give
// none. The fixed offsets used here rely on the caller's check that there are more than 30 bytes.
std::optional<ImageDimensions> decodeWebpDimensions(const QByteArray& bytes) {
  const char kind = bytes[15];
  if (kind == ' ') {
    const auto width = studioLittleEndian16(bytes, 26);
    const auto height = studioLittleEndian16(bytes, 28);
    if (!width || !height) return std::nullopt;
    // The low 14 bits are the size and the upper two a scaling hint, so the mask drops the hint.
    return studioDimensions(*width & 0x3FFF, *height & 0x3FFF);
  }
  if (kind == 'L') {
    const auto at = [&](int i) { return quint32(quint8(bytes[i])); };
    // Width and height are packed as two 14-bit numbers, each stored less one. The width takes
    // byte 21 and the low 6 bits of byte 22; the height takes the top 2 bits of byte 22, byte 23
    // and the low 4 bits of byte 24. Bytes FF 01 hold 511 in the width bits, so the width is 512.
    const quint32 width = (((at(22) & 0x3F) << 8) | at(21)) + 1;
    const quint32 height = (((at(24) & 0x0F) << 10) | (at(23) << 2) | ((at(22) & 0xC0) >> 6)) + 1;
    return studioDimensions(width, height);
  }
  return std::nullopt;
}

// The storage object a reference address names: its path without one
// leading "/", named after the last segment; none for an empty path.
std::optional<quelva::FileObject> studioReferenceFile(const QString& address) {
  // Strict parsing rejects a malformed address instead of repairing it. Only the path is kept, so
  // host, query and fragment are dropped: a path of /uploads/a/cat.png becomes uploads/a/cat.png,
  // named cat.png.
  const QUrl url(address, QUrl::StrictMode);
  if (!url.isValid()) return std::nullopt;
  QString path = url.path();
  if (path.startsWith(u'/')) path.remove(0, 1);
  if (path.isEmpty()) return std::nullopt;
  quelva::FileObject file;
  file.path = path;
  file.name = path.section(u'/', -1);
  return file;
}

}  // namespace

// Null gives none, text comes back without quotes and other values as JSON, so ids and run ids can
// be compared as text whatever type they arrive in.
std::optional<QString> studioJsonText(const quelva::Json& value) {
  if (value.isNull()) return std::nullopt;
  if (value.isString()) return value.toString();
  return value.dumpString();
}

// An absent or unfamiliar status counts as pending, which isGenerationIdBusy treats as busy. The
// two finished words, published and completed, map to one task status.
ImageGenerationTaskStatus taskStatusFromServer(const std::optional<QString>& status) {
  if (status == u"processing") return ImageGenerationTaskStatus::processing;
  if (status == u"published" || status == u"completed") return ImageGenerationTaskStatus::completed;
  if (status == u"failed") return ImageGenerationTaskStatus::failed;
  return ImageGenerationTaskStatus::pending;
}

// Stricter than taskStatusFromServer: an absent or unfamiliar status is not running here, although
// a task given the same status becomes pending.
bool isRunningServerStatus(const std::optional<QString>& status) {
  return status == u"processing" || status == u"pending";
}

// Recognises the format by its leading bytes, not by a file name, and reads only the header
// without decoding the picture. Each length check covers the fixed offsets read after it;
// unrecognised or short data gives none.
std::optional<ImageDimensions> decodeImageDimensions(const QByteArray& bytes) {
  const qsizetype length = bytes.size();
  if (length > 24 && quint8(bytes[0]) == 0x89 && bytes[1] == 'P' && bytes[2] == 'N' && bytes[3] == 'G') {
    // A PNG's first chunk follows the 8-byte signature and an 8-byte chunk header, so its width is
    // at 16 and its height at 20.
    return studioDimensions(studioBigEndian(bytes, 16, 4), studioBigEndian(bytes, 20, 4));
  }
  if (length > 2 && quint8(bytes[0]) == 0xFF && quint8(bytes[1]) == 0xD8) return decodeJpegDimensions(bytes);
  if (length > 30 && bytes.startsWith("RIFF") && bytes.mid(12, 3) == "VP8") return decodeWebpDimensions(bytes);
  return std::nullopt;
}

// The template text comes first and the typed text follows after a blank line. When one part is
// empty the other stands alone, without stray line breaks.
QString buildEffectivePrompt(const QString& renderedTemplate, const QString& prompt) {
  const QString typed = prompt.trimmed();
  if (renderedTemplate.isEmpty()) return typed;
  if (typed.isEmpty()) return renderedTemplate;
  return renderedTemplate + QStringLiteral("\n\n") + typed;
}

// Keeps the order of the attachments and drops those with a blank value, images still marked
// pending and every URL attachment. The originals are appended untouched; trimming is only for the
// checks.
QList<quelva::Attachment> sendableAttachments(const QList<quelva::Attachment>& attachments) {
  QList<quelva::Attachment> sendable;
  for (const quelva::Attachment& attachment : attachments) {
    const QString value = attachment.value().trimmed();
    if (value.isEmpty()) continue;
    if (attachment.is<quelva::ImageAttachment>() && value.startsWith(kPendingUploadPrefix)) continue;
    if (attachment.is<quelva::UrlAttachment>()) continue;
    sendable.append(attachment);
  }
  return sendable;
}

// Counts store, product and audio attachments with a non-blank value. Images are left out, and so
// are kinds not named here, such as URL attachments.
int billableNonImageAttachmentCount(const QList<quelva::Attachment>& attachments) {
  return int(std::count_if(attachments.cbegin(), attachments.cend(), [](const quelva::Attachment& a) {
    return !a.value().trimmed().isEmpty() &&
           (a.is<quelva::StoreAttachment>() || a.is<quelva::ProductAttachment>() || a.is<quelva::AudioAttachment>());
  }));
}

// One unfinished task with this id is enough, even if a later task with the same id has completed
// or failed.
bool isGenerationIdBusy(const QList<ImageGenerationTask>& tasks, const std::optional<QString>& id) {
  for (qsizetype i = tasks.size() - 1; i >= 0; --i) {
    const ImageGenerationTask& task = tasks[i];
    if (task.id == id && (task.status == ImageGenerationTaskStatus::sending ||
                          task.status == ImageGenerationTaskStatus::pending ||
                          task.status == ImageGenerationTaskStatus::processing))
      return true;
  }
  return false;
}

// Searches from the end, so the task added last wins when an id repeats. For tasks (g1, r1) and
// (g1, r2), g1 without a run id gives 1 and g1 with r1 gives 0. The index holds only until the
// list changes; -1 means no match.
int findTaskIndex(const QList<ImageGenerationTask>& tasks, const std::optional<QString>& id,
                  const std::optional<QString>& runId) {
  for (qsizetype i = tasks.size() - 1; i >= 0; --i) {
    if (tasks[i].id == id && (!runId || tasks[i].runId == runId)) return int(i);
  }
  return -1;
}

namespace {

// Realtime messages repeat the whole conversation: the results merged
// before are passed over without copying them.
bool mergeRawGenerations(ImageStudioState& state, const quelva::Json::Raw& generations,
                         const QString& untitledPrompt) {
  bool appended = false;
  if (!generations.is_array()) return false;
  for (const quelva::Json::Raw& raw : generations) {
    if (!raw.is_object()) continue;
    const std::optional<QString> id = studioRawText(raw, "id");
    const std::optional<QString> url = studioRawText(raw, "generatedImageUrl");
    // A record without a picture address is skipped without remembering its id, so a later message
    // that brings the address can still add it.
    if (!id || id->isEmpty() || !url || url->isEmpty() || state.mergedGenerationIds.contains(*id)) continue;
    // Stands in for missing settings so that configs can be a reference in both cases. It is
    // static because that reference must outlive the expression, and it avoids copying the
    // settings.
    static const quelva::Json::Raw kNoConfigs = quelva::Json::Raw::object();
    const auto configsAt = raw.find("configs");
    const quelva::Json::Raw& configs =
        configsAt != raw.end() && configsAt->is_object() ? *configsAt : kNoConfigs;
    AiImageHistoryEntry entry;
    entry.id = *id;
    entry.generatedImageUrl = *url;
    entry.prompt = studioRawText(configs, "prompt").value_or(QString()).trimmed();
    if (entry.prompt.isEmpty()) entry.prompt = untitledPrompt;
    entry.model = studioRawText(configs, "model");
    // Missing or unrecognised settings fall back to square and high, so an incomplete record still
    // gives a usable entry.
    entry.aspectRatio = imageAspectRatioFromValue(studioRawText(configs, "aspectRatio").value_or(QString()))
                            .value_or(ImageAspectRatio::square);
    entry.resolution = imageResolutionFromValue(studioRawText(configs, "resolution").value_or(QString()))
                           .value_or(ImageResolution::high);
    if (const auto references = configs.find("referenceImageUrls");
        references != configs.end() && references->is_array()) {
      for (const quelva::Json::Raw& reference : *references) {
        if (!reference.is_string()) continue;
        if (auto file = studioReferenceFile(QString::fromStdString(reference.get<std::string>())))
          entry.referenceFiles.append(*file);
      }
    }
    if (const auto labels = configs.find("referenceImageLabels"); labels != configs.end() && labels->is_object()) {
      for (auto label = labels->begin(); label != labels->end(); ++label) {
        // A null label is kept as empty text rather than dropped, so its address stays in the map.
        const std::optional<QString> text = studioRawText(*labels, label.key().c_str());
        entry.referenceImageLabels.insert(QString::fromStdString(label.key()), text.value_or(QString()));
      }
    }
    // The id is recorded together with the append; this set is what makes merging the same list
    // again a no-op.
    state.mergedGenerationIds.insert(*id);
    state.history.append(std::move(entry));
    appended = true;
  }
  return appended;
}

// Points into the given object instead of copying the member, so the result is valid only while
// that object lives unchanged. Null means the value is not an object or lacks the key.
const quelva::Json::Raw* studioRawMember(const quelva::Json& object, const char* key) {
  if (!object.isObject()) return nullptr;
  const auto found = object.raw().find(key);
  return found == object.raw().end() ? nullptr : &*found;
}

}  // namespace

// Returns true only if at least one new entry was appended; a value that is not a list changes
// nothing and gives false.
bool mergePersistedGenerations(ImageStudioState& state, const quelva::Json& generations,
                               const QString& untitledPrompt) {
  return mergeRawGenerations(state, generations.raw(), untitledPrompt);
}

// Selects the history entry for the last item of the message's list, first by id and then by
// picture address. If neither matches, the current selection stays. It searches only what is
// already in the history, so the merge has to come first.
void setHistoryPointerToLatestGeneration(ImageStudioState& state, const quelva::Json& generation) {
  const quelva::Json::Raw* generations = studioRawMember(generation, "generations");
  if (!generations || !generations->is_array() || generations->empty()) return;
  const quelva::Json::Raw& last = generations->back();
  if (!last.is_object()) return;
  const std::optional<QString> id = studioRawText(last, "id");
  if (!id || id->isEmpty()) return;
  for (qsizetype i = 0; i < state.history.size(); ++i) {
    if (state.history[i].id == *id) {
      state.historyIndex = int(i);
      return;
    }
  }
  const std::optional<QString> url = studioRawText(last, "generatedImageUrl");
  if (!url || url->isEmpty()) return;
  // Several entries may share an address, so this search runs from the end and takes the one added
  // last.
  for (qsizetype i = state.history.size() - 1; i >= 0; --i) {
    if (state.history[i].generatedImageUrl == *url) {
      state.historyIndex = int(i);
      return;
    }
  }
}

// Makes a past result the picture being edited and brings back the settings it was made with. An
// index outside the history is ignored and leaves the state as it was.
void restoreHistoryEntry(ImageStudioState& state, int index) {
  if (index < 0 || index >= state.history.size()) return;
  const AiImageHistoryEntry& entry = state.history[index];
  state.historyIndex = index;
  state.generatedImageUrl = entry.generatedImageUrl;
  state.imageSourceUrl = entry.generatedImageUrl;
  // The bytes held so far belong to the picture shown before, so they must not stay beside the new
  // address.
  state.imageBytes.reset();
  state.isEditing = true;
  state.mode = AiStudioMode::edit;
  state.prompt = entry.prompt;
  ++state.promptRevision;
  state.aspectRatio = entry.aspectRatio;
  state.referenceResolution = entry.resolution;
  state.selectedModelId = entry.model;
  // An entry carries a prompt but no template, so the earlier template and its values are cleared
  // rather than left beside a prompt they do not belong to.
  state.selectedTemplate.reset();
  state.templateProps = quelva::Json::object();
  QList<quelva::Attachment> references;
  for (const quelva::FileObject& file : entry.referenceFiles) {
    const QString address = quelva::storagePublicBaseUrl() + file.path;
    std::optional<QString> label;
    // Labels are keyed by full address while files hold only a path, so a label is found only if
    // the base address plus the path reproduces its key exactly. Otherwise the image is attached
    // without a label.
    if (auto found = entry.referenceImageLabels.constFind(address); found != entry.referenceImageLabels.cend())
      label = *found;
    references.append(quelva::ImageAttachment{address, label, std::nullopt});
  }
  state.attachments = std::move(references);
}

// Without an id the message is not handled and nothing changes. With one, history and tasks are
// updated even for a generation that is not open; the preview, mode and notices follow only for
// the current run.
ImageStudioRealtimeOutcome applyImageGenerationRealtime(ImageStudioState& state, const quelva::Json& generation,
                                                        const QString& untitledPrompt) {
  ImageStudioRealtimeOutcome outcome;
  const std::optional<QString> id = studioJsonText(generation.value(QStringLiteral("id")));
  if (!id) return outcome;
  outcome.handled = true;
  const std::optional<QString> status = studioJsonText(generation.value(QStringLiteral("status")));
  // Kept current because isGenerationInProgress reads it for the open generation.
  if (state.generationId == id) state.generationStatus = status;
  const quelva::Json configs = studioObjectOrEmpty(generation.value(QStringLiteral("configs")));
  const std::optional<QString> runId = studioJsonText(configs.value(QStringLiteral("runId")));
  // This must precede the history pointer update below, which can only select an entry that has
  // already been merged.
  if (const quelva::Json::Raw* generations = studioRawMember(generation, "generations"))
    mergeRawGenerations(state, *generations, untitledPrompt);
  if (const int index = findTaskIndex(state.tasks, id, runId); index >= 0)
    state.tasks[index].status = taskStatusFromServer(status);

  // A run id that differs from the current one means the message is about another run of the same
  // generation, so it must not replace the picture on screen. A message without a run id is
  // accepted on the generation id alone.
  const bool currentRun = state.generationId == id && (!runId || runId == state.runId);
  if (!currentRun) return outcome;
  if (isRunningServerStatus(status)) {
    state.isProcessing = true;
    return outcome;
  }
  if (status == u"failed") {
    state.isProcessing = false;
    raiseStudioNotice(state, ImageStudioNotice::Kind::error, ImageStudioNotice::Text::generationFailed,
                      studioJsonText(configs.value(QStringLiteral("error"))).value_or(QString()));
    return outcome;
  }
  const std::optional<QString> url = studioJsonText(generation.value(QStringLiteral("generatedImageUrl")));
  if ((status == u"completed" || status == u"published") && url && !url->isEmpty()) {
    state.generatedImageUrl = url;
    // The bytes of the picture shown before would otherwise stand for the
    // new one (in the preview, the next edit and the export) until its own
    // arrive.
    state.imageBytes.reset();
    state.isEditing = true;
    state.mode = AiStudioMode::edit;
    state.isProcessing = false;
    setHistoryPointerToLatestGeneration(state, generation);
    // The bytes were cleared above, so the caller is told to fetch those of the new picture.
    outcome.loadImageBytes = true;
    raiseStudioNotice(state, ImageStudioNotice::Kind::success, ImageStudioNotice::Text::generated);
  }
  return outcome;
}

// Fills in a default where a value is missing or null. An empty text or false counts as a choice
// and stays. The template itself is not changed.
quelva::Json templatePropsWithDefaults(const quelva::ImagePromptTemplate& promptTemplate) {
  quelva::Json values = promptTemplate.props;
  const quelva::Json& schema = promptTemplate.propsSchema;
  for (const QString& key : schema.keys()) {
    const quelva::Json variable = schema.value(key);
    if (!variable.isObject()) continue;
    const quelva::Json fallback = variable.value(QStringLiteral("default"));
    if ((!values.contains(key) || values.value(key).isNull()) && !fallback.isNull()) values.set(key, fallback);
  }
  return values;
}

// Puts values into the prompt's placeholders and also lists them under the heading, in the
// schema's order. Values with no schema entry are ignored, and a null or blank value leaves its
// placeholder in the text and gets no line. Without a template the result is empty.
QString renderTemplatePrompt(const std::optional<quelva::ImagePromptTemplate>& promptTemplate,
                             const quelva::Json& props, const QString& heading) {
  if (!promptTemplate) return {};
  QString text = promptTemplate->prompt;
  QStringList lines;
  const quelva::Json::Raw& schema = promptTemplate->propsSchema.raw();
  if (!schema.is_object()) return text.trimmed();
  // The values by name, looked up once each: an object's own lookup walks
  // its members, which over hundreds of variables costs more than the
  // replacements.
  std::unordered_map<std::string_view, const quelva::Json::Raw*> values;
  if (props.isObject()) {
    const quelva::Json::Raw& given = props.raw();
    values.reserve(given.size());
    for (auto member = given.begin(); member != given.end(); ++member) values.emplace(member.key(), &member.value());
  }
  for (auto member = schema.begin(); member != schema.end(); ++member) {
    const auto found = values.find(member.key());
    if (found == values.end() || found->second->is_null()) continue;
    const quelva::Json::Raw& given = *found->second;
    const QString value =
        QString::fromStdString(given.is_string() ? given.get_ref<const std::string&>() : given.dump()).trimmed();
    if (value.isEmpty()) continue;
    const quelva::Json::Raw& variable = member.value();
    const bool described = variable.is_object();
    const QString placeholder =
        described ? studioRawText(variable, "placeholder").value_or(QString()) : QString();
    QString label;
    if (std::optional<QString> name = described ? studioRawText(variable, "name") : std::nullopt) {
      label = *name;
    } else {
      // A variable without a name is labelled from its key: brand_color with the value red gives
      // the line "- Brand color: red". Only a first letter from a to z is raised.
      label = QString::fromStdString(member.key()).replace(u'_', u' ');
      if (!label.isEmpty() && label[0] >= u'a' && label[0] <= u'z') label[0] = label[0].toUpper();
    }
    // An empty search text would match between all characters and scatter the value through the
    // prompt, hence the check.
    if (!placeholder.isEmpty()) text.replace(placeholder, value);
    lines.append(label + QStringLiteral(": ") + value);
  }
  if (!lines.isEmpty()) {
    text += QStringLiteral("\n\n") + heading;
    for (const QString& line : lines) text += QStringLiteral("\n- ") + line;
  }
  return text.trimmed();
}

// Trims before removing duplicates, so tags that differ only in outer spaces become one. The order
// of first appearance is kept, and case still distinguishes tags.
QStringList extractTemplateTags(const quelva::ImagePromptTemplate& promptTemplate) {
  QStringList tags;
  for (const QString& tag : promptTemplate.tags)
    if (const QString trimmed = tag.trimmed(); !trimmed.isEmpty()) tags.append(trimmed);
  tags.removeDuplicates();
  return tags;
}

QStringList promptTemplateTags(const QList<quelva::ImagePromptTemplate>& templates) {
  QStringList tags;
  for (const quelva::ImagePromptTemplate& t : templates) tags.append(extractTemplateTags(t));
  // Duplicates are removed again because two templates can share a tag. The sort compares
  // character codes, so capital A to Z come before small letters.
  tags.removeDuplicates();
  std::sort(tags.begin(), tags.end());
  return tags;
}

// Either source is enough: the record's own flag, or the live status when the record is the open
// generation. A record not yet refreshed therefore still shows as running.
bool isGenerationInProgress(const ImageGeneration& record, const ImageStudioState& state) {
  if (record.isProcessing()) return true;
  return state.generationId && record.id == *state.generationId && isRunningServerStatus(state.generationStatus);
}

// Moves running records to the front and keeps the given order within both groups: with B and D
// running, A B C D becomes B D A C. The count, written only if a pointer is given, tells where the
// second group starts.
QList<ImageGeneration> sidebarGenerationOrder(const QList<ImageGeneration>& records, const ImageStudioState& state,
                                              int* inProgressCount) {
  QList<ImageGeneration> running;
  QList<ImageGeneration> rest;
  for (const ImageGeneration& record : records) (isGenerationInProgress(record, state) ? running : rest).append(record);
  if (inProgressCount) *inProgressCount = int(running.size());
  running.append(rest);
  return running;
}

// A missing, infinite or not-a-number cost leaves just the action text; a cost of 0 is still
// shown.
QString imageStudioActionTooltip(const QString& action, std::optional<double> costDzd, const QString& currency) {
  if (!costDzd || !std::isfinite(*costDzd)) return action;
  return action + QStringLiteral(" · ") + moneyText(MoneyForm::aiPrice, *costDzd, currency);
}

// A blank name is replaced by one built from the time, so 1000 gives quelva_ai_1000.png. The
// ending is checked without regard to case: Poster.PNG stays as it is, while poster.jpg becomes
// poster.jpg.png.
QString exportDefaultFileName(const QString& preferredBaseName, qint64 nowMs) {
  QString name = preferredBaseName.trimmed();
  if (name.isEmpty()) name = QStringLiteral("quelva_ai_") + QString::number(nowMs);
  if (name.toLower().endsWith(QStringLiteral(".png"))) return name;
  return name + QStringLiteral(".png");
}

// Splits at the last dot, so a.b.png gives a.b and png. A name without a dot is returned whole,
// with png as its extension.
ExportFileName splitExportFileName(const QString& fileName) {
  QStringList parts = fileName.split(u'.');
  if (parts.size() > 1) {
    const QString extension = parts.takeLast();
    return {parts.join(u'.'), extension};
  }
  return {QString(fileName).remove(QStringLiteral(".png")), QStringLiteral("png")};
}

}  // namespace ravureda
