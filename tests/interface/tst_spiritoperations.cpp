// The operation table: its argument rules describe exactly the arguments a call carries, and
// every lookup finds the row it was asked for.
#include <QtTest>

#include "SpiritOperations.h"

// Each slot walks the whole table of spiritOperations() and checks it against the functions in
// spirit, which use the same operation numbers.
class tst_SpiritOperations : public QObject {
    Q_OBJECT

private Q_SLOTS:
    void rulesCoverEveryArgument();
    void motorListIsTheTextArgument();
    void lookupsFindTheirRow();
    void unknownNumbersFindNothing_data();
    void unknownNumbersFindNothing();
};

// A row holds one VarType per argument, so the length of its list must equal argumentCount for the
// same number. On failure the name of the row is printed.
void tst_SpiritOperations::rulesCoverEveryArgument() {
    for (const SpiritOperationInfo& info : spiritOperations()) {
        const auto op = static_cast<spirit::Op>(info.number);
        QVERIFY2(static_cast<int>(info.arguments.size()) == spirit::argumentCount(op),
                 qPrintable(info.name));
    }
}

void tst_SpiritOperations::motorListIsTheTextArgument() {
    for (const SpiritOperationInfo& info : spiritOperations()) {
        // A row without arguments counts as false; testing empty() first keeps arguments[0] from
        // being read there. The comparison works both ways, so a text argument without a motor
        // list fails too.
        const bool textFirst = !info.arguments.empty() && info.arguments[0] == VarType::Bstr;
        QCOMPARE(spirit::takesMotorList(static_cast<spirit::Op>(info.number)), textFirst);
    }
}

void tst_SpiritOperations::lookupsFindTheirRow() {
    // The loop walks only spiritOperations(), so an extra row on the other side would show up only
    // in this size.
    QCOMPARE(spirit::operations().size(), spiritOperations().size());
    for (const SpiritOperationInfo& info : spiritOperations()) {
        const spirit::Operation* row = spirit::findOperation(info.number);
        QVERIFY(row);
        QCOMPARE(static_cast<int>(row->op), info.number);
        QCOMPARE(QString::fromUtf8(row->name.data(), static_cast<qsizetype>(row->name.size())),
                 info.name);
    }
}

void tst_SpiritOperations::unknownNumbersFindNothing_data() {
    QTest::addColumn<int>("number");
    QTest::newRow("below the table") << -1;
    // 16 lies within the range of numbers but has no row, so a lookup that checked only the bounds
    // would fail here.
    QTest::newRow("a gap between members") << 16;
    QTest::newRow("above the highest member") << 86;
    QTest::newRow("far above") << 100000;
}

void tst_SpiritOperations::unknownNumbersFindNothing() {
    QFETCH(int, number);
    QVERIFY(!spirit::findOperation(number));
    QVERIFY(!findSpiritOperation(number));
}

QTEST_GUILESS_MAIN(tst_SpiritOperations)
#include "tst_spiritoperations.moc"
