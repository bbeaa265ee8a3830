// A journal read back with its brick times: its lines of each kind, the lines it refuses, named
// by number, and the sessions of Kiwa one after another in one file.
#include <QtTest>

#include "ReadableError.h"
#include "sim/JournalRecord.h"

using vbrick::JournalLine;
using vbrick::JournalSession;

// The kind column below holds this enum, and QTest stores row values by their Qt meta-type, so the
// type has to be known there.
Q_DECLARE_METATYPE(JournalLine::Kind)

class tst_JournalRecord : public QObject {
    Q_OBJECT

private Q_SLOTS:
    // QTest runs a slot once for each row of the function of the same name ending in _data.
    // loadedFileNamesItselfInErrors has no such partner and runs once.
    void readsEachKindOfLine_data();
    void readsEachKindOfLine();
    void refusesWhatIsNoJournalLine_data();
    void refusesWhatIsNoJournalLine();
    void splitsSessionsWhereTimeStartsAgain_data();
    void splitsSessionsWhereTimeStartsAgain();
    void loadedFileNamesItselfInErrors();
};

// Each row is one line as the journal writes it. The test puts ms and text together again and
// compares the result with the row, so the times stand here without leading zeros.
void tst_JournalRecord::readsEachKindOfLine_data() {
    QTest::addColumn<QString>("line");
    QTest::addColumn<JournalLine::Kind>("kind");
    QTest::addColumn<qint64>("ms");
    QTest::addColumn<QString>("call");  // the call read, as tests show it; empty for no call

    using Kind = JournalLine::Kind;
    // A call line gives the time, the operation's number, the call and its answer. The number has
    // to fit the name: 17 belongs to MotorsOn, and a row further down is refused for giving 18.
    QTest::newRow("call") << "1200 call 17 MotorsOn(\"02\") -> true" << Kind::CallLine << 1200LL
                          << "MotorsOn(\"02\")";
    QTest::newRow("call without arguments")
        << "0 call 22 LinkOpen() -> true" << Kind::CallLine << 0LL << "LinkOpen()";
    // The error text holds ") -> " a second time. A reader that looked for the last one would take
    // "9) -> error: Stärke 9 (0 bis 7" for the end of the arguments; the call ends at the first.
    QTest::newRow("call refused, with ') -> ' in its error")
        << "35 call 21 MotorsPower(\"02\", 2, 9) -> error: Stärke 9 (0 bis 7) -> nein"
        << Kind::CallLine << 35LL << "MotorsPower(\"02\", 2, 9)";
    QTest::newRow("call answering a number")
        << "7 call 36 BatteryLevel() -> 5" << Kind::CallLine << 7LL << "BatteryLevel()";
    QTest::newRow("task run") << "1500 task run 0 0" << Kind::TaskLine << 1500LL << "";
    QTest::newRow("task halt") << "1500 task halt 4 9" << Kind::TaskLine << 1500LL << "";
    // The largest time a journal may hold; one millisecond more is refused below.
    QTest::newRow("task end") << "2147483647 task end 0 0" << Kind::TaskLine << 2147483647LL << "";
    QTest::newRow("task fail with its message")
        << "80 task fail 0 0: Variable 40 gibt es nicht (Schritt 3)" << Kind::TaskLine << 80LL
        << "";
    QTest::newRow("pose") << "1500 pose 12.5 40.0 270.0" << Kind::PoseLine << 1500LL << "";
    // Coordinates may be negative, while a time may not.
    QTest::newRow("pose off the floor's origin")
        << "3 pose -0.4 -12.0 0.0" << Kind::PoseLine << 3LL << "";
}

