// The About page: what the program is, and a scrolling page of how to use it.
#include <QFrame>
#include <QLabel>
#include <QScrollArea>
#include <QStyle>

#include "extractor/main_form.h"
#include "extractor/skimlet_resources.h"

namespace skimlet {
namespace {

// Pixel height of the information label. The scroll area does not resize its widget, so this fixes
// how far it scrolls; text that needs more height is cut off at the bottom.
constexpr int kInformationHeight = 585;

// Rich text in UTF-8. Adjacent literals join with nothing between them, so a line that breaks
// inside a sentence must end in a space.
const char kInformation[] =
    "<p><b>Skimlet</b> shows the icons stored in programs, libraries and icon files, and "
    "saves the one you choose.</p>"
    "<p><b>Finding icons.</b> On the Icons page choose a drive, double-click your way to a "
    "folder and pick the kind of file. Choose a file in the list on the right: its icons "
    "appear in a row below, with their number above them.</p>"
    "<p>Programs (.exe) and libraries (.dll) of 32 and 64 bits, 16-bit modules, icon "
    "libraries (.icl) and icon files (.ico) all show their icons.</p>"
    "<p><b>Saving.</b> Click an icon, or move to it with the arrow keys, then press "
    "<i>Save As Icon</i> for a 16-colour .ico file or <i>Save As Bitmap</i> for a 32 x 32 "
    ".bmp picture over the background colour. A double-click saves as an icon; a "
    "right-click offers both.</p>"
    "<p><b>Colours.</b> The Options page sets the colour behind the icons and the one "
    "behind the selected icon. Skimlet remembers both.</p>"
    "<p><b>Rolling up.</b> The arrow button in the title bar rolls the window up to its "
    "title, out of the way; press it again to roll it down.</p>"
    "<p><b>Help.</b> The Help button opens these notes in full; the ? button in the title "
    "bar, then a click on any control, says what that control does.</p>";

}  // namespace

// Places everything at fixed pixel positions on AboutPage, which must exist already and owns the
// widgets as their parent. No layout is used, so a longer text or larger font does not push its
// neighbours aside.
void TForm1::BuildAboutPage() {
    auto* icon = new QLabel(AboutPage);
    icon->setObjectName(QStringLiteral("Image1"));
    icon->setPixmap(ProgramIcon().pixmap(32, 32));
    icon->setGeometry(16, 2, 32, 32);

    auto* name = new QLabel(QStringLiteral("Skimlet"), AboutPage);
    name->setObjectName(QStringLiteral("Label2"));
    QFont serif = font();
    // Tried in order; the generic "serif" at the end catches systems with none of the named fonts.
    serif.setFamilies({QStringLiteral("Times New Roman"), QStringLiteral("Liberation Serif"),
                       QStringLiteral("DejaVu Serif"), QStringLiteral("serif")});
    // A size in pixels does not vary with the screen's resolution setting, as the coordinates
    // around it do not.
    serif.setPixelSize(29);
    name->setFont(serif);
    name->move(48, 8);
    // Must follow setFont, since the label takes its size from the font in force at the call.
    name->adjustSize();

    auto bevel = [this](int top) {
        auto* b = new QFrame(AboutPage);
        b->setFrameShape(QFrame::HLine);
        b->setFrameShadow(QFrame::Sunken);
        b->setGeometry(16, top, 369, 2);
    };
    auto line = [this](const QString& text, int top) {
        auto* l = new QLabel(text, AboutPage);
        l->move(16, top);
        l->adjustSize();
        return l;
    };
    bevel(40);
    line(QStringLiteral("Version 1.0 for Linux and Windows"), 48);
    line(QStringLiteral("\u00A9 2026 the Skimlet authors."), 64);
    line(QStringLiteral("Free to use, copy and give away."), 80);
    line(QStringLiteral("Provided as is, without warranty."), 96);
    line(QStringLiteral("Icons belong to their makers."), 112);
    bevel(132);
    line(QStringLiteral("A companion of Glyphary,"), 144);
    line(QStringLiteral("the icon-library builder."), 160);

    firstStartHint = new QLabel(
        QStringLiteral("Click the \"Icons\" tab above to begin using Skimlet."), AboutPage);
    firstStartHint->setObjectName(QStringLiteral("firstStartHint"));
    QFont bold = font();
    bold.setBold(true);
    firstStartHint->setFont(bold);
    firstStartHint->setWordWrap(true);
    firstStartHint->setAlignment(Qt::AlignLeft | Qt::AlignTop);
    firstStartHint->setGeometry(16, 224, 177, 33);
    FitHeight(firstStartHint);
    // An explicit hide keeps the hint out of sight even when the page itself is shown.
    firstStartHint->hide();

    ScrollBox1 = new QScrollArea(AboutPage);
    ScrollBox1->setObjectName(QStringLiteral("ScrollBox1"));
    ScrollBox1->setGeometry(200, 8, 197, 241);
    ScrollBox1->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    // The bar is permanently present, so the width left for the text can be worked out once,
    // below.
    ScrollBox1->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOn);
    ScrollBox1->setWidgetResizable(false);
    QPalette white = ScrollBox1->palette();
    white.setColor(QPalette::Window, Qt::white);
    // Text is set along with the background; under a dark theme it could otherwise be light on
    // white.
    white.setColor(QPalette::WindowText, Qt::black);
    ScrollBox1->setPalette(white);
    ScrollBox1->setBackgroundRole(QPalette::Window);
    // Created without a parent because setWidget below makes the scroll area its owner.
    auto* information = new QLabel(QString::fromUtf8(kInformation));
    information->setObjectName(QStringLiteral("InformationText"));
    information->setWordWrap(true);
    information->setTextFormat(Qt::RichText);
    information->setAlignment(Qt::AlignLeft | Qt::AlignTop);
    information->setMargin(6);
    information->setAutoFillBackground(true);
    information->setPalette(white);
    // The width inside the frame and beside the bar: a frame of 1 and a bar of 16 leave 197 - 2 -
    // 16 = 179. A wider label would lose its right edge, as there is no horizontal bar to reach
    // it.
    const int width =
        197 - 2 * ScrollBox1->frameWidth() -
        ScrollBox1->style()->pixelMetric(QStyle::PM_ScrollBarExtent, nullptr, ScrollBox1);
    information->setFixedSize(width, kInformationHeight);
    ScrollBox1->setWidget(information);
    // The lines drawn by bevel run from x 16 to 384 and cross the box, which starts at 200, so it
    // has to lie above them.
    ScrollBox1->raise();
}

}  // namespace skimlet
