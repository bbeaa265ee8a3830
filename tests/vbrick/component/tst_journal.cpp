// The journal the virtual brick keeps in the file KIWA_BRICK_JOURNAL names.
#include <fcntl.h>
#include <sys/socket.h>
#include <sys/stat.h>
#include <sys/un.h>
#include <unistd.h>

#include <QRegularExpression>
#include <QTemporaryDir>
#include <QtTest>
#include <cerrno>
#include <condition_variable>
#include <cstring>
#include <mutex>
#include <stop_token>
#include <thread>

#include "BrickTestSupport.h"
#include "FileSizeLimit.h"
#include "ReadableError.h"
#include "SpiritOperations.h"
#include "SystemError.h"
#include "component/Journal.h"
#include "ole/Exceptions.h"
#include "plugin/VirtualBrickObject.h"

using vbrick::VirtualBrickObject;

namespace {
// init() writes this line before the brick exists. That lines() finds it again at the top shows
// that the journal appends and does not empty the file.
const QString kEarlier = QStringLiteral("an earlier line");

QStringList readLines(const QString& path) {
    QFile file(path);
    // An unreadable file gives an empty list, so the comparison in the test fails and shows what
    // was expected.
    if (!file.open(QIODevice::ReadOnly | QIODevice::Text)) return {};
    // The last line ends with a line feed as well, and without SkipEmptyParts the split would add
    // an empty entry after it.
    return QString::fromUtf8(file.readAll()).split(QLatin1Char('\n'), Qt::SkipEmptyParts);
}

enum class Thing { Fifo, FifoWithAReader, Folder, Socket };

// Something at a path that is not a regular file. A FIFO without a reader gets one after a few
// seconds, so that an open which waits for a reader ends, and fails the test, rather than hang it.
class NotAFile {
public:
    // A failure does not throw but leaves made() false, which the test must check before it uses
    // the path. The destructor closes descriptors only; the entry itself stays in the folder.
    NotAFile(const QString& path, Thing thing) {
        const QByteArray name = QFile::encodeName(path);
        switch (thing) {
            case Thing::Fifo:
                made_ = ::mkfifo(name.constData(), 0600) == 0;
                // Nobody reads this FIFO yet, and a blocking open for writing would wait without
                // end.
                if (made_) readLater(name);
                break;
            case Thing::FifoWithAReader:
                // A non-blocking open for reading succeeds even without a writer. With this reader
                // in place, an open for writing succeeds at once too, so a journal that relied on
                // a failing open would accept the FIFO.
                made_ = ::mkfifo(name.constData(), 0600) == 0 &&
                        (fd_ = ::open(name.constData(), O_RDONLY | O_NONBLOCK | O_CLOEXEC)) >= 0;
                break;
            case Thing::Folder:
                made_ = ::mkdir(name.constData(), 0700) == 0;
                break;
            case Thing::Socket: {
                sockaddr_un address{};
                address.sun_family = AF_UNIX;
                // The name needs room for its closing null byte, which the zeroed address
                // supplies. On Linux sun_path has 108 bytes, so a name of 107 fits and one of 108
                // leaves made_ false.
                if (name.size() >= qsizetype{sizeof address.sun_path}) break;
                std::memcpy(address.sun_path, name.constData(),
                            static_cast<std::size_t>(name.size()));
                fd_ = ::socket(AF_UNIX, SOCK_STREAM | SOCK_CLOEXEC, 0);
                // bind() is what creates the entry in the file system. Nobody has to listen on the
                // socket, as only the kind of the entry matters.
                made_ = fd_ >= 0 && ::bind(fd_, reinterpret_cast<const sockaddr*>(&address),
                                           sizeof address) == 0;
                break;
            }
        }
    }
    ~NotAFile() {
        // The thread has to end before lateFd_ is read below, since it is the thread that writes
        // it. The jthread's own destructor would join too, but only after this body, too late to
        // close the descriptor. The stop request ends the wait early, so a passing test does not
        // take five seconds.
        if (lateReader_.joinable()) {
            lateReader_.request_stop();
            lateReader_.join();
        }
        for (const int fd : {fd_, lateFd_}) {
            if (fd >= 0) ::close(fd);
        }
    }
    // The object owns descriptors, and its thread holds a pointer to it, so it may be neither
    // copied nor moved.
    NotAFile(const NotAFile&) = delete;
    NotAFile& operator=(const NotAFile&) = delete;

