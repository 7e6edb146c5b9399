#pragma once
// The storefront template document: pages, their sections, the components
// placed in each section, components nested in layout components and in
// named slots, and the property values of them all. Its JSON form is the
// stored one (the store's metadata "templateData", a product's template, a
// landing page's defaults, the template service's defaults), so the reader
// keeps every order it meets and the writer gives it back.
//
// The records are values: an edit builds new ones, and the lists inside are
// shared until one is changed. Property values are any JSON, kept as read.
// Equality is deep, maps compared whatever their key order and lists in order;
// the hashes agree with it.
//
// Other clients of the platform store keys this program does not read: every
// record keeps the members of its object that it does not read
// (`unknownMembers`) and its writer gives them back after its own keys, so
// that a template saved unchanged is the one that was read. Equality, hashes
// and text forms ignore them.
//
// A template is outside input (another client, an older release or the AI
// wrote it): a value the reader cannot take throws quelva::FormatException
// naming the key path, and never leaves a half-built record behind.
// Components nest at most TemplateData::kMaxNesting levels through children
// and slots (layout nodes as many through theirs); a deeper one throws
// TemplateNestingError, with the merchant's text, for the whole template.

#include "quelva/core/json.h"
#include "quelva/core/record.h"
#include "quelva_ravureda/src/core/error_text.h"
#include "quelva_ravureda/src/template/models/ordered_map.h"

#include <QList>
#include <QString>

#include <cstddef>
#include <memory>
#include <optional>
#include <variant>

namespace ravureda {

struct SlotLayoutNode;

// A template nested past the readers' limit: the text is the merchant's,
// worded when shown; the path (for the log) names the first place past it.
class TemplateNestingError : public LocalizedFailure {
 public:
  TemplateNestingError(FailureWording wording, QString path)
      : LocalizedFailure(std::move(wording)), path_(std::move(path)) {}
  [[nodiscard]] const QString& path() const noexcept { return path_; }

 private:
  QString path_;
};

// A slot's place in a layout.
struct SlotLayoutSlotKey {
  QString key;
  friend bool operator==(const SlotLayoutSlotKey& a, const SlotLayoutSlotKey& b) { return a.key == b.key; }
};

// A node inside a node. Nodes compare by value, however deep.
struct SlotLayoutNested {
  std::shared_ptr<const SlotLayoutNode> node;
  friend bool operator==(const SlotLayoutNested& a, const SlotLayoutNested& b);
};

using SlotLayoutChild = std::variant<SlotLayoutSlotKey, SlotLayoutNested>;

// How a component arranges its slots on one breakpoint: a "row" side by side,
// any other type one under the other.
struct SlotLayoutNode {
  QString type;  // never empty
  QList<SlotLayoutChild> children;
  quelva::record::UnknownMembers unknownMembers;

  // Nothing for a value that is not an object, an absent or empty type, or
  // children that are not a list; children of another kind are dropped. A
  // type that is neither a text nor absent fails the read.
  [[nodiscard]] static std::optional<SlotLayoutNode> fromJson(const quelva::Json& value,
                                                              const QString& path = QStringLiteral("SlotLayoutNode"));
  [[nodiscard]] quelva::Json toJson() const;
  [[nodiscard]] QString toString() const;

  friend bool operator==(const SlotLayoutNode& a, const SlotLayoutNode& b) {
    return a.type == b.type && a.children == b.children;
  }
};

struct TemplateComponent;
using TemplateComponentList = QList<TemplateComponent>;
using TemplateSlots = OrderedMap<TemplateComponentList>;
using TemplateSlotsLayout = OrderedMap<SlotLayoutNode>;

// One placed component.
struct TemplateComponent {
  QString type;  // a type of the component library, or "custom"
  std::optional<QString> instanceId;
  std::optional<QString> title;
  std::optional<QString> code;                     // a custom component's source
  std::optional<quelva::Json> propsSchema;         // a custom component's own property definitions
  std::optional<quelva::Json> slotsSchema;         // slot key to {"name", "maxChildren"}
  std::optional<TemplateSlotsLayout> slotsLayout;  // breakpoint to layout
  quelva::Json props = quelva::Json::object();
  TemplateComponentList children;  // of the layout types
  // Slot key to its components: the JSON's "slots" (a name Qt keeps for itself).
  std::optional<TemplateSlots> slotComponents;
  quelva::record::UnknownMembers unknownMembers;

  [[nodiscard]] static TemplateComponent fromJson(const quelva::Json& value,
                                                  const QString& path = QStringLiteral("TemplateComponent"));
  // All ten keys in their order, an absent one as null, then the members kept.
  [[nodiscard]] quelva::Json toJson() const;
  [[nodiscard]] QString toString() const;

