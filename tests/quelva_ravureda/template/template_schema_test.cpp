/*
 * Feeds small JSON texts and one sample file through TemplateSchema::fromMap and
 * readPropSchemaMap, then compares the records that come out. One helper parses a whole schema;
 * the other wraps a single property definition, so a case states just the part it is about. The
 * tests cover the defaults, the choice of a property's tool, which wrong kinds throw and which are
 * skipped, and the equality, hash and text forms of the records. They share no state, so their
 * order does not matter.
 */
#include "quelva_ravureda/src/template/models/template_schema.h"

#include "quelva/core/format_error.h"
#include "quelva/core/json.h"

#include <gtest/gtest.h>

#include <QFile>

namespace ravureda {
namespace {


quelva::Json schemaJson(const char* text) { return quelva::Json::parse(QByteArray(text)); }

// Puts the definition under the key p, so {"tool":"date"} is parsed as {"p":{"tool":"date"}}. The
// key shows in the results: a definition without an id of its own gets p as its id.
PropSchema readProp(const char* definition) {
  const quelva::Json map = quelva::Json::parse(QByteArray(R"({"p":)") + definition + "}");
  const PropSchemaMap props = readPropSchemaMap(map, QStringLiteral("propsSchema"));
  EXPECT_EQ(props.size(), 1);
  // EXPECT_EQ does not leave the function when it fails, so an empty map still gets here and must
  // not be searched and dereferenced.
  return props.isEmpty() ? PropSchema() : *props.find("p");
}

TEST(TemplateSchema, AnEmptyObjectIsAnEmptySchemaAndPagesTakeTheirDefaults) {
  const TemplateSchema empty = TemplateSchema::fromMap(quelva::Json::object());
  EXPECT_EQ(empty.name, u"unknown");
  EXPECT_EQ(empty.version, u"1.0.0");
  EXPECT_TRUE(empty.components.isEmpty() && empty.pages.isEmpty() && empty.propsSchema.isEmpty());

  // Wrong kinds stand beside good ones: page x is a number, sm is a string where a list of rows
  // belongs, the second md row is a string and section skip is a list. None of them throws.
  const TemplateSchema schema = TemplateSchema::fromMap(schemaJson(
      R"({"pages":{"home":{},"x":3,"shop":{"layout":{"sm":"x","md":[{"children":["hero",3]},"x"]},
          "sections":{"main":{"description":"d"},"skip":[]}}}})"));
  EXPECT_EQ(schema.pages.keys(), (QStringList{"home", "shop"}));
  const TemplatePageSchema& home = *schema.pages.find("home");
  EXPECT_EQ(home.name, u"home");
  // A page without a path gets one from its key: home gives /home.
  EXPECT_EQ(home.path, u"/home");
  EXPECT_TRUE(home.sections.isEmpty() && home.layout.isEmpty());
  const TemplatePageSchema& shop = *schema.pages.find("shop");
  // sm keeps its key and reads as an empty list; the page x, by contrast, is dropped with its key.
  EXPECT_TRUE(shop.layout.find("sm")->isEmpty());
  ASSERT_EQ(shop.layout.find("md")->size(), 1);
  EXPECT_EQ(shop.layout.find("md")->at(0).type, u"row");
  // Children are read as text, so the number 3 becomes "3" instead of being refused or dropped.
  EXPECT_EQ(shop.layout.find("md")->at(0).children, (QStringList{"hero", "3"}));
  EXPECT_EQ(shop.sections.keys(), QStringList{"main"});
  EXPECT_EQ(shop.sections.find("main")->name, u"main");
  EXPECT_EQ(shop.sections.find("main")->description, u"d");
}

TEST(TemplateSchema, ReadsTheSampleSchemaOfTheTemplateService) {
  QFile file(QStringLiteral(QUELVA_SOURCE_DIR "/testing/fake_platform/data/template/schema.json"));
  ASSERT_TRUE(file.open(QIODevice::ReadOnly));
  const TemplateSchema schema = TemplateSchema::fromMap(quelva::Json::parse(file.readAll()));
  EXPECT_EQ(schema.pages.keys(), (QStringList{"home", "landing_page", "Product-Details"}));
  // The keys are compared as a list, so their order counts. sm, md, lg is not alphabetical: a map
  // that sorted its keys would fail here.
  EXPECT_EQ(schema.pages.find("Product-Details")->layout.keys(), (QStringList{"sm", "md", "lg"}));
  EXPECT_TRUE(schema.components.find("navbar")->propsSchema.find("logoPosition")->tool.as<PropToolSelect>());
  EXPECT_EQ(schema.components.find("text")->category, u"content");
  EXPECT_TRUE(schema.sharedComponentsPropsSchema.contains("responsive"));
  EXPECT_TRUE(schema.propsSchema.find("theme")->defaultValue.has_value());
  // The first readAll left the file at its end, so without the seek the second parse would get no
  // bytes. Two separate reads of the same text must give equal records.
  EXPECT_EQ(TemplateSchema::fromMap(quelva::Json::parse([&] {
              file.seek(0);
              return file.readAll();
            }())),
            schema);
}

