#pragma once
// The store's saved template laid over the service's defaults, so that a
// template saved before the service added a page, a section or a theme value
// opens with them. Pure functions over documents: neither input is changed.

#include "quelva/core/json.h"

#include <optional>

namespace ravureda {

// Stored "pages" and "props" over the defaults'. Stored pages the defaults
// lack come after the default ones; a stored section replaces the default one
// of its id whole; props merge key by key, with arrays and plain values
// replaced. Any other member of the stored document, or of a stored page the
// defaults have too, replaces the defaults' member of its name, so that what
// another client stored there is saved back. Throws a
// LocalizedFailure when the stored document holds "pages" or "props" as an
// object and the defaults do not.
[[nodiscard]] quelva::Json mergeTemplateData(const std::optional<quelva::Json>& stored,
                                             const quelva::Json& defaults);

// `source` into a copy of `target`: objects under the same key merge, any
// other value replaces.
[[nodiscard]] quelva::Json deepMergeTemplateProps(const quelva::Json& target, const quelva::Json& source);

}  // namespace ravureda
