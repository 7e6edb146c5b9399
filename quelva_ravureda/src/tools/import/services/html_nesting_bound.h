#pragma once
// The nesting of a shop's HTML bounded before the HTML5 parser reads it: the
// parser keeps no bound of its own, and its time grows with the square of
// the depth. The tree it builds from the bounded HTML is at most some 128
// elements deep, plus what eight lingering formatting elements add.
#include <QByteArray>

namespace ravureda {

// The HTML with an end tag put before every start tag that would open an
// element deeper than the bound, so the element becomes a sibling of the
// deepest one instead of its child, and before the end tag of an element
// around formatting elements once too many of them linger. Tags are told
// apart as the HTML5 tokenizer does for the ordinary cases, erring towards
// seeing more elements than the parser will; the HTML comes back as it is
// when it stays within the bounds. The cleaning does not rest on this: it
// reads the tree the parser builds from what comes out.
[[nodiscard]] QByteArray boundHtmlNesting(const QByteArray& html);

}  // namespace ravureda
