// Acts on a modal dialog from inside its own event loop: the test schedules what the user
// does with the next box or file dialog, then triggers the command that opens it.
#pragma once

#include <gtest/gtest.h>

#include <QApplication>
#include <QDialog>
#include <QLabel>
#include <QMessageBox>
#include <QTimer>
#include <functional>

namespace glyph::test {

// Calls act once a visible modal T is the active modal widget (a nested one is found as well
// as the first). Should none come within timeoutMs, the active modal widget, if any, is
// rejected so that the test fails instead of hanging.
template <class T>
void WhenModal(std::function<void(T*)> act, int timeoutMs = 10000) {
    auto* timer = new QTimer(qApp);
    auto waited = std::make_shared<int>(0);
    QObject::connect(timer, &QTimer::timeout, timer, [=] {
        *waited += 10;
        T* found = qobject_cast<T*>(QApplication::activeModalWidget());
        if (found && found->isVisible()) {
            timer->stop();
            timer->deleteLater();
            act(found);
            return;
        }
        if (*waited >= timeoutMs) {
            timer->stop();
            timer->deleteLater();
            ADD_FAILURE() << "no modal " << T::staticMetaObject.className() << " came";
            if (auto* d = qobject_cast<QDialog*>(QApplication::activeModalWidget())) d->reject();
        }
    });
    timer->start(10);
}

// The text label of a message box.
inline QLabel* BoxLabel(QMessageBox* box) {
    return box->findChild<QLabel*>(QStringLiteral("qt_msgbox_label"));
}

}  // namespace glyph::test