    bool made() const { return made_; }

private:
    // Starts a thread that waits five seconds and then opens the FIFO for reading, unless the
    // destructor stops it before. The name is captured by value because the constructor's copy is
    // gone by then.
    void readLater(const QByteArray& name) {
        lateReader_ = std::jthread([this, name](std::stop_token stop) {
            std::mutex mutex;
            std::condition_variable_any woken;
            std::unique_lock lock(mutex);
            // The condition is never true, so the wait ends by the time limit or by the stop
            // request. Both return false, which is why the stop token is asked afterwards.
            woken.wait_for(lock, stop, std::chrono::seconds(5), [] { return false; });
            if (!stop.stop_requested()) {
                // This open releases a writer that is still waiting in its own open. O_NONBLOCK
                // keeps the thread from hanging in turn when there is no writer.
                lateFd_ = ::open(name.constData(), O_RDONLY | O_NONBLOCK | O_CLOEXEC);
            }
        });
    }

    bool made_ = false;
    int fd_ = -1;      // the FIFO's reader or the socket
    int lateFd_ = -1;  // the reader that comes late, written by its thread only
    // Declared last and so destroyed first, before the members its thread uses.
    std::jthread lateReader_;
};
}  // namespace

Q_DECLARE_METATYPE(Thing)

class tst_Journal : public QObject {
    Q_OBJECT

private Q_SLOTS:
    void init();
    void cleanup();

    void lines_data();
    void lines();
    void poseLineFollowsTheVehicle();
    void unwritableJournal();
    void refusesWhatIsNotARegularFile_data();
    void refusesWhatIsNotARegularFile();
    void failedWriteEndsTheJournalOnce_data();
    void failedWriteEndsTheJournalOnce();
    void noJournalWithoutTheVariable();

private:
    // Carries out one line of a row's script: a call line, "advance <ms>", "switch off" or
    // "member <n>" (a member the brick does not have, called without arguments).
    void perform(const QString& line);

    // Lives as long as the test object, so all tests share the folder. Only the journal file is
    // made anew for each row.
    QTemporaryDir dir_;
    QString path_;
    std::unique_ptr<VirtualBrickObject> object_;
    std::shared_ptr<IDispatch> brick_;
};

void tst_Journal::init() {
    QVERIFY(dir_.isValid());
    path_ = dir_.filePath(QStringLiteral("journal.txt"));
    QFile file(path_);
    QVERIFY(file.open(QIODevice::WriteOnly | QIODevice::Text));
    file.write((kEarlier + QLatin1Char('\n')).toUtf8());
    // The line must be on disk before the brick opens the same file.
    file.close();
    // The variable is set before the object is built, so that the new brick finds its journal.
    qputenv("KIWA_BRICK_JOURNAL", path_.toLocal8Bit());
    object_ = std::make_unique<VirtualBrickObject>(plainScene(), 1);
    brick_ = object_->queryDispatch(DIID__DSpirit);
}

void tst_Journal::cleanup() {
    brick_.reset();
    object_.reset();
    qunsetenv("KIWA_BRICK_JOURNAL");
    QFile::remove(path_);
}

// Errors of the calls are swallowed because the scripts include calls that are meant to fail, and
// only what the journal says about them counts. An exception of another type still fails the test.
void tst_Journal::perform(const QString& line) {
    const QStringList words = line.split(QLatin1Char(' '));
    if (words.first() == QStringLiteral("advance")) {
        object_->brick().simulation().advance(words.at(1).toInt());
    } else if (line == QStringLiteral("switch off")) {
        // Goes to the engine directly and not through the interface, so the switching itself
        // leaves no call line in the journal.
        object_->brick().simulation().engine().setSwitchedOn(false);
    } else if (words.first() == QStringLiteral("member")) {
        try {
            // Called by number, since a member the brick does not have has no name to put into a
            // call line.
            brick_->invoke(words.at(1).toInt(), DispParams::fromPositional({}));
        } catch (const EOleSysError&) {
        }
    } else {
        try {
            callLine(*brick_, line);
        } catch (const EOleException&) {
        }
    }
}

