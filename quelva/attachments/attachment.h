#pragma once
// The references handed to an AI request with its prompt: a picture, the
// store, a product, a link or a voice recording. Five kinds, one JSON form
// tagged by "type".
#include "quelva/core/record.h"

#include <QList>
#include <QString>

#include <optional>
#include <variant>

namespace quelva {

// The three fields every kind holds; Tag is the kind's JSON tag.
template <const char* Tag>
struct AttachmentOf {
  static constexpr const char* typeId = Tag;
  // What the attachment designates: an address, a store id or a product id.
  QString value;
  // A name shown for it (the store's or the product's name).
  std::optional<QString> label;
  // An instruction that goes with it.
  std::optional<QString> prompt;

  bool operator==(const AttachmentOf&) const = default;
};

namespace attachment_tags {
inline constexpr char image[] = "image";
inline constexpr char store[] = "store";
inline constexpr char product[] = "product";
inline constexpr char url[] = "url";
inline constexpr char audio[] = "audio";
}  // namespace attachment_tags

// The public address of a picture; a value beginning with "pending://" marks
// one whose upload has not finished.
using ImageAttachment = AttachmentOf<attachment_tags::image>;
using StoreAttachment = AttachmentOf<attachment_tags::store>;
using ProductAttachment = AttachmentOf<attachment_tags::product>;
// A web address.
using UrlAttachment = AttachmentOf<attachment_tags::url>;
// The public address of an audio recording.
using AudioAttachment = AttachmentOf<attachment_tags::audio>;

class Attachment {
 public:
  using Kind = std::variant<ImageAttachment, StoreAttachment, ProductAttachment, UrlAttachment, AudioAttachment>;

  template <const char* Tag>
  Attachment(AttachmentOf<Tag> kind) : kind_(std::move(kind)) {}

  // Nothing when "type" is missing or none of the five tags, or when "value"
  // is missing or empty. A "type", "value", "label" or "prompt" that is
  // neither text nor null throws TypeError.
  [[nodiscard]] static std::optional<Attachment> fromJson(const Json& json);
  // {"type", "value"}, then "label" and "prompt" only when not empty.
  [[nodiscard]] Json toJson() const;
  [[nodiscard]] QString toString() const;

  [[nodiscard]] const char* typeId() const;
  [[nodiscard]] const QString& value() const;
  [[nodiscard]] const std::optional<QString>& label() const;
  [[nodiscard]] const std::optional<QString>& prompt() const;
  [[nodiscard]] const Kind& kind() const noexcept { return kind_; }
  template <typename K>
  [[nodiscard]] bool is() const noexcept {
    return std::holds_alternative<K>(kind_);
  }

  // The same kind, value and prompt with another label.
  [[nodiscard]] Attachment copyWith(std::optional<QString> label) const;
  [[nodiscard]] std::size_t hash(std::size_t seed) const;

  // The same kind and the same three fields.
  friend bool operator==(const Attachment& a, const Attachment& b) { return a.kind_ == b.kind_; }
  // Over the tag, value, label and prompt, in that order.
  friend std::size_t qHash(const Attachment& a, std::size_t seed = 0) { return a.hash(seed); }

 private:
  explicit Attachment(Kind kind) : kind_(std::move(kind)) {}
  Kind kind_;
};

// A missing or null list is empty; elements that are not objects are skipped
// and those that give no attachment dropped, the rest kept in order.
[[nodiscard]] QList<Attachment> attachmentsFromJson(const Json::Raw& value);

namespace record {
template <>
struct Codec<Attachment> {
  static Attachment read(const Raw& v);
  static void write(Raw& out, const Attachment& v);
  static void text(QString& out, const Attachment& v) { out += v.toString(); }
  static std::size_t hash(const Attachment& v, std::size_t seed) { return qHash(v, seed); }
};
}  // namespace record

}  // namespace quelva
