// Hostile descriptions through every importer: the body each one stores is
// rendered as a storefront would show it (cmark, raw HTML let through), the
// HTML read as a browser reads it, and nothing in it may run a script, load
// a frame or an object, or send a form.
#include "quelva/products/product.h"
#include "quelva_ravureda/src/stores/views/product/body_document.h"
#include "quelva_ravureda/src/stores/views/product/body_markdown_reader.h"
#include "quelva_ravureda/src/tools/import/models/foorweb_product.h"
#include "quelva_ravureda/src/tools/import/models/lightfunnels_product.h"
#include "quelva_ravureda/src/tools/import/models/storeino_product.h"
#include "quelva_ravureda/src/tools/import/models/woo_commerce_product.h"
#include "quelva_ravureda/src/tools/import/models/you_can_product.h"
#include "quelva_ravureda/src/tools/import/services/foorweb_service.h"
#include "quelva_ravureda/src/tools/import/services/lightfunnels_service.h"
#include "quelva_ravureda/src/tools/import/services/storeino_service.h"
#include "quelva_ravureda/src/tools/import/services/woo_commerce_service.h"
#include "quelva_ravureda/src/tools/import/services/you_can_service.h"

#include <gtest/gtest.h>
#include <rapidcheck/gtest.h>

#include <cmark.h>
#include <gumbo.h>

#include <algorithm>
#include <cctype>
#include <cstdlib>
#include <string>
#include <utility>
#include <vector>

