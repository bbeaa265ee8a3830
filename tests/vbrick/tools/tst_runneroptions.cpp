/*
 * Parses the manual page once before the tests into a list they share, then compares it with the
 * option table in both directions. Tests with a row per table entry look the option up on the page
 * by its long name; another walks the page and looks each name up in the table. Figures are
 * compared as the pieces of text that regular expressions cut out, so page and help may word a
 * sentence differently but not its numbers.
 */
#include <QRegularExpression>
#include <QTest>
#include <algorithm>
#include <stdexcept>

#include "ManualOptions.h"
#include "component/Download.h"
#include "sim/JournalRecord.h"
#include "tools/RunnerOptions.h"

// The manual page of kiwa-brick-run against the runner's table of options: the page must name
// each option the runner takes, with its argument, no other, and state the numbers the help
// states, which the table formats from the brick's and the runner's constants.
class tst_RunnerOptions : public QObject {
    Q_OBJECT

private:
    std::vector<ManualOption> manual_;

    // Null when the page lacks the option. The result points into manual_, so the list must not
    // change while a caller holds it. Names keep their dashes and are compared whole.
    const ManualOption* described(const QString& longName) const {
        const auto found =
            std::find_if(manual_.begin(), manual_.end(), [&longName](const ManualOption& option) {
                return option.names.contains(QStringLiteral("--") + longName);
            });
        return found == manual_.end() ? nullptr : &*found;
    }

    static void optionRows() {
        QTest::addColumn<QString>("name");
        for (const RunnerOption& option : runnerOptions()) {
            QTest::newRow(qPrintable(option.name)) << option.name;
        }
    }

    // Every match of pattern in text, whole.
    static QStringList matches(const QString& pattern, const QString& text) {
        QStringList found;
        for (const QRegularExpressionMatch& match : QRegularExpression(pattern).globalMatch(text)) {
            found << match.captured();
        }
        return found;
    }

private Q_SLOTS:
    void initTestCase() {
        const QString path = qEnvironmentVariable("KIWA_RUNNER_MANUAL");
        // A failure in initTestCase keeps QTest from running the other tests, so they can rely on
        // a filled list.
        if (path.isEmpty()) QFAIL("KIWA_RUNNER_MANUAL names no manual page");
        try {
            manual_ = readManualOptions(path);
        } catch (const std::runtime_error& error) {
            QFAIL(error.what());
        }
        // With an empty list manualNamesNoOtherOption would loop over nothing and pass.
        QVERIFY2(!manual_.empty(), "the manual page describes no option");
    }

    void manualDescribesOption_data() { optionRows(); }
    void manualDescribesOption() {
        QFETCH(QString, name);
        const RunnerOption& option = runnerOption(name);
        const ManualOption* page = described(name);
        QVERIFY2(page, qPrintable(QStringLiteral("the manual page lacks --") + name));
        QStringList names{QStringLiteral("--") + name};
        // The comparison includes the order: a short name stands before the long one.
        if (!option.shortName.isEmpty()) names.prepend(QStringLiteral("-") + option.shortName);
        QCOMPARE(page->names, names);
        QCOMPARE(page->argument, option.argument.toLower());
    }

    void manualNamesNoOtherOption() {
        for (const ManualOption& page : manual_) {
            QVERIFY2(!page.names.isEmpty(), "a paragraph of OPTIONEN names no option");
            // The long name comes last, and mid(2) cuts its dashes: "--load" becomes "load".
            const QString longName = page.names.last().mid(2);
            const bool known = std::any_of(
                runnerOptions().begin(), runnerOptions().end(),
                [&longName](const RunnerOption& option) { return option.name == longName; });
            QVERIFY2(known, qPrintable(page.names.join(QStringLiteral(", ")) +
                                       QStringLiteral(" is no option of kiwa-brick-run")));
        }
    }

    // The range, the default and every number the help gives an option, the page gives it too.
    void manualStatesFigures_data() { optionRows(); }
    void manualStatesFigures() {
        QFETCH(QString, name);
        const RunnerOption& option = runnerOption(name);
        const ManualOption* page = described(name);
        QVERIFY2(page, qPrintable(QStringLiteral("the manual page lacks --") + name));
        // Line breaks and runs of spaces in the help become single spaces, so that a default
        // broken over two lines still equals the page's.
        const QString help = QString(option.help).simplified();

        const QString range = QStringLiteral("\\b\\d+ bis \\d+\\b|\\bab \\d+\\b");
        // The page may repeat its range, but a second, different one fails, as does one for an
        // option without a range.
        QStringList stated = matches(range, page->text);
        stated.removeDuplicates();
        QCOMPARE(stated, option.range ? QStringList{option.range->text()} : QStringList());

        const QString defaults = QStringLiteral("\\(Vorgabe(: [^)]*)?\\)");
        QCOMPARE(matches(defaults, page->text), matches(defaults, help));

        // Checked in one direction only: the page may hold numbers that the help lacks.
        const QStringList pageNumbers = matches(QStringLiteral("\\b\\d+\\b"), page->text);
        for (const QString& number : matches(QStringLiteral("\\b\\d+\\b"), help)) {
            QVERIFY2(pageNumbers.contains(number),
                     qPrintable(QStringLiteral("--%1: the help says %2, the manual page does not")
                                    .arg(name, number)));
        }
    }

    // What --load reads at most: a program file and a journal.
    void manualStatesFileLimits() {
        const ManualOption* page = described(QStringLiteral("load"));
        QVERIFY2(page, "the manual page lacks --load");
        constexpr qint64 kMiB = 1024 * 1024;
        // The order counts: first the program's limit, then the journal's. The division drops
        // fractions of a MiB.
        QCOMPARE(matches(QStringLiteral("\\b\\d+ MiB\\b"), page->text),
                 (QStringList{QStringLiteral("%1 MiB").arg(vbrick::kMaxProgramBytes / kMiB),
                              QStringLiteral("%1 MiB").arg(vbrick::kMaxJournalBytes / kMiB)}));
    }
};

QTEST_GUILESS_MAIN(tst_RunnerOptions)
#include "tst_runneroptions.moc"