// Each journal line starts with the brick's time in ms. A call line goes on with the member
// number, the call and its answer, a pose line with x, y and heading, a task line with what
// happened, the slot and the task.
void tst_Journal::lines_data() {
    QTest::addColumn<QStringList>("script");
    QTest::addColumn<QStringList>("journal");
    // TaskRun answers false because no task has been downloaded. That is an ordinary answer,
    // unlike the error rows below.
    QTest::newRow("answers true, a number and false")
        << QStringList{"LinkOpen", "BatteryLevel", "TaskRun 0"}
        << QStringList{"0 call 22 LinkOpen() -> true", "0 call 36 BatteryLevel() -> 5",
                       "0 call 14 TaskRun(0) -> false"};
    QTest::newRow("texts quoted, arguments separated, negative number")
        << QStringList{"VariableAssign 1, 2, -1", "MotorsOff \"012\""}
        << QStringList{"0 call 25 VariableAssign(1, 2, -1) -> true",
                       "0 call 18 MotorsOff(\"012\") -> true"};
    QTest::newRow("error with the brick's description")
        << QStringList{"switch off", "MotorsOn \"02\""}
        << QStringList{
               "0 call 17 MotorsOn(\"02\") -> error: Der Baustein antwortet nicht: Er ist im "
               "Fenster „Virtueller Baustein“ ausgeschaltet."};
    // The number has no name to go with it, so the journal writes a question mark in its place.
    QTest::newRow("error of a member the brick does not have")
        << QStringList{"member 99"} << QStringList{"0 call 99 ?() -> error: Member not found"};
    QTest::newRow("brick time in ms")
        << QStringList{"advance 250", "ProbeA", "advance 1", "ProbeB"}
        << QStringList{"250 call 79 ProbeA() -> true", "251 call 77 ProbeB() -> true"};
    QTest::newRow("pose before the call that moves a motor")
        << QStringList{"MotorsOn \"02\""}
        << QStringList{"0 pose 12.5 12.5 0.0", "0 call 17 MotorsOn(\"02\") -> true"};
    // Motor 1 stands still, but a change of its power alone is enough for a pose line.
    QTest::newRow("pose at a change of power")
        << QStringList{"MotorsPower \"1\", 2, 3"}
        << QStringList{"0 pose 12.5 12.5 0.0", "0 call 21 MotorsPower(\"1\", 2, 3) -> true"};
    QTest::newRow("no pose when nothing changes")
        << QStringList{"MotorsForward \"012\""}
        << QStringList{"0 call 19 MotorsForward(\"012\") -> true"};
    // While a definition is open, MotorsOn is only stored. The motors do not change, so no pose
    // line comes before it.
    QTest::newRow("recorded calls move nothing")
        << QStringList{"TaskBegin 0", "MotorsOn \"02\""}
        << QStringList{"0 call 39 TaskBegin(0) -> true", "0 call 17 MotorsOn(\"02\") -> true"};
    // The task starts at 0, its single step falls at 1 ms and its end at 2 ms; the other 3 ms of
    // the advance write nothing. "task run 2 0" means slot 2, task 0, and stands before the line
    // of the call that caused it.
    QTest::newRow("task run and end, one step a millisecond")
        << QStringList{"ProgramSlot 2", "TaskBegin 0", "SoundPreset 0",
                       "TaskEnd",       "TaskRun 0",   "advance 5"}
        << QStringList{"0 call 48 ProgramSlot(2) -> true",
                       "0 call 39 TaskBegin(0) -> true",
                       "0 call 24 SoundPreset(0) -> true",
                       "0 call 6 TaskEnd() -> 0",
                       "0 task run 2 0",
                       "0 call 14 TaskRun(0) -> true",
                       "2 task end 2 0"};
    // The pause is longer than the 10 ms advanced, so the task is still running when TaskHalt
    // stops it. The halt line comes before the line of the call.
    QTest::newRow("task halt") << QStringList{"TaskBegin 0", "PauseFor 2, 100", "TaskEnd",
                                              "TaskRun 0",   "advance 10",      "TaskHalt 0"}
                               << QStringList{"0 call 39 TaskBegin(0) -> true",
                                              "0 call 59 PauseFor(2, 100) -> true",
                                              "0 call 6 TaskEnd() -> 0",
                                              "0 task run 0 0",
                                              "0 call 14 TaskRun(0) -> true",
                                              "10 task halt 0 0",
                                              "10 call 15 TaskHalt(0) -> true"};
    // Source 0 takes the power from a variable, here number 3. The step is accepted when it is
    // recorded because the value is not known until the task runs. By then the variable holds 9,
    // above the limit of 7, and the first step fails at 1 ms.
    QTest::newRow("program stopped by a failing step")
        << QStringList{"TaskBegin 0", "MotorsPower \"0\", 0, 3",
                       "TaskEnd",     "VariableAssign 3, 2, 9",
                       "TaskRun 0",   "advance 5"}
        << QStringList{"0 call 39 TaskBegin(0) -> true",
                       "0 call 21 MotorsPower(\"0\", 0, 3) -> true",
                       "0 call 6 TaskEnd() -> 0",
                       "0 call 25 VariableAssign(3, 2, 9) -> true",
                       "0 task run 0 0",
                       "0 call 14 TaskRun(0) -> true",
                       "1 task fail 0 0: MotorsPower: ungültige Leistung 9 (erlaubt 0 bis 7) "
                       "(Schritt 1)"};
}

