/*
 * Draws a tab bar with a page frame beneath it and reports the user's tab changes through Change.
 * The bar holds the current index, and painting reads its geometry, so each change of tab must
 * also repaint this widget.
 */
#include "extractor/tab_control.h"

#include <QPainter>
#include <QSignalBlocker>
#include <QStyleOptionTabWidgetFrame>
#include <QTabBar>

namespace skimlet {

TTabControl::TTabControl(const QStringList& tabs, QWidget* parent) : QWidget(parent) {
    m_pTabs = new QTabBar(this);
    m_pTabs->setObjectName(QStringLiteral("tabs"));
    m_pTabs->setDrawBase(false);
    m_pTabs->setExpanding(false);
    for (const QString& t : tabs) m_pTabs->addTab(t);
    // Connected after the tabs are added, so the first tab becoming current emits no Change.
    connect(m_pTabs, &QTabBar::currentChanged, this, [this](int index) {
        update();
        emit Change(index);
    });
}

int TTabControl::TabIndex() const { return m_pTabs->currentIndex(); }

void TTabControl::SetTabIndex(int index) {
    const QSignalBlocker block(m_pTabs);
    m_pTabs->setCurrentIndex(index);
    // The blocker also silences the lambda that repaints, so the repaint is asked for here.
    update();
}

void TTabControl::resizeEvent(QResizeEvent* event) {
    QWidget::resizeEvent(event);
    m_pTabs->setGeometry(2, 0, width() - 4, m_pTabs->sizeHint().height());
}

void TTabControl::paintEvent(QPaintEvent*) {
    QPainter painter(this);
    QStyleOptionTabWidgetFrame frame;
    frame.initFrom(this);
    const int overlap = style()->pixelMetric(QStyle::PM_TabBarBaseOverlap, nullptr, this);
    // The frame starts under the bar's lower edge: with a height of 30 and an overlap of 2, its
    // top is at 28.
    frame.rect = rect().adjusted(0, m_pTabs->sizeHint().height() - overlap, 0, 0);
    frame.shape = QTabBar::RoundedNorth;
    frame.tabBarSize = m_pTabs->sizeHint();
    frame.tabBarRect = m_pTabs->geometry();
    frame.selectedTabRect = m_pTabs->tabRect(m_pTabs->currentIndex()).translated(m_pTabs->pos());
    frame.lineWidth = style()->pixelMetric(QStyle::PM_DefaultFrameWidth, nullptr, this);
    style()->drawPrimitive(QStyle::PE_FrameTabWidget, &frame, &painter, this);
}

}  // namespace skimlet
