/*
 * Checks how an attachment is read from JSON, written back, compared and copied. Reading has three
 * outcomes: an attachment, nothing when the type or value is unusable, and a TypeError when a
 * field has the wrong JSON type. A table covers the first two by writing the result back as text,
 * and separate tests cover the errors, equality with hashing, and lists.
 */
#include "quelva/attachments/attachment.h"
#include "quelva/core/json_raw.h"

#include <gtest/gtest.h>

namespace {

using namespace quelva;

struct ReadRow {
  const char* name;
  const char* json;
  const char* written;  // the attachment written back; nullptr: no attachment
};

class AttachmentReadTest : public ::testing::TestWithParam<ReadRow> {};

TEST_P(AttachmentReadTest, ReadsOneKindOrNothing) {
  const ReadRow& row = GetParam();
  const std::optional<Attachment> attachment = Attachment::fromJson(Json::parse(QByteArray(row.json)));
  if (!row.written) {
    // The streamed text is evaluated just when the assertion fails, and then the attachment has a
    // value, so the dereference is valid.
    EXPECT_FALSE(attachment.has_value()) << attachment->toString().toStdString();
    return;
  }
  ASSERT_TRUE(attachment.has_value());
  // Compared as text, so the order type, value, label, prompt is fixed. The Audio row gives value
  // first and still expects type first.
  EXPECT_EQ(attachment->toJson().dumpString(), QString::fromUtf8(row.written));
}

// A missing or unknown type and a missing or empty value give no attachment, and type names are
// case-sensitive. An empty label or null prompt does not reject the attachment; the key is just
// left out when writing.
INSTANTIATE_TEST_SUITE_P(
    Rows, AttachmentReadTest,
    ::testing::Values(
        ReadRow{"Image", R"({"type":"image","value":"https://x/a.png","label":"Robe","prompt":"on a table"})",
                R"({"type":"image","value":"https://x/a.png","label":"Robe","prompt":"on a table"})"},
        ReadRow{"EmptyLabelAndNullPromptLeftOut", R"({"type":"store","value":"sto_1","label":"","prompt":null})",
                R"({"type":"store","value":"sto_1"})"},
        ReadRow{"Audio", R"({"value":"v.wav","type":"audio"})", R"({"type":"audio","value":"v.wav"})"},
        ReadRow{"EmptyValue", R"({"type":"image","value":""})", nullptr},
        ReadRow{"NoValue", R"({"type":"url"})", nullptr},
        ReadRow{"NoType", R"({"value":"x"})", nullptr},
        ReadRow{"UnknownType", R"({"type":"video","value":"x"})", nullptr},
        ReadRow{"TypeInAnotherCase", R"({"type":"Image","value":"x"})", nullptr}),
    [](const auto& info) { return std::string(info.param.name); });

// A number where text belongs throws, even in the optional label. This differs from a missing
// value, which quietly gives no attachment.
TEST(AttachmentTest, NonTextFieldsFailTheRead) {
  EXPECT_THROW((void)Attachment::fromJson(Json::parse(QByteArrayLiteral(R"({"type":"image","value":3})"))), TypeError);
  EXPECT_THROW((void)Attachment::fromJson(Json::parse(QByteArrayLiteral(R"({"type":"url","value":"x","label":1})"))),
               TypeError);
}

TEST(AttachmentTest, EqualityIsOverKindAndFields) {
  const Attachment image = ImageAttachment{QStringLiteral("v"), QStringLiteral("l"), std::nullopt};
  const Attachment store = StoreAttachment{QStringLiteral("v"), QStringLiteral("l"), std::nullopt};
  // Both hold the same strings, so only the kind can make them differ.
  EXPECT_NE(image, store);
  EXPECT_EQ(image, Attachment(ImageAttachment{QStringLiteral("v"), QStringLiteral("l"), std::nullopt}));
  // Equal attachments must hash alike, or lookups in hashed containers would miss them.
  EXPECT_EQ(qHash(image), qHash(Attachment(ImageAttachment{QStringLiteral("v"), QStringLiteral("l"), std::nullopt})));

  // An empty label is not written, so it reads back absent: another value.
  const Attachment emptyLabel = ImageAttachment{QStringLiteral("v"), QString(""), std::nullopt};
  const std::optional<Attachment> again = Attachment::fromJson(emptyLabel.toJson());
  ASSERT_TRUE(again);
  EXPECT_FALSE(again->label().has_value());
  EXPECT_NE(*again, emptyLabel);

  const Attachment product = ProductAttachment{QStringLiteral("prd_1"), QStringLiteral("Robe"), QStringLiteral("p")};
  // Only the label is passed, so the value "prd_1", the prompt "p" and the product kind must carry
  // over.
  const Attachment renamed = product.copyWith(QStringLiteral("Caftan"));
  EXPECT_TRUE(renamed.is<ProductAttachment>());
  EXPECT_EQ(renamed.toString(), QStringLiteral("ProductAttachment(value: prd_1, label: Caftan, prompt: p)"));
}

TEST(AttachmentTest, ListKeepsTheReadableObjectsInOrder) {
  // Of five entries, the string, the number and the image with an empty value are skipped without
  // an error, which leaves the url and the audio in their original order.
  const QList<Attachment> list = attachmentsFromJson(Json::Raw::parse(
      R"(["text", 4, {"type":"url","value":"https://a"}, {"type":"image","value":""}, {"type":"audio","value":"b"}])"));
  ASSERT_EQ(list.size(), 2);
  // typeId() is compared as a C string; a plain equality check would compare pointers.
  EXPECT_STREQ(list[0].typeId(), "url");
  EXPECT_STREQ(list[1].typeId(), "audio");
  EXPECT_TRUE(attachmentsFromJson(Json::Raw()).isEmpty());
}

}  // namespace
