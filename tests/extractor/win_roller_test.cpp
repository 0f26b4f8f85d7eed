/*
 * Drives the button that rolls a form up to its caption and down again. Send hands mouse events
 * straight to the button, or a test calls the roller's setters; the roller then resizes the form,
 * hides or shows its client area and reports the new mode to a handler. The handler appends each
 * mode to a list, so the tests can check how often and in what order the state changed, besides
 * the form's size. The fixture builds and shows a new form for each test.
 */
#include "extractor/win_roller.h"

#include <gtest/gtest.h>

#include <QApplication>
#include <QMouseEvent>
#include <QTest>
#include <memory>
#include <vector>

#include "extractor/caption_form.h"

using namespace skimlet;

namespace {

class WinRoller : public ::testing::Test {
  public:
    void SetUp() override {
        form = std::make_unique<TCaptionForm>();
        form->setWindowTitle("Roller");
        form->SetClientSize(QSize(300, 200));
        roller = new TWinRoller(form.get());
        roller->SetEnabled(true);
        roller->SetOnRoller([this](TWinRoller* sender, TRollerMode mode) {
            EXPECT_EQ(sender, roller);
            modes.push_back(static_cast<int>(mode));
        });
        form->show();
        QApplication::setActiveWindow(form.get());
        // Delivers the pending show and activation events first; isVisible is true only for a
        // child whose window is shown.
        QCoreApplication::processEvents();
    }

    // Mouse events on the roller's button at a point of its own, the left button held from
    // the press to the release as the window system delivers them.
    void Send(QEvent::Type type, QPoint at) {
        QWidget* button = roller->Button();
        // Qt reports no changed button for a move, and a release no longer counts its own button
        // among those held. A press and a double click carry the left button in both.
        const Qt::MouseButton changed = type == QEvent::MouseMove ? Qt::NoButton : Qt::LeftButton;
        const Qt::MouseButtons held =
            type == QEvent::MouseButtonRelease ? Qt::NoButton : Qt::MouseButtons(Qt::LeftButton);
        QMouseEvent event(type, QPointF(at), QPointF(button->mapToGlobal(at)), changed, held,
                          Qt::NoModifier);
        // Delivery is immediate, so the state can be checked on return. It also skips finding the
        // widget under the mouse, so the button gets moves and releases at points outside itself,
        // as it would while holding the mouse grab.
        QCoreApplication::sendEvent(button, &event);
    }
    QPoint Inside() const { return roller->Button()->rect().center(); }
    QPoint Outside() const { return roller->Button()->rect().bottomRight() + QPoint(30, 30); }
    void Click() {
        Send(QEvent::MouseButtonPress, Inside());
        Send(QEvent::MouseButtonRelease, Inside());
    }
    // The caption's lower edge plus one frame width for the bottom border.
    int RolledHeight() const { return form->CaptionBottom() + CaptionMetrics::kFrame; }

