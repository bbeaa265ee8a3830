/*
 * Feeds placeBesideControls() one PlacementRoom per data row and compares the outer rectangle and
 * both flags with the row's expected Placement. roomOn() builds the room from one fixed host
 * window, so the rows differ only in the screen, the frame's thickness or the host's position.
 * After the exact comparison the test also checks rules that tie the rectangle to its room: it
 * stays on the screen, and it meets the host's controls only when beside is false.
 */
#include <QTest>

#include "ui/WindowPlacement.h"

using namespace vbrick;

Q_DECLARE_METATYPE(vbrick::PlacementRoom)
Q_DECLARE_METATYPE(vbrick::Placement)

namespace {

// Kiwa's window as it opens: its frame's corner at 192, 114, 870 x 640 with the frame, its
// controls from 40, 24 to 785, 505 in the client area below a title bar of 20 px. The controls
// end at x = 977, so the room on the right begins 8 px further, at 986.
const QMargins kFrame(1, 20, 1, 1);
const QRect kHostFrame(192, 114, 870, 640);
const QRect kHostControls(QPoint(192 + 1 + 40, 114 + 20 + 24), QSize(745, 481));
// The brick window's client sizes, near what its parts ask for.
const QSize kWideMinimum(600, 560);
const QSize kWidePreferred(1000, 720);
const QSize kNarrowMinimum(260, 420);
const QSize kNarrowPreferred(700, 860);

// The title bar strip takes its height from the frame passed in, but the controls keep the
// position worked out for kFrame. A thinner frame therefore raises only the strip's lower edge:
// with a top of 13 it ends at 114 + 13 = 127, where the 150 % row expects the window to start.
PlacementRoom roomOn(QRect available, QMargins frame = kFrame, QPoint hostShift = {}) {
    const QRect hostFrame = kHostFrame.translated(hostShift);
    return {available,
            hostFrame,
            QRect(hostFrame.topLeft(), QSize(hostFrame.width(), frame.top())),
            kHostControls.translated(hostShift),
            frame,
            kWideMinimum,
            kWidePreferred,
            kNarrowMinimum,
            kNarrowPreferred};
}

}  // namespace

class tst_WindowPlacement : public QObject {
    Q_OBJECT

private Q_SLOTS:
    void liesBesideTheControls_data();
    void liesBesideTheControls();
};

void tst_WindowPlacement::liesBesideTheControls_data() {
    QTest::addColumn<PlacementRoom>("room");
    QTest::addColumn<Placement>("expected");
    QTest::newRow("1280x720: narrow, over the host's margin below its title bar")
        << roomOn(QRect(0, 0, 1280, 720)) << Placement{QRect(986, 134, 294, 586), false, true};
    // Clear of the frame means 8 px past it: 192 + 870 + 8 = 1070, which leaves 1366 - 1070 = 296
    // px. That is enough for the narrow minimum of 260 + 2, not for the wide one of 600 + 2.
    QTest::newRow("1366x768: narrow, clear of the host's frame")
        << roomOn(QRect(0, 0, 1366, 768)) << Placement{QRect(1070, 0, 296, 768), false, true};
    QTest::newRow("1280x1024: narrow, below the host's title bar")
        << roomOn(QRect(0, 0, 1280, 1024)) << Placement{QRect(986, 134, 294, 881), false, true};
    QTest::newRow("1920x1080: wide, clear of the host's frame")
        << roomOn(QRect(0, 0, 1920, 1080)) << Placement{QRect(1070, 114, 850, 741), true, true};
    // At 150 % the screen has 1280 x 720 logical pixels and the frame is thinner in them.
    QTest::newRow("1920x1080 at 150 %: narrow, below the host's title bar")
        << roomOn(QRect(0, 0, 1280, 720), QMargins(1, 13, 1, 1))
        << Placement{QRect(986, 127, 294, 593), false, true};
    QTest::newRow("2560x1440: wide, clear of the host's frame")
        << roomOn(QRect(0, 0, 2560, 1440)) << Placement{QRect(1070, 114, 1002, 741), true, true};
    // The wide layout needs 560 + 21 = 581 px of height with its frame, so 560 rules it out
    // although 850 px of width are free.
    QTest::newRow("wide room but too low: narrow, clear of the host's frame")
        << roomOn(QRect(0, 0, 1920, 560)) << Placement{QRect(1070, 0, 702, 560), false, true};
    QTest::newRow("host at the right: on the left, clear of its frame")
        << roomOn(QRect(0, 0, 1366, 768), kFrame, QPoint(304, 0))
        << Placement{QRect(0, 0, 488, 768), false, true};
    // Only 1024 - 986 = 38 px remain beside the controls, so the minimum outer width of 262 is set
    // against the right edge: 1024 - 262 = 762.
    QTest::newRow("no room: narrowest, over the controls at the screen's edge")
        << roomOn(QRect(0, 0, 1024, 768)) << Placement{QRect(762, 134, 262, 634), false, false};
    QTest::newRow("no room below the title bar: from the screen's top")
        << roomOn(QRect(0, 0, 1024, 540)) << Placement{QRect(762, 0, 262, 540), false, false};
}

void tst_WindowPlacement::liesBesideTheControls() {
    QFETCH(PlacementRoom, room);
    QFETCH(Placement, expected);
    const Placement placement = placeBesideControls(room);
    QCOMPARE(placement.outer, expected.outer);
    QCOMPARE(placement.wide, expected.wide);
    QCOMPARE(placement.beside, expected.beside);
    QVERIFY(room.available.contains(placement.outer));
    QCOMPARE(placement.outer.intersects(room.hostControls), !placement.beside);
    // QRect::bottom() is the last row inside, hence the + 1 and - 1. At 1024x540 only 540 - 134 =
    // 406 px lie below the title bar, less than the 420 + 21 needed, so there the title bar may be
    // covered.
    if (room.available.bottom() + 1 - room.hostTitleBar.bottom() - 1 >=
        room.narrowMinimum.grownBy(room.frame).height()) {
        QVERIFY(!placement.outer.intersects(room.hostTitleBar));
    }
}

QTEST_APPLESS_MAIN(tst_WindowPlacement)
#include "tst_windowplacement.moc"
