// The 22-byte stored state the host hands the virtual brick.
#include <QtTest>

#include "component/StoredState.h"
#include "ole/Exceptions.h"

using vbrick::StoredState;

namespace {
// Kiwa's window holds this block.
const QByteArray kKiwaBlock =
    QByteArray::fromHex("00 00 01 00 E4 05 00 00 95 02 00 00 00 00 00 00 01 00 01 00 00 00");

// Changes one byte in a copy, so kKiwaBlock stays whole for the other rows. The index runs from 0
// to 21.
QByteArray withByte(int index, char value) {
    QByteArray block = kKiwaBlock;
    block[index] = value;
    return block;
}
}  // namespace

class tst_StoredState : public QObject {
    Q_OBJECT

private Q_SLOTS:
    void goodBlock_data();
    void goodBlock();
    void badBlock_data();
    void badBlock();
};

// Numbers stand low byte first: E4 05 is 0x05E4, so 1508, and 95 02 is 661. The port is read from
// bytes 16 and 17, the brick from 18 and 19. Sizes are in hundredths of a millimetre; at 96 dpi,
// 57 px give 57 * 2540 / 96, about 1508.
void tst_StoredState::goodBlock_data() {
    QTest::addColumn<QByteArray>("block");
    QTest::addColumn<int>("width");
    QTest::addColumn<int>("height");
    QTest::addColumn<int>("comPortNo");
    QTest::addColumn<int>("pBrick");
    QTest::newRow("Kiwa's window: 57 x 25 px, port 1, brick 1")
        << kKiwaBlock << 1508 << 661 << 1 << 1;
    QTest::newRow("port 3, brick 2, settings read little-endian")
        << QByteArray::fromHex("00 00 01 00 E4 05 00 00 95 02 00 00 00 00 00 00 03 00 02 00 00 00")
        << 1508 << 661 << 3 << 2;
    // 02 01 is 1 * 256 + 2; the low byte alone would give port 2.
    QTest::newRow("port 258 needs both bytes")
        << QByteArray::fromHex("00 00 01 00 E4 05 00 00 95 02 00 00 00 00 00 00 02 01 01 00 00 00")
        << 1508 << 661 << 258 << 1;
}

void tst_StoredState::goodBlock() {
    QFETCH(QByteArray, block);
    QFETCH(int, width);
    QFETCH(int, height);
    QFETCH(int, comPortNo);
    QFETCH(int, pBrick);
    const StoredState state = StoredState::parse(block);
    QCOMPARE(state.widthHimetric, width);
    QCOMPARE(state.heightHimetric, height);
    // The link type is 0 in every row here; badBlock has the rows with other values.
    QCOMPARE(state.settings.linkType, 0);
    QCOMPARE(state.settings.comPortNo, comPortNo);
    QCOMPARE(state.settings.pBrick, pBrick);
}

// Apart from the empty block, each row departs from the good block in one place, so the error can
// only come from there. named is the part of the message that tells which check refused it.
void tst_StoredState::badBlock_data() {
    QTest::addColumn<QByteArray>("block");
    QTest::addColumn<QString>("named");
    QTest::newRow("empty") << QByteArray() << QStringLiteral("0 Bytes statt 22");
    QTest::newRow("21 bytes") << kKiwaBlock.left(21) << QStringLiteral("21 Bytes statt 22");
    QTest::newRow("23 bytes") << kKiwaBlock + '\0' << QStringLiteral("23 Bytes statt 22");
    // The version is the first four bytes, shown in the message in the order they stand in the
    // block.
    QTest::newRow("version 00 00 02 00") << withByte(2, 2) << QStringLiteral("Version 00 00 02 00");
    QTest::newRow("version 01 00 01 00") << withByte(0, 1) << QStringLiteral("Version 01 00 01 00");
    QTest::newRow("link type 1") << withByte(12, 1) << QStringLiteral("Verbindungsart 1");
    // Byte 13 is the high byte of the link type, so a 1 there means 256. Reading just byte 12
    // would find a 0 and accept the block.
    QTest::newRow("link type 256, high byte")
        << withByte(13, 1) << QStringLiteral("Verbindungsart 256");
    QTest::newRow("first reserved word set") << withByte(14, 1) << QStringLiteral("reserviert");
    // Byte 21 is the block's last, the high byte of its word.
    QTest::newRow("last reserved word set") << withByte(21, 1) << QStringLiteral("reserviert");
    QTest::newRow("zero width")
        << QByteArray::fromHex(
               "00 00 01 00 00 00 00 00 95 02 00 00 00 00 00 00 01 00 01 00 "
               "00 00")
        << QStringLiteral("Größe 0 x 661");
}

// The message must both begin with the fixed sentence and contain the row's own detail.
void tst_StoredState::badBlock() {
    QFETCH(QByteArray, block);
    QFETCH(QString, named);
    try {
        StoredState::parse(block);
        QFAIL("the block was taken");
    } catch (const EOleException& error) {
        QVERIFY2(error.Message().startsWith(
                     QStringLiteral("Gespeicherter Zustand des virtuellen Bausteins: ")),
                 qPrintable(error.Message()));
        QVERIFY2(error.Message().contains(named), qPrintable(error.Message()));
    }
}

QTEST_GUILESS_MAIN(tst_StoredState)
#include "tst_storedstate.moc"
