/*
 * Reads a template's tags in their order and turns elements that are not strings into text, so the
 * array ["sale", 3] gives "sale" and "3". A value that is no array is reported through
 * record::failKind.
 */
#include "quelva/image_prompt_templates/image_prompt_template.h"

#include "quelva/core/record_codec.h"

namespace quelva::prompt_template_codec {

QStringList readTags(const Json::Raw& value) {
  if (!value.is_array()) record::failKind(value, "an array");
  QStringList out;
  out.reserve(static_cast<qsizetype>(value.size()));
  for (const Json::Raw& element : value) {
    if (element.is_string()) {
      out.append(QString::fromStdString(element.get_ref<const std::string&>()));
    } else if (element.is_number()) {
      out.append(Number::fromJson(element).toText());
    } else {
      QString text;
      record::appendJsonText(text, element);
      out.append(text);
    }
  }
  return out;
}

}  // namespace quelva::prompt_template_codec

namespace quelva {

QUELVA_DEFINE_RECORD(ImagePromptTemplate)

}  // namespace quelva
