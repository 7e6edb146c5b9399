/*
 * Lays stored template data over the defaults, so that members missing from the stored data are
 * filled in. The depth differs by part: props merge recursively, pages merge by id, and a stored
 * section replaces the default of its id whole. Members outside these parts are carried over from
 * the stored object. The inputs stay unchanged, since the result starts as a copy of the defaults.
 */
#include "quelva_ravureda/src/template/template_merge.h"

#include "quelva_ravureda/i18n/strings.h"
#include "quelva_ravureda/i18n/strings_template_editor.h"
#include "quelva_ravureda/src/core/error_text.h"

namespace ravureda {

namespace {

quelva::Json templateMergeObjectOrEmpty(const quelva::Json& value) {
  return value.isObject() ? value : quelva::Json::object();
}

// The stored object's members that the merge does not lay over the defaults'
// own replace the defaults' members of their name: they are what another
// client (or a later release) stored, and a save must give them back.
void templateMergeTakeOtherMembers(quelva::Json& result, const quelva::Json& stored, const QString& first,
                                   const QString& second) {
  // The two named members are left out because the caller merges them itself; copied here, they
  // would replace the defaults' whole.
  for (const QString& key : stored.keys())
    if (key != first && key != second) result.set(key, stored.value(key));
}

quelva::Json templateMergeSections(const quelva::Json& stored, const quelva::Json& defaults) {
  quelva::Json result = defaults;
  // No merge inside a section: its stored content wins entirely, so components removed from it do
  // not come back from the defaults. Default sections with other ids stay.
  for (const QString& id : stored.keys()) result.set(id, stored.value(id));
  return result;
}

quelva::Json templateMergePage(const quelva::Json& stored, const quelva::Json& defaults) {
  quelva::Json result = defaults;
  if (!stored.isObject()) return result;
  templateMergeTakeOtherMembers(result, stored, QStringLiteral("props"), QStringLiteral("sections"));
  const quelva::Json storedProps = stored.value(QStringLiteral("props"));
  const quelva::Json defaultProps = defaults.value(QStringLiteral("props"));
  // Unless both sides are objects the defaults' props stay, whatever was stored under that name.
  if (storedProps.isObject() && defaultProps.isObject())
    result.set(QStringLiteral("props"), deepMergeTemplateProps(defaultProps, storedProps));
  const quelva::Json storedSections = stored.value(QStringLiteral("sections"));
  const quelva::Json defaultSections = defaults.value(QStringLiteral("sections"));
  if (storedSections.isObject() && defaultSections.isObject())
    result.set(QStringLiteral("sections"), templateMergeSections(storedSections, defaultSections));
  return result;
}

quelva::Json templateMergePages(const quelva::Json& stored, const quelva::Json& defaults) {
  quelva::Json result = defaults;
  for (const QString& id : stored.keys()) {
    const quelva::Json page = stored.value(id);
    // A stored page without a default object of its id has nothing to merge with and is taken as
    // it is.
    if (defaults.contains(id) && defaults.value(id).isObject())
      result.set(id, templateMergePage(page, defaults.value(id)));
    else
      result.set(id, page);
  }
  return result;
}

// The defaults' object under `key`, which the stored one merges into.
quelva::Json templateMergeDefaultsObject(const quelva::Json& defaults, const QString& key) {
  const quelva::Json value = defaults.isObject() ? defaults.value(key) : quelva::Json();
  // Thrown instead of merging into nothing; the message is looked up later, from the tables handed
  // to the function.
  if (!value.isObject()) {
    throw LocalizedFailure([key](const Translations& tables) { return tables.templateEditor().defaultsLackKey(key); });
  }
  return value;
}

}  // namespace

quelva::Json deepMergeTemplateProps(const quelva::Json& target, const quelva::Json& source) {
  quelva::Json result = templateMergeObjectOrEmpty(target);
  if (!source.isObject()) return result;
  for (const QString& key : source.keys()) {
    const quelva::Json incoming = source.value(key);
    const quelva::Json existing = result.contains(key) ? result.value(key) : quelva::Json();
    // Recursion needs objects on both sides. Stored {a: {y: 3}} over {a: {x: 1, y: 2}} gives {a:
    // {x: 1, y: 3}}; an array or a null replaces the default whole.
    if (existing.isObject() && incoming.isObject())
      result.set(key, deepMergeTemplateProps(existing, incoming));
    else
      result.set(key, incoming);
  }
  return result;
}

quelva::Json mergeTemplateData(const std::optional<quelva::Json>& stored, const quelva::Json& defaults) {
  if (!stored) return defaults;
  quelva::Json result = defaults;
  if (stored->isObject() && result.isObject())
    templateMergeTakeOtherMembers(result, *stored, QStringLiteral("pages"), QStringLiteral("props"));
  const quelva::Json storedPages = stored->value(QStringLiteral("pages"));
  // The defaults must have pages just when the stored data has them, so the exception cannot arise
  // from a part that was not stored.
  if (storedPages.isObject()) {
    const quelva::Json defaultPages = templateMergeDefaultsObject(defaults, QStringLiteral("pages"));
    result.set(QStringLiteral("pages"), templateMergePages(storedPages, defaultPages));
  }
  const quelva::Json storedProps = stored->value(QStringLiteral("props"));
  // Same rule as for pages; without a stored props object the defaults' props remain.
  if (storedProps.isObject()) {
    const quelva::Json defaultProps = templateMergeDefaultsObject(defaults, QStringLiteral("props"));
    result.set(QStringLiteral("props"), deepMergeTemplateProps(defaultProps, storedProps));
  }
  return result;
}

}  // namespace ravureda
