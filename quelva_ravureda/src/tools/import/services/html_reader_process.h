#pragma once
// Reads outside HTML in the HTML reader, a program of its own
// (modules/html_reader/html_reader_main.cpp), so that an assertion of the
// HTML5 parser on a malformed document ends that reader and never this
// program. One reader serves a thread's documents one after another; one
// that ends, or takes longer than the bound, is stopped and the next document
// starts a new one.
#include <QByteArray>

#include <chrono>
#include <optional>

namespace ravureda {

// The longest the reader may take over one document.
inline constexpr std::chrono::milliseconds kHtmlReaderTimeout{10000};

// The records of the document's body as the reader writes them (see its
// source); none when the reader could not read the document (it ended or
// did not answer in time), or could not be started.
[[nodiscard]] std::optional<QByteArray> readHtmlInReader(const QByteArray& utf8);

}  // namespace ravureda
