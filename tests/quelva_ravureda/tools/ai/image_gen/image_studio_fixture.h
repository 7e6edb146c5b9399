/*
 * Starts the platform test double for each test and wires one ImageStudioBloc to it over a
 * signed-in HTTP client and a joined realtime stream. SetUp builds in the order of dependence:
 * client, realtime, repository, stream, then the bloc that borrows them. A test puts events in
 * with `add`, waits for the state to come to rest, and then reads `state()` or the form fields the
 * server recorded. The free functions after the class make picture headers just long enough to
 * carry a type and a size.
 */
#pragma once
// The image studio's holder against the platform test double: a signed-in
// sample merchant, the realtime service joined, the user's generation
// changes shared, and readers of the generate requests' form fields.

#include "quelva/core/http_client.h"
#include "quelva/image_generations/image_generations_repository.h"
#include "quelva/realtime/image_generation_events.h"
#include "quelva/realtime/platform_request_sender.h"
#include "quelva/realtime/realtime.h"
#include "quelva_ravureda/src/tools/ai/image_gen/image_studio_bloc.h"
#include "testing/fake_platform/image_generation_control.h"
#include "tests/support/async_helpers.h"
#include "tests/support/fake_platform_fixture.h"
#include "transmit_client/transmit.h"

#include <QMap>

#include <gtest/gtest.h>

namespace ravureda::studio_test {

using namespace std::chrono_literals;

inline const QString kGeneratePath = QStringLiteral("/v1/image_generations/generate");

class ImageStudioTest : public test_support::FakePlatformTest {
 protected:
  void SetUp() override {
    FakePlatformTest::SetUp();
    client_ = std::make_unique<quelva::HttpClient>(QUrl(apiBaseUrl()));
    client_->setHeader("Authorization", sampleMerchantBearer());
    transmit::TransmitOptions options;
    options.baseUrl = hostUrl();
    options.uidGenerator = [] { return QStringLiteral("u0imagestudiotest0000001"); };
    quelva::useHttpClients(options, *client_, streams_);
    options.cleanupPause = 1ms;
    options.connectPause = 1ms;
    options.subscribePollInterval = 5ms;
    realtime_ = std::make_unique<quelva::Realtime>(std::make_unique<transmit::Transmit>(options));
    generations_ = std::make_unique<quelva::ImageGenerationsRepository>(*client_);
    events_ = realtime_->userImageGenerationEvents(kSampleMerchantId);
    // A timeout here leaves SetUp before `bloc_` exists. GoogleTest then skips the test body but
    // still runs TearDown, which copes with the null pointers.
    ASSERT_TRUE(test_support::waitUntil([&] { return events_->isJoined(); }, 10s));
    ImageStudioServices services;
    services.generations = generations_.get();
    services.images = &images_;
    services.events = events_;
    services.untitledPrompt = [] { return QStringLiteral("Generate"); };
    services.templateVariablesHeading = [] { return QStringLiteral("Template variables"); };
    bloc_ = std::make_unique<ImageStudioBloc>(std::move(services));
  }
  void TearDown() override {
    // The bloc holds raw pointers to the members and a share of the stream, so it goes first; the
    // connection and then the client under it follow.
    bloc_.reset();
    events_.reset();
    realtime_.reset();
    client_.reset();
    FakePlatformTest::TearDown();
  }

  const ImageStudioState& state() const { return bloc_->state(); }
  void add(ImageStudioEvent event) { bloc_->add(std::move(event)); }
  bool settle() {
    return test_support::waitUntil([&] { return !bloc_->isBusy(); });
  }
  // Presses generate and waits for the reply.
  void generate() {
    // An ASSERT inside this helper returns from the helper alone: the calling test goes on after a
    // failure here.
    add(image_studio_event::Generate{});
    ASSERT_TRUE(settle());
    ASSERT_TRUE(test_support::waitUntil([&] { return !state().isSending; }));
  }
  // The text fields and file parts of the last generate request.
  QMap<QString, QByteArray> lastGenerateFields() {
    QMap<QString, QByteArray> fields;
    const auto request = server().lastRequest("POST", kGeneratePath);
    if (!request) return fields;
    // A file part is reduced to its type, so a PNG upload reads "file:image/png". A repeated field
    // name keeps the last part, and a body that does not parse gives an empty map.
    for (const fake_platform::FormPart& part : parseMultipart(*request).value_or(QList<fake_platform::FormPart>{}))
      fields.insert(part.name, part.fileName ? QByteArray("file:") + part.contentType : part.body);
    return fields;
  }
  int generateRequests() { return int(server().requests("POST", kGeneratePath).size()); }

  std::unique_ptr<quelva::HttpClient> client_;
  quelva::HttpClient streams_;
  quelva::HttpClient images_;
  std::unique_ptr<quelva::Realtime> realtime_;
  std::unique_ptr<quelva::ImageGenerationsRepository> generations_;
  std::shared_ptr<quelva::UserImageGenerationEvents> events_;
  std::unique_ptr<ImageStudioBloc> bloc_;
};

// A 1920 by 1080 PNG header (only the header is read).
inline QByteArray pngHeader(quint32 width, quint32 height) {
  // The length is passed because the literal holds zero bytes. Width follows at offset 16 and
  // height at 20, high byte first: 1920 becomes 00 00 07 80.
  QByteArray bytes("\x89PNG\r\n\x1a\n\0\0\0\x0dIHDR", 16);
  for (quint32 v : {width, height})
    for (int shift = 24; shift >= 0; shift -= 8) bytes.append(char((v >> shift) & 0xFF));
  bytes.append(QByteArray(13, '\0'));
  return bytes;
}

// A JPEG with an APP0 segment and then a start-of-frame `marker`.
inline QByteArray jpegHeader(quint8 marker, quint16 width, quint16 height) {
  // The first segment ends at byte 20, where the frame header begins. It stores the height before
  // the width: 1080 is written 04 38, then 1920 as 07 80.
  QByteArray bytes("\xFF\xD8\xFF\xE0\x00\x10JFIF\0\x01\x01\0\0\x01\0\x01\0\0", 20);
  bytes.append(char(0xFF)).append(char(marker)).append("\x00\x11\x08", 3);
  bytes.append(char(height >> 8)).append(char(height & 0xFF)).append(char(width >> 8)).append(char(width & 0xFF));
  bytes.append(QByteArray(12, '\0'));
  return bytes;
}

inline QByteArray webpHeader(char kind) {
  QByteArray bytes("RIFF\x40\0\0\0WEBPVP8", 15);
  bytes.append(kind);
  bytes.append(QByteArray(24, '\0'));
  return bytes;
}

}  // namespace ravureda::studio_test
