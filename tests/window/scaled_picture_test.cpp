// The view's scaled picture: its size, its pixel means, and partial updates that agree
// byte for byte with a picture scaled afresh.
#include <QTest>
#include <random>

#include "engine/Canvas.h"
#include "window/ScaledPicture.h"
#include "window/test_registry.h"

namespace quill::test {
namespace {

// Builds a w by h bitmap whose every pixel holds the bytes b, g, r in that order, three bytes a
// pixel with no row padding.
Bitmap filled(int w, int h, std::uint8_t b, std::uint8_t g, std::uint8_t r) {
    Bitmap bm;
    bm.width = w;
    bm.height = h;
    bm.pixels.resize(static_cast<std::size_t>(w) * h * 3);
    for (std::size_t i = 0; i < bm.pixels.size(); i += 3) {
        bm.pixels[i] = b;
        bm.pixels[i + 1] = g;
        bm.pixels[i + 2] = r;
    }
    return bm;
}

// Overwrites 40 randomly chosen pixels in each row from firstRow to lastRow inclusive; a pixel may
// be hit twice, and the seed makes each band repeatable.
void scribble(Bitmap& bm, int firstRow, int lastRow, unsigned seed) {
    std::mt19937 gen(seed);
    for (int y = firstRow; y <= lastRow; ++y)
        for (int i = 0; i < 40; ++i) {
            // The random column times three gives the byte offset of that pixel within the row.
            std::uint8_t* p = bm.row(y) + 3 * static_cast<int>(gen() % static_cast<unsigned>(bm.width));
            p[0] = static_cast<std::uint8_t>(gen());
            p[1] = static_cast<std::uint8_t>(gen());
            p[2] = static_cast<std::uint8_t>(gen());
        }
}

}  // namespace

class ScaledPictureTest : public QObject {
    Q_OBJECT
private slots:
    // The larger side is fitted to 600 and the other scaled with it, rounded up: 1920 x 3100 gives
    // 1920 * 600 / 3100 = 371.6, so 372. A zero side gives 0 x 0.
    void fittedSize_data() {
        QTest::addColumn<int>("w");
        QTest::addColumn<int>("h");
        QTest::addColumn<QSize>("expected");
        QTest::newRow("default 600 x 600") << 600 << 600 << QSize(600, 600);
        QTest::newRow("3000 x 3000 shrinks") << 3000 << 3000 << QSize(600, 600);
        QTest::newRow("400 x 400 grows") << 400 << 400 << QSize(600, 600);
        QTest::newRow("wide 1200 x 600") << 1200 << 600 << QSize(600, 300);
        QTest::newRow("tall 1920 x 3100 rounds up") << 1920 << 3100 << QSize(372, 600);
        QTest::newRow("empty") << 0 << 600 << QSize(0, 0);
    }
    void fittedSize() {
        QFETCH(int, w);
        QFETCH(int, h);
        QFETCH(QSize, expected);
        QCOMPARE(ScaledPicture::fitted(w, h, 600), expected);
    }

    // Every view pixel is the rounded mean of the bitmap pixels it covers.
    void meansOfCoveredPixels() {
        // 1200 / 600 = 2, so each view pixel averages a 2 x 2 block whose channel bytes are 255,
        // 0, 255, 0: the mean 127.5 rounds to 128.
        Bitmap bm = filled(1200, 1200, 0, 0, 0);
        // Column pairs alternate black and white: each view pixel covers one of each.
        for (int y = 0; y < 1200; ++y)
            for (int x = 0; x < 1200; x += 2) std::fill_n(bm.row(y) + 3 * x, 3, std::uint8_t{255});
        ScaledPicture picture(600);
        const QImage& image = picture.update(bm);
        QCOMPARE(image.size(), QSize(600, 600));
        QCOMPARE(image.pixel(0, 0), qRgb(128, 128, 128));
        QCOMPARE(image.pixel(599, 599), qRgb(128, 128, 128));
    }

    void channelsKeepTheirPlace() {
        const Bitmap bm = filled(600, 600, 30, 20, 10);  // blue, green, red bytes
        ScaledPicture picture(600);
        // The bytes are stored blue, green, red, while qRgb takes red first, so 30, 20, 10 reads
        // back as (10, 20, 30).
        QCOMPARE(picture.update(bm).pixel(300, 300), qRgb(10, 20, 30));
    }

