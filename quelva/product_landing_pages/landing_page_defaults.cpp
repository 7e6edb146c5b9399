/*
 * Holds the two built-in page documents as JSON text and parses one afresh on each call. For an
 * image page, defaultsWithImageUrl parses the image document, then walks the tree and puts the
 * caller's URL where the placeholder stands. The navigation links are shared through a macro, so
 * both documents change together when it is edited.
 */
#include "quelva/product_landing_pages/landing_page_defaults.h"

#include "quelva/core/json_raw.h"
namespace quelva {

namespace {

// Must stay equal to the "src" text in kImageDocument. If the two drift apart nothing is replaced
// and no error is raised: the page would keep the placeholder as its picture address.
constexpr const char* kImagePlaceholder = "{{image url}}";

// The navigation links of both documents' navbars.
#define QUELVA_NAV_ITEMS                                                                       \
  R"([{"label": "الرئيسية", "href": "/", "icon": "home", "showIcon": false, "external": false},)" \
  R"({"label": "المنتجات", "href": "/products", "icon": "products", "showIcon": false, "external": false},)" \
  R"({"label": "اتصل بنا", "href": "/contact", "icon": "contact", "showIcon": false, "external": false}])"

// The raw string is closed before QUELVA_NAV_ITEMS and opened again after it, because a macro name
// inside a raw string is not expanded; the compiler joins the neighbouring literals into one text.
// The instanceId values are fixed, so two pages made from this document start with the same ones,
// and the navbar, floating button and space share theirs with kEmptyDocument.
constexpr const char* kImageDocument = R"({"pages": {"landing_page": {"props": {}, "sections": {"main": {"components": [
  {"type": "scrollable_product_navbar", "instanceId": "scrollable_product_navbar_1772668360147", "title": null,
   "code": null, "propsSchema": null, "slotsSchema": null,
   "props": {"showLogo": true, "showSearch": false, "showCart": false, "showThemeToggle": true,
             "showLanguageSwitcher": false, "showTotalPrice": true},
   "children": [], "slots": null},
  {"type": "navbar", "instanceId": "navbar_1769925274262", "title": null, "code": null, "propsSchema": null,
   "slotsSchema": null,
   "props": {"logoPosition": "left", "logoSize": "medium", "showLinks": false, "showCart": false,
             "showSearch": false, "showThemeToggle": true, "showLanguageSwitcher": false, "sticky": false,
             "navItems": )" QUELVA_NAV_ITEMS R"(, "showBanner": true, "bannerBgColor": "#3B82F6",
             "bannerTextColor": "#FFFFFF", "transparent": false, "blurEffect": true},
   "children": [], "slots": null},
  {"type": "container", "instanceId": "container_1772645973074", "title": null, "code": null, "propsSchema": null,
   "slotsSchema": null,
   "props": {"maxWidth": {"sm": 0, "md": 800.0, "lg": 850.0}, "paddingX": {"sm": 0.0, "md": 0.0, "lg": 0.0},
             "paddingY": {"sm": 0, "md": 0, "lg": 0}},
   "children": [
     {"type": "image", "instanceId": "image_1771905092289", "title": "landing page image", "code": null,
      "propsSchema": null, "slotsSchema": null,
      "props": {"alt": "صورة", "width": "full", "height": "auto", "fit": "cover", "src": "{{image url}}"},
      "children": [], "slots": null}],
   "slots": null},
  {"type": "container", "instanceId": "container_1772646195565682", "title": null, "code": null,
   "propsSchema": null, "slotsSchema": null,
   "props": {"maxWidth": {"sm": 0, "md": 800.0, "lg": 850.0}, "paddingX": {"sm": 12.0, "md": 12.0, "lg": 12.0},
             "paddingY": {"sm": 12.0, "md": 12.0, "lg": 12.0}},
   "children": [
     {"type": "product_order_form", "instanceId": "product_order_form_1772646114988", "title": null, "code": null,
      "propsSchema": null, "slotsSchema": null,
      "props": {"title": "اطلب الآن", "sendDrafts": true, "showVariants": true, "showOffers": true,
                "requireOffer": false, "showAddons": true, "showQuantity": true, "showAddToCart": false,
                "sticky": true, "isLocationSelectionVisible": true, "buttonStyle": "magic"},
      "children": [], "slots": null}],
   "slots": null},
  {"type": "order_floating_button", "instanceId": "order_floating_button_1769689596894", "title": null,
   "code": null, "propsSchema": null, "slotsSchema": null, "props": {"action": "scroll"}, "children": [],
   "slots": null},
  {"type": "space", "instanceId": "space_1769691705571", "title": null, "code": null, "propsSchema": null,
   "slotsSchema": null, "props": {"size": 100}, "children": [], "slots": null}
]}}}},
 "props": {"theme": {"mode": "light", "rounded": 60.0, "font": "expoArabic"}, "bg": 4294967295,
           "text_color": 4294967295, "padding": 0, "container": {"container": true, "maxWidth": 1000.0},
           "corners": {}}})";

