/*
 * Checks how a text of motor digits is parsed into a list of motor numbers. An accepted text must
 * yield the numbers in ascending order, give the same text back and answer a membership query for
 * each motor; a refused one must raise a BrickError that names the calling operation and quotes
 * the text.
 */
#include <QTest>
#include <algorithm>

#include "BrickOperations.h"
#include "engine/BrickError.h"
#include "engine/MotorList.h"

using vbrick::BrickError;
using vbrick::MotorList;

class tst_MotorList : public QObject {
    Q_OBJECT

private Q_SLOTS:
    void acceptsLists_data();
    void acceptsLists();
    void rejectsLists_data();
    void rejectsLists();
};

void tst_MotorList::acceptsLists_data() {
    QTest::addColumn<QString>("text");
    QTest::addColumn<std::vector<int>>("motors");

    QTest::newRow("one motor") << "2" << std::vector<int>{2};
    QTest::newRow("the two drive motors") << "02" << std::vector<int>{0, 2};
    QTest::newRow("all three") << "012" << std::vector<int>{0, 1, 2};
    // Sorting applies to motors() only: text() must still return "210".
    QTest::newRow("any order") << "210" << std::vector<int>{0, 1, 2};
}

void tst_MotorList::acceptsLists() {
    QFETCH(QString, text);
    QFETCH(std::vector<int>, motors);

    const MotorList list = MotorList::parse(text.toStdString(), "MotorsOn");

    QCOMPARE(list.motors(), motors);
    QCOMPARE(QString::fromStdString(list.text()), text);
    // Motors that are not in the text are asked for too, so for "02" contains(1) has to be false.
    for (int motor = 0; motor < spirit::kMotorCount; ++motor) {
        const bool named = std::find(motors.begin(), motors.end(), motor) != motors.end();
        QCOMPARE(list.contains(motor), named);
    }
}

void tst_MotorList::rejectsLists_data() {
    QTest::addColumn<QString>("text");

    QTest::newRow("empty") << "";
    QTest::newRow("motor 3") << "03";
    QTest::newRow("motor named twice") << "00";
    QTest::newRow("blank between digits") << "0 2";
    QTest::newRow("letter") << "a";
    QTest::newRow("four digits") << "0123";
    QTest::newRow("minus sign") << "-1";
}

void tst_MotorList::rejectsLists() {
    QFETCH(QString, text);

    try {
        MotorList::parse(text.toStdString(), "MotorsFlip");
        QFAIL("the list was accepted");
    } catch (const BrickError& error) {
        const QString message = QString::fromUtf8(error.what());
        // Compares only the beginning, because the message goes on after the quoted text with the
        // digits that are allowed.
        QVERIFY2(message.startsWith("MotorsFlip: ungültige Motorliste \"" + text + "\""),
                 qPrintable(message));
    }
}

QTEST_GUILESS_MAIN(tst_MotorList)
#include "tst_motorlist.moc"
