/*
 * Checks the German line that the listing shows for a step. One test builds steps from chosen
 * calls through makeStep and compares the exact wording; the other walks the whole operation table
 * with steps filled with zeros, so an operation without a row of its own is covered as well.
 */
#include <QTest>

#include "Calls.h"
#include "engine/StepCheck.h"
#include "engine/StepText.h"

using namespace calls;

class tst_StepText : public QObject {
    Q_OBJECT

private Q_SLOTS:
    void describesStep_data();
    void describesStep();
    void everyRecordedOperationHasItsLine();
};

void tst_StepText::describesStep_data() {
    QTest::addColumn<Call>("call");
    QTest::addColumn<QString>("text");

    QTest::newRow("three motors on") << on("012") << "Motoren 0, 1, 2 an";
    QTest::newRow("one motor is singular") << off("2") << "Motor 2 aus";
    // The numbers follow the sorted list, not the order "20" in which they were written.
    QTest::newRow("motors in ascending order") << forward("20") << "Motoren 0, 2 vorwärts";
    QTest::newRow("backward") << backward("1") << "Motor 1 rückwärts";
    QTest::newRow("flip") << flip("0") << "Motor 0 umkehren";
    QTest::newRow("power constant") << power("012", 2, 3) << "Motoren 0, 1, 2 Leistung 3";
    // Times are given in hundredths of a second and shown with two decimals and a comma: 200
    // becomes 2,00, 110 becomes 1,10 and 1 becomes 0,01.
    QTest::newRow("pause in seconds") << pause(2, 200) << "Warte 2,00 s";
    QTest::newRow("shortest pause") << pause(2, 1) << "Warte 0,01 s";
    QTest::newRow("pause with tenths") << pause(2, 110) << "Warte 1,10 s";
    // Source 0 makes the 3 a variable's number. Its value is not known to the listing, so the line
    // shows the factor instead of a time.
    QTest::newRow("pause from a variable") << pause(0, 3) << "Warte Variable 3 × 0,01 s";
    QTest::newRow("repeat count") << repeat(2, 4) << "Wiederhole 4 mal";
    // Only the constant 0 reads as endless; in the next row the same 0 comes with source 0 and
    // names variable 0.
    QTest::newRow("repeat 0 is endless") << repeat(2, 0) << "Wiederhole endlos";
    QTest::newRow("repeat count from a variable") << repeat(0, 0) << "Wiederhole Variable 0 mal";
    // The third argument is the relation; these rows show all four: 0 is >, 1 is <, 2 is = and 3
    // is ≠.
    QTest::newRow("while variable not equal")
        << loopWhile(0, 1, 3, 2, 1) << "Solange Variable 1 ≠ 1";
    QTest::newRow("if sensor reading less") << when(9, 0, 1, 2, 45) << "Wenn Sensor 0 < 45";
    QTest::newRow("if negative constant") << when(0, 1, 2, 2, -1) << "Wenn Variable 1 = -1";
    QTest::newRow("if random greater")
        << when(4, 100, 0, 2, 50) << "Wenn Zufallszahl unter 100 > 50";
    QTest::newRow("else") << otherwise() << "Sonst";
    QTest::newRow("end of if") << whenEnd() << "Ende Wenn";
    QTest::newRow("end of while") << whileEnd() << "Ende Solange";
    QTest::newRow("end of repeat") << repeatEnd() << "Ende Wiederhole";
    QTest::newRow("assign sensor state") << assign(1, 13, 0) << "Variable 1 = Zustand von Sensor 0";
    QTest::newRow("add a constant") << add(1, 2, 1) << "Erhöhe Variable 1 um 1";
    QTest::newRow("light sensor") << sensorKind(1, 3) << "Sensor 1: Lichtsensor";
    QTest::newRow("touch sensor") << sensorKind(0, 1) << "Sensor 0: Berührungssensor";
    QTest::newRow("percentage scale") << sensorScaling(0, 4) << "Sensor 0 meldet: Prozent";
    QTest::newRow("state scale") << sensorScaling(0, 1) << "Sensor 0 meldet: Zustand";
    // A sensor's setting is its number plus one, because 0 stands for the clock: 2 shows sensor 1.
    QTest::newRow("display sensor by the setting 2, 2") << display(2, 2) << "Anzeige: Sensor 1";
    QTest::newRow("display clock") << display(2, 0) << "Anzeige: Uhr";
    QTest::newRow("display slot") << display(2, 4) << "Anzeige: Programmplatz";
    QTest::newRow("tone") << tone(1319, 40) << "Ton 1319 Hz, 0,40 s";
    QTest::newRow("preset") << preset(5) << "Klang 5 (Schnell steigender Ton)";
}

void tst_StepText::describesStep() {
    QFETCH(Call, call);
    QFETCH(QString, text);

    const vbrick::Step step = vbrick::makeStep(call.op, call.motors, call.args);

    QCOMPARE(QString::fromStdString(vbrick::describeStep(step)), text);
}

// Each recorded operation's listing line in the operation table names only placeholders the
// listing knows, with arguments the operation has.
void tst_StepText::everyRecordedOperationHasItsLine() {
    for (const spirit::Operation& operation : spirit::operations()) {
        // An operation that is not recorded never becomes a step, so it needs no line.
        if (!operation.recorded) continue;
        vbrick::Step step;
        step.op = operation.op;
        int count = spirit::argumentCount(operation.op);
        if (spirit::takesMotorList(operation.op)) {
            step.motors = vbrick::MotorList::all();
            // The argument count includes the motor list, but a step keeps that list outside args,
            // hence one number less.
            --count;
        }
        // Zeros are not valid for every operation (a tone of 0 Hz is refused in a recording), but
        // here only the wording matters.
        step.args.assign(static_cast<std::size_t>(count), 0);
        const std::string name(operation.name);
        std::string text;
        try {
            text = vbrick::describeStep(step);
        } catch (const std::exception& error) {
            QFAIL(qPrintable(QString::fromStdString(name + ": " + error.what())));
        }
        // An empty line, the bare operation name or a leftover brace each show that the template
        // was missing or not fully filled in.
        QVERIFY2(!text.empty() && text != name && text.find_first_of("{}") == std::string::npos,
                 (name + " reads " + text).c_str());
    }
}

QTEST_GUILESS_MAIN(tst_StepText)
#include "tst_steptext.moc"
