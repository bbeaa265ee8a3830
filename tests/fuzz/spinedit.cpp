// The spin box's text as a user types or pastes it: a text reads as the number it spells, in
// decimal or hex, or as MinValue when it spells none; a number read comes back from its own text,
// and a step lands within the range.
#include "vcl/SpinEdit.h"

#include <QApplication>
#include <QRegularExpression>
#include <limits>
#include <optional>

#include "FuzzInput.h"

namespace {

TSpinEdit* box = nullptr;

int valueOf(const QString& text, int minValue) {
    box->setMinValue(minValue);
    box->setMaxValue(minValue);
    box->setText(text);
    return box->Value();
}

// The number the text spells, told apart from MinValue by reading it under two of them.
std::optional<int> numberIn(const QString& text) {
    const int one = valueOf(text, 1);
    if (one != valueOf(text, 2)) return std::nullopt;
    return one;
}

// The same reading worked out another way, for the texts that these patterns cover.
std::optional<std::optional<int>> expectedNumber(const QString& text) {
    static const QRegularExpression decimal(QStringLiteral("^ *([+-]?[0-9]+)\\z"));
    static const QRegularExpression hex(QStringLiteral("^ *([+-]?)(?:\\$|0x|x)([0-9a-f]+)\\z"),
                                        QRegularExpression::CaseInsensitiveOption);
    if (const auto match = decimal.match(text); match.hasMatch()) {
        bool ok = false;
        const qlonglong number = match.captured(1).toLongLong(&ok);
        if (!ok || number < std::numeric_limits<int>::min() ||
            number > std::numeric_limits<int>::max()) {
            return std::optional<int>();
        }
        return std::optional<int>(static_cast<int>(number));
    }
    if (const auto match = hex.match(text); match.hasMatch()) {
        bool ok = false;
        const qulonglong pattern = match.captured(2).toULongLong(&ok, 16);
        if (!ok || pattern > std::numeric_limits<quint32>::max()) return std::optional<int>();
        const auto bits = static_cast<quint32>(pattern);
        return std::optional<int>(static_cast<int>(match.captured(1) == u"-" ? 0u - bits : bits));
    }
    return std::nullopt;
}

struct Range {
    int low;
    int high;
    int increment;
};

constexpr Range kRanges[] = {{0, 100, 1},
                             {-5, 5, 3},
                             {std::numeric_limits<int>::min(), std::numeric_limits<int>::max(),
                              std::numeric_limits<int>::max()}};

}  // namespace

extern "C" int LLVMFuzzerInitialize(int*, char***) {
    qputenv("QT_QPA_PLATFORM", "offscreen");
    // Qt warns about every font that lacks a script of the texts typed; they are millions.
    qInstallMessageHandler([](QtMsgType, const QMessageLogContext&, const QString&) {});
    static int argc = 1;
    static char name[] = "fuzz_spinedit";
    static char* argv[] = {name, nullptr};
    static QApplication application(argc, argv);
    static TSpinEdit edit;
    box = &edit;
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    const QString typed =
        QString::fromUtf8(reinterpret_cast<const char*>(data), static_cast<qsizetype>(size));
    const std::optional<int> number = numberIn(typed);
    // The edit field may drop characters it does not show; the box reads what it holds.
    const QString text = box->text();
    if (const auto expected = expectedNumber(text)) {
        invariant(number == *expected,
                  "a decimal or hex text reads as the number it spells: " + text.toStdString());
    }
    if (number) {
        invariant(valueOf(QString::number(*number), 0) == *number,
                  "a number read comes back from its own text");
        for (const QChar c : text) {
            invariant(c == u' ' || c == u'+' || c == u'-' || c == u'$' || c.toLower() == u'x' ||
                          (c.toLower() >= u'a' && c.toLower() <= u'f') || (c >= u'0' && c <= u'9'),
                      "a number read is spelt in blanks, signs, hex marks and digits only");
        }
    }
    const Range& range = kRanges[size % std::size(kRanges)];
    box->setText(typed);
    box->setMinValue(range.low);
    box->setMaxValue(range.high);
    box->setIncrement(range.increment);
    box->stepBy(size % 2 == 0 ? 1 : -1);
    invariant(box->Value() >= range.low && box->Value() <= range.high,
              "a step lands within the range");
    return 0;
}