void tst_Journal::lines() {
    QFETCH(QStringList, script);
    QFETCH(QStringList, journal);
    // The whole script runs before the journal is compared, so a surplus line fails the row just
    // as an absent one does.
    for (const QString& line : script) perform(line);
    // Read while the brick lives: every line is flushed as it is written.
    QCOMPARE(readLines(path_), QStringList{kEarlier} + journal);
}

// Motor 0 runs backward and motor 2 forward, so the vehicle turns on its way. MotorsOff changes
// the motors and writes a pose line before its own call line, which makes the pose the last line
// but one.
void tst_Journal::poseLineFollowsTheVehicle() {
    callLine(*brick_, QStringLiteral("MotorsBackward \"0\""));
    callLine(*brick_, QStringLiteral("MotorsOn \"02\""));
    object_->brick().simulation().advance(700);
    callLine(*brick_, QStringLiteral("MotorsOff \"02\""));
    const QStringList lines = readLines(path_);
    const auto match =
        QRegularExpression(QStringLiteral(R"(^(\d+) pose (\d+\.\d) (\d+\.\d) (\d+\.\d)$)"))
            .match(lines.at(lines.size() - 2));
    QVERIFY2(match.hasMatch(), qPrintable(lines.at(lines.size() - 2)));
    // No time passes after MotorsOff, so the world still has the pose that was written.
    const vbrick::Pose pose = object_->brick().simulation().world().pose();
    QCOMPARE(match.captured(1), QStringLiteral("700"));
    // The journal keeps one decimal, so the exact value is rounded the same way: 12.34 becomes
    // 12.3.
    QCOMPARE(match.captured(2).toDouble(), std::round(pose.x * 10) / 10);
    QCOMPARE(match.captured(3).toDouble(), std::round(pose.y * 10) / 10);
    QCOMPARE(match.captured(4).toDouble(), std::round(pose.heading * 10) / 10);
    QVERIFY2(pose.heading > 180.0, "a turn to the left lowers the heading below 360");
}

void tst_Journal::unwritableJournal() {
    const QString missingFolder = dir_.filePath(QStringLiteral("missing/journal.txt"));
    try {
        // The constructor must throw and must not create the folder. The message has to name both
        // the path and the system's reason.
        vbrick::Journal journal(missingFolder);
        QFAIL("a journal in a missing folder was opened");
    } catch (const spirit::ReadableError& error) {
        const QString message = QString::fromUtf8(error.what());
        QVERIFY2(message.contains(missingFolder), error.what());
        QVERIFY2(message.contains(spirit::systemErrorText(ENOENT)), error.what());
    }
}

