#pragma once
// Template documents that the template tests share.

#include "quelva/core/json.h"
#include "quelva/core/json_raw.h"

#include <QFile>

#include <string>

#include <gtest/gtest.h>

namespace ravureda::template_testing {

// One page, "Product-Details", whose objects all hold members that this
// program does not read (another client's): the document itself, the page,
// its section, a component, its child, the components of its slot and of the
// slot nested in that one, and the layout nodes. Every component holds all of
// its own keys, so that the document written back is equal to the one read.
inline quelva::Json templateWithUnknownMembers() {
  QFile file(QStringLiteral(QUELVA_SOURCE_DIR "/tests/quelva_ravureda/template/data/unknown_members.json"));
  EXPECT_TRUE(file.open(QIODevice::ReadOnly));
  return quelva::Json::parse(file.readAll());
}

// Defaults with the one page and nothing in it, which add nothing to the
// document above when it is laid over them.
inline quelva::Json emptyProductDetailsDefaults() {
  return quelva::Json::parse(QByteArray(R"({"pages":{"Product-Details":{"props":{},"sections":{}}},"props":{}})"));
}

// A document whose "Product-Details" page holds one chain of components
// nested `levels` deep (levels + 1 components), nested alternately through children and a slot "content"
// (through slots only with `slotsOnly`), every component with all of its own
// keys and the deepest one with a member of another client's. Its props hold
// `propsLevels` nested objects, to fill the document's JSON levels.
inline quelva::Json nestedTemplate(int levels, bool slotsOnly = false, int propsLevels = 0) {
  using Raw = quelva::Json::Raw;
  const auto component = [](int level) {
    Raw c = Raw::object();
    c["type"] = "box";
    c["instanceId"] = "box-" + std::to_string(level);
    c["title"] = nullptr;
    c["code"] = nullptr;
    c["propsSchema"] = nullptr;
    c["slotsSchema"] = nullptr;
    c["slotsLayout"] = nullptr;
    c["props"] = Raw::object({{"level", level}});
    c["children"] = Raw::array();
    c["slots"] = nullptr;
    return c;
  };
  Raw inner = component(levels);
  inner["otherClient"] = Raw::object({{"kept", true}});
  for (int level = levels - 1; level >= 0; --level) {
    Raw outer = component(level);
    if (slotsOnly || level % 2 == 1)
      outer["slots"] = Raw::object({{"content", Raw::array({std::move(inner)})}});
    else
      outer["children"] = Raw::array({std::move(inner)});
    inner = std::move(outer);
  }
  Raw props = Raw::object();
  for (int level = 0; level < propsLevels; ++level) props = Raw::object({{"nested", std::move(props)}});
  Raw section = Raw::object({{"components", Raw::array({std::move(inner)})}});
  Raw page = Raw::object({{"props", std::move(props)}, {"sections", Raw::object({{"main", std::move(section)}})}});
  return quelva::Json(
      Raw::object({{"pages", Raw::object({{"Product-Details", std::move(page)}})}, {"props", Raw::object()}}));
}

}  // namespace ravureda::template_testing
