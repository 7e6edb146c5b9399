/*
 * Feeds chunks of bytes to an SseDecoder and compares the messages it appends with the expected
 * ones. The table cases go through decode(), which flattens messages to strings so that a failure
 * prints readably. They never call finish(), so they show what comes out while a body is still
 * open; the tests after them cover the body's end and bytes that are not UTF-8.
 */
#include "transmit_client/sse_decoder.h"

#include <gtest/gtest.h>

#include <optional>
#include <string>
#include <vector>

using transmit::MessageEvent;
using transmit::SseDecoder;

namespace {

// Messages as text; "#" stands for a message without data.
std::vector<std::string> decode(const std::vector<QByteArray>& chunks, bool finish = false) {
  // One decoder takes all the chunks, since a line, a CR LF pair or a character may begin in one
  // and end in the next.
  SseDecoder decoder;
  std::vector<MessageEvent> events;
  for (const QByteArray& chunk : chunks) decoder.feed(chunk, events);
  if (finish) decoder.finish(events);
  std::vector<std::string> out;
  for (const MessageEvent& event : events) out.push_back(event.data ? event.data->toStdString() : "#");
  return out;
}

struct DecodeCase {
  // Becomes the test's name suffix, so it must be unique and made of letters and digits.
  const char* name;
  std::vector<QByteArray> chunks;
  std::vector<std::string> expected;
};

class SseDecoderCases : public testing::TestWithParam<DecodeCase> {};

TEST_P(SseDecoderCases, YieldsTheMessages) {
  EXPECT_EQ(decode(GetParam().chunks), GetParam().expected);
}

// In the first row the CR ends "data: a" and the LF opening the next chunk belongs to it; read as
// an empty line, it would dispatch "a" alone. A later line keeps one of its two leading spaces
// ("a\n b"), whereas a message's first line loses all three. A comment yields its "#" at once,
// hence ahead of the data lines around it.
INSTANTIATE_TEST_SUITE_P(
    Lines, SseDecoderCases,
    testing::Values(
        DecodeCase{"CrLfSplitAcrossChunks", {"data: a\r", "\ndata:  b\r\n\r\n: ping\n"}, {"a\n b", "#"}},
        DecodeCase{"TwoDataLines", {"data: a\ndata: b\n\n"}, {"a\nb"}},
        DecodeCase{"LoneCrEndsLines", {"data: x\r\r"}, {"x"}},
        DecodeCase{"CrWhoseLfNeverComesBeforeMoreText", {"data: a\rdata: b", "\n\n"}, {"a\nb"}},
        DecodeCase{"CrEndingAChunkThenText", {"data: a\r", "data: b\n\n"}, {"a\nb"}},
        DecodeCase{"SpacesAfterColon", {"data:x\n\ndata: x\n\ndata:   x\n\n"}, {"x", "x", "x"}},
        DecodeCase{"SpacesAroundFieldName", {"  data  : y\n\n"}, {"y"}},
        DecodeCase{"FieldNameWithoutColonIsUntrimmed", {" data\n\n"}, {}},
        DecodeCase{"DataWithoutColonAddsNothing", {"data\n\n"}, {}},
        DecodeCase{"BlankDataIsAMessageWithoutData", {"data:    \n\n"}, {"#"}},
        DecodeCase{"CommentInsideAMessage", {"data: a\n: keep-alive\ndata: b\n\n"}, {"#", "a\nb"}},
        DecodeCase{"EmptyLinesAlone", {"\n\n\r\n\r\r"}, {}},
        DecodeCase{"OtherFieldsChangeNothing", {"event: x\nid: 7\nretry: 10\ndata: z\nfoo: 1\n\n"}, {"z"}},
        DecodeCase{"FieldNamesAreCaseSensitive", {"Data: z\n\n"}, {}},
        DecodeCase{"ByteByByte", {"d", "a", "t", "a", ":", " ", "q", "\r", "\n", "\r", "\n"}, {"q"}},
        DecodeCase{"MultiByteCharacterSplit", {"data: \xd8", "\xa7\xd9\x84\n\n"}, {"\xd8\xa7\xd9\x84"}}),
    [](const auto& info) { return std::string(info.param.name); });

TEST(SseDecoder, BodyEndDeliversTheLastLineButNotItsMessage) {
  // The unterminated comment is still a sign of life; the assembled data is
  // never dispatched without its empty line.
  EXPECT_EQ(decode({"data: kept\n: last"}, true), (std::vector<std::string>{"#"}));
  EXPECT_EQ(decode({"data: lost\n"}, true), (std::vector<std::string>{}));
}

// The inputs are a byte UTF-8 never uses, an overlong form and an encoded surrogate.
TEST(SseDecoder, MalformedUtf8IsAnError) {
  for (const QByteArray& bad : {QByteArray("data: \xff\n\n"), QByteArray("data: \xc0\xaf\n\n"),
                                QByteArray("data: \xed\xa0\x80\n\n")}) {
    SseDecoder decoder;
    std::vector<MessageEvent> events;
    EXPECT_THROW(decoder.feed(bad, events), transmit::SseDecodeError) << bad.toHex().toStdString();
  }
}

}  // namespace
