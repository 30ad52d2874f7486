// The shop pane: save rules, the owner check in front of a new QRIS, the
// profile read afresh at saving, and the logo field with real image files.
#include "SettingsFixture.h"
#include "StandIns.h"

#include "data/images/LogoStore.h"
#include "features/settings/ShopPaneController.h"

#include <QBuffer>
#include <QImage>
#include <QImageReader>
#include <QImageWriter>
#include <QPainter>
#include <QSignalSpy>

#include <png.h>

#include <csetjmp>
#include <vector>

namespace varnoq::settingstest {

namespace {

// A second valid static QRIS payload (another merchant), its CRC computed here.
QString otherQris()
{
    // Each field is a two-digit tag, a two-digit length and the value, so a changed text needs its
    // length changed too: 5909TOKO LAIN is tag 59 with nine characters. Lengths nest: the 31 after
    // tag 26 covers 21 characters of the first inner field and 10 of the second. The checksum also
    // covers its own tag and length, which is why the body already ends in 6304.
    QString body = QStringLiteral("000201010211"
                                  "26310017ID.CO.EXAMPLE.WWW0106XYZ789"
                                  "5204581253033605802ID5909TOKO LAIN6007BANDUNG"
                                  "6304");
    quint16 crc = 0xFFFF;
    for (const char byte : body.toLatin1()) {
        // Bits leave the register at the top, so the byte enters in the upper half. The cast to
        // quint8 keeps a signed char from spreading its sign bit over the register.
        crc ^= quint16(quint8(byte)) << 8;
        // One round per bit: when the top bit is set, it is shifted out and the polynomial is
        // folded in, so 0x8000 becomes 0x1021, while 0x4000 just becomes 0x8000.
        for (int i = 0; i < 8; ++i)
            crc = (crc & 0x8000) ? quint16((crc << 1) ^ 0x1021) : quint16(crc << 1);
    }
    // The checksum is padded to four digits, so 0xAB would give 00AB. Only these digits are put in
    // upper case, not the body.
    return body + QStringLiteral("%1").arg(crc, 4, 16, QLatin1Char('0')).toUpper();
}

// Every test starts from the same stored profile and opens its own pane, so what was stored before
// pane() is the state the pane starts from, and what is stored afterwards counts as a change made
// elsewhere.
class ShopPane : public SettingsFixture {
protected:
    // The values matter to the tests below: they compare the row with this name and address to
    // show that a save was refused or left a field alone.
    ShopPane() { saveProfile(QStringLiteral("Warung Sari"), QStringLiteral("Jl. Melati 4"), QStringLiteral("0812")); }
    std::unique_ptr<ShopPaneController> pane()
    {
        // The profile is read here and handed over, so the pane starts with a copy that can go
        // stale while it is open.
        auto p = std::make_unique<ShopPaneController>(services(), host, profile());
        awaitStore(dao());
        awaitStore(system());
        return p;
    }
    // Reads the row again on each call, unlike p->name(), which gives the input in the pane.
    QString storedName() { return profile().name; }
};

// The same pane is refused several times in a row, first for its name and then for its QRIS; the
// checks at the end cover all the attempts together.
TEST_F(ShopPane, AnEmptyNameOrABadQrisWritesNothing)
{
    // A write of the profile gives it a new stamp, so an equal stamp at the end shows that no
    // attempt touched the row, not even with equal values.
    const QString hlc = profile().hlc;
    auto p = pane();
    QSignalSpy said(p.get(), &ShopPaneController::message);
    p->setName(QStringLiteral("   "));
    awaitFuture(p->saveNow());
    ASSERT_EQ(said.size(), 1);
    EXPECT_EQ(said.at(0).at(0).toString(), QStringLiteral("Nama toko wajib diisi."));

    // The name is valid from here on, so the refusals that follow can only come from the QRIS.
    p->setName(QStringLiteral("Warung Baru"));
    // The last four characters are the checksum; everything before them stays a well-formed
    // payload, so this case reaches the CRC check.
    QString wrongCrc = testing::sampleQris();
    wrongCrc.replace(wrongCrc.size() - 4, 4, QStringLiteral("0000"));
    // Three ways to be wrong: a good payload with a wrong checksum, text that is no payload at
    // all, and a field cut off after its tag and length (00 and 02, but no value).
    for (const QString& bad : {wrongCrc, QStringLiteral("https://bayar.example/qris"), QStringLiteral("0002")}) {
        p->setQris(bad);
        awaitFuture(p->saveNow());
        EXPECT_EQ(p->qrisError(), QStringLiteral("Kode QRIS tidak valid.")) << bad.toStdString();
        // The pane must leave its saving state after a refusal, or the next round could not try
        // again.
        EXPECT_FALSE(p->saving());
    }
    // Editing removes the message; nothing was written, the name neither.
    p->setQris(QStringLiteral("0"));
    // "0" is no valid QRIS either: the message goes because the field was edited, and the text is
    // judged again only at the next save.
    EXPECT_TRUE(p->qrisError().isEmpty());
    EXPECT_EQ(profile().hlc, hlc);
    EXPECT_EQ(storedName(), QStringLiteral("Warung Sari"));
    EXPECT_EQ(syncs, 0);
}

// The owner check agrees here, so the save runs through to the end: one question, one write, one
// sync, and the sheet asks to be closed.
TEST_F(ShopPane, AValidQrisIsStoredTrimmedAfterTheOwnerSaidYes)
{
    auto p = pane();
    QSignalSpy closed(p.get(), &SheetController::closeRequested);
    // Spaces in front and a line break behind, as pasted text often has them. The stored value
    // must equal the bare payload.
    p->setQris(QStringLiteral("  ") + testing::sampleQris() + QStringLiteral("\n"));
    p->setAddress(QStringLiteral("   "));
    awaitFuture(p->saveNow());
    ASSERT_EQ(closed.size(), 1);
    EXPECT_EQ(gate->ownerAsked, 1);
    EXPECT_EQ(profile().qris, testing::sampleQris());
    // An address of spaces only is stored as no address, not as an empty string, and replaces the
    // one the fixture saved.
    EXPECT_EQ(profile().address, std::nullopt);
    EXPECT_EQ(syncs, 1);
}

// A cashier allowed into the settings changes the QRIS: the owner PIN is
// asked, and a refusal writes nothing and keeps the input.
TEST_F(ShopPane, ACashierCannotReplaceTheQrisWithoutTheOwner)
{
    // Must come before pane(), so that the pane opens with this QRIS and the other one counts as a
    // change.
    awaitFuture(dao().saveQris(testing::sampleQris()));
    gate->owner = false;
    auto p = pane();
    // The new payload has to be valid; a broken one would be turned away before the owner is
    // asked, and the refusal by the owner would go untested.
    const QString other = otherQris();
    p->setQris(other);
    p->setAddress(QStringLiteral("Jl. Mawar 1"));
    awaitFuture(p->saveNow());
    EXPECT_EQ(gate->ownerAsked, 1);
    EXPECT_FALSE(p->saving());
    // The pane still holds the new QRIS while the row below holds the old one, so the user can try
    // again without typing.
    EXPECT_EQ(p->qris(), other);
    EXPECT_EQ(profile().qris, testing::sampleQris());
    // The refusal drops the save as a whole: the address needs no owner by itself, yet it is not
    // written either.
    EXPECT_EQ(profile().address, QStringLiteral("Jl. Melati 4"));

    // Editing the address alone asks nothing.
    auto q = pane();
    q->setAddress(QStringLiteral("Jl. Mawar 1"));
    QSignalSpy closed(q.get(), &SheetController::closeRequested);
    awaitFuture(q->saveNow());
    // The count still stands at 1 from the first pane. The gate would also still refuse, so the
    // save could only succeed because it never asked.
    EXPECT_EQ(gate->ownerAsked, 1);
    ASSERT_EQ(closed.size(), 1);
    EXPECT_EQ(profile().address, QStringLiteral("Jl. Mawar 1"));
    EXPECT_EQ(profile().qris, testing::sampleQris());
}

// While the pane was open the footer and tax changed (receipt page, another
// till) and the phone too: the save keeps them and writes only its edits.
TEST_F(ShopPane, ChangesMadeMeanwhileSurviveTheSave)
{
    // The pane has to be open before the next call, so that its copy of the profile is the older
    // one.
    auto p = pane();
    saveProfile(QStringLiteral("Warung Sari"), QStringLiteral("Jl. Melati 4"), QStringLiteral("0813 999"),
                QStringLiteral("Terima kasih"), 1100, false);
    // Taken after the outside write, so that a different stamp at the end can only come from the
    // pane's own save.
    const QString qrisStamp = profile().hlc;
    p->setName(QStringLiteral("Warung Sari Jaya"));
    awaitFuture(p->saveNow());
    const StoreProfileRow row = profile();
    EXPECT_EQ(row.name, QStringLiteral("Warung Sari Jaya"));
    // The pane still showed 0812 and the user did not edit it. Writing back every field of the
    // pane would have undone the new number.
    EXPECT_EQ(row.phone, QStringLiteral("0813 999"));
    EXPECT_EQ(row.footer, QStringLiteral("Terima kasih"));
    EXPECT_EQ(row.taxRateBp, 1100);
    EXPECT_FALSE(row.taxInclusive);
    EXPECT_NE(row.hlc, qrisStamp);
    EXPECT_EQ(gate->ownerAsked, 0); // the QRIS stayed as it was
}

// The QRIS changed, so the save waits for the owner's PIN; meanwhile the
// footer and tax are stored elsewhere. The owner says yes: they stay.
TEST_F(ShopPane, ChangesMadeWhileThePinSheetWaitsSurviveTheSave)
{
    auto p = pane();
    p->setQris(testing::sampleQris());
    // The hook has to be set before the save starts. It puts the outside write between the start
    // of the save and the owner's answer, so a profile read before the question would bring back
    // the old footer and tax.
    gate->whileAsking = [this] {
        saveProfile(QStringLiteral("Warung Sari"), QStringLiteral("Jl. Melati 4"), QStringLiteral("0812"),
                    QStringLiteral("Terima kasih"), 1100, false);
    };
    awaitFuture(p->saveNow());
    EXPECT_EQ(gate->ownerAsked, 1);
    const StoreProfileRow row = profile();
    EXPECT_EQ(row.qris, testing::sampleQris());
    EXPECT_EQ(row.footer, QStringLiteral("Terima kasih"));
    EXPECT_EQ(row.taxRateBp, 1100);
    EXPECT_FALSE(row.taxInclusive);
}

// A write that fails must leave the pane usable: the same pane, with nothing typed again, saves
// once the table accepts writes.
TEST_F(ShopPane, AFailedWriteFreesTheButtonAndKeepsTheInput)
{
    auto p = pane();
    QSignalSpy said(p.get(), &ShopPaneController::message);
    failWritesOf(QStringLiteral("store_profile"));
    p->setName(QStringLiteral("Warung Gagal"));
    awaitFuture(p->saveNow());
    EXPECT_FALSE(p->saving());
    EXPECT_EQ(p->name(), QStringLiteral("Warung Gagal"));
    ASSERT_EQ(said.size(), 1);
    // Only that some text is shown is checked, not its wording.
    EXPECT_FALSE(said.at(0).at(0).toString().isEmpty());
    allowWritesOf(QStringLiteral("store_profile"));
    // Created after the failed attempt, so it counts the close request of the second save alone.
    QSignalSpy closed(p.get(), &SheetController::closeRequested);
    awaitFuture(p->saveNow());
    EXPECT_EQ(closed.size(), 1);
    EXPECT_EQ(storedName(), QStringLiteral("Warung Gagal"));
}

TEST_F(ShopPane, TheScannerFillsTheQrisField)
{
    auto p = pane();
    // A wrong value is saved first to raise the error; without it the check after the scan could
    // not show that a scan clears the message.
    p->setQris(QStringLiteral("x"));
    awaitFuture(p->saveNow());
    ASSERT_FALSE(p->qrisError().isEmpty());
    scanned = testing::sampleQris();
    awaitFuture(p->scanNow());
    EXPECT_EQ(p->qris(), testing::sampleQris());
    EXPECT_TRUE(p->qrisError().isEmpty());
    // Nothing read: the field stays.
    scanned.reset();
    // An empty result stands for a scan that read nothing. It must not be taken as an empty QRIS.
    awaitFuture(p->scanNow());
    EXPECT_EQ(p->qris(), testing::sampleQris());
}

// Makes a JPEG whose pixels lie in the given size but which carries a note to turn them by 90
// degrees, as phone cameras write it. A reader that ignores the note sees width and height
// swapped.
QByteArray jpegWithRotation(QSize size)
{
    QImage image(size, QImage::Format_RGB32);
    image.fill(Qt::white);
    // The unnamed painter ends with this statement, so the image is no longer being painted on
    // when it is encoded.
    QPainter(&image).fillRect(0, 0, size.width() / 4, size.height(), Qt::red);
    QByteArray bytes;
    QBuffer buffer(&bytes);
    buffer.open(QIODevice::WriteOnly);
    QImageWriter writer(&buffer, "jpeg");
    // Only the orientation is recorded in the file; the pixels are written as they are.
    writer.setTransformation(QImageIOHandler::TransformationRotate90);
    writer.write(image);
    return bytes;
}

// At 300 x 120 this picture is below the 640 limit, so it also shows that small logos are not
// enlarged.
QByteArray transparentPng()
{
    QImage image(300, 120, QImage::Format_ARGB32);
    image.fill(Qt::transparent);
    // Covers x 20 to 119 and y 20 to 99. The test looks at a point outside it, which has to stay
    // transparent.
    QPainter(&image).fillRect(20, 20, 100, 80, Qt::black);
    QByteArray bytes;
    QBuffer buffer(&bytes);
    buffer.open(QIODevice::WriteOnly);
    image.save(&buffer, "PNG");
    return bytes;
}

// Empty or unreadable bytes give a null image of size 0 x 0, so the waits below can call this
// before the logo has arrived and simply try again.
QImage decoded(const QByteArray& bytes)
{
    return QImage::fromData(bytes);
}

// A camera-sized photo: 8000 x 6000, its left quarter red.
QByteArray hugeJpeg()
{
    // Three bytes per pixel instead of four: 144 million bytes for this picture rather than 192
    // million.
    QImage image(8000, 6000, QImage::Format_RGB888);
    image.fill(Qt::white);
    QPainter(&image).fillRect(0, 0, 2000, 6000, Qt::red);
    QByteArray bytes;
    QBuffer buffer(&bytes);
    buffer.open(QIODevice::WriteOnly);
    QImageWriter writer(&buffer, "jpeg");
    writer.setQuality(60);
    writer.write(image);
    return bytes;
}

// libpng calls this many times with pieces of the file. The pointer must be the QByteArray given
// to png_set_write_fn, since the cast cannot check it.
void appendPngBytes(png_structp png, png_bytep data, png_size_t length)
{
    static_cast<QByteArray*>(png_get_io_ptr(png))->append(reinterpret_cast<const char*>(data), qsizetype(length));
}

// A 9000 x 9000 PNG with transparency, its left quarter red and opaque,
// the rest transparent; written row by row, never whole in memory.
QByteArray hugePng()
{
    // As a whole image this would take 9000 x 9000 x 4 = 324 million bytes; the single row used
    // for all lines takes 36000.
    const int side = 9000;
    QByteArray out;
    png_structp png = png_create_write_struct(PNG_LIBPNG_VER_STRING, nullptr, nullptr, nullptr);
    png_infop info = png_create_info_struct(png);
    // All zero means alpha 0, so only the opaque quarter has to be filled in.
    std::vector<png_byte> row(size_t(side) * 4, 0);
    // Pixels 0 to 2249 get red and alpha at 255, while green and blue stay 0.
    for (int x = 0; x < side / 4; ++x) {
        row[size_t(x) * 4] = 255;
        row[size_t(x) * 4 + 3] = 255;
    }
    // libpng reports an error by jumping back to this point, where setjmp then returns non-zero.
    // The empty result is caught by the test before it uses the file.
    if (setjmp(png_jmpbuf(png))) {
        png_destroy_write_struct(&png, &info);
        return {};
    }
    png_set_write_fn(png, &out, &appendPngBytes, nullptr);
    png_set_IHDR(png, info, side, side, 8, PNG_COLOR_TYPE_RGB_ALPHA, PNG_INTERLACE_NONE, PNG_COMPRESSION_TYPE_DEFAULT,
                 PNG_FILTER_TYPE_DEFAULT);
    // The fastest compression level, as 81 million pixels have to go through it; the file size
    // does not matter here.
    png_set_compression_level(png, 1);
    png_write_info(png, info);
    for (int y = 0; y < side; ++y)
        png_write_row(png, row.data());
    png_write_end(png, nullptr);
    png_destroy_write_struct(&png, &info);
    return out;
}

// One pane goes through the life of a logo: stored, kept when a bad file is picked, replaced, kept
// when the dialog is cancelled, and removed. Each step relies on the state the one before left.
TEST_F(ShopPane, PicturesAreStoredAsPngAndBrokenFilesRefused)
{
    auto p = pane();
    QSignalSpy said(p.get(), &ShopPaneController::message);
    const QByteArray big = jpegWithRotation(QSize(2000, 1200));
    pickedPath = file(QStringLiteral("foto.jpg"), big);
    awaitFuture(p->pickLogoNow());
    ASSERT_EQ(said.size(), 0);
    EXPECT_EQ(syncs, 1);
    // The pane learns of the new logo and loads its bytes after the pick has finished, so both
    // have to be waited for.
    ASSERT_TRUE(waitUntil([&] { return p->hasLogo() && !p->logoBytes().isEmpty(); }));
    const QImage stored = decoded(p->logoBytes());
    // Rotated upright (the EXIF turn applied), longest side 640.
    EXPECT_EQ(stored.size(), QSize(384, 640));
    const QString firstLogo = *meta(QStringLiteral("shopLogo"));

    // The first file is plain text behind a picture's name. The second is a real JPEG cut in half:
    // its header can still be read, but the pixel data ends early.
    for (const auto& [name, bytes] : {std::pair{QStringLiteral("catatan.png"), QByteArray("bukan gambar sama sekali")},
                                      std::pair{QStringLiteral("potong.jpg"), big.left(big.size() / 2)}}) {
        pickedPath = file(name, bytes);
        awaitFuture(p->pickLogoNow());
        ASSERT_FALSE(said.isEmpty()) << name.toStdString();
        // Taking the message out empties the spy, so the check in the next round needs a message
        // of its own.
        EXPECT_EQ(said.takeLast().at(0).toString(), QStringLiteral("Foto tidak bisa dibuka. Coba lagi."));
        EXPECT_EQ(meta(QStringLiteral("shopLogo")), firstLogo);
        EXPECT_FALSE(p->busy());
    }

    pickedPath = file(QStringLiteral("logo.png"), transparentPng());
    awaitFuture(p->pickLogoNow());
    // First the stored entry changes, then the pane follows; the width of 300 tells the new logo
    // from the old one, which was 384 wide.
    ASSERT_TRUE(waitUntil([&] { return meta(QStringLiteral("shopLogo")) != firstLogo; }));
    ASSERT_TRUE(waitUntil([&] { return decoded(p->logoBytes()).width() == 300; }));
    EXPECT_EQ(qAlpha(decoded(p->logoBytes()).pixel(290, 5)), 0);

    // A cancelled dialog changes nothing; removing clears the slot.
    pickedPath.reset();
    awaitFuture(p->pickLogoNow());
    awaitFuture(p->removeLogoNow());
    ASSERT_TRUE(waitUntil([&] { return !p->hasLogo(); }));
    // Either no entry or an empty one counts as removed.
    EXPECT_FALSE(meta(QStringLiteral("shopLogo")).has_value() && !meta(QStringLiteral("shopLogo"))->isEmpty());
}

// Pictures above the decoders' usual size limit are taken, scaled while
// they are decoded; a JPEG damaged in its middle is refused, and the logo
// stored before stays, its file too.
TEST_F(ShopPane, HugePicturesAreScaledAndADamagedJpegIsRefused)
{
    auto p = pane();
    QSignalSpy said(p.get(), &ShopPaneController::message);
    // The size is the one expected after scaling: 8000 x 6000 becomes 640 x 480, and 9000 x 9000
    // becomes 640 x 640.
    struct Case {
        QString name;
        QByteArray bytes;
        QSize size;
    };
    for (const Case& c : {Case{QStringLiteral("kamera.jpg"), hugeJpeg(), QSize(640, 480)},
                          Case{QStringLiteral("poster.png"), hugePng(), QSize(640, 640)}}) {
        ASSERT_FALSE(c.bytes.isEmpty()) << c.name.toStdString();
        // No logo is stored in the first round, and the second starts with the one from the first.
        const std::optional<QString> before = meta(QStringLiteral("shopLogo"));
        pickedPath = file(c.name, c.bytes);
        awaitFuture(p->pickLogoNow());
        EXPECT_TRUE(said.isEmpty()) << c.name.toStdString() << ": " << said.value(0).value(0).toString().toStdString();
        ASSERT_TRUE(waitUntil([&] { return meta(QStringLiteral("shopLogo")) != before; })) << c.name.toStdString();
        // The two expected sizes differ, so the second round cannot pass on the picture still
        // loaded from the first.
        ASSERT_TRUE(waitUntil([&] { return decoded(p->logoBytes()).size() == c.size; })) << c.name.toStdString();
        const QImage stored = decoded(p->logoBytes());
        // The red quarter covers x 0 to 159 after scaling, so x 20 lies well inside it.
        EXPECT_GE(QColor(stored.pixel(20, c.size.height() / 2)).red(), 245) << c.name.toStdString(); // JPEG is lossy
        // White has full red as well; only the low green shows that the point is really red.
        EXPECT_LT(QColor(stored.pixel(20, c.size.height() / 2)).green(), 40) << c.name.toStdString();
    }
    // The pane still holds the PNG from the last round, and x 600 lies in its transparent part.
    EXPECT_EQ(qAlpha(decoded(p->logoBytes()).pixel(600, 300)), 0);

    const QString previous = *meta(QStringLiteral("shopLogo"));
    // Reads the file again on each call, so the same check works before and after the refused
    // pick.
    const auto storedFile = [&] { return awaitFuture(c.container->read(logoStoreProvider)->bytes(previous)); };
    ASSERT_TRUE(storedFile().has_value());
    QByteArray damaged = jpegWithRotation(QSize(2000, 1200));
    // Overwrites 600 bytes in the middle and leaves the header and the end in place, so the size
    // still looks right and only decoding the pixels can show the damage. The filler is not 0xFF,
    // the byte that starts a JPEG marker.
    for (qsizetype i = damaged.size() / 2; i < damaged.size() / 2 + 600; ++i)
        damaged[i] = char(0x5a);
    pickedPath = file(QStringLiteral("rusak.jpg"), damaged);
    awaitFuture(p->pickLogoNow());
    // The loop above left the spy empty, so this one message belongs to the damaged file.
    ASSERT_EQ(said.size(), 1);
    EXPECT_EQ(said.takeLast().at(0).toString(), QStringLiteral("Foto tidak bisa dibuka. Coba lagi."));
    EXPECT_EQ(meta(QStringLiteral("shopLogo")), previous);
    EXPECT_TRUE(storedFile().has_value());
}

} // namespace

} // namespace varnoq::settingstest
