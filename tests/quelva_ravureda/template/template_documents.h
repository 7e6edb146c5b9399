#pragma once
// Template documents that the template tests share.

#include "quelva/core/json.h"

#include <QFile>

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

}  // namespace ravureda::template_testing