    void partialUpdatesMatchAFreshPicture_data() {
        QTest::addColumn<int>("w");
        QTest::addColumn<int>("h");
        QTest::newRow("600 x 600") << 600 << 600;
        QTest::newRow("3000 x 3000") << 3000 << 3000;
        QTest::newRow("400 x 400") << 400 << 400;
        QTest::newRow("1920 x 3100") << 1920 << 3100;
        QTest::newRow("3000 x 400") << 3000 << 400;
    }
    void partialUpdatesMatchAFreshPicture() {
        QFETCH(int, w);
        QFETCH(int, h);
        Bitmap bm = filled(w, h, 255, 255, 255);
        ScaledPicture kept(600);
        kept.update(bm);
        // Bands are the first row, eight rows at a third, the last row and two rows straddling the
        // middle; for h = 400 these are 0, 133 to 140, 399 and 199 to 200.
        const int bands[][2] = {{0, 0}, {h / 3, h / 3 + 7}, {h - 1, h - 1}, {h / 2 - 1, h / 2}};
        unsigned seed = 1;
        for (const auto& band : bands) {
            scribble(bm, band[0], band[1], seed++);
            // Without marking, the next update leaves these rows as they were, as
            // nothingMarkedChangesNothing shows.
            kept.markRows(band[0], band[1]);
            // A new picture each band, so kept's update after several partial passes is compared
            // with one computed wholly afresh.
            ScaledPicture fresh(600);
            QCOMPARE(kept.update(bm), fresh.update(bm));
        }
    }

    // The canvas notes the pixels it converts; the view recomputes just the cells over
    // them, and matches a picture scaled afresh after every show.
    void cellUpdatesFromTheCanvasMatchAFreshPicture_data() {
        QTest::addColumn<int>("w");
        QTest::addColumn<int>("h");
        QTest::newRow("1500 x 1500") << 1500 << 1500;
        QTest::newRow("400 x 400") << 400 << 400;
        QTest::newRow("1920 x 1100") << 1920 << 1100;
        QTest::newRow("700 x 1300") << 700 << 1300;
    }
    void cellUpdatesFromTheCanvasMatchAFreshPicture() {
        QFETCH(int, w);
        QFETCH(int, h);
        Canvas canvas;
        canvas.setDimensions(w, h);
        canvas.store.fill(255);
        // The first conversion gives kept a full starting picture before any cell changes.
        canvas.drawArrayOnImage();
        ScaledPicture kept(600);
        kept.update(canvas.bitmap);
        std::mt19937 gen(7);
        for (int show = 0; show < 6; ++show) {
            // A step's worth of single cells, then (once) a path dot on the bitmap alone.
            for (int k = 0; k < 300; ++k) {
                const int x = static_cast<int>(gen() % static_cast<unsigned>(w));
                const int y = static_cast<int>(gen() % static_cast<unsigned>(h));
                for (int p = 0; p < 3; ++p) canvas.store.at(p, x, y) = static_cast<double>(gen() % 256);
                canvas.store.markPixel(x, y);
            }
            canvas.drawArrayOnImage();
            // On show 3 a pixel is set on the bitmap directly, without going through the store.
            if (show == 3) canvas.setBitmapPixel(w / 2, h / 3, 255, 0, 0);
            QVERIFY(!canvas.bitmap.changes.empty());
            ScaledPicture fresh(600);
            QCOMPARE(kept.update(canvas.bitmap), fresh.update(canvas.bitmap, true));
            // The bitmap's change list is empty once the updates have read it, so the next show
            // starts with only its own changes.
            QVERIFY(canvas.bitmap.changes.empty());
        }
    }

    void nothingMarkedChangesNothing() {
        Bitmap bm = filled(600, 600, 255, 255, 255);
        ScaledPicture picture(600);
        picture.update(bm);
        // Sets the blue byte of pixel (0, 10); at 600 x 600 each bitmap pixel is one view pixel.
        bm.row(10)[0] = 0;
        QCOMPARE(picture.update(bm).pixel(0, 10), qRgb(255, 255, 255));
        picture.markRows(10, 10);
        // Once row 10 is marked the blue byte shows: red 255, green 255, blue 0.
        QCOMPARE(picture.update(bm).pixel(0, 10), qRgb(255, 255, 0));
    }

    // A bitmap whose bytes do not cover its size shows nothing instead of reading past them.
    void shortBitmapShowsNothing() {
        Bitmap bm = filled(600, 600, 255, 255, 255);
        // 100 bytes against the 600 * 600 * 3 = 1,080,000 the size needs.
        bm.pixels.resize(100);
        ScaledPicture picture(600);
        QVERIFY(picture.update(bm).isNull());
    }
};

// Constructed during static initialisation, it adds a factory for this class to registeredTests,
// so main runs it without naming it.
static RegisterTest<ScaledPictureTest> registered;

}  // namespace quill::test

#include "scaled_picture_test.moc"