    std::unique_ptr<TCaptionForm> form;
    TWinRoller* roller = nullptr;
    // One entry per change reported: 1 for rolled up, 0 for rolled down.
    std::vector<int> modes;
};

TEST_F(WinRoller, AClickRollsUpAndTheNextRollsDown) {
    const QSize full = form->size();
    Click();
    EXPECT_TRUE(roller->Roller());
    EXPECT_EQ(form->size(), QSize(full.width(), RolledHeight())) << "only the caption is left";
    EXPECT_FALSE(form->ClientArea()->isVisible());
    EXPECT_TRUE(form->Caption()->isVisible());
    EXPECT_EQ(modes, std::vector<int>({1}));

    Click();
    EXPECT_FALSE(roller->Roller());
    EXPECT_EQ(form->size(), full);
    EXPECT_TRUE(form->ClientArea()->isVisible());
    EXPECT_EQ(modes, std::vector<int>({1, 0}));
}

TEST_F(WinRoller, AReleaseOutsideTheButtonDoesNothing) {
    Send(QEvent::MouseButtonPress, Inside());
    EXPECT_TRUE(roller->Pressed());
    EXPECT_TRUE(roller->Tracking());
    // Pressed follows whether the mouse is over the button, while Tracking lasts from the press to
    // the release. The release rolls the form only if it comes inside.
    Send(QEvent::MouseMove, Outside());
    EXPECT_FALSE(roller->Pressed()) << "drawn up while outside";
    EXPECT_TRUE(roller->Tracking());
    Send(QEvent::MouseButtonRelease, Outside());
    EXPECT_FALSE(roller->Roller());
    EXPECT_FALSE(roller->Tracking());
    EXPECT_TRUE(modes.empty());

    // Moving back in before the release draws it pressed again and completes the click.
    Send(QEvent::MouseButtonPress, Inside());
    Send(QEvent::MouseMove, Outside());
    Send(QEvent::MouseMove, Inside());
    EXPECT_TRUE(roller->Pressed());
    Send(QEvent::MouseButtonRelease, Inside());
    EXPECT_TRUE(roller->Roller());
    EXPECT_FALSE(roller->Pressed());
    EXPECT_EQ(modes, std::vector<int>({1}));

    // A move without a press is no click.
    Send(QEvent::MouseMove, Inside());
    EXPECT_FALSE(roller->Pressed());
}

TEST_F(WinRoller, ADoubleClickIsTwoClicks) {
    Send(QEvent::MouseButtonPress, Inside());
    Send(QEvent::MouseButtonRelease, Inside());
    // Qt sends the second press of a double click as this event in place of a press. A button that
    // ignored it would stay rolled up, with {1} as its modes.
    Send(QEvent::MouseButtonDblClick, Inside());
    Send(QEvent::MouseButtonRelease, Inside());
    EXPECT_FALSE(roller->Roller());
    EXPECT_EQ(modes, std::vector<int>({1, 0}));
}

TEST_F(WinRoller, DisabledItNeitherRollsNorLooksPressed) {
    roller->SetEnabled(false);
    roller->SetRoller(true);
    EXPECT_FALSE(roller->Roller());
    Click();
    EXPECT_FALSE(roller->Roller());
    EXPECT_EQ(form->height(), form->FullHeight());
    EXPECT_TRUE(modes.empty());

    // Drawn disabled: greyed arrows, and no pressed face while the mouse is down.
    const QImage up = roller->Button()->grab().toImage();
    Send(QEvent::MouseButtonPress, Inside());
    EXPECT_EQ(roller->Button()->grab().toImage(), up);
    Send(QEvent::MouseButtonRelease, Inside());
    roller->SetEnabled(true);
    // Proves that the disabled face differs from the enabled one, which the equal pictures above
    // cannot show.
    EXPECT_NE(roller->Button()->grab().toImage(), up);
}

TEST_F(WinRoller, SettingRollerRollsAndHidingKeepsTheState) {
    roller->SetRoller(true);
    EXPECT_EQ(form->height(), RolledHeight());
    roller->SetRoller(true);
    EXPECT_EQ(modes, std::vector<int>({1})) << "the same value does nothing";

    roller->SetVisible(false);
    EXPECT_FALSE(roller->Button()->isVisible()) << "the caption shows where it was";
    EXPECT_TRUE(roller->Roller());
    EXPECT_EQ(form->height(), RolledHeight());
    roller->SetVisible(true);
    EXPECT_TRUE(roller->Button()->isVisible());
}

TEST_F(WinRoller, ARolledFormStaysRolledAtANewWidth) {
    roller->SetRoller(true);
    // Asks for a client height of 200 while rolled: the new width takes effect at once, but the
    // height stays that of the caption until the form is rolled down.
    form->SetClientSize(QSize(400, 200));
    QCoreApplication::processEvents();
    EXPECT_EQ(form->size(), QSize(400 + 2 * CaptionMetrics::kFrame, RolledHeight()));
    EXPECT_FALSE(form->ClientArea()->isVisible());
    EXPECT_EQ(roller->ButtonRect().right(), form->Caption()->ExtraButtonRect().right())
        << "the button followed the caption buttons";
    roller->SetRoller(false);
    EXPECT_EQ(form->size(), QSize(400 + 2 * CaptionMetrics::kFrame, form->FullHeight()));
}

TEST_F(WinRoller, SitsLeftOfTheCaptionButtons) {
    const QRect r = roller->ButtonRect();
    const int leftmost = form->Caption()->Button(TCaptionButton::Help)->x();
    EXPECT_LT(r.right(), leftmost);
    // The button is 2 narrower and 4 lower than the metrics of a caption button.
    EXPECT_EQ(r.width(), CaptionMetrics::kButtonWidth - 2);
    EXPECT_EQ(r.height(), CaptionMetrics::kButtonHeight - 4);
    EXPECT_EQ(roller->Button()->geometry(), r);
}

// Uses TEST under a name of its own because it needs no form, and GoogleTest does not let TEST and
// TEST_F share one suite name.
TEST(WinRollerOwner, MustBeAForm) {
    QObject notAForm;
    try {
        TWinRoller roller(&notAForm);
        // Reached only when the constructor accepts the plain QObject without throwing.
        FAIL() << "no error";
    } catch (const EOwnerError& e) {
        EXPECT_STREQ(e.what(), "Class of the owner is not a TForm!");
    }
}

}  // namespace