void tst_Journal::refusesWhatIsNotARegularFile_data() {
    QTest::addColumn<Thing>("thing");
    QTest::addColumn<QString>("named");
    QTest::newRow("a FIFO without a reader")
        << Thing::Fifo << QStringLiteral("benannte Pipe (FIFO)");
    QTest::newRow("a FIFO with a reader")
        << Thing::FifoWithAReader << QStringLiteral("benannte Pipe (FIFO)");
    QTest::newRow("a folder") << Thing::Folder << QStringLiteral("Ordner");
    QTest::newRow("a socket") << Thing::Socket << QStringLiteral("Socket");
}

void tst_Journal::refusesWhatIsNotARegularFile() {
    QFETCH(Thing, thing);
    QFETCH(QString, named);
    // Each row uses its own name as the file name. The entries stay in the shared folder, so a
    // common name would already be taken in the second row.
    const QString path = dir_.filePath(QString::fromUtf8(QTest::currentDataTag()));
    const NotAFile notAFile(path, thing);
    QVERIFY2(notAFile.made(), std::strerror(errno));
    try {
        // With the FIFO that has no reader yet, an open that waits would succeed once the late
        // reader arrives, and QFAIL would report it.
        vbrick::Journal journal(path);
        QFAIL("the journal was opened");
    } catch (const spirit::ReadableError& error) {
        const QString message = QString::fromUtf8(error.what());
        QVERIFY2(message.contains(path), error.what());
        QVERIFY2(message.contains(named + QStringLiteral(", keine gewöhnliche Datei")),
                 error.what());
    }
}

void tst_Journal::failedWriteEndsTheJournalOnce_data() {
    QTest::addColumn<bool>("alwaysFull");
    QTest::addColumn<int>("errorNumber");
    QTest::newRow("a device that is always full") << true << ENOSPC;
    QTest::newRow("a disk that fills up in the middle of a line") << false << EFBIG;
}

void tst_Journal::failedWriteEndsTheJournalOnce() {
    QFETCH(bool, alwaysFull);
    QFETCH(int, errorNumber);
    // /dev/full is a device and no regular file, yet the journal must open it. The failure is
    // expected only at the first write.
    const QString path =
        alwaysFull ? QStringLiteral("/dev/full") : dir_.filePath(QStringLiteral("full.txt"));
    const QString line(29, QLatin1Char('x'));  // 30 bytes with its line end
    QStringList reports;
    {
        // The block ends the journal and the limit before the reports and the file are looked at.
        const FileSizeLimit limit(100);
        vbrick::Journal journal(path);
        journal.setFailureHandler([&reports](const QString& text) { reports << text; });
        // Three lines make 90 bytes; of the fourth only 10 would fit below 100. The fifth and
        // sixth come after the failure and must neither be written nor reported again.
        for (int i = 0; i < 6; ++i) journal.append(line);
    }
    QCOMPARE(reports.size(), 1);
    QVERIFY2(reports.front().contains(path), qPrintable(reports.front()));
    // The system's own reason, not a library's "unknown error".
    QVERIFY2(reports.front().contains(spirit::systemErrorText(errorNumber)),
             qPrintable(reports.front()));
    // Exactly three whole lines are left, so the piece of the fourth that still fitted must not
    // remain in the file.
    if (!alwaysFull) QCOMPARE(readLines(path), QStringList(3, line));
}

// A variable that is set but empty counts as not set. Without that rule the second call would try
// to open a file with an empty name.
void tst_Journal::noJournalWithoutTheVariable() {
    qunsetenv("KIWA_BRICK_JOURNAL");
    QVERIFY(!vbrick::Journal::fromEnvironment());
    qputenv("KIWA_BRICK_JOURNAL", "");
    QVERIFY(!vbrick::Journal::fromEnvironment());
}

QTEST_GUILESS_MAIN(tst_Journal)
#include "tst_journal.moc"