// Reads the row's line amid blank ones and checks that exactly one session with one line comes
// out, and a call only where the row names one.
void tst_JournalRecord::readsEachKindOfLine() {
    QFETCH(QString, line);
    QFETCH(JournalLine::Kind, kind);
    QFETCH(qint64, ms);
    QFETCH(QString, call);

    // Blank lines and a carriage return at the end, as a copy from another system has them.
    const std::vector<JournalSession> sessions =
        vbrick::parseJournal(QStringLiteral("\n") + line + QStringLiteral("\r\n\n"));
    QCOMPARE(sessions.size(), 1u);
    const JournalSession& session = sessions.front();
    QCOMPARE(session.lines.size(), 1u);
    const JournalLine& read = session.lines.front();
    QCOMPARE(read.kind, kind);
    QCOMPARE(read.ms, ms);
    // The blank line put in front counts, so the row's line is number 2.
    QCOMPARE(read.line, 2);
    // text is all that follows the time and one space. The comparison also shows that the carriage
    // return is gone from it.
    QCOMPARE(QString::number(read.ms) + QLatin1Char(' ') + read.text, line);
    QCOMPARE(session.endMs(), ms);
    // Rows for tasks and poses leave the call empty; their session must then hold no calls at all.
    if (call.isEmpty()) {
        QVERIFY(session.calls.empty());
        return;
    }
    QCOMPARE(session.calls.size(), 1u);
    QCOMPARE(session.calls.front().ms, ms);
    QCOMPARE(session.calls.front().call.line, 2);
    // callText writes the call from its name and arguments, so one comparison covers both. The
    // answer after the arrow is no part of it.
    QCOMPARE(spirit::callText(session.calls.front().call.name, session.calls.front().call.args),
             call);
}

// The message column gives only how the error begins. A row may stop after the line number or
// carry on as far as the wording matters.
void tst_JournalRecord::refusesWhatIsNoJournalLine_data() {
    QTest::addColumn<QString>("text");
    QTest::addColumn<QString>("message");

    const QString good = QStringLiteral("10 call 22 LinkOpen() -> true\n");
    // A line holding just a space counts as blank too. With nothing to point at, this error names
    // no line number.
    QTest::newRow("empty") << "\n \n"
                           << "das Journal ist leer";
    QTest::newRow("a program's call line")
        << good + "MotorsOn \"02\"\n"
        << "Zeile 2: „MotorsOn \"02\"“ ist keine Zeile eines Journals";
    QTest::newRow("a comment") << "# Journal\n" + good << "Zeile 1: „# Journal“ ist keine Zeile";
    QTest::newRow("unknown kind") << good + "12 sound 440 10\n"
                                  << "Zeile 2: „12 sound 440 10“";
    QTest::newRow("negative time") << "-5 pose 1.0 1.0 0.0\n"
                                   << "Zeile 1:";
    // 2147483648 is one more than a signed 32-bit number holds, a little under 25 days in
    // milliseconds.
    QTest::newRow("time past 25 days")
        << good + "2147483648 pose 1.0 1.0 0.0\n"
        << "Zeile 2: die Bausteinzeit 2147483648 ms liegt über 2147483647 ms";
    // The digits don't fit qint64 either, yet the error must still speak of the time and not call
    // the line foreign to a journal.
    QTest::newRow("time beyond 64 bits") << "99999999999999999999999 pose 1.0 1.0 0.0\n"
                                         << "Zeile 1: die Bausteinzeit";
    QTest::newRow("call without answer") << good + "12 call 17 MotorsOn(\"02\")\n"
                                         << "Zeile 2: ein Aufruf steht im Journal als";
    QTest::newRow("call of no operation") << good + good + "12 call 99 Fly(\"02\") -> true\n"
                                          << "Zeile 3: Fly ist kein Aufruf";
    QTest::newRow("call under another number") << "12 call 18 MotorsOn(\"02\") -> true\n"
                                               << "Zeile 1: MotorsOn hat die Nummer 17, nicht 18";
    QTest::newRow("call with an unreadable argument") << "12 call 59 PauseFor(2, 99999) -> true\n"
                                                      << "Zeile 1: 99999 ist weder eine Zahl";
    QTest::newRow("task of another kind") << "12 task jump 0 0\n"
                                          << "Zeile 1: eine Aufgabe steht im Journal als";
    QTest::newRow("task without its number") << "12 task run 0\n"
                                             << "Zeile 1: eine Aufgabe";
    // The three values need their decimal point: 1.0 is read, 1 is not.
    QTest::newRow("pose without decimals") << good + "12 pose 1 2 3\n"
                                           << "Zeile 2: eine Lage steht im Journal als";
    QTest::newRow("pose with two values") << "12 pose 1.0 2.0\n"
                                          << "Zeile 1: eine Lage";
    // The last value has lost its decimals and the line its newline. Such a tail is refused, not
    // dropped.
    QTest::newRow("a line cut short") << good + "12 pose 1.0 2.0 9"
                                      << "Zeile 2: eine Lage";
}

