// A running Glyphary with panes filled from icon libraries made in the test, and the mouse
// used as a person does: presses, moves and releases go to the main window and reach the
// widget under the pointer (or the one holding it).
#pragma once

#include <QProgressBar>
#include <QSplitter>
#include <QWindow>
#include <functional>

#include "builder/panes/icon_list_ctrl.h"
#include "builder/panes/icon_list_model.h"
#include "builder/panes/pane_header.h"
#include "builder/panes/stop_button.h"
#include "support/gui_app_fixture.h"
#include "support/gui_fixtures.h"

// Image bytes print as their size and a hash: failures stay readable.
inline void PrintTo(const QByteArray& bytes, std::ostream* os) {
    *os << "<" << bytes.size() << " bytes #" << std::hex << qHash(bytes) << std::dec << ">";
}

namespace glyph::test {

class PaneTest : public GuiAppTest {
  public:
    // Loads n distinct icons (colours from firstColour) into a pane as a saved file.
    void Fill(int pane, int n, int firstColour = 1) {
        const QString path =
            Path(QStringLiteral("fill%1_%2_%3.icl").arg(pane).arg(n).arg(firstColour));
        ASSERT_TRUE(WriteLibrary(path, n, firstColour));
        doc()->SetPaneModified(PaneNo(pane), false);  // no save question
        doc()->OnDropFile(path, &view(pane));
        ASSERT_EQ(view(pane).GetItemCount(), n);
    }
    // Loads the given images into a pane, in order, through an icon library.
    void FillWith(int pane, const std::vector<QByteArray>& images) {
        IconVectorPane library;
        for (const QByteArray& image : images)
            library.m_records.push_back(MakeRecord(ToBytes(image)));
        const QString path = Path(QStringLiteral("images%1.icl").arg(pane));
        ASSERT_TRUE(WriteIconLibrary(messages, library, path.toStdString()));
        doc()->SetPaneModified(PaneNo(pane), false);
        doc()->OnDropFile(path, &view(pane));
        ASSERT_EQ(view(pane).GetItemCount(), static_cast<int>(images.size()));
    }

    CIconListCtrl& List(int pane) const { return view(pane).List(); }
    QWindow* Window() const { return frame()->windowHandle(); }
    // A point of a widget in the main window's coordinates.
    QPoint At(QWidget* widget, QPoint point) const { return widget->mapTo(frame(), point); }
    QPoint ItemPoint(int pane, int row, QPoint offset = {}) const {
        CIconListCtrl& list = List(pane);
        const QRect cell = list.visualRect(list.model()->index(row, 0));
        return At(list.viewport(), cell.topLeft() + QPoint(cell.width() / 2, 20) + offset);
    }

    void Press(QPoint at, Qt::KeyboardModifiers keys = {}) {
        QTest::mousePress(Window(), Qt::LeftButton, keys, at);
    }
    void MoveTo(QPoint at) { QTest::mouseMove(Window(), at); }
    void Release(QPoint at, Qt::KeyboardModifiers keys = {}) {
        QTest::mouseRelease(Window(), Qt::LeftButton, keys, at);
    }
    void Click(QPoint at, Qt::KeyboardModifiers keys = {},
               Qt::MouseButton button = Qt::LeftButton) {
        QTest::mouseClick(Window(), button, keys, at);
    }
    // Selects exactly the given items of a pane: a click, then Ctrl+clicks.
    void ClickItems(int pane, std::initializer_list<int> rows) {
        bool first = true;
        for (int row : rows) {
            Click(ItemPoint(pane, row), first ? Qt::KeyboardModifiers() : Qt::ControlModifier);
            first = false;
        }
    }
    void SelectAll(int pane) {
        List(pane).setFocus();
        QTest::keyClick(&List(pane), Qt::Key_A, Qt::ControlModifier);
    }
    // Presses on an item, then drags in steps to a point; the button stays down.
    void DragFrom(int pane, int row, QPoint to) {
        const QPoint from = ItemPoint(pane, row);
        Press(from);
        const int steps = 6;
        for (int i = 1; i <= steps; ++i) MoveTo(from + (to - from) * i / steps);
    }

    std::vector<QByteArray> Images(int pane) const {
        std::vector<QByteArray> out;
        for (const auto& r : view(pane).m_records) {
            const auto bits = r->Bits();
            out.emplace_back(reinterpret_cast<const char*>(bits.data()),
                             static_cast<qsizetype>(bits.size()));
        }
        return out;
    }
    QStringList Labels(int pane) const {
        QStringList out;
        const QAbstractItemModel* model = List(pane).model();
        for (int i = 0; i < model->rowCount(); ++i) out << model->index(i, 0).data().toString();
        return out;
    }
    static QStringList Numbers(int n) {
        QStringList out;
        for (int i = 1; i <= n; ++i) out << QString::number(i);
        return out;
    }
    // Each item shows its own record's picture.
    void ExpectOwnPictures(int pane) const {
        const QAbstractItemModel* model = List(pane).model();
        ASSERT_EQ(model->rowCount(), static_cast<int>(view(pane).m_records.size()));
        for (int i = 0; i < model->rowCount(); ++i) {
            EXPECT_EQ(model->index(i, 0).data(Qt::DecorationRole).value<QImage>(),
                      CIconListModel::Picture(*view(pane).m_records[i]))
                << "item " << i;
            EXPECT_EQ(model->index(i, 0).data(CIconListModel::RecordRole).value<void*>(),
                      view(pane).m_records[i].get());
        }
    }
    // Clicks the stop button at the given step of the running operation.
    void StopAtStep(int step) {
        NoMoreStops();
        m_stop = QObject::connect(frame()->ProgressBar(), &QProgressBar::valueChanged, frame(),
                                  [this, step, done = false](int value) mutable {
                                      if (done || value < step * 10) return;
                                      done = true;
                                      QTest::mouseClick(frame()->StopButton(), Qt::LeftButton);
                                  });
    }
    void NoMoreStops() { QObject::disconnect(m_stop); }

    QMetaObject::Connection m_stop;
};

}  // namespace glyph::test
