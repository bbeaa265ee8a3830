// The second yardstick for Kiwa's start-up: the widgets of Kiwa's main window (its 20 labels in
// their fonts, sizes and colours, three spin boxes, two panels, a group box and a button, in a
// window of 870 x 640) built by hand in plain Qt, without a component, a form description or a
// brick window. bench/desktop_load.sh times it beside Kiwa and the bare window; what Kiwa takes
// beyond it is Kiwa's own.
#include <QApplication>
#include <QFont>
#include <QFrame>
#include <QGroupBox>
#include <QLabel>
#include <QPushButton>
#include <QSpinBox>
#include <QWidget>
#include <array>

namespace {

// Kiwa's stand-ins for the form's fonts (platform/vcl/Fonts.cpp).
QFont sansSerif(int pixels) {
    QFont font(QStringLiteral("Liberation Sans"));
    // Narrows the glyphs to 97 percent of their normal width; arial() uses the same family
    // unstretched.
    font.setStretch(97);
    // Sizes are in pixels, not points, so the text keeps its proportion to the fixed pixel
    // geometry whatever the screen's resolution setting.
    font.setPixelSize(pixels);
    return font;
}

QFont arial(int pixels) {
    QFont font(QStringLiteral("Liberation Sans"));
    font.setPixelSize(pixels);
    return font;
}

// One label as plain data, so that the loop in main can build all twenty the same way. The
// geometry is relative to the parent, not to the window: "VOR" at x 48 in the panel at x 40
// appears at x 88 of the window, apart from any frame offset.
struct LabelRow {
    int parent;  // 0 the window, 1 and 2 the panels, 3 the group box
    QRect geometry;
    const char* caption;
    QRgb background;
    QRgb text;
    int arialPixels;  // 0 for the form's font
    bool wrap;
    Qt::Alignment alignment;
};

constexpr QRgb kBlue = qRgb(153, 180, 209);
constexpr QRgb kGrey = qRgb(160, 160, 160);
// Serves both as the window's own background and as that of the cursor-key hint, which therefore
// blends in.
constexpr QRgb kFace = qRgb(240, 240, 240);
constexpr QRgb kWhite = qRgb(255, 255, 255);
constexpr QRgb kBlack = qRgb(0, 0, 0);
constexpr QRgb kRed = qRgb(255, 0, 0);
constexpr QRgb kGreen = qRgb(0, 255, 0);
constexpr Qt::Alignment kTop = Qt::AlignHCenter | Qt::AlignTop;
constexpr Qt::Alignment kMiddle = Qt::AlignCenter;

// The labels of app/Unit1.ui.
const std::array<LabelRow, 20> kLabels{{
    {0, {288, 24, 279, 75}, "NOT-Aus", kRed, kWhite, 67, false, Qt::AlignLeft | Qt::AlignTop},
    {1, {48, 8, 50, 13}, "VOR", kBlue, kWhite, 0, false, kTop},
    {1, {48, 56, 50, 13}, "ZURÜCK", kBlue, kWhite, 0, false, kTop},
    {1, {16, 32, 50, 13}, "LINKS", kBlue, kWhite, 0, false, kTop},
    {1, {79, 32, 50, 13}, "RECHTS", kBlue, kWhite, 0, false, kTop},
    {1, {32, 76, 92, 13}, "Oder Cursor-Tasten", kFace, kBlack, 0, false, Qt::AlignLeft},
    {2, {24, 84, 81, 13}, "MELODIE", kGrey, kWhite, 0, false, kTop},
    {2, {8, 52, 81, 13}, "SOUND", kGrey, kWhite, 0, false, kTop},
    {2, {8, 4, 81, 13}, "BATTERIE", kGrey, kWhite, 0, false, kTop},
    {2, {8, 28, 81, 13}, "POWER", kGrey, kWhite, 0, false, kTop},
    {3, {8, 24, 81, 13}, "2 x VOR", kBlack, kWhite, 0, false, kTop},
    {3, {8, 120, 81, 41}, "AUF SPUR FAHREN  (rechts herum)", kBlack, kWhite, 0, true, kTop},
    {3, {96, 24, 121, 89}, "START", kGreen, kWhite, 33, false, kMiddle},
    {3, {8, 40, 81, 13}, "QUADRAT", kBlack, kWhite, 0, false, kTop},
    {3, {8, 56, 81, 25}, "BIS HINDERNIS FAHREN (5 x)", kBlack, kWhite, 0, true, kTop},
    {3, {8, 88, 81, 25}, "AUF BLATT FAHREN", kBlack, kWhite, 0, true, kTop},
    {3, {96, 120, 121, 89}, "STOP", kRed, kWhite, 33, false, kMiddle},
    {3, {8, 168, 81, 41}, "AUF SPUR FAHREN     (egal wie rum)", kBlack, kWhite, 0, true, kTop},
    {3, {8, 216, 81, 41}, "AUF SPUR FAHREN (2 Lichtsensoren)", kBlack, kWhite, 0, true, kTop},
    {3, {8, 264, 81, 41}, "Stopp beim 4. grünen Balken", kBlack, kWhite, 0, true, kTop},
}};

// The window owns the frame as its Qt parent, so the returned pointer is only for placing children
// in it.
QFrame* panel(QWidget* window, const QRect& geometry) {
    auto* frame = new QFrame(window);
    frame->setFrameShape(QFrame::Panel);
    frame->setFrameShadow(QFrame::Raised);
    frame->setGeometry(geometry);
    return frame;
}

// The range is set before the value because QSpinBox clamps a value to the range in force: with a
// maximum of 7, the 3 is kept, whereas a 9 would become 7. The parent owns the box, and nothing
// needs it afterwards.
void addSpinBox(QWidget* parent, const QRect& geometry, int maximum, int value) {
    auto* spin = new QSpinBox(parent);
    spin->setGeometry(geometry);
    spin->setRange(0, maximum);
    spin->setValue(value);
}

}  // namespace

