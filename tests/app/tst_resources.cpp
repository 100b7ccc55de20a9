// The images compiled into the program: each one loads, with the size that the
// views rely on; node pictures keep a transparent background, since their shape
// decides what a click hits.

#include <QImageReader>
#include <QTest>

// Checks the compiled-in images against a table. For each row that image_data() adds, Qt Test
// calls image() once, which decodes the picture from its resource path and compares it with the
// expected size and, where asked, with a transparent corner. A changed picture therefore needs its
// row changed with it.
class TestResources : public QObject
{
    Q_OBJECT

private slots:
    void image_data()
    {
        QTest::addColumn<QString>("path");
        QTest::addColumn<QSize>("size");
        QTest::addColumn<bool>("transparentCorner");
        // The path doubles as the row name, so a failure names its image. The flag defaults to
        // false, which leaves the splash and the background tiles out of the corner check.
        const auto row = [](const char *path, QSize size, bool transparentCorner = false) {
            QTest::newRow(path) << QString::fromLatin1(path) << size << transparentCorner;
        };
        row(":/images/icon.png", {256, 256}, true);
        row(":/images/splash.png", {512, 320});
        row(":/images/endpoint.png", {88, 77}, true);
        row(":/images/switch.png", {112, 84}, true);
        for (const char *tile : {":/images/background1.png",
                                 ":/images/background2.png",
                                 ":/images/background3.png",
                                 ":/images/background4.png"})
            row(tile, {127, 127});
        row(":/images/textpointer.png", {42, 43}, true);
        row(":/images/linecolor.png", {42, 43}, true);
        for (const char *tool : {":/images/delete.png",
                                 ":/images/bringtofront.png",
                                 ":/images/sendtoback.png",
                                 ":/images/bold.png",
                                 ":/images/italic.png",
                                 ":/images/underline.png",
                                 ":/images/pointer.png",
                                 ":/images/linepointer.png",
                                 ":/images/inport.webp",
                                 ":/images/outport.webp",
                                 ":/icons/fugue/edit-signiture.png"})
            row(tool, {32, 32}, true);
        for (const char *action : {":/icons/icons8/icon-start.png",
                                   ":/icons/icons8/icon-analysis.png",
                                   ":/icons/icons8/icon-param.png",
                                   ":/icons/icons8/icon-flow.png"})
            row(action, {40, 40}, true);
        row(":/icons/logo_blue.png", {100, 25}, true);
    }

    void image()
    {
        QFETCH(QString, path);
        QFETCH(QSize, size);
        QFETCH(bool, transparentCorner);
        QImageReader reader(path);
        const QImage image = reader.read();
        // Has to come before the other checks: a null image has no pixel to read at (0, 0), and
        // the reader's error text says why decoding failed.
        QVERIFY2(!image.isNull(), qPrintable(reader.errorString()));
        QCOMPARE(image.size(), size);
        // One pixel stands for the background. Its alpha must be exactly 0; a picture without an
        // alpha channel gives 255 and fails.
        if (transparentCorner)
            QCOMPARE(qAlpha(image.pixel(0, 0)), 0);
    }
};

QTEST_MAIN(TestResources)
#include "tst_resources.moc"
