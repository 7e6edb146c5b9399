/*
 * Tests ImagePromptTemplate purely through JSON, with no server: reading, writing back, equality
 * and hashing. Tests start from one minimal valid template and add or change keys, so a result can
 * be traced to the key that differs. Reading is lenient about optional parts, with older key
 * spellings, mixed tags and unknown attachments accepted or dropped, but strict about required
 * keys and dates.
 */
#include "quelva/image_prompt_templates/image_prompt_template.h"

#include <gtest/gtest.h>

namespace {

using namespace quelva;

// The raw text leaves its object open, so extra is a run of "key": value pairs without braces, and
// the closing brace is added last. The comma is added only when there is something to follow it,
// because JSON allows no trailing comma.
Json templateJson(const char* extra) {
  QByteArray text = R"({"id": "ipt_1", "name": "Studio", "prompt": "A {{product}} on marble",
    "createdAt": "2026-12-01T10:00:00.000Z", "updatedAt": "2026-12-01T10:00:00.000Z")";
  if (*extra) text += QByteArray(", ") + extra;
  return Json::parse(text + "}");
}

TEST(ImagePromptTemplateTest, ReadsTheSnakeCaseKeysWhenTheCamelCaseOnesAreMissing) {
  struct Row {
    const char* name;
    const char* extra;
    std::optional<QString> preview;
    const char* propsSchema;
  };
  // The camel-case key wins when both are present, so "Both" gives c.png and {"a":1}. A camel-case
  // key that is null counts as missing and lets the snake-case one through. With neither, the
  // preview is unset and the schema is an empty object.
  for (const Row& row : {
           Row{"Neither", "", std::nullopt, "{}"},
           Row{"SnakeOnly", R"("preview_image_url": "s.png", "props_schema": {"color": {"default": "red"}})",
               QStringLiteral("s.png"), R"({"color":{"default":"red"}})"},
           Row{"Both", R"("previewImageUrl": "c.png", "preview_image_url": "s.png", "propsSchema": {"a": 1},
                  "props_schema": {"b": 2})",
               QStringLiteral("c.png"), R"({"a":1})"},
           Row{"CamelNull", R"("previewImageUrl": null, "preview_image_url": "s.png")", QStringLiteral("s.png"), "{}"},
       }) {
    const ImagePromptTemplate t = ImagePromptTemplate::fromJson(templateJson(row.extra));
    EXPECT_EQ(t.previewImageUrl, row.preview) << row.name;
    EXPECT_EQ(t.propsSchema.dumpString(), QString::fromUtf8(row.propsSchema)) << row.name;
  }
}

TEST(ImagePromptTemplateTest, TagsBecomeTextsAndBadAttachmentsAreDropped) {
  // Numbers and booleans among the tags become their text. Of the three attachments, 7 is not an
  // object and "gif" is not a known type, so just the image is left.
  const ImagePromptTemplate t = ImagePromptTemplate::fromJson(templateJson(
      R"("tags": [1, "mode", 2.5, true], "attachments": [{"type": "image", "value": "a.png", "label": ""}, 7,
         {"type": "gif", "value": "b"}], "props": {"color": "red"})"));
  EXPECT_EQ(t.tags, (QStringList{QStringLiteral("1"), QStringLiteral("mode"), QStringLiteral("2.5"),
                                 QStringLiteral("true")}));
  ASSERT_EQ(t.attachments.size(), 1);
  const Json written = t.toJson();
  // Pins the order of the written keys as well as their presence; description is written even
  // though the input had none.
  EXPECT_EQ(written.keys(), QStringLiteral("id name description prompt tags attachments previewImageUrl propsSchema "
                                           "props createdAt updatedAt")
                                .split(QLatin1Char(' ')));
  // The empty label is left out on writing.
  EXPECT_EQ(written.value(QStringLiteral("attachments")).dumpString(), QStringLiteral(R"([{"type":"image","value":"a.png"}])"));
  EXPECT_TRUE(ImagePromptTemplate::fromJson(templateJson("")).tags.isEmpty());
}

TEST(ImagePromptTemplateTest, TwoReadingsOfTheSameJsonAreEqual) {
  const Json json = templateJson(R"("attachments": [{"type": "store", "value": "sto_1"}], "props": {"a": [1]})");
  EXPECT_EQ(ImagePromptTemplate::fromJson(json), ImagePromptTemplate::fromJson(json));
  EXPECT_EQ(qHash(ImagePromptTemplate::fromJson(json)), qHash(ImagePromptTemplate::fromJson(json)));
  // Writing a template and reading it again must lose nothing that equality looks at.
  EXPECT_EQ(ImagePromptTemplate::fromJson(ImagePromptTemplate::fromJson(json).toJson()), ImagePromptTemplate::fromJson(json));
}

TEST(ImagePromptTemplateTest, ReadingsThatDifferInOneMemberAreUnequal) {
  const ImagePromptTemplate base =
      ImagePromptTemplate::fromJson(templateJson(R"("attachments": [{"type": "store", "value": "sto_1"}], "props": {"a": [1]})"));
  // Each row departs from the base in one member, including values nested inside attachments and
  // props.
  for (const char* changed : {
           R"("attachments": [{"type": "store", "value": "sto_2"}], "props": {"a": [1]})",
           R"("attachments": [{"type": "store", "value": "sto_1"}], "props": {"a": [2]})",
           R"("attachments": [{"type": "store", "value": "sto_1"}], "props": {"a": [1]}, "tags": ["x"])",
           R"("attachments": [], "props": {"a": [1]})",
       }) {
    const ImagePromptTemplate other = ImagePromptTemplate::fromJson(templateJson(changed));
    EXPECT_NE(base, other) << changed;
    // Hashes of unequal values may collide in general; for these fixed inputs they are expected to
    // differ.
    EXPECT_NE(qHash(base), qHash(other)) << changed;
  }
  // The prompt is part of the fixed text in templateJson, so it is changed in the written JSON and
  // read back.
  Json renamed = base.toJson();
  renamed.set(QStringLiteral("prompt"), QStringLiteral("A {{product}} on wood"));
  EXPECT_NE(ImagePromptTemplate::fromJson(renamed), base);
}

TEST(ImagePromptTemplateTest, MissingOrMistypedRequiredKeysFail) {
  Json noPrompt = templateJson("");
  noPrompt.remove(QStringLiteral("prompt"));
  EXPECT_THROW((void)ImagePromptTemplate::fromJson(noPrompt), TypeError);
  // An attachment of unknown type is dropped, but one of a known type with a value that is not
  // text makes the whole reading fail.
  EXPECT_THROW((void)ImagePromptTemplate::fromJson(templateJson(R"("attachments": [{"type": "url", "value": 1}])")),
               TypeError);
  Json badDate = templateJson("");
  // The value is text, as required, but not a date, so the error is a FormatException and not a
  // TypeError.
  badDate.set(QStringLiteral("createdAt"), QStringLiteral("soon"));
  EXPECT_THROW((void)ImagePromptTemplate::fromJson(badDate), FormatException);
}

}  // namespace