// Its components carry only seven keys: no slots.
constexpr const char* kEmptyDocument = R"({"pages": {"landing_page": {"props": {}, "sections": {"main": {"components": [
  {"type": "navbar", "instanceId": "navbar_1769925274262", "title": null, "code": null, "propsSchema": null,
   "props": {"logoPosition": "left", "logoSize": "medium", "showLinks": true, "showCart": true,
             "showSearch": true, "showThemeToggle": true, "showLanguageSwitcher": false, "sticky": true,
             "navItems": )" QUELVA_NAV_ITEMS R"(, "showBanner": false, "bannerBgColor": "#3B82F6",
             "bannerTextColor": "#FFFFFF", "transparent": false, "blurEffect": true},
   "children": []},
  {"type": "order_floating_button", "instanceId": "order_floating_button_1769689596894", "title": null,
   "code": null, "propsSchema": null, "props": {"action": "popup"}, "children": []},
  {"type": "space", "instanceId": "space_1769691705571", "title": null, "code": null, "propsSchema": null,
   "props": {"size": 100}, "children": []}
]}}}},
 "props": {"theme": {"mode": "light", "rounded": 30, "font": "expoArabic"}, "bg": 4294967295,
           "text_color": 4294967295, "padding": 0,
           "container": {"container": true, "maxWidth": 1000.9999999999999}}})";

#undef QUELVA_NAV_ITEMS

// Only values change, never the shape, so walking while replacing is safe.
void replaceImagePlaceholder(Json::Raw& object, const std::string& url) {
  // `value` refers into the tree itself, so assigning to it below edits the caller's document. The
  // placeholder is reached through pages, landing_page, sections, main, the components list, the
  // second container's... children list, and then the image's props.
  for (auto& [key, value] : object.items()) {
    if (value.is_object()) {
      replaceImagePlaceholder(value, url);
    } else if (value.is_array()) {
      // Only objects directly in the list are entered. A list inside a list is passed over, as is
      // a plain text element; the built-in document has no nested lists.
      for (Json::Raw& element : value)
        if (element.is_object()) replaceImagePlaceholder(element, url);
    } else if (key == "src" && value.is_string() && value.get_ref<const std::string&>() == kImagePlaceholder) {
      // The whole text must match: a "src" of "{{image url}}?w=200" stays as it is. The new text
      // is not searched again, so a URL that contains the placeholder does no harm.
      value = url;
    }
  }
}

}  // namespace

// The compiler does not check the JSON inside the literal, so a slip in it shows up only as a
// parse exception when this is called.
JsonObject imageLandingPageDefaults() { return JsonObject(Json(Json::Raw::parse(kImageDocument))); }

// This document has no "src" key, so it needs no replacing step and can be used as returned.
JsonObject emptyLandingPageDefaults() { return JsonObject(Json(Json::Raw::parse(kEmptyDocument))); }

// Replacing in the parsed tree, not in the text, means a quote or backslash in the URL needs no
// escaping here. The URL is not checked: an empty one leaves "src" as an empty text.
JsonObject defaultsWithImageUrl(const QString& imageUrl) {
  JsonObject document = imageLandingPageDefaults();
  replaceImagePlaceholder(document.raw(), imageUrl.toStdString());
  return document;
}

}  // namespace quelva
