/*
 * Converts attachments between their JSON form and a variant of five kinds, and compares, prints
 * and hashes them through that variant. Every read goes through readAttachment, which returns
 * nothing for an unusable object and raises ReadFailure for a field of the wrong type. The three
 * callers differ in what they make of that: fromJson translates the failure, the list reader drops
 * empty results, and the codec turns an empty result into a failure.
 */
#include "quelva/attachments/attachment.h"

#include "quelva/core/record_codec.h"

namespace quelva {

namespace {

// Null and a missing key both give nothing. Anything else must read as text, and a failure is tied
// to the key so that the error can name the field.
std::optional<QString> optionalText(const Json::Raw& object, const char* key) {
  const auto it = object.find(key);
  if (it == object.end() || it->is_null()) return std::nullopt;
  return record::within(QString::fromLatin1(key), [&] { return record::Codec<QString>::read(*it); });
}

// Compares the text of the tag, case included, and builds the attachment only on a match, so the
// caller can try one kind after another.
template <typename Kind>
std::optional<Attachment> kindOf(const std::string& tag, const QString& value, const std::optional<QString>& label,
                                 const std::optional<QString>& prompt) {
  if (tag != Kind::typeId) return std::nullopt;
  return Attachment(Kind{value, label, prompt});
}

std::optional<Attachment> readAttachment(const Json::Raw& object) {
  if (!object.is_object()) record::failKind(object, "an object");
  const std::optional<QString> type = optionalText(object, "type");
  const std::optional<QString> value = optionalText(object, "value");
  // Returns before label and prompt are read, so a badly typed label goes unnoticed when the value
  // is missing. With an unknown type it still throws, because the tags are compared last.
  if (!type || !value || value->isEmpty()) return std::nullopt;
  const std::optional<QString> label = optionalText(object, "label");
  const std::optional<QString> prompt = optionalText(object, "prompt");
  const std::string tag = type->toStdString();
  // The tags are compared in the order image, store, product, url, audio.
  if (auto a = kindOf<ImageAttachment>(tag, *value, label, prompt)) return a;
  if (auto a = kindOf<StoreAttachment>(tag, *value, label, prompt)) return a;
  if (auto a = kindOf<ProductAttachment>(tag, *value, label, prompt)) return a;
  if (auto a = kindOf<UrlAttachment>(tag, *value, label, prompt)) return a;
  return kindOf<AudioAttachment>(tag, *value, label, prompt);
}

}  // namespace

std::optional<Attachment> Attachment::fromJson(const Json& json) {
  try {
    return readAttachment(json.raw());
  } catch (const record::ReadFailure& failure) {
    record::rethrowAsRecordError("Attachment", failure);
  }
}

Json Attachment::toJson() const {
  Json out = Json::object();
  out.set(QStringLiteral("type"), QString::fromLatin1(typeId()));
  out.set(QStringLiteral("value"), value());
  // An empty label or prompt is left out and therefore reads back as none.
  if (label() && !label()->isEmpty()) out.set(QStringLiteral("label"), *label());
  if (prompt() && !prompt()->isEmpty()) out.set(QStringLiteral("prompt"), *prompt());
  return out;
}

QString Attachment::toString() const {
  // Indexed by the variant's position, so the names must keep the order of the alternatives in
  // Kind.
  static const char* const names[] = {"ImageAttachment", "StoreAttachment", "ProductAttachment", "UrlAttachment",
                                      "AudioAttachment"};
  QString out = QLatin1String(names[kind_.index()]);
  out += QLatin1String("(value: ") + value() + QLatin1String(", label: ");
  record::Codec<std::optional<QString>>::text(out, label());
  out += QLatin1String(", prompt: ");
  record::Codec<std::optional<QString>>::text(out, prompt());
  out += QLatin1Char(')');
  return out;
}

const char* Attachment::typeId() const {
  return std::visit([](const auto& k) { return std::decay_t<decltype(k)>::typeId; }, kind_);
}

// The lambda spells out its reference return type; without it the text would be returned as a
// temporary copy and the reference would dangle. The result is valid only as long as the
// attachment lives unchanged.
const QString& Attachment::value() const {
  return std::visit([](const auto& k) -> const QString& { return k.value; }, kind_);
}

const std::optional<QString>& Attachment::label() const {
  return std::visit([](const auto& k) -> const std::optional<QString>& { return k.label; }, kind_);
}

const std::optional<QString>& Attachment::prompt() const {
  return std::visit([](const auto& k) -> const std::optional<QString>& { return k.prompt; }, kind_);
}

// The lambda works on its own copy, so this object stays unchanged. It returns Kind because
// std::visit needs one result type for all alternatives. Passing no label clears the label.
Attachment Attachment::copyWith(std::optional<QString> label) const {
  return Attachment(std::visit(
      [&](auto k) -> Kind {
        k.label = std::move(label);
        return k;
      },
      kind_));
}

// Each hash seeds the next, which makes the result depend on the order of the fields.
std::size_t Attachment::hash(std::size_t seed) const {
  std::size_t h = qHash(QLatin1String(typeId()), seed);
  h = record::Codec<QString>::hash(value(), h);
  h = record::Codec<std::optional<QString>>::hash(label(), h);
  return record::Codec<std::optional<QString>>::hash(prompt(), h);
}

QList<Attachment> attachmentsFromJson(const Json::Raw& value) {
  QList<Attachment> out;
  if (value.is_null()) return out;
  if (!value.is_array()) record::failKind(value, "an array");
  qsizetype index = 0;
  for (const Json::Raw& element : value) {
    if (element.is_object()) {
      if (auto attachment = record::within(record::indexSegment(index), [&] { return readAttachment(element); }))
        out.append(std::move(*attachment));
    }
    // Counts skipped elements too, so an error names the position in the original array: in [null,
    // {"type": 5}] the failure is at index 1.
    ++index;
  }
  return out;
}

namespace record {
// A single attachment has no way to be absent here, so what the list reader would drop is an
// error.
Attachment Codec<Attachment>::read(const Raw& v) {
  if (auto attachment = readAttachment(v)) return std::move(*attachment);
  throw ReadFailure{{}, QStringLiteral("not an attachment of a known kind with a value")};
}

void Codec<Attachment>::write(Raw& out, const Attachment& v) { out = std::move(v.toJson().raw()); }
}  // namespace record

}  // namespace quelva