TEST(TemplateSchema, PropertyDefinitionsAndTheirTools) {
  struct Case {
    const char* definition;
    PropTool expected;
  };
  // In the first row max is given twice: the tool's own 10 wins over the 20 in toolOptions, while
  // min, absent from the tool, comes from toolOptions, and step stays unset. Type names match in
  // any of the cases tried (Slider, SELECT, TIME). Options decide when no tool is named: a bare
  // list of options, or one beside the unusable tool 7, gives a select, whereas an unknown name
  // without options gives no tool.
  const Case cases[] = {
      {R"({"name":"Size","tool":{"type":"Slider","max":10},"toolOptions":{"min":1,"max":20}})",
       {PropToolSlider{1.0, 10.0, std::nullopt}}},
      {R"({"tool":"slider","toolOptions":{"min":2,"step":0.5}})", {PropToolSlider{2.0, std::nullopt, 0.5}}},
      {R"({"tool":{"type":"range","step":2}})", {PropToolRange{std::nullopt, std::nullopt, 2.0}}},
      {R"({"tool":"select","selectOptions":["a","b"]})", {PropToolSelect{{quelva::Json("a"), quelva::Json("b")}}}},
      {R"({"tool":"select"})", {PropToolSelect{}}},
      {R"({"tool":{"type":"SELECT","options":["own"]},"selectOptions":["other"]})", {PropToolSelect{{quelva::Json("own")}}}},
      {R"({"toolOptions":{"options":["x"]}})", {PropToolSelect{{quelva::Json("x")}}}},
      {R"({})", {PropToolNone{}}},
      {R"({"tool":{"type":"code"}})", {PropToolCode{QStringLiteral("html")}}},
      {R"({"tool":"code","toolOptions":{"lang":"css"}})", {PropToolCode{QStringLiteral("css")}}},
      {R"({"tool":"custom_component_code"})", {PropToolCustomComponentCode{}}},
      {R"({"tool":"CustomComponentCode"})", {PropToolCustomComponentCode{}}},
      {R"({"tool":"Color"})", {PropToolColor{}}},
      {R"({"tool":{"type":"image"}})", {PropToolImage{}}},
      {R"({"tool":"datetime"})", {PropToolDateTime{}}},
      {R"({"tool":"date"})", {PropToolDate{}}},
      {R"({"tool":{"type":"TIME"}})", {PropToolTime{}}},
      {R"({"tool":"unknown"})", {PropToolNone{}}},
      {R"({"tool":{}})", {PropToolNone{}}},
      {R"({"tool":7,"selectOptions":["a"]})", {PropToolSelect{{quelva::Json("a")}}}},
  };
  for (const Case& c : cases) {
    // All cases fail at the same line, so the trace tells which definition was being read.
    SCOPED_TRACE(c.definition);
    const PropSchema prop = readProp(c.definition);
    EXPECT_EQ(prop.tool, c.expected) << prop.tool.toString().toStdString();
  }

  // Nothing here gives an id or a type, so these come from the key p and the default "string", and
  // the label comes from name.
  const PropSchema size = readProp(R"({"name":"Size","tool":{"type":"Slider","max":10},"toolOptions":{"min":1,"max":20}})");
  EXPECT_EQ(size.id, u"p");
  EXPECT_EQ(size.label, u"Size");
  EXPECT_EQ(size.type, u"string");
  EXPECT_FALSE(size.defaultValue.has_value());
  // A default written as null is still a default: it has a value, and that value is JSON null.
  // With no name, the label falls back to the id accent, not to the key p.
  const PropSchema accent = readProp(R"({"id":"accent","tool":"color","default":null})");
  EXPECT_EQ(accent.id, u"accent");
  EXPECT_EQ(accent.label, u"accent");
  ASSERT_TRUE(accent.defaultValue.has_value());
  EXPECT_TRUE(accent.defaultValue->isNull());
}

TEST(TemplateSchema, ValuesOfARefusedKindFailTheRead) {
  // Here the wrong kind is the value of a field that is read, at any depth from the schema's name
  // to a tool's max. Numbers are not taken from text, so the min "1" is refused although a numeric
  // child is accepted as text.
  const char* const refused[] = {
      R"({"name":3})",
      R"({"pages":[]})",
      R"({"components":"x"})",
      R"({"pages":{"home":{"path":5}}})",
      R"({"pages":{"home":{"layout":{"md":[{"children":"hero"}]}}}})",
      R"({"propsSchema":{"p":{"type":1}}})",
      R"({"propsSchema":{"p":{"tool":"slider","toolOptions":{"min":"1"}}}})",
      R"({"propsSchema":{"p":{"tool":{"type":"slider","max":[1]}}}})",
      R"({"propsSchema":{"p":{"toolOptions":"x"}}})",
      R"({"propsSchema":{"p":{"selectOptions":{"a":1}}}})",
      R"({"propsSchema":{"p":{"toolOptions":{"options":"a"}}}})",
  };
  for (const char* text : refused) {
    SCOPED_TRACE(text);
    EXPECT_THROW((void)TemplateSchema::fromMap(schemaJson(text)), quelva::FormatException);
  }
  // Entries of another kind inside a map are skipped, not refused.
  const TemplateSchema skipped =
      TemplateSchema::fromMap(schemaJson(R"({"components":{"a":1,"b":{}},"propsSchema":{"p":"x","q":{}}})"));
  // The bad entry loses its key too, and its neighbour is still read.
  EXPECT_EQ(skipped.components.keys(), QStringList{"b"});
  EXPECT_EQ(skipped.propsSchema.keys(), QStringList{"q"});
}

