/*
 * Checks how generated bytes become a file and reach the share service. handOver writes a copy
 * into the saver's folder and then passes it to the share, while saveInto writes straight into a
 * folder the caller names. The result of a hand-over has three readings: a place when the file was
 * delivered, neither field when the merchant cancelled, and notWritten when the copy failed, in
 * which case the share is not called. The last test puts three blocs through the same two
 * outcomes, success and a folder that cannot be written.
 */
#include "quelva_ravureda/src/tools/ai/generated_file_saver.h"

#include "quelva_ravureda/src/core/file_share_service.h"
#include "quelva_ravureda/src/core/helpers/csv_file.h"
#include "quelva_ravureda/src/tools/ai/image_gen/image_studio_bloc.h"
#include "quelva_ravureda/src/tools/ai/image_landing_page_gen_bloc.h"
#include "quelva_ravureda/src/tools/ai/voice_gen_bloc.h"
#include "quelva_ravureda/src/uploader/cubit/widgets/image_editor_integration.h"
#include "tests/support/async_helpers.h"
#include "tests/support/unwritable_folder.h"

#include <QFile>
#include <QFileInfo>
#include <QTemporaryDir>

#include <gtest/gtest.h>

#include <functional>

namespace ravureda {
namespace {

// Keeps what it was handed and the bytes of the file at that moment.
class SaverTestShare final : public FileShareService {
 public:
  // Reading the file during the call shows that its bytes were already on disk when it was handed
  // over. A file that cannot be opened adds an empty entry, so bytes and shared keep the same
  // length.
  QCoro::Task<std::optional<QString>> share(SharedFile file) override {
    QFile read(file.path);
    bytes.append(read.open(QIODevice::ReadOnly) ? read.readAll() : QByteArray());
    shared.append(file);
    std::optional<QString> place;
    // A made-up place that ends in the real file's name, so a test can tell which name arrived.
    // Nothing is written there.
    if (!cancel) place = QStringLiteral("/home/merchant/") + QFileInfo(file.path).fileName();
    co_return place;
  }
  void openContainingFolder(const QString&) override {}
  QList<SharedFile> shared;
  QList<QByteArray> bytes;
  // When set, the share still records the file but answers without a place, as when the merchant
  // closes the dialog.
  bool cancel = false;
};

TEST(GeneratedFileSaver, EachFileGoesOverUnderItsOwnNameAndAnEarlierOneIsKept) {
  // Declared before the saver, so the folder is removed only after the saver is gone.
  QTemporaryDir root;
  SaverTestShare share;
  GeneratedFileSaver saver(&share, root.path());
  // Joined to the folder as it stands, "../promo.png" would lead out of it.
  const GeneratedFileHandOver first = test_support::runTask(
      saver.handOver(QByteArray("one"), QStringLiteral("../promo.png"), QStringLiteral("image/png"), QStringLiteral("a")));
  // Comes down to the same file name as the first, but with other bytes, so the two copies compete
  // for one path.
  const GeneratedFileHandOver second = test_support::runTask(
      saver.handOver(QByteArray("two"), QStringLiteral("promo.png"), QStringLiteral("image/png"), QStringLiteral("b")));
  ASSERT_EQ(share.shared.size(), 2);
  EXPECT_EQ(first.place, QStringLiteral("/home/merchant/promo.png"));
  EXPECT_FALSE(first.notWritten);
  // Only the name's last segment, inside the saver's folder.
  EXPECT_EQ(QFileInfo(share.shared.at(0).path).fileName(), "promo.png");
  EXPECT_TRUE(share.shared.at(0).path.startsWith(root.path()));
  EXPECT_NE(share.shared.at(0).path, share.shared.at(1).path);
  EXPECT_EQ(share.bytes, (QList<QByteArray>{"one", "two"}));
  EXPECT_EQ(share.shared.at(1).mimeType, "image/png");
  // The fourth argument travels to the share as the subject.
  EXPECT_EQ(share.shared.at(1).subject, "b");
  // Both files stay while the saver lives: the first was not replaced.
  QFile kept(share.shared.at(0).path);
  ASSERT_TRUE(kept.open(QIODevice::ReadOnly));
  EXPECT_EQ(kept.readAll(), "one");

  share.cancel = true;
  // Giving up is not a failure: with neither a place nor an exception, the caller has no error to
  // show.
  const GeneratedFileHandOver given = test_support::runTask(
      saver.handOver(QByteArray("three"), QStringLiteral("promo.png"), QStringLiteral("image/png"), QString()));
  EXPECT_FALSE(given.place.has_value()) << "the merchant gave up";
  EXPECT_FALSE(given.notWritten);
}

TEST(GeneratedFileSaver, ACopyThatCannotBeWrittenIsNotHandedOverAndSaysWhy) {
  QTemporaryDir root;
  SaverTestShare share;
  GeneratedFileSaver saver(&share, test_support::unwritableFolder(root.path()));
  const GeneratedFileHandOver handed = test_support::runTask(
      saver.handOver(QByteArray("png"), QStringLiteral("promo.png"), QStringLiteral("image/png"), QString()));
  // The write fails before the share is reached, so the merchant is never offered a file that does
  // not exist.
  EXPECT_TRUE(share.shared.isEmpty());
  EXPECT_FALSE(handed.place.has_value());
  // An ASSERT, because rethrowing a null exception_ptr is undefined behaviour. The failure travels
  // as a value in the result, and rethrowing it is the way to check its type.
  ASSERT_TRUE(handed.notWritten);
  EXPECT_THROW(std::rethrow_exception(handed.notWritten), FileSaveException);
  EXPECT_TRUE(imageSaveFailureText(handed.notWritten).has_value());
}

TEST(GeneratedFileSaver, SavingIntoAFolderNumbersATakenName) {
  QTemporaryDir folder;
  // Saving into a folder needs neither a share service nor a folder of the saver's own.
  GeneratedFileSaver saver;
  const QString first = saver.saveInto(QByteArray("a"), QStringLiteral("photo"), QStringLiteral(".png"), folder.path());
  // The suffix may come with or without its dot. "photo" and "png" make "photo.png" again, which
  // is taken, so the number (2) goes in before the suffix and the first file is kept.
  const QString second = saver.saveInto(QByteArray("b"), QStringLiteral("photo"), QStringLiteral("png"), folder.path());
  EXPECT_EQ(QFileInfo(first).fileName(), "photo.png");
  EXPECT_EQ(QFileInfo(second).fileName(), "photo (2).png");
  QTemporaryDir denied;
  // Unlike handOver, which returns the failure in its result, saveInto throws it to the caller.
  EXPECT_THROW((void)saver.saveInto(QByteArray("c"), QStringLiteral("photo"), QStringLiteral("png"),
                                    test_support::unwritableFolder(denied.path())),
               FileSaveException);
}

// Each AI screen's holder hands its file over through the one saver: the
// name and type it gives, and a copy that cannot be written.
TEST(GeneratedFileSaver, EveryHolderHandsItsFileOverThroughIt) {
  // Puts blocs with different services and signatures behind one function, so the loop below can
  // treat them alike.
  struct Holder {
    const char* name;
    // Hands "bytes" over with the title "Summer sale"; where it went, or
    // the failure of the copy.
    std::function<GeneratedFileHandOver(FileShareService*, QString folder)> handOver;
    const char* fileSuffix;
    const char* mimeType;
  };
  const Holder holders[] = {
      {"voice-overs",
       [](FileShareService* share, QString folder) {
         VoiceGenServices services;
         services.share = share;
         services.shareFolder = std::move(folder);
         // The bloc may be a local because runTask finishes the hand-over before the lambda
         // returns. The title has no suffix here; the bloc brings ".wav" itself.
         VoiceGenBloc bloc(services, {});
         return test_support::runTask(bloc.handOverAudio(QByteArray("bytes"), QStringLiteral("Summer sale"), QString()));
       },
       ".wav", "audio/wav"},
      {"image studio",
       [](FileShareService* share, QString folder) {
         ImageStudioServices services;
         services.share = share;
         services.shareFolder = std::move(folder);
         ImageStudioBloc bloc(services);
         // This holder is given a complete file name, suffix included, where the other two are
         // given a bare title.
         return test_support::runTask(
             bloc.handOverImage(QByteArray("bytes"), QStringLiteral("Summer sale.png"), QString()));
       },
       ".png", "image/png"},
      {"landing-page images",
       [](FileShareService* share, QString folder) {
         ImageLandingPageGenServices services;
         services.share = share;
         services.shareFolder = std::move(folder);
         ImageLandingPageGenBloc bloc(services, {});
         GeneratedFileHandOver handed;
         // This bloc returns the place and throws the failure, so the two are put into the common
         // result here. Other exceptions are not caught and fail the test.
         try {
           handed.place = test_support::runTask(bloc.handOverImage(QByteArray("bytes"), QStringLiteral("Summer sale")));
         } catch (const FileSaveException&) {
           handed.notWritten = std::current_exception();
         }
         return handed;
       },
       ".png", "image/png"},
  };
  for (const Holder& holder : holders) {
    SCOPED_TRACE(holder.name);
    QTemporaryDir root;
    SaverTestShare share;
    const GeneratedFileHandOver handed = holder.handOver(&share, root.path());
    // An ASSERT, since the lines below read the first entry.
    ASSERT_EQ(share.shared.size(), 1);
    EXPECT_TRUE(handed.place.has_value());
    // Compares only the start of the name, as the suffix differs by holder and is checked from the
    // row.
    EXPECT_TRUE(QFileInfo(share.shared.first().path).fileName().startsWith(QStringLiteral("Summer sale")));
    EXPECT_TRUE(share.shared.first().path.endsWith(QLatin1String(holder.fileSuffix)));
    EXPECT_EQ(share.shared.first().mimeType, QLatin1String(holder.mimeType));
    EXPECT_EQ(share.bytes.first(), "bytes");

    // A second share, so that the file recorded by the successful call cannot hide one handed over
    // by mistake.
    SaverTestShare refused;
    const GeneratedFileHandOver failed = holder.handOver(&refused, test_support::unwritableFolder(root.path()));
    EXPECT_TRUE(refused.shared.isEmpty());
    EXPECT_TRUE(failed.notWritten);
    EXPECT_FALSE(failed.place.has_value());
  }
}

}  // namespace
}  // namespace ravureda