// QFAIL leaves the function when parseJournal returns without throwing, so a row passes only
// through the catch branch.
void tst_JournalRecord::refusesWhatIsNoJournalLine() {
    QFETCH(QString, text);
    QFETCH(QString, message);

    try {
        vbrick::parseJournal(text);
        QFAIL("the journal was read");
    } catch (const spirit::ReadableError& error) {
        // The messages hold umlauts and German quotation marks, so the bytes of what() are read as
        // UTF-8.
        const QString said = QString::fromUtf8(error.what());
        QVERIFY2(said.startsWith(message), qPrintable(said));
    }
}

void tst_JournalRecord::splitsSessionsWhereTimeStartsAgain_data() {
    QTest::addColumn<QString>("text");
    // Per session: its first and last line and how many calls it holds.
    QTest::addColumn<QList<int>>("sessions");

    const QString link = QStringLiteral(" call 22 LinkOpen() -> true\n");
    QTest::newRow("one session, equal times stay together")
        << "5" + link + "5" + link + "9 pose 1.0 1.0 0.0\n"
        << QList<int>{1, 3, 2};
    QTest::newRow("two sessions") << "5" + link + "900 pose 1.0 1.0 0.0\n" + "3" + link + "40" +
                                         link
                                  << QList<int>{1, 2, 1, 3, 4, 2};
    QTest::newRow("three, with blank lines between")
        << "5" + link + "\n" + "4" + link + "\n\n" + "0" + link + "8 task run 0 0\n"
        << QList<int>{1, 1, 1, 3, 3, 1, 6, 7, 1};
}

void tst_JournalRecord::splitsSessionsWhereTimeStartsAgain() {
    QFETCH(QString, text);
    QFETCH(QList<int>, sessions);

    const std::vector<JournalSession> read = vbrick::parseJournal(text);
    QList<int> found;
    for (const JournalSession& session : read) {
        // found grows by three entries per session, so with 3 entries in it the next session has
        // to be number 2.
        QCOMPARE(session.number, static_cast<int>(found.size() / 3 + 1));
        found << session.firstLine << session.lastLine << static_cast<int>(session.calls.size());
    }
    QCOMPARE(found, sessions);
}

// Three paths are tried: a file with a bad second line, a folder, and a file that isn't there.
// Each error has to begin with the path given.
void tst_JournalRecord::loadedFileNamesItselfInErrors() {
    QTemporaryDir folder;
    QVERIFY(folder.isValid());
    const QString path = folder.filePath(QStringLiteral("journal.txt"));
    QFile file(path);
    QVERIFY(file.open(QIODevice::WriteOnly));
    file.write("5 call 22 LinkOpen() -> true\nkaputt\n");
    // Closing writes out what is still buffered, before loadJournal opens the same path.
    file.close();
    for (const auto& [where, message] :
         {std::pair{path, path + QStringLiteral(", Zeile 2: „kaputt“ ist keine Zeile")},
          std::pair{folder.path(), folder.path() + QStringLiteral(" lässt sich nicht lesen")},
          std::pair{folder.filePath(QStringLiteral("fehlt.txt")),
                    folder.filePath(QStringLiteral("fehlt.txt")) +
                        QStringLiteral(" lässt sich nicht lesen")}}) {
        try {
            vbrick::loadJournal(where);
            QFAIL(qPrintable(where + QStringLiteral(" was read")));
        } catch (const spirit::ReadableError& error) {
            const QString said = QString::fromUtf8(error.what());
            QVERIFY2(said.startsWith(message), qPrintable(said));
        }
    }
}

QTEST_APPLESS_MAIN(tst_JournalRecord)
#include "tst_journalrecord.moc"