TEST(TemplateSchema, ToolsHaveValueSemanticsAndTheirSerialisedForm) {
  const PropTool selectA{PropToolSelect{{quelva::Json("a"), quelva::Json("b")}}};
  const PropTool selectB{PropToolSelect{{quelva::Json("a"), quelva::Json("b")}}};
  EXPECT_EQ(selectA, selectB);
  // Built separately, so the hash has to come from the contents: equal tools must hash alike to
  // work as keys.
  EXPECT_EQ(qHash(selectA), qHash(selectB));
  const PropTool noMin{PropToolSlider{}};
  const PropTool minZero{PropToolSlider{0.0, std::nullopt, std::nullopt}};
  // An unset min is not the same as a min of 0.
  EXPECT_NE(noMin, minZero);
  const PropTool slider{PropToolSlider{1.0, 2.0, 3.0}};
  const PropTool range{PropToolRange{1.0, 2.0, 3.0}};
  // The same three numbers under another kind of tool are another tool.
  EXPECT_NE(slider, range);

  PropSchema listDefault = readProp(R"({"default":[1,2]})");
  PropSchema reversed = readProp(R"({"default":[2,1]})");
  // Order counts in a list but not in a map, so the hash of a map default must not depend on the
  // order of its keys either.
  EXPECT_NE(listDefault, reversed);
  PropSchema mapDefault = readProp(R"({"default":{"a":1,"b":2}})");
  PropSchema reordered = readProp(R"({"default":{"b":2,"a":1}})");
  EXPECT_EQ(mapDefault, reordered);
  EXPECT_EQ(qHash(mapDefault), qHash(reordered));

  const PropTool sizeSlider{PropToolSlider{1.0, 10.0, std::nullopt}};
  // The JSON form writes an unset step as null instead of leaving it out, keeps whole numbers as
  // 1.0, and ends with the kind. The text form further down prints the same 1.0 as 1.
  EXPECT_EQ(sizeSlider.toJson().dumpString(),
            u"{\"min\":1.0,\"max\":10.0,\"step\":null,\"runtimeType\":\"slider\"}");
  EXPECT_EQ(selectA.toJson().dumpString(), u"{\"options\":[\"a\",\"b\"],\"runtimeType\":\"select\"}");
  EXPECT_EQ(PropTool{PropToolCode{}}.toJson().dumpString(), u"{\"lang\":\"html\",\"runtimeType\":\"code\"}");
  EXPECT_EQ(PropTool{PropToolCustomComponentCode{}}.toJson().dumpString(),
            u"{\"runtimeType\":\"customComponentCode\"}");

  const PropTool minOnly{PropToolSlider{1.0, std::nullopt, std::nullopt}};
  EXPECT_EQ(minOnly.toString(),
            u"PropTool.slider(min: 1, max: null, step: null)");
  EXPECT_EQ(PropTool{PropToolTime{}}.toString(), u"PropTool.time()");
  EXPECT_EQ(PropTool{PropToolCode{QStringLiteral("css")}}.toString(), u"PropTool.code(lang: css)");
  EXPECT_TRUE(readProp(R"({"name":"Size"})").toString().startsWith(u"PropSchema(id: p, label: Size, type: string"));
}

TEST(TemplateSchema, RecordsCompareDeeplyAndCopyWithOtherPages) {
  const quelva::Json text = schemaJson(R"({"name":"s","components":{"a":{"category":"c"},"b":{}},
                                   "pages":{"home":{"sections":{"main":{}}}}})");
  const TemplateSchema one = TemplateSchema::fromMap(text);
  // The same components with b before a: the deep comparison, and the hash with it, must ignore
  // the order of the keys.
  const TemplateSchema reordered = TemplateSchema::fromMap(schemaJson(
      R"({"name":"s","components":{"b":{},"a":{"category":"c"}},"pages":{"home":{"sections":{"main":{}}}}})"));
  EXPECT_EQ(one, reordered);
  EXPECT_EQ(qHash(one), qHash(reordered));
  // Copies the record with other pages. That the two differ afterwards also shows that the source
  // kept its own page.
  const TemplateSchema withoutPages = one.withPages({});
  EXPECT_TRUE(withoutPages.pages.isEmpty());
  EXPECT_EQ(withoutPages.components, one.components);
  EXPECT_NE(withoutPages, one);
  EXPECT_TRUE(one.toString().startsWith(u"TemplateSchema(name: s, version: 1.0.0, components: {a: TemplateComponentSchema(id: a"));
}

}  // namespace
}  // namespace ravureda