int main(int argc, char** argv) {
    QApplication app(argc, argv);
    QWidget window;
    window.setWindowTitle(QStringLiteral("Same widgets"));
    // Children inherit this font, so labels whose arialPixels is 0 need no font of their own.
    window.setFont(sansSerif(11));
    QPalette face = window.palette();
    face.setColor(QPalette::Window, QColor(kFace));
    window.setPalette(face);
    window.setAutoFillBackground(true);

    auto* button = new QPushButton(QStringLiteral("Verbindung?"), &window);
    button->setGeometry(40, 120, 385, 25);
    QFrame* motors = panel(&window, {40, 160, 145, 97});
    QFrame* sounds = panel(&window, {40, 264, 145, 113});
    // The three boxes sit beside the labels SOUND, BATTERIE and POWER, in that order: their tops
    // at 51, 3 and 27 are one pixel above the labels' 52, 4 and 28.
    addSpinBox(sounds, {96, 51, 41, 22}, 5, 0);
    addSpinBox(sounds, {96, 3, 41, 22}, 5, 0);
    addSpinBox(sounds, {96, 27, 41, 22}, 7, 3);
    auto* programs = new QGroupBox(QStringLiteral("Programme:"), &window);
    programs->setGeometry(192, 152, 233, 353);

    // The order must match the numbers in LabelRow::parent: 0 the window, 1 motors, 2 sounds, 3
    // programs. A number past 3 makes at() throw instead of reading beyond the array.
    const std::array<QWidget*, 4> parents{&window, motors, sounds, programs};
    for (const LabelRow& row : kLabels) {
        // Captions such as "ZURÜCK" contain characters outside ASCII, so they are decoded
        // explicitly as UTF-8.
        auto* label = new QLabel(QString::fromUtf8(row.caption), parents.at(row.parent));
        label->setGeometry(row.geometry);
        // Only three labels take this branch: "NOT-Aus" at 67 pixels, "START" and "STOP" at 33.
        if (row.arialPixels > 0) label->setFont(arial(row.arialPixels));
        QPalette colours = label->palette();
        colours.setColor(QPalette::Window, QColor(row.background));
        colours.setColor(QPalette::WindowText, QColor(row.text));
        label->setPalette(colours);
        // A child widget does not paint its palette's Window colour by default; without this the
        // coloured labels would show the parent's background.
        label->setAutoFillBackground(true);
        // Long captions need wrapping to fit a label 81 pixels wide; those rows are 25 or 41
        // pixels high to hold several lines.
        label->setWordWrap(row.wrap);
        label->setAlignment(row.alignment);
    }
    window.resize(870, 640);
    // Showing the window last also shows the children made so far; a child added to a window
    // already visible would need its own show().
    window.show();
    return app.exec();
}
