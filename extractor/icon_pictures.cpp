/*
 * Keeps one icon source open and caches its decoded pictures by icon index.
 */
#include "extractor/icon_pictures.h"

#include <QGuiApplication>
#include <QScreen>

#include "platform/icon_qimage.h"

namespace skimlet {

QImage IconPicture(const platform::Icon& icon) { return platform::DisplayImage(icon); }

int TIconPictures::Open(const QString& path) {
    // The keys are bare indexes, so pictures of the previous file would otherwise be shown for the
    // new one.
    m_cache.clear();
    // Each icon's image is chosen for the screen it is shown on.
    const QScreen* screen = QGuiApplication::primaryScreen();
    m_pSource = std::make_unique<platform::IconSource>(
        path.toStdString(), screen ? screen->depth() : platform::kDefaultDisplayDepth);
    return m_pSource->count();
}

void TIconPictures::Close() {
    m_cache.clear();
    m_pSource.reset();
}

QImage TIconPictures::Picture(int index) {
    if (!m_pSource || index < 0 || index >= m_pSource->count()) return {};
    if (const QImage* cached = m_cache.object(index)) return *cached;
    QImage picture = IconPicture(m_pSource->icon(index));
    // The cache owns its copy and may delete it at a later insert, so callers get a QImage of
    // their own.
    m_cache.insert(index, new QImage(picture));
    return picture;
}

}  // namespace skimlet