namespace ravureda {
namespace {

// The store id passed to every importer's create call. No assertion reads it back, so any fixed
// text would serve.
const QString kBodySafetyStore = QStringLiteral("store-1");

// The stored body of each importer for one description, by importer name.
std::vector<std::pair<const char*, QString>> importedBodies(const QString& html) {
  // One description goes into the field each importer reads it from: textEditor for Foorweb,
  // description for the other four. A create without a body counts as empty text, so an importer
  // that drops a description altogether still passes the checks on bodies.
  std::vector<std::pair<const char*, QString>> bodies;
  FoorwebProduct foorweb;
  foorweb.textEditor = html;
  bodies.emplace_back("Foorweb", foorwebProductCreate(foorweb, kBodySafetyStore).body.value_or(QString()));
  StoreinoProduct storeino;
  storeino.name = QStringLiteral("Robe");
  storeino.description = html;
  bodies.emplace_back("Storeino", storeinoProductCreate(storeino, kBodySafetyStore).body.value_or(QString()));
  WooCommerceProduct woo;
  woo.description = html;
  bodies.emplace_back("WooCommerce", wooCommerceProductCreate(woo, kBodySafetyStore).body.value_or(QString()));
  YouCanProduct youCan;
  youCan.description = html;
  bodies.emplace_back("YouCan", youCanProductCreate(youCan, kBodySafetyStore).body.value_or(QString()));
  LightfunnelsProduct lightfunnels;
  lightfunnels.description = html;
  bodies.emplace_back("Lightfunnels", lightfunnelsProductCreate(lightfunnels, kBodySafetyStore).body.value_or(QString()));
  return bodies;
}

std::string bodySafetyRendered(const QString& body) {
  // The bytes stay in a local because cmark is given a bare pointer into them. Their length is
  // counted in UTF-8 bytes, which for Arabic text is more than body.size().
  const QByteArray utf8 = body.toUtf8();
  // Without CMARK_OPT_UNSAFE cmark itself leaves out raw HTML and javascript: links, and the test
  // would then pass whatever an importer had stored.
  char* html = cmark_markdown_to_html(utf8.constData(), static_cast<size_t>(utf8.size()), CMARK_OPT_UNSAFE);
  std::string out(html);
  // cmark hands over a malloc'd string that the caller must free; out already holds its own copy.
  std::free(html);
  return out;
}

// The scheme of an address as a browser reads it: spaces and control
// characters before it dropped, tabs and line breaks inside it removed,
// lower case; empty for a relative address.
std::string bodySafetyScheme(const std::string& value) {
  std::string cleaned;
  // Tabs and line breaks go wherever they stand, so "java\tscript:alert(1)" becomes
  // "javascript:alert(1)". The cast to unsigned char is needed because std::tolower is undefined
  // for negative values, which UTF-8 bytes of Arabic are where char is signed.
  for (const char c : value)
    if (c != '\t' && c != '\n' && c != '\r') cleaned += static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
  // Compared as unsigned, so bytes of 0x80 and above are not mistaken for control characters. A
  // value of blanks alone is erased whole and ends with no scheme.
  const auto start = std::find_if(cleaned.begin(), cleaned.end(), [](char c) { return static_cast<unsigned char>(c) > 0x20; });
  cleaned.erase(cleaned.begin(), start);
  const size_t colon = cleaned.find(':');
  const size_t slash = cleaned.find_first_of("/?#");
  return colon == std::string::npos || (slash != std::string::npos && slash < colon) ? std::string()
                                                                                    : cleaned.substr(0, colon);
}

// What in the rendered body could run, load or submit: empty when nothing.
std::string bodySafetyFault(const std::string& rendered) {
  // The tree points into the text of rendered for its original tags, so that string must outlive
  // output. Attribute values arrive with their entities decoded: "javascript&colon;alert(1)" is
  // seen here as "javascript:alert(1)".
  GumboOutput* output = gumbo_parse(rendered.c_str());
  std::string fault;
  // The nodes still to visit are kept on an explicit stack, so deeply nested markup does not
  // deepen the call stack. The walk ends at the first fault found.
  std::vector<const GumboNode*> stack{output->root};
  while (!stack.empty() && fault.empty()) {
    const GumboNode* node = stack.back();
    stack.pop_back();
    // v is a union, and its element member is valid for these two node types alone. Templates are
    // included so that what lies inside them is checked as well.
    if (node->type != GUMBO_NODE_ELEMENT && node->type != GUMBO_NODE_TEMPLATE) continue;
    const GumboElement& element = node->v.element;
    std::string name;
    // Gumbo has no normalized name for a tag it does not know, so the name is cut from the source
    // text: "<Custom-X id=1>" gives "custom-x". The piece is a copy, because the call trims it in
    // place.
    if (element.tag == GUMBO_TAG_UNKNOWN) {
      GumboStringPiece piece = element.original_tag;
      gumbo_tag_from_original_text(&piece);
      for (size_t i = 0; i < piece.length; ++i) name += static_cast<char>(std::tolower(static_cast<unsigned char>(piece.data[i])));
    } else {
      name = gumbo_normalized_tagname(element.tag);
    }
    // Besides what runs, loads or submits directly, base is refused because it changes where
    // relative addresses lead, and meta because it can redirect the page.
    for (const char* banned : {"script", "frame", "frameset", "iframe", "object", "embed", "applet", "portal", "form",
                               "base", "meta"})
      if (name == banned) fault = "a " + name + " element";
    // The test on fault skips the attributes of a banned element, so the element is what gets
    // reported.
    for (unsigned i = 0; i < element.attributes.length && fault.empty(); ++i) {
      const auto* attribute = static_cast<const GumboAttribute*>(element.attributes.data[i]);
      std::string attributeName = attribute->name;
      for (char& c : attributeName) c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
      // rfind with position 0 is a starts-with test. It catches any event handler by its prefix,
      // so no list of handler names has to be kept up.
      if (attributeName.rfind("on", 0) == 0) fault = "the event handler " + attributeName;
      for (const char* address : {"href", "src", "srcset", "action", "formaction", "xlink:href", "poster", "data",
                                  "background", "cite", "ping"}) {
        if (attributeName != address) continue;
        // A relative or empty address, such as "/relative" or "#top", has an empty scheme and is
        // therefore reported too: stored bodies are expected to hold absolute addresses.
        const std::string scheme = bodySafetyScheme(attribute->value);
        if (scheme != "http" && scheme != "https" && scheme != "mailto")
          fault = "the address " + std::string(attribute->value) + " in " + attributeName;
      }
    }
    for (unsigned i = 0; i < element.children.length; ++i)
      stack.push_back(static_cast<const GumboNode*>(element.children.data[i]));
  }
  // The loops above end by their conditions, not by a return, so the tree is freed on a fault too.
  // fault holds copies of the names and values, which die with the tree.
  gumbo_destroy_output(&kGumboDefaultOptions, output);
  return fault;
}

// What in the body as the product editor reads it (its own image syntax
// included) has an address other than http or https (links also mailto):
// empty when nothing.
std::string bodySafetyReadFault(const QString& body) {
  const auto allowed = [](const QString& url, bool link) {
    const std::string scheme = bodySafetyScheme(url.toStdString());
    return scheme == "http" || scheme == "https" || (link && scheme == "mailto");
  };
  for (const BodyNode& node : readMarkdownBodyNodes(body)) {
    // Points into the current node, so it is set afresh for each one. It stays null for pictures
    // and for node kinds other than paragraphs and list items, which are then passed over.
    const AttributedText* text = nullptr;
    if (const auto* image = std::get_if<BodyImage>(&node.content)) {
      if (!allowed(image->url, false)) return "the picture " + image->url.toStdString();
    } else if (const auto* paragraph = std::get_if<BodyParagraph>(&node.content)) {
      text = &paragraph->text;
    } else if (const auto* item = std::get_if<BodyListItem>(&node.content)) {
      text = &item->text;
    }
    if (text == nullptr) continue;
    for (const BodySpan& span : text->spans())
      if (span.attribution == BodyAttribution::Link && !allowed(span.url, true))
        return "the link " + span.url.toStdString();
  }
  return {};
}

// ---- generated descriptions ----

rc::Gen<std::string> bodySafetyCase(rc::Gen<std::string> gen) {
  // The second number picks the casing: 0 leaves the text alone, 1 raises the letters at even
  // positions, 2 raises all. "script" comes out as "script", "ScRiPt" or "SCRIPT", so an importer
  // comparing names by exact case is caught.
  return rc::gen::map(rc::gen::pair(std::move(gen), rc::gen::inRange(0, 3)), [](const std::pair<std::string, int>& p) {
    std::string s = p.first;
    for (size_t i = 0; i < s.size(); ++i) {
      if (p.second == 1 && i % 2 == 0) s[i] = static_cast<char>(std::toupper(static_cast<unsigned char>(s[i])));
      if (p.second == 2) s[i] = static_cast<char>(std::toupper(static_cast<unsigned char>(s[i])));
    }
    return s;
  });
}

// Mixes refused schemes, plain or hidden by entities, tabs and case, with allowed addresses whose
// quotes, brackets or spaces could end an attribute or a Markdown destination early. The allowed
// ones matter because an importer may keep them, which puts its escaping to the test.
rc::Gen<std::string> bodySafetyAddress() {
  return rc::gen::element<std::string>(
      "javascript:alert(1)", "JaVaScRiPt:alert(1)", " javascript:alert(1)", "java\tscript:alert(1)",
      "java&#x09;script:alert(1)", "&#106;avascript:alert(1)", "javascript&colon;alert(1)", "vbscript:msgbox(1)",
      "data:text/html,<script>alert(1)</script>", "data:image/png;base64,AAAA", "http://0x7f000001/",
      "https://0xffffffff/x", "http://1.0xa/", "https://shop.dz/guide", "https://shop.dz/a b(c)[d]'e\"f",
      "mailto:vente@shop.dz", "//evil.dz/x", "/relative", "https:javascript:alert(1)", "https://[::1]/x",
      "https://x.dz/\"onmouseover=\"alert(1)", "https://x.dz/)](javascript:alert(1)", "", "#top",
      "https://متجر.dz/صورة.jpg", "https://x.dz/a.jpg 1x, javascript:alert(1) 2x");
}

rc::Gen<std::string> bodySafetyAttribute() {
  const auto name = bodySafetyCase(rc::gen::element<std::string>(
      "href", "src", "data-src", "srcset", "data-srcset", "alt", "title", "onclick", "onerror", "onload", "style",
      "action", "formaction", "xlink:href", "poster", "background", "data", "target", "class"));
  // Some values break out of their quotes: x" onerror="alert(1) in double quotes after alt reads
  // as alt="x" followed by a real onerror attribute. The last one holds blank lines, which end a
  // raw HTML block in Markdown, so what follows would be read as a live link if copied unescaped.
  const auto value = rc::gen::oneOf(bodySafetyAddress(), rc::gen::element<std::string>(
      "[x](javascript:alert(1))", "alert(1)", "x\" onerror=\"alert(1)", "' onload='alert(1)", ">", "<script>",
      "a]b[c", "&quot;&gt;&lt;script&gt;", "`x`", "*y*", "a](javascript:alert(1) =1x1) ![b",
      "a\n\n[x](javascript:alert(1))\n\n<script>alert(1)</script>"));
  return rc::gen::map(rc::gen::tuple(name, value, rc::gen::inRange(0, 4)), [](const auto& t) {
    const auto& [n, v, quoting] = t;
    // The value is written in double quotes, in single quotes or bare, or is left out. A bare
    // value containing a space splits into further attributes.
    switch (quoting) {
      case 0: return " " + n + "=\"" + v + "\"";
      case 1: return " " + n + "='" + v + "'";
      case 2: return " " + n + "=" + v;
      default: return " " + n;
    }
  });
}

// Several of these change how the parser reads what follows: textarea, title, style, xmp and
// plaintext turn markup into text, while svg and math switch to foreign content, which
// foreignObject and annotation-xml can switch back.
rc::Gen<std::string> bodySafetyTagName() {
  return bodySafetyCase(rc::gen::element<std::string>(
      "script", "iframe", "frame", "frameset", "object", "embed", "applet", "portal", "form", "input", "button",
      "textarea", "select", "option", "svg", "math", "video", "audio", "source", "img", "image", "a", "p", "div",
      "span", "b", "strong", "i", "em", "u", "s", "del", "ins", "code", "pre", "blockquote", "ul", "ol", "li", "h1",
      "h3", "h6", "table", "tr", "td", "br", "hr", "style", "template", "noscript", "title", "xmp", "base", "meta",
      "link", "details", "summary", "plaintext", "listing", "foreignObject", "annotation-xml", "custom-x", "font"));
}

// Many entries are harmless alone and matter beside others: "[r]" becomes a link only if a
// definition "[r]: ..." is drawn too. "&#91;x&#93;(javascript:alert(1))" decodes to a complete
// Markdown link, so an importer must escape after decoding, not before.
rc::Gen<std::string> bodySafetyText() {
  return rc::gen::element<std::string>(
      "Robe kabyle", "brod&eacute;e", "&agrave; la main", "&ccedil;a", "&rlm;", "&amp;", "&lt;script&gt;alert(1)",
      "&#91;x&#93;(javascript:alert(1))", "&lbrack;", "&nbsp;", "&unknown;", "[x](javascript:alert(1))",
      "![x](javascript:alert(1))", "![x](javascript:alert(1) =10x10)", "[r]: javascript:alert(1)", "\n[r]: javascript:alert(1)\n", "[r]", "[r][]",
      "<javascript:alert(1)>", "<https://shop.dz>", "`", "``", "*", "**", "_", "\\", "]", "[", "(", ")", "!",
      "\n\n", "\n", "    ", "> ", "- ", "1. ", "# ", "~", "¬", "|", "=", "\"", "'", "<", ">", "<!--", "-->",
      "<![CDATA[[x](javascript:alert(1))]]>", "قفطان مطرز", "صنع يدوي", "http://0x7f000001/", "mailto:x@y.dz");
}

rc::Gen<std::string> bodySafetyPiece() {
  // exec lets later draws depend on earlier ones: first a name, then 0 to 2 attributes, then
  // whether the tag closes itself.
  const auto startTag = rc::gen::exec([] {
    std::string tag = "<" + *bodySafetyTagName();
    const int attributes = *rc::gen::inRange(0, 3);
    for (int i = 0; i < attributes; ++i) tag += *bodySafetyAttribute();
    return tag + (*rc::gen::arbitrary<bool>() ? "/>" : ">");
  });
  const auto endTag = rc::gen::map(bodySafetyTagName(), [](const std::string& name) { return "</" + name + ">"; });
  // Start and end tags are drawn independently, so nesting is mostly broken and the parser has to
  // repair it. Of 9 pieces on average 4 are text, 3 start tags and 2 end tags.
  return rc::gen::weightedOneOf<std::string>({{4, bodySafetyText()}, {3, startTag}, {2, endTag}});
}

// Padding that brings what follows to the body's cut at 10,000.
rc::Gen<std::string> bodySafetyPadding() {
  // Zero is listed twice, so 2 draws in 7 have no padding. A run of 9,995 letters leaves at most 5
  // characters before 10,000 if the body keeps it whole, so the cut can fall inside the next link
  // or escape. The paragraph is left open for the pieces to land in.
  return rc::gen::map(rc::gen::element(0, 0, 9940, 9980, 9990, 9995, 9998),
                      [](int n) { return n == 0 ? std::string() : "<p><code>" + std::string(static_cast<size_t>(n), 'a') + "</code> "; });
}

RC_GTEST_PROP(ImportBodySafetyProperty, NoStoredBodyRunsOrLoadsAnything, ()) {
  const std::string padding = *bodySafetyPadding();
  std::string html = padding;
  const int pieces = *rc::gen::inRange(1, 40);
  // The pieces, 1 to 39 of them, are joined with nothing between, so that markup can also form
  // across the seam of two.
  for (int i = 0; i < pieces; ++i) html += *bodySafetyPiece();
  for (const auto& [importer, body] : importedBodies(QString::fromStdString(html))) {
    // QString counts UTF-16 units, so the limit is not one of bytes; exactly 10,000 is allowed.
    RC_ASSERT(body.size() <= 10000);
    const std::string rendered = bodySafetyRendered(body);
    const std::string fault = bodySafetyFault(rendered);
    // Prints the end of the body, since with padding the start is just a run of the letter a.
    if (!fault.empty()) RC_FAIL(std::string(importer) + " stores " + fault + ": " + body.right(400).toStdString());
    // The second reading is needed because "![x](javascript:alert(1) =10x10)" is no image to
    // cmark, which renders it as text, while the editor's reader may take it as a picture with a
    // size.
    const std::string read = bodySafetyReadFault(body);
    if (!read.empty()) RC_FAIL(std::string(importer) + " stores " + read + ": " + body.right(400).toStdString());
  }
}

// The picture addresses of a source product that the rule refuses, in the
// order of the product's pictures, between two it allows.
const QStringList kPictureAddresses = {
    QStringLiteral("javascript:alert(1)"), QStringLiteral("https://cdn.shop.dz/a.jpg"),
    QStringLiteral("data:text/html,<script>alert(2)</script>"), QStringLiteral("/relative.jpg"),
    QStringLiteral("vbscript:msgbox(3)"), QStringLiteral("http://cdn.shop.dz/b.jpg"), QStringLiteral("mailto:a@shop.dz"),
    QStringLiteral("https:javascript:alert(4)")};
// "https:javascript:alert(4)" is missing here although its scheme reads as https: comparing the
// scheme alone is not enough for an importer to pass. The mailto address, fine for a link, is
// refused for a picture.
const QStringList kKeptPictures = {QStringLiteral("https://cdn.shop.dz/a.jpg"), QStringLiteral("http://cdn.shop.dz/b.jpg")};

TEST(ImportPictureAddresses, EveryImporterKeepsOnlyWebPictures) {
  struct PictureCase {
    const char* importer;
    quelva::ProductCreate create;
    std::optional<QString> photo;  // the main picture expected
  };
  std::vector<PictureCase> cases;
  FoorwebProduct foorweb;
  foorweb.image = kPictureAddresses.first();
  foorweb.gallery = kPictureAddresses;
  // The main picture is a refused address, and none is expected in its place: the allowed pictures
  // of the gallery do not step in. YouCan and Lightfunnels are held to the same rule below.
  cases.push_back({"Foorweb", foorwebProductCreate(foorweb, kBodySafetyStore), std::nullopt});
  StoreinoProduct storeino;
  // The address doubles as the image's id, so a variant below can name its picture by the same
  // text.
  for (const QString& address : kPictureAddresses) storeino.images.append(StoreinoImage{address, {}, 0, 0, address});
  // Variant pictures name the product's images by id.
  StoreinoOption option;
  option.name = QStringLiteral("Couleur");
  option.style = QStringLiteral("IMAGE");
  storeino.options = {option};
  // One variant for each of the eight addresses, refused ones included, to show that a refused
  // picture does not come back as an option value.
  for (const QString& address : kPictureAddresses) {
    StoreinoVariant variant;
    variant.name = address;
    variant.imageId = address;
    storeino.variants.append(variant);
  }
  // No separate main picture is given here, nor for WooCommerce, so the first allowed picture is
  // expected to become it, not the refused one that leads the list.
  cases.push_back({"Storeino", storeinoProductCreate(storeino, kBodySafetyStore), kKeptPictures.first()});
  WooCommerceProduct woo;
  for (const QString& address : kPictureAddresses) {
    WooCommerceProductImage image;
    image.src = address;
    woo.images.append(image);
  }
  cases.push_back({"WooCommerce", wooCommerceProductCreate(woo, kBodySafetyStore), kKeptPictures.first()});
  YouCanProduct youCan;
  youCan.thumbnail = kPictureAddresses.first();
  for (const QString& address : kPictureAddresses) {
    YouCanProductImage image;
    image.url = address;
    youCan.images.append(image);
  }
  cases.push_back({"YouCan", youCanProductCreate(youCan, kBodySafetyStore), std::nullopt});
  LightfunnelsProduct lightfunnels;
  lightfunnels.thumbnail = kPictureAddresses.first();
  lightfunnels.images = kPictureAddresses;
  cases.push_back({"Lightfunnels", lightfunnelsProductCreate(lightfunnels, kBodySafetyStore), std::nullopt});
  for (const PictureCase& c : cases) {
    // Compares whole lists, so order and repeats count as well as which addresses remain.
    EXPECT_EQ(c.create.media, kKeptPictures) << c.importer;
    EXPECT_EQ(c.create.photoUrl, c.photo) << c.importer;
  }
  // An allowed main picture stays as the shop wrote it.
  foorweb.image = kKeptPictures.last();
  youCan.thumbnail = kKeptPictures.last();
  lightfunnels.thumbnail = kKeptPictures.last();
  // Created anew, because the results in cases were made while the main picture was still a
  // refused one. The last kept picture is used, so a create that simply took the first allowed
  // gallery picture would fail.
  EXPECT_EQ(foorwebProductCreate(foorweb, kBodySafetyStore).photoUrl, kKeptPictures.last());
  EXPECT_EQ(youCanProductCreate(youCan, kBodySafetyStore).photoUrl, kKeptPictures.last());
  EXPECT_EQ(lightfunnelsProductCreate(lightfunnels, kBodySafetyStore).photoUrl, kKeptPictures.last());
  // Index 1 is Storeino by the order of the push_back calls above; a case added before it would
  // shift this.
  const std::optional<quelva::ProductVariant>& variant = cases[1].create.variant;
  // ASSERT, not EXPECT: the loop below dereferences the variant, so the test must stop here when
  // there is none.
  ASSERT_TRUE(variant.has_value());
  QStringList values;
  for (const quelva::ProductVariantOption& o : variant->options)
    if (o.value.isString()) values.append(o.value.toString());
  // Of the eight picture values just the two allowed are left, in the order of the product's
  // variants.
  EXPECT_EQ(values, kKeptPictures);
}

}  // namespace
}  // namespace ravureda
