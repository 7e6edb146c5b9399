#pragma once
// The one rule every product body keeps when this program writes it, however
// its text came (typed or pasted in the body sheet, AI text applied there,
// the assistant's reply, a body another client stored and this one saves
// again, a description imported from another shop):
//
// - a link keeps its address only when it is http or https with a host, or
//   mailto; an image only when it is http or https with a host;
// - no raw HTML stays markup.
//
// What breaks the rule becomes plain text: a refused link leaves its text, a
// refused image its alt text, raw HTML its characters as text. A block of raw
// HTML (another client's) is a paragraph of its characters, each of its
// lines that holds any (trimmed) a line of its own, with hard breaks between
// (bodyRawHtmlText); the body reader reads the block as that same paragraph,
// so the body editor shows it, and saves it, as a save here would write it. The rule holds
// for the body as the storefront reads it (CommonMark) and as the body editor
// reads it (its own picture notation included). A body that already keeps it
// is written exactly as it stands, so a save that did not touch the body
// leaves another client's spelling alone.
//
// The product editor's save (every create and update it sends), a product's
// copy and the importers' conversion pass their body through
// `bodyMarkdownForWrite`; nothing else writes a body.

#include <QString>

#include <cstdint>
#include <optional>

namespace ravureda {

enum class BodyAddressUse : std::uint8_t { Link, Image };

// The address as the parser of addresses writes it (percent-encoded, host
// normalised) when the rule allows it for `use`; none otherwise.
[[nodiscard]] std::optional<QString> bodyAllowedAddress(const QString& address, BodyAddressUse use);

// Whether `markdown` keeps the rule as it stands.
[[nodiscard]] bool bodyKeepsWriteRule(const QString& markdown);

// The text a block of raw HTML keeps (see above).
[[nodiscard]] QString bodyRawHtmlText(const QString& html);

// `markdown` itself when it keeps the rule, else the body mended as above.
[[nodiscard]] QString bodyMarkdownForWrite(const QString& markdown);
[[nodiscard]] std::optional<QString> bodyMarkdownForWrite(const std::optional<QString>& markdown);

}  // namespace ravureda
