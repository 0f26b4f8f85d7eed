/*
 * Fits a path into the width of a label by replacing the elements that do not fit with "...". The
 * shortening is done by free functions that get the text measure as a callback, so they need no
 * widget or font. The label keeps the full name, the separator and the direction. A setter that
 * changes one of them, a resize or a font change computes the text again from the full name, so a
 * label that grows wider gets its elements back.
 */
#include "extractor/file_label.h"

#include <QEvent>
#include <QFontMetrics>

namespace skimlet {

// The result has at least one element: an empty name gives one empty part, and a trailing
// separator gives an empty last part. "a//b" split at "/" gives "a", "" and "b", so joining the
// parts restores the name.
QStringList SplitPath(const QString& fileName, const QString& separator) {
    QStringList parts;
    if (separator.isEmpty()) {
        parts << fileName;
        return parts;
    }
    qsizetype start = 0;
    for (;;) {
        const qsizetype at = fileName.indexOf(separator, start);
        if (at < 0) break;
        parts << fileName.mid(start, at - start);
        start = at + separator.size();
    }
    parts << fileName.mid(start);
    return parts;
}

namespace {

// "C:" counts as a drive; a lone ":" does not, nor does the empty first part of "/usr/share".
bool IsDrive(const QStringList& parts) {
    return !parts.isEmpty() && parts.front().size() > 1 && parts.front().endsWith(u':');
}

}  // namespace

QString ShortenPath(const QString& fileName, const QString& separator, TDirection direction,
                    int width, const std::function<int(const QString&)>& textWidth) {
    if (fileName.isEmpty()) return {};
    if (textWidth(fileName) <= width) return fileName;

    const QStringList parts = SplitPath(fileName, separator);
    const QString ellipsis = QStringLiteral("...") + separator;
    const QString& last = parts.back();
    // The file name is returned even when it is wider than the label. A name without a separator
    // also ends here, so from this point on there are at least two parts.
    if (textWidth(ellipsis) + textWidth(last) >= width) return last;

    QString drive;
    qsizetype first = 0;
    if (IsDrive(parts)) {
        drive = parts.front() + separator;
        first = 1;
    }
    const int used = textWidth(drive) + textWidth(ellipsis) + textWidth(last);
    // The drive gives way before the file name does.
    if (used >= width) return ellipsis + last;

    // The first element that does not fit ends the search, so the shown elements always
    // stand next to each other in the path.
    const qsizetype secondLast = parts.size() - 2;
    QString middle;
    // With one unit per character and a width of 20, "/usr/share/icons/app.ico" has used = 4 + 7 =
    // 11. "icons/" makes 17 and fits, "share/icons/" makes 23 and does not, which leaves
    // ".../icons/app.ico". The other direction gives "/usr/.../app.ico".
    if (direction == TDirection::drFromLeft) {
        for (qsizetype i = secondLast; i >= first; --i) {
            const QString candidate = parts[i] + separator + middle;
            if (textWidth(candidate) + used > width) break;
            middle = candidate;
        }
        return drive + ellipsis + middle + last;
    }
    for (qsizetype i = first; i <= secondLast; ++i) {
        const QString candidate = middle + parts[i] + separator;
        if (textWidth(candidate) + used > width) break;
        middle = candidate;
    }
    return drive + middle + ellipsis + last;
}

TFileLabel::TFileLabel(QWidget* parent) : QLabel(parent) {
    setTextFormat(Qt::PlainText);
    setWordWrap(false);
    setAlignment(Qt::AlignLeft | Qt::AlignVCenter);
    // The caption is computed for the width we are given, never the other way round.
    setSizePolicy(QSizePolicy::Ignored, QSizePolicy::Fixed);
    RebuildParts();
}

void TFileLabel::SetFileName(const QString& fileName) {
    if (fileName == m_strFileName) return;
    m_strFileName = fileName;
    RebuildParts();
    Layout();
}

void TFileLabel::SetSeparator(const QString& separator) {
    if (separator == m_strSeparator) return;
    m_strSeparator = separator;
    RebuildParts();
    Layout();
}

void TFileLabel::SetDirection(TDirection direction) {
    if (direction == m_direction) return;
    m_direction = direction;
    Layout();
}

// Feeds Parts() and HasDrive() only; ShortenPath splits the name itself.
void TFileLabel::RebuildParts() {
    m_parts = SplitPath(m_strFileName, m_strSeparator);
    m_bHasDrive = IsDrive(m_parts);
}

void TFileLabel::Layout() {
    const QFontMetrics metrics(font());
    setText(ShortenPath(m_strFileName, m_strSeparator, m_direction, width(),
                        [&](const QString& s) { return metrics.horizontalAdvance(s); }));
}

void TFileLabel::resizeEvent(QResizeEvent* event) {
    QLabel::resizeEvent(event);
    Layout();
}

void TFileLabel::changeEvent(QEvent* event) {
    QLabel::changeEvent(event);
    // A new font changes the measured widths although the label's size stays the same.
    if (event->type() == QEvent::FontChange) Layout();
}

}  // namespace skimlet