  friend bool operator==(const TemplateComponent& a, const TemplateComponent& b);
  friend bool operator!=(const TemplateComponent& a, const TemplateComponent& b) { return !(a == b); }
};

struct TemplateSectionData {
  TemplateComponentList components;
  quelva::record::UnknownMembers unknownMembers;

  [[nodiscard]] static TemplateSectionData fromJson(const quelva::Json& value,
                                                    const QString& path = QStringLiteral("TemplateSectionData"));
  [[nodiscard]] quelva::Json toJson() const;
  [[nodiscard]] QString toString() const;

  friend bool operator==(const TemplateSectionData& a, const TemplateSectionData& b) {
    return a.components == b.components;
  }
};

struct TemplatePage {
  quelva::Json props = quelva::Json::object();
  OrderedMap<TemplateSectionData> sections;
  quelva::record::UnknownMembers unknownMembers;

  [[nodiscard]] static TemplatePage fromJson(const quelva::Json& value,
                                             const QString& path = QStringLiteral("TemplatePage"));
  [[nodiscard]] quelva::Json toJson() const;
  [[nodiscard]] QString toString() const;

  friend bool operator==(const TemplatePage& a, const TemplatePage& b) {
    return a.props == b.props && a.sections == b.sections;
  }
};

struct TemplateData {
  // How many levels components may nest below the outermost ones (and
  // layout nodes below their root).
  static constexpr int kMaxNesting = 200;
  // How many JSON levels a template document may take: room for the deepest
  // components (three JSON levels for each through a slot) and for the values
  // inside them, so that it is the nesting rule above that refuses a template
  // too deep, with its own text. The replies that carry a template (a store,
  // a landing page) are read a few levels deeper still.
  static constexpr int kMaxJsonNesting = quelva::Json::kMaxTemplateNestingDepth;

  OrderedMap<TemplatePage> pages;
  quelva::Json props = quelva::Json::object();  // template-wide values (the theme)
  quelva::record::UnknownMembers unknownMembers;

  [[nodiscard]] static TemplateData fromJson(const quelva::Json& value,
                                             const QString& path = QStringLiteral("TemplateData"));
  [[nodiscard]] quelva::Json toJson() const;
  [[nodiscard]] QString toString() const;

  friend bool operator==(const TemplateData& a, const TemplateData& b) {
    return a.pages == b.pages && a.props == b.props;
  }
};

// One step of a path into nested slots: a slot of the component reached so
// far and a position in that slot's list.
struct SlotPathSegment {
  QString slotKey;
  int index = 0;

  [[nodiscard]] QString toString() const;
  friend bool operator==(const SlotPathSegment&, const SlotPathSegment&) = default;
};

// The readers of the fields that need more than a kind check.
struct SafeMapConverter {
  // An object is copied; any other value gives an empty object.
  [[nodiscard]] static quelva::Json fromJson(const quelva::Json& value);
  [[nodiscard]] static quelva::Json toJson(const quelva::Json& map) { return map; }
};

struct SafeNullableMapConverter {
  // An object is copied; any other value, null included, gives nothing.
  [[nodiscard]] static std::optional<quelva::Json> fromJson(const quelva::Json& value);
  [[nodiscard]] static quelva::Json toJson(const std::optional<quelva::Json>& map);
};

struct SlotsConverter {
  // Not an object: nothing. A slot whose value is not a list keeps its key
  // with no components; a list element that is not an object fails the read.
  // No slots left: nothing.
  [[nodiscard]] static std::optional<TemplateSlots> fromJson(const quelva::Json& value,
                                                             const QString& path = QStringLiteral("slots"));
  [[nodiscard]] static quelva::Json toJson(const std::optional<TemplateSlots>& slotMap);
};

struct SlotsLayoutConverter {
  // Not an object: nothing. Entries that read as no node are dropped; none
  // left: nothing.
  [[nodiscard]] static std::optional<TemplateSlotsLayout> fromJson(const quelva::Json& value,
                                                                   const QString& path = QStringLiteral("slotsLayout"));
  [[nodiscard]] static quelva::Json toJson(const std::optional<TemplateSlotsLayout>& layout);
};

[[nodiscard]] std::size_t qHash(const SlotPathSegment& step, std::size_t seed = 0) noexcept;
[[nodiscard]] std::size_t qHash(const SlotLayoutNode& node, std::size_t seed = 0) noexcept;
[[nodiscard]] std::size_t qHash(const TemplateComponent& component, std::size_t seed = 0) noexcept;
[[nodiscard]] std::size_t qHash(const TemplateSectionData& section, std::size_t seed = 0) noexcept;
[[nodiscard]] std::size_t qHash(const TemplatePage& page, std::size_t seed = 0) noexcept;
[[nodiscard]] std::size_t qHash(const TemplateData& data, std::size_t seed = 0) noexcept;

}  // namespace ravureda
